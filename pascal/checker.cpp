#include "checker.h"

#include "checking.h"
#include "operations.h"

#include <algorithm>
#include <map>
#include <optional>

namespace rowswap::pascal::checking {

void Checker::Run() {
    // Declarations in the order written: a name can be used only after it is declared.
    for (const auto& [kind, index] : tree_.globals.order) {
        switch (kind) {
        case DeclKind::Constant:
            Constant(tree_.globals.constants[index]);
            break;
        case DeclKind::Variable:
            VariableDeclaration(tree_.globals.variables[index]);
            break;
        case DeclKind::Type:
            TypeDeclaration(tree_.types[index]);
            break;
        case DeclKind::Routine:
            RoutineDeclaration(tree_.routines[index]);
            break;
        }
    }
    for (const auto& [index, line] : forwards_) {
        const Routine& r = p_.routines[static_cast<std::size_t>(index)];
        Fail(line, 1,
             std::string(r.function ? "Функция «" : "Процедура «") + r.name +
                 "» объявлена с forward, но её тело так и не описано ниже.");
    }
    p_.cellCount = static_cast<std::uint32_t>(cells_);
    Statement(*tree_.body, -1);
}

const Variable& Checker::VariableAt(bool local, int index) const {
    return local ? p_.routines[static_cast<std::size_t>(routine_)]
                       .variables[static_cast<std::size_t>(index)]
                 : p_.variables[static_cast<std::size_t>(index)];
}

Meaning Checker::Lookup(const std::string& lower) const {
    Meaning m;
    if (routine_ >= 0) {
        if (auto c = local_.constants.find(lower); c != local_.constants.end()) {
            m.kind = Meaning::Kind::Constant;
            m.constant = &c->second;
            m.local = true;
            return m;
        }
        if (auto v = local_.variables.find(lower); v != local_.variables.end()) {
            m.kind = Meaning::Kind::Variable;
            m.local = true;
            m.index = v->second;
            return m;
        }
    }
    if (auto c = global_.constants.find(lower); c != global_.constants.end()) {
        m.kind = Meaning::Kind::Constant;
        m.constant = &c->second;
    } else if (auto v = global_.variables.find(lower); v != global_.variables.end()) {
        m.kind = Meaning::Kind::Variable;
        m.index = v->second;
    } else if (auto r = routines_.find(lower); r != routines_.end()) {
        m.kind = Meaning::Kind::Routine;
        m.index = r->second;
    } else if (types_.count(lower) != 0) {
        m.kind = Meaning::Kind::Type;
    }
    return m;
}

std::string Checker::RoutineWhere() const {
    const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
    return std::string(r.function ? "функции «" : "процедуре «") + r.name + "»";
}

std::string Checker::InRoutine() const {
    if (routine_ < 0) {
        return {};
    }
    const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
    return std::string(r.function ? " функции «" : " процедуры «") + r.name + "»";
}

void Checker::Fail(int line, int column, std::string message) {
    throw CheckError{Diagnostic{line, column, std::move(message)}};
}

bool Checker::IsStandardName(const std::string& lower) {
    static const char* const names[] = {"write", "writeln", "read",    "readln",    "inc",
                                        "dec",   "abs",     "sqr",     "sqrt",      "odd",
                                        "trunc", "round",   "random",  "randomize", "true",
                                        "false", "integer", "longint", "real",      "boolean"};
    return std::find(std::begin(names), std::end(names), lower) != std::end(names);
}

void Checker::Declare(const std::string& name, int line, int column) {
    const std::string lower = Lower(name);
    Scope& scope = Current();
    if (auto it = scope.declared.find(lower); it != scope.declared.end()) {
        Fail(line, column,
             "Имя «" + name + "» уже объявлено на строке " + std::to_string(it->second) +
                 ": выберите другое имя.");
    }
    if (IsStandardName(lower)) {
        Fail(line, column,
             "Имя «" + name +
                 "» занято стандартным словом Паскаля: выберите "
                 "другое имя.");
    }
    scope.declared[lower] = line;
    scope.names.push_back(name);
}

void Checker::Constant(ConstDecl& c) {
    Expression(*c.value, true);
    std::optional<Value> v = Fold(*c.value);
    if (!v) {
        Fail(c.value->range.line, c.value->range.column,
             "Значение константы должно вычисляться до запуска: в нём можно "
             "использовать только числа, строки и другие константы.");
    }
    Declare(c.name, c.line, c.column);
    Current().constants[c.lower] = ConstantValue{c.value->type, *v, c.value->text, c.line};
}

std::optional<Value> Checker::Fold(const Expr& e) {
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
        auto a = Fold(*e.args[0]);
        auto b = Fold(*e.args[1]);
        if (!a || !b) {
            return std::nullopt;
        }
        return Guard(e,
                     [&] { return ApplyBinary(e.op, e.args[0]->type, *a, e.args[1]->type, *b); });
    }
    case Expr::Kind::Call: {
        if (e.builtin == Builtin::Random) {
            return std::nullopt;
        }
        auto a = Fold(*e.args[0]);
        if (!a) {
            return std::nullopt;
        }
        return Guard(e, [&] { return ApplyBuiltin(e.builtin, e.args[0]->type, *a); });
    }
    default:
        return std::nullopt;
    }
}

