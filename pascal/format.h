#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What write and writeln print for one argument, exactly as Free Pascal 3.2.2 prints it
// (x86_64, -Mobjfpc): `x`, `x:w` and `x:w:d`. A width counts characters, not bytes.
namespace rowswap::pascal {

std::string FormatInteger(std::int64_t value, std::optional<int> width);
// Without a width: " 4.1250000000000000E+000". With a width only: the exponent form in that
// width. With decimals too: the fixed form, halves rounded away from zero as Free Pascal does.
std::string FormatReal(double value, std::optional<int> width, std::optional<int> decimals);
std::string FormatBoolean(bool value, std::optional<int> width); // TRUE, FALSE
std::string FormatString(std::string_view utf8, std::optional<int> width);

} // namespace rowswap::pascal
