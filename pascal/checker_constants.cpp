// Constants: their values folded, and typed constants' and variables' initial values.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// Works out, before the program runs, the values of constants and the initial values of variables.
// Expression types a tree first; Fold, FoldSet and Wide then walk the typed tree and give back
// nothing when a part has no value yet, which callers turn into a message at the expression's
// place. An untyped constant goes into the current scope's table under its lower-case name. A
// typed one is placed as a variable, and its values become InitialCell entries, cell after cell.
// The code after a Fail call relies on Fail not returning.
void Checker::Constant(ConstDecl& c) {
    if (c.type) {
        return TypedConstant(c);
    }
    Expression(*c.value);
    if (c.value->type == ValueType::Set) {
        return SetConstant(c);
    }
    // A string literal passes this test as well: Fold hands back its Value, while its characters
    // are taken from c.value->text below. A string expression that is still a Binary node folds to
    // nothing and ends in the message.
    std::optional<Value> v = Fold(*c.value);
    if (!v) {
        Fail(c.value->range.line, c.value->range.column,
             "Значение константы должно вычисляться до запуска: в нём можно "
             "использовать только числа, строки и другие константы.");
    }
    if (c.value->type == ValueType::String && c.value->text.size() > kMaxStringBytes) {
        Fail(c.value->range.line, c.value->range.column,
             "Строковая константа «" + c.name + "» длиннее 255 символов (" +
                 std::to_string(c.value->text.size()) +
                 "): в строке здесь, как в Free Pascal без {$H+}, не больше 255 символов. "
                 "Разбейте её на несколько констант.");
    }
    // The name is declared after its value has been typed and folded, so a constant's own
    // declaration is not there yet while its value is checked.
    Declare(c.name, c.line, c.column);
    const std::optional<long double> wide = Wide(*c.value);
    // The fields are filled by position, so this list must keep the order of ConstantValue's
    // members. When Wide gives nothing the wide number is 0, which is also a possible value:
    // readers must test the flag after it, not the number. A wide value also switches the single
    // flag off.
    Current().constants[c.lower] = ConstantValue{c.value->type,
                                                 *v,
                                                 c.value->text,
                                                 c.line,
                                                 wide.value_or(0),
                                                 wide.has_value(),
                                                 c.value->single && !wide.has_value(),
                                                 c.value->enumType};
}

// const Vowels = ['a', 'e', 'i', 'o', 'u']: the bits worked out now.
void Checker::SetConstant(ConstDecl& c) {
    const std::optional<std::string> bits = FoldSet(*c.value);
    if (!bits) {
        Fail(c.value->range.line, c.value->range.column,
             "Значение константы должно вычисляться до запуска: в нём можно "
             "использовать только числа, символы и другие константы.");
    }
    Declare(c.name, c.line, c.column);
    // The bits go into the field that holds a string constant's text, and the Value stays default.
    // The set's shape (enumType and the member fields) is copied from the typed expression, since
    // the bits alone do not tell a set of characters from a set of numbers.
    ConstantValue v{ValueType::Set, Value{}, *bits, c.line};
    v.enumType = c.value->enumType;
    v.member = c.value->member;
    v.anyMember = c.value->anyMember;
    Current().constants[c.lower] = v;
}

// A set of constants, or a constant set, with + - * of such: its bits.
std::optional<std::string> Checker::FoldSet(const Expr& e) {
    if (e.kind == Expr::Kind::Literal && e.type == ValueType::Set) {
        return e.text;
    }
    // Both operands must fold, to any depth: in ['a'] + ['b'] * S the product is worked out first,
    // as it is the inner node, and one unknown operand makes the whole set unknown.
    if (e.kind == Expr::Kind::Binary && e.type == ValueType::Set) {
        const auto a = FoldSet(*e.args[0]);
        const auto b = FoldSet(*e.args[1]);
        if (!a || !b) {
            return std::nullopt;
        }
        return SetOperation(e.op, *a, *b);
    }
    if (e.kind != Expr::Kind::SetLiteral) {
        return std::nullopt;
    }
    std::string bits;
    for (const auto& item : e.args) {
        // A single item is treated as a range from itself to itself, so one loop serves both: [1,
        // 3..5] runs k over 1..1 and then over 3..5, adding four members.
        const bool range = item->kind == Expr::Kind::Binary && item->op == Op::Range;
        const auto low = Fold(range ? *item->args[0] : *item);
        const auto high = range ? Fold(*item->args[1]) : low;
        if (!low || !high) {
            return std::nullopt;
        }
        // The bounds are tested inside the loop, member by member. A reversed range such as 5..3
        // adds nothing and raises no message, while 250..260 fails at 256. Failing at the first
        // bad k also keeps a huge upper bound from running long or overflowing k.
        for (std::int64_t k = low->AsInteger(); k <= high->AsInteger(); ++k) {
            if (k < 0 || k > 255) {
                Fail(item->range.line, item->range.column,
                     "Значение " + std::to_string(k) +
                         " не может быть в множестве: в множестве Free Pascal только значения "
                         "от 0 до 255.");
            }
            AddMember(bits, static_cast<int>(k));
        }
    }
    TrimSet(bits);
    return bits;
}

