// Statements: assignments, conditions, loops and case.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// A for variable of an enclosing routine, used by one inside it: Free Pascal refuses it
// ("Illegal counter variable").
void Checker::OwnForVariable(const Expr& v) {
    // frameRoutine is the index of the enclosing routine whose frame holds the variable, and
    // negative otherwise. A value of 0 or more therefore implies that a nested routine is being
    // checked, which makes routine_ a valid index in the message.
    if (v.frameRoutine >= 0) {
        Fail(v.range.line, v.range.column,
             std::string("Переменная цикла for должна быть своей переменной ") +
                 (p_.routines[static_cast<std::size_t>(routine_)].function ? "функции «"
                                                                           : "процедуры «") +
                 p_.routines[static_cast<std::size_t>(routine_)].name + "», а «" + v.name +
                 "» объявлена в «" + p_.routines[static_cast<std::size_t>(v.frameRoutine)].name +
                 "»: объявите её в var этой процедуры или функции.");
    }
}

bool Checker::IsForVariable(const Expr& e) const {
    // forVariables_ holds pairs of a local flag and an index, with no word of the routine.
    // Variable 2 of an enclosing routine could therefore look the same as the running loop's own
    // variable 2, so variables of another frame are turned away before the search.
    if (e.frameRoutine >= 0) {
        return false;
    }
    return std::find(forVariables_.begin(), forVariables_.end(),
                     std::make_pair(e.local, e.variable)) != forVariables_.end();
}

void Checker::Condition(Expr& e, const char* where) {
    Expression(e);
    if (e.type != ValueType::Boolean) {
        Fail(e.range.line, e.range.column,
             std::string("Условие ") + where +
                 " должно быть логическим (например, a > 0), а "
                 "здесь " +
                 TypeName(e.type) + ".");
    }
}

// A variable that a statement changes: not a constant, not a running for loop's variable.
void Checker::Target(Expr& e, const char* verb) {
    if (e.kind == Expr::Kind::Call) {
        Fail(e.range.line, e.range.column, "Здесь нужна переменная, а не вызов функции.");
    }
    // The tests by name come before Expression, because Expression resolves the Name node into
    // another kind: a constant, for one, would be a literal afterwards and could be reported only
    // as not being a variable.
    const std::string lower = LowerCase(e.name);
    const Meaning m = Lookup(lower);
    if (e.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Constant) {
        Fail(e.range.line, e.range.column, "«" + e.name + "» — константа, её нельзя " + verb + ".");
    }
    // Inside a function its own name stands for the result variable, which RoutineDeclaration
    // enters in local_.variables, so an assignment to it does not end here.
    if (e.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Routine) {
        const Routine& r = p_.routines[static_cast<std::size_t>(m.index)];
        Fail(e.range.line, e.range.column,
             r.function ? "«" + e.name +
                              "» — функция: присвоить ей значение можно только внутри "
                              "неё самой."
                        : "«" + e.name + "» — процедура, её нельзя " + verb + ".");
    }
    const std::string lowerName = LowerCase(e.name);
    if (e.kind == Expr::Kind::Name && (lowerName == "true" || lowerName == "false")) {
        Fail(e.range.line, e.range.column,
             "«" + e.name + "» — логическое значение, его нельзя " + verb + ".");
    }
    Expression(e);
    if (e.kind != Expr::Kind::Variable && e.kind != Expr::Kind::Element &&
        e.kind != Expr::Kind::Field && e.kind != Expr::Kind::CharAt) {
        Fail(e.range.line, e.range.column, "Здесь нужна переменная или элемент массива.");
    }
    // readOnly_ holds indexes of variables that are not local. Without the test of local, a
    // routine's variable with the same index would be taken for a constant.
    if ((e.kind == Expr::Kind::Variable || e.kind == Expr::Kind::Element) && !e.local &&
        readOnly_.count(e.variable) != 0) {
        Fail(e.range.line, e.range.column,
             "«" + e.name + "» — типизированная константа, объявленная при {$J-}: её нельзя " +
                 verb + ".");
    }
    if (VariableOf(e).passing == Passing::Const) {
        Fail(e.range.line, e.range.column,
             "Параметр «" + VariableOf(e).name + "»" + InRoutine() +
                 " объявлен как const: его нельзя " + verb + ".");
    }
    // PascalABC.NET's arrays are references: a routine writes in the caller's array itself.
    if (VariableOf(e).open && VariableOf(e).passing == Passing::Value && !tree_.abc) {
        // Parameter makes every open array a reference, by value or not, so a write here would
        // land in the caller's array.
        Fail(e.range.line, e.range.column,
             "Параметр «" + VariableOf(e).name + "»" + InRoutine() +
                 " — открытый массив (array of), переданный по значению: здесь его элементы "
                 "только читают. Если процедура их меняет, объявите его var: «var " +
                 VariableOf(e).name + ": array of …».");
    }
    if (e.kind == Expr::Kind::Variable && IsForVariable(e)) {
        Fail(e.range.line, e.range.column,
             "Переменную цикла «" + e.name + "» нельзя " + verb +
                 " внутри её цикла for: цикл меняет её сам.");
    }
}

