// Calls: of the program's own routines and their arguments, and call statements.

#include "checker_impl.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace rowswap::pascal::checker {

// Resolves a name used as a value and fills in e. Names declared by the program are tried first
// and standard ones after them, so a routine called max in the program hides the standard one.
// Each branch either completes e and returns or ends in Fail. Fail does not return, and later
// lines depend on that: *b is read below without another test.
void Checker::Call(Expr& e) {
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Routine) {
        return UserCall(e, m.index, true);
    }
    // Inside a function its own name means the result variable, so with arguments it has to be
    // turned back into a call. m.routine names the function that owns the result when it is not
    // negative; otherwise it is the routine being checked, routine_.
    if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).result) {
        // the function calls itself (or a routine inside it calls it)
        return UserCall(e, m.routine >= 0 ? m.routine : routine_, true);
    }
    // A bracketed list is let through for format alone, and just while the program has no name
    // format of its own. The error points at the second argument if there is one, otherwise at the
    // call.
    if (e.list && (lower != "format" || m.kind != Meaning::Kind::None)) {
        const Expr& at = e.args.size() > 1 ? *e.args[1] : e;
        Fail(at.range.line, at.range.column, "Множества ([1, 2, 3]) не поддерживаются.");
    }
    // These groups are tried only for a name the program has not declared. Each has its own
    // checker with its own argument rules, so they must be settled before the general one-argument
    // path below.
    if (m.kind == Meaning::Kind::None) {
        if (auto b = StandardFunction(lower, StandardKind::SysutilsFunction)) {
            return SysutilsCall(e, *b);
        }
        const StandardName* standard = FindStandard(lower);
        const bool bound = standard != nullptr && standard->kind == StandardKind::Bound;
        // length of an array is answered by Bound, like the other bound functions. ArrayArgument
        // decides this by name lookup alone, before the argument is checked as an expression.
        // length of anything else goes on to the standard functions below.
        const bool arrayLength = standard != nullptr && standard->kind == StandardKind::Function &&
                                 standard->function == Builtin::Length && e.args.size() == 1 &&
                                 ArrayArgument(*e.args[0]);
        if (bound || arrayLength) {
            return Bound(e, lower);
        }
        if (auto b = StandardFunction(lower, StandardKind::InputFunction)) {
            return InputCall(e, *b);
        }
        if (auto b = StandardFunction(lower, StandardKind::MathFunction)) {
            return MathCall(e, *b);
        }
    }
    auto b = StandardFunction(lower, StandardKind::Function);
    // Past this test nothing but a standard function that the program does not redeclare goes on.
    // A variable gets its own message, because a(i) is most likely an index written in the wrong
    // brackets.
    if (!b || m.kind != Meaning::Kind::None) {
        if (m.kind == Meaning::Kind::Variable) {
            Fail(e.range.line, e.range.column,
                 "Индексы массива пишутся в квадратных скобках: " + e.name + "[i].");
        }
        static constexpr std::string_view kIntegerTypes[] = {
            "integer",  "longint",  "int64",    "byte",     "word",
            "shortint", "smallint", "cardinal", "longword", "qword"};
        // The argument's type is known only after TextCall has checked it, so the call is handled
        // as ord first and kept if the argument proves to be a character. byte('A') is accepted
        // this way, while byte(300) goes on to RefuseTypeCast.
        if (m.kind == Meaning::Kind::None && e.args.size() == 1 &&
            std::find(std::begin(kIntegerTypes), std::end(kIntegerTypes), lower) !=
                std::end(kIntegerTypes)) {
            // byte(c), integer(c) of a character: its code, as ord(c) (a number stays refused).
            TextCall(e, Builtin::Ord);
            if (e.args[0]->type == ValueType::Char) {
                return;
            }
            RefuseTypeCast(e, lower);
        }
        // The specific refusals run first, since the general message ends the check. A near name
        // is added to that message only when Suggestion finds one.
        if (m.kind == Meaning::Kind::None) {
            RefuseUnsupportedCrt(e, lower);
            RefuseFileRoutine(e, lower);
            RefuseTypeCast(e, lower);
            const std::string near = Suggestion(e.name);
            Fail(e.range.line, e.range.column,
                 "Неизвестная функция «" + e.name + "»: можно " + StandardFunctionList() +
                     (p_.routines.empty() ? "" : " и функции, объявленные в программе") + "." +
                     (near.empty() ? "" : " Может быть, имелось в виду «" + near + "»?"));
        }
        Fail(e.range.line, e.range.column, "«" + e.name + "» — не функция.");
    }
    // This must stay ahead of the one-argument test, which would refuse random() for having no
    // argument.
    if (*b == Builtin::Random && e.args.empty()) { // random()
        e.builtin = *b;
        e.type = ValueType::Real;
        e.wide = true; // Free Pascal's random is extended
        return;
    }
    // This depends on the order of the Builtin enumeration: Ord and whatever is declared after it
    // go to TextCall. A new one-argument numeric function must be declared before Ord to reach the
    // code below.
    if (*b >= Builtin::Ord) {
        return TextCall(e, *b);
    }
    if (e.args.size() != 1) {
        Fail(e.range.line, e.range.column,
             FunctionArguments(e.name, "один аргумент", e.args.size()));
    }
    // The argument is checked first because BuiltinType and the width rule below both read its
    // type.
    Expression(*e.args[0]);
    e.builtin = *b;
    e.type = BuiltinType(*b, e.args[0]->type);
    // Free Pascal's sin, cos, arctan, exp, ln, frac and int are extended; sqrt, abs and sqr
    // are of their argument's type, and of a constant or an integer they are extended too.
    const Expr& a = *e.args[0];
    const bool extendedFunction = *b == Builtin::Sin || *b == Builtin::Cos ||
                                  *b == Builtin::Arctan || *b == Builtin::Exp ||
                                  *b == Builtin::Ln || *b == Builtin::Frac || *b == Builtin::Int;
    // Only a real result can be wide. sin(x) is wide for a real x of either width; sqrt(n) is wide
    // for an integer n; sqrt(x) of a real variable that is neither wide nor single is not.
    e.wide = e.type == ValueType::Real && (extendedFunction || a.wide || a.single ||
                                           a.type == ValueType::Integer || IsConstant(a));
    // String here is not a real result type: it is how BuiltinType reports an argument the
    // function does not take. The message then names the argument's type.
    if (e.type == ValueType::String) {
        Fail(e.args[0]->range.line, e.args[0]->range.column,
             "Функция «" + e.name + "» не принимает " +
                 std::string(IsText(e.args[0]->type) ? TypeAccusative(e.args[0]->type)
                             : e.args[0]->type == ValueType::Boolean ? "логическое значение"
                                                                     : "вещественное число") +
                 ".");
    }
}