// The value of a constant expression, or nothing when it uses a variable.
std::optional<Value> Checker::Fold(const Expr& e) {
    // Reads the types that Expression has set, so it must run after it. An operand without a value
    // makes the whole result nothing, and the caller words the message.
    switch (e.kind) {
    case Expr::Kind::Literal:
        return e.value;
    case Expr::Kind::Unary: {
        auto a = Fold(*e.args[0]);
        if (!a) {
            return std::nullopt;
        }
        return Guard(e, [&] { return ApplyUnary(e.op, e.args[0]->type, *a); });
    }
    case Expr::Kind::Binary: {
        // The operands are tested as well as the result, because a comparison such as 'ab' = 'cd'
        // is Boolean itself but has strings beneath it.
        if (e.type == ValueType::String || e.args[0]->type == ValueType::String ||
            e.args[1]->type == ValueType::String) {
            return std::nullopt; // string constants are kept as text, not folded
        }
        // There is no short cut for logical operators: False and x, with x a variable, folds to
        // nothing although its result is plain.
        auto a = Fold(*e.args[0]);
        auto b = Fold(*e.args[1]);
        if (!a || !b) {
            return std::nullopt;
        }
        return Guard(e,
                     [&] { return ApplyBinary(e.op, e.args[0]->type, *a, e.args[1]->type, *b); });
    }
    case Expr::Kind::Call: {
        // Left unfolded are Random, whose result differs from call to call, the program's own
        // routines (routine is 0 or more), calls without arguments and calls that take a string
        // first or give one. The empty test must come before args[0] is read.
        if (e.builtin == Builtin::Random || e.routine >= 0 || e.args.empty() ||
            e.type == ValueType::String || e.args[0]->type == ValueType::String) {
            return std::nullopt;
        }
        auto a = Fold(*e.args[0]);
        if (!a) {
            return std::nullopt;
        }
        if (e.args.size() == 2) {
            auto b = Fold(*e.args[1]);
            if (!b) {
                return std::nullopt;
            }
            return Guard(e, [&] {
                return ApplyBuiltin2(e.builtin, e.args[0]->type, *a, e.args[1]->type, *b);
            });
        }
        // This depends on the order of the Builtin enumeration: Ord and whatever follows it go to
        // ApplyCharBuiltin, those before it to ApplyBuiltin. A new enumerator must be put on the
        // right side of Ord.
        if (e.builtin >= Builtin::Ord) {
            return Guard(e, [&] { return ApplyCharBuiltin(e.builtin, e.args[0]->type, *a); });
        }
        return Guard(e, [&] { return ApplyBuiltin(e.builtin, e.args[0]->type, *a); });
    }
    default:
        return std::nullopt;
    }
}

// With isChar null a character is refused as not an integer; otherwise its code is returned, 97
// for 'a', and the flag is set. The flag is never cleared here, so the caller must start it at
// false. The text in `what` opens the Russian messages, whose wording agrees with a feminine noun.
int Checker::ConstantInteger(Expr& e, const char* what, bool* isChar) {
    Expression(e);
    std::optional<Value> v = Fold(e);
    if (!v) {
        Fail(e.range.line, e.range.column,
             std::string(what) + " должна быть постоянной: числом или константой из "
                                 "раздела const.");
    }
    if (isChar != nullptr && e.type == ValueType::Char) {
        *isChar = true;
        return static_cast<int>(v->AsInteger());
    }
    if (e.type != ValueType::Integer) {
        Fail(e.range.line, e.range.column, std::string(what) + " должна быть целым числом.");
    }
    // The folded value is 64 bits wide and the result is an int, so the size is checked before the
    // cast, which would otherwise cut a number such as 3000000000 to a different one.
    if (!FitsInteger(v->AsInteger())) {
        Fail(e.range.line, e.range.column,
             std::string(what) + " " + std::to_string(v->AsInteger()) + " слишком велика.");
    }
    return static_cast<int>(v->AsInteger());
}

