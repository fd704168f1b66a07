#include "session.h"

#include "listing.h"

#include <algorithm>

namespace rowswap {

void Session::Label::SetColor(TColor c) {
    color = c;
    to_->SetColor(c);
}

void Session::Label::SetFontColor(TColor c) {
    fontColor = c;
    to_->SetFontColor(c);
}

void Session::Panel::SetColor(TColor c) {
    color = c;
    to_->SetColor(c);
}

void Session::Panel::SetCaption(const std::string& text) {
    caption = text;
    to_->SetCaption(text);
}

void Session::Lines::Clear() {
    lines.clear();
    to_->Clear();
}

void Session::Lines::Add(const std::string& text) {
    lines.push_back(text);
    to_->Add(text);
}

std::string Session::Lines::Strings(int k) const {
    return k >= 0 && k < Count() ? lines[static_cast<std::size_t>(k)] : std::string();
}

void Session::Lines::SetStrings(int k, const std::string& text) {
    if (k >= 0 && k < Count()) {
        lines[static_cast<std::size_t>(k)] = text;
        to_->SetStrings(k, text);
    }
}

int Session::Draws::Random(int range) {
    if (next < drawn.size()) {
        return drawn[next++]; // the sample always draws from the same range
    }
    drawn.push_back(source_.Random(range));
    return drawn[next++];
}

void Session::Draws::NewRun() {
    drawn.clear();
    next = 0;
}

Session::Session(const Controls& c, const SessionControls& extra, IRandom& random)
    : extra_(extra), screen_(c.mOut), draws_(random),
      demo_(Controls{z_i_, z_j_, z_k_, screen_, c.bbStart, c.bbNext, c.bbStop, c.bbAuto,
                     c.bbPauseAuto, c.Timer1},
            draws_),
      pace_(extra.interval) {
    z_i_.to_ = &c.z_i;
    z_j_.to_ = &c.z_j;
    z_k_.to_ = &c.z_k;
    panels_ = {&z_i_, &z_j_, &z_k_};
    for (Panel& cell : cells_) {
        panels_.push_back(&cell);
    }
}

void Session::BindListing(std::vector<ILabel*> labels) {
    labels_.clear();
    labels_.reserve(labels.size());
    std::vector<ILabel*> mirrored;
    for (ILabel* label : labels) {
        labels_.emplace_back(*label);
    }
    for (Label& label : labels_) {
        mirrored.push_back(&label);
    }
    demo_.BindListing(std::move(mirrored));
}

void Session::BindCell(int row, int col, IPanel& cell) {
    Panel& mirror = cells_[Grid<int>::Index(row, col)];
    mirror.to_ = &cell;
    demo_.ZA(row, col) = &mirror;
}

void Session::StartUp() {
    demo_.StartUp();
    pace_.Apply();
    Update();
}

Session::Frame Session::Capture() const {
    Frame f;
    f.labels.reserve(labels_.size());
    for (const Label& l : labels_) {
        f.labels.emplace_back(l.color, l.fontColor);
    }
    for (const Panel* p : panels_) {
        f.panels.emplace_back(p->color, p->caption);
    }
    f.screen = screen_.lines;
    f.x_i = demo_.x_i;
    f.x_j = demo_.x_j;
    f.x_k = demo_.x_k;
    f.A = demo_.A;
    f.nextStep = demo_.NextStep;
    f.draws = draws_.next;
    return f;
}

// Sets only what differs, so that an unchanged control is not touched.
void Session::Restore(const Frame& f) {
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        Label& l = labels_[k];
        if (!(l.color == f.labels[k].first)) {
            l.SetColor(f.labels[k].first);
        }
        if (!(l.fontColor == f.labels[k].second)) {
            l.SetFontColor(f.labels[k].second);
        }
    }
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        if (!(panels_[k]->color == f.panels[k].first)) {
            panels_[k]->SetColor(f.panels[k].first);
        }
        if (panels_[k]->caption != f.panels[k].second) {
            panels_[k]->SetCaption(f.panels[k].second);
        }
    }
    if (screen_.lines != f.screen) {
        screen_.Clear();
        for (const std::string& line : f.screen) {
            screen_.Add(line);
        }
    }
    demo_.x_i = f.x_i;
    demo_.x_j = f.x_j;
    demo_.x_k = f.x_k;
    demo_.A = f.A;
    demo_.NextStep = f.nextStep;
    draws_.next = f.draws;
}

