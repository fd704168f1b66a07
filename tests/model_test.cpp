// Drives the engine with long random sequences of clicks and timer ticks and compares, after
// every action, everything the window would show with a second model of the demonstration.
//
// The model is written apart from the engine: it runs the sample as the structured program it
// is (nested for loops, not a state machine) and records, per visited line, the whole display
// the step must leave behind; a small run-control model on top replays those frames for the
// buttons and the timer. Seeds: ROWSWAP_MODEL_SEED (one seed) and ROWSWAP_MODEL_ACTIONS (actions
// per seed) widen a run by hand; the failing seed and action are printed.
#include "fake_controls.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace rowswap;

namespace {

// The n-th number the generator hands out; the model computes it without the generator.
int DrawNumber(std::uint64_t seed, std::uint64_t n) {
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + n * 0xBF58476D1CE4E5B9ull + 1;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<int>(x % 10);
}

class IndexedRandom : public pascal::RandomSource {
public:
    explicit IndexedRandom(std::uint64_t seed) : seed_(seed) {}
    int Draw(int) override { return DrawNumber(seed_, next_++); }

private:
    std::uint64_t seed_;
    std::uint64_t next_ = 0;
};

enum Mark { kIdle, kRead, kWritten };

struct ShownPanel {
    std::string caption = "?!";
    Mark mark = kIdle;
    bool operator==(const ShownPanel&) const = default;
};

// What the window shows.
struct Display {
    int highlight = 0;
    std::array<TColor, 31> text{}; // 1..30
    ShownPanel zi, zj, zk;
    std::array<ShownPanel, Grid<int>::kCells> cells{};
    std::vector<std::string> screen;
    std::array<bool, 5> buttons{}; // Start, Next, Stop, Auto, Pause
    bool timer = false;
    bool operator==(const Display&) const = default;
};

std::string Describe(const Display& d) {
    std::ostringstream os;
    os << "highlight " << d.highlight << "; text";
    for (int n = 1; n <= 30; ++n) {
        const TColor c = d.text[static_cast<std::size_t>(n)];
        os << ' ' << (c == clBlue ? 'B' : c == kInnerBlockColour ? 'V' : c == clBlack ? 'k' : '?');
    }
    auto panel = [&](const ShownPanel& p) {
        os << ' ' << p.caption << "/"
           << "irw"[p.mark];
    };
    os << "; i j t";
    panel(d.zi);
    panel(d.zj);
    panel(d.zk);
    os << "; cells";
    for (const auto& c : d.cells) {
        panel(c);
    }
    os << "; buttons";
    for (bool b : d.buttons) {
        os << ' ' << b;
    }
    os << "; timer " << d.timer << "; screen";
    for (const auto& l : d.screen) {
        os << " [" << l << "]";
    }
    return os.str();
}

ShownPanel& CellOf(Display& d, int r, int c) {
    return d.cells[Grid<int>::Index(r, c)];
}

// The frames of one run: the display after each step, in the order the steps come.
std::vector<Display> RunFrames(const Display& before, std::uint64_t seed, std::uint64_t firstDraw,
                               int& draws) {
    std::vector<Display> frames;
    Display d = before;
    int A[4][6] = {};
    int i = 0;
    int j = 0;
    int t = 0;
    draws = 0;

    auto colour = [&](std::initializer_list<int> lines) {
        for (int n = 1; n <= 30; ++n) {
            d.text[static_cast<std::size_t>(n)] = clBlack;
        }
        for (int n : lines) {
            d.text[static_cast<std::size_t>(n)] = clBlue;
        }
    };
    auto inner = [&](std::initializer_list<int> lines) {
        for (int n : lines) {
            d.text[static_cast<std::size_t>(n)] = kInnerBlockColour;
        }
    };
    auto clearCells = [&] {
        for (auto& c : d.cells) {
            c.mark = kIdle;
        }
    };
    auto visit = [&](int line, const std::function<void()>& effect) {
        d.highlight = line;
        effect();
        frames.push_back(d);
    };
    auto written = [](ShownPanel& p, int v) { p = {std::to_string(v), kWritten}; };
    auto write = [&] { d.screen.back() += Format3d(A[i][j]); };

    visit(6, [&] {
        d.screen.clear();
        colour({});
    });

    // for i := 1 to 3 do for j := 1 to 5 do A[i, j] := random(10)+1;
    i = 1;
    visit(7, [&] {
        written(d.zi, i);
        colour({7, 8, 9});
    });
    while (true) {
        j = 1;
        visit(8, [&] {
            inner({8, 9});
            d.zi.mark = kIdle;
            written(d.zj, j);
        });
        while (true) {
            A[i][j] = DrawNumber(seed, firstDraw + static_cast<std::uint64_t>(draws++)) + 1;
            visit(9, [&] {
                d.zi.mark = d.zj.mark = kIdle;
                clearCells();
                written(CellOf(d, i, j), A[i][j]);
            });
            ++j;
            visit(8, [&] {
                clearCells();
                written(d.zj, j);
            });
            if (j > 5) {
                break;
            }
        }
        ++i;
        visit(7, [&] {
            colour({7, 8, 9});
            clearCells();
            written(d.zi, i);
        });
        if (i > 3) {
            break;
        }
    }

    visit(10, [&] {
        clearCells();
        d.zi.mark = d.zj.mark = kIdle;
        d.screen.push_back("Исходный массив:");
        d.screen.push_back("");
        colour({});
    });

    // Both printing loops look alike but for their lines.
    auto printArray = [&](int outer, int innerLine, int writeLine, int endLine,
                          std::initializer_list<int> block, std::initializer_list<int> innerBlock) {
        i = 1;
        visit(outer, [&] {
            d.zj.mark = kIdle;
            written(d.zi, i);
            colour(block);
        });
        while (true) {
            j = 1;
            visit(innerLine, [&] {
                inner(innerBlock);
                d.zi.mark = kIdle;
                written(d.zj, j);
            });
            while (true) {
                visit(writeLine, [&] {
                    d.zi.mark = d.zj.mark = kIdle;
                    clearCells();
                    CellOf(d, i, j).mark = kRead;
                    write();
                });
                ++j;
                visit(innerLine, [&] {
                    clearCells();
                    written(d.zj, j);
                });
                if (j > 5) {
                    break;
                }
            }
            visit(endLine, [&] {
                clearCells();
                d.zi.mark = d.zj.mark = kIdle;
                d.screen.push_back("");
                colour(block);
            });
            ++i;
            visit(outer, [&] {
                colour(block);
                clearCells();
                written(d.zi, i);
            });
            if (i > 3) {
                break;
            }
        }
    };
    printArray(11, 13, 14, 15, {11, 12, 13, 14, 15, 16}, {13, 14});

    // for i := 1 to 5 do begin t := A[1, i]; A[1,i] := A[3,i]; A[3,i] := t; end;
    i = 1;
    visit(17, [&] {
        d.zj.mark = d.zk.mark = kIdle;
        written(d.zi, i);
        colour({17, 18, 19, 20, 21, 22});
    });
    while (true) {
        t = A[1][i];
        visit(19, [&] {
            clearCells();
            CellOf(d, 1, i).mark = kRead;
            d.zi.mark = d.zj.mark = kIdle;
            written(d.zk, t);
        });
        A[1][i] = A[3][i];
        visit(20, [&] {
            clearCells();
            written(CellOf(d, 1, i), A[1][i]);
            CellOf(d, 3, i).mark = kRead;
            d.zk.mark = kIdle;
        });
        A[3][i] = t;
        visit(21, [&] {
            clearCells();
            written(CellOf(d, 3, i), A[3][i]);
            d.zk.mark = kRead;
        });
        ++i;
        visit(17, [&] {
            colour({17, 18, 19, 20, 21, 22});
            clearCells();
            d.zk.mark = kIdle;
            written(d.zi, i);
        });
        if (i > 5) {
            break;
        }
    }

    visit(23, [&] {
        clearCells();
        d.zi.mark = d.zj.mark = kIdle;
        d.screen.back() = "Новый массив:";
        d.screen.push_back("");
        colour({});
    });
    printArray(24, 26, 27, 28, {24, 25, 26, 27, 28, 29}, {26, 27});
    return frames;
}

// The buttons, the timer and the run, replayed on the frames.
class Model {
public:
    explicit Model(std::uint64_t seed) : seed_(seed) {
        for (int n = 1; n <= 30; ++n) {
            shown_.text[static_cast<std::size_t>(n)] =
                blocks::kStartUp.Contains(n) ? clBlue : clBlack;
        }
        shown_.buttons = {true, false, false, true, false};
    }

