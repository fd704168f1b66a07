// Expressions: their values, with integers wrapped and checked as Free Pascal does.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

// [a, b..c]: the members' bits; a member outside 0 … 255 has no place in a set.
Value Tracer::EvalSetLiteral(const Expr& e, bool inIndex) {
    // One bit per possible member: member m sits in byte m / 8 at bit m % 8, so 10 is bit 2 of
    // byte 1. The array has to start zeroed because add only ever turns bits on.
    char bits[kSetBytes] = {};
    std::size_t size = 0;
    const auto add = [&](std::int64_t k) {
        const auto m = static_cast<std::size_t>(SetMember(k));
        bits[m / 8] = static_cast<char>(static_cast<unsigned char>(bits[m / 8]) | (1u << (m % 8)));
        // size ends just past the highest byte that holds a member, so the kept text carries no
        // trailing zero bytes: [1, 10] takes 2 bytes, [1] takes 1. A repeated member sets the same
        // bit again and changes nothing.
        size = std::max(size, m / 8 + 1);
    };
    for (const auto& item : e.args) {
        if (item->kind == Expr::Kind::Binary && item->op == Op::Range) {
            const std::int64_t low = Eval(*item->args[0], inIndex).AsInteger();
            const std::int64_t high = Eval(*item->args[1], inIndex).AsInteger();
            // A range whose low end is above its high end adds nothing. Each value goes through
            // SetMember on its own, so with range checks on 250..300 fails at 256, the first value
            // with no place.
            for (std::int64_t k = low; k <= high; ++k) {
                add(k);
            }
        } else {
            add(Eval(*item, inIndex).AsInteger());
        }
    }
    // The empty set is a plain Value{} with no kept text; EvalOf gives an empty constant set the
    // same form, and EvalSetBinary does so for an empty result.
    return size == 0 ? Value{} : Keep(std::string_view(bits, size));
}

// x in s; s + t, s - t, s * t; s = t, s <> t, s <= t, s >= t.
Value Tracer::EvalSetBinary(const Expr& e, bool inIndex) {
    const Value a = Eval(*e.args[0], inIndex);
    const Value b = Eval(*e.args[1], inIndex);
    // This test comes before the one on the type, since x in s is Boolean as well but its left
    // operand is a single value and not a set.
    if (e.op == Op::In) {
        return Value::Integer(HasMember(StringOf(b), a.AsInteger()) ? 1 : 0);
    }
    if (e.type == ValueType::Boolean) {
        return Value::Integer(SetRelation(e.op, StringOf(a), StringOf(b)) ? 1 : 0);
    }
    // The buffer is left unfilled on purpose of use: just the first size bytes that
    // SetOperationInto reports are read back.
    char bits[kSetBytes];
    const std::size_t size = SetOperationInto(e.op, StringOf(a), StringOf(b), bits);
    return size == 0 ? Value{} : Keep(std::string_view(bits, size));
}

// A value of an enumeration by its name.
std::string Tracer::EnumText(int type, Value v) const {
    // type must be a real index into p_.enums; EvalOf calls the check that leads here just when
    // e.enumType is not negative.
    const std::vector<std::string>& names = p_.enums[static_cast<std::size_t>(type)].names;
    const std::int64_t k = v.AsInteger();
    // A value with no name is shown as its number, so a message can still be built for one outside
    // the enumeration.
    return k >= 0 && k < static_cast<std::int64_t>(names.size())
               ? names[static_cast<std::size_t>(k)]
               : std::to_string(k);
}

