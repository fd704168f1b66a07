// Dynamic arrays: their cells, SetLength, length, low and high, and whole arrays assigned.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// The program's dynamic arrays (array of T, of a type named too), which share its cells for
// dynamic arrays.
std::uint32_t Checker::GlobalDynamicCount() const {
    // One pass over the types is enough for chains of names when each is declared before its use:
    // with TArr = array of integer and TRow = TArr, TArr is already in the set when TRow is looked
    // at.
    std::set<std::string> dynamicTypes;
    for (const TypeDecl& t : tree_.types) {
        if (t.type->dynamicOf || dynamicTypes.count(t.type->base) != 0) {
            dynamicTypes.insert(t.name.lower);
        }
    }
    std::uint32_t count = 0;
    for (const VarDecl& d : tree_.globals.variables) {
        if (d.type->dynamicOf || dynamicTypes.count(d.type->base) != 0) {
            // Counts variables, not declarations: var a, b: TArr adds 2.
            count += static_cast<std::uint32_t>(d.names.size());
        }
    }
    for (const ConstDecl& c : tree_.globals.constants) { // typed constants
        // An untyped constant has no type node, so c.type is tested before it is followed.
        if (c.type && (c.type->dynamicOf || dynamicTypes.count(c.type->base) != 0)) {
            ++count;
        }
    }
    return count;
}

// array of T: its length from SetLength, its cells laid out by Place.
Variable Checker::DynamicType(TypeSpec& t) {
    // The element type is resolved first, and the Variable that describes it is then reshaped into
    // the array, which is how the element's type, record and value range carry over.
    Variable v = ResolveType(*t.dynamicOf);
    // The inner array has come back as a dynamic one of one dimension, so a second dimension is
    // all it needs. An array of arrays of records fails the record test and is refused below, and
    // so is a third level, whose inner array already has two dimensions.
    if (v.dynamic && v.dimensions == 1 && v.record < 0) { // array of array of T: rows
        v.dimensions = 2;
        v.low[1] = 0;
        v.high[1] = 0;
        v.cellCount = 1;
        return v;
    }
    if (v.dynamic || v.dimensions > 0) {
        Fail(t.line, t.column,
             v.dynamic ? "Динамический массив здесь бывает из чисел, строк, записей или из "
                         "динамических массивов (array of array of T), а не глубже."
                       : "Динамический массив массивов с границами не поддерживается: возьмите "
                         "array of array of T или двумерный массив с границами, например "
                         "array[1..10, 1..10] of integer.");
    }
    if (v.file) {
        Fail(t.line, t.column,
             "Динамический массив файлов не поддерживается: объявите каждый файл отдельной "
             "переменной типа text.");
    }
    // The named type found belongs to the element, not to the array made of it, so it is dropped.
    v.namedType = -1;
    v.dimensions = 1;
    // The bounds 0..0 are not the array's real ones: its length is known only when the program
    // runs and is read from the length cell, as DynamicLength does.
    v.low[0] = 0;
    v.high[0] = 0;
    v.dynamic = true;
    v.cellCount = 1;
    return v;
}

// The length cell of a dynamic array, read as a value: what length(a) gives.
std::unique_ptr<Expr> Checker::DynamicLength(const Meaning& m, const std::string& name,
                                             SourceRange range) const {
    auto length = std::make_unique<Expr>();
    // An ordinary variable node with the array's own index, typed Integer, stands for the length.
    // It is built already resolved, with the index, the local flag and the routine whose frame
    // holds the array.
    length->kind = Expr::Kind::Variable;
    length->type = ValueType::Integer;
    length->name = name;
    length->range = range;
    length->variable = m.index;
    length->local = m.local;
    length->frameRoutine = m.routine;
    return length;
}

// low(a), high(a), length(a) of a dynamic array: 0, its length less one, its length.
void Checker::DynamicBound(Expr& e, const Meaning& m, const std::string& lower) {
    // The range and the name are copied out first: the name lives in the argument that is about to
    // be cleared, and e itself may be replaced below.
    const SourceRange range = e.range;
    const std::string name = e.args[0]->name;
    e.args.clear();
    if (lower == "low") {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::Integer;
        e.value = Value::Integer(0);
        return;
    }
    auto length = DynamicLength(m, name, range);
    if (lower == "length") {
        e = std::move(*length);
        return;
    }
    // Anything other than low and length is taken as high, so the caller must pass one of the
    // three. The result is length - 1: 2 for three elements and -1 for an empty array.
    PlusOrMinusOne(e, std::move(length), Op::Sub, range);
}

