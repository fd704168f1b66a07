// The standard routines: crt, input, math, sysutils, low and high, strings and files.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// A name of crt that is not supported, where the program has no name of its own like it.
void Checker::RefuseUnsupportedCrt(const Expr& e, const std::string& lower) {
    // A name of any other kind passes through quietly. Undeclared calls this before it looks for a
    // later declaration, so for a refused crt word this message wins over the one about an
    // undeclared name.
    if (const StandardName* n = FindStandard(lower);
        n != nullptr && n->kind == StandardKind::Refused) {
        Fail(e.range.line, e.range.column,
             "«" + e.name + "» — " + std::string(n->refusedAs) +
                 " модуля crt, она здесь не поддерживается: из crt можно clrscr, clreol, "
                 "gotoxy, delay, textcolor и textbackground с цветами, cursoron, cursoroff, "
                 "sound, nosound, readkey и keypressed.");
    }
}

// A standard function of that kind, by its name (lower case).
std::optional<Builtin> Checker::StandardFunction(const std::string& lower, StandardKind kind) {
    // The kind must match as well as the name, so a caller asking for one kind of function never
    // gets one of another kind.
    const StandardName* n = FindStandard(lower);
    if (n == nullptr || n->kind != kind) {
        return std::nullopt;
    }
    return n->function;
}

// eof, eoln, readkey, keypressed: a function of the input without arguments.
void Checker::InputCall(Expr& e, Builtin b) {
    // What the call may look like and what it returns come from its table entry; its unit decides
    // whether a file argument is possible at all.
    const StandardName& standard = StandardOf(b);
    const bool crt = standard.unit == StandardUnit::Crt;
    if (crt && !tree_.usesCrt) {
        Fail(e.range.line, e.range.column, UsesNeeded(e.name, standard));
    }
    // FileArgument also resolves the argument in place, so it is asked only when there is exactly
    // one and the function is not of crt. The order of the tests matters: args[0] does not exist
    // for a bare eof.
    const bool ofFile = !crt && e.args.size() == 1 && FileArgument(*e.args[0]);
    // eof and eof(f) get past this; eof(n) of an integer n and eof(f, g) do not.
    if (!e.args.empty() && !ofFile) {
        Fail(e.range.line, e.range.column,
             "«" + LowerCase(e.name) +
                 (crt ? "» пишется без скобок и аргументов."
                      : "» пишется без скобок (о входных данных) или с одной файловой "
                        "переменной: " +
                            LowerCase(e.name) + "(f)."));
    }
    // The standard input and output become literals in FileArgument, and TypedFileOf gives null
    // for a literal, so they count as text files here.
    const bool typed = ofFile && TypedFileOf(*e.args[0]);
    // A call with no file at all is also not typed, so a bare filesize is refused by this same
    // test.
    if ((b == Builtin::FileSize || b == Builtin::FilePos) && !typed) {
        Fail(e.range.line, e.range.column,
             "«" + LowerCase(e.name) +
                 "» бывает только у типизированного файла (var f: file of integer): у "
                 "текстового файла нет номеров записей.");
    }
    // Only eof, filesize and filepos make sense for a typed file: eoln(f) of a file of integer
    // stops here, eof(f) goes on.
    if (typed && b != Builtin::Eof && b != Builtin::FileSize && b != Builtin::FilePos) {
        Fail(e.range.line, e.range.column,
             "«" + LowerCase(e.name) +
                 "» бывает только у текстового файла: у типизированного нет строк, его конец "
                 "проверяют через eof(f).");
    }
    // The name becomes a call in place. Its arguments are kept, so the file of eof(f) stays in
    // args[0], already resolved.
    e.kind = Expr::Kind::Call;
    e.builtin = b;
    // Any result rule other than Char and Integer ends as boolean, so a new function of the input
    // with another result needs its own branch here.
    e.type = standard.result == ResultRule::Char      ? ValueType::Char
             : standard.result == ResultRule::Integer ? ValueType::Integer
                                                      : ValueType::Boolean;
    // The flag is only ever raised here, never lowered: one call that needs the input is enough.
    // Run clears it at the end if the standard input was assigned to a file.
    p_.readsInput =
        p_.readsInput || (b != Builtin::KeyPressed && b != Builtin::IOResult && !ofFile);
}