// An array named by itself, or a row or slice of one of more dimensions (m[i], c[i, j]).
const Variable* Checker::ArrayArgument(const Expr& a) const {
    // Works on the name as written and changes nothing in a, so callers can ask before they decide
    // how to check the argument. Any other form of expression, such as a sum, gives null.
    if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element) {
        return nullptr;
    }
    const Meaning m = Lookup(LowerCase(a.name));
    if (m.kind != Meaning::Kind::Variable) {
        return nullptr;
    }
    const Variable& v = VariableAt(m.local, m.index, m.routine);
    // The variable is returned while at least one dimension is left without an index. For a
    // two-dimensional m, both m (2 > 0) and m[i] (2 > 1) qualify, but m[i, j] (2 > 2) is a single
    // cell and gives null.
    const std::size_t indices = a.kind == Expr::Kind::Element ? a.args.size() : 0;
    return v.dimensions > static_cast<int>(indices) ? &v : nullptr;
}

// A call of the program's own procedure or function: its arguments against its parameters.
void Checker::UserCall(Expr& e, int index, bool asValue) {
    // The two flags are a permission for this one call to return a whole record or array. They are
    // taken and cleared before the arguments are checked, so in p := f(g(x)) the permission given
    // to f does not reach g.
    const bool wholeRecord = std::exchange(callWholeRecord_, false);
    const bool wholeArray = std::exchange(callWholeArray_, false);
    const Routine& r = p_.routines[static_cast<std::size_t>(index)];
    // The restriction concerns values that are used. With asValue false the result is dropped, so
    // a call statement may name a function that returns a dynamic array or, below, a record.
    if (asValue && r.HasResult() &&
        r.variables[static_cast<std::size_t>(r.resultVariable)].dynamic && !wholeArray) {
        Fail(e.range.line, e.range.column,
             "Функция «" + r.name +
                 "» возвращает динамический массив: её значение присваивают массиву того же "
                 "типа, например a := " +
                 r.name + "(…), а элементы берут уже у него.");
    }
    // A function that returns a record: its value goes whole into a record, p := f(…).
    if (asValue && r.HasResult() &&
        r.variables[static_cast<std::size_t>(r.resultVariable)].record >= 0 && !wholeRecord) {
        Fail(e.range.line, e.range.column,
             "Функция «" + r.name +
                 "» возвращает запись: её значение присваивают записи того же типа, "
                 "например p := " +
                 r.name + "(…), а поля берут уже у неё.");
    }
    const char* kind = r.function ? "функции" : "процедуры";
    if (asValue && !r.function) {
        Fail(e.range.line, e.range.column,
             "Процедура «" + r.name +
                 "» не возвращает значения: её вызывают отдельным оператором, а если нужно "
                 "значение, объявите её функцией (function).");
    }
    // The counts must be equal: there are no optional parameters. The loop below relies on this
    // when it indexes the arguments by parameter number.
    if (static_cast<int>(e.args.size()) != r.parameterCount) {
        Fail(e.range.line, e.range.column,
             std::string("У ") + kind + " «" + r.name + "» " +
                 CountOf(static_cast<std::size_t>(r.parameterCount), "параметр", "параметра",
                         "параметров") +
                 ", а передано " + CountOf(e.args.size(), "значение", "значения", "значений") +
                 ".");
    }
    // The parameters are the first parameterCount entries of r.variables, in order, so argument k
    // is matched with variable k. Local variables placed ahead of them would break this pairing.
    for (int k = 0; k < r.parameterCount; ++k) {
        Argument(*e.args[static_cast<std::size_t>(k)], r.variables[static_cast<std::size_t>(k)], r);
    }
    // The node is rewritten only after all the arguments have passed. A procedure has no value but
    // still gets a type here, Integer.
    e.kind = Expr::Kind::Call;
    e.routine = index;
    e.type = r.function ? r.result : ValueType::Integer;
    if (r.HasResult()) {
        const Variable& result = r.variables[static_cast<std::size_t>(r.resultVariable)];
        // The record type is kept only where the value is used; for a call statement it is -1, the
        // mark for no record.
        e.recordType = asValue ? result.record : -1;
        e.enumType = result.enumType;
        // The type Set alone does not tell which members the result may have, so their range is
        // copied to the node for later checks of assignability.
        if (result.type == ValueType::Set) {
            SetShape(e, result.members);
        }
    }
}