    const Display& Shown() const { return shown_; }
    bool Running() const { return running_; }

    void Click(int button) {
        if (!shown_.buttons[static_cast<std::size_t>(button)]) {
            return; // a disabled button takes no click
        }
        switch (button) {
        case 0: // Start
            shown_.buttons = {false, true, true, false, true};
            Begin(false);
            break;
        case 1: // Next
            Step();
            break;
        case 2: // Stop
            Stop();
            break;
        case 3: // Auto
            shown_.buttons = {false, false, true, false, true};
            Begin(true);
            break;
        case 4: // Pause
            if (auto_) {
                auto_ = false;
                shown_.timer = false;
                shown_.buttons[1] = true;
            } else {
                shown_.buttons[1] = false;
                auto_ = true;
                shown_.timer = true;
            }
            break;
        }
    }

    void Tick() {
        shown_.timer = false;
        Step();
    }

    // Back and jumps: while the run is stepped by hand, or after it ended (then they take it up
    // again by hand; Back shows the last step shown). The display is the frame of the target
    // step; numbers are drawn only for steps past the furthest one reached.
    void Back() {
        if (ended_) {
            Resume();
            Show(pos_);
        } else if (running_ && !auto_ && pos_ >= 1) {
            Show(pos_ - 1);
        }
    }
    void Jump(int step) {
        if (ended_) {
            Resume();
        }
        if (running_ && !auto_) {
            Show(std::clamp(step, 1, static_cast<int>(frames_.size())) - 1);
        }
    }

private:
    void Begin(bool automatic) {
        auto_ = automatic;
        int draws = 0;
        Display before = shown_;
        frames_ = RunFrames(before, seed_, drawsSoFar_, draws);
        pos_ = -1;
        furthest_ = -1;
        running_ = true;
        ended_ = false;
        Step();
    }

