#pragma once

#include "ast.h"
#include "program.h"
#include "trace.h"

#include <string>
#include <string_view>

// The arithmetic, logic and standard functions of the subset, on values whose types the checker
// has settled. Integers are computed in 64 bits, as Free Pascal does on 64-bit machines; what
// does not fit, a division by zero, a real that overflows and the square root of a negative
// number are errors. Shared by the tracer and by the checker, which folds constants.
namespace rowswap::pascal {

struct OperationError {
    std::string message;
};

// The type of `l op r`, or String when the operands do not fit the operator.
ValueType BinaryType(Op op, ValueType l, ValueType r);
// Throws OperationError.
// `overflows`: a whole-number sum, difference or product past 64 bits stops the run ({$Q+});
// without, it keeps its low 64 bits, as Free Pascal's does under {$Q-}.
Value ApplyBinary(Op op, ValueType l, Value a, ValueType r, Value b, bool overflows = true);
Value ApplyUnary(Op op, ValueType t, Value a);
// abs, sqr, sqrt, odd, trunc, round of one argument of type t (random is the tracer's).
Value ApplyBuiltin(Builtin f, ValueType t, Value a);
ValueType BuiltinType(Builtin f, ValueType argument);
// max, min, power of the math unit: two arguments of types l and r.
Value ApplyBuiltin2(Builtin f, ValueType l, Value a, ValueType r, Value b);
ValueType BuiltinType2(Builtin f, ValueType l, ValueType r);

// The value as a double, whatever its numeric type.
inline double AsReal(ValueType t, Value v) {
    return t == ValueType::Real ? v.AsReal() : static_cast<double>(v.AsInteger());
}

// The 32-bit range of integer and longint variables.
inline bool FitsInteger(std::int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// How a value reads for the user: 7, -2.5, TRUE. Reals in the shortest form that reads back
// the same.
std::string ValueText(ValueType t, Value v);

// An integer written as Free Pascal's read and val take it: a sign, then decimal digits, or
// $ and hex digits, % and binary, & and octal, 0x and hex ($FF, %101, &17, 0x1F, -$10).
struct IntegerText {
    enum class Status : std::uint8_t { Ok, Wrong, TooLarge };
    Status status = Status::Wrong;
    std::int64_t value = 0;
    int base = 10;
    // Wrong: the offset of the first character that does not belong (the text's length when
    // digits are missing at its end); TooLarge: of the digit past 64 bits.
    std::size_t at = 0;
};
IntegerText ParseInteger(std::string_view s);

// The math unit's power(x, y), in extended precision as there. Throws OperationError.
long double Power(long double x, long double y);

} // namespace rowswap::pascal
