/*
 * Works out operators and numeric functions on values whose types are passed beside them. The Type
 * functions (BinaryType, BuiltinType, BuiltinType2) give the result type, with String as the
 * answer for operands they do not cover; the Apply functions then compute the value and do not
 * check the types again, so the pair must have been accepted first. A result that cannot be given
 * ends in an OperationError carrying the message. Nothing is kept between calls.
 */
#include "operations.h"

#include "math_unit.h"
#include "sets.h"
#include "string_routines.h"

#include <charconv>
#include <cmath>

namespace rowswap::pascal {

namespace {

[[noreturn]] void Fail(std::string message) {
    throw OperationError{std::move(message)};
}

// Boolean and Char do not count as numbers, although their values are also read through AsInteger.
bool Numeric(ValueType t) {
    return t == ValueType::Integer || t == ValueType::Real;
}

// Turns infinity and NaN into an error, so that an overflowing real operation stops at once
// instead of passing the bad value on.
Value CheckedReal(double v) {
    if (!std::isfinite(v)) {
        Fail("Переполнение: вещественное число вышло за пределы типа real.");
    }
    return Value::Real(v);
}

const char* OverflowText() {
    return "Переполнение: результат не помещается даже в 64-битное целое.";
}

} // namespace

// Reads an optional sign, an optional base prefix and then digits up to the end of the text. On
// failure r.at is the position where reading stopped; r.value is set only when the status becomes
// Ok. A wrong character or a lack of digits returns with the status IntegerText starts with, and
// only a number out of range sets TooLarge.
IntegerText ParseInteger(std::string_view s) {
    IntegerText r;
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        ++i;
    }
    // The prefix comes after the sign: -$FF is -255, %101 is 5, &17 is 15.
    if (i < s.size() && (s[i] == '$' || s[i] == '%' || s[i] == '&')) {
        r.base = s[i] == '$' ? 16 : s[i] == '%' ? 2 : 8;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        r.base = 16;
        i += 2;
    }
    // Kept to tell a bare sign or prefix, such as "-" or "0x", from a number: if i has not moved
    // past it, there were no digits.
    const std::size_t first = i;
    // The magnitude up to 2^63, so that the least 64-bit integer reads too.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : INT64_MAX;
    std::uint64_t n = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        // 99 is above every base, so a character that is no digit fails the same test as an 8 in
        // an octal number.
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : 99;
        if (digit >= r.base) {
            r.at = i;
            return r;
        }
        // Asks whether n * base + digit would pass the limit without computing it, as that could
        // wrap. For decimal 9223372036854775808 the last step has n = 922337203685477580 and digit
        // 8: (limit - 8) / 10 is 922337203685477579, less than n, so it is too large. With a minus
        // the limit is one higher, the quotient equals n and the digit is taken.
        if (n > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(r.base)) {
            r.status = IntegerText::Status::TooLarge;
            r.at = i;
            return r;
        }
        n = n * static_cast<std::uint64_t>(r.base) + static_cast<std::uint64_t>(digit);
    }
    if (i == first) {
        r.at = i;
        return r;
    }
    r.status = IntegerText::Status::Ok;
    // Negated while still unsigned: for a magnitude of 2^63 the signed negation would overflow,
    // whereas 0 - n converts to INT64_MIN.
    r.value = negative ? static_cast<std::int64_t>(0 - n) : static_cast<std::int64_t>(n);
    return r;
}

