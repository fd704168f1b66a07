/*
 * Works on Pascal strings as bytes, one byte a letter and positions counted from 1, and makes
 * UTF-8 of them where a message needs it. The editing routines return new strings, so a result
 * longer than a shortstring stays whole until a caller cuts it with Fit. ValOf picks ValInteger or
 * ValReal, and both fill one ValResult, whose code holds the place of failure until the text has
 * been read through and it becomes 0. CharText and StringText share ShownAsCode, so a char looks
 * the same alone and inside a string. StringStore packs strings into fixed blocks, each a length
 * byte followed by its text.
 */
#include "string_routines.h"

#include "operations.h"
#include "source.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rowswap::pascal {

// Copies the text and returns the copy's address inside a Value. Blocks are not resized, and
// growth of blocks_ moves only the pointers to them, so an address stays good as long as its block
// lives.
Value StringStore::Add(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxStringBytes);
    // A string takes n bytes and one for its length, and does not straddle two blocks: a rest that
    // is too short is left unused. The first call must come in here as well, since back() below
    // needs a block to exist.
    if (used_ + n + 1 > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    // n is at most 255, so the length fits in this one byte.
    at[0] = static_cast<char>(static_cast<unsigned char>(n));
    std::copy_n(text.data(), n, at + 1);
    used_ += n + 1;
    return Value{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(at))};
}

// Counts the earlier blocks whole, with the unused ends Add left in them, and the last one only up
// to used_.
std::size_t StringStore::Bytes() const {
    return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockBytes + used_;
}

std::string Fit(std::string text, std::size_t maxLength) {
    // Only shortens: without this test resize would pad a shorter text with #0 bytes.
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    return text;
}

std::string CopyOf(std::string_view s, std::int64_t index, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    // An index below 1 is moved to 1 and count is not reduced for it: CopyOf("abc", -1, 2) gives
    // "ab".
    if (index < 1) {
        index = 1;
    }
    if (count <= 0 || index > size) {
        return {};
    }
    // Here index lies in 1..size, so at least one letter is left. Comparing count with what is
    // left, instead of adding it to index, keeps a huge count from overflowing.
    count = std::min(count, size - index + 1);
    return std::string(
        s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::int64_t PosOf(std::string_view sub, std::string_view s) {
    // find would report an empty text at offset 0, which would come out as position 1.
    if (sub.empty()) {
        return 0;
    }
    const std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string Deleted(std::string_view s, std::int64_t index, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    std::string out(s);
    // Unlike CopyOf, an index below 1 is not moved to 1: nothing is deleted then.
    if (index < 1 || index > size || count <= 0) {
        return out;
    }
    count = std::min(count, size - index + 1);
    out.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return out;
}

std::string Inserted(std::string_view source, std::string_view s, std::int64_t index) {
    const auto size = static_cast<std::int64_t>(s.size());
    // An index outside the string puts the source at the nearer end; size + 1 means after the last
    // letter.
    index = std::clamp<std::int64_t>(index, 1, size + 1);
    std::string out(s);
    out.insert(static_cast<std::size_t>(index - 1), source);
    return out;
}

// Changes only a to z, so Russian letters, whose bytes are above 127, come back as they were.
char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = UpperChar(c);
    }
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = LowerChar(c);
    }
    return out;
}