// Checks one argument and prepares its node, by the kind of parameter: a single record, an array,
// a var parameter, and last a value. The first three return on their own, so the end of the method
// deals with values alone. who is the common beginning of the messages.
void Checker::Argument(Expr& a, const Variable& param, const Routine& r) {
    const std::string who = std::string("Параметр «") + param.name + "» " +
                            (r.function ? "функции" : "процедуры") + " «" + r.name + "»";
    const int line = a.range.line, column = a.range.column;
    // An array of records also has record >= 0, so the dimensions are tested too: such a parameter
    // belongs to the array branch.
    if (param.record >= 0 && param.dimensions == 0) {
        return RecordArgument(a, param, who);
    }
    // An array is passed whole and by its bare name. It does not go through Expression here, so
    // the name is looked up by hand and the node is filled in at the end of the branch. A row such
    // as m[i] is refused, even though ArrayArgument would recognise it.
    if (param.dimensions > 0) {
        const Meaning m = a.kind == Expr::Kind::Name ? Lookup(LowerCase(a.name)) : Meaning{};
        if (m.kind != Meaning::Kind::Variable ||
            VariableAt(m.local, m.index, m.routine).dimensions == 0) {
            // An undeclared name is reported as such, before the message that it is not an array
            // could mislead.
            if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None) {
                Undeclared(a);
            }
            Fail(line, column,
                 who + " — массив (" + Shape(param) + "): передайте массив целиком, по имени.");
        }
        const Variable& var = VariableAt(m.local, m.index, m.routine);
        // A dynamic parameter takes a dynamic array with the same elements. A fixed array is
        // refused even if its elements match.
        if (param.dynamic && (!var.dynamic || !SameElements(var, param))) {
            Fail(line, column,
                 who + " — динамический массив (" + Shape(param) + "), а «" + var.name + "» — " +
                     Shape(var) + ".");
        }
        // Only the caller's own variable (None) or a parameter that is itself var may go on as a
        // dynamic var parameter. One received by value or as const is refused.
        if (param.dynamic && param.passing == Passing::Var && var.passing != Passing::Var &&
            var.passing != Passing::None) {
            Fail(line, column,
                 "«" + var.name +
                     "» — параметр, переданный не как var: его нельзя передать как "
                     "var-параметр «" +
                     param.name + "».");
        }
        if (param.dynamic) {
            // nothing more: the caller's array itself
        } else if (param.open) { // any one-dimensional array of the element type
            // For an open array the element must agree in type, record and enumeration. The length
            // and the index bounds are not compared, so arrays of 5 and of 100 integers fit the
            // same parameter.
            if (var.dimensions != 1 || var.type != param.type || var.record != param.record ||
                var.enumType != param.enumType) {
                Fail(line, column,
                     who + " — открытый массив (array of " + PascalType(param.type) + "), а «" +
                         var.name + "» — " + Shape(var) + ".");
            }
            // An open array that was itself received by value counts as read-only here, unless
            // tree_.abc is set, and so may not be handed on where it could be changed.
            if (param.passing == Passing::Var &&
                (var.passing == Passing::Const ||
                 (var.open && var.passing == Passing::Value && !tree_.abc))) {
                Fail(line, column,
                     "«" + var.name +
                         "» здесь только читают, его нельзя передать как "
                         "var-параметр «" +
                         param.name + "»: там его могли бы изменить.");
            }
        } else if (!SameShape(var, param) || !SameValues(var, param)) {
            // A parameter with fixed bounds needs both tests: SameShape and SameValues must each
            // agree before the array is accepted.
            Fail(line, column,
                 who + " — " + Shape(param) + ", а «" + var.name + "» — " + Shape(var) + ".");
        }
        // readOnly_ is searched by index alone. A local variable can have the same index as a
        // read-only one outside the routine, so m.local has to be tested first.
        if (param.passing == Passing::Var && !m.local && readOnly_.count(m.index) != 0) {
            Fail(line, column, ReadOnlyToVar(var.name, param.name));
        }
        if (param.passing == Passing::Var && var.passing == Passing::Const) {
            Fail(line, column, ConstToVar(var.name, param.name));
        }
        // This does what Expression would do for a name: it records which variable is meant and in
        // whose frame it lives. For an array, type is the type of its elements.
        a.kind = Expr::Kind::Variable;
        a.variable = m.index;
        a.local = m.local;
        a.frameRoutine = m.routine;
        a.type = var.type;
        return;
    }
    if (param.passing == Passing::Var) {
        const std::string lower = LowerCase(a.name);
        if (a.kind == Expr::Kind::Name || a.kind == Expr::Kind::Element) {
            const Meaning m = Lookup(lower);
            // A constant is caught before Expression runs, while the node is still a plain name,
            // so that the message can say what the name is.
            if (m.kind == Meaning::Kind::Constant) {
                Fail(line, column,
                     who + " передаётся по ссылке (var): нужна переменная, а «" + a.name +
                         "» — константа.");
            }
        }
        // The form is checked twice. Here a + 1 or a literal is refused as written; after
        // Expression the resolved node is checked again, since a bare name can turn out to be
        // something other than a variable.
        if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element &&
            a.kind != Expr::Kind::Field) {
            Fail(line, column,
                 who + " передаётся по ссылке (var): нужна переменная или элемент массива, "
                       "а не выражение.");
        }
        // The flag is raised for a bare name only and dropped straight after Expression, so that
        // it cannot let a file through in the next expression checked.
        fileWanted_ = param.file && a.kind == Expr::Kind::Name;
        Expression(a);
        fileWanted_ = false;
        if (a.kind != Expr::Kind::Variable && a.kind != Expr::Kind::Element &&
            a.kind != Expr::Kind::Field) {
            Fail(line, column,
                 who + " передаётся по ссылке (var): нужна переменная или элемент массива.");
        }
        // A file variable where no file is wanted is refused as it is named (Name).
        if (param.file && !VariableOf(a).file) {
            Fail(line, column, who + " — файл (text), а «" + a.name + "» — не файл.");
        }
        if (param.file && !SameFileType(param, VariableOf(a))) {
            Fail(line, column,
                 who + " — файл другого типа, чем «" + a.name +
                     "»: текстовый (text) и типизированные (file of …) передаются только "
                     "в параметр своего типа.");
        }
        // Types must be equal here, not just assignable: a var parameter works on the caller's own
        // storage, so an integer variable cannot stand for a real parameter although its value
        // could be converted.
        if (a.type != param.type) {
            Fail(line, column,
                 who + " — var-параметр типа " + PascalType(param.type) + ", а «" + a.name +
                     "» — " + PascalType(a.type) + ": у var-параметра тип должен совпадать.");
        }
        // The wide types are compared first, by their declared ranges; the enumeration is compared
        // after that. The size and range test for all integers follows further down.
        if (a.type == ValueType::Integer) {
            WideVarArgument(a, param, who);
            SameEnum(param.enumType, a, line, column, who);
        }
        if (a.type == ValueType::Set) {
            // SetAssignable compares two expressions, so a temporary one is made up to carry the
            // parameter's type and members.
            Expr shape;
            shape.type = param.type;
            SetShape(shape, param.members);
            SetAssignable(shape, a, line, column, who);
        }
        const Variable& var = VariableOf(a);
        // Lengths are compared only when the kVarStrings check is on and the parameter is not an
        // open string. Then string[10] given for string[20] is refused, as 10 differs from 20. The
        // length of a field is kept in the record's description, since var is the whole record.
        if (a.type == ValueType::String && (checks_ & kVarStrings) != 0 && !param.openString) {
            const int length = a.kind == Expr::Kind::Field
                                   ? p_.records[static_cast<std::size_t>(var.record)]
                                         .fields[static_cast<std::size_t>(a.field)]
                                         .maxLength
                                   : var.maxLength;
            if (length != param.maxLength) {
                Fail(line, column,
                     who + " — var-параметр типа " + StringTypeText(param.maxLength) + ", а «" +
                         a.name + "» — " + StringTypeText(length) +
                         ": при {$V+} (так и в {$mode tp} и {$mode delphi}) строка по "
                         "ссылке передаётся только той же длины, как в Free Pascal.");
            }
        }
        if (a.type == ValueType::Integer) {
            // Free Pascal passes by var only the same integer type: its size and sign, and
            // the argument's values among the parameter's.
            bool ranged = var.ranged;
            std::int64_t from = var.from, to = var.to;
            if (a.kind == Expr::Kind::Field) {
                const Field& f = p_.records[static_cast<std::size_t>(var.record)]
                                     .fields[static_cast<std::size_t>(a.field)];
                ranged = f.ranged;
                from = f.from;
                to = f.to;
            }
            // A type without a range of its own counts as the full 32 bits. The argument's range
            // must lie within the parameter's: a variable 0..255 given for a parameter 1..10 is
            // refused, because 0 < 1 and 255 > 10.
            const std::int64_t low = ranged ? from : INT32_MIN, high = ranged ? to : INT32_MAX;
            const std::int64_t pLow = param.ranged ? param.from : INT32_MIN;
            const std::int64_t pHigh = param.ranged ? param.to : INT32_MAX;
            if (IntegerKind(low, high) != IntegerKind(pLow, pHigh) || low < pLow || high > pHigh) {
                Fail(line, column,
                     who + " — var-параметр типа " +
                         IntegerTypeText(param.ranged, param.from, param.to) + ", а «" + a.name +
                         "» — " + IntegerTypeText(ranged, from, to) +
                         ": у var-параметра тип должен совпадать, как в Free Pascal. "
                         "Передайте переменную того же типа (или присвойте значение такой "
                         "переменной и передайте её).");
            }
        }
        if ((a.kind == Expr::Kind::Variable || a.kind == Expr::Kind::Element) && !a.local &&
            readOnly_.count(a.variable) != 0) {
            Fail(line, column, ReadOnlyToVar(var.name, param.name));
        }
        if (var.passing == Passing::Const) {
            Fail(line, column, ConstToVar(var.name, param.name));
        }
        // Only the loop variable itself is refused. An element whose index is the loop variable,
        // a[i], is still accepted, since the counter cannot be changed through it.
        if (a.kind == Expr::Kind::Variable && IsForVariable(a)) {
            Fail(line, column,
                 "Переменную цикла «" + a.name +
                     "» нельзя передавать как var-параметр внутри её цикла for: там её "
                     "могли бы изменить.");
        }
        return;
    }
    // From here on the parameter takes a value. Assignable is asked only if one side is text; the
    // tests after it cover numbers, logical values, sets and enumerations. An integer given for a
    // real parameter meets none of the refusals for numbers.
    Expression(a);
    if ((IsText(param.type) || IsText(a.type)) && !Assignable(param.type, a.type)) {
        Fail(line, column,
             who + " — " + PascalType(param.type) + ", а передано значение типа " +
                 PascalType(a.type) + ".");
    }
    if (param.type == ValueType::Integer && a.type == ValueType::Real) {
        Fail(line, column,
             who + " — целый, а передано вещественное значение: округлите его, round(...), "
                   "или отбросьте дробную часть, trunc(...).");
    }
    // The two comparisons differ when exactly one side is logical; that side decides which message
    // is given.
    if ((param.type == ValueType::Boolean) != (a.type == ValueType::Boolean)) {
        Fail(line, column,
             who + (param.type == ValueType::Boolean ? " — логический, а передано число."
                                                     : " — число, а передано логическое "
                                                       "значение."));
    }
    // One set is enough to come here, so a set given for a number and a number given for a set are
    // both left to SetAssignable.
    if (param.type == ValueType::Set || a.type == ValueType::Set) {
        Expr shape;
        shape.type = param.type;
        SetShape(shape, param.members);
        return SetAssignable(shape, a, line, column, who);
    }
    SameEnum(param.enumType, a, line, column, who);
}