// Each statement is checked under the switches written before it ({$R-}).
void Checker::Statement(Stmt& s, int loop) {
    // checks_ is put back after the nested statement, so whatever its parent checks later is under
    // the parent's switches again: the condition of a repeat, for one, is checked after the body.
    const std::uint8_t outer = checks_;
    checks_ = s.checks;
    StatementOf(s, loop);
    checks_ = outer;
}

void Checker::StatementOf(Stmt& s, int loop) {
    // loop is the index of the innermost loop around the statement, -1 when there is none. A loop
    // statement gets a new index from AddLoop and hands it to its body and its own step. If, while
    // and for record their step before the body, repeat after it, since its condition comes last.
    switch (s.kind) {
    case Stmt::Kind::Empty:
        return;
    case Stmt::Kind::Compound:
        for (auto& b : s.body) {
            Statement(*b, loop);
        }
        return;
    case Stmt::Kind::Assign: {
        // Whole dynamic and fixed arrays are sorted out before Target, while both sides are still
        // unresolved names. ArrayAssignment returns false without having changed anything, so the
        // usual path can go on from there.
        if (DynamicName(*s.target)) {
            return DynamicAssignment(s, loop);
        }
        if (ArrayAssignment(s, loop)) {
            return;
        }
        recordWanted_ = true;
        Target(*s.target, "изменять");
        if (s.target->recordType >= 0 && s.target->kind != Expr::Kind::Field) {
            return RecordAssignment(s, loop);
        }
        Expression(*s.value);
        const ValueType t = s.target->type, v = s.value->type;
        // The tests go from the particular to the general, so that the message fits the case: text
        // first, then real into integer, then boolean against another type, then sets and
        // enumerations. An integer given to a real variable meets none of the first three and goes
        // on to SameEnum.
        if ((IsText(t) || IsText(v)) && !Assignable(t, v)) {
            Fail(s.assignLine, s.assignColumn,
                 std::string("Переменной «") + s.target->name + "» (" + PascalType(t) +
                     ") нельзя присвоить " + TypeAccusative(v) +
                     (t == ValueType::Char && v == ValueType::String
                          ? ": в char помещается один символ, например c := s[1]."
                          : "."));
        }
        if (t == ValueType::Integer && v == ValueType::Real) {
            Fail(s.assignLine, s.assignColumn,
                 "Целой переменной «" + s.target->name +
                     "» нельзя присвоить вещественное значение: округлите его, round(...), "
                     "или отбросьте дробную часть, trunc(...).");
        }
        if ((t == ValueType::Boolean) != (v == ValueType::Boolean)) {
            Fail(s.assignLine, s.assignColumn,
                 std::string("Нельзя присвоить ") +
                     (v == ValueType::Boolean ? "логическое значение числовой"
                                              : "число логической") +
                     " переменной «" + s.target->name + "».");
        }
        // One set is enough to go this way: SetAssignable refuses a set mixed with another value
        // in either direction.
        if (t == ValueType::Set || v == ValueType::Set) {
            SetAssignable(*s.target, *s.value, s.assignLine, s.assignColumn,
                          "«" + s.target->name + "»");
        } else {
            SameEnum(s.target->enumType, *s.value, s.assignLine, s.assignColumn,
                     "«" + s.target->name + "»");
        }
        AddSite(s, StepKind::Assign, loop);
        return;
    }
    case Stmt::Kind::Inc:
    case Stmt::Kind::Dec: {
        const char* name = s.kind == Stmt::Kind::Inc ? "inc" : "dec";
        Target(*s.target, "изменять");
        // inc(c) of a char is its next character, as in Free Pascal.
        if (s.target->type != ValueType::Integer && s.target->type != ValueType::Char) {
            Fail(s.target->range.line, s.target->range.column,
                 std::string(name) + " работает только с целыми переменными.");
        }
        // With one argument, as in inc(x), value is null and there is no step to check.
        if (s.value) {
            Expression(*s.value);
            if (s.value->type != ValueType::Integer) {
                Fail(s.value->range.line, s.value->range.column,
                     std::string("Шаг ") + name + " должен быть целым.");
            }
        }
        AddSite(s, StepKind::Call, loop);
        return;
    }
    case Stmt::Kind::Randomize:
        AddSite(s, StepKind::Call, loop);
        return;
    case Stmt::Kind::Write:
        if (!s.writeArgs.empty() && FileArgument(*s.writeArgs.front().value)) {
            if (s.writeArgs.front().width) {
                Fail(s.writeArgs.front().width->range.line, s.writeArgs.front().width->range.column,
                     "У файла в write не бывает ширины: write(f, x:5).");
            }
            // The file is moved out and its emptied entry erased, so the loop below sees just the
            // values to be written. Left in, the entry would be a null pointer behind *a.value.
            s.file = std::move(s.writeArgs.front().value);
            s.writeArgs.erase(s.writeArgs.begin());
            // A typed file is checked by TypedWrite and returns before the loop that deals with
            // widths and decimals.
            if (const Variable* typed = TypedFileOf(*s.file)) {
                TypedWrite(s, *typed);
                s.typedFile = true;
                AddSite(s, StepKind::Write, loop);
                return;
            }
        }
        for (WriteArg& a : s.writeArgs) {
            if (tree_.abc && DynamicName(*a.value)) { // [1,2,3], as PascalABC.NET writes it
                const Variable& v = DynamicTarget(*a.value, "", false);
                if (v.dimensions == 2 || v.record >= 0 || v.type == ValueType::Set || a.width) {
                    Fail(a.value->range.line, a.value->range.column,
                         "Массив «" + v.name +
                             "» здесь выводится целиком только одномерный, из чисел, строк, "
                             "символов или логических значений, и без ширины: write(a).");
                }
                a.array = true;
                continue;
            }
            Expression(*a.value);
            if (a.value->type == ValueType::Set) {
                Fail(a.value->range.line, a.value->range.column,
                     "Множество нельзя вывести через write, как и в Free Pascal: выведите "
                     "его элементы в цикле, например for c := 'a' to 'z' do if c in s then "
                     "write(c).");
            }
            if (a.width) {
                Expression(*a.width);
                if (a.width->type != ValueType::Integer) {
                    Fail(a.width->range.line, a.width->range.column,
                         "Ширина поля вывода должна быть целой.");
                }
            }
            if (a.decimals) {
                Expression(*a.decimals);
                if (a.decimals->type != ValueType::Integer) {
                    Fail(a.decimals->range.line, a.decimals->range.column,
                         "Число знаков после запятой должно быть целым.");
                }
                // Decimals depend on the value's type, known since Expression ran on it above:
                // x:8:2 passes for a real x and is refused for an integer.
                if (a.value->type != ValueType::Real) {
                    Fail(a.decimals->range.line, a.decimals->range.column,
                         "Знаки после запятой (:w:d) бывают только у вещественных чисел.");
                }
            }
        }
        AddSite(s, StepKind::Write, loop);
        return;
    case Stmt::Kind::Read:
        if (!s.arguments.empty() && FileArgument(*s.arguments.front())) {
            s.file = std::move(s.arguments.front());
            s.arguments.erase(s.arguments.begin());
            if (const Variable* typed = TypedFileOf(*s.file)) {
                TypedRead(s, *typed);
                s.typedFile = true;
                AddSite(s, StepKind::Read, loop);
                return;
            }
        }
        // Once true it stays true. A read without a file counts as standard input, and so does one
        // whose file is the literal kStandardInput; the test for a null file comes first because
        // the last one dereferences it. A typed file has returned already and leaves the flag
        // alone.
        p_.readsInput =
            p_.readsInput || !s.file ||
            (s.file->kind == Expr::Kind::Literal && s.file->value.AsInteger() == kStandardInput);
        for (auto& a : s.arguments) {
            // Target also refuses constants, const parameters and running loop variables here, so
            // the loop adds just the types that read does not take.
            Target(*a, "вводить через read");
            if (a->type == ValueType::Boolean) {
                Fail(a->range.line, a->range.column,
                     "Логическое значение нельзя прочитать: read читает числа, символы и "
                     "строки.");
            }
            if (a->type == ValueType::Set) {
                Fail(a->range.line, a->range.column,
                     "Множество нельзя прочитать: читайте элементы по одному и добавляйте их "
                     "через include(s, x).");
            }
            // An enumeration value has one of the basic types, so it is told apart by enumType
            // rather than by type.
            if (a->enumType >= 0) {
                Fail(a->range.line, a->range.column,
                     "Значение перечисления нельзя прочитать: read читает числа, символы и "
                     "строки; прочитайте номер и выберите значение через case.");
            }
        }
        AddSite(s, StepKind::Read, loop);
        return;
    case Stmt::Kind::If:
        Condition(*s.value, "после if");
        AddSite(s, StepKind::If, loop);
        for (auto& b : s.body) {
            Statement(*b, loop);
        }
        return;
    case Stmt::Kind::While: {
        Condition(*s.value, "после while");
        // The condition is checked before the loop exists, but its step belongs to the new loop,
        // not to the one around it.
        s.loop = AddLoop(Loop::Kind::While, s.range.line, s.lastLine, s.range.line, loop);
        AddSite(s, StepKind::While, s.loop);
        Statement(*s.body[0], s.loop);
        return;
    }
    case Stmt::Kind::Repeat: {
        // The loop is created before the body, whose statements need its index. It begins at
        // firstLine, where the other loops begin at range.line.
        s.loop = AddLoop(Loop::Kind::Repeat, s.firstLine, s.lastLine, s.range.line, loop);
        for (auto& b : s.body) {
            Statement(*b, s.loop);
        }
        Condition(*s.value, "после until");
        AddSite(s, StepKind::Until, s.loop);
        return;
    }
    case Stmt::Kind::For: {
        if (s.overSet) {
            return ForInSet(s, loop);
        }
        Expr& v = *s.target;
        Target(v, "изменять");
        if (v.kind != Expr::Kind::Variable ||
            (v.type != ValueType::Integer && v.type != ValueType::Char)) {
            Fail(v.range.line, v.range.column,
                 "Переменная цикла for должна быть целой (integer) или символом (char).");
        }
        Expression(*s.value);
        Expression(*s.limit);
        // Both ends have to be of the variable's own type: for c := 'a' to 5 stops at the 5.
        // SameEnum then holds the ends against the variable's enumeration, which the basic type
        // does not show.
        for (Expr* bound : {s.value.get(), s.limit.get()}) {
            if (v.type == ValueType::Char && bound->type != ValueType::Char) {
                Fail(bound->range.line, bound->range.column,
                     "Границы цикла по символу «" + v.name +
                         "» должны быть символами, а "
                         "здесь " +
                         std::string(TypeName(bound->type)) + ".");
            }
            if (v.type == ValueType::Integer && bound->type != ValueType::Integer) {
                Fail(bound->range.line, bound->range.column,
                     "Границы цикла for должны быть целыми, а здесь " +
                         std::string(TypeName(bound->type)) + ".");
            }
            SameEnum(v.enumType, *bound, bound->range.line, bound->range.column,
                     "Граница цикла по «" + v.name + "»");
        }
        OwnForVariable(v);
        s.loop = AddLoop(Loop::Kind::For, s.range.line, s.lastLine, s.range.line, loop);
        if (VariableOf(v).reference) {
            Fail(v.range.line, v.range.column,
                 "Переменной цикла for не может быть var-параметр «" + v.name +
                     "»: возьмите локальную переменную.");
        }
        p_.loops[s.loop].variable = v.variable;
        p_.loops[s.loop].variableIsLocal = v.local;
        AddSite(s, StepKind::ForHeader, s.loop);
        // The variable is guarded during the body and free again after the pop; the bounds were
        // checked before the push. The list works as a stack, so nested loops guard several
        // variables at once.
        forVariables_.emplace_back(v.local, v.variable);
        Statement(*s.body[0], s.loop);
        forVariables_.pop_back();
        return;
    }
    case Stmt::Kind::Case:
        return Case(s, loop);
    case Stmt::Kind::With:
        return With(s, loop);
    case Stmt::Kind::Strings:
        return StringProcedure(s, loop);
    case Stmt::Kind::Crt:
    case Stmt::Kind::Files:
    case Stmt::Kind::Call:
    case Stmt::Kind::Exit:
    case Stmt::Kind::Break:
    case Stmt::Kind::Continue:
    case Stmt::Kind::Halt:
        return;
    case Stmt::Kind::Unresolved:
        return CallStatement(s, loop);
    case Stmt::Kind::SetLength:
        return;
    }
}