// Checks the unit, then the number of arguments, then each argument's type, and stops at the first
// failure. The value's type can be settled only after that, because it depends on the types of the
// arguments.
void Checker::MathCall(Expr& e, Builtin b) {
    const std::string lower = LowerCase(e.name);
    if (!tree_.usesMath) {
        Fail(e.range.line, e.range.column, UsesNeeded(e.name, StandardOf(b)));
    }
    // The table must give a fixed count of one or two for these functions: the message knows only
    // those two, and a negative count, which TextCall reads as no upper limit, would turn into a
    // huge number in this cast.
    const auto count = static_cast<std::size_t>(StandardOf(b).maxArguments);
    if (e.args.size() != count) {
        Fail(e.range.line, e.range.column,
             FunctionArguments(e.name, count == 1 ? "один аргумент" : "два аргумента",
                               e.args.size()));
    }
    // An argument has no settled type until Expression has been through it, so the test of the
    // type must follow the call.
    for (auto& a : e.args) {
        Expression(*a);
        if (a->type != ValueType::Integer && a->type != ValueType::Real) {
            Fail(a->range.line, a->range.column,
                 "Функция «" + e.name + "» не принимает логическое значение.");
        }
    }
    e.builtin = b;
    e.type = count == 2 ? BuiltinType2(b, e.args[0]->type, e.args[1]->type)
                        : BuiltinType(b, e.args[0]->type);
    // The math unit's float is extended; max and min are of their arguments' type (with an
    // extended one, extended).
    const bool anyWide =
        std::any_of(e.args.begin(), e.args.end(), [](const auto& a) { return a->wide; });
    // An integer result is never wide. For a function not named here the arguments decide: max(x,
    // y) of two ordinary reals stays ordinary, and one extended argument makes the result
    // extended.
    e.wide = e.type == ValueType::Real &&
             (b == Builtin::Tan || b == Builtin::Log10 || b == Builtin::Log2 ||
              b == Builtin::Power || IsMoreMath(b) || anyWide);
}

// The functions of sysutils: their arguments and the type of the value.
void Checker::SysutilsCall(Expr& e, Builtin b) {
    // The unit is asked for before the arguments are looked at, so a program without it hears
    // about the missing uses first, whatever else is wrong in the call.
    if (!tree_.usesSysutils) {
        Fail(e.range.line, e.range.column, UsesNeeded(e.name, StandardOf(b)));
    }
    e.builtin = b;
    if (b == Builtin::Format) {
        // With the bracketed list, args[0] is the format and the rest are its values. Without the
        // list only a lone format string passes: Format('abc') is accepted, while Format('%d', n)
        // has two arguments and no list and is refused.
        if (e.args.empty() || (!e.list && e.args.size() != 1)) {
            Fail(e.range.line, e.range.column,
                 "Format пишется так: Format('%d и %s', [n, s]) — строка формата, затем "
                 "значения в квадратных скобках.");
        }
        for (auto& a : e.args) {
            Expression(*a);
            // A record is recognised by its recordType, not by its type, so it needs a test of its
            // own.
            if (a->type == ValueType::Boolean || a->recordType >= 0) {
                Fail(a->range.line, a->range.column,
                     "В Format можно выводить числа, строки и символы, а здесь " +
                         std::string(TypeName(a->type)) + ".");
            }
        }
        // The loop above also lets a number through as the first argument, since it treats the
        // format and the values alike; the format has to be text.
        if (!IsText(e.args[0]->type)) {
            Fail(e.args[0]->range.line, e.args[0]->range.column,
                 "Первый аргумент Format — строка формата, например '%d', а здесь " +
                     std::string(TypeName(e.args[0]->type)) + ".");
        }
        e.type = ValueType::String;
        // Format must leave here: the functions below take exactly one argument, and its values
        // would be counted as too many.
        return;
    }
    if (e.args.size() != 1) {
        Fail(e.range.line, e.range.column,
             FunctionArguments(e.name, "один аргумент", e.args.size()));
    }
    Expr& a = *e.args[0];
    Expression(a);
    const bool number = b == Builtin::IntToStr || b == Builtin::FloatToStr;
    // FloatToStr takes an integer as well as a real, but IntToStr takes no real: IntToStr(2.5)
    // fails below, with a hint naming FloatToStr. All the others want a string or a character.
    const bool fits = b == Builtin::IntToStr ? a.type == ValueType::Integer
                      : b == Builtin::FloatToStr
                          ? (a.type == ValueType::Integer || a.type == ValueType::Real)
                          : IsText(a.type);
    if (!fits) {
        Fail(a.range.line, a.range.column,
             "Функция «" + e.name + "» принимает " +
                 (b == Builtin::IntToStr     ? "целое число"
                  : b == Builtin::FloatToStr ? "число"
                                             : "строку") +
                 ", а здесь " + TypeName(a.type) + "." +
                 (b == Builtin::IntToStr && a.type == ValueType::Real
                      ? " Вещественное переводит в строку FloatToStr."
                      : ""));
    }
    // Apart from the two conversions to a number, every function that reaches this line gives a
    // string.
    e.type = number                     ? ValueType::String
             : b == Builtin::StrToInt   ? ValueType::Integer
             : b == Builtin::StrToFloat ? ValueType::Real
                                        : ValueType::String;
    e.wide = b == Builtin::StrToFloat; // extended, as there
}