// A var parameter of a type past 32 bits (int64, cardinal, qword), or such a variable
// given for one of another type: the routine would store there what the variable cannot
// hold, or take it as a type it is not. Free Pascal wants the same type.
void Checker::WideVarArgument(const Expr& a, const Variable& param, const std::string& who) {
    // An argument without a declared range is taken as a plain 32-bit integer, the same convention
    // as for an unranged parameter.
    const auto theirs = DeclaredRange(a);
    const bool theirsRanged = theirs.has_value();
    const std::int64_t theirsFrom = theirsRanged ? theirs->first : INT32_MIN;
    const std::int64_t theirsTo = theirsRanged ? theirs->second : INT32_MAX;
    // One bound outside 32 bits makes a type wide: 0..4294967295 is wide because of its upper
    // bound, 0..255 is not.
    const auto wide = [](bool ranged, std::int64_t from, std::int64_t to) {
        return ranged && (!FitsInteger(from) || !FitsInteger(to));
    };
    // A range and no range differ even if the bounds are equal. An int64 parameter is ranged, so a
    // plain longint variable is not the same and is refused.
    const bool same = param.ranged == theirsRanged &&
                      (!param.ranged || (param.from == theirsFrom && param.to == theirsTo));
    // If neither type is wide, nothing is refused here, even when they differ: such pairs are left
    // to the size and range test in Argument.
    if ((wide(param.ranged, param.from, param.to) || wide(theirsRanged, theirsFrom, theirsTo)) &&
        !same) {
        Fail(a.range.line, a.range.column,
             who + " — var-параметр типа " + IntegerTypeName(param.ranged, param.from, param.to) +
                 ", а «" + a.name + "» — " + IntegerTypeName(theirsRanged, theirsFrom, theirsTo) +
                 ": у var-параметра тип должен совпадать.");
    }
}