// A dynamic array the program may give a new length or value: a variable of its own or a var
// parameter (`changes`; else any dynamic array, to be read).
const Variable& Checker::DynamicTarget(Expr& a, const std::string& what, bool changes) {
    // An expression that is not a bare name, such as a[1], gets an empty Meaning and so ends in
    // the general message below.
    const Meaning m = a.kind == Expr::Kind::Name ? Lookup(LowerCase(a.name)) : Meaning{};
    // An open array parameter is caught first to get a message of its own, and only when it would
    // be changed. The kind is tested before VariableAt because m.index means a variable only then.
    if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).open &&
        changes) {
        Fail(a.range.line, a.range.column,
             "«" + a.name +
                 "» — открытый массив-параметр (array of …): его длину задаёт вызывающая "
                 "программа. Чтобы менять её здесь, объявите тип, например type TArr = array of "
                 "integer, и параметр var " +
                 a.name + ": TArr.");
    }
    if (m.kind != Meaning::Kind::Variable || !VariableAt(m.local, m.index, m.routine).dynamic) {
        if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None) {
            Undeclared(a);
        }
        Fail(a.range.line, a.range.column,
             what + " — динамический массив (var a: array of integer) по имени, а «" + a.name +
                 "» — не он.");
    }
    const Variable& v = VariableAt(m.local, m.index, m.routine);
    // Even a parameter passed by value is refused, since its elements are those of the caller's
    // array. With `changes` false both kinds are let through to be read.
    if (changes && (v.passing == Passing::Value || v.passing == Passing::Const)) {
        Fail(a.range.line, a.range.column,
             "«" + v.name + "» — параметр, переданный " +
                 (v.passing == Passing::Const ? "как const" : "по значению") +
                 ": его элементы — элементы массива вызывающей программы, а длину и весь "
                 "массив здесь менять нельзя. Объявите его var.");
    }
    // The name is turned into a resolved variable in place, so callers need not run Expression on
    // it. Afterwards the node is no longer a Name, and DynamicName would answer false for it.
    a.kind = Expr::Kind::Variable;
    a.variable = m.index;
    a.local = m.local;
    a.frameRoutine = m.routine;
    a.type = v.type;
    return v;
}

// SetLength(a, n): a dynamic array's new length; the elements it keeps stay, new ones are zero,
// as Free Pascal gives them.
void Checker::SetLengthStatement(Stmt& s, int loop) {
    Expr& e = *s.target;
    if (e.kind != Expr::Kind::Call || e.args.size() < 2 || e.args.size() > 3) {
        Fail(e.range.line, e.range.column,
             "SetLength задаёт длину динамического массива: SetLength(a, n) (массиву массивов "
             "— SetLength(m, n, k)).");
    }
    // Row is tried first because it resolves m[i] itself and answers false without touching the
    // node otherwise; DynamicTarget then takes a whole array or reports what is wrong.
    const bool row = Row(*e.args[0]);
    const Variable& v =
        row ? VariableOf(*e.args[0]) : DynamicTarget(*e.args[0], "Первый аргумент SetLength");
    if (e.args.size() == 3 && (row || v.dimensions != 2)) {
        Fail(e.range.line, e.range.column,
             "SetLength(m, n, k) — для массива массивов (array of array of …): n строк по k "
             "элементов; одномерному массиву — SetLength(a, n).");
    }
    for (std::size_t k = 1; k < e.args.size(); ++k) {
        Expression(*e.args[k]);
        if (e.args[k]->type != ValueType::Integer) {
            Fail(e.args[k]->range.line, e.args[k]->range.column,
                 "Длина массива в SetLength должна быть целой, а здесь " +
                     std::string(TypeName(e.args[k]->type)) + ".");
        }
    }
    // For SetLength(m, 4, 5) the row length 5 goes to limit and the number of rows 4 to value.
    // With two arguments limit is not set here.
    if (e.args.size() == 3) {
        s.limit = std::move(e.args[2]);
    }
    s.value = std::move(e.args[1]);
    // `e` is the node that s.target owns, so assigning s.target destroys it. What is needed has
    // been moved out before that, and e must not be used after it.
    auto array = std::move(e.args[0]);
    s.target = std::move(array);
    s.maker.clear(); // not one of the dialect's new arrays
    s.kind = Stmt::Kind::SetLength;
    AddSite(s, StepKind::Call, loop);
}

