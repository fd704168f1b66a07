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
// The same for a value of Free Pascal's extended type (a real constant, sin, exp…): 21
// significant digits and four of the exponent, " 1.00000000000000000001E-0001".
std::string FormatExtended(long double value, std::optional<int> width,
                           std::optional<int> decimals);
// And in the form of Free Pascal's single type: " 5.000000000E-01".
std::string FormatSingle(double value, std::optional<int> width, std::optional<int> decimals);
std::string FormatBoolean(bool value, std::optional<int> width); // TRUE, FALSE
// A string or char as write prints it: bytes, padded on the left to the width in bytes (a byte
// is a letter: Russian text is Windows-1251 inside the program).
std::string FormatText(std::string_view text, std::optional<int> width);

} // namespace rowswap::pascal