int Checker::ConstantInteger(Expr& e, const char* what) {
    Expression(e);
    std::optional<Value> v = Fold(e);
    if (!v) {
        Fail(e.range.line, e.range.column,
             std::string(what) + " должна быть постоянной: числом или константой из "
                                 "раздела const.");
    }
    if (e.type != ValueType::Integer) {
        Fail(e.range.line, e.range.column, std::string(what) + " должна быть целым числом.");
    }
    if (!FitsInteger(v->AsInteger())) {
        Fail(e.range.line, e.range.column,
             std::string(what) + " " + std::to_string(v->AsInteger()) + " слишком велика.");
    }
    return static_cast<int>(v->AsInteger());
}

Variable Checker::ResolveType(TypeSpec& t) {
    Variable v;
    if (auto named = types_.find(t.base); named != types_.end()) {
        if (named->second.dimensions > 0 && !t.bounds.empty()) {
            Fail(t.baseLine, t.baseColumn,
                 "Массив массивов не поддерживается: объявите двумерный массив, например "
                 "array[1..3, 1..5] of integer.");
        }
        v = named->second;
        if (t.bounds.empty()) {
            return v;
        }
        v.namedType = -1;
    } else if (t.base == "integer" || t.base == "longint") {
        v.type = ValueType::Integer;
    } else if (t.base == "real") {
        v.type = ValueType::Real;
    } else if (t.base == "boolean") {
        v.type = ValueType::Boolean;
    } else if (t.base == "byte" || t.base == "word" || t.base == "shortint" ||
               t.base == "smallint" || t.base == "int64" || t.base == "cardinal" ||
               t.base == "longword" || t.base == "qword") {
        Fail(t.baseLine, t.baseColumn,
             "Тип «" + t.base + "» не поддерживается: используйте integer.");
    } else if (t.base == "double" || t.base == "single" || t.base == "extended") {
        Fail(t.baseLine, t.baseColumn, "Тип «" + t.base + "» не поддерживается: используйте real.");
    } else {
        std::string message = "Неизвестный тип «" + (t.baseText.empty() ? t.base : t.baseText) +
                              "»: можно integer, longint, real, boolean";
        message += types_.empty() ? "." : " или тип из раздела type.";
        Fail(t.baseLine, t.baseColumn, message);
    }
    if (t.bounds.size() > 2) {
        Fail(t.line, t.column,
             "Массивы больше чем с двумя измерениями не "
             "поддерживаются.");
    }
    v.dimensions = static_cast<int>(t.bounds.size());
    std::uint64_t count = 1;
    for (int k = 0; k < v.dimensions; ++k) {
        Expr& low = *t.bounds[k].first;
        Expr& high = *t.bounds[k].second;
        v.low[k] = ConstantInteger(low, "Граница массива");
        v.high[k] = ConstantInteger(high, "Граница массива");
        if (v.low[k] > v.high[k]) {
            Fail(low.range.line, low.range.column,
                 "Нижняя граница массива " + std::to_string(v.low[k]) + " больше верхней " +
                     std::to_string(v.high[k]) + ".");
        }
        count *= static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
        if (count > kMaxCells) {
            count = kMaxCells + 1;
            break;
        }
    }
    v.cellCount = static_cast<std::uint32_t>(count);
    return v;
}

void Checker::TypeDeclaration(TypeDecl& d) {
    Variable v = ResolveType(*d.type);
    if (v.namedType < 0) {
        v.namedType = static_cast<int>(typeNames_.size());
    }
    Declare(d.name.text, d.name.line, d.name.column);
    typeNames_.push_back(d.name.text);
    types_[d.name.lower] = v;
}