// succ of an enumeration's last value, pred of its first: there is none (Free Pascal's
// range check, run-time error 201).
void Tracer::CheckEnumValue(const Expr& e, Value from, Value v) {
    const EnumType& t = p_.enums[static_cast<std::size_t>(e.enumType)];
    // Values run from 0 to the count of names less one: with three names succ of the last, 2,
    // gives 3 and fails. checks_ is not consulted, so the rule holds under {$R-} too.
    if (v.AsInteger() >= 0 && v.AsInteger() < static_cast<std::int64_t>(t.names.size())) {
        return;
    }
    const bool succ = e.builtin == Builtin::Succ;
    const std::string what = t.name.empty() ? "перечислении" : "перечислении " + t.name;
    // The message names from, the argument, on both sides, because the result v has no name to
    // show.
    Fail(std::string(succ ? "succ(" : "pred(") + EnumText(e.enumType, from) +
         "): " + (succ ? "после " : "перед ") + EnumText(e.enumType, from) + " в " + what +
         " значений нет.");
}

// ranged: the value was checked against the variable's own range (byte, int64, …).
// What a variable of the range low..high keeps of v under {$R-}: the bits of the type Free
// Pascal stores it in (byte, shortint, word, smallint or longint), so 300 in a byte is 44.
int Tracer::StorageBits(std::int64_t low, std::int64_t high) {
    // A range that starts below zero needs a signed type, so its upper limit is half as high:
    // 0..200 fits 8 bits, while -1..200 takes 16 because 200 is above 127. A narrow range such as
    // 1..10 still gets the full 8 bits.
    return low >= 0 ? (high <= 0xFF     ? 8
                       : high <= 0xFFFF ? 16
                                        : 32)
                    : (low >= -128 && high <= 127       ? 8
                       : low >= -32768 && high <= 32767 ? 16
                                                        : 32);
}

// Keeps the low bits of v that fit the storage type and reads them back with that type's sign. The
// result may still lie outside low..high: for 1..10 the value 11 fits in a byte and stays 11.
std::int64_t Tracer::Wrapped(std::int64_t low, std::int64_t high, std::int64_t v) {
    if (low < INT32_MIN || high > static_cast<std::int64_t>(UINT32_MAX)) {
        return v; // int64, qword: all the bits the interpreter has
    }
    // At most 32 after the test above, so the shift that builds the mask stays inside 64 bits.
    const int bits = StorageBits(low, high);
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    // Going through unsigned makes negative values well defined: -1 kept in 0..255 becomes 255.
    std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
    // Only signed ranges extend the sign. For -128..127 the value 200 is 0xC8 with its top bit
    // set, so the upper bits are filled and the result is -56; for 0..255 the same bits stay 200.
    if (low < 0 && (u >> (bits - 1)) != 0) {
        u |= ~mask; // the sign
    }
    return static_cast<std::int64_t>(u);
}

// A value put into a set: 0 … 255, or under {$R-} its low byte.
std::int64_t Tracer::SetMember(std::int64_t v) const {
    // What this returns is always within 0 … 255, and the set literal relies on that when it uses
    // the result as an index into its bits. Under {$R-} 300 becomes 44 and -1 becomes 255.
    if (v >= 0 && v <= 255) {
        return v;
    }
    if ((checks_ & kRangeChecks) == 0) {
        return v & 0xFF;
    }
    Fail("Значение " + std::to_string(v) +
         " не может быть в множестве: в множестве Free Pascal только значения от 0 до 255.");
}