// m[i] of an array of arrays, a row taken whole: resolved here (its length, SetLength of it).
bool Checker::Row(Expr& e) {
    // False means that this is not a row and that e is unchanged, so the caller may try another
    // reading. An element with two indexes is a single value, not a row.
    if (e.kind != Expr::Kind::Element || e.args.size() != 1) {
        return false;
    }
    const Meaning m = Lookup(LowerCase(e.name));
    if (m.kind != Meaning::Kind::Variable) {
        return false;
    }
    const Variable& v = VariableAt(m.local, m.index, m.routine);
    if (!v.dynamic || v.dimensions != 2) {
        return false;
    }
    // By now this is surely a row, so a parameter that may not be changed is an error here and not
    // a false answer.
    if (v.passing == Passing::Value || v.passing == Passing::Const) {
        Fail(e.range.line, e.range.column,
             "«" + v.name + "» — параметр, переданный " +
                 (v.passing == Passing::Const ? "как const" : "по значению") +
                 ": длины его строк здесь менять нельзя. Объявите его var.");
    }
    // The index is typed only once the row is certain, so an expression given back with false has
    // not been partly checked.
    Expression(*e.args[0]);
    if (e.args[0]->type != ValueType::Integer) {
        Fail(e.args[0]->range.line, e.args[0]->range.column,
             "Индекс массива «" + v.name + "» должен быть целым, а здесь " +
                 TypeName(e.args[0]->type) + ".");
    }
    e.variable = m.index;
    e.local = m.local;
    e.frameRoutine = m.routine;
    e.type = ValueType::Integer; // read as a value: its length
    e.row = true;
    return true;
}

// Whether an expression names a dynamic array whole.
bool Checker::DynamicName(const Expr& e) const {
    // Asks without changing the node or reporting anything; an unknown name simply gives false. It
    // works only while the name is still unresolved.
    if (e.kind != Expr::Kind::Name) {
        return false;
    }
    const Meaning m = Lookup(LowerCase(e.name));
    return m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).dynamic;
}

// b := a of dynamic arrays: b gets a's length and elements (a copy; see docs/language.md).
void Checker::DynamicAssignment(Stmt& s, int loop) {
    const Variable& target = DynamicTarget(*s.target, "«" + s.target->name + "»");
    if (s.value->kind == Expr::Kind::Name && LowerCase(s.value->name) == "nil") {
        // a := nil: no elements, as SetLength(a, 0)
        s.value->kind = Expr::Kind::Literal;
        s.value->type = ValueType::Integer;
        s.value->value = Value::Integer(0);
        if (target.dimensions == 2) {
            s.limit.reset();
        }
        s.kind = Stmt::Kind::SetLength;
        AddSite(s, StepKind::Assign, loop);
        return;
    }
    // The first argument decides: copy of anything but a dynamic array's name is left alone here
    // and goes on to the checks below.
    if (s.value->kind == Expr::Kind::Call && LowerCase(s.value->name) == "copy" &&
        !s.value->args.empty() && DynamicName(*s.value->args[0])) {
        // copy(a), copy(a, start), copy(a, start, count): a part of a, from index start.
        Expr& call = *s.value;
        if (target.dimensions == 2) {
            Fail(call.range.line, call.range.column,
                 "copy массива массивов здесь не поддерживается: присвойте его целиком, b := a.");
        }
        if (call.args.size() > 3) {
            Fail(call.range.line, call.range.column,
                 "copy массива: copy(a, откуда, сколько), от индекса «откуда» (с 0).");
        }
        for (std::size_t k = 1; k < call.args.size(); ++k) {
            Expression(*call.args[k]);
            if (call.args[k]->type != ValueType::Integer) {
                Fail(call.args[k]->range.line, call.args[k]->range.column,
                     "Индекс и число элементов в copy должны быть целыми, а здесь " +
                         std::string(TypeName(call.args[k]->type)) + ".");
            }
        }
        // For copy(a, 2, 3) the start 2 goes to limit and the count 3 to arguments; what is left
        // out stays unset. With overSet marked below, limit is therefore a start index and not the
        // row length it is in SetLength(m, n, k).
        if (call.args.size() > 1) {
            s.limit = std::move(call.args[1]);
        }
        if (call.args.size() > 2) {
            s.arguments.push_back(std::move(call.args[2]));
        }
        // `call` lies inside s.value, so the array is moved to a local before s.value is replaced.
        // From here the statement has the form b := a and goes on through the code for that.
        auto array = std::move(call.args[0]);
        s.value = std::move(array);
    }
    // A bare name is tried too, because Pascal calls a function without arguments by its name
    // alone.
    if (s.value->kind == Expr::Kind::Name || s.value->kind == Expr::Kind::Call) {
        // a := f(…) of a function returning a dynamic array: its elements at the return
        const Meaning f = Lookup(LowerCase(s.value->name));
        const Variable* result = nullptr;
        if (f.kind == Meaning::Kind::Routine &&
            p_.routines[static_cast<std::size_t>(f.index)].HasResult()) {
            const Routine& r = p_.routines[static_cast<std::size_t>(f.index)];
            result = &r.variables[static_cast<std::size_t>(r.resultVariable)];
        }
        // A function whose result is not a dynamic array falls through to the message below.
        // Shapes are compared before UserCall, so a mismatch is reported before the call is looked
        // at.
        if (result != nullptr && result->dynamic) {
            if (!SameElements(*result, target)) {
                Fail(s.assignLine, s.assignColumn,
                     "«" + target.name + "» — " + Shape(target) + ", а функция «" + s.value->name +
                         "» возвращает " + Shape(*result) +
                         ": присвоить можно только массив того же типа.");
            }
            callWholeArray_ = true;
            UserCall(*s.value, f.index, true);
            s.kind = Stmt::Kind::SetLength;
            s.overSet = true;
            AddSite(s, StepKind::Assign, loop);
            return;
        }
    }
    if (!DynamicName(*s.value)) {
        Fail(s.assignLine, s.assignColumn,
             "«" + target.name +
                 "» — динамический массив: ему можно присвоить только другой "
                 "динамический массив того же типа, а его элементам — значения, например " +
                 target.name + "[0] := ….");
    }
    // The source is looked up directly and not through DynamicTarget: it is only read, so a const
    // or value parameter is allowed on the right-hand side.
    const Meaning m = Lookup(LowerCase(s.value->name));
    const Variable& from = VariableAt(m.local, m.index, m.routine);
    if (!SameElements(from, target)) {
        Fail(s.assignLine, s.assignColumn,
             "«" + target.name + "» — " + Shape(target) + ", а «" + from.name + "» — " +
                 Shape(from) + ": присвоить можно только массив того же типа.");
    }
    // The name is resolved by hand into a variable node, as DynamicTarget does for the left-hand
    // side.
    s.value->kind = Expr::Kind::Variable;
    s.value->variable = m.index;
    s.value->local = m.local;
    s.value->frameRoutine = m.routine;
    s.value->type = from.type;
    s.kind = Stmt::Kind::SetLength;
    s.overSet = true; // the value is an array, not a length
    AddSite(s, StepKind::Assign, loop);
}