// The values of Free Pascal's integer types other than integer and longint. qword holds
// here only what int64 holds: the interpreter's integers have a sign.
std::optional<std::pair<std::int64_t, std::int64_t>>
Checker::SmallIntegerRange(const std::string& base) {
    // Names are compared exactly as given, so the caller must pass them in lower case.
    if (base == "int64") {
        return std::pair{INT64_MIN, INT64_MAX};
    }
    if (base == "cardinal" || base == "longword") {
        return std::pair{std::int64_t{0}, std::int64_t{UINT32_MAX}};
    }
    if (base == "qword") {
        return std::pair{std::int64_t{0}, INT64_MAX};
    }
    if (base == "byte") {
        return std::pair{std::int64_t{0}, std::int64_t{255}};
    }
    if (base == "shortint") {
        return std::pair{std::int64_t{-128}, std::int64_t{127}};
    }
    if (base == "smallint") {
        return std::pair{std::int64_t{-32768}, std::int64_t{32767}};
    }
    if (base == "word") {
        return std::pair{std::int64_t{0}, std::int64_t{65535}};
    }
    // Nothing comes back for integer and longint, and equally for a name that is no integer type:
    // the caller has to tell these apart.
    return std::nullopt;
}

// const N: integer = 5: in Free Pascal a variable that starts with its value and may be
// changed ({$J+}, its default). In a routine it keeps its value from call to call, which a
// frame made anew at each call cannot show.
void Checker::TypedConstant(ConstDecl& c) {
    if (routine_ >= 0) {
        Fail(c.line, c.column,
             "Типизированная константа «" + c.name + "» внутри" + InRoutine() +
                 " сохраняла бы значение между вызовами, а это здесь не показать: "
                 "объявите переменную с начальным значением («var " +
                 c.name + ": integer = 0;») — она получает его при каждом вызове.");
    }
    // Place takes the name as a token, so one is made up from the declaration, with the constant's
    // line and column.
    Token name;
    name.kind = Tok::Identifier;
    name.text = c.name;
    name.lower = c.lower;
    name.line = c.line;
    name.column = c.column;
    // The variable must be placed before its values are read, because InitialValues finds its
    // type, bounds and first cell through this index. Routines were refused above, so the index
    // put into readOnly_ is that of a global variable.
    const int index = Place(ResolveType(*c.type), name);
    if (!c.writable) {
        readOnly_.insert(index);
    }
    InitialValues(index, *c.init);
}

