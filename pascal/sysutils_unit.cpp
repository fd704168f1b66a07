/*
 * Turns numbers into text and back, trims strings and fills in format strings for a running Pascal
 * program. Text from the program comes in as one-byte letters, and results go back in the same
 * form, while error messages are UTF-8. Errors leave through Fail as an OperationError, so no
 * function here returns a failure code. Reading a real relies on ValOf, and Formatted takes its
 * items strictly in order, checking each one's type against its placeholder.
 */
#include "sysutils_unit.h"

#include "format.h"
#include "operations.h"
#include "source.h"
#include "string_routines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace rowswap::pascal {

namespace {

// Being noreturn, it lets callers go straight on after a failed check, knowing that the check
// held.
[[noreturn]] void Fail(std::string message) {
    throw OperationError{std::move(message)};
}

bool Blank(char c) {
    // Without the cast, Russian letters would be negative where char is signed and would count as
    // blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

// A text for a message: in apostrophes, cut when long.
std::string InApostrophes(std::string_view s) {
    // A byte is a letter here, so the cut cannot split one. The ellipsis is added after StringText
    // because it is UTF-8 already.
    return StringText(s.substr(0, 40)) + (s.size() > 40 ? "…" : "");
}

const char* TypeWord(ValueType t) {
    switch (t) {
    case ValueType::Integer:
        return "целое число";
    case ValueType::Real:
        return "вещественное число";
    case ValueType::Boolean:
        return "логическое значение";
    case ValueType::String:
        return "строка";
    default:
        return "символ";
    }
}

} // namespace

bool IsSysutils(Builtin f) {
    // Relies on the order of the enumerators: a routine belongs here only if it is declared
    // between IntToStr and Format.
    return f >= Builtin::IntToStr && f <= Builtin::Format;
}

// Writes up to 15 significant digits without trailing zeros: 1234.5 prints as
// 1.23450000000000e+03, which gives digits "12345" and exponent 3, and so "1234.5". x has to be
// finite, as the text is split at its "e".
std::string FloatText(double x) {
    // Also true for minus zero, which therefore shows no sign.
    if (x == 0) {
        return "0";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", x); // -d.ddddddddddddddde-XX
    std::string s(buf);
    const bool minus = s[0] == '-';
    if (minus) {
        s.erase(0, 1);
    }
    const std::size_t e = s.find('e');
    // Read from the rounded text, so a carry is counted: 999999999999999.9 rounds to
    // 1.00000000000000e+15 and comes out as "1E15".
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = minus ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            // For 0.0015 the exponent is -3, so two zeros go between the point and "15".
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
            out +=
                digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                   digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += "." + digits.substr(1);
    }
    return out + "E" + std::to_string(exponent);
}

std::int64_t StrToIntOf(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size() && Blank(s[start])) {
        ++start;
    }
    const IntegerText n = ParseInteger(s.substr(start));
    // A text that is empty or all blanks is refused here whatever ParseInteger makes of it.
    if (n.status != IntegerText::Status::Ok || start == s.size()) {
        Fail("StrToInt: строка " + InApostrophes(s) +
             " — не целое число. Проверьте строку перед переводом или переводите через val(s, "
             "x, code), который сообщает, где ошибка.");
    }
    // As Free Pascal's StrToInt: an integer (32 bits); $, %, & numbers as their 32 bits.
    std::int64_t v = n.value;
    // $FFFFFFFF becomes -1, while decimal 4294967295 is left alone and refused below. A larger
    // number in another base is refused there too.
    if (n.base != 10 && v >= 0 && v <= static_cast<std::int64_t>(UINT32_MAX)) {
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    if (!FitsInteger(v)) {
        Fail("StrToInt: число " + InApostrophes(s) +
             " не помещается в integer (от -2147483648 до 2147483647).");
    }
    return v;
}

double StrToFloatOf(std::string_view s) {
    // Takes what val takes: blanks before the number pass, but a blank after it is a wrong
    // character, and an empty string gives code 1.
    const ValResult r = ValOf(s, ValueType::Real);
    if (r.code != 0) {
        Fail("StrToFloat: строка " + InApostrophes(s) + " — не число.");
    }
    return r.value.AsReal();
}

std::string Trimmed(std::string_view s, bool left, bool right) {
    std::size_t from = 0, to = s.size();
    while (left && from < to && Blank(s[from])) {
        ++from;
    }
    // Testing to > from stops this loop where the first one ended, so a text of blanks gives an
    // empty string.
    while (right && to > from && Blank(s[to - 1])) {
        --to;
    }
    return std::string(s.substr(from, to - from));
}

// Copies plain text and replaces each placeholder, read as %, an optional minus, width, a point
// with precision, and a letter. Items left over at the end are ignored.
std::string Formatted(std::string_view format, std::span<const FormatItem> items) {
    std::string out;
    std::size_t next = 0; // the next item
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // start keeps the place of the percent sign so that messages can quote the whole
        // placeholder.
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            continue;
        }
        const bool left = i < format.size() && format[i] == '-';
        if (left) {
            ++i;
        }
        // -1 means not given, which differs from 0: "%.0f" prints no decimals, while "%f" prints
        // two.
        int width = -1, precision = -1;
        const auto number = [&](int& into) {
            // Stops after four digits at most, which keeps the number small; a fifth digit is then
            // taken for the letter and refused.
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && into < 1000) {
                into = (into < 0 ? 0 : into * 10) + (format[i++] - '0');
            }
        };
        number(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A point with no digits after it counts as precision 0, so "%.s" gives an empty
            // piece.
            precision = 0;
            number(precision);
        }
        if (i >= format.size()) {
            Fail("Format: после «%» в строке формата " + InApostrophes(format) +
                 " не хватает буквы: %d, %s, %f или %x.");
        }
        const char kind = static_cast<char>(format[i] | 0x20); // %D as %d
        // Turned into UTF-8 because it is used only in messages.
        const std::string placeholder = LettersText(format.substr(start, i - start + 1));
        if (kind != 'd' && kind != 's' && kind != 'f' && kind != 'x') {
            Fail("Format: «" + placeholder +
                 "» здесь не поддерживается: можно %d, %s, %f, %.2f, %x и %% (с шириной, "
                 "например %5d, %-10s, %8.3f).");
        }
        if (next >= items.size()) {
            Fail("Format: для «" + placeholder + "» не хватает значения: в списке их " +
                 std::to_string(items.size()) + ".");
        }
        // next moves on here, so in the message of wrong it is already the item's number counted
        // from 1.
        const FormatItem& item = items[next++];
        const auto wrong = [&](const char* wanted) {
            Fail("Format: для «" + placeholder + "» " + wanted + ", а в списке под номером " +
                 std::to_string(next) + " — " + TypeWord(item.type) + ".");
        };
        std::string piece;
        switch (kind) {
        case 'd':
        case 'x': {
            if (item.type != ValueType::Integer) {
                wrong("нужно целое число");
            }
            const std::int64_t v = item.value.AsInteger();
            std::string digits;
            if (kind == 'd') {
                digits = std::to_string(v);
                // The minus is set aside so that the zeros of the precision go after it: "%.3d"
                // with -5 gives "-005". Cutting it from the text also works for the lowest 64-bit
                // number, which cannot be negated.
                if (v < 0) {
                    digits.erase(0, 1);
                }
            } else {
                char buf[32];
                // A value that fits in integer is shown by its 32 bits, so -1 gives FFFFFFFF and
                // not sixteen digits.
                std::snprintf(buf, sizeof buf, "%llX",
                              static_cast<unsigned long long>(FitsInteger(v)
                                                                  ? static_cast<std::uint32_t>(v)
                                                                  : static_cast<std::uint64_t>(v)));
                digits = buf;
            }
            if (precision > 0 && digits.size() < static_cast<std::size_t>(precision)) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            piece = (kind == 'd' && v < 0 ? "-" : "") + digits;
            break;
        }
        case 's':
            if (item.type != ValueType::String && item.type != ValueType::Char) {
                wrong("нужна строка или символ");
            }
            // Strings and chars are taken from text, not value, so the caller must have filled it
            // in.
            piece = item.text;
            if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision)) {
                piece.resize(static_cast<std::size_t>(precision));
            }
            break;
        default: { // f
            if (item.type != ValueType::Real) {
                wrong("нужно вещественное число (целое — через %d)");
            }
            // The width passed is 0 because padding is done below for all kinds alike, after the
            // minus may have been removed.
            piece = FormatReal(item.value.AsReal(), 0, precision < 0 ? 2 : precision);
            // A value that rounds to zero is printed without its minus.
            if (piece[0] == '-' && piece.find_first_not_of("-0.") == std::string::npos) {
                piece.erase(0, 1);
            }
            break;
        }
        }
        // The width is a minimum: a longer piece is kept whole.
        if (width > 0 && piece.size() < static_cast<std::size_t>(width)) {
            const std::string pad(static_cast<std::size_t>(width) - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    // Only the finished text is cut to 255 bytes; until then it may grow longer.
    return Fit(std::move(out));
}

} // namespace rowswap::pascal
