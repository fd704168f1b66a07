// Every expected text below was printed by Free Pascal 3.2.2 (x86_64 Linux, fpc -Mobjfpc) with
// write(x), write(x:w) or write(x:w:d), except the UTF-8 string widths, where rowswap counts
// characters on purpose and Free Pascal counts bytes.
#include "crt_screen.h"
#include "format.h"
#include "source.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace rowswap::pascal {
namespace {

// Builds the label that names a failing row, in the shape of Pascal's own write arguments:
// Describe(0.1, 0, 2) gives "0.10000000000000001:0:2". The tables hold many rows for one value, so
// the width and the decimals must be in the label too.
std::string Describe(double value, std::optional<int> width, std::optional<int> decimals) {
    char text[64];
    // Seventeen significant digits tell any two different doubles apart, so the label identifies
    // the exact value. The longest such text has 24 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string result = text;
    // Tests whether a width was given, not whether it is nonzero: a width of 0 still shows as
    // ":0", since write(x:0) and write(x) print a real differently.
    if (width)
        result += ":" + std::to_string(*width);
    if (decimals)
        result += ":" + std::to_string(*decimals);
    return result;
}

// Used for paddings too long to spell out in an expected text, from 231 spaces up to tens of
// thousands.
std::string Spaces(std::size_t count) {
    return std::string(count, ' ');
}

// One row is one width applied to seven fixed values. The two 64-bit limits take 19 and 20
// characters, so of these widths just 25 pads them, with 6 and 5 spaces.
struct OrdinalCase {
    // An empty optional stands for write(x) with no width at all. For integers and booleans the
    // expected texts are the same as for 0 or a negative width; for reals they are not.
    std::optional<int> width;
    const char* zero;
    const char* positive; // 42
    const char* negative; // -42
    const char* max;
    const char* min;
    const char* yes;
    const char* no;
};

// Widths pad on the left; a width that is too small or negative never truncates.
const OrdinalCase kOrdinalCases[] = {
    {std::nullopt, "0", "42", "-42", "9223372036854775807", "-9223372036854775808", "TRUE",
     "FALSE"},
    {-5, "0", "42", "-42", "9223372036854775807", "-9223372036854775808", "TRUE", "FALSE"},
    {0, "0", "42", "-42", "9223372036854775807", "-9223372036854775808", "TRUE", "FALSE"},
    {1, "0", "42", "-42", "9223372036854775807", "-9223372036854775808", "TRUE", "FALSE"},
    {2, " 0", "42", "-42", "9223372036854775807", "-9223372036854775808", "TRUE", "FALSE"},
    {4, "   0", "  42", " -42", "9223372036854775807", "-9223372036854775808", "TRUE", "FALSE"},
    {5, "    0", "   42", "  -42", "9223372036854775807", "-9223372036854775808", " TRUE", "FALSE"},
    {7, "      0", "     42", "    -42", "9223372036854775807", "-9223372036854775808", "   TRUE",
     "  FALSE"},
    {25, "                        0", "                       42", "                      -42",
     "      9223372036854775807", "     -9223372036854775808", "                     TRUE",
     "                    FALSE"},
};

// Each row runs all seven values through the two formatters. TRUE and FALSE differ in length, so
// width 5 pads the first by one space and leaves the second as it is.
TEST(PascalFormat, IntegersAndBooleansPadOnTheLeft) {
    for (const OrdinalCase& c : kOrdinalCases) {
        SCOPED_TRACE(c.width ? std::to_string(*c.width) : "no width");
        EXPECT_EQ(FormatInteger(0, c.width), c.zero);
        EXPECT_EQ(FormatInteger(42, c.width), c.positive);
        EXPECT_EQ(FormatInteger(-42, c.width), c.negative);
        EXPECT_EQ(FormatInteger(INT64_MAX, c.width), c.max);
        // The lowest 64-bit value has no positive counterpart in the same type, so a formatter
        // that simply negated it before taking digits would overflow. This line guards that case.
        EXPECT_EQ(FormatInteger(INT64_MIN, c.width), c.min);
        EXPECT_EQ(FormatBoolean(true, c.width), c.yes);
        EXPECT_EQ(FormatBoolean(false, c.width), c.no);
    }
    // Goes past 255, the longest classic Pascal short string: the padding must not be cut there.
    // 299 spaces and one digit make the 300 characters asked for.
    EXPECT_EQ(FormatInteger(7, 300), Spaces(299) + "7");
}

// Both texts are written here as UTF-8; the test converts the input to the program's one-byte
// letters before formatting and converts the result back before comparing.
struct StringCase {
    const char* text;
    std::optional<int> width;
    const char* expected;
};

const StringCase kStringCases[] = {
    {"abc", std::nullopt, "abc"},
    {"abc", -5, "abc"},
    {"", -5, ""},
    {"abc", 0, "abc"},
    {"", 0, ""},
    {"abc", 1, "abc"},
    {"", 1, " "},
    {"abc", 2, "abc"},
    {"", 2, "  "},
    {"abc", 4, " abc"},
    {"", 4, "    "},
    {"abc", 5, "  abc"},
    {"", 5, "     "},
    {"abc", 7, "    abc"},
    {"", 7, "       "},
    {"abc", 25, "                      abc"},
    {"", 25, "                         "},
    // Widths count letters (one byte each inside the program, Windows-1251), as Free Pascal
    // counts them on a Russian Windows, so Cyrillic columns line up.
    {"Привет", 8, "  Привет"},
    {"Привет", 6, "Привет"},
    {"Привет", 4, "Привет"},
    {"ёж", 3, " ёж"},
    {"a€b", 5, "  a€b"},
    {"«Ёлка»", 7, " «Ёлка»"},
};

// Formatting happens on one-byte letters, so length in bytes equals length in letters. "a€b" is 5
// bytes in UTF-8 but 3 letters, so width 5 must add two spaces; counting UTF-8 bytes would add
// none.
TEST(PascalFormat, StringsPadOnTheLeftByCharacters) {
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(std::string(c.text) + ":" + (c.width ? std::to_string(*c.width) : "-"));
        const Letters letters = ToLetters(c.text);
        // The bytes are worth formatting only after a successful conversion. ASSERT leaves the
        // whole test here, so the rows after a failing one are not run.
        ASSERT_TRUE(letters.ok);
        // "Привет" with width 8 becomes two spaces and six single bytes, and LettersText turns
        // that back into UTF-8 so that it can be compared with the literal in the table.
        EXPECT_EQ(LettersText(FormatText(letters.bytes, c.width)), c.expected);
    }
}