namespace {

// shl and shr as the processor does them, of the width the checker chose: the count is taken
// modulo the width, shr brings in zeros.
Value Shift(Op op, std::int64_t x, std::int64_t count) {
    // The masks also keep the C++ shifts defined, as a count equal to the width or negative is not
    // allowed there. A 32-bit shift by 33 moves by 1, and one by -1 moves by 31.
    const auto n32 = static_cast<unsigned>(count & 31);
    const auto n64 = static_cast<unsigned>(count & 63);
    const auto x32 = static_cast<std::uint32_t>(x);
    const auto x64 = static_cast<std::uint64_t>(x);
    switch (op) {
    case Op::Shl32:
        // The cast to a signed type brings the sign back when the value widens to 64 bits: 1 shl
        // 31 is -2147483648 here, but 2147483648 under Shl32U.
        return Value::Integer(static_cast<std::int32_t>(x32 << n32));
    case Op::Shr32:
        // Shifted as unsigned, so -1 shr 1 is 2147483647; the signed cast matters for a count of
        // 0, which must leave -1 as it is.
        return Value::Integer(static_cast<std::int32_t>(x32 >> n32));
    case Op::Shl32U:
        return Value::Integer(static_cast<std::uint32_t>(x32 << n32));
    case Op::Shr32U:
        return Value::Integer(x32 >> n32);
    case Op::Shr:
        return Value::Integer(static_cast<std::int64_t>(x64 >> n64));
    case Op::ShlQ:
        // Looks at the top bit of the shifted value: 1 shl 62 passes, 1 shl 63 would read as
        // negative and fails.
        if (static_cast<std::int64_t>(x64 << n64) < 0) {
            Fail("Переполнение: результат сдвига больше 9223372036854775807, а qword здесь "
                 "хранит числа только до него.");
        }
        return Value::Integer(static_cast<std::int64_t>(x64 << n64));
    default:
        return Value::Integer(static_cast<std::int64_t>(x64 << n64));
    }
}

} // namespace

// The result type of a binary operator, or String when the operands do not suit it. It must agree
// with ApplyBinary, which picks integer or real arithmetic from the same operand types.
ValueType BinaryType(Op op, ValueType l, ValueType r) {
    const bool num = Numeric(l) && Numeric(r);
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
        if (!num) {
            return ValueType::String;
        }
        // One real operand is enough to make the result real; 2 + 3 stays integer, 2 + 3.0 does
        // not.
        return l == ValueType::Real || r == ValueType::Real ? ValueType::Real : ValueType::Integer;
    // Real even for two integers: 6 / 3 is the real 2.
    case Op::RealDiv:
        return num ? ValueType::Real : ValueType::String;
    case Op::Div:
    case Op::Mod:
        return l == ValueType::Integer && r == ValueType::Integer ? ValueType::Integer
                                                                  : ValueType::String;
    case Op::Shl:
    case Op::Shr:
    case Op::Shl32:
    case Op::Shr32:
    case Op::Shl32U:
    case Op::Shr32U:
    case Op::ShlQ:
        return l == ValueType::Integer && r == ValueType::Integer ? ValueType::Integer
                                                                  : ValueType::String;
    case Op::And:
    case Op::Or:
    case Op::Xor:
        // Two Booleans give logic and two integers give bitwise work; a mix of the two is refused.
        if (l == ValueType::Boolean && r == ValueType::Boolean) {
            return ValueType::Boolean;
        }
        return l == ValueType::Integer && r == ValueType::Integer ? ValueType::Integer
                                                                  : ValueType::String;
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge:
        // The conditional takes the whole "or" as its test, so two numbers, mixed or not, or two
        // Booleans may be compared.
        return num || (l == ValueType::Boolean && r == ValueType::Boolean) ? ValueType::Boolean
                                                                           : ValueType::String;
    default:
        return ValueType::String;
    }
}