// The values of an ordinal type by its name, or nothing.
std::optional<Variable> Checker::OrdinalType(const std::string& lower) const {
    // The integer branches set only the range and leave the type at Variable's default, so they
    // count on that default being integer.
    Variable v;
    // The program's own types are looked up first, so a declared type hides a built-in one of the
    // same name. A type found here need not be ordinal: BoundType drops records, reals and sets
    // afterwards.
    if (auto named = types_.find(lower); named != types_.end()) {
        v = named->second;
    } else if (lower == "integer" || lower == "longint") {
        v.ranged = true;
        v.from = INT32_MIN;
        v.to = INT32_MAX;
    } else if (lower == "char") {
        // No range is stored for char and boolean; Bound supplies their limits itself.
        v.type = ValueType::Char;
    } else if (lower == "boolean") {
        v.type = ValueType::Boolean;
    } else if (const auto range = SmallIntegerRange(lower)) {
        v.ranged = true;
        v.from = range->first;
        v.to = range->second;
    } else {
        return std::nullopt;
    }
    return v;
}

// low(a), high(a), length(a) of an open array: 0, its variable high(a), high(a) + 1.
// `e` becomes `base + 1` or `base - 1`, an integer worked out at the call's place: length(a) of
// an open array from its high, high(a) of a dynamic one from its length.
void PlusOrMinusOne(Expr& e, std::unique_ptr<Expr> base, Op op, const SourceRange& range) {
    // The caller must hand over `e` with its arguments already cleared, since the two operands are
    // appended: anything left in the list would stand before them and be taken for an operand.
    auto one = std::make_unique<Expr>();
    one->kind = Expr::Kind::Literal;
    one->type = ValueType::Integer;
    one->value = Value::Integer(1);
    one->range = range;
    e.kind = Expr::Kind::Binary;
    e.op = op;
    e.type = ValueType::Integer;
    e.depth = 2;
    // The operator is not written in the source, so it takes the place of the call.
    e.opLine = range.line;
    e.opColumn = range.column;
    e.args.push_back(std::move(base));
    e.args.push_back(std::move(one));
}

// The size of an open array is known only when the routine is called, so the bounds are read from
// a hidden variable that goes with the parameter. For an array of five elements that variable
// holds 4: high(a) reads 4 and length(a) works out 4 + 1 = 5.
void Checker::OpenBound(Expr& e, const Meaning& m, const std::string& lower) {
    const Variable& v = VariableAt(m.local, m.index, m.routine);
    const SourceRange range = e.range;
    // The argument can go now: `v` belongs to the program's tables and not to this node, and the
    // name and range needed below are taken from `v` and from the copy.
    e.args.clear();
    if (lower == "low") {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::Integer;
        e.value = Value::Integer(0);
        return;
    }
    auto high = std::make_unique<Expr>();
    high->kind = Expr::Kind::Variable;
    high->type = ValueType::Integer;
    high->name = "high(" + v.name + ")";
    high->range = range;
    // The hidden variable lies in the same frame as the array. frameRoutine names the enclosing
    // routine that owns it, or is -1 when the array belongs to the routine being checked;
    // VariableAt reads the pair the same way.
    high->local = true;
    high->variable = v.highVar;
    high->frameRoutine = m.routine;
    if (lower == "high") {
        // The whole node is replaced, its place in the source included, which is why `high` was
        // given the call's range first.
        e = std::move(*high);
        return;
    }
    PlusOrMinusOne(e, std::move(high), Op::Add, range);
}

// The type low(x) or high(x) asks about: a variable's (integer ranged over its 32 bits), a
// type named, a string's; else the call is refused.
Variable Checker::BoundType(const Expr& a, const Meaning& m, bool high) {
    const std::string lower = LowerCase(a.name);
    std::optional<Variable> t;
    if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Variable) {
        // A copy is taken, so giving a plain integer its limits below does not turn the declared
        // variable into a ranged one.
        t = VariableAt(m.local, m.index, m.routine);
        // A plain integer carries no range of its own; without this Bound would read limits that
        // were never set. With it low(n) is -2147483648 and high(n) is 2147483647.
        if (!t->ranged && t->type == ValueType::Integer) {
            t->ranged = true;
            t->from = INT32_MIN;
            t->to = INT32_MAX;
        }
    } else if (a.kind == Expr::Kind::Name &&
               (m.kind == Meaning::Kind::Type || m.kind == Meaning::Kind::None)) {
        if (lower == "qword") {
            Fail(a.range.line, a.range.column,
                 std::string(high ? "high" : "low") +
                     "(qword): qword здесь хранит числа от 0 до 9223372036854775807 (как "
                     "int64 без отрицательных), а не до 18446744073709551615, как в Free "
                     "Pascal.");
        }
        t = OrdinalType(lower);
    }
    // These types have no first and last value, so they are treated like a name that was not
    // found. A string is let through, because Bound answers for it separately.
    if (t && (t->record >= 0 || t->type == ValueType::Real || t->type == ValueType::Set)) {
        t.reset();
    }
    if (!t) {
        // A name that means nothing gets the usual message for an undeclared one, with its
        // suggestion. Standard words and real are known names that merely have no bounds, so they
        // get the message below, as does an argument that is not a bare name.
        if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None && !IsStandardName(lower) &&
            lower != "real") {
            Undeclared(a);
        }
        Fail(a.range.line, a.range.column,
             std::string("«") + (high ? "high" : "low") +
                 "» даёт границы массива или порядкового типа (integer, char, boolean, "
                 "byte, диапазона), а «" +
                 a.name + "» — не они.");
    }
    return *t;
}

