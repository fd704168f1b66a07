/*
 * Checks routine headings, bodies and calls, and fills in the program's routine table and the
 * syntax tree on the way. A heading is registered, or matched with its forward declaration, before
 * the body is checked in a fresh local scope. Calls then go through UserCall, which compares each
 * argument with the parameter at the same position and rewrites the tree node into its resolved
 * form. The current routine, its scope and its frame counter are shared state, set for one body
 * and reset after it. Errors go to Fail, and the code after it relies on Fail not returning.
 */
#include "checker.h"
#include "checking.h"

#include <algorithm>
#include <map>

// Procedures and functions: their headers, parameters and forward declarations, and every
// call of one, as a statement or in an expression, with its arguments.
namespace rowswap::pascal::checking {

Variable Checker::Parameter(const ParameterDecl& group, const Token& name) {
    Variable v = ResolveType(*group.type);
    v.passing = group.passing;
    // A const array is passed by reference like a var parameter, while a const scalar is passed as
    // a value.
    v.reference =
        group.passing == Passing::Var || (group.passing == Passing::Const && v.dimensions > 0);
    // The frame then needs one cell for the reference, whatever the size of the array behind it;
    // type and bounds stay in place for checking arguments.
    if (v.reference) {
        v.cellCount = 1;
    }
    v.name = name.text;
    v.line = name.line;
    return v;
}

// Bounds are compared one by one, not just lengths: array[1..5] and array[0..4] both have five
// elements but differ in shape.
bool Checker::SameShape(const Variable& a, const Variable& b) {
    if (a.type != b.type || a.dimensions != b.dimensions) {
        return false;
    }
    for (int d = 0; d < a.dimensions; ++d) {
        if (a.low[d] != b.low[d] || a.high[d] != b.high[d]) {
            return false;
        }
    }
    return true;
}

// The heading is built in a separate Routine first, so that it can be compared with an earlier
// forward declaration before the table changes.
void Checker::RoutineDeclaration(RoutineDecl& d) {
    Routine r;
    r.name = d.name.text;
    r.function = d.function;
    r.line = d.heading.line;
    for (const ParameterDecl& group : d.parameters) {
        for (const Token& name : group.names) {
            r.variables.push_back(Parameter(group, name));
        }
    }
    r.parameterCount = static_cast<int>(r.variables.size());
    if (d.function) {
        const Variable v = ResolveType(*d.result);
        if (v.dimensions > 0) {
            Fail(d.result->line, d.result->column,
                 "Функция не может возвращать массив: передайте массив var-параметром "
                 "процедуры.");
        }
        r.result = v.type;
    }
    const std::string lower = d.name.lower;
    int index = -1;
    // The count test keeps operator[] from inserting an entry for an unknown name. Routine indexes
    // start at 0, so -1 finds nothing in forwards_.
    if (auto f = forwards_.find(routines_.count(lower) ? routines_[lower] : -1);
        f != forwards_.end()) {
        index = f->first;
        const Routine& declared = p_.routines[static_cast<std::size_t>(index)];
        bool same = declared.function == r.function &&
                    declared.parameterCount == r.parameterCount &&
                    (!r.function || declared.result == r.result);
        // Parameter names may differ from the forward heading; the passing mode, type and bounds
        // must not.
        for (int k = 0; same && k < r.parameterCount; ++k) {
            const Variable& a = declared.variables[static_cast<std::size_t>(k)];
            const Variable& b = r.variables[static_cast<std::size_t>(k)];
            same = a.passing == b.passing && SameShape(a, b);
        }
        if (!same) {
            Fail(d.name.line, d.name.column,
                 "Заголовок «" + r.name + "» не совпадает с объявлением forward на строке " +
                     std::to_string(f->second) + ": параметры и тип должны быть те же.");
        }
        // The forward is now used up, so another heading with this name goes through Declare
        // instead.
        forwards_.erase(f);
    } else {
        Declare(d.name.text, d.name.line, d.name.column);
        if (p_.routines.size() >= static_cast<std::size_t>(kMaxRoutines)) {
            Fail(d.name.line, d.name.column, "Слишком много процедур и функций.");
        }
        index = static_cast<int>(p_.routines.size());
        // Registering before the body is checked gives the routine an index that recursive calls
        // can use.
        routines_[lower] = index;
        p_.routines.push_back(r);
    }
    if (d.forward) {
        // Remembers the line for a mismatch message. The heading's variables stay in the table, so
        // calls above the body can already be checked against them.
        forwards_[index] = d.name.line;
        return;
    }
    // The body: the parameters, the result and the locals in a scope of their own.
    p_.routines[static_cast<std::size_t>(index)].variables.clear();
    routine_ = index;
    local_ = Scope{};
    frame_ = 0;
    if (d.function) {
        local_.declared[lower] = d.name.line; // the result's name
    }
    // Parameters go in before the result and the locals, because UserCall takes the first
    // parameterCount variables as the parameters.
    for (int k = 0; k < r.parameterCount; ++k) {
        const Variable& v = r.variables[static_cast<std::size_t>(k)];
        Place(v, ParameterToken(d, k));
    }
    Routine& routine = p_.routines[static_cast<std::size_t>(index)];
    if (d.function) {
        Variable result;
        result.name = d.name.text;
        result.type = r.result;
        result.result = true;
        result.line = d.name.line;
        // The result takes the next free frame cell after the parameters: if they end with frame_
        // at 2, it gets cell 2 and frame_ becomes 3.
        result.firstCell = static_cast<std::uint32_t>(frame_++);
        routine.resultVariable = static_cast<int>(routine.variables.size());
        // The function's own name and "result" lead to the same variable, so assigning to either
        // sets the returned value.
        local_.variables[lower] = routine.resultVariable;
        local_.variables["result"] = routine.resultVariable;
        local_.declared["result"] = d.name.line;
        routine.variables.push_back(result);
    }
    // Keeps the source order of constants and variables, so a declaration is checked after those
    // written above it.
    for (const auto& [kind, k] : d.locals.order) {
        if (kind == DeclKind::Constant) {
            Constant(d.locals.constants[k]);
        } else {
            VariableDeclaration(d.locals.variables[k]);
        }
    }
    Statement(*d.body, -1);
    // Keeps bodies indexed like the routines. The stored pointer does not own the body: d does,
    // and must outlive its use.
    tree_.bodies.resize(p_.routines.size());
    tree_.bodies[static_cast<std::size_t>(index)] = d.body.get();
    // The closing "end" gets a site of its own, so that leaving a routine without exit is also a
    // step. Its index is taken before push_back, when the list size is still the index of the new
    // site.
    StepSite end;
    end.range = {d.end.line, d.end.column, d.end.endLine, d.end.endColumn};
    end.kind = StepKind::Return;
    end.routine = index;
    p_.routines[static_cast<std::size_t>(index)].endSite = static_cast<int>(p_.sites.size());
    p_.sites.push_back(end);
    // The frame size is stored only here, after parameters, result, locals and body have all been
    // handled.
    p_.routines[static_cast<std::size_t>(index)].frameSize = static_cast<std::uint32_t>(frame_);
    routine_ = -1;
    local_ = Scope{};
}

// Turns a flat parameter index into its name token. For (a, b: integer; c: real) and k = 2, the
// first group takes off 2, and index 0 of the second gives c. An index past the end falls back to
// the routine's name.
const Token& Checker::ParameterToken(const RoutineDecl& d, int k) {
    for (const ParameterDecl& group : d.parameters) {
        if (k < static_cast<int>(group.names.size())) {
            return group.names[static_cast<std::size_t>(k)];
        }
        k -= static_cast<int>(group.names.size());
    }
    return d.name;
}

// Picks the Russian noun form by the last digit, except for 11 to 14: 21 takes `one`, 22 takes
// `few`, but 12 takes `many`, because its last two digits rule out `few`.
std::string Checker::Count(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t d = n % 10, dd = n % 100;
    const char* word = d == 1 && dd != 11                         ? one
                       : d >= 2 && d <= 4 && (dd < 12 || dd > 14) ? few
                                                                  : many;
    return std::to_string(n) + " " + word;
}

const char* Checker::PascalType(ValueType t) {
    return t == ValueType::Integer ? "integer" : t == ValueType::Real ? "real" : "boolean";
}

// Writes the type as Pascal does, for example "array[1..3, 0..4] of real", so that two mismatched
// shapes can be shown side by side.
std::string Checker::Shape(const Variable& v) {
    std::string out = "array[";
    for (int d = 0; d < v.dimensions; ++d) {
        out += (d > 0 ? ", " : "") + std::to_string(v.low[d]) + ".." + std::to_string(v.high[d]);
    }
    return out + "] of " +
           (v.type == ValueType::Integer ? "integer"
            : v.type == ValueType::Real  ? "real"
                                         : "boolean");
}

void Checker::UserCall(Expr& e, int index, bool asValue) {
    const Routine& r = p_.routines[static_cast<std::size_t>(index)];
    const char* kind = r.function ? "функции" : "процедуры";
    if (asValue && !r.function) {
        Fail(e.range.line, e.range.column,
             "Процедура «" + r.name +
                 "» не возвращает значения: её вызывают отдельным оператором, а если нужно "
                 "значение, объявите её функцией (function).");
    }
    // Must come before the loop below, which indexes the arguments by the parameter count.
    if (static_cast<int>(e.args.size()) != r.parameterCount) {
        Fail(e.range.line, e.range.column,
             std::string("У ") + kind + " «" + r.name + "» " +
                 Count(static_cast<std::size_t>(r.parameterCount), "параметр", "параметра",
                       "параметров") +
                 ", а передано " + Count(e.args.size(), "значение", "значения", "значений") + ".");
    }
    for (int k = 0; k < r.parameterCount; ++k) {
        Argument(*e.args[static_cast<std::size_t>(k)], r.variables[static_cast<std::size_t>(k)], r);
    }
    e.kind = Expr::Kind::Call;
    e.routine = index;
    // A procedure has no result type, so Integer only fills the field; with asValue set, a
    // procedure has already been refused above.
    e.type = r.function ? r.result : ValueType::Integer;
}

// Takes one of three paths: a whole array by name, a scalar var parameter that needs something
// assignable, or a plain value that may be any expression of a fitting type.
void Checker::Argument(Expr& a, const Variable& param, const Routine& r) {
    const std::string who = std::string("Параметр «") + param.name + "» " +
                            (r.function ? "функции" : "процедуры") + " «" + r.name + "»";
    const int line = a.range.line, column = a.range.column;
    if (param.dimensions > 0) {
        // An array argument has to be a bare name; any other expression gets an empty Meaning and
        // fails the next test. The kind is tested first there, so VariableAt is asked only about
        // variables.
        const Meaning m = a.kind == Expr::Kind::Name ? Lookup(Lower(a.name)) : Meaning{};
        if (m.kind != Meaning::Kind::Variable || VariableAt(m.local, m.index).dimensions == 0) {
            if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None) {
                Undeclared(a);
            }
            Fail(line, column,
                 who + " — массив (" + Shape(param) + "): передайте массив целиком, по имени.");
        }
        const Variable& var = VariableAt(m.local, m.index);
        if (!SameShape(var, param)) {
            Fail(line, column,
                 who + " — " + Shape(param) + ", а «" + var.name + "» — " + Shape(var) + ".");
        }
        // Passing a const array on as var would let the called routine change it.
        if (param.passing == Passing::Var && var.passing == Passing::Const) {
            Fail(line, column,
                 "«" + var.name + "» — const-параметр, его нельзя передать как var-параметр «" +
                     param.name + "»: там его могли бы изменить.");
        }
        // This path does not call Expression, so the node is resolved by hand here.
        a.kind = Expr::Kind::Variable;
        a.variable = m.index;
        a.local = m.local;
        a.type = var.type;
        return;
    }
    if (param.passing == Passing::Var) {
        const std::string lower = Lower(a.name);
        if (a.kind == Expr::Kind::Name || a.kind == Expr::Kind::Element) {
            const Meaning m = Lookup(lower);
            // Constants are caught before Expression resolves the node, which allows a message
            // that names the constant.
            if (m.kind == Meaning::Kind::Constant) {
                Fail(line, column,
                     who + " передаётся по ссылке (var): нужна переменная, а «" + a.name +
                         "» — константа.");
            }
        }
        if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element) {
            Fail(line, column,
                 who + " передаётся по ссылке (var): нужна переменная или элемент массива, "
                       "а не выражение.");
        }
        Expression(a);
        // A bare name may resolve to something other than a variable, so the kind is tested again
        // after Expression.
        if (a.kind != Expr::Kind::Variable && a.kind != Expr::Kind::Element) {
            Fail(line, column,
                 who + " передаётся по ссылке (var): нужна переменная или элемент массива.");
        }
        // The types must be equal, because the called routine reads and writes the caller's own
        // cell. Even an integer variable for a real parameter is refused, though the value path
        // below accepts it.
        if (a.type != param.type) {
            Fail(line, column,
                 who + " — var-параметр типа " + PascalType(param.type) + ", а «" + a.name +
                     "» — " + PascalType(a.type) + ": у var-параметра тип должен совпадать.");
        }
        // This also covers an element of a const array, since the array itself carries the passing
        // mode.
        const Variable& var = VariableOf(a);
        if (var.passing == Passing::Const) {
            Fail(line, column,
                 "«" + var.name + "» — const-параметр, его нельзя передать как var-параметр «" +
                     param.name + "»: там его могли бы изменить.");
        }
        // Changing the loop variable through a reference would get round the rule that protects it
        // inside its loop.
        if (a.kind == Expr::Kind::Variable && IsForVariable(a)) {
            Fail(line, column,
                 "Переменную цикла «" + a.name +
                     "» нельзя передавать как var-параметр внутри её цикла for: там её "
                     "могли бы изменить.");
        }
        return;
    }
    Expression(a);
    if (param.type == ValueType::Integer && a.type == ValueType::Real) {
        Fail(line, column,
             who + " — целый, а передано вещественное значение: округлите его, round(...), "
                   "или отбросьте дробную часть, trunc(...).");
    }
    // Compares only whether each side is boolean, so an integer passed to a real parameter is
    // accepted; real to integer was refused above.
    if ((param.type == ValueType::Boolean) != (a.type == ValueType::Boolean)) {
        Fail(line, column,
             who + (param.type == ValueType::Boolean ? " — логический, а передано число."
                                                     : " — число, а передано логическое "
                                                       "значение."));
    }
}