// l and r must be the types of a and b, since they decide how each value is read. The first switch
// returns for arithmetic, logic and shifts; comparisons leave it and share the three-way compare
// below. With overflows false, an integer +, - or * that does not fit wraps to 64 bits instead of
// failing; the other operators ignore the flag.
Value ApplyBinary(Op op, ValueType l, Value a, ValueType r, Value b, bool overflows) {
    // Means "no real operand", so Booleans take the integer path too when compared.
    const bool integers = l != ValueType::Real && r != ValueType::Real;
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul: {
        if (!integers) {
            const double x = AsReal(l, a), y = AsReal(r, b);
            return CheckedReal(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
        }
        std::int64_t out = 0;
        const std::int64_t x = a.AsInteger(), y = b.AsInteger();
        // The builtins store the wrapped result even when they report overflow, which is what the
        // unchecked case returns: 9223372036854775807 + 1 becomes -9223372036854775808.
        const bool overflow = op == Op::Add   ? __builtin_add_overflow(x, y, &out)
                              : op == Op::Sub ? __builtin_sub_overflow(x, y, &out)
                                              : __builtin_mul_overflow(x, y, &out);
        if (overflow && overflows) {
            Fail(OverflowText());
        }
        return Value::Integer(out); // (wrapped when it overflowed)
    }
    case Op::RealDiv: {
        const double y = AsReal(r, b);
        // Tested before dividing, so that the message speaks of zero rather than of the overflow
        // CheckedReal would report.
        if (y == 0) {
            Fail("Деление на ноль.");
        }
        return CheckedReal(AsReal(l, a) / y);
    }
    case Op::Div:
    case Op::Mod: {
        const std::int64_t x = a.AsInteger(), y = b.AsInteger();
        if (y == 0) {
            Fail(op == Op::Div ? "Деление на ноль (div)." : "Деление на ноль (mod).");
        }
        // The quotient would be 2^63, which does not fit, and C++ leaves both / and % undefined
        // for this pair. The remainder is plainly 0, so mod answers it, while div fails whatever
        // overflows says.
        if (x == INT64_MIN && y == -1) {
            if (op == Op::Mod) {
                return Value::Integer(0);
            }
            Fail(OverflowText());
        }
        // C++ rounds the quotient toward zero and gives the remainder the sign of x: -7 div 2 is
        // -3 and -7 mod 2 is -1.
        return Value::Integer(op == Op::Div ? x / y : x % y);
    }
    case Op::And:
        // Serves Booleans as well, since on 0 and 1 the bitwise result is the logical one. Both
        // operands arrive already evaluated, so skipping the right side has to be decided before
        // the call.
        return Value::Integer(a.AsInteger() & b.AsInteger());
    case Op::Or:
        return Value::Integer(a.AsInteger() | b.AsInteger());
    case Op::Xor:
        return Value::Integer(a.AsInteger() ^ b.AsInteger());
    case Op::Shl:
    case Op::Shr:
    case Op::Shl32:
    case Op::Shr32:
    case Op::Shl32U:
    case Op::Shr32U:
    case Op::ShlQ:
        return Shift(op, a.AsInteger(), b.AsInteger());
    default:
        break;
    }
    // Reduced to -1, 0 or 1 so that the six comparisons below need not care whether the operands
    // were integers or reals.
    int cmp = 0;
    if (integers) {
        cmp = a.AsInteger() < b.AsInteger() ? -1 : a.AsInteger() > b.AsInteger() ? 1 : 0;
    } else {
        const double x = AsReal(l, a), y = AsReal(r, b);
        cmp = x < y ? -1 : x > y ? 1 : 0;
    }
    bool result = false;
    switch (op) {
    case Op::Eq:
        result = cmp == 0;
        break;
    case Op::Ne:
        result = cmp != 0;
        break;
    case Op::Lt:
        result = cmp < 0;
        break;
    case Op::Le:
        result = cmp <= 0;
        break;
    case Op::Gt:
        result = cmp > 0;
        break;
    case Op::Ge:
        result = cmp >= 0;
        break;
    default:
        break;
    }
    // A Boolean is held as the integer 1 or 0.
    return Value::Integer(result ? 1 : 0);
}