// low, high and length of an array (its first index, of a row m[i] its second), of an
// ordinal variable's type or of a type named: worked out here, a constant of the index's
// type.
void Checker::Bound(Expr& e, const std::string& lower) {
    // The order of the cases matters. Open arrays, dynamic arrays and rows leave first, since
    // their sizes are not fixed when the program is checked. A string's length is left for
    // TextCall. All that remains gives a constant, and the call is turned into a literal at the
    // end.
    if (e.args.size() != 1) {
        Fail(e.range.line, e.range.column,
             FunctionArguments(e.name, "один аргумент", e.args.size()));
    }
    Expr& a = *e.args[0];
    const bool high = lower == "high";
    ValueType type = ValueType::Integer;
    std::int64_t value = 0;
    const std::string argLower = LowerCase(a.name);
    // Only a bare name is looked up; for anything else the empty meaning makes the tests for a
    // variable fail, so its index is not used.
    const Meaning m = a.kind == Expr::Kind::Name ? Lookup(argLower) : Meaning{};
    if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Variable &&
        VariableAt(m.local, m.index, m.routine).open) {
        return OpenBound(e, m, lower);
    }
    if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Variable &&
        VariableAt(m.local, m.index, m.routine).dynamic) {
        return DynamicBound(e, m, lower);
    }
    if (Row(a)) { // length(m[i]): its length cell, read
        if (lower == "low") {
            e.kind = Expr::Kind::Literal;
            e.type = ValueType::Integer;
            e.value = Value::Integer(0);
            e.args.clear();
            return;
        }
        // The row is taken out of e.args before `e` is overwritten: assigning straight from an
        // argument would destroy the list that owns it in the middle of the move.
        auto row = std::move(e.args[0]);
        if (lower == "length") {
            e = std::move(*row);
            return;
        }
        // The last index is one less than the length: for a row of 4 elements high(m[i]) is 4 - 1
        // = 3.
        auto one = std::make_unique<Expr>();
        one->kind = Expr::Kind::Literal;
        one->type = ValueType::Integer;
        one->value = Value::Integer(1);
        one->range = e.range;
        // Moving the row out left an empty pointer in the list. Without the clear it would become
        // the first operand.
        e.args.clear();
        e.kind = Expr::Kind::Binary;
        e.op = Op::Sub;
        e.type = ValueType::Integer;
        e.depth = 2;
        e.opLine = e.range.line;
        e.opColumn = e.range.column;
        e.args.push_back(std::move(row));
        e.args.push_back(std::move(one));
        return;
    }
    if (const Variable* v = ArrayArgument(a)) {
        // The number of indices already given is the dimension asked about. With m: array[1..3,
        // 0..4], high(m) has d = 0 and gives 3, while high(m[i]) has d = 1 and gives 4.
        const int d = a.kind == Expr::Kind::Element ? static_cast<int>(a.args.size()) : 0;
        for (int k = 0; k < d; ++k) {
            Expression(*a.args[static_cast<std::size_t>(k)]); // checked, never used
        }
        // A length is an integer whatever the index type is, so only low and high take the type
        // char: for array['a'..'z'] the length is the number 26, but high is the character 'z'.
        if (lower == "length") {
            value = v->Extent(d);
        } else {
            value = high ? v->high[d] : v->low[d];
            type = v->charIndex[d] ? ValueType::Char : ValueType::Integer;
        }
    } else if (lower == "length") {
        // The node is left just as it was, still a call with its argument, so that it can be
        // checked as a function on strings.
        return; // a string's: TextCall
    } else if (const Variable t = BoundType(a, m, high); t.dimensions > 0) {
        value = high ? t.high[0] : t.low[0]; // low(TRow): an array type's first index
        type = t.charIndex[0] ? ValueType::Char : ValueType::Integer;
    } else if (t.type == ValueType::String) {
        // high of a string is its declared capacity, not its present length: 20 for a string[20].
        if (!high) {
            Fail(a.range.line, a.range.column,
                 "low строки не поддерживается: символы строки нумеруются с 1.");
        }
        value = t.maxLength;
    } else if (t.type == ValueType::Char || t.type == ValueType::Boolean) {
        type = t.type;
        // A character runs from 0 to 255 and a boolean from 0 to 1; low is 0 for both.
        value = high ? (t.type == ValueType::Char ? 255 : 1) : 0;
    } else {
        value = high ? t.to : t.from;
        // The bound of an enumeration stays a value of that enumeration, so it still matches
        // variables of its type and not just any integer.
        e.enumType = t.enumType;
    }
    e.kind = Expr::Kind::Literal;
    e.type = type;
    e.value = Value::Integer(value);
    // A literal character carries its text beside its code: for the code 122 the text is the
    // single byte "z".
    if (type == ValueType::Char) {
        e.text = std::string(1, static_cast<char>(value));
    }
    // This has to come last: `a` refers to the argument inside this list and is gone once the list
    // is cleared.
    e.args.clear();
}