// A real written with neither width nor decimals. The rows include both zeros, values whose 17th
// digit shows the binary error, the largest double and numbers below the normal range.
struct DefaultCase {
    double value;
    // The first column belongs to the sign, a space or a minus, and negative zero keeps its minus.
    // Every text here is 24 characters: sign, digit, point, 16 decimals and the five of the
    // exponent.
    const char* expected;
};

// write(r): 17 significant digits and a three-digit exponent.
const DefaultCase kDefaultCases[] = {
    {0.0, " 0.0000000000000000E+000"},
    {-0.0, "-0.0000000000000000E+000"},
    {4.125, " 4.1250000000000000E+000"},
    {-4.125, "-4.1250000000000000E+000"},
    {0.1, " 1.0000000000000001E-001"},
    {1.0 / 3, " 3.3333333333333331E-001"},
    {2.0 / 3, " 6.6666666666666663E-001"},
    {0.1 + 0.2, " 3.0000000000000004E-001"},
    {100.0, " 1.0000000000000000E+002"},
    {123456789.125, " 1.2345678912500000E+008"},
    {1e15, " 1.0000000000000000E+015"},
    {1e20, " 1.0000000000000000E+020"},
    {1e23, " 9.9999999999999992E+022"},
    {1.7976931348623157e308, " 1.7976931348623157E+308"},
    {-1e308, "-1.0000000000000000E+308"},
    {2.2250738585072014e-308, " 2.2250738585072014E-308"},
    {1e-308, " 9.9999999999999991E-309"},
    {5e-324, " 4.9406564584124654E-324"},
    {-9.8813129168249309e-324, "-9.8813129168249309E-324"},
};

// Passing two empty optionals is what selects the full 17-digit form. A width of 0 is a different
// request and gives two digits, as the next table shows.
TEST(PascalFormatReal, WithoutWidth) {
    for (const DefaultCase& c : kDefaultCases) {
        SCOPED_TRACE(Describe(c.value, std::nullopt, std::nullopt));
        EXPECT_EQ(FormatReal(c.value, std::nullopt, std::nullopt), c.expected);
    }
}

