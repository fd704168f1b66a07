#pragma once

#include "ast.h"
#include "trace.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The common part of the sysutils unit: IntToStr, StrToInt, FloatToStr, StrToFloat, Trim,
// TrimLeft, TrimRight, UpperCase, LowerCase and Format, giving what Free Pascal gives. Failures
// throw OperationError with the message for the user.
namespace rowswap::pascal {

// Their names and numbers of arguments are in the table of standard names (builtins.cpp).
bool IsSysutils(Builtin f);

// FloatToStr: 15 significant digits without trailing zeros, the exponent form (1E20, 1.5E-6)
// below 1E-5 and from 1E15 on.
std::string FloatText(double x);
// StrToInt, StrToFloat: the whole text a number (blanks before it allowed), else an error
// naming the text.
std::int64_t StrToIntOf(std::string_view s);
double StrToFloatOf(std::string_view s);
std::string Trimmed(std::string_view s, bool left, bool right);

// One value of Format's list.
struct FormatItem {
    ValueType type = ValueType::Integer;
    Value value;      // integers, reals
    std::string text; // strings and chars
};
// Format(format, [values]): %d, %s, %f, %.Nf (N decimals, 2 without), %x, %%, with a width
// (%5d) and - to pad on the right; a precision for %d pads with zeros, for %s cuts.
std::string Formatted(std::string_view format, std::span<const FormatItem> items);

} // namespace rowswap::pascal
