#pragma once

#include "demonstration.h"
#include "run_control.h"

#include <array>
#include <string>
#include <vector>

namespace rowswap {

// A step of the sample as it came: what the step did, where the demonstration stood after it,
// and what the screen held then.
struct SampleFrame {
    StepMeaning meaning;
    Demonstration::Saved state;
    std::vector<std::string> screen;
    const SampleLook& look() const { return state.look; }
};

// The sample's runs for the run control, recorded by its step table as they are first asked
// for: a step is performed once, when the run first comes to it, and drawn its numbers then;
// going back and coming forward again shows the recorded step. The demonstration underneath
// keeps the sample's variables and its look as meaning; the window decides how they look.
class SampleRun : public IStepSource {
public:
    explicit SampleRun(pascal::RandomSource& random);
    SampleRun(const SampleRun&) = delete;
    SampleRun& operator=(const SampleRun&) = delete;

    // The run control's source of steps.
    void Begin() override;
    bool Reach(int step) override;
    int Steps() const override { return static_cast<int>(frames_.size()) - 1; }
    void End(int last) override;

    // Step `step` (1 to Steps()) of the current run, or of the run that has ended.
    const SampleFrame& Frame(int step) const { return frames_[static_cast<std::size_t>(step)]; }
    // The end of the last run: as Stop leaves the sample, after the step the run ended on.
    const SampleFrame& Ended() const { return ended_; }
    // Before the first run: the look the window starts with.
    const SampleFrame& Idle() const { return idle_; }
    // The numbers the current run (or the one that ended) has drawn so far, in order.
    const std::vector<int>& Drawn() const { return draws_.drawn; }
    // The step engine underneath, where the run furthest reached stands.
    const Demonstration& demo() const { return demo_; }

    // The steps of a run that show a line (the end of the run is not one), and the first step of
    // each phase of the sample: filling, first printing, swapping, second printing.
    static int StepsPerRun();
    static std::array<int, 4> PhaseStarts();

private:
    // The screen's lines as the step table prints them.
    struct Lines : ILines {
        void Clear() override { lines.clear(); }
        void Add(const std::string& text) override { lines.push_back(text); }
        int Count() const override { return static_cast<int>(lines.size()); }
        std::string Strings(int k) const override;
        void SetStrings(int k, const std::string& text) override;
        std::vector<std::string> lines;
    };
    // The run's numbers, drawn from the source and kept.
    struct Draws : pascal::RandomSource {
        explicit Draws(pascal::RandomSource& source) : source_(source) {}
        int Draw(int range) override {
            drawn.push_back(source_.Draw(range));
            return drawn.back();
        }
        pascal::RandomSource& source_;
        std::vector<int> drawn;
    };

    SampleFrame Capture() const;
    void StandAt(const SampleFrame& frame); // the demonstration as it was after that step

    Lines screen_;
    Draws draws_;
    Demonstration demo_;
    SampleFrame idle_;
    // frames_[k]: after step k of the current run; frames_[0]: where the run began.
    std::vector<SampleFrame> frames_;
    SampleFrame ended_;
    bool finished_ = false;  // the run's own end has been met
    bool atFurthest_ = true; // the demonstration stands at the last step recorded
};

} // namespace rowswap