void Session::BeginRun(void (Demonstration::*start)()) {
    draws_.NewRun();
    frames_.clear();
    step_ = 0;
    endedAt_ = 0;
    frames_.push_back(Capture());
    frames_.back().nextStep = states::kRandomize; // where every run begins
    (demo_.*start)();
    AfterStep();
}

// After a step the run either goes on, and the step is recorded, or has ended (by itself, or by
// Stop): then its record stays for looking back, until the next run begins.
void Session::AfterStep() {
    if (demo_.LastStep().ended) {
        endedAt_ = step_;
        step_ = 0;
    } else {
        ++step_;
        if (step_ < static_cast<int>(frames_.size())) {
            frames_[static_cast<std::size_t>(step_)] = Capture();
        } else {
            frames_.push_back(Capture());
        }
    }
    Update();
}

void Session::Update() {
    Position().Show(extra_.bbBack, extra_.timeline, extra_.progress);
}

void Session::bbStartClick() {
    BeginRun(&Demonstration::bbStartClick);
}

void Session::bbAutoClick() {
    BeginRun(&Demonstration::bbAutoClick);
}

void Session::bbNextClick() {
    demo_.bbNextClick();
    AfterStep();
}

void Session::Timer1Timer() {
    demo_.Timer1Timer();
    AfterStep();
}

void Session::bbStopClick() {
    demo_.bbStopClick();
    AfterStep();
}

void Session::bbPauseAutoClick() {
    demo_.bbPauseAutoClick();
    Update();
}

void Session::bbBackClick() {
    if (const int to = Position().BackTo(); to > 0) {
        JumpTo(to);
    }
}

void Session::JumpTo(int step) {
    if (!CanJump()) {
        return;
    }
    if (endedAt_ > 0) {
        // The run that has ended is taken up again, stepped by hand, as after Start.
        endedAt_ = 0;
        demo_.Buttons().Running(false);
        demo_.Auto = false;
    }
    step = std::clamp(step, 1, StepsPerRun());
    // Show the step before the target: recorded, or reached by performing the steps past the
    // furthest one recorded (which draw their numbers now).
    const int reached = static_cast<int>(frames_.size()) - 1;
    step_ = std::min(step - 1, reached);
    Restore(frames_[static_cast<std::size_t>(step_)]);
    while (step_ < step - 1) {
        demo_.bbNextClick();
        AfterStep();
    }
    // The target step itself, as it came the first time.
    demo_.bbNextClick();
    AfterStep();
}

namespace {

// Controls that show nothing, for walking a run without a window.
struct Blind : ILabel, IPanel, ISwitch, ILines, IRandom {
    void SetColor(TColor) override {}
    void SetFontColor(TColor) override {}
    void SetCaption(const std::string&) override {}
    void SetEnabled(bool on) override { on_ = on; }
    bool Enabled() const override { return on_; }
    void Clear() override {}
    void Add(const std::string&) override {}
    int Count() const override { return 1; }
    std::string Strings(int) const override { return {}; }
    void SetStrings(int, const std::string&) override {}
    int Random(int) override { return 0; }
    bool on_ = false;
};

// The listing line each step of a run highlights, in order.
struct Walk {
    std::vector<int> lines;
    Walk() {
        Blind blind;
        Demonstration d(
            Controls{blind, blind, blind, blind, blind, blind, blind, blind, blind, blind}, blind);
        d.BindListing(std::vector<ILabel*>(kListing.size(), &blind));
        for (int r = 1; r <= Grid<int>::kRows; ++r) {
            for (int c = 1; c <= Grid<int>::kCols; ++c) {
                d.ZA(r, c) = &blind;
            }
        }
        d.StartUp();
        for (d.bbStartClick(); !d.LastStep().ended; d.bbNextClick()) {
            lines.push_back(d.LastStep().line);
        }
    }
};

const Walk& TheWalk() {
    static const Walk walk;
    return walk;
}

} // namespace

int Session::StepsPerRun() {
    return static_cast<int>(TheWalk().lines.size());
}

std::array<int, 4> Session::PhaseStarts() {
    // Each phase begins on its first line: the filling loop, the first heading, the swapping
    // loop and the second heading.
    const std::array<int, 4> firstLines = {7, 10, 17, 23};
    std::array<int, 4> starts{};
    const std::vector<int>& lines = TheWalk().lines;
    for (std::size_t p = 0; p < firstLines.size(); ++p) {
        const auto it = std::find(lines.begin(), lines.end(), firstLines[p]);
        starts[p] = static_cast<int>(it - lines.begin()) + 1;
    }
    return starts;
}

} // namespace rowswap