// The functions on chars and strings: their arguments and the type of the value.
void Checker::TextCall(Expr& e, Builtin b) {
    // Checks the number of arguments, resolves them all, then lets each function state what it
    // needs of each one. The type of the value is set case by case, since for some functions it
    // follows the first argument.
    e.builtin = b;
    const std::size_t n = e.args.size();
    const StandardName& standard = StandardOf(b);
    const auto fewest = static_cast<std::size_t>(standard.minArguments);
    const auto wanted = static_cast<std::size_t>(standard.maxArguments);
    // A negative maximum in the table means no upper limit. It is tested before `wanted` is
    // compared, because the cast has already made a meaningless number of it.
    if (n < fewest || (standard.maxArguments >= 0 && n > wanted)) {
        Fail(e.range.line, e.range.column,
             FunctionArguments(e.name,
                               standard.maxArguments < 0
                                   ? std::string("хотя бы один аргумент")
                                   : CountOf(wanted, "аргумент", "аргумента", "аргументов"),
                               n));
    }
    for (auto& a : e.args) {
        Expression(*a);
    }
    // Stops at argument `k` unless `ok` holds, placing the error at that argument and not at the
    // call, so in a long list the reader is led to the wrong one.
    const auto need = [&](std::size_t k, bool ok, const char* what) {
        if (!ok) {
            const Expr& a = *e.args[k];
            Fail(a.range.line, a.range.column,
                 "Функции «" + e.name + "» нужен" + what + ", а здесь " + TypeName(a.type) + ".");
        }
    };
    // There must be a first argument, so every function handled here needs a minimum of at least
    // one in the table.
    const ValueType t0 = e.args[0]->type;
    switch (b) {
    case Builtin::Ord:
        need(0, t0 == ValueType::Char || t0 == ValueType::Integer || t0 == ValueType::Boolean,
             " символ, целое или логическое значение");
        e.type = ValueType::Integer;
        return;
    case Builtin::Chr:
        if (e.text == "char") { // char(…), a cast: of a character, the character itself
            if (t0 == ValueType::Char) {
                // The character is moved to a pointer of its own first, since overwriting `e` also
                // frees the list it came from.
                std::unique_ptr<Expr> inner = std::move(e.args[0]);
                e = std::move(*inner);
                return;
            }
            if (t0 != ValueType::Integer) {
                const Expr& a = *e.args[0];
                Fail(a.range.line, a.range.column,
                     std::string("В char(…) нужен целый код символа, а здесь ") + TypeName(a.type) +
                         ".");
            }
        }
        need(0, t0 == ValueType::Integer, " целый код символа");
        e.type = ValueType::Char;
        return;
    case Builtin::Succ:
    case Builtin::Pred:
        need(0, t0 == ValueType::Char || t0 == ValueType::Integer, " символ или целое");
        e.type = t0;
        e.enumType = e.args[0]->enumType; // checked against its values when run
        if (const auto range = DeclaredRange(*e.args[0]); range && t0 == ValueType::Integer) {
            e.from = range->first; // succ(b) of a byte is a byte: 255 has none
            e.to = range->second;
            // The range is kept under the address of this node, so the entry can be found only
            // while the node stays where it is; moving the expression elsewhere would lose it.
            ranges_[&e] = *range;
        }
        return;
    case Builtin::Upcase:
    case Builtin::Lowercase:
        need(0, IsText(t0), " символ или строка");
        // upcase of a character is a character and upcase of a string is a string.
        e.type = t0;
        return;
    case Builtin::Length:
        need(0, IsText(t0), "а строка");
        e.type = ValueType::Integer;
        return;
    case Builtin::Copy:
        need(0, IsText(t0), "а строка");
        // Goes up to the number of arguments given, not to a fixed one, so it stays right for
        // whatever counts the table allows.
        for (std::size_t k = 1; k < n; ++k) {
            need(k, e.args[k]->type == ValueType::Integer, " целый номер или длина");
        }
        e.type = ValueType::String;
        return;
    case Builtin::Pos:
        need(0, IsText(t0), "а строка");
        need(1, IsText(e.args[1]->type), "а строка");
        e.type = ValueType::Integer;
        return;
    default: // concat
        // As the default case, this also takes any function without a case of its own: a new text
        // function must get one, or it will be checked as a joining of strings.
        for (std::size_t k = 0; k < n; ++k) {
            need(k, IsText(e.args[k]->type), "ы строки");
        }
        e.type = ValueType::String;
        return;
    }
}