int Checker::Place(Variable v, const Token& name) {
    Declare(name.text, name.line, name.column);
    std::uint64_t& cells = Cells();
    cells += v.cellCount;
    if (cells > kMaxCells) {
        Fail(name.line, name.column,
             "Слишком много ячеек памяти: можно не больше " + std::to_string(kMaxCells) +
                 (routine_ >= 0 ? " на параметры и переменные" + InRoutine() + " вместе."
                                : " на все переменные и массивы вместе."));
    }
    v.name = name.text;
    v.line = name.line;
    v.firstCell = static_cast<std::uint32_t>(cells - v.cellCount);
    std::vector<Variable>& list =
        routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].variables : p_.variables;
    Current().variables[name.lower] = static_cast<int>(list.size());
    list.push_back(std::move(v));
    return static_cast<int>(list.size()) - 1;
}

void Checker::VariableDeclaration(VarDecl& d) {
    const Variable v = ResolveType(*d.type);
    for (const Token& name : d.names) {
        Place(v, name);
    }
}

std::string Checker::Suggestion(const std::string& name) const {
    std::string best;
    int bestDistance = 1 << 20;
    const int allowed = std::max<int>(1, static_cast<int>(name.size()) / 3);
    for (const Scope* scope : {&local_, &global_}) {
        if (scope == &local_ && routine_ < 0) {
            continue;
        }
        for (const std::string& candidate : scope->names) {
            const int d = NameDistance(name, candidate);
            if (d > 0 && d <= allowed && d < static_cast<int>(name.size()) && d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
    }
    return best;
}

void Checker::Undeclared(const Expr& e) {
    // Declared, but further down than where it is used?
    const std::string lower = Lower(e.name);
    int below = 0;
    for (const ConstDecl& c : tree_.globals.constants) {
        if (c.lower == lower) {
            below = c.line;
        }
    }
    for (const VarDecl& d : tree_.globals.variables) {
        for (const Token& name : d.names) {
            if (name.lower == lower) {
                below = name.line;
            }
        }
    }
    for (const TypeDecl& d : tree_.types) {
        if (d.name.lower == lower) {
            below = d.name.line;
        }
    }
    for (const RoutineDecl& d : tree_.routines) {
        if (d.name.lower == lower) {
            below = d.name.line;
            break;
        }
    }
    if (below > 0 && below < e.range.line && routine_ >= 0) {
        below = 0; // declared above, but inside another routine
    }
    if (below > 0) {
        Fail(e.range.line, e.range.column,
             "Имя «" + e.name + "» объявлено ниже, на строке " + std::to_string(below) +
                 ": объявите его раньше, чем используете.");
    }
    std::string message = "Имя «" + e.name + "» не объявлено" +
                          (routine_ >= 0 ? " ни в " + RoutineWhere() + ", ни в программе." : ".");
    const std::string near = Suggestion(e.name);
    if (!near.empty()) {
        message += " Может быть, имелось в виду «" + near + "»?";
    } else {
        message += " Объявите переменную в разделе var.";
    }
    Fail(e.range.line, e.range.column, message);
}

std::optional<Builtin> Checker::FindBuiltin(const std::string& lower) {
    static const std::pair<const char*, Builtin> builtins[] = {
        {"abs", Builtin::Abs},      {"sqr", Builtin::Sqr},     {"sqrt", Builtin::Sqrt},
        {"odd", Builtin::Odd},      {"trunc", Builtin::Trunc}, {"round", Builtin::Round},
        {"random", Builtin::Random}};
    for (const auto& [n, b] : builtins) {
        if (lower == n) {
            return b;
        }
    }
    return std::nullopt;
}

void Checker::Expression(Expr& e, bool allowString) {
    switch (e.kind) {
    case Expr::Kind::Literal:
        if (e.type == ValueType::String && !allowString) {
            Fail(e.range.line, e.range.column,
                 "Строки можно только выводить (write, writeln): строковые значения в "
                 "выражениях не поддерживаются.");
        }
        return;
    case Expr::Kind::Name:
        return Name(e, allowString);
    case Expr::Kind::Element:
        return Element(e);
    case Expr::Kind::Call:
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
        return;
    }
    case Expr::Kind::Binary:
        return Binary(e);
    default:
        return;
    }
}

void Checker::Name(Expr& e, bool allowString) {
    const std::string lower = Lower(e.name);
    if (lower == "true" || lower == "false") {
        e.kind = Expr::Kind::Literal;
        e.type = ValueType::Boolean;
        e.value = Value::Integer(lower == "true" ? 1 : 0);
        return;
    }
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Constant) {
        e.kind = Expr::Kind::Literal;
        e.type = m.constant->type;
        e.value = m.constant->value;
        e.text = m.constant->text;
        if (e.type == ValueType::String && !allowString) {
            Fail(e.range.line, e.range.column,
                 "Строки можно только выводить (write, writeln): строковые значения в "
                 "выражениях не поддерживаются.");
        }
        return;
    }
    if (m.kind == Meaning::Kind::Variable) {
        const Variable& var = VariableAt(m.local, m.index);
        if (var.dimensions > 0) {
            Fail(e.range.line, e.range.column,
                 "Массив «" + var.name + "» используется целиком: укажите индекс, например " +
                     var.name + (var.dimensions == 1 ? "[i]." : "[i, j]."));
        }
        e.kind = Expr::Kind::Variable;
        e.variable = m.index;
        e.local = m.local;
        e.type = var.type;
        return;
    }
    if (m.kind == Meaning::Kind::Routine) {
        return UserCall(e, m.index, true); // a function without parameters
    }
    if (m.kind == Meaning::Kind::Type) {
        Fail(e.range.line, e.range.column, "«" + e.name + "» — имя типа, а здесь нужно значение.");
    }
    if (auto b = FindBuiltin(lower)) {
        if (*b == Builtin::Random) {
            Fail(e.range.line, e.range.column,
                 "random без аргумента (вещественное случайное число) не поддерживается: "
                 "пишите random(n), это целое от 0 до n - 1.");
        }
        Fail(e.range.line, e.range.column,
             "Функции «" + e.name + "» нужен аргумент в скобках: " + e.name + "(x).");
    }
    if (lower == "maxint" || lower == "pi") {
        Fail(e.range.line, e.range.column,
             "Стандартная константа «" + e.name +
                 "» не поддерживается: объявите свою в "
                 "разделе const.");
    }
    Undeclared(e);
}

