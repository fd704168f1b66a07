// Expressions: names, elements, operators and their types.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// A value where a value of enumeration `wanted` (or -1: not one) must stand.
void Checker::SameEnum(int wanted, const Expr& value, int line, int column,
                       const std::string& what) {
    if (wanted == value.enumType) {
        return;
    }
    if (wanted >= 0) {
        const EnumType& t = p_.enums[static_cast<std::size_t>(wanted)];
        std::string names;
        for (const std::string& n : t.names) {
            names += (names.empty() ? "" : ", ") + n;
        }
        Fail(line, column,
             what + " — значение перечисления " + EnumName(wanted) + ": можно " + names +
                 (value.enumType >= 0 ? ", а здесь значение типа " + EnumName(value.enumType)
                                      : ", а не число") +
                 ".");
    }
    Fail(line, column,
         what + " — не перечисление, а здесь значение типа " + EnumName(value.enumType) +
             ": его номер даёт ord(...).");
}

// The values an integer expression's type allows when it is narrower than integer: a
// variable, element, field or function result of byte, word or a subrange.
std::optional<std::pair<std::int64_t, std::int64_t>> Checker::DeclaredRange(const Expr& a) const {
    const Variable* v = nullptr;
    if ((a.kind == Expr::Kind::Variable || a.kind == Expr::Kind::Element) && a.variable >= 0 &&
        a.recordType < 0) {
        v = &VariableOf(a);
    } else if (a.kind == Expr::Kind::Call && a.routine >= 0) {
        const Routine& r = p_.routines[static_cast<std::size_t>(a.routine)];
        if (r.HasResult()) {
            v = &r.variables[static_cast<std::size_t>(r.resultVariable)];
        }
    } else if (const auto known = ranges_.find(&a); known != ranges_.end()) {
        return known->second;
    }
    if (v != nullptr && v->ranged && v->record < 0) {
        return std::pair<std::int64_t, std::int64_t>{v->from, v->to};
    }
    return std::nullopt;
}

// not of a value whose type has no negative values: Free Pascal takes the type as the
// smallest of byte, word and longword that holds it, and not keeps that type (not of a
// byte 1 is 254, not -2). Made into (not a) and mask.
void Checker::UnsignedNot(Expr& e) {
    const auto range = DeclaredRange(*e.args[0]);
    if (!range || range->first < 0) {
        return;
    }
    if (range->second > static_cast<std::int64_t>(UINT32_MAX)) { // a qword's not
        Fail(e.opLine, e.opColumn,
             "not от qword здесь не вычислить: результат больше 9223372036854775807, а qword "
             "здесь хранит числа только до него.");
    }
    const std::int64_t mask = range->second <= 0xFF     ? 0xFF
                              : range->second <= 0xFFFF ? 0xFFFF
                                                        : 0xFFFFFFFF;
    auto inner = std::make_unique<Expr>();
    inner->kind = Expr::Kind::Unary;
    inner->op = Op::Not;
    inner->type = ValueType::Integer;
    inner->range = e.range;
    inner->opLine = e.opLine;
    inner->opColumn = e.opColumn;
    inner->args = std::move(e.args);
    auto bits = std::make_unique<Expr>();
    bits->kind = Expr::Kind::Literal;
    bits->type = ValueType::Integer;
    bits->value = Value::Integer(mask);
    bits->range = e.range;
    e.args.clear();
    e.depth = 1 + inner->args[0]->depth;
    e.args.push_back(std::move(inner));
    e.args.push_back(std::move(bits));
    e.kind = Expr::Kind::Binary;
    e.op = Op::And;
    ranges_[&e] = {0, mask};
}