Value ApplyUnary(Op op, ValueType t, Value a) {
    switch (op) {
    case Op::Neg:
        if (t == ValueType::Real) {
            return Value::Real(-a.AsReal());
        }
        // The least integer has no positive counterpart in 64 bits, so negating it would overflow.
        if (a.AsInteger() == INT64_MIN) {
            Fail(OverflowText());
        }
        return Value::Integer(-a.AsInteger());
    case Op::Not:
        // A Boolean needs its own branch: ~1 is -2, which is not zero and would still count as
        // true. For integers all bits flip, so not 5 is -6.
        return t == ValueType::Boolean ? Value::Integer(a.AsInteger() == 0 ? 1 : 0)
                                       : Value::Integer(~a.AsInteger());
    default:
        return a;
    }
}

// The result type of a function called with one argument of type t, or String when this file does
// not type such a call.
ValueType BuiltinType(Builtin f, ValueType t) {
    if (!Numeric(t)) {
        return ValueType::String;
    }
    switch (f) {
    // These keep the argument's type: sqr(3) is an integer, sqr(3.0) a real.
    case Builtin::Abs:
    case Builtin::Sqr:
        return t;
    case Builtin::Sqrt:
    case Builtin::Sin:
    case Builtin::Cos:
    case Builtin::Arctan:
    case Builtin::Exp:
    case Builtin::Ln:
    case Builtin::Frac:
    case Builtin::Int:
    case Builtin::Tan:
    case Builtin::Log10:
    case Builtin::Log2:
        return ValueType::Real;
    case Builtin::Ceil:
    case Builtin::Floor:
    case Builtin::Sign:
        return ValueType::Integer;
    case Builtin::Arcsin:
    case Builtin::Arccos:
    case Builtin::Cotan:
    case Builtin::DegToRad:
    case Builtin::RadToDeg:
        return ValueType::Real;
    // Max, min and power take two arguments and get their type from BuiltinType2.
    case Builtin::Eof:
    case Builtin::Eoln:
    case Builtin::SeekEof:
    case Builtin::SeekEoln:
    case Builtin::FileSize:
    case Builtin::FilePos:
    case Builtin::Max:
    case Builtin::Min:
    case Builtin::Power:
        return ValueType::String;
    case Builtin::Odd:
        return t == ValueType::Integer ? ValueType::Boolean : ValueType::String;
    case Builtin::Trunc:
    case Builtin::Round:
        return ValueType::Integer;
    case Builtin::Random:
        return t == ValueType::Integer ? ValueType::Integer : ValueType::String;
    default: // the functions on chars and strings (string_routines.cpp)
        break;
    }
    return ValueType::String;
}