namespace {

// The start of an integer as Free Pascal's InitVal finds it: blanks and tabs, a sign, a base
// ($, x, X, %, &, 0x), and leading zeros but the last. Positions count from 1.
struct ValStart {
    // The position where the digits are to be read from; it is n + 1 when the text ends before
    // them.
    std::size_t code = 1;
    bool negative = false;
    unsigned base = 10;
};

// For "-$0F" the sign moves code to 2, the base to 3 and the leading zero to 4, where F stands,
// with base 16 and negative set.
ValStart IntegerStart(std::string_view s) {
    ValStart r;
    const std::size_t n = s.size();
    if (n == 0) {
        return r;
    }
    const auto at = [&](std::size_t i) { return s[i - 1]; };
    while (r.code <= n && (at(r.code) == ' ' || at(r.code) == '\t')) {
        ++r.code;
    }
    if (r.code <= n && (at(r.code) == '-' || at(r.code) == '+')) {
        r.negative = at(r.code) == '-';
        ++r.code;
    }
    if (r.code <= n) {
        const char c = at(r.code);
        if (c == '$' || c == 'x' || c == 'X') {
            r.base = 16;
            ++r.code;
        } else if (c == '%') {
            r.base = 2;
            ++r.code;
        } else if (c == '&') {
            r.base = 8;
            ++r.code;
        } else if (c == '0' && r.code < n && (at(r.code + 1) == 'x' || at(r.code + 1) == 'X')) {
            r.base = 16;
            r.code += 2;
        }
    }
    // Stops at the last character even if it is a zero, so that "000" still has a digit to read
    // and gives 0.
    while (r.code < n && at(r.code) == '0') {
        ++r.code;
    }
    return r;
}

// Gives 16 for anything that is not a digit, which is not below any base used here, so the
// callers' test u >= base refuses it.
unsigned DigitOf(char c) {
    return c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
           : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
           : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                  : 16;
}

// Free Pascal's fpc_val_sint_shortstr and fpc_val_uint_shortstr on a 64-bit system.
void ValInteger(std::string_view s, int signedBytes, bool isUnsigned, ValResult& r) {
    const ValStart start = IntegerStart(s);
    const std::size_t n = s.size();
    r.code = static_cast<std::int64_t>(start.code);
    r.isUnsigned = isUnsigned;
    // Both cases leave code where the digits should start: a minus before an unsigned target, and
    // a text with no digits. A plus passes.
    if ((isUnsigned && start.negative) || start.code > n) {
        return;
    }
    std::size_t code = start.code;
    if (s[code - 1] == '\0') { // a #0 ends the text there, as the library reads it
        // IntegerStart steps over a zero when something follows it, so in "0" with a #0 after it
        // code is already 2. The zero before it shows that a number was there, and the result is
        // 0.
        if (code > 1 && s[code - 2] == '0') {
            r.code = 0;
        }
        return;
    }
    const std::uint64_t base = start.base;
    // maxPrev is the largest value that can be multiplied by the base without wrapping. maxNew
    // limits the sum: a signed decimal may reach 9223372036854775807, or one more after a minus,
    // while other bases may fill all 64 bits.
    const std::uint64_t maxPrev = UINT64_MAX / base;
    const std::uint64_t maxNew =
        isUnsigned || base != 10 ? UINT64_MAX : std::uint64_t{INT64_MAX} + (start.negative ? 1 : 0);
    std::uint64_t value = 0;
    for (; code <= n; ++code) {
        const char c = s[code - 1];
        if (c == '\0') {
            break;
        }
        const std::uint64_t u = DigitOf(c);
        if (isUnsigned) {
            // Tests value * base + u against 64 bits by dividing, before the multiplication could
            // wrap.
            if (u >= base || (UINT64_MAX - u) / base < value) {
                r.code = static_cast<std::int64_t>(code);
                return;
            }
            value = value * base + u;
            continue;
        }
        const std::uint64_t prev = value;
        value *= base;
        // The product may already have wrapped, which prev > maxPrev catches. u >= base is tested
        // first, and a digit that makes the number too large is reported by its own position, as a
        // wrong character is.
        if (u >= base || maxNew - u < value || prev > maxPrev) {
            r.code = static_cast<std::int64_t>(code);
            return;
        }
        value += u;
    }
    r.code = 0;
    if (isUnsigned) {
        r.bits = value;
        return;
    }
    // Subtracting from 0 in unsigned arithmetic gives the two's complement bits, and works for the
    // lowest 64-bit number too.
    std::uint64_t v = start.negative ? 0 - value : value;
    // Bits above the target's size are dropped here, so $1FF for one byte also gives -1. Decimal
    // numbers and those with a minus keep their full value for the later range check: "-$FF" stays
    // -255.
    if (!start.negative && base != 10) { // sign extended from the target's bytes
        if (signedBytes == 1) {
            v = static_cast<std::uint64_t>(static_cast<std::int8_t>(v));
        } else if (signedBytes == 2) {
            v = static_cast<std::uint64_t>(static_cast<std::int16_t>(v));
        } else if (signedBytes == 4) {
            v = static_cast<std::uint64_t>(static_cast<std::int32_t>(v));
        }
    }
    r.bits = v;
}

// Free Pascal's val_real: blanks (not tabs) before a sign, Inf or NaN in any case, digits with
// one point (none at all is 0), an exponent whose sign may stand without digits; the value
// rounded as a double.
void ValReal(std::string_view s, ValResult& r) {
    const std::size_t n = s.size();
    std::size_t pos = 1;
    bool minus = false;
    const auto at = [&](std::size_t i) { return s[i - 1]; };
    // Ends after one sign, so a blank between the sign and the number is a wrong character.
    while (pos <= n) {
        const char c = at(pos);
        if (c == '+' || c == '-') {
            minus = c == '-';
            ++pos;
            break;
        }
        if (c != ' ') {
            break;
        }
        ++pos;
    }
    r.code = static_cast<std::int64_t>(pos);
    if (pos > n) {
        return;
    }
    const char first = at(pos);
    if (!((first >= '0' && first <= '9') || first == '.' || first == 'e' || first == 'E')) {
        // The whole rest must be the word: "inf" with a blank after it fails at the position of
        // the "i".
        std::string tail(s.substr(pos - 1));
        for (char& c : tail) {
            c = LowerChar(c);
        }
        if (tail == "inf" || tail == "nan") {
            r.special = true;
            r.code = 0;
        }
        return;
    }
    // digits and exp10 together hold the mantissa as a whole number times a power of ten. For
    // "0.0025" the two zeros after the point bring exp10 to -2, and the digits "25" bring it to
    // -4.
    std::string digits; // the mantissa's digits, leading zeros dropped
    std::int64_t exp10 = 0;
    while (pos <= n && at(pos) == '0') {
        ++pos;
    }
    for (; pos <= n && at(pos) >= '0' && at(pos) <= '9'; ++pos) {
        digits += at(pos);
    }
    if (pos <= n && at(pos) == '.') {
        ++pos;
        if (digits.empty()) {
            for (; pos <= n && at(pos) == '0'; ++pos) {
                --exp10;
            }
        }
        for (; pos <= n && at(pos) >= '0' && at(pos) <= '9'; ++pos) {
            digits += at(pos);
            --exp10;
        }
    }
    std::int64_t exponent = 0;
    if (pos <= n) {
        if (at(pos) != 'e' && at(pos) != 'E') {
            r.code = static_cast<std::int64_t>(pos);
            return;
        }
        ++pos;
        // "1e" fails with code 3, one past its end, while "1e+" passes this test and has exponent
        // 0.
        if (pos > n) {
            r.code = static_cast<std::int64_t>(pos);
            return;
        }
        bool expMinus = false;
        if (at(pos) == '+' || at(pos) == '-') {
            expMinus = at(pos) == '-';
            ++pos;
        }
        for (; pos <= n; ++pos) {
            const char c = at(pos);
            if (c < '0' || c > '9') {
                r.code = static_cast<std::int64_t>(pos);
                return;
            }
            // Further digits are still checked but no longer added, so exponent stays below
            // 1000000 and cannot overflow.
            if (exponent < 100000) {
                exponent = exponent * 10 + (c - '0');
            }
        }
        if (expMinus) {
            exponent = -exponent;
        }
    }
    r.code = 0;
    // Moves trailing zeros into the exponent: "1200" becomes "12" with exp10 equal to 2.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp10;
    }
    // Must come before the tests of magnitude, so that "0e9999" is 0 and not an overflow.
    if (digits.empty()) {
        r.value = Value::Real(minus ? -0.0 : 0.0);
        return;
    }
    // The number is 0.DIGITS times 10 to the power `magnitude`.
    const std::int64_t magnitude = exponent + exp10 + static_cast<std::int64_t>(digits.size());
    // With a nonzero first digit, 0.DIGITS lies from 0.1 up to 1, so beyond 400 either way the
    // number is far outside a double's range and needs no conversion.
    if (magnitude > 400) {
        r.overflow = true;
        return;
    }
    if (magnitude < -400) {
        r.value = Value::Real(minus ? -0.0 : 0.0);
        return;
    }
    const std::string text = (minus ? "-0." : "0.") + digits + "e" + std::to_string(magnitude);
    double d = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars gives the same error for a number too large and one too small; the sign of
    // magnitude tells them apart.
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) {
            r.overflow = true;
            return;
        }
        d = minus ? -0.0 : 0.0; // below the least double: 0, as the FPU gives
    } else if (!std::isfinite(d)) {
        r.overflow = true;
        return;
    }
    r.value = Value::Real(d);
}

} // namespace