// delete(s, i, n), insert(t, s, i), val(s, x, code), str(x:w:d, s): steps that change
// their string or number variables.
void Checker::StringProcedure(Stmt& s, int loop) {
    // Arguments that are only read go through Expression, and those the procedure changes go
    // through Target, which settles whether they may be written. The helpers below pair each of
    // these with its test of the type, so each branch reads as the list of the procedure's
    // arguments.
    const std::string name(StandardOf(s.procedure).name);
    const auto integer = [&](Expr& a, const char* what) {
        Expression(a);
        if (a.type != ValueType::Integer) {
            Fail(a.range.line, a.range.column,
                 std::string(what) + " в «" + name + "» должен быть целым, а здесь " +
                     TypeName(a.type) + ".");
        }
    };
    const auto text = [&](Expr& a) {
        Expression(a);
        if (!IsText(a.type)) {
            Fail(a.range.line, a.range.column,
                 "В «" + name + "» здесь нужна строка, а не " + TypeName(a.type) + ".");
        }
    };
    // The test is a plain function pointer, which the lambdas below convert to because they
    // capture nothing; one that captures a variable would not fit.
    const auto target = [&](Expr& a, bool (*ok)(ValueType), const char* what) {
        Target(a, "изменять");
        if (!ok(a.type)) {
            Fail(a.range.line, a.range.column,
                 "«" + name + "» записывает сюда " + what + ", а «" + a.name + "» — " +
                     PascalType(a.type) + ".");
        }
    };
    static const auto isString = [](ValueType t) { return t == ValueType::String; };
    static const auto isInteger = [](ValueType t) { return t == ValueType::Integer; };
    static const auto isNumber = [](ValueType t) {
        return t == ValueType::Integer || t == ValueType::Real;
    };
    std::vector<std::unique_ptr<Expr>>& a = s.arguments;
    // str is stored differently from the others: its number, with the optional width and decimals,
    // is in writeArgs[0] and the string it fills is in s.target. The others keep everything in
    // s.arguments.
    if (s.procedure == Procedure::Str) {
        WriteArg& x = s.writeArgs[0];
        Expression(*x.value);
        if (!isNumber(x.value->type)) {
            Fail(x.value->range.line, x.value->range.column,
                 "str переводит в строку число, а здесь " + std::string(TypeName(x.value->type)) +
                     ".");
        }
        // Both fields may be absent, so a null is skipped; each one present must be an integer.
        for (Expr* f : {x.width.get(), x.decimals.get()}) {
            if (f != nullptr) {
                integer(*f, "Формат");
            }
        }
        // For an integer n, str(n:5, s) is accepted and str(n:5:2, s) is refused.
        if (x.decimals && x.value->type != ValueType::Real) {
            Fail(x.decimals->range.line, x.decimals->range.column,
                 "Знаки после запятой (:w:d) бывают только у вещественных чисел.");
        }
        target(*s.target, isString, "строку");
    } else {
        const auto wanted = static_cast<std::size_t>(StandardOf(s.procedure).maxArguments);
        // The branches below index a[0] to a[2] without looking again, so this count must be
        // checked first and must be three for each of these procedures. s.target serves only to
        // place the error.
        if (a.size() != wanted) {
            Fail(s.target->range.line, s.target->range.column,
                 "У «" + name + "» три аргумента, а указано " + std::to_string(a.size()) + ".");
        }
        if (s.procedure == Procedure::Delete) {
            target(*a[0], isString, "строку");
            integer(*a[1], "Номер символа");
            integer(*a[2], "Число символов");
        } else if (s.procedure == Procedure::Insert) {
            // Here the changed string comes second, after the text put into it; in delete it comes
            // first.
            text(*a[0]);
            target(*a[1], isString, "строку");
            integer(*a[2], "Номер символа");
        } else { // val
            text(*a[0]);
            target(*a[1], isNumber, "число");
            // A variable of an enumeration has the type integer and passes isNumber, so it has to
            // be turned away separately.
            if (a[1]->enumType >= 0) {
                Fail(a[1]->range.line, a[1]->range.column,
                     "«val» в значение перечисления (по его имени) здесь не поддерживается: "
                     "val читает только числа.");
            }
            target(*a[2], isInteger, "целый код ошибки");
        }
    }
    // The statement is given its final kind only when all its arguments have passed, and only then
    // does it get a step site.
    s.kind = Stmt::Kind::Strings;
    AddSite(s, StepKind::Call, loop);
}

// A number type's name used as a cast, int64(a) * b, longint(c): said as such.
void Checker::RefuseTypeCast(const Expr& e, const std::string& lower) {
    // char is not in this list because char(…) is accepted as a cast and handled in TextCall.
    static constexpr std::string_view kNumberTypes[] = {
        "integer", "longint",  "int64", "byte",   "word",   "shortint", "smallint", "cardinal",
        "qword",   "longword", "real",  "double", "single", "extended", "boolean"};
    for (const std::string_view type : kNumberTypes) {
        if (lower == type) {
            Fail(e.range.line, e.range.column,
                 "Приведение типа " + e.name +
                     "(…) не поддерживается: присвойте значение переменной нужного типа "
                     "(var t: int64; t := a; t * b); код символа даёт ord(c), целое из "
                     "вещественного — trunc(x) или round(x).");
        }
    }
}

