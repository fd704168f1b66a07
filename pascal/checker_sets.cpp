// Sets: literals, operators, in, include and exclude, for-in over a set.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// A set's members on its expression: their type and enumeration.
void Checker::SetShape(Expr& e, const SetMembers& m) {
    e.member = m.type;
    e.enumType = m.enumType;
    e.anyMember = false;
}

// Whether two sets (or a set and a member) are of members of one type.
bool Checker::SameMembers(const Expr& a, const Expr& b) {
    // A set with anyMember, such as [], fits a set of whatever members. Otherwise the enumeration
    // counts as well as the basic type, so sets over two different enumerations do not mix.
    return a.anyMember || b.anyMember || (a.member == b.member && a.enumType == b.enumType);
}

// [a, b..c]: items of one ordinal type.
void Checker::SetLiteral(Expr& e) {
    e.type = ValueType::Set;
    e.anyMember = e.args.empty();
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        Expr& item = *e.args[k];
        const bool range = item.kind == Expr::Kind::Binary && item.op == Op::Range;
        // A range is taken apart into its two ends, and Expression runs on those, not on the range
        // node, which gets its type at the end of the pass. The very first value fixes the type
        // for the literal: in ['a', 'c'..'e'] 'a' gives char and 'c' and 'e' are held against it,
        // while in [1, 'a'] the check stops at 'a'.
        for (std::size_t j = 0; j < (range ? 2u : 1u); ++j) {
            Expr& v = range ? *item.args[j] : item;
            Expression(v);
            if (v.type != ValueType::Integer && v.type != ValueType::Char &&
                v.type != ValueType::Boolean) {
                Fail(v.range.line, v.range.column,
                     "В множестве могут быть числа, символы, логические значения и значения "
                     "перечисления, а здесь " +
                         std::string(TypeName(v.type)) + ".");
            }
            if (k == 0 && j == 0) {
                e.member = v.type;
                e.enumType = v.enumType;
            } else if (v.type != e.member || v.enumType != e.enumType) {
                Fail(v.range.line, v.range.column,
                     "Все элементы множества должны быть одного типа: здесь " + MembersName(e) +
                         ", а этот — " + TypeName(v.type) + ".");
            }
        }
        if (range) {
            item.type = e.member;
        }
    }
}

// s + t, s - t, s * t, s = t, s <> t, s <= t, s >= t of sets; x in s.
void Checker::SetBinary(Expr& e) {
    // Both operands must have been checked before the call, since their types are read here and
    // Expression is not run.
    Expr& l = *e.args[0];
    Expr& r = *e.args[1];
    if (e.op == Op::In) {
        if (r.type != ValueType::Set) {
            Fail(e.opLine, e.opColumn,
                 "Справа от in должно быть множество, а здесь " + std::string(TypeName(r.type)) +
                     ".");
        }
        // SameMembers compares the member fields, but a single value has its type in type. The
        // temporary node carries that type over, so x can be compared as if it were a set of its
        // own kind. With x in [] the anyMember of the right side lets it pass.
        Expr member;
        member.member = l.type;
        member.enumType = l.enumType;
        if (!SameMembers(member, r)) {
            Fail(l.range.line, l.range.column,
                 "Проверять «in» можно значение того же типа, что элементы множества (" +
                     MembersName(r) + "), а здесь " + TypeName(l.type) + ".");
        }
        e.type = ValueType::Boolean;
        e.enumType = -1;
        return;
    }
    if (l.type != ValueType::Set || r.type != ValueType::Set) {
        Fail(e.opLine, e.opColumn,
             "Операция не подходит к значениям: " + std::string(TypeName(l.type)) + " и " +
                 TypeName(r.type) +
                 ". С множествами работают + - * и сравнения = <> <= >=, "
                 "а элемент проверяют через in.");
    }
    if (!SameMembers(l, r)) {
        Fail(e.opLine, e.opColumn,
             "Множества из разных элементов: слева " + MembersName(l) + ", справа " +
                 MembersName(r) + ".");
    }
    // Of the order comparisons, <= and >= work on sets; < and > are not counted as relations and
    // end in the message below.
    const bool relation = e.op == Op::Eq || e.op == Op::Ne || e.op == Op::Le || e.op == Op::Ge;
    if (relation) {
        e.type = ValueType::Boolean;
        e.enumType = -1;
        return;
    }
    if (e.op != Op::Add && e.op != Op::Sub && e.op != Op::Mul) {
        Fail(e.opLine, e.opColumn,
             "С множествами работают + (объединение), - (разность), * (пересечение) и "
             "сравнения = <> <= >=.");
    }
    e.type = ValueType::Set;
    // The members come from the side that knows them: in [] + [1] the left side has anyMember, so
    // the right one gives integer. When both sides have anyMember, the result still fits a set of
    // whatever type.
    const Expr& shape = l.anyMember ? r : l;
    e.member = shape.member;
    e.enumType = shape.enumType;
    e.anyMember = l.anyMember && r.anyMember;
}