// case: an integer or boolean selector; each branch's values constants of its type, no value
// in two branches.
// case s of 'yes': …: a string's labels are strings (or chars) and ranges of them,
// compared as strings compare.
void Checker::StringCase(Stmt& s) {
    // Fills fromText and toText for a label and then compares it with the labels before it, whose
    // texts are ready by then. The later ones get their turn when the loop reaches them, so a pair
    // is compared once.
    for (CaseLabel& label : s.labels) {
        for (Expr* bound : {label.low.get(), label.high.get()}) {
            if (bound == nullptr) {
                continue;
            }
            Expression(*bound);
            if (!IsText(bound->type)) {
                Fail(bound->range.line, bound->range.column,
                     "Значение варианта case должно быть строкой, как выражение после case, "
                     "а здесь " +
                         std::string(TypeName(bound->type)) + ".");
            }
            // A name from const is a literal once Expression has run, so it passes.
            if (bound->kind != Expr::Kind::Literal) {
                Fail(bound->range.line, bound->range.column,
                     "Значение варианта case должно быть постоянным: строкой в апострофах "
                     "или константой из раздела const.");
            }
            (bound == label.low.get() ? label.fromText : label.toText) =
                bound->type == ValueType::Char
                    ? std::string(1, static_cast<char>(bound->value.AsInteger()))
                    : bound->text;
        }
        // A single value becomes a range whose two ends are equal, so the overlap test needs no
        // special case.
        if (!label.high) {
            label.toText = label.fromText;
        } else if (label.fromText > label.toText) {
            Fail(label.low->range.line, label.low->range.column,
                 EmptyCaseRange(StringText(label.fromText.substr(0, 40)),
                                StringText(label.toText.substr(0, 40))));
        }
        for (const CaseLabel& other : s.labels) {
            if (&other == &label) {
                break;
            }
            // Two ranges share a value when each starts no later than the other ends. After
            // 'b'..'d' the label 'cat' is refused, since 'b' <= 'cat' and 'cat' <= 'd'. The
            // message names the greater of the two starts, here 'cat', the first text they share.
            if (other.fromText <= label.toText && label.fromText <= other.toText) {
                Fail(label.low->range.line, label.low->range.column,
                     "Значение " +
                         StringText(std::max(label.fromText, other.fromText).substr(0, 40)) +
                         " уже есть в другом варианте case на строке " +
                         std::to_string(other.low->range.line) +
                         ": каждое значение — только в одном варианте.");
            }
        }
    }
}