// The text of a string or char expression.
std::string Tracer::EvalString(const Expr& e) {
    // The type is looked at before the kind: a char's value is its code, not a kept text,
    // whichever kind of expression gave it. This is how a char operand of + or a comparison
    // becomes a one-letter string.
    if (e.type == ValueType::Char) {
        return std::string(1, static_cast<char>(Eval(e, false).AsInteger()));
    }
    switch (e.kind) {
    case Expr::Kind::Literal:
        return e.text;
    case Expr::Kind::Variable:
    case Expr::Kind::Element:
    case Expr::Kind::Field:
        return std::string(StringOf(Load(e, false)));
    case Expr::Kind::Binary: {
        // Two statements fix the order, left then right, which a single C++ expression would not;
        // calls inside the operands can have effects. In a chain a + b + c the inner sum has
        // already been through Fit before c is added.
        std::string out = EvalString(*e.args[0]);
        out += EvalString(*e.args[1]);
        LongAbcString(out);
        return Fit(std::move(out));
    }
    case Expr::Kind::Call:
        // A routine of the program is told by its index; builtin is looked at just for calls that
        // have none.
        if (e.routine >= 0) {
            return std::string(StringOf(CallRoutine(e)));
        }
        switch (e.builtin) {
        case Builtin::Copy: {
            const std::string text = EvalString(*e.args[0]);
            // Without a third argument the count is INT64_MAX / 2, which stands for the rest of
            // the text and leaves room to add a start position without overflowing.
            const std::int64_t i = Eval(*e.args[1], false).AsInteger();
            const std::int64_t n =
                e.args.size() > 2 ? Eval(*e.args[2], false).AsInteger() : INT64_MAX / 2;
            return CopyOf(text, i, n);
        }
        case Builtin::Upcase:
            return UpperCase(EvalString(*e.args[0]));
        case Builtin::Lowercase:
            return LowerCase(EvalString(*e.args[0]));
        case Builtin::IntToStr:
            return std::to_string(Eval(*e.args[0], false).AsInteger());
        case Builtin::FloatToStr:
            return FloatText(AsReal(e.args[0]->type, Eval(*e.args[0], false)));
        case Builtin::Trim:
        case Builtin::TrimLeft:
        case Builtin::TrimRight:
            // The first flag strips the left end and the second the right: TrimLeft passes true,
            // false, TrimRight false, true, and Trim passes both as true.
            return Trimmed(EvalString(*e.args[0]), e.builtin != Builtin::TrimRight,
                           e.builtin != Builtin::TrimLeft);
        case Builtin::UpperCaseS:
            return UpperCase(EvalString(*e.args[0]));
        case Builtin::Format: {
            const std::string format = EvalString(*e.args[0]);
            std::vector<FormatItem> items;
            // Argument 0 is the format, so the items start at 1. Strings and chars travel in
            // item.text, everything else in item.value, with item.type telling which to read. All
            // are evaluated before the format is applied.
            for (std::size_t k = 1; k < e.args.size(); ++k) {
                const Expr& a = *e.args[k];
                FormatItem item;
                item.type = a.type;
                if (a.type == ValueType::String || a.type == ValueType::Char) {
                    item.text = EvalString(a);
                } else {
                    item.value = Eval(a, false);
                }
                items.push_back(std::move(item));
            }
            return Guard([&] { return Formatted(format, items); });
        }
        default: { // concat
            // Unlike a chain of +, which fits every partial sum, concat joins all its arguments
            // first and fits the whole once.
            std::string out;
            for (const auto& a : e.args) {
                out += EvalString(*a);
            }
            LongAbcString(out);
            return Fit(std::move(out));
        }
        }
    default:
        // The remaining kinds have no text of their own and give an empty string.
        return {};
    }
}

namespace {

// Types whose values are compared directly as integers. Reals, strings and sets are absent, so
// their comparisons go on to the later branches of EvalOf.
bool Ordinal(ValueType t) {
    return t == ValueType::Integer || t == ValueType::Char || t == ValueType::Boolean;
}

} // namespace

// Arithmetic on two integers and comparisons of two ordinals: worked out here without the
// general rules of operations.cpp, which take the cases these leave (an overflow, a division
// by zero).
bool Tracer::IntegerOperation(const Expr& e) {
    // EvalOf asks this before it looks at e.wide itself, so an operation in extended precision has
    // to be turned away here.
    if (e.wide) {
        return false;
    }
    const ValueType l = e.args[0]->type, r = e.args[1]->type;
    switch (e.op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
        return l == ValueType::Integer && r == ValueType::Integer;
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge:
        return Ordinal(l) && Ordinal(r);
    // Other operators, among them and / or, stay with EvalOf, where the short cut on conditions is
    // made.
    default:
        return false;
    }
}

