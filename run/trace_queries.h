#pragma once

#include "program.h"
#include "trace.h"

#include <string>
#include <vector>

// Where a run of a program goes by hand, besides stepping over and out of calls
// (pascal::StepOverFrom): questions of the recorded run, asked by the keys, the listing and the
// timeline. Steps are counted from 1, as the run control counts them.
namespace rowswap {

// The first step after `from` on `line`; 0 for none.
int NextStepOnLine(const pascal::Program& program, const pascal::Trace& trace, int from, int line);
// The first step after the innermost loop that holds step `from` (going out of calls to the
// loop they were made from); 0 for none.
int FirstStepAfterLoop(const pascal::Program& program, const pascal::Trace& trace, int from);

// The timeline's marks of a run: where each loop of the main program begins, named
// («цикл на строке 7»), and where each pass of such a loop begins, for aiming at a long run.
struct RunPhases {
    std::vector<int> starts;
    std::vector<std::string> names;
    std::vector<int> passStarts;
};
RunPhases PhasesOf(const pascal::Program& program, const pascal::Trace& trace);

} // namespace rowswap