// A set value where a set of `target`'s members must stand, or a set where none may.
void Checker::SetAssignable(const Expr& target, const Expr& value, int line, int column,
                            const std::string& what) {
    // True when both are sets or neither is. Two values that are not sets return without further
    // tests, so their types are the caller's business.
    if ((target.type == ValueType::Set) == (value.type == ValueType::Set)) {
        if (target.type == ValueType::Set && !SameMembers(target, value)) {
            Fail(line, column,
                 what + " — множество, его элементы — " + MembersName(target) +
                     ", а здесь множество, где " + MembersName(value) + ".");
        }
        return;
    }
    Fail(line, column,
         target.type == ValueType::Set
             ? what + " — множество: ему присваивают множество, например [" +
                   (target.member == ValueType::Char ? "'a', 'b'" : "1, 2") +
                   "], или добавляют элемент через include."
             : what + " — не множество, а здесь множество.");
}

// for c in s do: c takes the set's members in order.
void Checker::ForInSet(Stmt& s, int loop) {
    Expr& v = *s.target;
    // Target runs before the choice between the two forms, so ForInItems receives a loop variable
    // that is already checked and resolved.
    Target(v, "изменять");
    // DynamicName is asked as well because IsSetValue answers true for a dynamic array of
    // integers.
    if (DynamicName(*s.value) || !IsSetValue(*s.value)) {
        return ForInItems(s, loop);
    }
    Expression(*s.value);
    if (s.value->type != ValueType::Set) {
        Fail(s.value->range.line, s.value->range.column,
             "for … in перебирает множество, динамический массив или строку, а здесь " +
                 std::string(TypeName(s.value->type)) + ".");
    }
    Expr member;
    member.member = v.type;
    member.enumType = v.enumType;
    if (v.kind != Expr::Kind::Variable || !SameMembers(member, *s.value)) {
        Fail(v.range.line, v.range.column,
             "Переменная цикла for … in должна быть простой переменной того же типа, что "
             "элементы множества (" +
                 MembersName(*s.value) + ").");
    }
    if (VariableOf(v).reference) {
        Fail(v.range.line, v.range.column,
             "Переменной цикла for не может быть var-параметр «" + v.name +
                 "»: возьмите локальную переменную.");
    }
    OwnForVariable(v);
    s.loop = AddLoop(Loop::Kind::For, s.range.line, s.lastLine, s.range.line, loop);
    p_.loops[s.loop].variable = v.variable;
    p_.loops[s.loop].variableIsLocal = v.local;
    p_.loops[s.loop].overSet = true;
    AddSite(s, StepKind::ForHeader, s.loop);
    // From here to the pop Target refuses to change the variable. That covers an inner for over
    // the same variable too, because its header also goes through Target. The header's own checks
    // are done before the push, or the loop would refuse its own variable.
    forVariables_.emplace_back(v.local, v.variable);
    Statement(*s.body[0], s.loop);
    forVariables_.pop_back();
}