// A statement that is only a name, with or without arguments: a call of a procedure, a
// function whose value is not needed, or exit.
void Checker::CallStatement(Stmt& s, int loop) {
    // Goes through the possible meanings from the program's own routines to the standard
    // procedures. The branch that recognises the statement sets its kind or hands it to a method
    // of its own; what nobody recognises ends in UnknownCall. loop is negative outside a loop.
    Expr& e = *s.target;
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    // A standard procedure, unless the program has a name of its own like it.
    const StandardName* standard = m.kind == Meaning::Kind::None ? FindStandard(lower) : nullptr;
    // Anything but None here means that standard is not null and that the program has no such
    // name. The branches below rely on it when they read standard without testing it.
    const Procedure procedure = standard != nullptr && standard->kind == StandardKind::Procedure
                                    ? standard->procedure
                                    : Procedure::None;
    // A function's own name counts as a recursive call only when written with parentheses. Without
    // them it is the result variable, and UnknownCall asks for the missing assignment.
    if (m.kind == Meaning::Kind::Routine ||
        (m.kind == Meaning::Kind::Variable && e.kind == Expr::Kind::Call &&
         VariableAt(m.local, m.index, m.routine).result)) {
        // The last argument says that the value is not used. This admits procedures and lets a
        // function's record or dynamic array be dropped.
        UserCall(e,
                 m.kind == Meaning::Kind::Routine ? m.index
                 : m.routine >= 0                 ? m.routine
                                                  : routine_,
                 false);
        s.kind = Stmt::Kind::Call;
        AddSite(s, StepKind::Call, loop);
        return;
    }
    if ((procedure == Procedure::Include || procedure == Procedure::Exclude) &&
        e.kind == Expr::Kind::Call) {
        return IncludeStatement(s, loop, procedure == Procedure::Include);
    }
    if (lower == "setlength" && m.kind == Meaning::Kind::None) {
        return SetLengthStatement(s, loop);
    }
    // AbcArrayStatement answers true if it has dealt with the statement; otherwise the search goes
    // on with the same name.
    if (m.kind == Meaning::Kind::None && e.kind == Expr::Kind::Call &&
        AbcArrayStatement(s, loop, lower)) {
        return;
    }
    // exit has two meanings: inside a routine it returns from it, and in the main program it is
    // handled with halt further down. exit() with empty parentheses is the same as exit.
    if (procedure == Procedure::Exit && routine_ >= 0) {
        const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
        if (e.kind == Expr::Kind::Call && !e.args.empty()) {
            if (!r.function || e.args.size() != 1) {
                Fail(e.range.line, e.range.column,
                     r.function ? "У exit в функции одно значение: exit(значение)."
                                : "exit в процедуре пишется без значения: процедура ничего "
                                  "не возвращает.");
            }
            // The value becomes part of the statement and is checked against the function's result
            // much like an assignment: text by Assignable, no real for an integer, and no mixing
            // of logical values with numbers. An integer is accepted for a real result.
            s.value = std::move(e.args[0]);
            Expression(*s.value);
            const ValueType v = s.value->type;
            if ((IsText(r.result) || IsText(v)) && !Assignable(r.result, v)) {
                Fail(s.value->range.line, s.value->range.column,
                     "Функция «" + r.name + "» возвращает " + PascalType(r.result) +
                         ", а exit получает " + TypeAccusative(v) + ".");
            }
            if (r.result == ValueType::Integer && v == ValueType::Real) {
                Fail(s.value->range.line, s.value->range.column,
                     "Функция «" + r.name +
                         "» целая, а exit получает вещественное значение: округлите его, "
                         "round(...).");
            }
            if ((r.result == ValueType::Boolean) != (v == ValueType::Boolean)) {
                Fail(s.value->range.line, s.value->range.column,
                     "Функция «" + r.name + "» " +
                         (r.result == ValueType::Boolean
                              ? "логическая, а exit получает число."
                              : "числовая, а exit получает логическое значение."));
            }
        }
        s.kind = Stmt::Kind::Exit;
        AddSite(s, StepKind::Return, loop);
        return;
    }
    if (procedure != Procedure::None && standard->arguments == ArgumentRule::File) {
        return FileProcedure(s, loop, *standard);
    }
    // The arguments are moved before the call because StringProcedure receives only the statement,
    // not the expression.
    if (procedure == Procedure::Delete || procedure == Procedure::Insert ||
        procedure == Procedure::Val) {
        s.procedure = procedure;
        s.arguments = std::move(e.args);
        return StringProcedure(s, loop);
    }
    // maxArguments is used as the exact count, so these procedures have no optional arguments. The
    // uses clause is checked before the arguments, so a missing unit is reported first.
    if (procedure != Procedure::None && standard->unit == StandardUnit::Crt) {
        const int count = standard->maxArguments;
        if (!tree_.usesCrt) {
            Fail(e.range.line, e.range.column, UsesNeeded(e.name, *standard));
        }
        if (static_cast<int>(e.args.size()) != count) {
            Fail(e.range.line, e.range.column,
                 "У «" + lower + "» " +
                     (count == 0 ? std::string("нет аргументов")
                                 : CountOf(static_cast<std::size_t>(count), "аргумент", "аргумента",
                                           "аргументов")) +
                     ", а указано " + std::to_string(e.args.size()) + ".");
        }
        for (auto& a : e.args) {
            // The type is read after Expression has set it, and the argument is moved into the
            // statement only after the test.
            Expression(*a);
            if (standard->arguments == ArgumentRule::Integer && a->type != ValueType::Integer) {
                Fail(a->range.line, a->range.column, "Аргумент «" + lower + "» должен быть целым.");
            }
            s.arguments.push_back(std::move(a));
        }
        s.kind = Stmt::Kind::Crt;
        s.procedure = procedure;
        AddSite(s, StepKind::Call, loop);
        return;
    }
    if (procedure == Procedure::Break || procedure == Procedure::Continue) {
        // Even empty parentheses are refused: break() is still a call in form. The error is placed
        // at its end.
        if (e.kind == Expr::Kind::Call) {
            Fail(e.range.endLine, e.range.endColumn,
                 "«" + lower + "» пишется без скобок и значений.");
        }
        if (loop < 0) {
            Fail(e.range.line, e.range.column,
                 "«" + lower + "» можно писать только внутри цикла (for, while, repeat)" +
                     (routine_ >= 0 ? " той же процедуры или функции." : "."));
        }
        const bool isBreak = procedure == Procedure::Break;
        s.kind = isBreak ? Stmt::Kind::Break : Stmt::Kind::Continue;
        AddSite(s, isBreak ? StepKind::Break : StepKind::Continue, loop);
        return;
    }
    // exit in the main program ends the program, so it becomes the same statement as halt. Only
    // halt may carry a value, and at most one; without it s.value is left as it was.
    if (procedure == Procedure::Halt || (procedure == Procedure::Exit && routine_ < 0)) {
        if (e.kind == Expr::Kind::Call && !e.args.empty()) {
            if (procedure == Procedure::Exit || e.args.size() != 1) {
                Fail(e.range.line, e.range.column,
                     procedure == Procedure::Exit
                         ? "exit в основной программе пишется без значения: он просто "
                           "заканчивает программу."
                         : "У halt одно значение: код завершения, halt(1).");
            }
            s.value = std::move(e.args[0]);
            Expression(*s.value);
            if (s.value->type != ValueType::Integer) {
                Fail(s.value->range.line, s.value->range.column,
                     "Код завершения halt должен быть целым.");
            }
        }
        s.kind = Stmt::Kind::Halt;
        AddSite(s, StepKind::Halt, loop);
        return;
    }
    // Without parentheses fillchar is not taken here and is reported as an unknown call.
    if (lower == "fillchar" && m.kind == Meaning::Kind::None && e.kind == Expr::Kind::Call) {
        return FillCharStatement(s, loop);
    }
    UnknownCall(s);
}