void Checker::Expression(Expr& e) {
    // Only where a whole record may stand (an assignment, a record parameter, with) is
    // a record variable or element taken as it is.
    const bool wholeRecord = std::exchange(recordWanted_, false);
    switch (e.kind) {
    case Expr::Kind::Literal:
        return;
    case Expr::Kind::Name:
        return Name(e, wholeRecord);
    case Expr::Kind::Element:
        return Element(e, wholeRecord);
    case Expr::Kind::Field:
        return FieldAccess(e);
    case Expr::Kind::Call:
        callWholeRecord_ = wholeRecord;
        return Call(e);
    case Expr::Kind::Unary: {
        Expr& a = *e.args[0];
        Expression(a);
        const bool ok = e.op == Op::Not
                            ? (a.type == ValueType::Boolean || a.type == ValueType::Integer)
                            : (a.type == ValueType::Integer || a.type == ValueType::Real);
        if (!ok) {
            Fail(e.opLine, e.opColumn,
                 std::string(e.op == Op::Not ? "«not» применяется к логическому значению"
                                             : "Знак минус применяется к числу") +
                     ", а здесь " + TypeName(a.type) + ".");
        }
        e.type = a.type;
        e.wide = a.wide && e.op != Op::Not;
        e.single = a.single && e.op != Op::Not;
        if (e.op == Op::Not && e.type == ValueType::Integer) {
            UnsignedNot(e);
        }
        return;
    }
    case Expr::Kind::Binary:
        return Binary(e);
    case Expr::Kind::InSet:
        return InSet(e);
    case Expr::Kind::SetLiteral:
        return SetLiteral(e);
    default:
        return;
    }
}

void Checker::Name(Expr& e, bool wholeRecord) {
    const std::string lower = LowerCase(e.name);
    if (WithField(e)) {
        return;
    }
    if (lower == "true" || lower == "false") {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::Boolean;
        e.value = Value::Integer(lower == "true" ? 1 : 0);
        return;
    }
    if (lower == "nil" && Lookup(lower).kind == Meaning::Kind::None) {
        Fail(e.range.line, e.range.column,
             "Указатели (nil) не поддерживаются: nil здесь можно только присвоить динамическому "
             "массиву, a := nil, — тогда он пуст.");
    }
    if (lower == "char") { // f(char): only low and high take a type
        Fail(e.range.line, e.range.column, UnsupportedFeature(lower));
    }
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Constant) {
        e.kind = Expr::Kind::Literal;
        e.type = m.constant->type;
        e.value = m.constant->value;
        e.wideValue = m.constant->wideValue;
        e.wide = m.constant->wide;
        e.single = m.constant->single;
        e.text = m.constant->text;
        e.enumType = m.constant->enumType;
        e.member = m.constant->member;
        e.anyMember = m.constant->anyMember;
        return;
    }
    if (m.kind == Meaning::Kind::Variable) {
        const Variable& var = VariableAt(m.local, m.index, m.routine);
        if (var.dimensions > 0) {
            Fail(e.range.line, e.range.column,
                 "Массив «" + var.name + "» используется целиком: укажите индекс, например " +
                     var.name +
                     (var.dimensions == 1   ? "[i]."
                      : var.dimensions == 2 ? "[i, j]."
                                            : "[i, j, k]."));
        }
        if (var.record >= 0 && !wholeRecord) {
            WholeRecord(e, var.name, var.record);
        }
        if (var.file && !std::exchange(fileWanted_, false)) {
            Fail(e.range.line, e.range.column,
                 "«" + var.name +
                     "» — файловая переменная (text): её называют только в assign, reset, "
                     "rewrite, append, close, eof, eoln и первой в read и write, например "
                     "readln(" +
                     var.name + ", x).");
        }
        e.kind = Expr::Kind::Variable;
        e.variable = m.index;
        e.local = m.local;
        e.frameRoutine = m.routine;
        e.type = var.type;
        e.recordType = var.record;
        e.enumType = var.enumType;
        if (var.type == ValueType::Set) {
            SetShape(e, var.members);
        }
        return;
    }
    if (m.kind == Meaning::Kind::Routine) {
        callWholeRecord_ = wholeRecord;
        return UserCall(e, m.index, true); // a function without parameters
    }
    if (m.kind == Meaning::Kind::Type) {
        Fail(e.range.line, e.range.column, "«" + e.name + "» — имя типа, а здесь нужно значение.");
    }
    if (auto b = StandardFunction(
            lower, StandardKind::InputFunction)) { // eof, eoln, readkey: of the input
        return InputCall(e, *b);
    }
    if (auto b = StandardFunction(lower, StandardKind::Function)) {
        if (*b == Builtin::Random) { // a real from 0 up to 1
            e.kind = Expr::Kind::Call;
            e.builtin = Builtin::Random;
            e.type = ValueType::Real;
            e.wide = true; // Free Pascal's random is extended
            e.args.clear();
            return;
        }
        Fail(e.range.line, e.range.column,
             "Функции «" + e.name + "» нужен аргумент в скобках: " + e.name + "(x).");
    }
    if (const std::optional<int> colour = CrtColour(lower); colour && tree_.usesCrt) {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::Integer;
        e.value = Value::Integer(*colour);
        return;
    }
    if (lower == "maxint" || lower == "maxlongint" || lower == "pi") {
        e.kind = Expr::Kind::Literal;
        e.type = lower == "pi" ? ValueType::Real : ValueType::Integer;
        e.value = lower == "pi"       ? Value::Real(std::numbers::pi)
                  : lower == "maxint" ? Value::Integer(ShortInteger() ? 32767 : INT32_MAX)
                                      : Value::Integer(INT32_MAX); // longint in every mode
        e.wideValue = std::numbers::pi_v<long double>;             // Free Pascal's pi is extended
        e.wide = lower == "pi";
        return;
    }
    Undeclared(e);
}

