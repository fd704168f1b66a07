#include "trace_queries.h"

#include <algorithm>

namespace rowswap {

using namespace pascal;

int NextStepOnLine(const Program& program, const Trace& trace, int from, int line) {
    for (std::size_t k = static_cast<std::size_t>(std::max(0, from)); k < trace.StepCount(); ++k) {
        if (program.sites[trace.StepAt(k).site].range.line == line) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

int FirstStepAfterLoop(const Program& program, const Trace& trace, int from) {
    if (from < 1 || static_cast<std::size_t>(from) > trace.StepCount()) {
        return 0;
    }
    // The level of the code a step stands in: the calls active while it runs. A call stands in
    // its caller's code, a return in the routine's own.
    const auto level = [&](std::size_t k) {
        const Step& step = trace.StepAt(k);
        return int(step.depth) + (step.frame == FrameEvent::Call     ? -1
                                  : step.frame == FrameEvent::Return ? 1
                                                                     : 0);
    };
    std::size_t at = static_cast<std::size_t>(from - 1);
    int loop = program.sites[trace.StepAt(at).site].loop;
    int depth = level(at);
    // Inside a routine but in no loop of its own: the loop that the call was made from, going
    // out call by call.
    while (loop < 0 && depth > 0) {
        std::size_t k = at;
        while (k > 0 &&
               !(trace.StepAt(k - 1).frame == FrameEvent::Call && level(k - 1) == depth - 1)) {
            --k;
        }
        if (k == 0) {
            return 0;
        }
        at = k - 1;
        --depth;
        loop = program.sites[trace.StepAt(at).site].loop;
    }
    if (loop < 0) {
        return 0;
    }
    const auto inside = [&](int l) {
        for (; l >= 0; l = program.loops[static_cast<std::size_t>(l)].parent) {
            if (l == loop) {
                return true;
            }
        }
        return false;
    };
    // The first later step at the loop's level outside it; the steps of calls made from the
    // loop are inside it.
    for (std::size_t k = static_cast<std::size_t>(from); k < trace.StepCount(); ++k) {
        const int l = level(k);
        if (l > depth) {
            continue;
        }
        if (l < depth || !inside(program.sites[trace.StepAt(k).site].loop)) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

RunPhases PhasesOf(const Program& program, const Trace& trace) {
    RunPhases phases;
    int previous = -1;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        const Step& step = trace.StepAt(k);
        const StepSite& site = program.sites[step.site];
        if (site.routine >= 0) {
            continue; // inside a call: still in the main program's loop that called
        }
        // Where a pass of a loop of the main program begins: its header going in, or the step
        // after until sends it round again.
        if (site.loop >= 0 && program.loops[static_cast<std::size_t>(site.loop)].parent < 0) {
            if (site.kind != StepKind::Until &&
                (step.loop == LoopEvent::Enter || step.loop == LoopEvent::Again)) {
                phases.passStarts.push_back(static_cast<int>(k) + 1);
            } else if (site.kind == StepKind::Until && step.loop == LoopEvent::Again) {
                phases.passStarts.push_back(static_cast<int>(k) + 2);
            }
        }
        const int outer = program.OutermostLoop(site.loop);
        if (outer >= 0 && outer != previous) {
            phases.starts.push_back(static_cast<int>(k) + 1);
            phases.names.push_back(
                "цикл на строке " +
                std::to_string(program.loops[static_cast<std::size_t>(outer)].firstLine));
        }
        previous = outer;
    }
    return phases;
}

} // namespace rowswap