// Sign, first digit, point and exponent take 8 characters, so width w leaves w - 8 decimals, held
// between 1 and 16. Width 12 gives " 3.3333E-001" with 4 decimals; widths up to 9 give the same 9
// characters; above 24 the rest becomes spaces on the left.
struct ExponentCase {
    double value;
    int width;
    const char* expected;
};

// write(r:w): the width decides how many digits are kept (2 to 17), rounding half away from zero.
const ExponentCase kExponentCases[] = {
    {1.0 / 3, -5, " 3.3E-001"},
    {1.0 / 3, 0, " 3.3E-001"},
    {1.0 / 3, 1, " 3.3E-001"},
    {1.0 / 3, 2, " 3.3E-001"},
    {1.0 / 3, 3, " 3.3E-001"},
    {1.0 / 3, 4, " 3.3E-001"},
    {1.0 / 3, 5, " 3.3E-001"},
    {1.0 / 3, 6, " 3.3E-001"},
    {1.0 / 3, 7, " 3.3E-001"},
    {1.0 / 3, 8, " 3.3E-001"},
    {1.0 / 3, 9, " 3.3E-001"},
    {1.0 / 3, 10, " 3.33E-001"},
    {1.0 / 3, 11, " 3.333E-001"},
    {1.0 / 3, 12, " 3.3333E-001"},
    {1.0 / 3, 13, " 3.33333E-001"},
    {1.0 / 3, 14, " 3.333333E-001"},
    {1.0 / 3, 15, " 3.3333333E-001"},
    {1.0 / 3, 16, " 3.33333333E-001"},
    {1.0 / 3, 17, " 3.333333333E-001"},
    {1.0 / 3, 18, " 3.3333333333E-001"},
    {1.0 / 3, 19, " 3.33333333333E-001"},
    {1.0 / 3, 20, " 3.333333333333E-001"},
    {1.0 / 3, 21, " 3.3333333333333E-001"},
    {1.0 / 3, 22, " 3.33333333333333E-001"},
    {1.0 / 3, 23, " 3.333333333333333E-001"},
    {1.0 / 3, 24, " 3.3333333333333331E-001"},
    {1.0 / 3, 25, "  3.3333333333333331E-001"},
    {1.0 / 3, 26, "   3.3333333333333331E-001"},
    {1.0 / 3, 27, "    3.3333333333333331E-001"},
    {1.0 / 3, 28, "     3.3333333333333331E-001"},
    {1.0 / 3, 29, "      3.3333333333333331E-001"},
    {1.0 / 3, 30, "       3.3333333333333331E-001"},
    {-2.5, -5, "-2.5E+000"},
    {-2.5, 0, "-2.5E+000"},
    {-2.5, 1, "-2.5E+000"},
    {-2.5, 2, "-2.5E+000"},
    {-2.5, 3, "-2.5E+000"},
    {-2.5, 4, "-2.5E+000"},
    {-2.5, 5, "-2.5E+000"},
    {-2.5, 6, "-2.5E+000"},
    {-2.5, 7, "-2.5E+000"},
    {-2.5, 8, "-2.5E+000"},
    {-2.5, 9, "-2.5E+000"},
    {-2.5, 10, "-2.50E+000"},
    {-2.5, 11, "-2.500E+000"},
    {-2.5, 12, "-2.5000E+000"},
    {-2.5, 13, "-2.50000E+000"},
    {-2.5, 14, "-2.500000E+000"},
    {-2.5, 15, "-2.5000000E+000"},
    {-2.5, 16, "-2.50000000E+000"},
    {-2.5, 17, "-2.500000000E+000"},
    {-2.5, 18, "-2.5000000000E+000"},
    {-2.5, 19, "-2.50000000000E+000"},
    {-2.5, 20, "-2.500000000000E+000"},
    {-2.5, 21, "-2.5000000000000E+000"},
    {-2.5, 22, "-2.50000000000000E+000"},
    {-2.5, 23, "-2.500000000000000E+000"},
    {-2.5, 24, "-2.5000000000000000E+000"},
    {-2.5, 25, " -2.5000000000000000E+000"},
    {-2.5, 26, "  -2.5000000000000000E+000"},
    {-2.5, 27, "   -2.5000000000000000E+000"},
    {-2.5, 28, "    -2.5000000000000000E+000"},
    {-2.5, 29, "     -2.5000000000000000E+000"},
    {-2.5, 30, "      -2.5000000000000000E+000"},
    {0.0, -5, " 0.0E+000"},
    {0.0, 0, " 0.0E+000"},
    {0.0, 1, " 0.0E+000"},
    {0.0, 2, " 0.0E+000"},
    {0.0, 3, " 0.0E+000"},
    {0.0, 4, " 0.0E+000"},
    {0.0, 5, " 0.0E+000"},
    {0.0, 6, " 0.0E+000"},
    {0.0, 7, " 0.0E+000"},
    {0.0, 8, " 0.0E+000"},
    {0.0, 9, " 0.0E+000"},
    {0.0, 10, " 0.00E+000"},
    {0.0, 11, " 0.000E+000"},
    {0.0, 12, " 0.0000E+000"},
    {0.0, 13, " 0.00000E+000"},
    {0.0, 14, " 0.000000E+000"},
    {0.0, 15, " 0.0000000E+000"},
    {0.0, 16, " 0.00000000E+000"},
    {0.0, 17, " 0.000000000E+000"},
    {0.0, 18, " 0.0000000000E+000"},
    {0.0, 19, " 0.00000000000E+000"},
    {0.0, 20, " 0.000000000000E+000"},
    {0.0, 21, " 0.0000000000000E+000"},
    {0.0, 22, " 0.00000000000000E+000"},
    {0.0, 23, " 0.000000000000000E+000"},
    {0.0, 24, " 0.0000000000000000E+000"},
    {0.0, 25, "  0.0000000000000000E+000"},
    {0.0, 26, "   0.0000000000000000E+000"},
    {0.0, 27, "    0.0000000000000000E+000"},
    {0.0, 28, "     0.0000000000000000E+000"},
    {0.0, 29, "      0.0000000000000000E+000"},
    {0.0, 30, "       0.0000000000000000E+000"},
    {9.96, -5, " 1.0E+001"},
    {9.96, 0, " 1.0E+001"},
    {9.96, 1, " 1.0E+001"},
    {9.96, 2, " 1.0E+001"},
    {9.96, 3, " 1.0E+001"},
    {9.96, 4, " 1.0E+001"},
    {9.96, 5, " 1.0E+001"},
    {9.96, 6, " 1.0E+001"},
    {9.96, 7, " 1.0E+001"},
    {9.96, 8, " 1.0E+001"},
    {9.96, 9, " 1.0E+001"},
    {9.96, 10, " 9.96E+000"},
    {9.96, 11, " 9.960E+000"},
    {9.96, 12, " 9.9600E+000"},
    {9.96, 13, " 9.96000E+000"},
    {9.96, 14, " 9.960000E+000"},
    {9.96, 15, " 9.9600000E+000"},
    {9.96, 16, " 9.96000000E+000"},
    {9.96, 17, " 9.960000000E+000"},
    {9.96, 18, " 9.9600000000E+000"},
    {9.96, 19, " 9.96000000000E+000"},
    {9.96, 20, " 9.960000000000E+000"},
    {9.96, 21, " 9.9600000000000E+000"},
    {9.96, 22, " 9.96000000000000E+000"},
    {9.96, 23, " 9.960000000000001E+000"},
    {9.96, 24, " 9.9600000000000009E+000"},
    {9.96, 25, "  9.9600000000000009E+000"},
    {9.96, 26, "   9.9600000000000009E+000"},
    {9.96, 27, "    9.9600000000000009E+000"},
    {9.96, 28, "     9.9600000000000009E+000"},
    {9.96, 29, "      9.9600000000000009E+000"},
    {9.96, 30, "       9.9600000000000009E+000"},
    {5e-324, -5, " 4.9E-324"},
    {5e-324, 0, " 4.9E-324"},
    {5e-324, 1, " 4.9E-324"},
    {5e-324, 2, " 4.9E-324"},
    {5e-324, 3, " 4.9E-324"},
    {5e-324, 4, " 4.9E-324"},
    {5e-324, 5, " 4.9E-324"},
    {5e-324, 6, " 4.9E-324"},
    {5e-324, 7, " 4.9E-324"},
    {5e-324, 8, " 4.9E-324"},
    {5e-324, 9, " 4.9E-324"},
    {5e-324, 10, " 4.94E-324"},
    {5e-324, 11, " 4.941E-324"},
    {5e-324, 12, " 4.9407E-324"},
    {5e-324, 13, " 4.94066E-324"},
    {5e-324, 14, " 4.940656E-324"},
    {5e-324, 15, " 4.9406565E-324"},
    {5e-324, 16, " 4.94065646E-324"},
    {5e-324, 17, " 4.940656458E-324"},
    {5e-324, 18, " 4.9406564584E-324"},
    {5e-324, 19, " 4.94065645841E-324"},
    {5e-324, 20, " 4.940656458412E-324"},
    {5e-324, 21, " 4.9406564584125E-324"},
    {5e-324, 22, " 4.94065645841247E-324"},
    {5e-324, 23, " 4.940656458412465E-324"},
    {5e-324, 24, " 4.9406564584124654E-324"},
    {5e-324, 25, "  4.9406564584124654E-324"},
    {5e-324, 26, "   4.9406564584124654E-324"},
    {5e-324, 27, "    4.9406564584124654E-324"},
    {5e-324, 28, "     4.9406564584124654E-324"},
    {5e-324, 29, "      4.9406564584124654E-324"},
    {5e-324, 30, "       4.9406564584124654E-324"},
    {1e100, 9, " 1.0E+100"},
    {-1.5e-100, 10, "-1.50E-100"},
    {0.95, 8, " 9.5E-001"},
    {-0.95, 9, "-9.5E-001"},
    {9.5, 8, " 9.5E+000"},
    {123456789.125, 12, " 1.2346E+008"},
    {1.7976931348623157e308, 12, " 1.7977E+308"},
};