    void Resume() {
        ended_ = false;
        running_ = true;
        auto_ = false;
        shown_.buttons = {false, true, true, false, true};
    }

    void Step() {
        if (pos_ + 1 == static_cast<int>(frames_.size())) {
            Stop(); // the end of the sample
            return;
        }
        Show(pos_ + 1);
        shown_.timer = auto_;
    }

    void Show(int pos) {
        pos_ = pos;
        const std::array<bool, 5> buttons = shown_.buttons;
        const bool timer = shown_.timer;
        shown_ = frames_[static_cast<std::size_t>(pos_)];
        shown_.buttons = buttons;
        shown_.timer = timer;
        for (; furthest_ < pos_; ++furthest_) {
            if (frames_[static_cast<std::size_t>(furthest_ + 1)].highlight == 9) {
                ++drawsSoFar_;
            }
        }
    }

    void Stop() {
        shown_.timer = false;
        auto_ = false;
        running_ = false;
        ended_ = true;
        shown_.highlight = 0;
        shown_.buttons = {true, false, false, true, false};
        for (ShownPanel* p : {&shown_.zi, &shown_.zj, &shown_.zk}) {
            *p = ShownPanel{};
        }
        for (int n = 1; n <= 30; ++n) {
            shown_.text[static_cast<std::size_t>(n)] = clBlack;
        }
        for (auto& c : shown_.cells) {
            c = ShownPanel{};
        }
        shown_.screen.push_back("Программа закончена...");
    }