// Expects t to be the type of a and accepted by BuiltinType. Functions that need a real read the
// argument with AsReal, so an integer serves as well; a function not handled here gives its
// argument back unchanged.
Value ApplyBuiltin(Builtin f, ValueType t, Value a) {
    const bool real = t == ValueType::Real;
    switch (f) {
    case Builtin::Abs:
        if (real) {
            return Value::Real(std::fabs(a.AsReal()));
        }
        if (a.AsInteger() == INT64_MIN) {
            Fail(OverflowText());
        }
        return Value::Integer(a.AsInteger() < 0 ? -a.AsInteger() : a.AsInteger());
    case Builtin::Sqr: {
        if (real) {
            return CheckedReal(a.AsReal() * a.AsReal());
        }
        std::int64_t out = 0;
        // Fails on overflow in every case, as no switch reaches this function: sqr(3037000499)
        // still fits, sqr(3037000500) does not.
        if (__builtin_mul_overflow(a.AsInteger(), a.AsInteger(), &out)) {
            Fail(OverflowText());
        }
        return Value::Integer(out);
    }
    case Builtin::Sqrt: {
        const double x = AsReal(t, a);
        if (x < 0) {
            Fail("Квадратный корень из отрицательного числа " + ValueText(t, a) + ".");
        }
        return Value::Real(std::sqrt(x));
    }
    case Builtin::Odd:
        // The lowest bit works for negative numbers too: -3 & 1 is 1, while -3 % 2 would be -1.
        return Value::Integer((a.AsInteger() & 1) != 0 ? 1 : 0);
    case Builtin::Trunc:
    case Builtin::Round: {
        if (!real) {
            return a;
        }
        // round(2.5) is 2 and round(3.5) is 4; trunc drops the fraction, so trunc(-2.7) is -2.
        const double x = f == Builtin::Trunc ? std::trunc(a.AsReal())
                                             : std::nearbyint(a.AsReal()); // halves to even
        // The upper bound is exclusive because 2^63 is exactly a double but no longer a 64-bit
        // integer, while -2^63 is both. The cast below is undefined outside this range, and the
        // negated form also stops NaN.
        if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
            Fail("Число " + ValueText(t, a) + " слишком велико, чтобы стать целым.");
        }
        return Value::Integer(static_cast<std::int64_t>(x));
    }
    case Builtin::Sin:
        return Value::Real(std::sin(AsReal(t, a)));
    case Builtin::Cos:
        return Value::Real(std::cos(AsReal(t, a)));
    case Builtin::Arctan:
        return Value::Real(std::atan(AsReal(t, a)));
    case Builtin::Exp:
        // Even a modest argument can pass the largest double: exp(710) does, hence the check.
        return CheckedReal(std::exp(AsReal(t, a)));
    case Builtin::Ln: {
        const double x = AsReal(t, a);
        // Zero is refused as well, since its logarithm would be minus infinity.
        if (!(x > 0)) {
            Fail("Логарифм ln определён только для положительных чисел, а здесь " +
                 ValueText(t, a) + ".");
        }
        return Value::Real(std::log(x));
    }
    case Builtin::Frac: {
        const double x = AsReal(t, a);
        // The fraction keeps the sign of x, so that int and frac add up to it: -2.75 splits into
        // -2 and -0.75.
        return Value::Real(x - std::trunc(x));
    }
    case Builtin::Int:
        return Value::Real(std::trunc(AsReal(t, a)));
    case Builtin::Tan:
        return CheckedReal(std::tan(AsReal(t, a)));
    case Builtin::Log10:
    case Builtin::Log2: {
        const double x = AsReal(t, a);
        if (!(x > 0)) {
            Fail(std::string("Логарифм ") + (f == Builtin::Log10 ? "log10" : "log2") +
                 " определён только для положительных чисел, а здесь " + ValueText(t, a) + ".");
        }
        return Value::Real(f == Builtin::Log10 ? std::log10(x) : std::log2(x));
    }
    case Builtin::Ceil:
    case Builtin::Floor: {
        if (!real) {
            return a;
        }
        // They differ from trunc by the sign: ceil(-1.5) is -1, floor(-1.5) is -2.
        const double x = f == Builtin::Ceil ? std::ceil(a.AsReal()) : std::floor(a.AsReal());
        // Free Pascal's ceil and floor give an integer (32 bits) and wrap beyond it silently.
        if (!(x >= INT32_MIN && x <= INT32_MAX)) {
            Fail("Число " + ValueText(t, a) + " слишком велико для " +
                 (f == Builtin::Ceil ? "ceil" : "floor") +
                 ": результат должен поместиться в integer (от -2147483648 до 2147483647).");
        }
        return Value::Integer(static_cast<std::int64_t>(x));
    }
    case Builtin::Sign:
        return Value::Integer(Sign(AsReal(t, a)));
    default: // random, the input's, two-argument and char and string functions are elsewhere
        // The 0 fills the place of the second argument, which the one-argument functions do not
        // read. The result is rounded to double first and checked after, so a value too large for
        // a double is caught.
        if (IsMoreMath(f)) {
            return CheckedReal(static_cast<double>(ApplyMoreMath(f, AsReal(t, a), 0)));
        }
        break;
    }
    return a;
}