void Checker::Case(Stmt& s, int loop) {
    Expression(*s.value);
    const ValueType t = s.value->type;
    if (t == ValueType::String) {
        StringCase(s);
    } else if (t != ValueType::Integer && t != ValueType::Boolean && t != ValueType::Char) {
        Fail(s.value->range.line, s.value->range.column,
             "Выражение после case должно быть целым, символом или логическим, а здесь " +
                 std::string(TypeName(t)) + ".");
    }
    // For a string the span is empty, since StringCase has dealt with the labels. Otherwise the
    // labels are compared as integers, chars by their codes.
    for (CaseLabel& label :
         t == ValueType::String ? std::span<CaseLabel>() : std::span<CaseLabel>(s.labels)) {
        IntegerLabel(s, label);
    }
    AddSite(s, StepKind::Case, loop);
    for (auto& b : s.body) {
        Statement(*b, loop);
    }
}

// A value or range of a case on an integer, a char or a boolean.
void Checker::IntegerLabel(Stmt& s, CaseLabel& label) {
    const ValueType t = s.value->type;
    // from and to hold numbers even for chars, so 'a'..'z' is kept as 97 to 122 and turned back
    // into characters for the messages.
    const auto shown = [&](std::int64_t v) {
        return t == ValueType::Char ? CharText(static_cast<std::uint8_t>(v)) : std::to_string(v);
    };
    {
        for (Expr* bound : {label.low.get(), label.high.get()}) {
            if (bound == nullptr) {
                continue;
            }
            Expression(*bound);
            SameEnum(s.value->enumType, *bound, bound->range.line, bound->range.column,
                     "Вариант case");
            if (bound->type != t) {
                Fail(bound->range.line, bound->range.column,
                     "Значение варианта case должно быть " +
                         std::string(t == ValueType::Integer ? "целым"
                                     : t == ValueType::Char  ? "символом"
                                                             : "логическим") +
                         ", как выражение после case, а здесь " + TypeName(bound->type) + ".");
            }
            // Fold gives no value when the label is not constant. The dereference below relies on
            // Fail not returning in that case.
            const std::optional<Value> v = Fold(*bound);
            if (!v) {
                Fail(bound->range.line, bound->range.column,
                     "Значение варианта case должно быть постоянным: числом или константой "
                     "из раздела const.");
            }
            (bound == label.low.get() ? label.from : label.to) = v->AsInteger();
        }
        if (!label.high) {
            label.to = label.from;
        } else if (label.from > label.to) {
            Fail(label.low->range.line, label.low->range.column,
                 EmptyCaseRange(shown(label.from), shown(label.to)));
        }
        // Only the labels before this one are compared; from and to of the later ones are not
        // filled in yet. After 1..5 a label 3..8 is refused: 1 <= 8 and 3 <= 5, and the message
        // names 3, the greater start and the first shared value.
        for (const CaseLabel& other : s.labels) {
            if (&other == &label) {
                break;
            }
            if (other.from <= label.to && label.from <= other.to) {
                Fail(label.low->range.line, label.low->range.column,
                     "Значение " + shown(std::max(label.from, other.from)) +
                         " уже есть в другом варианте case на строке " +
                         std::to_string(other.low->range.line) +
                         ": каждое значение — только в одном варианте.");
            }
        }
    }
}

