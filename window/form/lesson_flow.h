#pragma once

#include "text_files.h"
#include "trace.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramPage;
class RunKeys;
namespace rowswap {
class Player;
} // namespace rowswap
namespace rowswap::pascal {
class FpcRandom;
} // namespace rowswap::pascal

// An opened program's runs as a lesson goes: each run with new random numbers and the input
// box's text, or the same run again from its first step (Shift+F5, R), a line typed on the
// screen at a read taken into the input and the run made again on to there, and a file saved
// anew shown again at the step it stood at when it comes there along the same lines.
class LessonFlow {
public:
    // `path` gives the open program's file, beside which its run's files lie.
    LessonFlow(ProgramPage& page, rowswap::Player& player, RunKeys& keys,
               std::function<QString()> path);
    ~LessonFlow();

    // A run of the program: with new random numbers and the input box's text, or, after Again
    // or a line typed, with those of the run before.
    rowswap::pascal::Trace Run();
    // The trace table's own run, to export when none is shown: the input as it stands.
    rowswap::pascal::Trace RunForTheTable();
    // The files of the program's folder, which its run reads.
    rowswap::pascal::FolderFiles ProgramFolderFiles() const;

    // A line typed on the screen at a read: added to the input, and the run goes on from there.
    void Typed(const QString& line);
    // «Сначала с теми же числами»: a new run from its first step with the last run's numbers.
    void Again();
    // Another program, not the same file read again: nothing to run again the same.
    void Forget() { hasRun_ = false; }

    // Before a file is read again in the middle of a run: the step shown and the lines of the
    // steps up to it. After the new program is shown: its run at that step, when it comes there
    // along the same lines, else at its first step.
    void KeepReloadStep(bool reload, bool programShown);
    void GoBackToReloadStep();

private:
    // Runs `run` on a thread of its own. A run of a moment is waited for as it goes; a longer one
    // lets the window paint meanwhile and says so, and Esc, Stop or closing the window stop it
    // (closing then goes on once the run has stopped). Nothing else reaches the window meanwhile.
    rowswap::pascal::Trace RunWatched(
        const std::function<rowswap::pascal::Trace(const rowswap::pascal::RunOptions&)>& run);

    ProgramPage& page_;
    rowswap::Player& player_;
    RunKeys& keys_;
    std::function<QString()> path_;
    std::unique_ptr<rowswap::pascal::FpcRandom> random_;
    // The last run's random seed and input, for running it again the same.
    std::uint32_t runSeed_ = 0;
    std::string runInput_;
    bool hasRun_ = false;
    bool sameRun_ = false; // the next run takes them
    int reloadStep_ = 0;
    std::vector<int> reloadLines_;
};