Value Tracer::EvalIntegers(const Expr& e, bool inIndex) {
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    Value a, b;
    // The order shows when one operand is a call that changes a variable the other reads: the
    // right side is then evaluated first, yet a is still the left value and b the right one.
    if (e.rightFirst) {
        b = Eval(r, inIndex);
        a = Eval(l, inIndex);
    } else {
        a = Eval(l, inIndex);
        b = Eval(r, inIndex);
    }
    const std::int64_t x = a.AsInteger(), y = b.AsInteger();
    std::int64_t out = 0;
    switch (e.op) {
    // The builtin returns true when the exact result does not fit 64 bits. INT64_MAX + 1 therefore
    // leaves the switch and ends in the general rules below, while 2 + 3 returns at once.
    case Op::Add:
        if (!__builtin_add_overflow(x, y, &out)) {
            return Value::Integer(out);
        }
        break;
    case Op::Sub:
        if (!__builtin_sub_overflow(x, y, &out)) {
            return Value::Integer(out);
        }
        break;
    case Op::Mul:
        if (!__builtin_mul_overflow(x, y, &out)) {
            return Value::Integer(out);
        }
        break;
    case Op::Div:
        // A zero divisor, and INT64_MIN div -1 whose result does not fit, are both undefined in
        // C++, so neither may reach the division. The quotient drops its fraction towards zero: -7
        // div 2 is -3.
        if (y != 0 && !(x == INT64_MIN && y == -1)) {
            return Value::Integer(x / y);
        }
        break;
    case Op::Mod:
        // The same two cases are undefined for % as well. The remainder takes the sign of the left
        // operand: -7 mod 2 is -1, which agrees with the quotient -3.
        if (y != 0 && !(x == INT64_MIN && y == -1)) {
            return Value::Integer(x % y);
        }
        break;
    case Op::Eq:
        return Value::Integer(x == y ? 1 : 0);
    case Op::Ne:
        return Value::Integer(x != y ? 1 : 0);
    case Op::Lt:
        return Value::Integer(x < y ? 1 : 0);
    case Op::Le:
        return Value::Integer(x <= y ? 1 : 0);
    case Op::Gt:
        return Value::Integer(x > y ? 1 : 0);
    case Op::Ge:
        return Value::Integer(x >= y ? 1 : 0);
    default:
        break;
    }
    // The operands are passed on as already evaluated: evaluating them again would call their
    // functions twice and record their reads twice.
    return Guard([&] { return ApplyBinary(e.op, l.type, a, r.type, b, Overflows()); });
}

