#pragma once

#include "program.h"
#include "trace.h"

#include <string>

namespace rowswap::pascal {

// One step as one line of JSON (without the line end); see docs/trace-format.md.
std::string StepJson(const Program& program, const Trace& trace, std::size_t k);

} // namespace rowswap::pascal
