#pragma once

#include "demonstration.h"
#include "run_rules.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rowswap {

// The controls a session drives besides the demonstration's own.
struct SessionControls {
    ISwitch& bbBack;   // one step back
    ISwitch& timeline; // jumping to any step
    IProgress& progress;
    IInterval& interval;
};

// The demonstration with a memory of the current run, so that the class can go back to a step it
// missed and jump to any step. It sits between the demonstration and the host's controls: it
// keeps what every listing line, value panel and the screen show, records that after each step
// together with the sample's variables, and records the numbers the run draws. Going back to
// step k shows step k - 1 again and performs step k once more from there, with the numbers drawn
// the first time, so that the display, the step engine's state and what assistive technology is
// told are what they were when step k first came. Numbers are drawn afresh only beyond the
// furthest step reached. The five buttons and the timer behave exactly as the demonstration's.
// A run that has ended, by itself or by Stop, keeps its record until Start or Auto begins the
// next one: Back and the timeline take it up again, stepped by hand, at the step they show.
class Session {
public:
    Session(const Controls& controls, const SessionControls& extra, IRandom& random);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up, as the demonstration's: the listing labels and the cells, then the idle state.
    void BindListing(std::vector<ILabel*> labels);
    void BindCell(int row, int col, IPanel& cell);
    void StartUp();

    // The demonstration's button and timer handlers, with the run's record kept.
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();
    void bbAutoClick();
    void bbPauseAutoClick();
    void Timer1Timer();

    // One step back; does nothing unless the run is stepped by hand and past its first step, or
    // has ended: then it shows the last step shown before the end.
    void bbBackClick();
    // Shows step `step` (1 to StepsPerRun()) of the current run, or of the run that has ended;
    // does nothing while a run goes by itself or before the first run.
    void JumpTo(int step);

    // The pace of an automatic run: a notch of Pace::kIntervalsMs.
    void Faster() { SetPace(pace_.Notch() - 1); }
    void Slower() { SetPace(pace_.Notch() + 1); }
    void SetPace(int notch) { pace_.Set(notch); }
    int Pace() const { return pace_.Notch(); }
    int IntervalMs() const { return pace_.IntervalMs(); }

    // Back, the timeline and the progress as the session stands, for a host whose controls
    // showed something else meanwhile.
    void Update();

    int Step() const { return step_; } // 0 while no run is going
    // The numbers the current run (or the one that ended) has drawn so far, in order.
    const std::vector<int>& Drawn() const { return draws_.drawn; }
    // The last step shown of a run that has ended and can still be looked back on; else 0.
    int EndedAt() const { return endedAt_; }
    bool CanGoBack() const { return Position().CanGoBack(); }
    bool CanJump() const { return Position().CanJump(); }

    // The steps of a run that show a line (the end of the run is not one), and the first step of
    // each phase of the sample: filling, first printing, swapping, second printing.
    static int StepsPerRun();
    static std::array<int, 4> PhaseStarts();

    Demonstration& demo() { return demo_; }
    const Demonstration& demo() const { return demo_; }

private:
    // A control as the session last set it; setting it passes straight on to the host's control.
    class Label : public ILabel {
    public:
        explicit Label(ILabel& to) : to_(&to) {}
        void SetColor(TColor c) override;
        void SetFontColor(TColor c) override;
        ILabel* to_;
        TColor color = clWhite;
        TColor fontColor = clBlack;
    };
    class Panel : public IPanel {
    public:
        void SetColor(TColor c) override;
        void SetCaption(const std::string& text) override;
        IPanel* to_ = nullptr;
        TColor color = clInfoBk;
        std::string caption = Demonstration::kUndefined;
    };
    class Lines : public ILines {
    public:
        explicit Lines(ILines& to) : to_(&to) {}
        void Clear() override;
        void Add(const std::string& text) override;
        int Count() const override { return static_cast<int>(lines.size()); }
        std::string Strings(int k) const override;
        void SetStrings(int k, const std::string& text) override;
        ILines* to_;
        std::vector<std::string> lines;
    };
    // The run's numbers: drawn from the source once, handed out again when a step is repeated.
    class Draws : public IRandom {
    public:
        explicit Draws(IRandom& source) : source_(source) {}
        int Random(int range) override;
        void NewRun();
        IRandom& source_;
        std::vector<int> drawn;
        std::size_t next = 0;
    };

    // What the window shows and the demonstration holds after a step.
    struct Frame {
        std::vector<std::pair<TColor, TColor>> labels; // background, text colour
        std::vector<std::pair<TColor, std::string>> panels;
        std::vector<std::string> screen;
        int x_i, x_j, x_k, nextStep;
        Grid<int> A;
        std::size_t draws;
    };

    Frame Capture() const;
    void Restore(const Frame& f);
    // A new run, begun by the demonstration's Start or Auto.
    void BeginRun(void (Demonstration::*start)());
    void AfterStep();
    RunPosition Position() const { return {step_, endedAt_, demo_.IsAuto()}; }

    SessionControls extra_;
    Lines screen_;
    Panel z_i_, z_j_, z_k_;
    std::array<Panel, Grid<int>::kCells> cells_;
    std::vector<Panel*> panels_; // i, j, t, then the cells: the order of a frame's panels
    std::vector<Label> labels_;
    Draws draws_;
    Demonstration demo_;

    // frames_[k]: the display after step k of the current run; frames_[0] is the display the run
    // started from.
    std::vector<Frame> frames_;
    int step_ = 0;
    int endedAt_ = 0;
    rowswap::Pace pace_;
};

} // namespace rowswap
