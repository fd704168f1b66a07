#include "operations.h"

#include "string_routines.h"

#include <charconv>
#include <cmath>

namespace rowswap::pascal {

namespace {

[[noreturn]] void Fail(std::string message) {
    throw OperationError{std::move(message)};
}

bool Numeric(ValueType t) {
    return t == ValueType::Integer || t == ValueType::Real;
}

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

ValueType BinaryType(Op op, ValueType l, ValueType r) {
    const bool num = Numeric(l) && Numeric(r);
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
        if (!num) {
            return ValueType::String;
        }
        return l == ValueType::Real || r == ValueType::Real ? ValueType::Real : ValueType::Integer;
    case Op::RealDiv:
        return num ? ValueType::Real : ValueType::String;
    case Op::Div:
    case Op::Mod:
        return l == ValueType::Integer && r == ValueType::Integer ? ValueType::Integer
                                                                  : ValueType::String;
    case Op::And:
    case Op::Or:
    case Op::Xor:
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
        return num || (l == ValueType::Boolean && r == ValueType::Boolean) ? ValueType::Boolean
                                                                           : ValueType::String;
    default:
        return ValueType::String;
    }
}

Value ApplyBinary(Op op, ValueType l, Value a, ValueType r, Value b) {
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
        const bool overflow = op == Op::Add   ? __builtin_add_overflow(x, y, &out)
                              : op == Op::Sub ? __builtin_sub_overflow(x, y, &out)
                                              : __builtin_mul_overflow(x, y, &out);
        if (overflow) {
            Fail(OverflowText());
        }
        return Value::Integer(out);
    }
    case Op::RealDiv: {
        const double y = AsReal(r, b);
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
        if (x == INT64_MIN && y == -1) {
            if (op == Op::Mod) {
                return Value::Integer(0);
            }
            Fail(OverflowText());
        }
        return Value::Integer(op == Op::Div ? x / y : x % y);
    }
    case Op::And:
        return Value::Integer(a.AsInteger() & b.AsInteger());
    case Op::Or:
        return Value::Integer(a.AsInteger() | b.AsInteger());
    case Op::Xor:
        return Value::Integer(a.AsInteger() ^ b.AsInteger());
    default:
        break;
    }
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
    return Value::Integer(result ? 1 : 0);
}

Value ApplyUnary(Op op, ValueType t, Value a) {
    switch (op) {
    case Op::Neg:
        if (t == ValueType::Real) {
            return Value::Real(-a.AsReal());
        }
        if (a.AsInteger() == INT64_MIN) {
            Fail(OverflowText());
        }
        return Value::Integer(-a.AsInteger());
    case Op::Not:
        return t == ValueType::Boolean ? Value::Integer(a.AsInteger() == 0 ? 1 : 0)
                                       : Value::Integer(~a.AsInteger());
    default:
        return a;
    }
}

ValueType BuiltinType(Builtin f, ValueType t) {
    if (!Numeric(t)) {
        return ValueType::String;
    }
    switch (f) {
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
        return ValueType::Real;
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
        return Value::Integer((a.AsInteger() & 1) != 0 ? 1 : 0);
    case Builtin::Trunc:
    case Builtin::Round: {
        if (!real) {
            return a;
        }
        const double x = f == Builtin::Trunc ? std::trunc(a.AsReal())
                                             : std::nearbyint(a.AsReal()); // halves to even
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
        return CheckedReal(std::exp(AsReal(t, a)));
    case Builtin::Ln: {
        const double x = AsReal(t, a);
        if (!(x > 0)) {
            Fail("Логарифм ln определён только для положительных чисел, а здесь " +
                 ValueText(t, a) + ".");
        }
        return Value::Real(std::log(x));
    }
    case Builtin::Frac: {
        const double x = AsReal(t, a);
        return Value::Real(x - std::trunc(x));
    }
    case Builtin::Int:
        return Value::Real(std::trunc(AsReal(t, a)));
    default: // random is the tracer's; the functions on chars and strings are in
             // string_routines.cpp
        break;
    }
    return a;
}

std::string ValueText(ValueType t, Value v) {
    switch (t) {
    case ValueType::Integer:
        return std::to_string(v.AsInteger());
    case ValueType::Boolean:
        return v.AsInteger() != 0 ? "TRUE" : "FALSE";
    case ValueType::Real: {
        char buf[64];
        const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.AsReal());
        return std::string(buf, ec == std::errc() ? p : buf);
    }
    case ValueType::String:
        return StringText(StringOf(v));
    case ValueType::Char:
        return CharText(static_cast<std::uint8_t>(v.AsInteger()));
    }
    return {};
}

} // namespace rowswap::pascal