// The initial values of a variable just placed, in the order of its cells.
void Checker::InitialValues(int index, Initializer& init) {
    std::vector<InitialCell>& out =
        routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].initial : p_.initial;
    const Variable v = VariableAt(routine_ >= 0, index);
    // Checks that a list is exactly as long as dimension d: bounds 1 to 3 need three values, no
    // fewer and no more. `whose` is the start of the message, naming the array or the row.
    const auto count = [&](const Initializer& list, int d, const std::string& whose) {
        const int need = v.Extent(d);
        if (static_cast<int>(list.items.size()) != need) {
            Fail(list.line, list.column,
                 whose + " нужно " +
                     CountOf(static_cast<std::size_t>(need), "значение", "значения", "значений") +
                     " (индексы от " + std::to_string(v.low[d]) + " до " +
                     std::to_string(v.high[d]) + "), а указано " +
                     std::to_string(list.items.size()) + ".");
        }
    };
    // Values take cells in the order they are written, the last index moving fastest. For
    // array[1..2, 1..3] element [1, 1] gets firstCell and element [2, 1] gets firstCell + 3.
    std::uint32_t cell = v.firstCell;
    const auto one = [&](Initializer& item) {
        out.push_back(InitialCell{cell++, InitialValue(v, *item.value).bits});
    };
    if (v.dimensions == 0) {
        return one(init);
    }
    if (v.dynamic) { // as long as its values: its length (laid out with it), then they
        if (v.dimensions == 2 || v.record >= 0 || init.value) {
            Fail(init.line, init.column,
                 v.dimensions == 2 || v.record >= 0
                     ? "Начальное значение здесь бывает у динамического массива чисел, строк или "
                       "символов, а не у «" +
                           v.name + "»: задайте его элементы операторами."
                     : "Начальное значение динамического массива пишется в скобках: (1, 2, 3).");
        }
        if (init.items.size() > v.capacity) {
            Fail(init.line, init.column,
                 "Динамическому массиву «" + v.name + "» здесь отведено не больше " +
                     std::to_string(v.capacity) + " элементов, а указано " +
                     std::to_string(init.items.size()) + ".");
        }
        // The entry for the length cell is already in the list from when the array was laid out,
        // so it is found and overwritten rather than added a second time.
        for (InitialCell& c : out) {
            if (c.cell == v.firstCell) {
                c.bits = init.items.size();
            }
        }
        // Steps over the length cell. With firstCell 10 and (7, 8, 9), cell 10 holds the length 3
        // and cells 11, 12 and 13 hold the values.
        ++cell;
        for (Initializer& item : init.items) {
            if (!item.value) {
                Fail(item.line, item.column,
                     "Элемент динамического массива «" + v.name + "» — одно значение, не список.");
            }
            one(item);
        }
        return;
    }
    count(init, 0, "Массиву «" + v.name + "»");
    for (std::size_t i = 0; i < init.items.size(); ++i) {
        Initializer& row = init.items[i];
        if (v.dimensions == 1) {
            one(row);
            continue;
        }
        // Each row must be full: a short one would shift the values of the rows after it into the
        // wrong cells. The message counts rows as the program does, so in array[5..6, 1..2] the
        // row with i = 1 is called 6.
        count(row, 1,
              "Строке " + std::to_string(v.low[0] + static_cast<int>(i)) + " массива «" + v.name +
                  "»");
        for (std::size_t j = 0; j < row.items.size(); ++j) {
            Initializer& item = row.items[j];
            if (v.dimensions == 2) {
                one(item);
                continue;
            }
            count(item, 2,
                  "Строке " + std::to_string(v.low[0] + static_cast<int>(i)) + ", " +
                      std::to_string(v.low[1] + static_cast<int>(j)) + " массива «" + v.name + "»");
            for (Initializer& cellValue : item.items) {
                one(cellValue);
            }
        }
    }
}