// Rounding can carry into the exponent. At width 9 the value 9.96 keeps two digits, rounds to 10
// and prints as " 1.0E+001"; at width 10 a third digit fits and it prints as " 9.96E+000".
TEST(PascalFormatReal, ExponentFormWithWidth) {
    for (const ExponentCase& c : kExponentCases) {
        SCOPED_TRACE(Describe(c.value, c.width, std::nullopt));
        EXPECT_EQ(FormatReal(c.value, c.width, std::nullopt), c.expected);
    }
}

// Width and decimals are both given in every row. Most rows use width 0 so that the expected text
// shows the rounding alone; the last ones mix padding, too small widths and negative decimals.
struct FixedCase {
    double value;
    // A minimum, never a limit: 3.14159 with width 2 and 3 decimals still prints as "3.142".
    int width;
    int decimals;
    // Unlike the exponent form, the fixed form keeps no column for a plus sign. A minus stays even
    // when all the digits round to zero, so -0.001 with 2 decimals is "-0.00".
    const char* expected;
};

// write(r:w:d): the value is first cut to 17 significant digits, then rounded half away from
// zero, so 2.675 and 1.005 round up although their binary values lie below the half.
// A negative d selects the exponent form.
const FixedCase kFixedCases[] = {
    {0.5, 0, 0, "1"},
    {1.5, 0, 0, "2"},
    {2.5, 0, 0, "3"},
    {-2.5, 0, 0, "-3"},
    {3.5, 0, 0, "4"},
    {0.4, 0, 0, "0"},
    {0.6, 0, 0, "1"},
    {99.5, 0, 0, "100"},
    {-0.5, 0, 0, "-1"},
    {1234.5, 0, 0, "1235"},
    {0.49999999999999994, 0, 0, "1"},
    {2.675, 0, 2, "2.68"},
    {1.005, 0, 2, "1.01"},
    {1.015, 0, 2, "1.02"},
    {1.025, 0, 2, "1.03"},
    {1.045, 0, 2, "1.05"},
    {0.045, 0, 2, "0.05"},
    {0.125, 0, 2, "0.13"},
    {0.375, 0, 2, "0.38"},
    {2.345, 0, 2, "2.35"},
    {-2.675, 0, 2, "-2.68"},
    {-1.005, 0, 2, "-1.01"},
    {8.345, 0, 2, "8.35"},
    {1.0000000000000002, 0, 2, "1.00"},
    {0.285, 0, 2, "0.29"},
    {1.255, 0, 2, "1.26"},
    {0.15, 0, 1, "0.2"},
    {0.25, 0, 1, "0.3"},
    {0.35, 0, 1, "0.4"},
    {0.45, 0, 1, "0.5"},
    {1.45, 0, 1, "1.5"},
    {-0.05, 0, 1, "-0.1"},
    {0.05, 0, 1, "0.1"},
    {0.0005, 0, 3, "0.001"},
    {0.00049, 0, 3, "0.000"},
    {0.0004999999, 0, 3, "0.000"},
    {1.23456785, 0, 7, "1.2345679"},
    {1.23456785, 0, 8, "1.23456785"},
    {0.1, 0, 0, "0"},
    {0.1, 0, 1, "0.1"},
    {0.1, 0, 2, "0.10"},
    {0.1, 0, 16, "0.1000000000000000"},
    {0.1, 0, 17, "0.10000000000000001"},
    {0.1, 0, 20, "0.10000000000000001000"},
    {0.1, 0, 30, "0.100000000000000010000000000000"},
    {1.0 / 3, 0, 0, "0"},
    {1.0 / 3, 0, 1, "0.3"},
    {1.0 / 3, 0, 5, "0.33333"},
    {1.0 / 3, 0, 15, "0.333333333333333"},
    {1.0 / 3, 0, 16, "0.3333333333333333"},
    {1.0 / 3, 0, 17, "0.33333333333333331"},
    {1.0 / 3, 0, 20, "0.33333333333333331000"},
    {2.0 / 3, 0, 0, "1"},
    {2.0 / 3, 0, 1, "0.7"},
    {2.0 / 3, 0, 5, "0.66667"},
    {2.0 / 3, 0, 15, "0.666666666666667"},
    {2.0 / 3, 0, 16, "0.6666666666666666"},
    {2.0 / 3, 0, 17, "0.66666666666666663"},
    {2.0 / 3, 0, 20, "0.66666666666666663000"},
    {123456789.125, 0, 0, "123456789"},
    {123456789.125, 0, 1, "123456789.1"},
    {123456789.125, 0, 2, "123456789.13"},
    {123456789.125, 0, 3, "123456789.125"},
    {123456789.125, 0, 5, "123456789.12500"},
    {1e15, 0, 0, "1000000000000000"},
    {1e15, 0, 2, "1000000000000000.00"},
    {1e16, 0, 0, "10000000000000000"},
    {1e16, 0, 2, "10000000000000000.00"},
    {1e17, 0, 0, "100000000000000000"},
    {1e17, 0, 2, "100000000000000000.00"},
    {1e18, 0, 0, "1000000000000000000"},
    {1e18, 0, 2, "1000000000000000000.00"},
    {1e19, 0, 0, "10000000000000000000"},
    {1e19, 0, 2, "10000000000000000000.00"},
    {1e20, 0, 0, "100000000000000000000"},
    {1e20, 0, 2, "100000000000000000000.00"},
    {1e21, 0, 0, "1000000000000000000000"},
    {1e21, 0, 2, "1000000000000000000000.00"},
    {1e23, 0, 0, "99999999999999992000000"},
    {1e23, 0, 2, "99999999999999992000000.00"},
    {-1e20, 0, 0, "-100000000000000000000"},
    {-1e20, 0, 2, "-100000000000000000000.00"},
    {123456789012345678.0, 0, 0, "123456789012345680"},
    {123456789012345678.0, 0, 2, "123456789012345680.00"},
    {12345678901234567890.0, 0, 1, "12345678901234567000.0"},
    {1e-308, 0, 0, "0"},
    {1e-308, 0, 2, "0.00"},
    {5e-324, 0, 0, "0"},
    {5e-324, 0, 2, "0.00"},
    {-1e-10, 0, 0, "-0"},
    {-1e-10, 0, 2, "-0.00"},
    {1e-5, 0, 0, "0"},
    {1e-5, 0, 2, "0.00"},
    {0.0, 0, 0, "0"},
    {0.0, 0, 2, "0.00"},
    {-0.0, 0, 0, "-0"},
    {-0.0, 0, 2, "-0.00"},
    {-0.001, 0, 0, "-0"},
    {-0.001, 0, 2, "-0.00"},
    {-0.004, 0, 0, "-0"},
    {-0.004, 0, 2, "-0.00"},
    {-0.005, 0, 0, "-0"},
    {-0.005, 0, 2, "-0.01"},
    {1e-10, 0, 10, "0.0000000001"},
    {1e-10, 0, 12, "0.000000000100"},
    {1.5e-7, 0, 7, "0.0000002"},
    {5e-324, 0, 30, "0.000000000000000000000000000000"},
    {3.14159, 10, 3, "     3.142"},
    {3.14159, 2, 3, "3.142"},
    {3.14159, -5, 2, "3.14"},
    {-7.5, 8, 0, "      -8"},
    {-123.456, 10, 2, "   -123.46"},
    {0.0, 8, 3, "   0.000"},
    {-0.0, 6, 1, "  -0.0"},
    {1e20, 25, 0, "    100000000000000000000"},
    {2.5, 0, 30, "2.500000000000000000000000000000"},
    {-1.0 / 3, 0, 30, "-0.333333333333333310000000000000"},
    {1.5, 10, -1, " 1.50E+000"},
    {-1.5, 0, -3, "-1.5E+000"},
    {1.5, 0, -1, " 1.5E+000"},
};