void Checker::Element(Expr& e) {
    const std::string lower = Lower(e.name);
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
    const Variable& var = VariableAt(m.local, m.index);
    if (var.dimensions == 0) {
        Fail(e.range.line, e.range.column, "«" + var.name + "» — не массив, у неё нет индексов.");
    }
    if (static_cast<int>(e.args.size()) != var.dimensions) {
        Fail(e.range.line, e.range.column,
             "У массива «" + var.name + "» " +
                 (var.dimensions == 1 ? "один индекс" : "два индекса") + ", а указано " +
                 std::to_string(e.args.size()) + ".");
    }
    for (auto& index : e.args) {
        Expression(*index);
        if (index->type != ValueType::Integer) {
            Fail(index->range.line, index->range.column,
                 "Индекс массива должен быть целым, а здесь " + std::string(TypeName(index->type)) +
                     ".");
        }
    }
    e.variable = m.index;
    e.local = m.local;
    e.type = var.type;
}

void Checker::Call(Expr& e) {
    const std::string lower = Lower(e.name);
    const Meaning m = Lookup(lower);
    if (m.kind == Meaning::Kind::Routine) {
        return UserCall(e, m.index, true);
    }
    if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index).result) {
        return UserCall(e, routine_, true); // the function calls itself
    }
    auto b = FindBuiltin(lower);
    if (!b || m.kind != Meaning::Kind::None) {
        if (m.kind == Meaning::Kind::Variable) {
            Fail(e.range.line, e.range.column,
                 "Индексы массива пишутся в квадратных скобках: " + e.name + "[i].");
        }
        if (m.kind == Meaning::Kind::None) {
            const std::string near = Suggestion(e.name);
            Fail(e.range.line, e.range.column,
                 "Неизвестная функция «" + e.name +
                     "»: можно abs, sqr, sqrt, odd, trunc, "
                     "round, random" +
                     (p_.routines.empty() ? "" : " и функции, объявленные в программе") + "." +
                     (near.empty() ? "" : " Может быть, имелось в виду «" + near + "»?"));
        }
        Fail(e.range.line, e.range.column, "«" + e.name + "» — не функция.");
    }
    if (e.args.size() != 1) {
        Fail(e.range.line, e.range.column,
             "У функции «" + e.name + "» один аргумент, а указано " +
                 std::to_string(e.args.size()) + ".");
    }
    Expression(*e.args[0]);
    e.builtin = *b;
    e.type = BuiltinType(*b, e.args[0]->type);
    if (e.type == ValueType::String) {
        Fail(e.args[0]->range.line, e.args[0]->range.column,
             "Функция «" + e.name + "» не принимает " +
                 std::string(e.args[0]->type == ValueType::Boolean ? "логическое значение"
                                                                   : "вещественное число") +
                 ".");
    }
}