// One initial value: a constant of the variable's type (an integer may start a real).
Value Checker::InitialValue(const Variable& v, Expr& e) {
    Expression(e);
    // One side being a set is enough to come here, so a set mixed with a number is judged by
    // SetAssignable and not by the number checks below. `shape` stands in for the variable, as
    // SetAssignable compares two expressions.
    if (v.type == ValueType::Set || e.type == ValueType::Set) { // vowels: set of char = […]
        Expr shape;
        shape.type = v.type;
        SetShape(shape, v.members);
        SetAssignable(shape, e, e.range.line, e.range.column, "«" + v.name + "»");
        const std::optional<std::string> bits = FoldSet(e);
        if (!bits) {
            Fail(e.range.line, e.range.column,
                 "Начальное значение должно вычисляться до запуска: в нём можно "
                 "использовать только числа, символы и константы из раздела const.");
        }
        // An empty set is the default Value and takes no place in the string store.
        if (bits->empty()) {
            return Value{};
        }
        if (!p_.initialStrings) {
            p_.initialStrings = std::make_shared<StringStore>();
        }
        return p_.initialStrings->Add(*bits);
    }
    const std::optional<Value> value = Fold(e);
    if (!value) {
        Fail(e.range.line, e.range.column,
             "Начальное значение должно вычисляться до запуска: в нём можно использовать "
             "только числа и константы из раздела const.");
    }
    const bool text = e.type == ValueType::String || e.type == ValueType::Char;
    if (v.type == ValueType::String && text) {
        std::string s = e.type == ValueType::Char
                            ? std::string(1, static_cast<char>(value->AsInteger()))
                            : e.text;
        // A text too long for the variable is cut, not refused: 'abcdef' for a maximum length of 3
        // becomes 'abc'. The min matters, since resizing a shorter text to maxLength would pad it
        // with zero bytes.
        s.resize(std::min(s.size(), static_cast<std::size_t>(v.maxLength)));
        if (!p_.initialStrings) {
            p_.initialStrings = std::make_shared<StringStore>();
        }
        return p_.initialStrings->Add(s);
    }
    if (v.type == ValueType::Char && e.type == ValueType::Char) {
        return *value;
    }
    // The pairs that fit have returned by now, so text on either side here is a mismatch: a number
    // for a string or character variable, a string for a character, or text for a number.
    if (v.type == ValueType::String || v.type == ValueType::Char || text) {
        Fail(e.range.line, e.range.column,
             "Начальное значение «" + v.name + "» должно быть " +
                 (v.type == ValueType::String ? "строкой в апострофах, например 'abc'"
                  : v.type == ValueType::Char ? "символом в апострофах, например 'a'"
                                              : "числом") +
                 ".");
    }
    // True when exactly one of the two is Boolean.
    if ((v.type == ValueType::Boolean) != (e.type == ValueType::Boolean)) {
        Fail(e.range.line, e.range.column,
             v.type == ValueType::Boolean
                 ? "Нельзя задать число начальным значением логической переменной «" + v.name + "»."
                 : "Нельзя задать логическое значение начальным значением числовой "
                   "переменной «" +
                       v.name + "».");
    }
    if (v.type == ValueType::Integer && e.type == ValueType::Real) {
        Fail(e.range.line, e.range.column,
             "Целой переменной «" + v.name +
                 "» нельзя задать вещественное начальное значение: напишите целое число.");
    }
    // The cell keeps raw bits, so an integer has to be turned into a real first: 5 is stored as
    // 5.0, not as the bit pattern of the integer 5.
    if (v.type == ValueType::Real && e.type == ValueType::Integer) {
        return Value::Real(static_cast<double>(value->AsInteger()));
    }
    // A variable with a range is judged by its own bounds alone; the integer limit below is for
    // those without one. A range wider than integer can therefore take 3000000000.
    if (v.type == ValueType::Integer && v.ranged &&
        (value->AsInteger() < v.from || value->AsInteger() > v.to)) {
        Fail(e.range.line, e.range.column,
             "Начальное значение " + std::to_string(value->AsInteger()) +
                 " не входит в диапазон «" + v.name + "»: от " + std::to_string(v.from) + " до " +
                 std::to_string(v.to) + ".");
    }
    if (v.type == ValueType::Integer && !v.ranged && !FitsInteger(value->AsInteger())) {
        Fail(e.range.line, e.range.column,
             "Начальное значение " + std::to_string(value->AsInteger()) + " не помещается в «" +
                 v.name + "» (integer: от -2147483648 до 2147483647).");
    }
    return *value;
}

// A real constant as written, -0.1 too, that a double does not hold exactly.
std::optional<long double> Checker::Wide(const Expr& e) {
    if (e.kind == Expr::Kind::Literal && e.wide) {
        return e.wideValue;
    }
    // The sign is put back on the way out: for -0.1 the literal gives 0.1 and Neg makes it
    // negative, while another unary operator passes the value through. An operand that is not wide
    // gives nothing even if this node is marked.
    if (e.kind == Expr::Kind::Unary && e.wide) {
        if (auto w = Wide(*e.args[0])) {
            return e.op == Op::Neg ? -*w : *w;
        }
    }
    return std::nullopt;
}

// Whether an expression has only constants in it (Free Pascal works such a one out when it
// compiles, in extended precision).
bool Checker::IsConstant(const Expr& e) {
    // Looks at the form alone and works nothing out, so it can be true where Fold gives nothing,
    // as for 'a' + 'b'.
    switch (e.kind) {
    case Expr::Kind::Literal:
        return true;
    case Expr::Kind::Unary:
    case Expr::Kind::Binary:
        return std::all_of(e.args.begin(), e.args.end(),
                           [](const auto& a) { return IsConstant(*a); });
    case Expr::Kind::Call:
        // The test for empty arguments is needed because all_of is true for an empty list, which
        // would make a call without arguments count as constant.
        return e.routine < 0 && !e.args.empty() && e.builtin != Builtin::Random &&
               std::all_of(e.args.begin(), e.args.end(),
                           [](const auto& a) { return IsConstant(*a); });
    default:
        return false;
    }
}

} // namespace rowswap::pascal::checker
