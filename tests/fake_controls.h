#pragma once

// In-memory controls for driving the engine and the run control without a window: each records
// what was set on it.

#include "demonstration.h"
#include "listing.h"
#include "random.h"
#include "run_control.h"
#include "sample_run.h"
#include "vocabulary.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rowswap {

// A listing line and a value panel as a view paints them: the colours and the caption.
struct FakeLabel {
    TColor color = clWhite;
    TColor fontColor = clWindowText;
};

struct FakePanel {
    TColor color = clInfoBk;
    std::string caption = words::kUndefined;
};

// The sample's look in the colours the window gives it.
inline void PaintLook(const SampleLook& look, std::span<FakeLabel> code,
                      std::array<FakePanel*, 3> variables, std::span<FakePanel> cells) {
    for (std::size_t k = 0; k < code.size(); ++k) {
        code[k].color = LineBackground(look.current == static_cast<int>(k) + 1);
        code[k].fontColor = LineText(look.lines[k]);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        variables[k]->color = MarkBackground(look.variables[k].mark);
        variables[k]->caption = look.variables[k].text;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        cells[k].color = MarkBackground(look.cells[k].mark);
        cells[k].caption = look.cells[k].text;
    }
}

class FakeSwitch : public ISwitch {
public:
    explicit FakeSwitch(bool on = true) : on_(on) {}
    void SetEnabled(bool on) override {
        if (on && !on_) {
            ++starts; // a countdown starts only when an off timer is switched on
        }
        on_ = on;
    }
    bool Enabled() const override { return on_; }
    int starts = 0;

private:
    bool on_;
};

class FakeLines : public ILines {
public:
    void Clear() override { lines.clear(); }
    void Add(const std::string& text) override { lines.push_back(text); }
    int Count() const override { return static_cast<int>(lines.size()); }
    std::string Strings(int k) const override {
        return InRange(k) ? lines[static_cast<std::size_t>(k)] : std::string();
    }
    void SetStrings(int k, const std::string& text) override {
        if (InRange(k)) {
            lines[static_cast<std::size_t>(k)] = text;
        }
    }
    std::vector<std::string> lines;

private:
    bool InRange(int k) const { return k >= 0 && k < Count(); }
};

// Steps by hand until the step engine stands at `state` (a bounded number of steps).
inline void RunUntil(Demonstration& d, int state) {
    for (int k = 0; k < 1000 && d.GetNextStep() != state; ++k) {
        d.bbNextClick();
    }
}

// Which of Start, Next, Stop, Auto and Pause are enabled.
template <typename Form> std::array<bool, 5> ButtonRow(const Form& f) {
    return {f.bbStart.Enabled(), f.bbNext.Enabled(), f.bbStop.Enabled(), f.bbAuto.Enabled(),
            f.bbPauseAuto.Enabled()};
}

// Puts the step engine into states a window cannot.
class DemonstrationProbe {
public:
    static void SetNextStep(Demonstration& d, int state) {
        Demonstration::Saved saved = d.Save();
        saved.nextStep = state;
        d.Restore(saved);
    }
};

// The engine on its own, started up as the window starts it, with its look read in the colours
// the window gives it. The engine draws from a seeded generator of its own, or from the source a
// test hands in.
struct FakeForm {
    explicit FakeForm(std::uint64_t seed = 1) : FakeForm(nullptr, seed) {}
    explicit FakeForm(pascal::RandomSource& source) : FakeForm(&source, 0) {}

    // What the look shows now.
    const FakePanel& z_i() { return Painted().variables[0]; }
    const FakePanel& z_j() { return Painted().variables[1]; }
    const FakePanel& z_k() { return Painted().variables[2]; }
    const std::array<FakePanel, Grid<int>::kCells>& cells() { return Painted().cells; }
    const FakePanel& cell(int row, int col) { return cells()[Grid<int>::Index(row, col)]; }
    const FakeLabel& line(int n) { return Painted().code[static_cast<std::size_t>(n - 1)]; }

private:
    FakeForm(pascal::RandomSource* given, std::uint64_t seed)
        : random(seed), source(given ? *given : random) {
        demo.StartUp();
    }
    struct Paint {
        std::array<FakePanel, 3> variables;
        std::array<FakePanel, Grid<int>::kCells> cells;
        std::array<FakeLabel, kListing.size()> code;
    };
    const Paint& Painted() {
        PaintLook(demo.Look(), paint_.code,
                  {&paint_.variables[0], &paint_.variables[1], &paint_.variables[2]}, paint_.cells);
        return paint_;
    }
    Paint paint_;

public:
    MersenneRandom random;
    pascal::RandomSource& source; // what the engine draws from: `random`, or the test's own
    FakeLines mOut;
    Demonstration demo{Controls{mOut}, source};
};