// Chooses the most telling message for a name that cannot be called. It goes from what is known
// about the name to guesses at a misspelling, and each path ends in Fail.
[[noreturn]] void Checker::UnknownCall(const Stmt& s) {
    const Expr& e = *s.target;
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    // The name is declared but cannot be called, so the statement is taken for an unfinished
    // assignment. The error is placed after the name, where the sign is missing.
    if (m.kind == Meaning::Kind::Variable || m.kind == Meaning::Kind::Constant) {
        Fail(e.range.endLine, e.range.endColumn,
             "После имени «" + e.name + "» ожидается присваивание «:=».");
    }
    if (StandardFunction(lower, StandardKind::Function)) {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» — функция: её значение надо использовать, например "
                 "x := " +
                 e.name + "(...).");
    }
    if (m.kind == Meaning::Kind::None) {
        RefuseUnsupportedCrt(e, lower);
        RefuseFileRoutine(e, lower);
    }
    std::string message = "Неизвестная процедура «" + e.name + "».";
    std::string best;
    int bestDistance = 1 << 20;
    // The tolerance grows with the name: 1 for names of up to 5 bytes, 2 for 6 to 8, 3 for 9 to
    // 11.
    const int allowed = std::max<int>(1, static_cast<int>(e.name.size()) / 3);
    // The procedures the parser reads itself, write … randomize.
    for (const StandardName& known : StandardNames()) {
        // This is a range over the Procedure enumeration, so its order matters: a procedure
        // declared between Write and Randomize joins the suggestions.
        if (known.kind != StandardKind::Procedure || known.procedure < Procedure::Write ||
            known.procedure > Procedure::Randomize) {
            continue;
        }
        const int d = NameDistance(e.name, known.name);
        // The distance must also be less than the name's length. A one-letter name is allowed 1
        // but needs less than 1, so it gets no guess from a single change. Of equally near names
        // the first one is kept.
        if (d <= allowed && d < static_cast<int>(e.name.size()) && d < bestDistance) {
            bestDistance = d;
            best = known.name;
        }
    }
    const std::string near = Suggestion(e.name);
    if (!best.empty()) {
        message += " Может быть, имелось в виду «" + best + "»?";
    } else if (!near.empty()) {
        // A near name that is a routine is offered as the intended call. Any other near name
        // suggests an assignment with its sign left out.
        message += Lookup(LowerCase(near)).kind == Meaning::Kind::Routine
                       ? " Может быть, имелось в виду «" + near + "»?"
                       : " Может быть, пропущено «:=» после «" + near + "»?";
    } else {
        message += p_.routines.empty() ? " Процедуры, кроме стандартных, объявляются в "
                                         "программе словом procedure."
                                       : " Проверьте, что она объявлена выше.";
    }
    Fail(e.range.line, e.range.column, message);
}