// Max and min of two integers stay integer, and one real makes the result real. Power is real even
// for whole arguments, so power(2, 3) is the real 8.
ValueType BuiltinType2(Builtin f, ValueType l, ValueType r) {
    if (!Numeric(l) || !Numeric(r)) {
        return ValueType::String;
    }
    if (f == Builtin::Power || IsMoreMath(f)) {
        return ValueType::Real;
    }
    return l == ValueType::Integer && r == ValueType::Integer ? ValueType::Integer
                                                              : ValueType::Real;
}

// Anything that is neither Power nor one of the IsMoreMath functions is taken as max or min, with
// min as the fallback, so callers must pass only two-argument numeric functions.
Value ApplyBuiltin2(Builtin f, ValueType l, Value a, ValueType r, Value b) {
    if (IsMoreMath(f)) {
        return CheckedReal(static_cast<double>(ApplyMoreMath(f, AsReal(l, a), AsReal(r, b))));
    }
    if (f != Builtin::Power) {
        if (l == ValueType::Integer && r == ValueType::Integer) {
            const bool first =
                f == Builtin::Max ? a.AsInteger() >= b.AsInteger() : a.AsInteger() <= b.AsInteger();
            return first ? a : b;
        }
        const double x = AsReal(l, a), y = AsReal(r, b);
        // Returned as a real even when the integer operand wins, to match BuiltinType2: max(3,
        // 2.5) is the real 3.
        return Value::Real(f == Builtin::Max ? (x >= y ? x : y) : (x <= y ? x : y));
    }
    // In extended precision, as there, rounded to a double at the end.
    return CheckedReal(static_cast<double>(Power(AsReal(l, a), AsReal(r, b))));
}

// The order of the tests matters. Exponent 0 comes first, so power(0, 0) is 1; a zero base is
// settled next, and whole exponents go to pow, which accepts a negative base: power(-2, 3) is -8.
// Only a fractional exponent reaches the last two steps, where the base must be positive for the
// logarithm.
long double Power(long double x, long double y) {
    // As Free Pascal's math unit: 1 for exponent 0, 0 for a zero base, a whole exponent by
    // multiplication, any other through exp and ln.
    const auto text = [](long double v) {
        return ValueText(ValueType::Real, Value::Real(static_cast<double>(v)));
    };
    if (y == 0) {
        return 1;
    }
    if (x == 0 && y > 0) {
        return 0;
    }
    if (x == 0) {
        // Here y can only be negative, which would mean dividing by zero.
        Fail("power: ноль нельзя возводить в отрицательную степень " + text(y) + ".");
    }
    if (std::trunc(y) == y) {
        return std::pow(x, y);
    }
    if (x < 0) {
        Fail("power: отрицательное число " + text(x) +
             " можно возводить только в целую степень, а здесь " + text(y) + ".");
    }
    return std::exp(y * std::log(x));
}

// Writes a value as text, as the error messages here do. The type has to be given, since it
// decides whether v is read as a number, a character code or a string.
std::string ValueText(ValueType t, Value v) {
    switch (t) {
    case ValueType::Integer:
        return std::to_string(v.AsInteger());
    case ValueType::Boolean:
        return v.AsInteger() != 0 ? "TRUE" : "FALSE";
    case ValueType::Real: {
        char buf[64];
        // Without a format or precision, to_chars writes the shortest text that reads back as the
        // same double, so 0.1 shows as 0.1. That fits easily in 64 characters; an error would give
        // an empty string.
        const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.AsReal());
        return std::string(buf, ec == std::errc() ? p : buf);
    }
    case ValueType::String:
        return StringText(StringOf(v));
    case ValueType::Char:
        return CharText(static_cast<std::uint8_t>(v.AsInteger()));
    case ValueType::Set: // its members as numbers (CellValueText knows their type)
        return SetText(StringOf(v), SetMembers{}, {});
    }
    return {};
}

} // namespace rowswap::pascal