// Whether the value of for … in is to be a set: anything but a dynamic array or a string,
// which ForInItems takes.
bool Checker::IsSetValue(const Expr& e) const {
    // The value has not been through Expression yet, so the answer comes from the node's kind and
    // a name lookup. Kinds not looked at here give true, and ForInSet then tests the type it
    // finds.
    if (e.kind == Expr::Kind::Literal) {
        return !IsText(e.type);
    }
    if (e.kind != Expr::Kind::Name && e.kind != Expr::Kind::Element) {
        return true;
    }
    // A string variable, or an element of an array of strings: w[1].
    const Meaning m = Lookup(LowerCase(e.name));
    // The indices must use up the array's dimensions for the name to mean a string. With w:
    // array[1..3] of string, w[1] has one index for one dimension and is a string. With s: string,
    // s[1] has one index for none, so it is a character and the answer is true.
    const std::size_t indices = e.kind == Expr::Kind::Element ? e.args.size() : 0;
    return m.kind != Meaning::Kind::Variable ||
           VariableAt(m.local, m.index, m.routine).type != ValueType::String ||
           static_cast<std::size_t>(VariableAt(m.local, m.index, m.routine).dimensions) != indices;
}

// for x in a do over a dynamic array's elements, for c in s do over a string's characters.
void Checker::ForInItems(Stmt& s, int loop) {
    Expr& v = *s.target;
    ValueType element = ValueType::Char;
    int enumType = -1;
    std::string what = "символы строки (char)";
    if (DynamicName(*s.value)) {
        const Variable& a = DynamicTarget(*s.value, "", false);
        if (a.record >= 0 || a.dimensions == 2) {
            Fail(s.value->range.line, s.value->range.column,
                 "for … in по массиву записей или массиву массивов здесь не поддерживается: "
                 "перебирайте "
                 "индексы, for "
                 "i := 0 to high(" +
                     a.name + ") do.");
        }
        element = a.type;
        enumType = a.enumType;
        what = "элементы массива «" + a.name + "» (" + PascalType(a.type) + ")";
    } else {
        Expression(*s.value);
        if (!IsText(s.value->type)) {
            Fail(s.value->range.line, s.value->range.column,
                 "for … in перебирает множество, динамический массив или строку, а здесь " +
                     std::string(TypeName(s.value->type)) + ".");
        }
    }
    if (v.kind != Expr::Kind::Variable || v.type != element || v.enumType != enumType ||
        (element == ValueType::Set && !SameMembers(v, *s.value))) {
        Fail(v.range.line, v.range.column,
             "Переменная цикла for … in должна быть простой переменной того же типа, что " + what +
                 ".");
    }
    if (VariableOf(v).reference) {
        Fail(v.range.line, v.range.column,
             "Переменной цикла for не может быть var-параметр «" + v.name +
                 "»: возьмите локальную переменную.");
    }
    OwnForVariable(v);
    s.overItems = true;
    s.loop = AddLoop(Loop::Kind::For, s.range.line, s.lastLine, s.range.line, loop);
    p_.loops[s.loop].variable = v.variable;
    p_.loops[s.loop].variableIsLocal = v.local;
    // overSet is set for both forms of for-in, and overItems tells this one from a loop over a
    // set.
    p_.loops[s.loop].overSet = true;
    p_.loops[s.loop].overItems = true;
    AddSite(s, StepKind::ForHeader, s.loop);
    forVariables_.emplace_back(v.local, v.variable);
    Statement(*s.body[0], s.loop);
    forVariables_.pop_back();
}

