#include "sample_run.h"

#include "listing.h"

#include <algorithm>

namespace rowswap {

std::string SampleRun::Lines::Strings(int k) const {
    // An index out of range, such as -1 for the last line of an empty screen, gives an empty
    // string.
    return k >= 0 && k < Count() ? lines[static_cast<std::size_t>(k)] : std::string();
}

void SampleRun::Lines::SetStrings(int k, const std::string& text) {
    if (k >= 0 && k < Count()) {
        lines[static_cast<std::size_t>(k)] = text;
    }
}

SampleRun::SampleRun(pascal::RandomSource& random)
    : draws_(random), demo_(Controls{screen_}, draws_) {
    demo_.StartUp();
    idle_ = Capture();
    ended_ = idle_;
    frames_.push_back(idle_);
}

SampleFrame SampleRun::Capture() const {
    return {demo_.LastStep(), demo_.Save(), screen_.lines};
}

// The numbers drawn and the last step's meaning are not rewound.
void SampleRun::StandAt(const SampleFrame& frame) {
    demo_.Restore(frame.state);
    screen_.lines = frame.screen;
}

// A run begins where the last one left the sample, as Start finds it.
void SampleRun::Begin() {
    draws_.drawn.clear();
    frames_.clear();
    frames_.push_back(Capture());
    finished_ = false;
    demo_.bbStartClick();
    frames_.push_back(Capture());
    atFurthest_ = true;
}

bool SampleRun::Reach(int step) {
    while (Steps() < step && !finished_) {
        if (!atFurthest_) {
            // Without this the next step would continue from the stopped sample instead of from
            // the last recorded step.
            StandAt(frames_.back());
            atFurthest_ = true;
        }
        demo_.bbNextClick();
        if (demo_.LastStep().ended) {
            // The ending step gets no frame, so Steps() counts only the steps before it.
            finished_ = true; // the step after the last line ends the run
            atFurthest_ = false;
        } else {
            frames_.push_back(Capture());
        }
    }
    return step >= 1 && step <= Steps();
}

void SampleRun::End(int last) {
    // Out-of-range requests are clamped: with 12 steps, 20 becomes 12 and -3 becomes 0. The
    // frame's screen comes back too, so the end message follows the lines printed by then.
    StandAt(frames_[static_cast<std::size_t>(std::clamp(last, 0, Steps()))]);
    demo_.bbStopClick();
    atFurthest_ = false;
    ended_ = Capture();
}

namespace {

class Zero : public pascal::RandomSource {
public:
    int Draw(int) override { return 0; }
};

// The listing line each step of a run highlights, in order.
const std::vector<int>& TheWalk() {
    // Computed on the first call and then shared by later ones, with every draw being 0.
    static const std::vector<int> lines = [] {
        Zero zero;
        SampleRun run(zero);
        run.Begin();
        // 1 << 20 is 1048576, a ceiling only; Reach returns sooner once a step ends the run.
        run.Reach(1 << 20);
        std::vector<int> walk;
        for (int k = 1; k <= run.Steps(); ++k) {
            walk.push_back(run.Frame(k).meaning.line);
        }
        return walk;
    }();
    return lines;
}

} // namespace

int SampleRun::StepsPerRun() {
    return static_cast<int>(TheWalk().size());
}

std::array<int, 4> SampleRun::PhaseStarts() {
    // Each phase begins on its first line: the filling loop, the first heading, the swapping
    // loop and the second heading.
    const std::array<int, 4> firstLines = {7, 10, 17, 23};
    std::array<int, 4> starts{};
    const std::vector<int>& lines = TheWalk();
    for (std::size_t p = 0; p < firstLines.size(); ++p) {
        const auto it = std::find(lines.begin(), lines.end(), firstLines[p]);
        // Steps count from 1 while the walk counts from 0, so a line first found at index 1 gives
        // step 2.
        starts[p] = static_cast<int>(it - lines.begin()) + 1;
    }
    return starts;
}

} // namespace rowswap