// Places beyond the 17 significant digits are filled with zeros, not with more of the binary
// value: 0.1 with 20 decimals ends in "01000", and 1e23 prints as 17 digits and six zeros. With 0
// decimals the point goes too, so -7.5 in width 8 is six spaces and "-8".
TEST(PascalFormatReal, FixedForm) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(Describe(c.value, c.width, c.decimals));
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected);
    }
}

// The limit is on the length of the finished text, point and decimals included, so the same value
// could pass with fewer decimals.
TEST(PascalFormatReal, FixedTextLongerThan255FallsBackToExponentForm) {
    EXPECT_EQ(FormatReal(1e250, 0, 2), "99999999999999992" + std::string(233, '0') + ".00");
    // The longest text that still fits: 252 digits, the point and 2 decimals make exactly 255
    // characters.
    EXPECT_EQ(FormatReal(1e251, 0, 2), "1" + std::string(251, '0') + ".00");
    // One digit more makes 256 characters, so the exponent form takes over. The decimals are then
    // dropped and the width alone decides the digits; 0 gives the shortest form.
    EXPECT_EQ(FormatReal(1e252, 0, 2), " 1.0E+252");
    EXPECT_EQ(FormatReal(1e308, 0, 2), " 1.0E+308");
    // The fallback honours the width as write(r:w) does: 12 leaves 12 - 8 = 4 decimals.
    EXPECT_EQ(FormatReal(1e308, 12, 2), " 1.0000E+308");
}