// include(s, x), exclude(s, x): made s := s + [x], s := s - [x], a step of its own.
void Checker::IncludeStatement(Stmt& s, int loop, bool include) {
    // Rewrites the statement in place as an assignment: both arguments are moved out of the call,
    // the set is resolved by Target, and SetLiteral and SetBinary check the new right side as they
    // would a written s + [x].
    Expr& call = *s.target;
    if (call.args.size() != 2) {
        Fail(call.range.line, call.range.column,
             std::string(include ? "include" : "exclude") +
                 " пишется с двумя аргументами: множество и элемент, например include(s, x).");
    }
    auto set = std::move(call.args[0]);
    auto item = std::move(call.args[1]);
    Target(*set, "изменять");
    if (set->type != ValueType::Set) {
        Fail(set->range.line, set->range.column,
             std::string(include ? "include" : "exclude") +
                 " добавляет и убирает элементы множества, а «" + set->name + "» — не множество.");
    }
    // A node has one owner, so the set needs a second node to stand both as the target and as the
    // left operand.
    auto copy = std::make_unique<Expr>();
    copy->kind = Expr::Kind::Name;
    copy->name = set->name;
    copy->range = set->range;
    // The set read again as the left side: the same variable, element or field.
    copy->kind = set->kind;
    copy->variable = set->variable;
    copy->local = set->local;
    copy->field = set->field;
    copy->withLevel = set->withLevel;
    copy->type = set->type;
    copy->member = set->member;
    copy->enumType = set->enumType;
    // The copy carries no index expressions, so the rewriting is limited to a plain variable.
    if (set->kind != Expr::Kind::Variable) {
        Fail(set->range.line, set->range.column,
             std::string(include ? "include" : "exclude") +
                 " здесь работает с множеством-переменной: для элемента массива или поля "
                 "пишите s := s + [x].");
    }
    auto literal = std::make_unique<Expr>();
    literal->kind = Expr::Kind::SetLiteral;
    literal->range = item->range;
    literal->args.push_back(std::move(item));
    SetLiteral(*literal);
    auto sum = std::make_unique<Expr>();
    sum->kind = Expr::Kind::Binary;
    sum->op = include ? Op::Add : Op::Sub;
    // The position is set before SetBinary runs, because its messages point at opLine and
    // opColumn. A char included in a set of integers is refused there, at the call.
    sum->range = call.range;
    sum->opLine = call.range.line;
    sum->opColumn = call.range.column;
    sum->depth = 2;
    sum->args.push_back(std::move(copy));
    sum->args.push_back(std::move(literal));
    SetBinary(*sum);
    s.kind = Stmt::Kind::Assign;
    // The call is read for the last time here: giving s.target its new value destroys the node
    // that call refers to.
    s.assignLine = call.range.line;
    s.assignColumn = call.range.column;
    s.target = std::move(set);
    s.value = std::move(sum);
    AddSite(s, StepKind::Call, loop);
}

// x in [a, b..c]: x an integer, a char or a boolean, the items of its type.
void Checker::InSet(Expr& e) {
    // The operands are laid out flat: args[0] is x and the rest are the items. There is no set
    // node on the right, so the items are compared with x directly.
    Expr& x = *e.args[0];
    Expression(x);
    const bool ordinal =
        x.type == ValueType::Integer || x.type == ValueType::Char || x.type == ValueType::Boolean;
    if (!ordinal) {
        Fail(e.opLine, e.opColumn,
             "Проверять «in» можно целое число, символ или логическое значение, а здесь " +
                 std::string(TypeName(x.type)) + ".");
    }
    // Checks one item or one end of a range. A literal such as 300 is refused when range checks
    // are on; an item that is not a literal is not tested for 0..255 here.
    const auto item = [&](Expr& v) {
        Expression(v);
        if (v.type != x.type) {
            Fail(v.range.line, v.range.column,
                 "В множестве после in значения должны быть того же типа, что и слева (" +
                     std::string(TypeName(x.type)) + "), а здесь " + TypeName(v.type) + ".");
        }
        // A set of Free Pascal holds 0 … 255 only: a constant beyond is wrong already here.
        if ((checks_ & kRangeChecks) != 0 && v.kind == Expr::Kind::Literal &&
            v.type == ValueType::Integer &&
            (v.value.AsInteger() < 0 || v.value.AsInteger() > 255)) {
            Fail(v.range.line, v.range.column,
                 "Число " + std::to_string(v.value.AsInteger()) +
                     " не может быть в множестве: в множестве Free Pascal только значения от 0 "
                     "до 255.");
        }
    };
    for (std::size_t k = 1; k < e.args.size(); ++k) {
        Expr& a = *e.args[k];
        if (a.kind == Expr::Kind::Binary && a.op == Op::Range) {
            item(*a.args[0]);
            item(*a.args[1]);
            a.type = x.type;
        } else {
            item(a);
        }
    }
    e.type = ValueType::Boolean;
}

} // namespace rowswap::pascal::checker
