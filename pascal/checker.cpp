#include "checker.h"

#include "operations.h"

#include <algorithm>
#include <map>
#include <optional>

namespace rowswap::pascal {

namespace {

struct CheckError {
    Diagnostic d;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

const char* TypeName(ValueType t) {
    switch (t) {
    case ValueType::Integer:
        return "целое";
    case ValueType::Real:
        return "вещественное";
    case ValueType::Boolean:
        return "логическое";
    case ValueType::String:
        return "строка";
    }
    return "";
}

struct ConstantValue {
    ValueType type;
    Value value;
    std::string text;
    int line;
};

class Checker {
public:
    Checker(ProgramTree& tree, Program& program) : tree_(tree), p_(program) {}

    void Run() {
        // Declarations in the order written: a name can be used only after it is declared.
        for (const auto& [constant, index] : tree_.order) {
            if (constant) {
                Constant(tree_.constants[index]);
            } else {
                VariableDeclaration(tree_.variables[index]);
            }
        }
        p_.cellCount = static_cast<std::uint32_t>(cells_);
        Statement(*tree_.body, -1);
    }

private:
    [[noreturn]] void Fail(int line, int column, std::string message) {
        throw CheckError{Diagnostic{line, column, std::move(message)}};
    }

    // Names the program may not reuse: the words of the standard procedures and functions.
    static bool IsStandardName(const std::string& lower) {
        static const char* const names[] = {"write", "writeln", "read",    "readln",    "inc",
                                            "dec",   "abs",     "sqr",     "sqrt",      "odd",
                                            "trunc", "round",   "random",  "randomize", "true",
                                            "false", "integer", "longint", "real",      "boolean"};
        return std::find(std::begin(names), std::end(names), lower) != std::end(names);
    }