// A real comes back in value, which is 0 unless ValReal sets it. An integer comes back in bits,
// and its value is only a placeholder 0. Callers look at code first, since a failed reading leaves
// these zeros too.
ValResult ValOf(std::string_view s, ValueType type, int signedBytes, bool isUnsigned) {
    ValResult r;
    if (type == ValueType::Real) {
        r.value = Value::Real(0);
        ValReal(s, r);
    } else {
        ValInteger(s, signedBytes, isUnsigned, r);
        r.value = Value::Integer(0);
    }
    return r;
}

Value ApplyCharBuiltin(Builtin f, ValueType t, Value a) {
    const std::int64_t v = a.AsInteger();
    const bool isChar = t == ValueType::Char;
    switch (f) {
    case Builtin::Chr:
        if (v < 0 || v > 255) {
            throw OperationError{"chr(" + std::to_string(v) +
                                 "): код символа должен быть от 0 до 255."};
        }
        return Value::Integer(v);
    case Builtin::Succ:
    case Builtin::Pred: {
        // Computed in 64 bits, so the step past 2147483647 is seen by the check below and does not
        // wrap.
        const std::int64_t n = f == Builtin::Succ ? v + 1 : v - 1;
        if (isChar && (n < 0 || n > 255)) {
            throw OperationError{std::string(f == Builtin::Succ ? "succ(#255): после символа с "
                                                                  "кодом 255 символов нет."
                                                                : "pred(#0): перед символом с "
                                                                  "кодом 0 символов нет.")};
        }
        if (!isChar && !FitsInteger(n)) {
            throw OperationError{
                "Переполнение: " + std::string(f == Builtin::Succ ? "succ" : "pred") + "(" +
                std::to_string(v) + ") не помещается в integer (от -2147483648 до 2147483647)."};
        }
        return Value::Integer(n);
    }
    case Builtin::Upcase:
        // The cast through unsigned char keeps codes above 127 positive where char is signed: 'я'
        // is 255 and stays 255, not -1.
        return Value::Integer(static_cast<unsigned char>(UpperChar(static_cast<char>(v))));
    case Builtin::Lowercase:
        return Value::Integer(static_cast<unsigned char>(LowerChar(static_cast<char>(v))));
    default: // ord
        return Value::Integer(v);
    }
}

