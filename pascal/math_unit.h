#pragma once

#include "ast.h"

#include <optional>
#include <string>

// The math unit's functions beyond max, min, power, ceil, floor, log10, log2 and tan: arcsin,
// arccos, arctan2, sign, hypot, cotan, logn, degtorad, radtodeg, worked out as the unit works
// them out, in extended precision.
namespace rowswap::pascal {

// Their names and numbers of arguments are in the table of standard names (builtins.cpp).
bool IsMoreMath(Builtin f);
// The value of a real function (b the second argument, when there is one). Throws
// OperationError.
long double ApplyMoreMath(Builtin f, long double a, long double b);
// sign: -1, 0 or 1.
int Sign(long double a);

} // namespace rowswap::pascal