TEST(PascalFormatReal, DecimalsAreCappedAt216) {
    // The 5 is the first decimal and 215 zeros follow, 216 in all. Asking for exactly 216, for one
    // more or for far more must give this same text.
    const std::string capped = "1.5" + std::string(215, '0');
    EXPECT_EQ(FormatReal(1.5, 0, 216), capped);
    EXPECT_EQ(FormatReal(1.5, 0, 217), capped);
    EXPECT_EQ(FormatReal(1.5, 0, 300), capped);
}

TEST(PascalFormatReal, WidthsBeyond255StillPad) {
    // The full form of -2.5 is 24 characters, so widths 255 and 256 need 231 and 232 spaces. The
    // pair sits on both sides of the short string limit, where a cut would show first.
    EXPECT_EQ(FormatReal(-2.5, 255, std::nullopt), Spaces(231) + "-2.5000000000000000E+000");
    EXPECT_EQ(FormatReal(-2.5, 256, std::nullopt), Spaces(232) + "-2.5000000000000000E+000");
    // A positive number's sign column is itself a space and is counted in the 277 here, which
    // leaves 23 visible characters.
    EXPECT_EQ(FormatReal(1.5, 300, std::nullopt), Spaces(277) + "1.5000000000000000E+000");
    EXPECT_EQ(FormatReal(1.5, 300, 3), Spaces(295) + "1.500");
}