void Checker::Element(Expr& e, bool wholeRecord) {
    if (WithField(e)) {
        return;
    }
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    if (m.kind != Meaning::Kind::Variable) {
        if (m.kind == Meaning::Kind::Constant) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — константа, у неё нет элементов.");
        }
        if (m.kind == Meaning::Kind::Routine) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — " +
                     (p_.routines[static_cast<std::size_t>(m.index)].function
                          ? "функция: её аргументы пишутся в круглых скобках, "
                          : "процедура: её аргументы пишутся в круглых скобках, ") +
                     e.name + "(x).");
        }
        Undeclared(e);
    }
    const Variable& var = VariableAt(m.local, m.index, m.routine);
    if (var.type == ValueType::String &&
        e.args.size() == static_cast<std::size_t>(var.dimensions) + 1) {
        return StringIndex(e, m);
    }
    if (var.dimensions == 0) {
        Fail(e.range.line, e.range.column, "«" + var.name + "» — не массив, у неё нет индексов.");
    }
    if (static_cast<int>(e.args.size()) != var.dimensions) {
        Fail(e.range.line, e.range.column,
             "У массива «" + var.name + "» " +
                 (var.dimensions == 1   ? "один индекс"
                  : var.dimensions == 2 ? "два индекса"
                                        : "три индекса") +
                 ", а указано " + std::to_string(e.args.size()) + ".");
    }
    for (std::size_t d = 0; d < e.args.size(); ++d) {
        Expr& index = *e.args[d];
        Expression(index);
        const ValueType wanted = var.charIndex[d] ? ValueType::Char : ValueType::Integer;
        if (index.type != wanted) {
            Fail(index.range.line, index.range.column,
                 std::string("Индекс массива «") + var.name + "» должен быть " +
                     (var.charIndex[d] ? "символом" : "целым") + ", а здесь " +
                     TypeName(index.type) + ".");
        }
    }
    if (var.record >= 0 && !wholeRecord) {
        WholeRecord(e, var.name + "[i]", var.record);
    }
    e.variable = m.index;
    e.local = m.local;
    e.frameRoutine = m.routine;
    e.type = var.type;
    e.recordType = var.record;
    e.enumType = var.enumType;
    if (var.type == ValueType::Set) {
        SetShape(e, var.members);
    }
}

// s[i], or a[k][i] of an array of strings: a character of the string.
void Checker::StringIndex(Expr& e, const Meaning& m) {
    const Variable& var = VariableAt(m.local, m.index, m.routine);
    auto index = std::move(e.args.back());
    e.args.pop_back();
    auto whole = std::make_unique<Expr>();
    whole->kind = var.dimensions > 0 ? Expr::Kind::Element : Expr::Kind::Variable;
    whole->name = e.name;
    whole->range = e.range;
    whole->args = std::move(e.args);
    if (var.dimensions > 0) {
        Element(*whole, false);
    } else {
        whole->variable = m.index;
        whole->local = m.local;
        whole->frameRoutine = m.routine;
        whole->type = ValueType::String;
    }
    Expression(*index);
    if (index->type != ValueType::Integer) {
        Fail(index->range.line, index->range.column, CharIndexNotInteger(index->type));
    }
    e.args.clear();
    e.args.push_back(std::move(whole));
    e.args.push_back(std::move(index));
    e.kind = Expr::Kind::CharAt;
    e.variable = m.index;
    e.local = m.local;
    e.frameRoutine = m.routine;
    e.type = ValueType::Char;
}