class FakeProgress : public IProgress {
public:
    void ShowStep(int s) override {
        step = s;
        endedAt = 0;
    }
    void ShowEnded(int last) override {
        step = 0;
        endedAt = last;
    }
    int step = -1;
    int endedAt = 0; // where the handle of a run that has ended stands
};

class FakeInterval : public IInterval {
public:
    void SetIntervalMs(int ms) override { intervalMs = ms; }
    int intervalMs = 0;
};

// Everything the window shows, read off the fake controls.
struct Snapshot {
    std::vector<std::pair<TColor, TColor>> lines;
    std::vector<std::pair<TColor, std::string>> panels; // i, j, t, then the cells
    std::vector<std::string> screen;
    std::vector<bool> switches; // Start, Next, Stop, Auto, Pause, timer
    bool operator==(const Snapshot&) const = default;
};

// The sample's run shown on in-memory controls, its looks in the colours the window gives them.
class FakeSampleView : public IStepView {
public:
    FakeSampleView(const SampleRun& run, std::array<FakeLabel, kListing.size()>& code,
                   std::array<FakePanel*, 3> variables,
                   std::array<FakePanel, Grid<int>::kCells>& cells, FakeLines& screen)
        : run_(run), code_(code), variables_(variables), cells_(cells), screen_(screen) {
        Show(run.Idle());
    }
    void ShowStep(int step) override { Show(run_.Frame(step)); }
    void ShowEnded(int) override { Show(run_.Ended()); }

private:
    void Show(const SampleFrame& frame) {
        PaintLook(frame.look(), code_, variables_, cells_);
        screen_.lines = frame.screen;
    }

    const SampleRun& run_;
    std::array<FakeLabel, kListing.size()>& code_;
    std::array<FakePanel*, 3> variables_;
    std::array<FakePanel, Grid<int>::kCells>& cells_;
    FakeLines& screen_;
};

// The window's controls with the sample's run on them, as the window starts it.
struct FakeSampleForm {
    explicit FakeSampleForm(pascal::RandomSource& source)
        : run(source), view(run, code, {&z_i, &z_j, &z_k}, cells, mOut),
          control(RunControls{FiveButtons{bbStart, bbNext, bbStop, bbAuto, bbPauseAuto}, Timer1,
                              bbBack, timeline, progress, interval},
                  run, view) {
        control.Reset(true);
    }

    FakePanel& cell(int row, int col) { return cells[Grid<int>::Index(row, col)]; }
    FakeLabel& line(int n) { return code[static_cast<std::size_t>(n - 1)]; }

    // A tick of the timer, which only comes while it is on.
    bool Tick() {
        if (!Timer1.Enabled()) {
            return false;
        }
        control.Tick();
        return true;
    }

    Snapshot Snap() const {
        Snapshot s;
        for (const FakeLabel& l : code) {
            s.lines.emplace_back(l.color, l.fontColor);
        }
        for (const FakePanel* p : {&z_i, &z_j, &z_k}) {
            s.panels.emplace_back(p->color, p->caption);
        }
        for (const FakePanel& p : cells) {
            s.panels.emplace_back(p.color, p.caption);
        }
        s.screen = mOut.lines;
        const std::array<bool, 5> row = ButtonRow(*this);
        s.switches.assign(row.begin(), row.end());
        s.switches.push_back(Timer1.Enabled());
        return s;
    }

    FakePanel z_i, z_j, z_k;
    FakeLines mOut;
    FakeSwitch bbStart, bbNext, bbStop, bbAuto, bbPauseAuto;
    FakeSwitch Timer1{false};
    FakeSwitch bbBack{false}, timeline{false};
    FakeProgress progress;
    FakeInterval interval;
    std::array<FakePanel, Grid<int>::kCells> cells;
    std::array<FakeLabel, kListing.size()> code;
    SampleRun run;
    FakeSampleView view;
    RunControl control;
};

} // namespace rowswap
