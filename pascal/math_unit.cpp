/*
 * Works out the less common real functions in long double and reports an argument outside a
 * function's domain by throwing OperationError. IsMoreMath tells callers which functions
 * ApplyMoreMath handles; for others it hands back the first argument unchanged. Results are not
 * checked for infinity here: the callers in operations.cpp round them to double and do that.
 */
#include "math_unit.h"

#include "operations.h"

#include <cmath>
#include <utility>

namespace rowswap::pascal {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

[[noreturn]] void Fail(std::string message) {
    throw OperationError{std::move(message)};
}

std::string Shown(long double v) {
    return ValueText(ValueType::Real, Value::Real(static_cast<double>(v)));
}

} // namespace

bool IsMoreMath(Builtin f) {
    // Relies on the order of Builtin: an enumerator placed between these two is claimed too.
    return f >= Builtin::Arcsin && f <= Builtin::RadToDeg;
}

int Sign(long double a) {
    return a > 0 ? 1 : a < 0 ? -1 : 0;
}

long double ApplyMoreMath(Builtin f, long double a, long double b) {
    switch (f) {
    case Builtin::Arcsin:
    case Builtin::Arccos: {
        // Negated so that NaN, which fails both comparisons, is refused too.
        if (!(a >= -1 && a <= 1)) {
            Fail(std::string(f == Builtin::Arcsin ? "arcsin" : "arccos") +
                 " определён только для чисел от -1 до 1, а здесь " + Shown(a) + ".");
        }
        // As the math unit: through arctan2 of the other leg.
        const long double leg = std::sqrt((1 - a) * (1 + a));
        return f == Builtin::Arcsin ? std::atan2(a, leg) : std::atan2(leg, a);
    }
    case Builtin::Arctan2:
        return std::atan2(a, b); // arctan2(y, x)
    case Builtin::Hypot: {
        const long double x = std::fabs(a), y = std::fabs(b);
        // Dividing by the larger leg keeps the squared ratio within 1, so large legs do not
        // overflow: 3 and 4 give 4 * sqrt(1 + 0.5625) = 5.
        if (x > y) {
            return x * std::sqrt(1 + (y / x) * (y / x));
        }
        return y > 0 ? y * std::sqrt(1 + (x / y) * (x / y)) : 0;
    }
    case Builtin::Cotan: {
        const long double t = std::tan(a);
        if (t == 0) {
            Fail("Деление на ноль: cotan(" + Shown(a) + ") — котангенс здесь не определён.");
        }
        return 1 / t;
    }
    case Builtin::Logn:
        if (!(a > 0) || a == 1 || !(b > 0)) {
            Fail("Логарифм logn(" + Shown(a) + ", " + Shown(b) +
                 ") не определён: основание должно быть положительным и не равным 1, а число — "
                 "положительным.");
        }
        return std::log(b) / std::log(a);
    case Builtin::DegToRad:
        return a * (kPi / 180.0L);
    case Builtin::RadToDeg:
        return a * (180.0L / kPi);
    default:
        return a;
    }
}

} // namespace rowswap::pascal