// Values of an enumeration are only compared, with values of the same one.
void Checker::EnumBinary(const Expr& e) {
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    const bool relation = e.op >= Op::Eq && e.op <= Op::Ge;
    if (!relation) {
        const Expr& x = l.enumType >= 0 ? l : r;
        Fail(e.opLine, e.opColumn,
             "Значения перечисления " + EnumName(x.enumType) +
                 " не складываются и не вычитаются: следующее даёт succ(...), предыдущее — "
                 "pred(...), номер — ord(...).");
    }
    if (l.enumType != r.enumType) {
        SameEnum(l.enumType, r, e.opLine, e.opColumn, "Слева от сравнения");
    }
}

// shl and shr are done in the width of the left side's type, as Free Pascal does them on
// x86_64: a variable, element, field or function of integer, shortint, smallint or a signed
// subrange in 32 bits with a sign, of byte, word, cardinal or a subrange stored in them in
// 32 without; a constant, any other expression, int64 in
// 64 (so i shl 31 of an integer 1 is -2147483648, 1 shl 40 is 1099511627776).
void Checker::ShiftWidth(Expr& e) {
    const Expr& l = *e.args[0];
    const bool declared =
        ((l.kind == Expr::Kind::Variable || l.kind == Expr::Kind::Element) && l.variable >= 0) ||
        l.kind == Expr::Kind::Field || (l.kind == Expr::Kind::Call && l.routine >= 0);
    if (!declared) {
        return;
    }
    const auto range = DeclaredRange(l);
    const bool shl = e.op == Op::Shl;
    if (!range) {
        e.op = shl ? Op::Shl32 : Op::Shr32;
    } else if (range->first == 0 && range->second == INT64_MAX) {
        e.op = shl ? Op::ShlQ : Op::Shr;
    } else if (range->first >= 0 && (range->second <= 65535 ||
                                     (range->second > INT32_MAX &&
                                      range->second <= static_cast<std::int64_t>(UINT32_MAX)))) {
        // Stored unsigned (byte, word, cardinal and the subranges kept in them): 32 bits
        // without a sign, so a byte 200 shl 24 is 3355443200.
        e.op = shl ? Op::Shl32U : Op::Shr32U;
    } else if (FitsInteger(range->first) && FitsInteger(range->second)) {
        e.op = shl ? Op::Shl32 : Op::Shr32;
    }
}

// + of strings and chars joins them; comparisons compare them (a char as a string of one).
void Checker::TextBinary(Expr& e) {
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    const bool relation = e.op >= Op::Eq && e.op <= Op::Ge;
    if (IsText(l.type) && IsText(r.type) && (relation || e.op == Op::Add)) {
        e.type = relation ? ValueType::Boolean : ValueType::String;
        return;
    }
    if ((l.type == ValueType::Char || r.type == ValueType::Char) &&
        (l.type == ValueType::Integer || r.type == ValueType::Integer)) {
        Fail(e.opLine, e.opColumn,
             "Символ и число не складываются и не сравниваются: код символа c — ord(c), "
             "символ с кодом n — chr(n).");
    }
    Fail(e.opLine, e.opColumn,
         "Операция не подходит к значениям: " + std::string(TypeName(l.type)) + " и " +
             TypeName(r.type) +
             (IsText(l.type) && IsText(r.type) ? ". Строки соединяются знаком «+» и сравниваются."
                                               : "."));
}