// Free Pascal hands width and decimals to its converter as 16-bit integers; only the final
// padding sees the full width.
TEST(PascalFormatReal, HugeWidthsWrapLikeFreePascal) {
    // 65541 is 65536 + 5, so the converter sees width 5 and gives the shortest form. The padding
    // then uses the real width: 65541 less 8 visible characters is 65533.
    EXPECT_EQ(FormatReal(1.5, 65541, std::nullopt), Spaces(65533) + "1.5E+000");
    // As a signed 16-bit number 32768 becomes -32768. The expected text has all 17 digits, as with
    // no width at all, unlike the two digits a width of -5 gives.
    EXPECT_EQ(FormatReal(1.5, 32768, std::nullopt), Spaces(32745) + "1.5000000000000000E+000");
    // -40000 wraps to 25536, wide enough for all 17 digits. The result is 255 characters long, 232
    // + 23, and the negative real width adds nothing to it.
    EXPECT_EQ(FormatReal(1.5, -40000, std::nullopt), Spaces(232) + "1.5000000000000000E+000");
    // 65538 wraps to 2 decimals.
    EXPECT_EQ(FormatReal(1.5, 0, 65538), "1.50");
    // 98304 is 65536 + 32768 and wraps to -32768; negative decimals choose the exponent form, here
    // the shortest since the width is 0.
    EXPECT_EQ(FormatReal(1.5, 0, 98304), " 1.5E+000");
}

