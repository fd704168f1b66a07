#pragma once

#include "ast.h"
#include "diagnostic.h"
#include "program.h"

namespace rowswap::pascal {

// Resolves the names of the tree, settles every expression's type, lays out the memory, numbers
// the step sites and loops, and refuses what the subset does not allow. Fills `program` (which
// takes ownership of the tree) and returns false with the first error.
bool Check(std::unique_ptr<ProgramTree> tree, Program& program, Diagnostic& error);

// The distance between two names (letter case ignored), to suggest the closest declared one.
// Exact for names that could be a near miss; for names too different in length to be one, only
// a number too large to count as near.
int NameDistance(std::string_view a, std::string_view b);

} // namespace rowswap::pascal