// PascalABC.NET's arrays as the dialect hands them over, as statements: a := new T[n] as
// ArrNew(a, n), a := ArrFill(n, x) as ArrFill(a, n, x), a := ArrRandom(n, lo, hi) as
// ArrRandom(a, n, lo, hi), a := Arr(x, y, z) as Arr(a, x, y, z); a.Print and a.Println as
// ArrPrint(a) and ArrPrintln(a).
bool Checker::AbcArrayStatement(Stmt& s, int loop, const std::string& lower) {
    // The keys say which calls are handled here, and the values are the spelling shown in
    // messages, so that the user sees what was written and not the inner name.
    static const std::map<std::string, std::string> shown = {
        {"arrnew", "new"}, {"arrfill", "ArrFill"}, {"arrrandom", "ArrRandom"},
        {"arr", "Arr"},    {"arrprint", ".Print"}, {"arrprintln", ".Println"}};
    const auto form = shown.find(lower);
    // False leaves the statement untouched for the caller to treat otherwise.
    if (!tree_.abc || form == shown.end()) {
        return false;
    }
    Expr& e = *s.target;
    if (e.args.empty()) {
        Fail(e.range.line, e.range.column, "«" + form->second + "» — для массива.");
    }
    const bool print = lower == "arrprint" || lower == "arrprintln";
    // Printing only reads the array, so it passes `changes` as false and accepts const, value and
    // open array parameters; the other forms replace the array and refuse them.
    const Variable& v =
        DynamicTarget(*e.args[0],
                      print ? "«" + form->second + "» здесь выводит только массив: он"
                            : "Слева от «:= " + form->second + "» нужен массив: он",
                      !print);
    const ValueType element = v.type;
    if (v.dimensions == 2) {
        Fail(e.range.line, e.range.column,
             "«" + form->second + "» здесь — только для одномерного массива, а «" + v.name +
                 "» — массив массивов.");
    }
    if (v.record >= 0) {
        Fail(e.range.line, e.range.column,
             "«" + form->second +
                 "» здесь — только для массива чисел, строк, символов или "
                 "логических значений, а «" +
                 v.name + "» — массив записей.");
    }
    if (print) {
        if (element == ValueType::Set) {
            Fail(e.range.line, e.range.column, "Массив множеств так не вывести.");
        }
        WriteArg w;
        w.value = std::move(e.args[0]);
        s.writeArgs.clear();
        s.writeArgs.push_back(std::move(w));
        s.newline = lower == "arrprintln";
        s.overSet = true; // the elements, one after another
        s.kind = Stmt::Kind::Write;
        AddSite(s, StepKind::Write, loop);
        return true;
    }
    const auto integer = [&](Expr& x, const char* what) {
        Expression(x);
        if (x.type != ValueType::Integer) {
            Fail(x.range.line, x.range.column,
                 std::string(what) + " в «" + form->second + "» должно быть целым, а здесь " +
                     TypeName(x.type) + ".");
        }
    };
    const auto value = [&](Expr& x) {
        Expression(x);
        if (!Assignable(element, x.type) || x.type == ValueType::Set) {
            Fail(x.range.line, x.range.column,
                 "Элементы «" + v.name + "» — " + PascalType(element) + ", а здесь " +
                     TypeName(x.type) + ".");
        }
        SameEnum(v.enumType, x, x.range.line, x.range.column, "Элемент «" + v.name + "»");
    };
    // The array is left behind in e, so from here args[0] is the first thing written after it: the
    // number of elements, or for Arr the first element.
    std::vector<std::unique_ptr<Expr>> args;
    for (std::size_t k = 1; k < e.args.size(); ++k) {
        args.push_back(std::move(e.args[k]));
    }
    // 0 means that no exact number is asked for: ArrRandom may have from none to three arguments,
    // and Arr needs at least one.
    const std::size_t wanted = lower == "arrnew" ? 1 : lower == "arrfill" ? 2 : 0;
    if ((wanted > 0 && args.size() != wanted) || (lower == "arrrandom" && args.size() > 3) ||
        (lower == "arr" && args.empty())) {
        Fail(e.range.line, e.range.column,
             lower == "arrfill" ? "ArrFill(n, x) — массив из n значений x."
             : lower == "arrrandom" ? "ArrRandom(n, a, b) — массив из n случайных целых от a до b."
             : lower == "arr" ? "Arr(x, y, …) — массив из перечисленных значений."
                              : "new integer[n] — массив из n элементов.");
    }
    if (lower == "arrrandom" && element != ValueType::Integer) {
        Fail(e.range.line, e.range.column,
             "ArrRandom даёт массив целых, а «" + v.name + "» — " + Shape(v) + ".");
    }
    // Arr has no length argument: each argument is an element checked against the array's type,
    // and s.value is not set here.
    if (lower == "arr") {
        for (auto& a : args) {
            value(*a);
        }
    } else {
        if (!args.empty()) {
            integer(*args[0], "Число элементов");
        }
        // What follows the count differs: ArrFill has the value to repeat, checked as an element,
        // and ArrRandom has its bounds, which must be integers.
        for (std::size_t k = 1; k < args.size(); ++k) {
            lower == "arrfill" ? value(*args[k]) : integer(*args[k], "Граница значений");
        }
        // The count moves to s.value and the rest stays in order. ArrRandom(a, 5, 1, 9) gives
        // value 5 and arguments 1, 9; ArrFill(a, 5, 0) gives value 5 and argument 0.
        if (!args.empty()) {
            s.value = std::move(args.front());
            args.erase(args.begin());
        }
    }
    s.arguments = std::move(args);
    // As in SetLengthStatement, e is owned by s.target and is gone after the assignment, so the
    // array is taken out first.
    auto array = std::move(e.args[0]);
    s.target = std::move(array);
    // The statement shares its kind with SetLength, and maker tells them apart: here it names the
    // form, while SetLengthStatement clears it.
    s.maker = lower;
    s.kind = Stmt::Kind::SetLength;
    AddSite(s, StepKind::Assign, loop);
    return true;
}

// Arrays of the same elements: of one type, holding the same values.
bool Checker::SameElements(const Variable& a, const Variable& b) {
    // Arrays of records match by the record's index alone, without a look at the other fields.
    // Otherwise the type must be the same, not merely assignable: an array of integer does not
    // match an array of real, though one integer may start a real variable.
    return a.record == b.record && a.dimensions == b.dimensions &&
           (a.record >= 0 || (a.type == b.type && a.enumType == b.enumType && SameValues(a, b)));
}

} // namespace rowswap::pascal::checker