// Free Pascal's 17 digits matched correctly rounded ones for every sampled double, so
// random bit patterns across the whole exponent range check the scaling tables.
TEST(PascalFormatReal, WithoutWidthAgreesWithCorrectlyRoundedDigits) {
    // The seed is fixed and the C++ standard defines this generator's sequence, so each run tests
    // the same values and a failure can be repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        // The shift drops the 52 fraction bits and the mask drops the sign, leaving the 11
        // exponent bits. All ones there means infinity or NaN, which have no digits to compare.
        if (((bits >> 52) & 0x7FF) == 0x7FF)
            continue; // no infinities or NaNs reach the formatter
        // Takes the bits as they are, which spreads the values over the whole exponent range.
        // Converting the integer to double instead would give nothing but whole numbers up to
        // 2^64.
        const double value = std::bit_cast<double>(bits);

        char digits[40];
        // Precision 16 counts the digits after the point, so with the one before it there are 17.
        // to_chars writes no terminating zero, hence the end pointer used to build the text.
        const auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16)
                .ptr;
        const std::string text(digits, end); // "-d.dddddddddddddddde+ddd"
        const std::size_t e = text.find('e');
        // to_chars writes at least two exponent digits where Pascal writes three, so the exponent
        // is read as a number and printed anew. stoi accepts the leading plus or minus.
        const int exponent = std::stoi(text.substr(e + 1));
        char expected[40];
        // Rebuilds the text in Pascal's layout: for 0.1, "1.0000000000000001e-01" becomes "
        // 1.0000000000000001E-001". A negative value brings its own minus; others get the space of
        // the sign column.
        std::snprintf(expected, sizeof expected, "%s%sE%c%03d", value < 0 ? "" : " ",
                      text.substr(0, e).c_str(), exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        // Stops at the first mismatch, since one wrong scaling factor could otherwise report
        // thousands of values.
        ASSERT_EQ(FormatReal(value, std::nullopt, std::nullopt), expected)
            << Describe(value, std::nullopt, std::nullopt);
    }
}

} // namespace
} // namespace rowswap::pascal

// crt's screen breaks lines after 80 bytes, as Free Pascal's crt does, but never inside a letter
// of several bytes: such a letter goes on the next line whole, so the output stays UTF-8.
TEST(CrtScreen, BreaksLinesAfter80Letters) {
    // The input is in the program's one-byte letters, and expected is the whole output after the
    // last letter, with the line breaks the screen put in.
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string ya = "\xFF"; // я, one byte inside the program
    // 79 letters leave one column free: the next letter must still fit on the line and the one
    // after it must not. The lambda is called on the spot so that ya80 can be const.
    const std::string x79(79, 'x'), ya80 = [&] {
        std::string s;
        for (int k = 0; k < 80; ++k) {
            s += ya;
        }
        return s;
    }();
    // The break comes just before the letter that does not fit. In the last row the carriage
    // return is not copied to the output but resets the column: c takes column 1, the 79 x reach
    // column 80 and d goes below, although that output line holds 82 letters.
    const Case cases[] = {
        {std::string(81, 'a'), std::string(80, 'a') + "\n" + "a"},
        {ya80 + ya, ya80 + "\n" + ya}, // 80 letters exactly, then the next line
        {x79 + ya + "b", x79 + ya + "\nb"},
        {"ab\rc" + x79 + "d", "abc" + x79 + "\nd"}, // a carriage return moves to column 1
    };
    for (const Case& c : cases) {
        // The screen remembers its column from one Put to the next, so each case needs a new one;
        // a used screen would break the first line too early.
        rowswap::pascal::CrtScreen screen;
        std::string out;
        for (const char ch : c.text) {
            // Writing letter by letter shows that the column survives between calls and that Put
            // appends to the output rather than replacing it.
            screen.Put(std::string_view(&ch, 1), out);
        }
        EXPECT_EQ(out, c.expected);
        // The same text again in a single Put, on a new screen: where the breaks fall must not
        // depend on how the program splits its writes.
        rowswap::pascal::CrtScreen whole;
        std::string at;
        whole.Put(c.text, at);
        EXPECT_EQ(at, c.expected);
    }
}