    std::uint64_t seed_;
    std::uint64_t drawsSoFar_ = 0;
    Display shown_;
    std::vector<Display> frames_;
    int pos_ = -1;
    int furthest_ = -1;
    bool running_ = false;
    bool ended_ = false; // a run has ended and can be looked back on
    bool auto_ = false;
};

// The same display read off the engine's controls.
struct Rig {
    explicit Rig(std::uint64_t seed) : random(seed), form(random) {}

    Display Read() {
        Display d;
        for (int n = 1; n <= 30; ++n) {
            const FakeLabel& l = form.code[static_cast<std::size_t>(n - 1)];
            if (l.color == clYellow) {
                d.highlight = d.highlight == 0 ? n : -1;
            } else if (!(l.color == clWhite)) {
                d.highlight = -2;
            }
            d.text[static_cast<std::size_t>(n)] = l.fontColor;
        }
        auto panel = [](const FakePanel& p) {
            const Mark m = p.color == clInfoBk ? kIdle : p.color == kReadColour ? kRead : kWritten;
            EXPECT_TRUE(p.color == clInfoBk || p.color == kReadColour || p.color == clYellow);
            return ShownPanel{p.caption, m};
        };
        d.zi = panel(form.z_i);
        d.zj = panel(form.z_j);
        d.zk = panel(form.z_k);
        for (std::size_t k = 0; k < 15; ++k) {
            d.cells[k] = panel(form.cells[k]);
        }
        d.screen = form.mOut.lines;
        d.buttons = ButtonRow(form);
        d.timer = form.Timer1.Enabled();
        return d;
    }

    IndexedRandom random;
    FakeSampleForm form;
    RunControl& control = form.control;
    const Demonstration& demo = form.run.demo();
};

using namespace rowswap::states;
const std::set<int> kStates = {kRandomize,         kFillRows,
                               kFillColumns,       kFillCell,
                               kFillColumnsNext,   kFillRowsNext,
                               kFirstHeading,      kFirstRows,
                               kFirstColumns,      kFirstWrite,
                               kFirstColumnsNext,  kFirstNewLine,
                               kFirstRowsNext,     kSwapColumns,
                               kSwapSave,          kSwapMove,
                               kSwapRestore,       kSwapColumnsNext,
                               kSecondHeading,     kSecondRows,
                               kSecondColumns,     kSecondWrite,
                               kSecondColumnsNext, kSecondNewLine,
                               kSecondRowsNext,    kEnd};

bool AllowedCaption(const std::string& caption, int low, int high) {
    if (caption == "?!") {
        return true;
    }
    char* end = nullptr;
    const long v = std::strtol(caption.c_str(), &end, 10);
    return end && *end == '\0' && !caption.empty() && v >= low && v <= high;
}

std::uint64_t EnvOr(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v ? std::strtoull(v, nullptr, 10) : fallback;
}

// What the random actions reached, so that the test can show they reach every state.
struct Reach {
    std::set<int> states;
    int endedByThemselves = 0;
};

// Runs `actions` random actions (clicks, also on disabled buttons, and ticks of a running timer);
// returns false at the first disagreement.
bool Drive(std::uint64_t seed, std::uint64_t actions, Reach& reach) {
    Rig rig(seed);
    Model model(seed);
    std::mt19937_64 choose(seed);
    // Next and the tick come often, so that runs get deep. Odd seeds play a restless class
    // that stops runs often; even seeds a patient one whose runs mostly reach their end.
    const double stop = seed % 2 == 1 ? 2.0 : 0.05;
    std::discrete_distribution<int> pick({6, 30, stop, 5, 6, 30, 8, 3, 2});
    const char* names[] = {"Start", "Next", "Stop", "Auto", "Pause",
                           "tick",  "Back", "jump", "pace"};

    std::uint64_t k = 0;
    while (k < actions) {
        const int action = pick(choose);
        const int before = rig.demo.GetNextStep();
        if (action == 5) {
            if (!rig.form.Timer1.Enabled()) {
                continue; // the timer only ticks while it is on: not an action
            }
            rig.control.Tick();
            model.Tick();
        } else if (action == 6) {
            rig.control.Back(); // also while the button is disabled: nothing happens
            model.Back();
        } else if (action == 7) {
            // Anywhere in the run, a little beyond both ends too.
            const int target = std::uniform_int_distribution<int>(-2, 143)(choose);
            rig.control.JumpTo(target);
            model.Jump(target);
        } else if (action == 8) {
            rig.control.SetPace(std::uniform_int_distribution<int>(0, 5)(choose));
        } else {
            FakeSwitch* buttons[] = {&rig.form.bbStart, &rig.form.bbNext, &rig.form.bbStop,
                                     &rig.form.bbAuto, &rig.form.bbPauseAuto};
            if (buttons[action]->Enabled()) {
                switch (action) {
                case 0:
                    rig.control.Start();
                    break;
                case 1:
                    rig.control.Next();
                    break;
                case 2:
                    rig.control.Stop();
                    break;
                case 3:
                    rig.control.Auto();
                    break;
                case 4:
                    rig.control.Pause();
                    break;
                }
            }
            model.Click(action);
        }

        reach.states.insert(rig.demo.GetNextStep());
        if (before == states::kEnd && rig.demo.GetNextStep() == states::kRandomize) {
            ++reach.endedByThemselves; // the step after the last line ends the run
        }
        const Display engine = rig.Read();
        const Display& expected = model.Shown();
        const bool captionsOk =
            AllowedCaption(engine.zi.caption, 1, 6) && AllowedCaption(engine.zj.caption, 1, 6) &&
            AllowedCaption(engine.zk.caption, 1, 10) &&
            std::all_of(engine.cells.begin(), engine.cells.end(),
                        [](auto& c) { return AllowedCaption(c.caption, 1, 10); });
        const bool stateOk = kStates.count(rig.demo.GetNextStep()) == 1;
        if (!(engine == expected) || !captionsOk || !stateOk || engine.screen.size() > 10) {
            ADD_FAILURE() << "seed " << seed << ", action " << k << " (" << names[action]
                          << "), NextStep " << rig.demo.GetNextStep()
                          << "\n engine: " << Describe(engine)
                          << "\n model:  " << Describe(expected)
                          << "\n reproduce: ROWSWAP_MODEL_SEED=" << seed
                          << " ROWSWAP_MODEL_ACTIONS=" << actions;
            return false;
        }
        ++k;
    }
    return true;
}

} // namespace