namespace {

// A cell's value once fillchar has set each of its bytes to b, as Free Pascal lays it out;
// none where that is not worked out here (a real or a string of bytes other than 0, a set).
std::optional<Value> FilledCell(ValueType type, bool ranged, std::int64_t from, std::int64_t to,
                                int enumType, unsigned b) {
    // Sets are turned away before the test for zero, so they have no answer even for byte 0.
    if (type == ValueType::Set) {
        return std::nullopt;
    }
    if (b == 0) {
        return Value{}; // 0, 0.0, false, #0, '' and an enumeration's first value alike
    }
    if (type == ValueType::Char) {
        return Value::Integer(b);
    }
    // Only byte 1 is taken as true; any other byte that is not 0 gives no answer.
    if (type == ValueType::Boolean) {
        return b == 1 ? std::optional<Value>(Value::Integer(1)) : std::nullopt;
    }
    // Reals, strings and enumerations stop here, since for them only byte 0 has been settled
    // above.
    if (type != ValueType::Integer || enumType >= 0) {
        return std::nullopt;
    }
    int bytes = 4; // a longint (a 16-bit mode's integer is the ranged -32768..32767)
    bool sign = true;
    if (ranged) {
        // The size follows from the exact bounds, as no type name is at hand. Bounds that match no
        // row leave bytes at 0, and the function then gives no answer.
        static constexpr struct {
            std::int64_t from, to;
            int bytes;
        } kStandard[] = {{0, 255, 1},
                         {-128, 127, 1},
                         {0, 65535, 2},
                         {-32768, 32767, 2},
                         {0, 4294967295LL, 4},
                         {INT32_MIN, INT32_MAX, 4},
                         {INT64_MIN, INT64_MAX, 8},
                         {0, INT64_MAX, 8}};
        bytes = 0;
        for (const auto& t : kStandard) {
            if (t.from == from && t.to == to) {
                bytes = t.bytes;
                sign = from < 0;
            }
        }
        if (bytes == 0) {
            return std::nullopt; // a subrange such as 1..10
        }
    }
    std::uint64_t u = 0;
    // The byte is repeated over the width of the cell. With b = 1 and 4 bytes, u becomes
    // 0x01010101, which is 16843009.
    for (int k = 0; k < bytes; ++k) {
        u = (u << 8) | b;
    }
    // A signed cell with its top bit set is extended to 64 bits. For smallint and b = 255, u is
    // 0xFFFF, the upper bits are filled with ones, and the value is -1. Eight bytes need no
    // extension, and a shift by 64 would be undefined.
    if (bytes < 8 && sign && (u >> (bytes * 8 - 1)) != 0) {
        u |= ~((std::uint64_t{1} << (bytes * 8)) - 1);
    }
    const auto v = static_cast<std::int64_t>(u);
    if (ranged && (v < from || v > to)) {
        return std::nullopt; // a qword's top bit: past what it holds here
    }
    return Value::Integer(v);
}

} // namespace

