#pragma once

#include <string>

namespace rowswap {

// Decimal text of an integer, no leading blanks or zeros.
std::string IntToStr(int value);

// The value right-aligned in a field of three characters; a wider value is not cut.
std::string Format3d(int value);

} // namespace rowswap