    void Declare(const std::string& name, int line, int column) {
        const std::string lower = Lower(name);
        if (auto it = declared_.find(lower); it != declared_.end()) {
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
        declared_[lower] = line;
        names_.push_back(name);
    }

    void Constant(ConstDecl& c) {
        Expression(*c.value, true);
        std::optional<Value> v = Fold(*c.value);
        if (!v) {
            Fail(c.value->range.line, c.value->range.column,
                 "Значение константы должно вычисляться до запуска: в нём можно "
                 "использовать только числа, строки и другие константы.");
        }
        Declare(c.name, c.line, c.column);
        constants_[c.lower] = ConstantValue{c.value->type, *v, c.value->text, c.line};
    }

    // The value of a constant expression, or nothing when it uses a variable.
    std::optional<Value> Fold(const Expr& e) {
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
            return Guard(
                e, [&] { return ApplyBinary(e.op, e.args[0]->type, *a, e.args[1]->type, *b); });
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

    template <typename F> Value Guard(const Expr& e, F&& f) {
        try {
            return f();
        } catch (const OperationError& error) {
            Fail(e.range.line, e.range.column, error.message);
        }
    }

    int ConstantInteger(Expr& e, const char* what) {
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

    void VariableDeclaration(VarDecl& d) {
        std::uint64_t& cells = cells_;
        {
            TypeSpec& t = *d.type;
            Variable v;
            if (t.base == "integer" || t.base == "longint") {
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
                Fail(t.baseLine, t.baseColumn,
                     "Тип «" + t.base + "» не поддерживается: используйте real.");
            } else {
                Fail(t.baseLine, t.baseColumn,
                     "Неизвестный тип «" + t.base + "»: можно integer, longint, real, boolean.");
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
                count *=
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
                if (count > kMaxCells) {
                    break;
                }
            }
            for (const Token& name : d.names) {
                Declare(name.text, name.line, name.column);
                cells += count;
                if (cells > kMaxCells) {
                    Fail(name.line, name.column,
                         "Слишком много ячеек памяти: можно не больше " +
                             std::to_string(kMaxCells) + " на все переменные и массивы вместе.");
                }
                Variable one = v;
                one.name = name.text;
                one.line = name.line;
                one.firstCell = static_cast<std::uint32_t>(cells - count);
                one.cellCount = static_cast<std::uint32_t>(count);
                variables_[Lower(name.text)] = static_cast<int>(p_.variables.size());
                p_.variables.push_back(std::move(one));
            }
        }
    }

    // The declared name closest to a misspelt one, if one is close enough.
    std::string Suggestion(const std::string& name) const {
        std::string best;
        int bestDistance = 1 << 20;
        const int allowed = std::max<int>(1, static_cast<int>(name.size()) / 3);
        for (const std::string& candidate : names_) {
            const int d = NameDistance(name, candidate);
            if (d > 0 && d <= allowed && d < static_cast<int>(name.size()) && d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
        return best;
    }

    [[noreturn]] void Undeclared(const Expr& e) {
        // Declared, but further down than where it is used?
        const std::string lower = Lower(e.name);
        int below = 0;
        for (const ConstDecl& c : tree_.constants) {
            if (c.lower == lower) {
                below = c.line;
            }
        }
        for (const VarDecl& d : tree_.variables) {
            for (const Token& name : d.names) {
                if (name.lower == lower) {
                    below = name.line;
                }
            }
        }
        if (below > 0) {
            Fail(e.range.line, e.range.column,
                 "Имя «" + e.name + "» объявлено ниже, на строке " + std::to_string(below) +
                     ": объявите его раньше, чем используете.");
        }
        std::string message = "Имя «" + e.name + "» не объявлено.";
        const std::string near = Suggestion(e.name);
        if (!near.empty()) {
            message += " Может быть, имелось в виду «" + near + "»?";
        } else {
            message += " Объявите переменную в разделе var.";
        }
        Fail(e.range.line, e.range.column, message);
    }

    static std::optional<Builtin> FindBuiltin(const std::string& lower) {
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

    void Expression(Expr& e, bool allowString = false) {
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

    void Name(Expr& e, bool allowString) {
        const std::string lower = Lower(e.name);
        if (lower == "true" || lower == "false") {
            e.kind = Expr::Kind::Literal;
            e.type = ValueType::Boolean;
            e.value = Value::Integer(lower == "true" ? 1 : 0);
            return;
        }
        if (auto c = constants_.find(lower); c != constants_.end()) {
            e.kind = Expr::Kind::Literal;
            e.type = c->second.type;
            e.value = c->second.value;
            e.text = c->second.text;
            if (e.type == ValueType::String && !allowString) {
                Fail(e.range.line, e.range.column,
                     "Строки можно только выводить (write, writeln): строковые значения в "
                     "выражениях не поддерживаются.");
            }
            return;
        }
        if (auto v = variables_.find(lower); v != variables_.end()) {
            const Variable& var = p_.variables[v->second];
            if (var.dimensions > 0) {
                Fail(e.range.line, e.range.column,
                     "Массив «" + var.name + "» используется целиком: укажите индекс, например " +
                         var.name + (var.dimensions == 1 ? "[i]." : "[i, j]."));
            }
            e.kind = Expr::Kind::Variable;
            e.variable = v->second;
            e.type = var.type;
            return;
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

    void Element(Expr& e) {
        const std::string lower = Lower(e.name);
        auto v = variables_.find(lower);
        if (v == variables_.end()) {
            if (constants_.count(lower) != 0) {
                Fail(e.range.line, e.range.column,
                     "«" + e.name + "» — константа, у неё нет элементов.");
            }
            Undeclared(e);
        }
        const Variable& var = p_.variables[v->second];
        if (var.dimensions == 0) {
            Fail(e.range.line, e.range.column,
                 "«" + var.name + "» — не массив, у неё нет индексов.");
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
                     "Индекс массива должен быть целым, а здесь " +
                         std::string(TypeName(index->type)) + ".");
            }
        }
        e.variable = v->second;
        e.type = var.type;
    }

    void Call(Expr& e) {
        const std::string lower = Lower(e.name);
        auto b = FindBuiltin(lower);
        if (!b) {
            if (variables_.count(lower) != 0) {
                Fail(e.range.line, e.range.column,
                     "Индексы массива пишутся в квадратных скобках: " + e.name + "[i].");
            }
            Fail(e.range.line, e.range.column,
                 "Неизвестная функция «" + e.name +
                     "»: можно abs, sqr, sqrt, odd, trunc, round, random.");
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

    void Binary(Expr& e) {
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

    // Where a step can stand: its range, kind and innermost loop.
    int AddSite(Stmt& s, StepKind kind, int loop) {
        StepSite site;
        site.range = s.range;
        site.kind = kind;
        site.loop = loop;
        s.site = static_cast<int>(p_.sites.size());
        p_.sites.push_back(site);
        return s.site;
    }

    int AddLoop(Loop::Kind kind, int first, int last, int header, int parent) {
        Loop l;
        l.kind = kind;
        l.firstLine = first;
        l.lastLine = last;
        l.headerLine = header;
        l.parent = parent;
        p_.loops.push_back(l);
        return static_cast<int>(p_.loops.size()) - 1;
    }

    void Condition(Expr& e, const char* where) {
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
    void Target(Expr& e, const char* verb) {
        if (e.kind == Expr::Kind::Call) {
            Fail(e.range.line, e.range.column, "Здесь нужна переменная, а не вызов функции.");
        }
        const std::string lower = Lower(e.name);
        if (e.kind == Expr::Kind::Name && constants_.count(lower) != 0) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — константа, её нельзя " + verb + ".");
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
        if (e.kind == Expr::Kind::Variable && std::find(forVariables_.begin(), forVariables_.end(),
                                                        e.variable) != forVariables_.end()) {
            Fail(e.range.line, e.range.column,
                 "Переменную цикла «" + e.name + "» нельзя " + verb +
                     " внутри её цикла for: цикл меняет её сам.");
        }
    }

    void Statement(Stmt& s, int loop) {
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
                Fail(v.range.line, v.range.column,
                     "Переменная цикла for должна быть целой (integer).");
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
            p_.loops[s.loop].variable = v.variable;
            AddSite(s, StepKind::ForHeader, s.loop);
            forVariables_.push_back(v.variable);
            Statement(*s.body[0], s.loop);
            forVariables_.pop_back();
            return;
        }
        case Stmt::Kind::Unsupported:
            return UnknownCall(s);
        }
    }

    [[noreturn]] void UnknownCall(const Stmt& s) {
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
                     "» не поддерживается: программа заканчивается на последнем «end.»; "
                     "обойдите ненужные операторы с помощью if.");
        }
        if (variables_.count(lower) != 0 || constants_.count(lower) != 0) {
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
        const int allowed = std::max<int>(1, static_cast<int>(e.name.size()) / 3);
        for (const char* known :
             {"write", "writeln", "read", "readln", "inc", "dec", "randomize"}) {
            const int d = NameDistance(e.name, known);
            if (d <= allowed && d < static_cast<int>(e.name.size()) && d < bestDistance) {
                bestDistance = d;
                best = known;
            }
        }
        const std::string near = Suggestion(e.name);
        if (!best.empty()) {
            message += " Может быть, имелось в виду «" + best + "»?";
        } else if (!near.empty()) {
            message += " Может быть, пропущено «:=» после «" + near + "»?";
        } else {
            message += " Процедуры, кроме стандартных, не поддерживаются.";
        }
        Fail(e.range.line, e.range.column, message);
    }

    ProgramTree& tree_;
    Program& p_;
    std::map<std::string, int> declared_;
    std::map<std::string, ConstantValue> constants_;
    std::map<std::string, int> variables_;
    std::vector<int> forVariables_;
    std::vector<std::string> names_; // declared so far, as written
    std::uint64_t cells_ = 0;
};

} // namespace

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