// fillchar(v, sizeof(v), b), the olympiad way to clear an array: each cell of v gets the
// value its bytes b make, all in one step.
void Checker::FillCharStatement(Stmt& s, int loop) {
    Expr& e = *s.target;
    const std::string form = "fillchar пишется здесь так: fillchar(a, sizeof(a), 0) — "
                             "переменная целиком, её размер sizeof и байт.";
    // The count of arguments is tested first, as the rest of the condition indexes them. Requiring
    // sizeof of the same name means that the fill covers the whole variable, so the size itself
    // need not be worked out.
    if (e.args.size() != 3 || e.args[0]->kind != Expr::Kind::Name ||
        e.args[1]->kind != Expr::Kind::Call || LowerCase(e.args[1]->name) != "sizeof" ||
        e.args[1]->args.size() != 1 || e.args[1]->args[0]->kind != Expr::Kind::Name ||
        LowerCase(e.args[1]->args[0]->name) != LowerCase(e.args[0]->name)) {
        Fail(e.range.line, e.range.column, form);
    }
    Expr& a = *e.args[0];
    const Meaning m = Lookup(LowerCase(a.name));
    if (m.kind == Meaning::Kind::None) {
        Undeclared(a);
    }
    if (m.kind != Meaning::Kind::Variable) {
        Fail(a.range.line, a.range.column, form);
    }
    const Variable& var = VariableAt(m.local, m.index, m.routine);
    // The fill is prepared here from the variable's own cell count, so it needs storage declared
    // in place and open to change. As in Argument, readOnly_ applies only to variables that are
    // not local.
    if (var.reference || var.open || var.file || var.passing == Passing::Const ||
        (!m.local && readOnly_.count(m.index) != 0)) {
        Fail(a.range.line, a.range.column,
             "fillchar здесь заполняет только переменную или массив, объявленные в var, а «" +
                 var.name + "» — параметр, файл или константа: заполните её циклом.");
    }
    Expr& byte = *e.args[2];
    Expression(byte);
    // The byte must be a literal after Expression, because the cell values are worked out during
    // checking. The types are tested before AsInteger is read, so the range test sees only
    // numbers, characters and logical values.
    if (byte.kind != Expr::Kind::Literal || byte.type == ValueType::Real ||
        byte.type == ValueType::String || byte.type == ValueType::Set ||
        byte.value.AsInteger() < 0 || byte.value.AsInteger() > 255) {
        Fail(byte.range.line, byte.range.column,
             "Третий аргумент fillchar — байт, которым заполняется память: постоянное число от "
             "0 до 255, false, true или символ.");
    }
    const auto b = static_cast<unsigned>(byte.value.AsInteger());
    // Callers read *v right after this, which is sound only because Fail does not return.
    const auto refuse = [&] {
        Fail(byte.range.line, byte.range.column,
             "Что станет с «" + var.name + "» после fillchar байтом " + std::to_string(b) +
                 ", здесь не вычислить (так заполняются нулём все значения, а другим байтом — "
                 "только целые, символы и логические): заполните её циклом.");
    };
    s.fill.clear();
    // For a record, one copy of its cells is built field by field, in the order of declaration. A
    // single field whose value cannot be worked out refuses the whole statement.
    if (var.record >= 0) {
        const RecordType& r = p_.records[static_cast<std::size_t>(var.record)];
        std::vector<Value> one;
        for (const Field& f : r.fields) {
            const auto v = FilledCell(f.type, f.ranged, f.from, f.to, f.enumType, b);
            if (!v) {
                refuse();
            }
            one.insert(one.end(), f.cellCount, *v);
        }
        // The copy is repeated for each record in the variable: 6 cells with a record size of 2
        // give 3 copies. r.size > 0 is tested first to avoid dividing by zero.
        for (std::uint32_t k = 0; r.size > 0 && k < var.cellCount / r.size; ++k) {
            s.fill.insert(s.fill.end(), one.begin(), one.end());
        }
    } else {
        const auto v = FilledCell(var.type, var.ranged, var.from, var.to, var.enumType, b);
        if (!v) {
            refuse();
        }
        // Without records all cells are of one type, so one value serves them all: five integers
        // filled with 0 give five zeros.
        s.fill.assign(var.cellCount, *v);
    }
    // The target was looked up by hand and not passed to Expression, so its node is completed
    // here.
    a.kind = Expr::Kind::Variable;
    a.variable = m.index;
    a.local = m.local;
    a.frameRoutine = m.routine;
    a.type = var.type;
    // The statement shares the kind Strings, and s.procedure tells it apart. Only the variable is
    // kept as an argument: the size and the byte are already expressed by s.fill.
    s.kind = Stmt::Kind::Strings;
    s.procedure = Procedure::FillChar;
    s.arguments.clear();
    s.arguments.push_back(std::move(e.args[0]));
    AddSite(s, StepKind::Call, loop);
}

} // namespace rowswap::pascal::checker
