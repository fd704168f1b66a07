#pragma once

#include "program.h"
#include "trace.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rowswap::pascal {

// Writes steps of one run as lines of JSON (see docs/trace-format.md), keeping what the steps
// share (a site's fields, a cell's name and type) from one step to the next: fastest when the
// steps come in order.
class StepJsonWriter {
public:
    StepJsonWriter(const Program& program, const Trace& trace);
    ~StepJsonWriter();
    StepJsonWriter(const StepJsonWriter&) = delete;
    StepJsonWriter& operator=(const StepJsonWriter&) = delete;

    // Appends step k's line, without the line end.
    void Append(std::string& out, std::size_t k);

    class Cache;

private:
    friend bool WriteStepsJson(const Program&, const Trace&,
                               const std::function<bool(std::string_view)>&);
    void Write(std::size_t k); // into the cache's buffer
    const Program& p_;
    const Trace& trace_;
    std::unique_ptr<Cache> cache_;
};

// One step as one line of JSON (without the line end).
std::string StepJson(const Program& program, const Trace& trace, std::size_t k);

// Every step's line with its line end, in order, handed to `sink` in chunks of some 64 KB;
// stops at the first chunk the sink does not take (returns false), and says whether all were.
bool WriteStepsJson(const Program& program, const Trace& trace,
                    const std::function<bool(std::string_view)>& sink);

} // namespace rowswap::pascal