// The routines of files beyond text files read and written in order: said as such.
void Checker::RefuseFileRoutine(const Expr& e, const std::string& lower) {
    // Like the refusal of crt names, this returns quietly for other names, and Undeclared then
    // goes on to its own search.
    if (lower == "erase" || lower == "rename") {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» не поддерживается: программа не удаляет и не переименовывает файлы "
                 "(в окне она вообще не меняет диск).");
    }
    if (lower == "blockread" || lower == "blockwrite" || lower == "fileexists") {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» не поддерживается: файл читается и пишется через read и write — текстовый "
                 "(text) или типизированный (file of …).");
    }
}

// A file named first in a file procedure, eof, eoln, read or write: a text variable, or
// input or output. Whether `e` names one (if not, it is left as it is).
bool Checker::FileArgument(Expr& e) {
    if (e.kind != Expr::Kind::Name) {
        return false;
    }
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).file) {
        // The flag tells Expression that a bare file variable is expected. It must be lowered at
        // once, or the next expression would be checked under the same allowance. If Expression
        // throws, the flag stays up, but the first error ends the whole check.
        fileWanted_ = true;
        Expression(e);
        fileWanted_ = false;
        return e.kind == Expr::Kind::Variable;
    }
    // input and output mean the standard files only when the program has no meaning of its own for
    // the name. They become literals whose value tells which of the two is meant, so later code
    // must look at the kind before treating a file as a variable.
    if (m.kind == Meaning::Kind::None && (lower == "input" || lower == "output")) {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::String;
        e.value = Value::Integer(lower == "input" ? kStandardInput : kStandardOutput);
        return true;
    }
    return false;
}

// To be asked after FileArgument, which turns the name into a variable; a name not yet resolved
// gives null, just as a text file does.
const Variable* Checker::TypedFileOf(const Expr& file) const {
    if (file.kind != Expr::Kind::Variable) {
        return nullptr;
    }
    const Variable& v = VariableOf(file);
    return v.fileLayout ? &v : nullptr;
}

// The type of a typed file's records, as the program writes it: integer, TPupil.
namespace {
std::string RecordTypeName(const Variable& element, const Program& p) {
    // Records and enumerations are named from their own tables: TypeName knows only the basic type
    // and would call an enumeration by the type that carries it.
    if (element.record >= 0) {
        return p.records[static_cast<std::size_t>(element.record)].name;
    }
    if (element.enumType >= 0) {
        return p.enums[static_cast<std::size_t>(element.enumType)].name;
    }
    return TypeName(element.type);
}
} // namespace

// read(f, x, …) of a typed file: each variable of the file's type takes a record.
void Checker::TypedRead(Stmt& s, const Variable& file) {
    // The file must be a typed one, since fileOf is followed without a test.
    const Variable& element = *file.fileOf;
    if (s.newline) {
        Fail(s.range.line, s.range.column,
             "readln читает строки текстового файла; из типизированного читают read(f, x).");
    }
    if (s.arguments.empty()) {
        Fail(s.range.line, s.range.column,
             "read из типизированного файла читает записи в переменные: read(f, x).");
    }
    for (auto& a : s.arguments) {
        // A whole record is allowed as a target only if the file holds records. The flag is set
        // anew for each argument and lowered right after it, so it does not reach other
        // expressions.
        recordWanted_ = element.record >= 0;
        Target(*a, "вводить через read");
        recordWanted_ = false;
        // s[i] has the type char and would match a file of char in the test below, so it is turned
        // away before that.
        if (a->kind == Expr::Kind::CharAt) {
            Fail(a->range.line, a->range.column,
                 "Символ строки из типизированного файла не читается: прочитайте запись в "
                 "переменную char и присвойте её.");
        }
        // The types must be the same, not merely assignable: records are compared by their index
        // in the table, and an enumeration matches only itself, so a plain integer variable cannot
        // take its values.
        const bool same = element.record >= 0 ? a->recordType == element.record
                                              : a->recordType < 0 && a->type == element.type &&
                                                    a->enumType == element.enumType;
        if (!same) {
            Fail(a->range.line, a->range.column,
                 "Записи файла — «" + RecordTypeName(element, p_) +
                     "», их читают в переменную того же типа, а здесь " +
                     std::string(TypeName(a->type)) + ".");
        }
    }
}