void Checker::CallStatement(Stmt& s, int loop) {
    Expr& e = *s.target;
    const std::string lower = Lower(e.name);
    const Meaning m = Lookup(lower);
    // Inside a function its own name means the result variable. When written as a call it is a
    // recursive call, and the index then comes from routine_, because m.index numbers a variable.
    if (m.kind == Meaning::Kind::Routine ||
        (m.kind == Meaning::Kind::Variable && e.kind == Expr::Kind::Call &&
         VariableAt(m.local, m.index).result)) {
        UserCall(e, m.kind == Meaning::Kind::Routine ? m.index : routine_, false);
        s.kind = Stmt::Kind::Call;
        AddSite(s, StepKind::Call, loop);
        return;
    }
    // A user's own declaration of "exit" takes precedence. Outside a routine the statement falls
    // through to UnknownCall, which explains why it is refused.
    if (lower == "exit" && m.kind == Meaning::Kind::None && routine_ >= 0) {
        const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
        // Both "exit" and "exit()" skip this block and leave s.value unset, in functions as well
        // as procedures.
        if (e.kind == Expr::Kind::Call && !e.args.empty()) {
            if (!r.function || e.args.size() != 1) {
                Fail(e.range.line, e.range.column,
                     r.function ? "У exit в функции одно значение: exit(значение)."
                                : "exit в процедуре пишется без значения: процедура ничего "
                                  "не возвращает.");
            }
            // The value moves from the call node to the statement, so e.args[0] is null from here
            // on.
            s.value = std::move(e.args[0]);
            Expression(*s.value);
            const ValueType v = s.value->type;
            // The same conversions hold as for a value argument: integer to real is accepted, real
            // to integer and any mix with boolean are not.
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
    UnknownCall(s);
}

// Chooses the most helpful message for a statement that is no valid call. Specific causes come
// first, and the guess at a misspelling comes last.
void Checker::UnknownCall(const Stmt& s) {
    const Expr& e = *s.target;
    const std::string lower = Lower(e.name);
    if (lower == "break" || lower == "continue") {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» не поддерживается: выход из цикла пишется через его "
                 "условие (while или repeat).");
    }
    if (lower == "exit" || lower == "halt") {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» не поддерживается в основной программе: она заканчивается на последнем "
                 "«end.»; обойдите ненужные операторы с помощью if. (exit работает в "
                 "процедурах и функциях.)");
    }
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Variable || m.kind == Meaning::Kind::Constant) {
        // Points at the end of the name, where the missing ":=" belongs.
        Fail(e.range.endLine, e.range.endColumn,
             "После имени «" + e.name + "» ожидается присваивание «:=».");
    }
    if (FindBuiltin(lower)) {
        Fail(e.range.line, e.range.column,
             "«" + e.name +
                 "» — функция: её значение надо использовать, например "
                 "x := " +
                 e.name + "(...).");
    }
    std::string message = "Неизвестная процедура «" + e.name + "».";
    std::string best;
    int bestDistance = 1 << 20;
    // Allows one difference per three bytes of the name, and at least one: "writln" has 6 bytes
    // and allows 2, "in" allows 1.
    const int allowed = std::max<int>(1, static_cast<int>(e.name.size()) / 3);
    for (const char* known : {"write", "writeln", "read", "readln", "inc", "dec", "randomize"}) {
        const int d = NameDistance(e.name, known);
        // The distance must also be below the name's length, so a one-letter name cannot match by
        // having its only letter replaced. On a tie the earlier name in the list stays.
        if (d <= allowed && d < static_cast<int>(e.name.size()) && d < bestDistance) {
            bestDistance = d;
            best = known;
        }
    }
    const std::string near = Suggestion(e.name);
    // A close standard procedure wins over a name from the program. If the program's name is not a
    // routine, a forgotten ":=" is the likelier slip, so the hint changes.
    if (!best.empty()) {
        message += " Может быть, имелось в виду «" + best + "»?";
    } else if (!near.empty()) {
        message += Lookup(Lower(near)).kind == Meaning::Kind::Routine
                       ? " Может быть, имелось в виду «" + near + "»?"
                       : " Может быть, пропущено «:=» после «" + near + "»?";
    } else {
        message += p_.routines.empty() ? " Процедуры, кроме стандартных, объявляются в "
                                         "программе словом procedure."
                                       : " Проверьте, что она объявлена выше.";
    }
    Fail(e.range.line, e.range.column, message);
}

} // namespace rowswap::pascal::checking