TEST(Model, CompleteRunMatchesTheModelFrameByFrame) {
    // A run stepped by hand from start to end, checked against every frame in turn.
    Rig rig(77);
    Model model(77);
    rig.control.Start();
    model.Click(0);
    int steps = 1;
    while (rig.form.bbNext.Enabled()) {
        ASSERT_EQ(rig.Read(), model.Shown()) << "after step " << steps << "\n"
                                             << Describe(rig.Read()) << "\n"
                                             << Describe(model.Shown());
        rig.control.Next();
        model.Click(1);
        ++steps;
    }
    EXPECT_EQ(steps, 142);
    EXPECT_EQ(rig.Read(), model.Shown());
}

TEST(Model, RandomClicksAndTicksAgreeWithTheModel) {
    const std::uint64_t only = EnvOr("ROWSWAP_MODEL_SEED", 0);
    const std::uint64_t actions = EnvOr("ROWSWAP_MODEL_ACTIONS", 10000);
    std::vector<std::uint64_t> seeds;
    if (only != 0) {
        seeds.push_back(only);
    } else {
        for (std::uint64_t s = 1; s <= 12; ++s) {
            seeds.push_back(s * 7919); // odd and even in turn
        }
    }
    Reach reach;
    for (std::uint64_t seed : seeds) {
        if (!Drive(seed, actions, reach)) {
            return;
        }
    }
    if (only == 0) {
        // The actions must have reached every state of the sample, and many runs their end.
        EXPECT_EQ(reach.states, kStates);
        EXPECT_GE(reach.endedByThemselves, 10);
    }
    std::printf("%zu states reached, %d runs ended by themselves\n", reach.states.size(),
                reach.endedByThemselves);
}