// The dispatcher for one expression. Strings and sets come back as values that refer to kept text,
// numbers and ordinals directly. Within a kind the order of the tests matters, since later
// branches take for granted what earlier ones have removed.
Value Tracer::EvalOf(const Expr& e, bool inIndex) {
    switch (e.kind) {
    case Expr::Kind::Literal:
        if (e.type == ValueType::Set) { // a constant set: its bits
            return e.text.empty() ? Value{} : Keep(e.text);
        }
        // A string literal has its content in e.text; literals of the other types carry a ready
        // value.
        return e.type == ValueType::String ? Keep(e.text) : e.value;
    case Expr::Kind::Variable:
    case Expr::Kind::Element:
    case Expr::Kind::Field:
        return Load(e, inIndex);
    case Expr::Kind::CharAt:
        return LoadChar(e);
    case Expr::Kind::SetLiteral:
        return EvalSetLiteral(e, inIndex);
    case Expr::Kind::InSet: {
        // The set is built whole first, its items from the last to the first as Free Pascal
        // builds it (each function in it is called), each one checked to be 0 … 255.
        const std::int64_t v = Eval(*e.args[0], inIndex).AsInteger();
        // The value looked for does not go through SetMember, so 300 in [1..5] is false and not an
        // error. The items do: under {$R-} an item 300 stands for 44.
        bool holds = false;
        // args[0] is the value itself, so the items are 1 and up. Stopping at 1 also keeps the
        // unsigned index from passing below zero, and with no items at all the answer is false.
        for (std::size_t k = e.args.size() - 1; k >= 1; --k) {
            const Expr& a = *e.args[k];
            // Every item is built even once the value is found: no short cut past a call.
            if (a.kind == Expr::Kind::Binary && a.op == Op::Range) {
                // A range's upper end first, as Free Pascal evaluates it.
                const std::int64_t high = SetMember(Eval(*a.args[1], inIndex).AsInteger());
                const std::int64_t low = SetMember(Eval(*a.args[0], inIndex).AsInteger());
                // When low is above high no value satisfies both tests, so an empty range holds
                // nothing.
                const bool inRange = v >= low && v <= high;
                holds = holds || inRange;
            } else {
                const bool equal = SetMember(Eval(a, inIndex).AsInteger()) == v;
                holds = holds || equal;
            }
        }
        return Value::Integer(holds ? 1 : 0);
    }
    case Expr::Kind::Unary: {
        const Value a = Eval(*e.args[0], inIndex);
        return Guard([&] { return ApplyUnary(e.op, e.args[0]->type, a); });
    }
    case Expr::Kind::Binary: {
        // The cheap path for integers comes first. What is left is sorted by extended precision,
        // sets, strings, and last the general rules.
        if (IntegerOperation(e)) {
            return EvalIntegers(e, inIndex);
        }
        if (e.wide) {
            // A Boolean here is a comparison: its operands are compared in extended precision,
            // before any rounding to double could make them equal.
            if (e.type == ValueType::Boolean) {
                const auto [a, b] = WideOperands(e, inIndex);
                return CompareWide(e, a, b);
            }
            // The whole tree is worked out as long double and rounded once, here. The test for
            // infinity has to follow this cast: a value such as 1e400 can be finite in extended
            // precision and infinite as a double.
            const auto v = static_cast<double>(EvalWide(e, inIndex));
            if (!std::isfinite(v)) {
                Fail("Переполнение: вещественное число вышло за пределы типа real.");
            }
            return Value::Real(v);
        }
        const Expr& l = *e.args[0];
        const Expr& r = *e.args[1];
        // For in the left operand is the element, so the set is recognised by the operator; for
        // the other set operations the left type is enough.
        if (e.op == Op::In || l.type == ValueType::Set) {
            return EvalSetBinary(e, inIndex);
        }
        // The only string result left at this point is a joined text, which EvalString builds.
        if (e.type == ValueType::String) {
            return Keep(EvalString(e));
        }
        if (l.type == ValueType::String || r.type == ValueType::String) {
            const std::string a = EvalString(l);
            // compare gives a negative, zero or positive number, and the operator is then applied
            // to that number and 0: 'abc' < 'abd' gives c below 0, and c < 0 is true. A text that
            // is the beginning of another counts as less.
            const int c = std::string_view(a).compare(EvalString(r));
            return Value::Integer(ApplyBinary(e.op, ValueType::Integer, Value::Integer(c),
                                              ValueType::Integer, Value::Integer(0))
                                      .AsInteger());
        }
        // Both operands are evaluated here whatever the operator is; the short cut below belongs
        // to the left-first order.
        if (e.rightFirst) {
            const Value b = Eval(r, inIndex);
            const Value a = Eval(l, inIndex);
            return Guard([&] { return ApplyBinary(e.op, l.type, a, r.type, b, Overflows()); });
        }
        const Value a = Eval(l, inIndex);
        // and / or on conditions stop as soon as the answer is known, as in Free Pascal
        // without {$B+}.
        if (e.type == ValueType::Boolean && l.type == ValueType::Boolean &&
            (checks_ & kCompleteBoolean) == 0) {
            // A false left side settles and, so the right side is not evaluated: its calls are not
            // made and its reads not recorded. Both types must be Boolean, because and / or on
            // integers work on bits and need both operands.
            if (e.op == Op::And && a.AsInteger() == 0) {
                return Value::Integer(0);
            }
            if (e.op == Op::Or && a.AsInteger() != 0) {
                return Value::Integer(1);
            }
        }
        const Value b = Eval(r, inIndex);
        return Guard([&] { return ApplyBinary(e.op, l.type, a, r.type, b, Overflows()); });
    }
    case Expr::Kind::Call: {
        if (e.routine >= 0) {
            return CallRoutine(e);
        }
        if (e.wide) {
            const auto v = static_cast<double>(EvalWide(e, inIndex));
            if (!std::isfinite(v)) {
                Fail("Переполнение: вещественное число вышло за пределы типа real.");
            }
            return Value::Real(v);
        }
        if (e.builtin == Builtin::IOResult) {
            // Asking for the code also clears it: after a failed reset the first IOResult gives 2
            // and the next one 0. Until then IoSkipped holds back the other file operations, so
            // this test has to precede it.
            return Value::Integer(std::exchange(ioError_, 0));
        }
        // A range test on the enumerators, so Eof, SeekEoln and what lies between them must stay
        // next to each other in Builtin.
        if (e.builtin >= Builtin::Eof && e.builtin <= Builtin::SeekEoln && IoSkipped()) {
            return Value::Integer(1); // Free Pascal answers TRUE while an error waits
        }
        // Typed files are taken out before AskFile, which reads text: eof of a typed file compares
        // positions in bytes and must not go through the text reader.
        if (e.builtin == Builtin::FileSize || e.builtin == Builtin::FilePos ||
            (e.builtin == Builtin::Eof && !e.args.empty() && TypedLayout(*e.args[0]))) {
            return TypedAsk(e);
        }
        // eof without an argument comes here too once input has been assigned to a file; otherwise
        // it goes on to the console below.
        if (e.builtin >= Builtin::Eof && e.builtin <= Builtin::SeekEoln &&
            (!e.args.empty() || Redirected(kInputKey))) {
            return AskFile(e);
        }
        if (e.args.empty()) {
            if (e.builtin != Builtin::Random) {
                return AskInput(e.builtin);
            }
            return Value::Real(random_.DrawReal()); // random: a real from 0 up to 1
        }
        // This leans on the order of Builtin: functions from Ord onwards are handled in this
        // block, those before it by the numeric rules further down. Moving an enumerator across
        // Ord changes its branch.
        if (e.builtin >= Builtin::Ord) {
            if (e.type == ValueType::String) {
                return Keep(EvalString(e));
            }
            if (e.builtin == Builtin::Length) {
                // A char argument counts as one letter, as EvalString turns it into a one-letter
                // string.
                return Value::Integer(static_cast<std::int64_t>(EvalString(*e.args[0]).size()));
            }
            if (e.builtin == Builtin::StrToInt) {
                const std::string text = EvalString(*e.args[0]);
                return Value::Integer(Guard([&] { return StrToIntOf(text); }));
            }
            if (e.builtin == Builtin::StrToFloat) {
                const std::string text = EvalString(*e.args[0]);
                return Value::Real(Guard([&] { return StrToFloatOf(text); }));
            }
            if (e.builtin == Builtin::Pos) {
                // The pattern is evaluated in a statement of its own so that it comes before the
                // text searched, in the order the arguments are written.
                const std::string sub = EvalString(*e.args[0]);
                return Value::Integer(PosOf(sub, EvalString(*e.args[1])));
            }
            const Value a = Eval(*e.args[0], inIndex);
            const Value v = Guard([&] { return ApplyCharBuiltin(e.builtin, e.args[0]->type, a); });
            if (e.enumType >= 0) {
                CheckEnumValue(e, a, v);
            }
            const std::int64_t n = v.AsInteger();
            // from above to means that no range is attached. For a byte, 0..255, succ(255) gives
            // 256: an error with range checks on, and 0 without them. For 1..5 without checks
            // succ(5) stays 6, which the storage byte can hold.
            if (e.from <= e.to && (n < e.from || n > e.to)) {
                if ((checks_ & kRangeChecks) == 0) {
                    return Value::Integer(Wrapped(e.from, e.to, n));
                }
                Fail(std::string("Результат ") + (e.builtin == Builtin::Succ ? "succ(" : "pred(") +
                     std::to_string(a.AsInteger()) + ") = " + std::to_string(n) +
                     " не входит в диапазон типа аргумента: от " + std::to_string(e.from) + " до " +
                     std::to_string(e.to) + ".");
            }
            return v;
        }
        const Value a = Eval(*e.args[0], inIndex);
        if (e.args.size() == 2) { // max, min, power
            const Value b = Eval(*e.args[1], inIndex);
            return Guard(
                [&] { return ApplyBuiltin2(e.builtin, e.args[0]->type, a, e.args[1]->type, b); });
        }
        if (e.builtin == Builtin::Random) {
            // The argument is tested while it is still 64 bits wide; after the cast to int a large
            // one could have turned into a different number.
            const std::int64_t n = a.AsInteger();
            if (n <= 0 || !FitsInteger(n)) {
                Fail("random(" + std::to_string(n) +
                     "): аргумент должен быть положительным целым.");
            }
            return Value::Integer(random_.Draw(static_cast<int>(n)));
        }
        return Guard([&] { return ApplyBuiltin(e.builtin, e.args[0]->type, a); });
    }
    case Expr::Kind::Name:
        break;
    }
    return {};
}