// write(f, x, …) of a typed file: each value of the file's type becomes a record.
void Checker::TypedWrite(Stmt& s, const Variable& file) {
    const Variable& element = *file.fileOf;
    if (s.newline) {
        Fail(s.range.line, s.range.column,
             "writeln пишет строки текстового файла; в типизированный пишут write(f, x).");
    }
    for (WriteArg& a : s.writeArgs) {
        if (a.width) {
            Fail(a.width->range.line, a.width->range.column,
                 "В типизированный файл значение пишется как есть, без ширины: write(f, x).");
        }
        recordWanted_ = element.record >= 0;
        Expression(*a.value);
        recordWanted_ = false;
        // Looser than in TypedRead: a simple value need only be assignable to the type of the
        // file's records. Records and enumerations must still match exactly.
        const bool same = element.record >= 0 ? a.value->recordType == element.record
                                              : a.value->recordType < 0 &&
                                                    Assignable(element.type, a.value->type) &&
                                                    a.value->enumType == element.enumType;
        if (!same) {
            Fail(a.value->range.line, a.value->range.column,
                 "Записи файла — «" + RecordTypeName(element, p_) +
                     "», в него пишут значения того же типа, а здесь " +
                     std::string(TypeName(a.value->type)) + ".");
        }
    }
}

// assign(f, name), reset(f), rewrite(f), append(f), close(f), flush(f), seek(f, n), truncate(f).
void Checker::FileProcedure(Stmt& s, int loop, const StandardName& standard) {
    // The parser's call is in s.target, with the file as its first argument. It is checked there
    // and then taken apart into s.file and s.arguments.
    Expr& e = *s.target;
    const bool assign = standard.procedure == Procedure::Assign; // assignfile too
    const auto count = static_cast<std::size_t>(standard.maxArguments);
    if (e.args.size() != count) {
        Fail(e.range.line, e.range.column,
             assign ? std::string("assign связывает файловую переменную с именем файла: "
                                  "assign(f, 'input.txt').")
                    : "У «" + LowerCase(e.name) +
                          "» один аргумент — файловая переменная: " + LowerCase(e.name) + "(f).");
    }
    // When FileArgument says no it leaves the argument as it was, so the name can still be looked
    // up to tell an undeclared one from one that is no file.
    if (!FileArgument(*e.args[0])) {
        if (e.args[0]->kind == Expr::Kind::Name &&
            Lookup(LowerCase(e.args[0]->name)).kind == Meaning::Kind::None) {
            Undeclared(*e.args[0]);
        }
        Fail(e.args[0]->range.line, e.args[0]->range.column,
             "Первым в «" + LowerCase(e.name) +
                 "» пишется файловая переменная: объявите её, var f: text;.");
    }
    const Procedure what = standard.procedure;
    const bool typed = e.args[0]->kind == Expr::Kind::Variable && TypedFileOf(*e.args[0]);
    if ((what == Procedure::Seek || what == Procedure::Truncate) && !typed) {
        Fail(e.range.line, e.range.column,
             "«" + LowerCase(e.name) +
                 "» бывает только у типизированного файла (var f: file of integer): текстовый "
                 "читается и пишется по порядку.");
    }
    // A typed file is extended by moving to its end. Records are numbered from 0, so with 5 of
    // them the last is 4, and seek(f, filesize(f)) goes to 5, just past it.
    if ((what == Procedure::Append || what == Procedure::Flush) && typed) {
        Fail(e.range.line, e.range.column,
             "«" + LowerCase(e.name) +
                 "» бывает только у текстового файла: типизированный откройте reset и "
                 "перейдите в конец — seek(f, filesize(f)).");
    }
    if (what == Procedure::Seek) {
        Expression(*e.args[1]);
        if (e.args[1]->type != ValueType::Integer) {
            Fail(e.args[1]->range.line, e.args[1]->range.column,
                 "Номер записи в seek — целое число (с 0), а здесь " +
                     std::string(TypeName(e.args[1]->type)) + ".");
        }
    }
    if (assign) {
        Expression(*e.args[1]);
        if (!IsText(e.args[1]->type)) {
            Fail(e.args[1]->range.line, e.args[1]->range.column,
                 "Имя файла в assign — строка, например 'input.txt', а здесь " +
                     std::string(TypeName(e.args[1]->type)) + ".");
        }
        // Only the standard input matters here: once it is assigned to a file, Run drops the need
        // for the input box. Run does so after the whole body is checked, so it makes no
        // difference whether the reads come before or after the assign. The kind is tested first
        // because a file variable has no such value.
        if (e.args[0]->kind == Expr::Kind::Literal &&
            e.args[0]->value.AsInteger() == kStandardInput) {
            inputFromFile_ = true;
        }
    }
    s.kind = Stmt::Kind::Files;
    // This must be set before AddSite, which copies the procedure into the step site.
    s.procedure = standard.procedure;
    // From here on the file and the second argument belong to the statement, and the call in
    // s.target holds empty pointers, so its arguments must not be read again.
    s.file = std::move(e.args[0]);
    if (count == 2) {
        s.arguments.push_back(std::move(e.args[1]));
    }
    AddSite(s, StepKind::Call, loop);
}

} // namespace rowswap::pascal::checker