// b := a of two whole arrays of the same bounds and elements, as Free Pascal copies them: a
// step that reads every cell of a and writes it into b (a cell without a value leaves none).
// Other whole arrays are left to the usual messages.
bool Checker::ArrayAssignment(Stmt& s, int loop) {
    Expr& to = *s.target;
    Expr& from = *s.value;
    // Works on names that are not resolved yet, and changes the statement only after the last test
    // has passed, so a false leaves it as it was.
    if (to.kind != Expr::Kind::Name || from.kind != Expr::Kind::Name) {
        return false;
    }
    const Meaning mt = Lookup(LowerCase(to.name));
    const Meaning mf = Lookup(LowerCase(from.name));
    if (mt.kind != Meaning::Kind::Variable || mf.kind != Meaning::Kind::Variable) {
        return false;
    }
    const Variable& vt = VariableAt(mt.local, mt.index, mt.routine);
    const Variable& vf = VariableAt(mf.local, mf.index, mf.routine);
    // Leaves out scalars, open arrays, files and a function's result, on both sides of the
    // assignment. readOnly_ indexes variables that are not local, hence the test of m.local, as in
    // Target.
    const auto plain = [&](const Variable& v, const Meaning& m) {
        return v.dimensions > 0 && !v.open && !v.file && !v.result &&
               (m.local || readOnly_.count(m.index) == 0);
    };
    // A const parameter may be the source but not the target. Equal maxLength matters for strings:
    // an array of string[10] is not copied into one of string[20], although the basic types agree.
    if (!plain(vt, mt) || !plain(vf, mf) || vt.passing == Passing::Const || !SameShape(vt, vf) ||
        !SameValues(vt, vf) || vt.type != vf.type || vt.record != vf.record ||
        vt.enumType != vf.enumType || vt.maxLength != vf.maxLength) {
        return false;
    }
    // Target and Expression do not run on this path, so both nodes are resolved by hand from the
    // lookups. Comparing e with &to picks the lookup that belongs to the node.
    for (Expr* e : {&to, &from}) {
        const Meaning& m = e == &to ? mt : mf;
        const Variable& v = e == &to ? vt : vf;
        e->kind = Expr::Kind::Variable;
        e->variable = m.index;
        e->local = m.local;
        e->frameRoutine = m.routine;
        e->type = v.type;
    }
    // The statement becomes a CopyArray procedure with the target first and the source second, and
    // s.target and s.value are null from here on. Its step is still recorded as an assignment.
    s.kind = Stmt::Kind::Strings;
    s.procedure = Procedure::CopyArray;
    s.arguments.clear();
    s.arguments.push_back(std::move(s.target));
    s.arguments.push_back(std::move(s.value));
    AddSite(s, StepKind::Assign, loop);
    return true;
}

} // namespace rowswap::pascal::checker