bool Checker::IsForVariable(const Expr& e) const {
    return std::find(forVariables_.begin(), forVariables_.end(),
                     std::make_pair(e.local, e.variable)) != forVariables_.end();
}

void Checker::Binary(Expr& e) {
    Expr& l = *e.args[0];
    Expr& r = *e.args[1];
    Expression(l);
    Expression(r);
    e.type = BinaryType(e.op, l.type, r.type);
    if (e.type != ValueType::String) {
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

int Checker::AddSite(Stmt& s, StepKind kind, int loop) {
    StepSite site;
    site.range = s.range;
    site.kind = kind;
    site.loop = loop;
    site.routine = routine_;
    s.site = static_cast<int>(p_.sites.size());
    p_.sites.push_back(site);
    return s.site;
}

int Checker::AddLoop(Loop::Kind kind, int first, int last, int header, int parent) {
    Loop l;
    l.kind = kind;
    l.firstLine = first;
    l.lastLine = last;
    l.headerLine = header;
    l.parent = parent;
    l.routine = routine_;
    p_.loops.push_back(l);
    return static_cast<int>(p_.loops.size()) - 1;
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

void Checker::Target(Expr& e, const char* verb) {
    if (e.kind == Expr::Kind::Call) {
        Fail(e.range.line, e.range.column, "Здесь нужна переменная, а не вызов функции.");
    }
    const std::string lower = Lower(e.name);
    const Meaning m = Lookup(lower);
    if (e.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Constant) {
        Fail(e.range.line, e.range.column, "«" + e.name + "» — константа, её нельзя " + verb + ".");
    }
    if (e.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Routine) {
        const Routine& r = p_.routines[static_cast<std::size_t>(m.index)];
        Fail(e.range.line, e.range.column,
             r.function ? "«" + e.name +
                              "» — функция: присвоить ей значение можно только внутри "
                              "неё самой."
                        : "«" + e.name + "» — процедура, её нельзя " + verb + ".");
    }
    const std::string lowerName = Lower(e.name);
    if (e.kind == Expr::Kind::Name && (lowerName == "true" || lowerName == "false")) {
        Fail(e.range.line, e.range.column,
             "«" + e.name + "» — логическое значение, его нельзя " + verb + ".");
    }
    Expression(e);
    if (e.kind != Expr::Kind::Variable && e.kind != Expr::Kind::Element) {
        Fail(e.range.line, e.range.column, "Здесь нужна переменная или элемент массива.");
    }
    if (VariableOf(e).passing == Passing::Const) {
        Fail(e.range.line, e.range.column,
             "Параметр «" + VariableOf(e).name + "»" + InRoutine() +
                 " объявлен как const: его нельзя " + verb + ".");
    }
    if (e.kind == Expr::Kind::Variable && IsForVariable(e)) {
        Fail(e.range.line, e.range.column,
             "Переменную цикла «" + e.name + "» нельзя " + verb +
                 " внутри её цикла for: цикл меняет её сам.");
    }
}

void Checker::Statement(Stmt& s, int loop) {
    switch (s.kind) {
    case Stmt::Kind::Empty:
        return;
    case Stmt::Kind::Compound:
        for (auto& b : s.body) {
            Statement(*b, loop);
        }
        return;
    case Stmt::Kind::Assign: {
        Target(*s.target, "изменять");
        Expression(*s.value);
        const ValueType t = s.target->type, v = s.value->type;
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
        AddSite(s, StepKind::Assign, loop);
        return;
    }
    case Stmt::Kind::Inc:
    case Stmt::Kind::Dec: {
        const char* name = s.kind == Stmt::Kind::Inc ? "inc" : "dec";
        Target(*s.target, "изменять");
        if (s.target->type != ValueType::Integer) {
            Fail(s.target->range.line, s.target->range.column,
                 std::string(name) + " работает только с целыми переменными.");
        }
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
        for (WriteArg& a : s.writeArgs) {
            Expression(*a.value, true);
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
                if (a.value->type != ValueType::Real) {
                    Fail(a.decimals->range.line, a.decimals->range.column,
                         "Знаки после запятой (:w:d) бывают только у вещественных чисел.");
                }
            }
        }
        AddSite(s, StepKind::Write, loop);
        return;
    case Stmt::Kind::Read:
        p_.readsInput = true;
        for (auto& a : s.readArgs) {
            Target(*a, "вводить через read");
            if (a->type == ValueType::Boolean) {
                Fail(a->range.line, a->range.column,
                     "Логическое значение нельзя прочитать: read читает только числа.");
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
        s.loop = AddLoop(Loop::Kind::While, s.range.line, s.lastLine, s.range.line, loop);
        AddSite(s, StepKind::While, s.loop);
        Statement(*s.body[0], s.loop);
        return;
    }
    case Stmt::Kind::Repeat: {
        s.loop = AddLoop(Loop::Kind::Repeat, s.assignLine, s.lastLine, s.range.line, loop);
        for (auto& b : s.body) {
            Statement(*b, s.loop);
        }
        Condition(*s.value, "после until");
        AddSite(s, StepKind::Until, s.loop);
        return;
    }
    case Stmt::Kind::For: {
        Expr& v = *s.target;
        Target(v, "изменять");
        if (v.kind != Expr::Kind::Variable || v.type != ValueType::Integer) {
            Fail(v.range.line, v.range.column, "Переменная цикла for должна быть целой (integer).");
        }
        Expression(*s.value);
        Expression(*s.limit);
        for (Expr* bound : {s.value.get(), s.limit.get()}) {
            if (bound->type != ValueType::Integer) {
                Fail(bound->range.line, bound->range.column,
                     "Границы цикла for должны быть целыми, а здесь " +
                         std::string(TypeName(bound->type)) + ".");
            }
        }
        s.loop = AddLoop(Loop::Kind::For, s.range.line, s.lastLine, s.range.line, loop);
        if (VariableOf(v).reference) {
            Fail(v.range.line, v.range.column,
                 "Переменной цикла for не может быть var-параметр «" + v.name +
                     "»: возьмите локальную переменную.");
        }
        p_.loops[s.loop].variable = v.variable;
        p_.loops[s.loop].variableIsLocal = v.local;
        AddSite(s, StepKind::ForHeader, s.loop);
        forVariables_.emplace_back(v.local, v.variable);
        Statement(*s.body[0], s.loop);
        forVariables_.pop_back();
        return;
    }
    case Stmt::Kind::Call:
    case Stmt::Kind::Exit:
        return;
    case Stmt::Kind::Unsupported:
        return CallStatement(s, loop);
    }
}

} // namespace rowswap::pascal::checking

namespace rowswap::pascal {

using checking::Checker;
using checking::CheckError;
using checking::Lower;

// Edits between two names, a swap of two neighbouring letters counting as one (summa, sumam).
// Names are at most 127 characters, but the cost is bounded here too, whatever the caller
// passes: names whose lengths differ by more than a third of the longer one are never near, so
// they are not compared, and only three rows of the table are kept.
int NameDistance(std::string_view a, std::string_view b) {
    constexpr std::size_t kLongest = 256;
    const std::size_t longer = std::max(a.size(), b.size());
    const std::size_t gap = longer - std::min(a.size(), b.size());
    if (longer > kLongest || gap > std::max<std::size_t>(1, longer / 3)) {
        return static_cast<int>(longer > kLongest ? longer : gap); // too far to be a near miss
    }
    const std::string x = Lower(a), y = Lower(b);
    std::vector<int> before(y.size() + 1), previous(y.size() + 1), row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) {
        previous[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= y.size(); ++j) {
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1,
                               previous[j - 1] + (x[i - 1] != y[j - 1] ? 1 : 0)});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[y.size()];
}

bool Check(std::unique_ptr<ProgramTree> tree, Program& program, Diagnostic& error) {
    try {
        Checker(*tree, program).Run();
    } catch (const CheckError& e) {
        error = e.d;
        return false;
    }
    program.tree = std::move(tree);
    return true;
}

} // namespace rowswap::pascal