void Checker::Binary(Expr& e) {
    Expr& l = *e.args[0];
    Expr& r = *e.args[1];
    Expression(l);
    Expression(r);
    if (l.type == ValueType::Set || r.type == ValueType::Set || e.op == Op::In) {
        return SetBinary(e);
    }
    if (IsText(l.type) || IsText(r.type)) {
        return TextBinary(e);
    }
    if (l.enumType >= 0 || r.enumType >= 0) {
        EnumBinary(e);
    }
    e.type = BinaryType(e.op, l.type, r.type);
    if (e.type == ValueType::Integer && (e.op == Op::Shl || e.op == Op::Shr)) {
        ShiftWidth(e);
    }
    if (e.type != ValueType::String) {
        // With a constant such as 0.1, arithmetic and comparisons are made in extended
        // precision, as Free Pascal makes them.
        const bool arithmetic =
            e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::RealDiv;
        if ((l.wide || r.wide) && (arithmetic || (e.op >= Op::Eq && e.op <= Op::Ge))) {
            e.wide = true;
        }
        // Single with single or an integer stays single; with a double it is double.
        const auto singleOrInteger = [](const Expr& x) {
            return x.single || x.type == ValueType::Integer;
        };
        e.single = arithmetic && !e.wide && e.type == ValueType::Real && (l.single || r.single) &&
                   singleOrInteger(l) && singleOrInteger(r);
        e.rightFirst = RealOperation(e) && Registers(r) > Registers(l) && HasEffect(r);
        return;
    }
    const bool relation = e.op >= Op::Eq && e.op <= Op::Ge;
    const bool logic = e.op == Op::And || e.op == Op::Or || e.op == Op::Xor;
    if (relation && (l.type == ValueType::Boolean) != (r.type == ValueType::Boolean)) {
        Fail(e.opLine, e.opColumn,
             "Логическое значение нельзя сравнивать с числом. Если это условие вида "
             "«a > 0 and b > 0», возьмите сравнения в скобки: (a > 0) and (b > 0).");
    }
    if (logic) {
        Fail(e.opLine, e.opColumn,
             "and, or и xor соединяют условия (или целые числа), а здесь " +
                 std::string(TypeName(l.type)) + " и " + TypeName(r.type) +
                 ". Сравнения берите в скобки: (a > 0) and (b > 0).");
    }
    if (e.op == Op::Div || e.op == Op::Mod) {
        Fail(e.opLine, e.opColumn,
             std::string(e.op == Op::Div ? "div" : "mod") +
                 " работает только с целыми числами; для вещественного деления есть «/».");
    }
    Fail(e.opLine, e.opColumn,
         "Операция не подходит к значениям: " + std::string(TypeName(l.type)) + " и " +
             TypeName(r.type) + ".");
}

// Arithmetic or a comparison worked out on reals.
bool Checker::RealOperation(const Expr& e) {
    if (e.kind != Expr::Kind::Binary || e.args.size() != 2) {
        return false;
    }
    const bool arithmetic =
        e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::RealDiv;
    const bool relation = e.op >= Op::Eq && e.op <= Op::Ge;
    return (arithmetic || relation) && (e.args[0]->type == ValueType::Real ||
                                        e.args[1]->type == ValueType::Real || e.op == Op::RealDiv);
}

// How many registers Free Pascal's code for x86_64 takes for a real expression: a value
// (a variable, a constant, a call, an integer made real) one, an operation on reals one
// more than the larger of its operands', a standard function as many as its argument.
int Checker::Registers(const Expr& e) {
    if (RealOperation(e)) {
        return std::max(Registers(*e.args[0]), Registers(*e.args[1])) + 1;
    }
    if ((e.kind == Expr::Kind::Unary || (e.kind == Expr::Kind::Call && e.routine < 0)) &&
        !e.args.empty()) {
        int most = 1; // a standard function, sin(x), works where its argument is
        for (const auto& a : e.args) {
            most = std::max(most, Registers(*a));
        }
        return most;
    }
    return 1;
}

// Whether working e out can change what the rest sees: a call of the program's own
// function, random, readkey, ioresult (it clears the error it gives).
bool Checker::HasEffect(const Expr& e) {
    if (e.kind == Expr::Kind::Call &&
        (e.routine >= 0 || e.builtin == Builtin::Random || e.builtin == Builtin::ReadKey ||
         e.builtin == Builtin::IOResult)) {
        return true;
    }
    if (e.owner && HasEffect(*e.owner)) {
        return true;
    }
    return std::any_of(e.args.begin(), e.args.end(),
                       [](const auto& a) { return a && HasEffect(*a); });
}

} // namespace rowswap::pascal::checker