std::string IndexText(const Variable& v, int d, std::int64_t index) {
    // An index outside 0..255 is shown as a number even for a char dimension, since the cast would
    // turn it into some other character.
    return v.charIndex[d] && index >= 0 && index <= 255 ? CharText(static_cast<std::uint8_t>(index))
                                                        : std::to_string(index);
}

bool ShownAsCode(std::uint8_t code) {
    return code < 32 || code == 127 || code == 0x98 || code == 0xA0 || code == 0xAD;
}

std::string CharText(std::uint8_t code) {
    if (ShownAsCode(code)) {
        return "#" + std::to_string(code);
    }
    if (code == '\'') {
        // The outer two are the quotes, and the inner two are the apostrophe doubled.
        return "''''";
    }
    std::string out = "'";
    const char c = static_cast<char>(code);
    AppendLetters(out, std::string_view(&c, 1));
    return out += '\'';
}

std::string StringText(std::string_view s) {
    std::string out;
    // Whether an apostrophe has been opened and not yet closed. Codes stand outside the quotes, so
    // a tab between two letters gives 'a'#9'b'.
    bool open = false;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (ShownAsCode(c)) {
            if (open) {
                out += '\'';
                open = false;
            }
            out += "#" + std::to_string(c);
            continue;
        }
        if (!open) {
            out += '\'';
            open = true;
        }
        AppendLetters(out, s.substr(k, 1));
        if (c == '\'') {
            out += '\'';
        }
    }
    // out is empty only for an empty string, which is shown as ''. A text that ends in a code has
    // its quotes closed already.
    if (open || out.empty()) {
        out += out.empty() ? "''" : "'";
    }
    return out;
}

} // namespace rowswap::pascal