// An expression with a real constant a double does not hold, in extended precision.
// The two operands of a binary operation in extended precision, in Free Pascal's order.
std::pair<long double, long double> Tracer::WideOperands(const Expr& e, bool inIndex) {
    // The pair is always left, right, whichever was evaluated first, so callers need not know the
    // order.
    if (e.rightFirst) {
        const long double b = EvalWide(*e.args[1], inIndex);
        return {EvalWide(*e.args[0], inIndex), b};
    }
    const long double a = EvalWide(*e.args[0], inIndex);
    return {a, EvalWide(*e.args[1], inIndex)};
}

// Follows the nodes marked wide and keeps their intermediate results in long double. A node
// without the mark is evaluated by Eval and widened at the end, so an ordinary subexpression keeps
// its usual precision inside a wide one.
long double Tracer::EvalWide(const Expr& e, bool inIndex) {
    if (e.kind == Expr::Kind::Literal && e.wide) {
        return e.wideValue;
    }
    if (e.kind == Expr::Kind::Unary && e.wide) {
        const long double a = EvalWide(*e.args[0], inIndex);
        return e.op == Op::Neg ? -a : a;
    }
    // Wide comparisons have type Boolean and are not handled here; EvalOf sends them to
    // CompareWide.
    if (e.kind == Expr::Kind::Binary && e.wide && e.type == ValueType::Real) {
        const auto [a, b] = WideOperands(e, inIndex);
        switch (e.op) {
        case Op::Add:
            return a + b;
        case Op::Sub:
            return a - b;
        case Op::Mul:
            return a * b;
        default:
            // Division is what the default stands for. A zero divisor has to stop here, because in
            // floating point it would quietly give an infinity or a NaN.
            if (b == 0) {
                Fail("Деление на ноль.");
            }
            return a / b;
        }
    }
    // Has to come before the branches that take args[0], which this call does not have.
    if (e.kind == Expr::Kind::Call && e.wide && e.args.empty()) { // random
        return random_.DrawReal();
    }
    // Kept apart from the other functions because its argument is a string, which the evaluation
    // of args[0] as a number below could not take.
    if (e.kind == Expr::Kind::Call && e.wide && e.builtin == Builtin::StrToFloat) {
        const std::string text = EvalString(*e.args[0]);
        Guard([&] { return StrToFloatOf(text); }); // the text checked as val takes it
        // The text is read a second time because StrToFloatOf is called just for its checks and
        // its result is dropped; strtold keeps the digits a double would lose.
        return std::strtold(Trimmed(text, true, false).c_str(), nullptr);
    }
    if (e.kind == Expr::Kind::Call && e.wide) {
        const long double a = EvalWide(*e.args[0], inIndex);
        // The argument as messages show it, rounded to double; the calculation itself goes on with
        // a.
        const std::string shown = ValueText(ValueType::Real, Value::Real(static_cast<double>(a)));
        switch (e.builtin) {
        case Builtin::Sin:
            return std::sin(a);
        case Builtin::Cos:
            return std::cos(a);
        case Builtin::Arctan:
            return std::atan(a);
        case Builtin::Exp:
            return std::exp(a);
        case Builtin::Ln:
            // Written as not greater than zero, so that a NaN is refused too; a <= 0 would let it
            // through.
            if (!(a > 0)) {
                Fail("Логарифм ln определён только для положительных чисел, а здесь " + shown +
                     ".");
            }
            return std::log(a);
        case Builtin::Sqrt:
            if (a < 0) {
                Fail("Квадратный корень из отрицательного числа " + shown + ".");
            }
            return std::sqrt(a);
        case Builtin::Abs:
            return std::fabs(a);
        case Builtin::Sqr:
            return a * a;
        case Builtin::Frac:
            // trunc cuts towards zero, so the fraction keeps the sign of the number: for -2.5 it
            // is -2.5 - (-2) = -0.5.
            return a - std::trunc(a);
        case Builtin::Int:
            return std::trunc(a);
        case Builtin::Tan:
            return std::tan(a);
        case Builtin::Log10:
        case Builtin::Log2:
            if (!(a > 0)) {
                Fail(std::string("Логарифм ") + (e.builtin == Builtin::Log10 ? "log10" : "log2") +
                     " определён только для положительных чисел, а здесь " + shown + ".");
            }
            // As the math unit works them out: log10 through ln.
            return e.builtin == Builtin::Log10 ? std::log(a) * 0.43429448190325182765L
                                               : std::log2(a);
        case Builtin::Power:
            return Guard([&] { return Power(a, EvalWide(*e.args[1], inIndex)); });
        case Builtin::Max:
        case Builtin::Min: {
            const long double b = EvalWide(*e.args[1], inIndex);
            return e.builtin == Builtin::Max ? (a >= b ? a : b) : (a <= b ? a : b);
        }
        default:
            if (IsMoreMath(e.builtin)) {
                // ApplyMoreMath takes two operands; a function of one argument gets 0 as the
                // second.
                const long double b = e.args.size() == 2 ? EvalWide(*e.args[1], inIndex) : 0.0L;
                return Guard([&] { return ApplyMoreMath(e.builtin, a, b); });
            }
            break;
        }
    }
    // e.type tells AsReal how to read the value, since an integer operand is kept as an integer
    // and has to be converted.
    return AsReal(e.type, Eval(e, inIndex));
}

// A comparison with a real constant, in extended precision.
Value Tracer::CompareWide(const Expr& e, long double a, long double b) {
    // Takes operands already evaluated. Where long double is wider than double, a variable that
    // holds 0.1 is not equal to the constant 0.1: the variable's copy was rounded to double and
    // the constant's was not.
    bool c = false;
    switch (e.op) {
    case Op::Eq:
        c = a == b;
        break;
    case Op::Ne:
        c = a != b;
        break;
    case Op::Lt:
        c = a < b;
        break;
    case Op::Le:
        c = a <= b;
        break;
    case Op::Gt:
        c = a > b;
        break;
    default:
        c = a >= b;
        break;
    }
    return Value::Integer(c ? 1 : 0);
}

} // namespace rowswap::pascal::tracer
