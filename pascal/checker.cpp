#include "checker.h"

#include "math_unit.h"
#include "operations.h"
#include "parser.h"
#include "sets.h"
#include "string_routines.h"
#include "sysutils_unit.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace rowswap::pascal {

namespace {

struct CheckError {
    Diagnostic d;
};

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
    case ValueType::Char:
        return "символ";
    case ValueType::Set:
        return "множество";
    }
    return "";
}

bool IsText(ValueType t) {
    return t == ValueType::String || t == ValueType::Char;
}

// Whether a value of type `v` may be stored where a `t` is expected.
bool Assignable(ValueType t, ValueType v) {
    return t == v || (t == ValueType::Real && v == ValueType::Integer) ||
           (t == ValueType::String && v == ValueType::Char);
}

// A value of the type, for messages: «нельзя присвоить строку».
const char* TypeAccusative(ValueType t) {
    switch (t) {
    case ValueType::Integer:
        return "целое число";
    case ValueType::Real:
        return "вещественное число";
    case ValueType::Boolean:
        return "логическое значение";
    case ValueType::String:
        return "строку";
    case ValueType::Char:
        return "символ";
    case ValueType::Set:
        return "множество";
    }
    return "";
}

struct ConstantValue {
    ValueType type;
    Value value;
    std::string text;
    int line;
    long double wideValue = 0; // a real constant of the extended type
    bool wide = false;
    bool single = false;                   // a real constant a single holds exactly
    int enumType = -1;                     // a value of an enumeration
    ValueType member = ValueType::Integer; // a set: its members' type (text: its bits)
    bool anyMember = false;
};

// The names declared in one place: the program, or a procedure or function.
struct Scope {
    std::map<std::string, int> declared; // lower case: the line
    std::map<std::string, ConstantValue> constants;
    std::map<std::string, int> variables; // into the program's or the routine's variables
    std::vector<std::string> names;       // as written, for suggestions
};

// What a name stands for where it is used.
struct Meaning {
    enum class Kind : std::uint8_t { None, Constant, Variable, Routine, Type } kind = Kind::None;
    bool local = false;
    int index = -1;   // Variable, Routine
    int routine = -1; // a local of an enclosing routine (nested ones see it): that routine
    const ConstantValue* constant = nullptr;
};

class Checker {
public:
    Checker(ProgramTree& tree, Program& program) : tree_(tree), p_(program) {}

    void Run() {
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
        if (inputFromFile_) { // its read takes the file: the input box is not needed
            p_.readsInput = false;
        }
    }

private:
    Scope& Current() { return routine_ >= 0 ? local_ : global_; }

    // owner: the enclosing routine whose local it is, or -1 for the routine being checked.
    const Variable& VariableAt(bool local, int index, int owner = -1) const {
        return local ? p_.routines[static_cast<std::size_t>(owner >= 0 ? owner : routine_)]
                           .variables[static_cast<std::size_t>(index)]
                     : p_.variables[static_cast<std::size_t>(index)];
    }
    const Variable& VariableOf(const Expr& e) const {
        return VariableAt(e.local, e.variable, e.frameRoutine);
    }

    // The innermost meaning of a name: the routine's own names hide the program's.
    Meaning Lookup(const std::string& lower) const {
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
            // The enclosing routines' names, the nearest first.
            for (auto o = outer_.rbegin(); o != outer_.rend(); ++o) {
                if (auto c = o->scope.constants.find(lower); c != o->scope.constants.end()) {
                    m.kind = Meaning::Kind::Constant;
                    m.constant = &c->second;
                    m.local = true;
                    return m;
                }
                if (auto v = o->scope.variables.find(lower); v != o->scope.variables.end()) {
                    m.kind = Meaning::Kind::Variable;
                    m.local = true;
                    m.index = v->second;
                    m.routine = o->routine;
                    return m;
                }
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

    // «функции «fact»» (where it is declared): «ни в функции «fact»».
    std::string RoutineWhere() const {
        const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
        return std::string(r.function ? "функции «" : "процедуре «") + r.name + "»";
    }

    // « функции «fact»», for messages about what is inside a routine; empty in the program.
    std::string InRoutine() const {
        if (routine_ < 0) {
            return {};
        }
        const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
        return std::string(r.function ? " функции «" : " процедуры «") + r.name + "»";
    }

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
        const std::string lower = LowerCase(name);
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
        // The program's own name is taken at its level, as in Free Pascal.
        if (routine_ < 0 && !p_.name.empty() && lower == LowerCase(p_.name)) {
            Fail(line, column,
                 "Имя «" + name + "» уже занято: так названа программа («program " + p_.name +
                     "»). Выберите другое имя.");
        }
        scope.declared[lower] = line;
        scope.names.push_back(name);
    }

    void Constant(ConstDecl& c) {
        if (c.type) {
            return TypedConstant(c);
        }
        Expression(*c.value);
        if (c.value->type == ValueType::Set) {
            return SetConstant(c);
        }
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
        Declare(c.name, c.line, c.column);
        const std::optional<long double> wide = Wide(*c.value);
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
    void SetConstant(ConstDecl& c) {
        const std::optional<std::string> bits = FoldSet(*c.value);
        if (!bits) {
            Fail(c.value->range.line, c.value->range.column,
                 "Значение константы должно вычисляться до запуска: в нём можно "
                 "использовать только числа, символы и другие константы.");
        }
        Declare(c.name, c.line, c.column);
        ConstantValue v{ValueType::Set, Value{}, *bits, c.line};
        v.enumType = c.value->enumType;
        v.member = c.value->member;
        v.anyMember = c.value->anyMember;
        Current().constants[c.lower] = v;
    }

    // A set of constants, or a constant set, with + - * of such: its bits.
    std::optional<std::string> FoldSet(const Expr& e) {
        if (e.kind == Expr::Kind::Literal && e.type == ValueType::Set) {
            return e.text;
        }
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
            const bool range = item->kind == Expr::Kind::Binary && item->op == Op::Range;
            const auto low = Fold(range ? *item->args[0] : *item);
            const auto high = range ? Fold(*item->args[1]) : low;
            if (!low || !high) {
                return std::nullopt;
            }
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
            if (e.type == ValueType::String || e.args[0]->type == ValueType::String ||
                e.args[1]->type == ValueType::String) {
                return std::nullopt; // string constants are kept as text, not folded
            }
            auto a = Fold(*e.args[0]);
            auto b = Fold(*e.args[1]);
            if (!a || !b) {
                return std::nullopt;
            }
            return Guard(
                e, [&] { return ApplyBinary(e.op, e.args[0]->type, *a, e.args[1]->type, *b); });
        }
        case Expr::Kind::Call: {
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
            if (e.builtin >= Builtin::Ord) {
                return Guard(e, [&] { return ApplyCharBuiltin(e.builtin, e.args[0]->type, *a); });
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

    int ConstantInteger(Expr& e, const char* what, bool* isChar = nullptr) {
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
        if (!FitsInteger(v->AsInteger())) {
            Fail(e.range.line, e.range.column,
                 std::string(what) + " " + std::to_string(v->AsInteger()) + " слишком велика.");
        }
        return static_cast<int>(v->AsInteger());
    }

    // Free Pascal's integer in {$mode fpc} and {$mode tp} is 16-bit.
    bool ShortInteger() const { return tree_.mode == Mode::Fpc || tree_.mode == Mode::Tp; }

    // The values of Free Pascal's integer types other than integer and longint. qword holds
    // here only what int64 holds: the interpreter's integers have a sign.
    static std::optional<std::pair<std::int64_t, std::int64_t>>
    SmallIntegerRange(const std::string& base) {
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
        return std::nullopt;
    }

    // A variable's type: a standard one, a declared one, or an array of either.
    Variable ResolveType(TypeSpec& t) {
        Variable v;
        if (t.openArray) { // array of T: one dimension from 0, its length the argument's
            t.openArray = false;
            v = ResolveType(t);
            t.openArray = true;
            if (v.dimensions > 0) {
                Fail(t.line, t.column,
                     "Открытый массив массивов не поддерживается: объявите тип массива в "
                     "разделе type и пишите «a: TArr».");
            }
            v.namedType = -1;
            v.dimensions = 1;
            v.low[0] = 0;
            v.high[0] = 0;
            v.open = true;
            v.cellCount = 1;
            return v;
        }
        if (t.record) {
            v.record = RecordDeclaration(t);
        } else if (!t.enumNames.empty()) {
            v = EnumDeclaration(t);
        } else if (t.setOf) {
            v.type = ValueType::Set;
            v.members = SetDeclaration(*t.setOf);
        } else if (t.from) {
            v.ranged = true;
            v.from = ConstantInteger(*t.from, "Граница диапазона");
            v.to = ConstantInteger(*t.to, "Граница диапазона");
            // sat..sun: a subrange of an enumeration is of that enumeration.
            if (t.from->enumType >= 0 && t.from->enumType == t.to->enumType) {
                v.enumType = t.from->enumType;
            }
            if (v.from > v.to) {
                Fail(t.from->range.line, t.from->range.column,
                     "Нижняя граница диапазона " + std::to_string(v.from) + " больше верхней " +
                         std::to_string(v.to) + ".");
            }
        } else if (auto named = types_.find(t.base); named != types_.end()) {
            v = named->second;
            if (t.bounds.empty()) {
                return v;
            }
            v.namedType = -1;
            if (v.dimensions > 0) { // array[1..3] of TRow: a row per index, as array[1..3, …]
                return ArrayOfArrays(t, v);
            }
        } else if (t.base == "integer" && ShortInteger()) {
            v.type = ValueType::Integer; // {$mode fpc}, {$mode tp}: integer is smallint
            v.ranged = true;
            v.from = -32768;
            v.to = 32767;
        } else if (t.base == "text" || t.base == "textfile") {
            v.type = ValueType::String; // what the memory view shows of it
            v.file = true;
        } else if (t.base == "integer" || t.base == "longint") {
            v.type = ValueType::Integer;
        } else if (t.base == "real") {
            v.type = ValueType::Real;
        } else if (t.base == "boolean") {
            v.type = ValueType::Boolean;
        } else if (const auto range = SmallIntegerRange(t.base)) {
            // byte, word, shortint, smallint, cardinal, int64, qword: integers that take only
            // their range's values.
            v.type = ValueType::Integer;
            v.ranged = true;
            v.from = range->first;
            v.to = range->second;
        } else if (t.base == "char") {
            v.type = ValueType::Char;
        } else if (t.base == "string" || t.base == "shortstring") {
            v.type = ValueType::String;
            if (t.length) {
                const int n = ConstantInteger(*t.length, "Длина строки");
                if (n < 1 || n > 255) {
                    Fail(t.length->range.line, t.length->range.column,
                         "Длина строки string[" + std::to_string(n) + "] должна быть от 1 до 255.");
                }
                v.maxLength = n;
            }
        } else if (t.base == "pchar" || t.base == "widestring" || t.base == "unicodestring" ||
                   t.base == "widechar" || t.base == "ansichar" || t.base == "rawbytestring") {
            Fail(t.baseLine, t.baseColumn,
                 "Тип «" + t.baseText + "» не поддерживается: используйте string или char.");
        } else if (t.base == "double" || t.base == "single" || t.base == "extended") {
            Fail(t.baseLine, t.baseColumn,
                 "Тип «" + t.base + "» не поддерживается: используйте real.");
        } else {
            std::string message = "Неизвестный тип «" + (t.baseText.empty() ? t.base : t.baseText) +
                                  "»: можно integer, longint, real, boolean, char, string";
            message += types_.empty() ? "." : " или тип из раздела type.";
            Fail(t.baseLine, t.baseColumn, message);
        }
        if (t.bounds.size() > 2) {
            Fail(t.line, t.column,
                 "Массивы больше чем с двумя измерениями не "
                 "поддерживаются.");
        }
        v.dimensions = static_cast<int>(t.bounds.size());
        if (v.file && v.dimensions > 0) {
            Fail(t.line, t.column,
                 "Массив файлов не поддерживается: объявите каждый файл отдельной переменной "
                 "типа text.");
        }
        std::uint64_t count = 1;
        for (int k = 0; k < v.dimensions; ++k) {
            Expr& low = *t.bounds[k].first;
            if (!t.bounds[k].second) { // array[TIdx]: the subrange's bounds
                const auto named = types_.find(LowerCase(low.name));
                if (named == types_.end() || !named->second.ranged ||
                    named->second.dimensions > 0 || !FitsInteger(named->second.from) ||
                    !FitsInteger(named->second.to)) {
                    Fail(low.range.line, low.range.column,
                         "Границы массива пишутся так: [1..10], через две точки, или именем "
                         "типа-диапазона из раздела type.");
                }
                v.low[k] = static_cast<int>(named->second.from);
                v.high[k] = static_cast<int>(named->second.to);
                count *=
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
                if (count > kMaxCells) {
                    count = kMaxCells + 1;
                    break;
                }
                continue;
            }
            Expr& high = *t.bounds[k].second;
            bool lowChar = false, highChar = false;
            v.low[k] = ConstantInteger(low, "Граница массива", &lowChar);
            v.high[k] = ConstantInteger(high, "Граница массива", &highChar);
            if (lowChar != highChar) {
                Fail(high.range.line, high.range.column,
                     "Границы массива должны быть одного типа: обе числа или обе символы.");
            }
            v.charIndex[k] = lowChar;
            if (v.low[k] > v.high[k]) {
                Fail(low.range.line, low.range.column,
                     "Нижняя граница массива " + std::to_string(v.low[k]) + " больше верхней " +
                         std::to_string(v.high[k]) + ".");
            }
            count *=
                static_cast<std::uint64_t>(static_cast<std::int64_t>(v.high[k]) - v.low[k] + 1);
            if (count > kMaxCells) {
                count = kMaxCells + 1;
                break;
            }
        }
        count *= p_.Stride(v);
        v.cellCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kMaxCells + 1));
        return v;
    }

    // set of char, of byte, of 1..10, of TDay: members within 0 … 255, as in Free Pascal.
    SetMembers SetDeclaration(TypeSpec& of) {
        const Variable m = ResolveType(of);
        SetMembers members;
        members.type = m.type;
        const bool ordinal = m.dimensions == 0 && m.record < 0 &&
                             (m.type == ValueType::Integer || m.type == ValueType::Char ||
                              m.type == ValueType::Boolean);
        if (!ordinal) {
            Fail(of.line, of.column,
                 "Множество бывает только из порядковых значений: символов, чисел от 0 до 255 "
                 "(byte, диапазон), логических значений или перечисления, а здесь " +
                     std::string(TypeName(m.type)) + ".");
        }
        if (m.type == ValueType::Integer) {
            if (!m.ranged || m.from < 0 || m.to > 255) {
                Fail(of.line, of.column,
                     "Множество может быть только из чисел от 0 до 255, как в Free Pascal: "
                     "возьмите set of byte или диапазон, например set of 1..100.");
            }
            members.low = static_cast<int>(m.from);
            members.high = static_cast<int>(m.to);
        } else if (m.type == ValueType::Boolean) {
            members.high = 1;
        }
        members.enumType = m.enumType;
        return members;
    }

    // A set's members on its expression: their type and enumeration.
    static void SetShape(Expr& e, const SetMembers& m) {
        e.member = m.type;
        e.enumType = m.enumType;
        e.anyMember = false;
    }

    // Whether two sets (or a set and a member) are of members of one type.
    static bool SameMembers(const Expr& a, const Expr& b) {
        return a.anyMember || b.anyMember || (a.member == b.member && a.enumType == b.enumType);
    }

    // The members' type for a message: символы, целые числа, перечисление TDay.
    std::string MembersName(const Expr& e) const {
        if (e.enumType >= 0) {
            return "значения перечисления " + EnumName(e.enumType);
        }
        return e.member == ValueType::Char      ? "символы"
               : e.member == ValueType::Boolean ? "логические значения"
                                                : "целые числа";
    }

    // [a, b..c]: items of one ordinal type.
    void SetLiteral(Expr& e) {
        e.type = ValueType::Set;
        e.anyMember = e.args.empty();
        for (std::size_t k = 0; k < e.args.size(); ++k) {
            Expr& item = *e.args[k];
            const bool range = item.kind == Expr::Kind::Binary && item.op == Op::Range;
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
    void SetBinary(Expr& e) {
        Expr& l = *e.args[0];
        Expr& r = *e.args[1];
        if (e.op == Op::In) {
            if (r.type != ValueType::Set) {
                Fail(e.opLine, e.opColumn,
                     "Справа от in должно быть множество, а здесь " +
                         std::string(TypeName(r.type)) + ".");
            }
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
        const Expr& shape = l.anyMember ? r : l;
        e.member = shape.member;
        e.enumType = shape.enumType;
        e.anyMember = l.anyMember && r.anyMember;
    }

    // A set value where a set of `target`'s members must stand, or a set where none may.
    void SetAssignable(const Expr& target, const Expr& value, int line, int column,
                       const std::string& what) {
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

    // A for variable of an enclosing routine, used by one inside it: Free Pascal refuses it
    // ("Illegal counter variable").
    void OwnForVariable(const Expr& v) {
        if (v.frameRoutine >= 0) {
            Fail(v.range.line, v.range.column,
                 std::string("Переменная цикла for должна быть своей переменной ") +
                     (p_.routines[static_cast<std::size_t>(routine_)].function ? "функции «"
                                                                               : "процедуры «") +
                     p_.routines[static_cast<std::size_t>(routine_)].name + "», а «" + v.name +
                     "» объявлена в «" +
                     p_.routines[static_cast<std::size_t>(v.frameRoutine)].name +
                     "»: объявите её в var этой процедуры или функции.");
        }
    }

    // for c in s do: c takes the set's members in order.
    void ForInSet(Stmt& s, int loop) {
        Expr& v = *s.target;
        Target(v, "изменять");
        Expression(*s.value);
        if (s.value->type != ValueType::Set) {
            Fail(s.value->range.line, s.value->range.column,
                 "for … in здесь перебирает только множества, а здесь " +
                     std::string(TypeName(s.value->type)) +
                     (IsText(s.value->type) ? ": символы строки перебирает for i := 1 to "
                                              "length(s) do."
                                            : "."));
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
        forVariables_.emplace_back(v.local, v.variable);
        Statement(*s.body[0], s.loop);
        forVariables_.pop_back();
    }

    // include(s, x), exclude(s, x): made s := s + [x], s := s - [x], a step of its own.
    void IncludeStatement(Stmt& s, int loop, bool include) {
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
                     " добавляет и убирает элементы множества, а «" + set->name +
                     "» — не множество.");
        }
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
        sum->range = call.range;
        sum->opLine = call.range.line;
        sum->opColumn = call.range.column;
        sum->depth = 2;
        sum->args.push_back(std::move(copy));
        sum->args.push_back(std::move(literal));
        SetBinary(*sum);
        s.kind = Stmt::Kind::Assign;
        s.assignLine = call.range.line;
        s.assignColumn = call.range.column;
        s.target = std::move(set);
        s.value = std::move(sum);
        AddSite(s, StepKind::Call, loop);
    }

    // (mon, tue, wed): each name a constant, its number from 0; a variable of it ranged over
    // them.
    Variable EnumDeclaration(const TypeSpec& t) {
        const int index = static_cast<int>(p_.enums.size());
        p_.enums.push_back(EnumType{});
        for (const Token& name : t.enumNames) {
            Declare(name.text, name.line, name.column);
            ConstantValue c{ValueType::Integer,
                            Value::Integer(static_cast<std::int64_t>(p_.enums.back().names.size())),
                            "", name.line};
            c.enumType = index;
            Current().constants[name.lower] = c;
            p_.enums.back().names.push_back(name.text);
        }
        Variable v;
        v.type = ValueType::Integer;
        v.ranged = true;
        v.from = 0;
        v.to = static_cast<std::int64_t>(t.enumNames.size()) - 1;
        v.enumType = index;
        return v;
    }

    // The name of an enumeration for a message: TDay, or its values in brackets.
    std::string EnumName(int index) const {
        const EnumType& t = p_.enums[static_cast<std::size_t>(index)];
        if (!t.name.empty()) {
            return t.name;
        }
        std::string names;
        for (const std::string& n : t.names) {
            names += (names.empty() ? "" : ", ") + n;
        }
        return "(" + names + ")";
    }

    // A value where a value of enumeration `wanted` (or -1: not one) must stand.
    void SameEnum(int wanted, const Expr& value, int line, int column, const std::string& what) {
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

    // An array whose elements are arrays of a declared type: the outer bounds first, then the
    // row's, as one array of more dimensions.
    Variable ArrayOfArrays(TypeSpec& t, const Variable& row) {
        TypeSpec outer;
        outer.line = t.line;
        outer.column = t.column;
        outer.base = "integer";
        outer.bounds = std::move(t.bounds);
        Variable v = ResolveType(outer);
        t.bounds = std::move(outer.bounds);
        if (v.dimensions + row.dimensions > 2) {
            Fail(t.line, t.column, "Массивы больше чем с двумя измерениями не поддерживаются.");
        }
        Variable out = row;
        out.namedType = -1;
        out.dimensions = v.dimensions + row.dimensions;
        out.low[1] = row.low[0];
        out.high[1] = row.high[0];
        out.charIndex[1] = row.charIndex[0];
        out.low[0] = v.low[0];
        out.high[0] = v.high[0];
        out.charIndex[0] = v.charIndex[0];
        const std::uint64_t count =
            static_cast<std::uint64_t>(v.cellCount) * static_cast<std::uint64_t>(row.cellCount);
        out.cellCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kMaxCells + 1));
        return out;
    }

    // record ... end: its fields laid out one after another, each resolved as a variable is.
    int RecordDeclaration(TypeSpec& t) {
        RecordType r;
        r.name = "record";
        r.line = t.baseLine;
        std::map<std::string, int> seen; // lower case: the line
        for (FieldDecl& group : t.fields) {
            const Variable fv = ResolveType(*group.type);
            if (fv.file) {
                Fail(group.type->line, group.type->column,
                     "Файл в поле записи не поддерживается: объявите его отдельной переменной "
                     "типа text.");
            }
            if (fv.record >= 0 && fv.dimensions > 0) {
                Fail(group.type->line, group.type->column,
                     "Массив записей внутри записи не поддерживается: объявите его отдельной "
                     "переменной.");
            }
            if (fv.record >= 0) { // a record in a record: its fields, named birth.day
                for (const Token& name : group.names) {
                    if (auto it = seen.find(name.lower); it != seen.end()) {
                        Fail(name.line, name.column,
                             "Поле «" + name.text + "» уже есть в этой записи на строке " +
                                 std::to_string(it->second) + ": выберите другое имя.");
                    }
                    seen[name.lower] = name.line;
                    const RecordType inner = p_.records[static_cast<std::size_t>(fv.record)];
                    for (Field f : inner.fields) {
                        f.name = name.text + "." + f.name;
                        f.offset += r.size;
                        r.fields.push_back(std::move(f));
                    }
                    r.size += inner.size;
                }
                continue;
            }
            for (const Token& name : group.names) {
                if (auto it = seen.find(name.lower); it != seen.end()) {
                    Fail(name.line, name.column,
                         "Поле «" + name.text + "» уже есть в этой записи на строке " +
                             std::to_string(it->second) + ": выберите другое имя.");
                }
                seen[name.lower] = name.line;
                Field f;
                f.name = name.text;
                f.type = fv.type;
                f.dimensions = fv.dimensions;
                std::copy(std::begin(fv.low), std::end(fv.low), std::begin(f.low));
                std::copy(std::begin(fv.high), std::end(fv.high), std::begin(f.high));
                f.offset = r.size;
                f.cellCount = fv.cellCount;
                f.ranged = fv.ranged;
                f.from = fv.from;
                f.to = fv.to;
                f.maxLength = fv.maxLength;
                f.enumType = fv.enumType;
                f.members = fv.members;
                f.line = name.line;
                if (static_cast<std::uint64_t>(r.size) + f.cellCount > kMaxCells) {
                    Fail(name.line, name.column,
                         "Слишком много ячеек памяти: можно не больше " +
                             std::to_string(kMaxCells) + " на все переменные и массивы вместе.");
                }
                r.size += f.cellCount;
                r.fields.push_back(std::move(f));
            }
        }
        p_.records.push_back(std::move(r));
        return static_cast<int>(p_.records.size()) - 1;
    }

    // The field of a record type with that name (any letter case), or -1.
    int FindField(int record, const std::string& lower) const {
        const RecordType& r = p_.records[static_cast<std::size_t>(record)];
        for (std::size_t k = 0; k < r.fields.size(); ++k) {
            if (LowerCase(r.fields[k].name) == lower) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }

    // A name inside with that is a field of one of its records (the innermost first): made
    // that field.
    bool WithField(Expr& e) {
        const std::string lower = LowerCase(e.name);
        for (std::size_t k = with_.size(); k-- > 0;) {
            const int field = FindField(with_[k].record, lower);
            if (field >= 0) {
                e.withLevel = static_cast<int>(k);
                e.variable = with_[k].variable;
                e.local = with_[k].local;
                e.frameRoutine = with_[k].frameRoutine;
                e.opLine = e.range.line;
                e.opColumn = e.range.column;
                FieldShape(e, with_[k].record, field);
                return true;
            }
        }
        return false;
    }

    // p.mark, a[i].marks[j]: the record before the dot, then the field.
    void FieldAccess(Expr& e) {
        // p.birth.day: a field of a record inside a record, laid out as the field birth.day.
        if (e.owner->kind == Expr::Kind::Field && e.owner->field < 0 && e.owner->args.empty() &&
            e.owner->owner) {
            e.name = e.owner->name + "." + e.name;
            e.owner = std::move(e.owner->owner);
            return FieldAccess(e);
        }
        // with p do birth.day := 1: the inner record's field of a with's record.
        if (e.owner->kind == Expr::Kind::Name && !with_.empty()) {
            const std::string alone = e.name;
            e.name = e.owner->name + "." + alone;
            if (WithField(e)) {
                e.owner.reset();
                return;
            }
            e.name = alone;
        }
        Expr& owner = *e.owner;
        recordWanted_ = true;
        Expression(owner);
        if (owner.kind == Expr::Kind::Call) { // f(…).x: the record has no place to be read from
            RecordCallValue(owner);
        }
        if (owner.recordType < 0 || owner.kind == Expr::Kind::Field) {
            Fail(e.opLine, e.opColumn,
                 "«" + owner.name +
                     "» — не запись, у неё нет полей: точка с именем поля пишется "
                     "только после записи.");
        }
        const int field = FindField(owner.recordType, LowerCase(e.name));
        if (field < 0) {
            const RecordType& r = p_.records[static_cast<std::size_t>(owner.recordType)];
            const std::string inner = LowerCase(e.name) + ".";
            for (const Field& f : r.fields) {
                if (LowerCase(f.name).starts_with(inner)) {
                    Fail(e.opLine, e.opColumn,
                         "Поле «" + e.name +
                             "» — запись внутри записи: её берут по полям, "
                             "например " +
                             owner.name + "." + f.name + ".");
                }
            }
            std::string names;
            for (const Field& f : r.fields) {
                names += (names.empty() ? "" : ", ") + f.name;
            }
            Fail(e.opLine, e.opColumn,
                 "У записи " + (r.name == "record" ? std::string() : "«" + r.name + "» ") +
                     "нет поля «" + e.name + "»: её поля — " + names + ".");
        }
        e.variable = owner.variable;
        e.local = owner.local;
        e.frameRoutine = owner.frameRoutine;
        FieldShape(e, owner.recordType, field);
    }

    // A field's indices against its shape; a field that is an array is used by its elements.
    void FieldShape(Expr& e, int record, int index) {
        const Field& f =
            p_.records[static_cast<std::size_t>(record)].fields[static_cast<std::size_t>(index)];
        // p.name[1]: a character of a string field.
        if (f.type == ValueType::String &&
            e.args.size() == static_cast<std::size_t>(f.dimensions) + 1) {
            auto where = std::move(e.args.back());
            e.args.pop_back();
            auto whole = std::make_unique<Expr>();
            whole->kind = Expr::Kind::Field;
            whole->name = e.name;
            whole->range = e.range;
            whole->opLine = e.opLine;
            whole->opColumn = e.opColumn;
            whole->owner = std::move(e.owner);
            whole->args = std::move(e.args);
            whole->variable = e.variable;
            whole->local = e.local;
            whole->frameRoutine = e.frameRoutine;
            whole->withLevel = e.withLevel;
            FieldShape(*whole, record, index);
            Expression(*where);
            if (where->type != ValueType::Integer) {
                Fail(where->range.line, where->range.column,
                     "Номер символа в строке должен быть целым, а здесь " +
                         std::string(TypeName(where->type)) + ".");
            }
            e.args.clear();
            e.variable = whole->variable;
            e.local = whole->local;
            e.frameRoutine = whole->frameRoutine;
            e.args.push_back(std::move(whole));
            e.args.push_back(std::move(where));
            e.kind = Expr::Kind::CharAt;
            e.type = ValueType::Char;
            return;
        }
        if (f.dimensions == 0 && !e.args.empty()) {
            Fail(e.opLine, e.opColumn, "Поле «" + f.name + "» — не массив, у него нет индексов.");
        }
        if (f.dimensions > 0 && e.args.empty()) {
            Fail(e.opLine, e.opColumn,
                 "Массив «" + f.name + "» используется целиком: укажите индекс, например " +
                     f.name + (f.dimensions == 1 ? "[i]." : "[i, j]."));
        }
        if (static_cast<int>(e.args.size()) != f.dimensions) {
            Fail(e.opLine, e.opColumn,
                 "У массива «" + f.name + "» " +
                     (f.dimensions == 1 ? "один индекс" : "два индекса") + ", а указано " +
                     std::to_string(e.args.size()) + ".");
        }
        for (auto& i : e.args) {
            Expression(*i);
            if (i->type != ValueType::Integer) {
                Fail(i->range.line, i->range.column,
                     "Индекс массива должен быть целым, а здесь " + std::string(TypeName(i->type)) +
                         ".");
            }
        }
        e.kind = Expr::Kind::Field;
        e.field = index;
        e.recordType = -1;
        e.type = f.type;
        e.enumType = f.enumType;
        if (f.type == ValueType::Set) {
            SetShape(e, f.members);
        }
        if (f.ranged) {
            ranges_[&e] = {f.from, f.to};
        }
    }

    // The values an integer expression's type allows when it is narrower than integer: a
    // variable, element, field or function result of byte, word or a subrange.
    std::optional<std::pair<std::int64_t, std::int64_t>> DeclaredRange(const Expr& a) const {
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
    void UnsignedNot(Expr& e) {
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

    // A function's record where only a record variable can stand.
    [[noreturn]] void RecordCallValue(const Expr& call) {
        const std::string& name = p_.routines[static_cast<std::size_t>(call.routine)].name;
        Fail(call.range.line, call.range.column,
             "Функция «" + name +
                 "» возвращает запись: её значение присваивают записи того же типа, например "
                 "p := " +
                 name + "(…), а поля берут уже у неё.");
    }

    // A whole record where only its fields can go.
    [[noreturn]] void WholeRecord(const Expr& e, const std::string& shown, int record) {
        const RecordType& r = p_.records[static_cast<std::size_t>(record)];
        Fail(e.range.line, e.range.column,
             "«" + shown +
                 "» — запись, и здесь она взята целиком: запись можно только присвоить записи "
                 "того же типа или передать в процедуру, а сравнивать, выводить и читать — её "
                 "поля, например " +
                 shown + "." + r.fields.front().name + ".");
    }

    // Free Pascal knows a declared name already inside its own declaration, so the name of a
    // standard type there means the new variable or type itself: var word: array[1..2] of word
    // and type WORD = word do not compile there.
    void OwnNameAsType(const Token& name, const TypeSpec& t, bool isType) {
        if (t.record || t.base != name.lower) {
            return;
        }
        Fail(t.baseLine, t.baseColumn,
             std::string(isType ? "Тип «" : "Переменная «") + name.text + "» объявлен" +
                 (isType ? "" : "а") + " через тип «" + t.baseText +
                 "» — то же имя (большие и малые буквы не различаются): в Free Pascal «" +
                 t.baseText + "» здесь уже означает " +
                 (isType ? "сам новый тип" : "саму эту переменную") + ". Выберите другое имя.");
    }

    void TypeDeclaration(TypeDecl& d) {
        OwnNameAsType(d.name, *d.type, true);
        Variable v = ResolveType(*d.type);
        if (v.namedType < 0) {
            v.namedType = static_cast<int>(typeNames_.size());
        }
        Declare(d.name.text, d.name.line, d.name.column);
        if (d.type->record) {
            p_.records[static_cast<std::size_t>(v.record)].name = d.name.text;
        }
        if (!d.type->enumNames.empty()) {
            p_.enums[static_cast<std::size_t>(v.enumType)].name = d.name.text;
        }
        typeNames_.push_back(d.name.text);
        types_[d.name.lower] = v;
    }

    // The program's cells, or the frame of the routine being declared.
    std::uint64_t& Cells() { return routine_ >= 0 ? frame_ : cells_; }

    // Lays out a variable in the program's memory or in the routine's frame.
    int Place(Variable v, const Token& name) {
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
            routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].variables
                          : p_.variables;
        Current().variables[name.lower] = static_cast<int>(list.size());
        list.push_back(std::move(v));
        return static_cast<int>(list.size()) - 1;
    }

    void VariableDeclaration(VarDecl& d) {
        for (const Token& name : d.names) {
            OwnNameAsType(name, *d.type, false);
        }
        const Variable v = ResolveType(*d.type);
        if (v.file && d.init) {
            Fail(d.init->line, d.init->column,
                 "У файловой переменной не бывает начального значения: имя файлу даёт "
                 "assign(f, 'имя').");
        }
        for (const Token& name : d.names) {
            const int index = Place(v, name);
            if (d.init) {
                InitialValues(index, *d.init);
            }
        }
    }

    // const N: integer = 5: in Free Pascal a variable that starts with its value and may be
    // changed ({$J+}, its default). In a routine it keeps its value from call to call, which a
    // frame made anew at each call cannot show.
    void TypedConstant(ConstDecl& c) {
        if (routine_ >= 0) {
            Fail(c.line, c.column,
                 "Типизированная константа «" + c.name + "» внутри" + InRoutine() +
                     " сохраняла бы значение между вызовами, а это здесь не показать: "
                     "объявите переменную с начальным значением («var " +
                     c.name + ": integer = 0;») — она получает его при каждом вызове.");
        }
        Token name;
        name.kind = Tok::Identifier;
        name.text = c.name;
        name.lower = c.lower;
        name.line = c.line;
        name.column = c.column;
        const int index = Place(ResolveType(*c.type), name);
        if (!c.writable) {
            readOnly_.insert(index);
        }
        InitialValues(index, *c.init);
    }

    // The initial values of a variable just placed, in the order of its cells.
    void InitialValues(int index, Initializer& init) {
        std::vector<InitialCell>& out =
            routine_ >= 0 ? p_.routines[static_cast<std::size_t>(routine_)].initial : p_.initial;
        const Variable v = VariableAt(routine_ >= 0, index);
        const auto count = [&](const Initializer& list, int d, const std::string& whose) {
            const int need = v.Extent(d);
            if (static_cast<int>(list.items.size()) != need) {
                Fail(list.line, list.column,
                     whose + " нужно " +
                         CountOf(static_cast<std::size_t>(need), "значение", "значения",
                                 "значений") +
                         " (индексы от " + std::to_string(v.low[d]) + " до " +
                         std::to_string(v.high[d]) + "), а указано " +
                         std::to_string(list.items.size()) + ".");
            }
        };
        std::uint32_t cell = v.firstCell;
        const auto one = [&](Initializer& item) {
            out.push_back(InitialCell{cell++, InitialValue(v, *item.value).bits});
        };
        if (v.dimensions == 0) {
            return one(init);
        }
        count(init, 0, "Массиву «" + v.name + "»");
        for (std::size_t i = 0; i < init.items.size(); ++i) {
            Initializer& row = init.items[i];
            if (v.dimensions == 1) {
                one(row);
                continue;
            }
            count(row, 1,
                  "Строке " + std::to_string(v.low[0] + static_cast<int>(i)) + " массива «" +
                      v.name + "»");
            for (Initializer& item : row.items) {
                one(item);
            }
        }
    }

    // One initial value: a constant of the variable's type (an integer may start a real).
    Value InitialValue(const Variable& v, Expr& e) {
        Expression(e);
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
            s.resize(std::min(s.size(), static_cast<std::size_t>(v.maxLength)));
            if (!p_.initialStrings) {
                p_.initialStrings = std::make_shared<StringStore>();
            }
            return p_.initialStrings->Add(s);
        }
        if (v.type == ValueType::Char && e.type == ValueType::Char) {
            return *value;
        }
        if (v.type == ValueType::String || v.type == ValueType::Char || text) {
            Fail(e.range.line, e.range.column,
                 "Начальное значение «" + v.name + "» должно быть " +
                     (v.type == ValueType::String ? "строкой в апострофах, например 'abc'"
                      : v.type == ValueType::Char ? "символом в апострофах, например 'a'"
                                                  : "числом") +
                     ".");
        }
        if ((v.type == ValueType::Boolean) != (e.type == ValueType::Boolean)) {
            Fail(e.range.line, e.range.column,
                 v.type == ValueType::Boolean
                     ? "Нельзя задать число начальным значением логической переменной «" + v.name +
                           "»."
                     : "Нельзя задать логическое значение начальным значением числовой "
                       "переменной «" +
                           v.name + "».");
        }
        if (v.type == ValueType::Integer && e.type == ValueType::Real) {
            Fail(e.range.line, e.range.column,
                 "Целой переменной «" + v.name +
                     "» нельзя задать вещественное начальное значение: напишите целое число.");
        }
        if (v.type == ValueType::Real && e.type == ValueType::Integer) {
            return Value::Real(static_cast<double>(value->AsInteger()));
        }
        if (v.type == ValueType::Integer && v.ranged &&
            (value->AsInteger() < v.from || value->AsInteger() > v.to)) {
            Fail(e.range.line, e.range.column,
                 "Начальное значение " + std::to_string(value->AsInteger()) +
                     " не входит в диапазон «" + v.name + "»: от " + std::to_string(v.from) +
                     " до " + std::to_string(v.to) + ".");
        }
        if (v.type == ValueType::Integer && !v.ranged && !FitsInteger(value->AsInteger())) {
            Fail(e.range.line, e.range.column,
                 "Начальное значение " + std::to_string(value->AsInteger()) + " не помещается в «" +
                     v.name + "» (integer: от -2147483648 до 2147483647).");
        }
        return *value;
    }

    // A routine's parameter as its heading declares it.
    Variable Parameter(const ParameterDecl& group, const Token& name) {
        Variable v = ResolveType(*group.type);
        if (v.file && group.passing != Passing::Var) {
            Fail(name.line, name.column,
                 "Файл «" + name.text + "» передаётся только по ссылке: пишите «var " + name.text +
                     ": text».");
        }
        v.passing = group.passing;
        v.reference = group.passing == Passing::Var || v.open ||
                      (group.passing == Passing::Const && (v.dimensions > 0 || v.record >= 0));
        if (v.reference) {
            v.cellCount = 1;
        }
        v.openString = group.passing == Passing::Var && v.type == ValueType::String &&
                       v.dimensions == 0 && (name.checks & kOpenStrings) != 0 &&
                       (group.type->base == "string" || group.type->base == "shortstring");
        v.name = name.text;
        v.line = name.line;
        return v;
    }

    static bool SameShape(const Variable& a, const Variable& b) {
        if (a.type != b.type || a.dimensions != b.dimensions || a.record != b.record) {
            return false;
        }
        for (int d = 0; d < a.dimensions; ++d) {
            if (a.low[d] != b.low[d] || a.high[d] != b.high[d]) {
                return false;
            }
        }
        return true;
    }

    // The same values in two integers, strings or arrays of them: a byte is not an integer
    // there, a string[10] not a string.
    static bool SameValues(const Variable& a, const Variable& b) {
        return a.ranged == b.ranged && (!a.ranged || (a.from == b.from && a.to == b.to)) &&
               (a.type != ValueType::String || a.maxLength == b.maxLength);
    }

    // Free Pascal's integer type for the values low..high, the signed one where both fit
    // (1..10 is a shortint's, 0..200 a byte's): 1 shortint, 2 byte, 3 smallint, 4 word,
    // 5 longint.
    static int IntegerKind(std::int64_t low, std::int64_t high) {
        return low >= -128 && high <= 127       ? 1
               : low >= 0 && high <= 255        ? 2
               : low >= -32768 && high <= 32767 ? 3
               : low >= 0 && high <= 65535      ? 4
                                                : 5;
    }

    static std::string StringTypeText(int maxLength) {
        return maxLength == 255 ? "string" : "string[" + std::to_string(maxLength) + "]";
    }

    // An integer type for a message: byte, word, 1..10, integer.
    std::string IntegerTypeText(bool ranged, std::int64_t from, std::int64_t to) const {
        if (!ranged) {
            return ShortInteger() ? "longint" : "integer";
        }
        if (from == -32768 && to == 32767) {
            return ShortInteger() ? "integer" : "smallint";
        }
        for (const char* name : {"byte", "shortint", "word", "int64", "cardinal", "qword"}) {
            if (SmallIntegerRange(name) == std::pair{from, to}) {
                return name;
            }
        }
        return std::to_string(from) + ".." + std::to_string(to);
    }

    void RoutineDeclaration(RoutineDecl& d) {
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
        std::optional<std::pair<std::int64_t, std::int64_t>> resultRange;
        int resultEnum = -1;
        int resultRecord = -1;
        SetMembers resultMembers;
        if (d.function) {
            const Variable v = ResolveType(*d.result);
            if (v.file) {
                Fail(d.result->line, d.result->column,
                     "Функция не может возвращать файл: передайте его var-параметром.");
            }
            if (v.dimensions > 0) {
                Fail(d.result->line, d.result->column,
                     "Функция не может возвращать массив: передайте массив var-параметром "
                     "процедуры.");
            }
            r.result = v.type;
            resultRecord = v.record; // a record: its fields, laid out in the frame
            if (v.ranged) {
                resultRange = std::pair{v.from, v.to};
            }
            resultEnum = v.enumType;
            resultMembers = v.members;
        }
        const std::string lower = d.name.lower;
        int index = -1;
        if (auto f = forwards_.find(routines_.count(lower) ? routines_[lower] : -1);
            f != forwards_.end()) {
            index = f->first;
            const Routine& declared = p_.routines[static_cast<std::size_t>(index)];
            const auto declaredRange = forwardResults_.find(index);
            bool same =
                declared.function == r.function && declared.parameterCount == r.parameterCount &&
                (!r.function ||
                 (declared.result == r.result &&
                  (declaredRange == forwardResults_.end() ? std::nullopt : declaredRange->second) ==
                      resultRange));
            for (int k = 0; same && k < r.parameterCount; ++k) {
                const Variable& a = declared.variables[static_cast<std::size_t>(k)];
                const Variable& b = r.variables[static_cast<std::size_t>(k)];
                same = a.passing == b.passing && SameShape(a, b) && SameValues(a, b);
                if (same && LowerCase(a.name) != LowerCase(b.name)) {
                    Fail(d.name.line, d.name.column,
                         "Заголовок «" + r.name +
                             "» не совпадает с объявлением forward на строке " +
                             std::to_string(f->second) + ": параметр «" + a.name +
                             "» назван здесь «" + b.name +
                             "», а в Free Pascal имена параметров должны быть те же.");
                }
            }
            if (!same) {
                Fail(d.name.line, d.name.column,
                     "Заголовок «" + r.name + "» не совпадает с объявлением forward на строке " +
                         std::to_string(f->second) + ": параметры и тип должны быть те же.");
            }
            forwards_.erase(f);
        } else {
            Declare(d.name.text, d.name.line, d.name.column);
            if (p_.routines.size() >= static_cast<std::size_t>(kMaxRoutines)) {
                Fail(d.name.line, d.name.column, "Слишком много процедур и функций.");
            }
            index = static_cast<int>(p_.routines.size());
            if (routine_ >= 0 && !innerNames_.empty()) { // known only inside the enclosing one
                const auto known = routines_.find(lower);
                innerNames_.back().emplace_back(lower,
                                                known == routines_.end() ? -1 : known->second);
            }
            routines_[lower] = index;
            p_.routines.push_back(r);
        }
        if (d.forward) {
            forwards_[index] = d.name.line;
            forwardResults_[index] = resultRange;
            return;
        }
        // The body: the parameters, the result and the locals in a scope of their own. A routine
        // inside another keeps the outer one's names in sight and its frame's layout for later.
        const bool nested = routine_ >= 0;
        if (nested) {
            outer_.push_back(OuterRoutine{routine_, std::move(local_), frame_});
        }
        innerNames_.emplace_back(); // the routines declared inside this one
        p_.routines[static_cast<std::size_t>(index)].variables.clear();
        routine_ = index;
        local_ = Scope{};
        frame_ = 0;
        if (d.function) {
            local_.declared[lower] = d.name.line; // the result's name
        }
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
            if (resultRange) { // byte, word, a subrange: checked as a variable of it is
                result.ranged = true;
                result.from = resultRange->first;
                result.to = resultRange->second;
            }
            result.enumType = resultEnum;
            result.members = resultMembers;
            result.line = d.name.line;
            result.firstCell = static_cast<std::uint32_t>(frame_);
            result.record = resultRecord;
            result.cellCount =
                resultRecord >= 0 ? p_.records[static_cast<std::size_t>(resultRecord)].size : 1;
            frame_ += result.cellCount;
            routine.resultVariable = static_cast<int>(routine.variables.size());
            local_.variables[lower] = routine.resultVariable;
            local_.variables["result"] = routine.resultVariable;
            local_.declared["result"] = d.name.line;
            routine.variables.push_back(result);
        }
        // An open array's last index, high(a): a variable of the call, set by it.
        for (int k = 0; k < r.parameterCount; ++k) {
            Routine& self = p_.routines[static_cast<std::size_t>(index)];
            if (!self.variables[static_cast<std::size_t>(k)].open) {
                continue;
            }
            Token name = ParameterToken(d, k);
            name.text = "high(" + name.text + ")";
            name.lower = LowerCase(name.text);
            Variable high;
            high.type = ValueType::Integer;
            const int at = Place(high, name);
            p_.routines[static_cast<std::size_t>(index)]
                .variables[static_cast<std::size_t>(k)]
                .highVar = at;
        }
        for (const auto& [kind, k] : d.locals.order) {
            if (kind == DeclKind::Constant) {
                Constant(d.locals.constants[k]);
            } else if (kind == DeclKind::Routine) {
                RoutineDeclaration(tree_.routines[k]);
            } else {
                VariableDeclaration(d.locals.variables[k]);
            }
        }
        Statement(*d.body, -1);
        tree_.bodies.resize(p_.routines.size());
        tree_.bodies[static_cast<std::size_t>(index)] = d.body.get();
        StepSite end;
        end.range = {d.end.line, d.end.column, d.end.endLine, d.end.endColumn};
        end.kind = StepKind::Return;
        end.routine = index;
        p_.routines[static_cast<std::size_t>(index)].endSite = static_cast<int>(p_.sites.size());
        p_.sites.push_back(end);
        p_.routines[static_cast<std::size_t>(index)].frameSize = static_cast<std::uint32_t>(frame_);
        routine_ = -1;
        local_ = Scope{};
        for (const auto& [name, before] : innerNames_.back()) { // out of sight again
            if (before >= 0) {
                routines_[name] = before;
            } else {
                routines_.erase(name);
            }
        }
        innerNames_.pop_back();
        if (nested) {
            routine_ = outer_.back().routine;
            local_ = std::move(outer_.back().scope);
            frame_ = outer_.back().frame;
            outer_.pop_back();
        }
    }

    static const Token& ParameterToken(const RoutineDecl& d, int k) {
        for (const ParameterDecl& group : d.parameters) {
            if (k < static_cast<int>(group.names.size())) {
                return group.names[static_cast<std::size_t>(k)];
            }
            k -= static_cast<int>(group.names.size());
        }
        return d.name;
    }

    // The declared name closest to a misspelt one, if one is close enough.
    std::string Suggestion(const std::string& name) const {
        std::string best;
        int bestDistance = 1 << 20;
        const int allowed = std::max<int>(1, static_cast<int>(name.size()) / 3);
        for (const Scope* scope : {&local_, &global_}) {
            if (scope == &local_ && routine_ < 0) {
                continue;
            }
            for (const std::string& candidate : scope->names) {
                const int d = NameDistance(name, candidate);
                if (d > 0 && d <= allowed && d < static_cast<int>(name.size()) &&
                    d < bestDistance) {
                    bestDistance = d;
                    best = candidate;
                }
            }
        }
        return best;
    }

    // What crt has that is not supported here: a function, a procedure, a variable or a
    // constant; nullptr for any other name.
    static const char* CrtUnsupported(const std::string& lower) {
        static const std::pair<const char*, const char*> list[] = {
            {"wherex", "функция"},      {"wherey", "функция"},       {"window", "процедура"},
            {"highvideo", "процедура"}, {"lowvideo", "процедура"},   {"normvideo", "процедура"},
            {"insline", "процедура"},   {"delline", "процедура"},    {"textmode", "процедура"},
            {"assigncrt", "процедура"}, {"textattr", "переменная"},  {"checkbreak", "переменная"},
            {"checkeof", "переменная"}, {"checksnow", "переменная"}, {"directvideo", "переменная"},
            {"lastmode", "переменная"}, {"windmin", "переменная"},   {"windmax", "переменная"},
            {"windminx", "переменная"}, {"windminy", "переменная"},  {"windmaxx", "переменная"},
            {"windmaxy", "переменная"}, {"blink", "константа"},      {"bw40", "константа"},
            {"co40", "константа"},      {"bw80", "константа"},       {"co80", "константа"},
            {"mono", "константа"},      {"c40", "константа"},        {"c80", "константа"},
            {"font8x8", "константа"},
        };
        for (const auto& [name, kind] : list) {
            if (lower == name) {
                return kind;
            }
        }
        return nullptr;
    }

    // A name of crt that is not supported, where the program has no name of its own like it.
    void RefuseUnsupportedCrt(const Expr& e, const std::string& lower) {
        if (const char* kind = CrtUnsupported(lower)) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — " + kind +
                     " модуля crt, она здесь не поддерживается: из crt можно clrscr, clreol, "
                     "gotoxy, delay, textcolor и textbackground с цветами, cursoron, cursoroff, "
                     "sound, nosound, readkey и keypressed.");
        }
    }

    [[noreturn]] void Undeclared(const Expr& e) {
        // Declared, but further down than where it is used?
        const std::string lower = LowerCase(e.name);
        RefuseUnsupportedCrt(e, lower);
        RefuseFileRoutine(e, lower);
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
        std::string message =
            "Имя «" + e.name + "» не объявлено" +
            (routine_ >= 0 ? " ни в " + RoutineWhere() + ", ни в программе." : ".");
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
            {"abs", Builtin::Abs},       {"sqr", Builtin::Sqr},
            {"sqrt", Builtin::Sqrt},     {"odd", Builtin::Odd},
            {"trunc", Builtin::Trunc},   {"round", Builtin::Round},
            {"random", Builtin::Random}, {"sin", Builtin::Sin},
            {"cos", Builtin::Cos},       {"arctan", Builtin::Arctan},
            {"exp", Builtin::Exp},       {"ln", Builtin::Ln},
            {"frac", Builtin::Frac},     {"int", Builtin::Int},
            {"ord", Builtin::Ord},       {"chr", Builtin::Chr},
            {"succ", Builtin::Succ},     {"pred", Builtin::Pred},
            {"upcase", Builtin::Upcase}, {"lowercase", Builtin::Lowercase},
            {"length", Builtin::Length}, {"copy", Builtin::Copy},
            {"pos", Builtin::Pos},       {"concat", Builtin::Concat}};
        for (const auto& [n, b] : builtins) {
            if (lower == n) {
                return b;
            }
        }
        return std::nullopt;
    }

    // eof, eoln and Free Pascal's seekeof, seekeoln, which skip blanks (and line ends) first.
    static std::optional<Builtin> InputFunction(const std::string& lower) {
        if (lower == "eof") {
            return Builtin::Eof;
        }
        if (lower == "eoln") {
            return Builtin::Eoln;
        }
        if (lower == "seekeof") {
            return Builtin::SeekEof;
        }
        if (lower == "seekeoln") {
            return Builtin::SeekEoln;
        }
        if (lower == "readkey") {
            return Builtin::ReadKey;
        }
        if (lower == "keypressed") {
            return Builtin::KeyPressed;
        }
        return std::nullopt;
    }

    // eof, eoln, readkey, keypressed: a function of the input without arguments.
    void InputCall(Expr& e, Builtin b) {
        const bool crt = b == Builtin::ReadKey || b == Builtin::KeyPressed;
        if (crt && !tree_.usesCrt) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name +
                     "» — функция модуля crt: добавьте после заголовка программы строку "
                     "«uses crt;».");
        }
        const bool ofFile = !crt && e.args.size() == 1 && FileArgument(*e.args[0]);
        if (!e.args.empty() && !ofFile) {
            Fail(e.range.line, e.range.column,
                 "«" + LowerCase(e.name) +
                     (crt ? "» пишется без скобок и аргументов."
                          : "» пишется без скобок (о входных данных) или с одной файловой "
                            "переменной: " +
                                LowerCase(e.name) + "(f)."));
        }
        e.kind = Expr::Kind::Call;
        e.builtin = b;
        e.type = b == Builtin::ReadKey ? ValueType::Char : ValueType::Boolean;
        p_.readsInput = p_.readsInput || (b != Builtin::KeyPressed && !ofFile);
    }

    // The functions of the math unit a school program uses.
    static std::optional<Builtin> MathFunction(const std::string& lower) {
        static const std::pair<const char*, Builtin> functions[] = {
            {"tan", Builtin::Tan},   {"log10", Builtin::Log10}, {"log2", Builtin::Log2},
            {"ceil", Builtin::Ceil}, {"floor", Builtin::Floor}, {"max", Builtin::Max},
            {"min", Builtin::Min},   {"power", Builtin::Power}};
        for (const auto& [n, b] : functions) {
            if (lower == n) {
                return b;
            }
        }
        return MoreMathFunction(lower);
    }

    void MathCall(Expr& e, Builtin b) {
        const std::string lower = LowerCase(e.name);
        if (!tree_.usesMath) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name +
                     "» — функция модуля math: добавьте после заголовка программы строку "
                     "«uses math;» (вместе с crt: «uses crt, math;»).");
        }
        const std::size_t count = b == Builtin::Max || b == Builtin::Min || b == Builtin::Power ||
                                          (IsMoreMath(b) && MoreMathArguments(b) == 2)
                                      ? 2
                                      : 1;
        if (e.args.size() != count) {
            Fail(e.range.line, e.range.column,
                 "У функции «" + e.name + "» " + (count == 1 ? "один аргумент" : "два аргумента") +
                     ", а указано " + std::to_string(e.args.size()) + ".");
        }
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
        e.wide = e.type == ValueType::Real &&
                 (b == Builtin::Tan || b == Builtin::Log10 || b == Builtin::Log2 ||
                  b == Builtin::Power || IsMoreMath(b) || anyWide);
    }

    void Expression(Expr& e) {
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

    // x in [a, b..c]: x an integer, a char or a boolean, the items of its type.
    void InSet(Expr& e) {
        Expr& x = *e.args[0];
        Expression(x);
        const bool ordinal = x.type == ValueType::Integer || x.type == ValueType::Char ||
                             x.type == ValueType::Boolean;
        if (!ordinal) {
            Fail(e.opLine, e.opColumn,
                 "Проверять «in» можно целое число, символ или логическое значение, а здесь " +
                     std::string(TypeName(x.type)) + ".");
        }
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

    void Name(Expr& e, bool wholeRecord) {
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
                         var.name + (var.dimensions == 1 ? "[i]." : "[i, j]."));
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
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — имя типа, а здесь нужно значение.");
        }
        if (auto b = InputFunction(lower)) { // eof, eoln, readkey: of the input
            return InputCall(e, *b);
        }
        if (auto b = FindBuiltin(lower)) {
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
        if (const int colour = CrtColour(lower); colour >= 0 && tree_.usesCrt) {
            e.kind = Expr::Kind::Literal;
            e.type = ValueType::Integer;
            e.value = Value::Integer(colour);
            return;
        }
        if (lower == "maxint" || lower == "pi") {
            e.kind = Expr::Kind::Literal;
            e.type = lower == "pi" ? ValueType::Real : ValueType::Integer;
            e.value = lower == "pi" ? Value::Real(std::numbers::pi)
                                    : Value::Integer(ShortInteger() ? 32767 : INT32_MAX);
            e.wideValue = std::numbers::pi_v<long double>; // Free Pascal's pi is extended
            e.wide = lower == "pi";
            return;
        }
        Undeclared(e);
    }

    void Element(Expr& e, bool wholeRecord) {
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
            Fail(e.range.line, e.range.column,
                 "«" + var.name + "» — не массив, у неё нет индексов.");
        }
        if (static_cast<int>(e.args.size()) != var.dimensions) {
            Fail(e.range.line, e.range.column,
                 "У массива «" + var.name + "» " +
                     (var.dimensions == 1 ? "один индекс" : "два индекса") + ", а указано " +
                     std::to_string(e.args.size()) + ".");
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
    void StringIndex(Expr& e, const Meaning& m) {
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
            Fail(index->range.line, index->range.column,
                 "Номер символа в строке должен быть целым, а здесь " +
                     std::string(TypeName(index->type)) + ".");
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

    void Call(Expr& e) {
        const std::string lower = LowerCase(e.name);
        const Meaning m = Lookup(lower);
        if (m.kind == Meaning::Kind::Routine) {
            return UserCall(e, m.index, true);
        }
        if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).result) {
            // the function calls itself (or a routine inside it calls it)
            return UserCall(e, m.routine >= 0 ? m.routine : routine_, true);
        }
        if (e.list && (lower != "format" || m.kind != Meaning::Kind::None)) {
            const Expr& at = e.args.size() > 1 ? *e.args[1] : e;
            Fail(at.range.line, at.range.column, "Множества ([1, 2, 3]) не поддерживаются.");
        }
        if (m.kind == Meaning::Kind::None) {
            if (auto b = SysutilsFunction(lower)) {
                return SysutilsCall(e, *b);
            }
            if (lower == "low" || lower == "high" ||
                (lower == "length" && e.args.size() == 1 && ArrayArgument(*e.args[0]))) {
                return Bound(e, lower);
            }
            if (auto b = InputFunction(lower)) {
                return InputCall(e, *b);
            }
            if (auto b = MathFunction(lower)) {
                return MathCall(e, *b);
            }
        }
        auto b = FindBuiltin(lower);
        if (!b || m.kind != Meaning::Kind::None) {
            if (m.kind == Meaning::Kind::Variable) {
                Fail(e.range.line, e.range.column,
                     "Индексы массива пишутся в квадратных скобках: " + e.name + "[i].");
            }
            if (m.kind == Meaning::Kind::None) {
                RefuseUnsupportedCrt(e, lower);
                RefuseFileRoutine(e, lower);
                const std::string near = Suggestion(e.name);
                Fail(e.range.line, e.range.column,
                     "Неизвестная функция «" + e.name +
                         "»: можно abs, sqr, sqrt, odd, trunc, "
                         "round, random, sin, cos, arctan, exp, ln, frac, int, ord, chr, "
                         "succ, pred, upcase, lowercase, length, copy, pos, concat" +
                         (p_.routines.empty() ? "" : " и функции, объявленные в программе") + "." +
                         (near.empty() ? "" : " Может быть, имелось в виду «" + near + "»?"));
            }
            Fail(e.range.line, e.range.column, "«" + e.name + "» — не функция.");
        }
        if (*b == Builtin::Random && e.args.empty()) { // random()
            e.builtin = *b;
            e.type = ValueType::Real;
            e.wide = true; // Free Pascal's random is extended
            return;
        }
        if (*b >= Builtin::Ord) {
            return TextCall(e, *b);
        }
        if (e.args.size() != 1) {
            Fail(e.range.line, e.range.column,
                 "У функции «" + e.name + "» один аргумент, а указано " +
                     std::to_string(e.args.size()) + ".");
        }
        Expression(*e.args[0]);
        e.builtin = *b;
        e.type = BuiltinType(*b, e.args[0]->type);
        // Free Pascal's sin, cos, arctan, exp, ln, frac and int are extended; sqrt, abs and sqr
        // are of their argument's type, and of a constant or an integer they are extended too.
        const Expr& a = *e.args[0];
        const bool extendedFunction =
            *b == Builtin::Sin || *b == Builtin::Cos || *b == Builtin::Arctan ||
            *b == Builtin::Exp || *b == Builtin::Ln || *b == Builtin::Frac || *b == Builtin::Int;
        e.wide = e.type == ValueType::Real && (extendedFunction || a.wide || a.single ||
                                               a.type == ValueType::Integer || IsConstant(a));
        if (e.type == ValueType::String) {
            Fail(e.args[0]->range.line, e.args[0]->range.column,
                 "Функция «" + e.name + "» не принимает " +
                     std::string(IsText(e.args[0]->type) ? TypeAccusative(e.args[0]->type)
                                 : e.args[0]->type == ValueType::Boolean ? "логическое значение"
                                                                         : "вещественное число") +
                     ".");
        }
    }

    // The functions of sysutils: their arguments and the type of the value.
    void SysutilsCall(Expr& e, Builtin b) {
        if (!tree_.usesSysutils) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name +
                     "» — функция модуля sysutils: добавьте после заголовка программы строку "
                     "«uses sysutils;» (вместе с другими: «uses crt, sysutils;»).");
        }
        e.builtin = b;
        if (b == Builtin::Format) {
            if (e.args.empty() || (!e.list && e.args.size() != 1)) {
                Fail(e.range.line, e.range.column,
                     "Format пишется так: Format('%d и %s', [n, s]) — строка формата, затем "
                     "значения в квадратных скобках.");
            }
            for (auto& a : e.args) {
                Expression(*a);
                if (a->type == ValueType::Boolean || a->recordType >= 0) {
                    Fail(a->range.line, a->range.column,
                         "В Format можно выводить числа, строки и символы, а здесь " +
                             std::string(TypeName(a->type)) + ".");
                }
            }
            if (!IsText(e.args[0]->type)) {
                Fail(e.args[0]->range.line, e.args[0]->range.column,
                     "Первый аргумент Format — строка формата, например '%d', а здесь " +
                         std::string(TypeName(e.args[0]->type)) + ".");
            }
            e.type = ValueType::String;
            return;
        }
        if (e.args.size() != 1) {
            Fail(e.range.line, e.range.column,
                 "У функции «" + e.name + "» один аргумент, а указано " +
                     std::to_string(e.args.size()) + ".");
        }
        Expr& a = *e.args[0];
        Expression(a);
        const bool number = b == Builtin::IntToStr || b == Builtin::FloatToStr;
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
        e.type = number                     ? ValueType::String
                 : b == Builtin::StrToInt   ? ValueType::Integer
                 : b == Builtin::StrToFloat ? ValueType::Real
                                            : ValueType::String;
        e.wide = b == Builtin::StrToFloat; // extended, as there
    }

    // An array named by itself, or a row of a two-dimensional one (m[i]).
    const Variable* ArrayArgument(const Expr& a) const {
        if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element) {
            return nullptr;
        }
        const Meaning m = Lookup(LowerCase(a.name));
        if (m.kind != Meaning::Kind::Variable) {
            return nullptr;
        }
        const Variable& v = VariableAt(m.local, m.index, m.routine);
        const std::size_t indices = a.kind == Expr::Kind::Element ? a.args.size() : 0;
        return v.dimensions > static_cast<int>(indices) && indices <= 1 ? &v : nullptr;
    }

    // The values of an ordinal type by its name, or nothing.
    std::optional<Variable> OrdinalType(const std::string& lower) const {
        Variable v;
        if (auto named = types_.find(lower); named != types_.end()) {
            v = named->second;
        } else if (lower == "integer" || lower == "longint") {
            v.ranged = true;
            v.from = INT32_MIN;
            v.to = INT32_MAX;
        } else if (lower == "char") {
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
    void OpenBound(Expr& e, const Meaning& m, const std::string& lower) {
        const Variable& v = VariableAt(m.local, m.index, m.routine);
        const SourceRange range = e.range;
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
        high->local = true;
        high->variable = v.highVar;
        high->frameRoutine = m.routine;
        if (lower == "high") {
            e = std::move(*high);
            return;
        }
        auto one = std::make_unique<Expr>();
        one->kind = Expr::Kind::Literal;
        one->type = ValueType::Integer;
        one->value = Value::Integer(1);
        one->range = range;
        e.kind = Expr::Kind::Binary;
        e.op = Op::Add;
        e.type = ValueType::Integer;
        e.depth = 2;
        e.opLine = range.line;
        e.opColumn = range.column;
        e.args.push_back(std::move(high));
        e.args.push_back(std::move(one));
    }

    // The type low(x) or high(x) asks about: a variable's (integer ranged over its 32 bits), a
    // type named, a string's; else the call is refused.
    Variable BoundType(const Expr& a, const Meaning& m, bool high) {
        const std::string lower = LowerCase(a.name);
        std::optional<Variable> t;
        if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Variable) {
            t = VariableAt(m.local, m.index, m.routine);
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
        if (t && (t->record >= 0 || t->type == ValueType::Real || t->type == ValueType::Set)) {
            t.reset();
        }
        if (!t) {
            if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None &&
                !IsStandardName(lower) && lower != "real") {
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
    void Bound(Expr& e, const std::string& lower) {
        if (e.args.size() != 1) {
            Fail(e.range.line, e.range.column,
                 "У функции «" + e.name + "» один аргумент, а указано " +
                     std::to_string(e.args.size()) + ".");
        }
        Expr& a = *e.args[0];
        const bool high = lower == "high";
        ValueType type = ValueType::Integer;
        std::int64_t value = 0;
        const std::string argLower = LowerCase(a.name);
        const Meaning m = a.kind == Expr::Kind::Name ? Lookup(argLower) : Meaning{};
        if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Variable &&
            VariableAt(m.local, m.index, m.routine).open) {
            return OpenBound(e, m, lower);
        }
        if (const Variable* v = ArrayArgument(a)) {
            const int d = a.kind == Expr::Kind::Element ? 1 : 0;
            if (d == 1) {
                Expression(*a.args[0]); // the row's index is checked, never used
            }
            if (lower == "length") {
                value = v->Extent(d);
            } else {
                value = high ? v->high[d] : v->low[d];
                type = v->charIndex[d] ? ValueType::Char : ValueType::Integer;
            }
        } else if (lower == "length") {
            return; // a string's: TextCall
        } else if (const Variable t = BoundType(a, m, high); t.dimensions > 0) {
            value = high ? t.high[0] : t.low[0]; // low(TRow): an array type's first index
            type = t.charIndex[0] ? ValueType::Char : ValueType::Integer;
        } else if (t.type == ValueType::String) {
            if (!high) {
                Fail(a.range.line, a.range.column,
                     "low строки не поддерживается: символы строки нумеруются с 1.");
            }
            value = t.maxLength;
        } else if (t.type == ValueType::Char || t.type == ValueType::Boolean) {
            type = t.type;
            value = high ? (t.type == ValueType::Char ? 255 : 1) : 0;
        } else {
            value = high ? t.to : t.from;
            e.enumType = t.enumType;
        }
        e.kind = Expr::Kind::Literal;
        e.type = type;
        e.value = Value::Integer(value);
        if (type == ValueType::Char) {
            e.text = std::string(1, static_cast<char>(value));
        }
        e.args.clear();
    }

    static const char* PascalType(ValueType t) {
        return t == ValueType::Integer  ? "integer"
               : t == ValueType::Real   ? "real"
               : t == ValueType::String ? "string"
               : t == ValueType::Char   ? "char"
               : t == ValueType::Set    ? "set"
                                        : "boolean";
    }

    std::string Shape(const Variable& v) const {
        if (v.open) {
            return "array of " + (v.record >= 0
                                      ? p_.records[static_cast<std::size_t>(v.record)].name
                                      : std::string(PascalType(v.type)));
        }
        std::string out = "array[";
        for (int d = 0; d < v.dimensions; ++d) {
            out +=
                (d > 0 ? ", " : "") + std::to_string(v.low[d]) + ".." + std::to_string(v.high[d]);
        }
        if (v.record >= 0) {
            return out + "] of " + p_.records[static_cast<std::size_t>(v.record)].name;
        }
        return out + "] of " +
               (v.type == ValueType::Integer  ? IntegerTypeText(v.ranged, v.from, v.to)
                : v.type == ValueType::String ? StringTypeText(v.maxLength)
                                              : std::string(PascalType(v.type)));
    }

    // A call of the program's own procedure or function: its arguments against its parameters.
    void UserCall(Expr& e, int index, bool asValue) {
        const bool wholeRecord = std::exchange(callWholeRecord_, false);
        const Routine& r = p_.routines[static_cast<std::size_t>(index)];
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
        if (static_cast<int>(e.args.size()) != r.parameterCount) {
            Fail(e.range.line, e.range.column,
                 std::string("У ") + kind + " «" + r.name + "» " +
                     CountOf(static_cast<std::size_t>(r.parameterCount), "параметр", "параметра",
                             "параметров") +
                     ", а передано " + CountOf(e.args.size(), "значение", "значения", "значений") +
                     ".");
        }
        for (int k = 0; k < r.parameterCount; ++k) {
            Argument(*e.args[static_cast<std::size_t>(k)], r.variables[static_cast<std::size_t>(k)],
                     r);
        }
        e.kind = Expr::Kind::Call;
        e.routine = index;
        e.type = r.function ? r.result : ValueType::Integer;
        if (r.HasResult()) {
            const Variable& result = r.variables[static_cast<std::size_t>(r.resultVariable)];
            e.recordType = asValue ? result.record : -1;
            e.enumType = result.enumType;
            if (result.type == ValueType::Set) {
                SetShape(e, result.members);
            }
        }
    }

    void Argument(Expr& a, const Variable& param, const Routine& r) {
        const std::string who = std::string("Параметр «") + param.name + "» " +
                                (r.function ? "функции" : "процедуры") + " «" + r.name + "»";
        const int line = a.range.line, column = a.range.column;
        if (param.record >= 0 && param.dimensions == 0) {
            return RecordArgument(a, param, who);
        }
        if (param.dimensions > 0) {
            const Meaning m = a.kind == Expr::Kind::Name ? Lookup(LowerCase(a.name)) : Meaning{};
            if (m.kind != Meaning::Kind::Variable ||
                VariableAt(m.local, m.index, m.routine).dimensions == 0) {
                if (a.kind == Expr::Kind::Name && m.kind == Meaning::Kind::None) {
                    Undeclared(a);
                }
                Fail(line, column,
                     who + " — массив (" + Shape(param) + "): передайте массив целиком, по имени.");
            }
            const Variable& var = VariableAt(m.local, m.index, m.routine);
            if (param.open) { // any one-dimensional array of the element type
                if (var.dimensions != 1 || var.type != param.type || var.record != param.record ||
                    var.enumType != param.enumType) {
                    Fail(line, column,
                         who + " — открытый массив (array of " + PascalType(param.type) + "), а «" +
                             var.name + "» — " + Shape(var) + ".");
                }
                if (param.passing == Passing::Var &&
                    (var.passing == Passing::Const ||
                     (var.open && var.passing == Passing::Value))) {
                    Fail(line, column,
                         "«" + var.name +
                             "» здесь только читают, его нельзя передать как "
                             "var-параметр «" +
                             param.name + "»: там его могли бы изменить.");
                }
            } else if (!SameShape(var, param) || !SameValues(var, param)) {
                Fail(line, column,
                     who + " — " + Shape(param) + ", а «" + var.name + "» — " + Shape(var) + ".");
            }
            if (param.passing == Passing::Var && !m.local && readOnly_.count(m.index) != 0) {
                Fail(line, column, ReadOnlyToVar(var.name, param.name));
            }
            if (param.passing == Passing::Var && var.passing == Passing::Const) {
                Fail(line, column,
                     "«" + var.name + "» — const-параметр, его нельзя передать как var-параметр «" +
                         param.name + "»: там его могли бы изменить.");
            }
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
                if (m.kind == Meaning::Kind::Constant) {
                    Fail(line, column,
                         who + " передаётся по ссылке (var): нужна переменная, а «" + a.name +
                             "» — константа.");
                }
            }
            if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element &&
                a.kind != Expr::Kind::Field) {
                Fail(line, column,
                     who + " передаётся по ссылке (var): нужна переменная или элемент массива, "
                           "а не выражение.");
            }
            fileWanted_ = param.file && a.kind == Expr::Kind::Name;
            Expression(a);
            fileWanted_ = false;
            if (a.kind != Expr::Kind::Variable && a.kind != Expr::Kind::Element &&
                a.kind != Expr::Kind::Field) {
                Fail(line, column,
                     who + " передаётся по ссылке (var): нужна переменная или элемент массива.");
            }
            if (param.file != VariableOf(a).file) {
                Fail(line, column,
                     who + (param.file ? " — файл (text), а «" + a.name + "» — не файл."
                                       : " — не файл, а «" + a.name + "» — файл (text)."));
            }
            if (a.type != param.type) {
                Fail(line, column,
                     who + " — var-параметр типа " + PascalType(param.type) + ", а «" + a.name +
                         "» — " + PascalType(a.type) + ": у var-параметра тип должен совпадать.");
            }
            if (a.type == ValueType::Integer) {
                WideVarArgument(a, param, who);
                SameEnum(param.enumType, a, line, column, who);
            }
            if (a.type == ValueType::Set) {
                Expr shape;
                shape.type = param.type;
                SetShape(shape, param.members);
                SetAssignable(shape, a, line, column, who);
            }
            const Variable& var = VariableOf(a);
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
                const std::int64_t low = ranged ? from : INT32_MIN, high = ranged ? to : INT32_MAX;
                const std::int64_t pLow = param.ranged ? param.from : INT32_MIN;
                const std::int64_t pHigh = param.ranged ? param.to : INT32_MAX;
                if (IntegerKind(low, high) != IntegerKind(pLow, pHigh) || low < pLow ||
                    high > pHigh) {
                    Fail(line, column,
                         who + " — var-параметр типа " +
                             IntegerTypeText(param.ranged, param.from, param.to) + ", а «" +
                             a.name + "» — " + IntegerTypeText(ranged, from, to) +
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
                Fail(line, column,
                     "«" + var.name + "» — const-параметр, его нельзя передать как var-параметр «" +
                         param.name + "»: там его могли бы изменить.");
            }
            if (a.kind == Expr::Kind::Variable && IsForVariable(a)) {
                Fail(line, column,
                     "Переменную цикла «" + a.name +
                         "» нельзя передавать как var-параметр внутри её цикла for: там её "
                         "могли бы изменить.");
            }
            return;
        }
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
        if ((param.type == ValueType::Boolean) != (a.type == ValueType::Boolean)) {
            Fail(line, column,
                 who + (param.type == ValueType::Boolean ? " — логический, а передано число."
                                                         : " — число, а передано логическое "
                                                           "значение."));
        }
        if (param.type == ValueType::Set || a.type == ValueType::Set) {
            Expr shape;
            shape.type = param.type;
            SetShape(shape, param.members);
            return SetAssignable(shape, a, line, column, who);
        }
        SameEnum(param.enumType, a, line, column, who);
    }

    // A record parameter: a record variable or element of its type, passed whole.
    void RecordArgument(Expr& a, const Variable& param, const std::string& who) {
        const std::string& type = p_.records[static_cast<std::size_t>(param.record)].name;
        const auto notAVariable = [&] {
            Fail(a.range.line, a.range.column,
                 who + " — запись типа " + type +
                     ": передайте переменную этого типа или элемент массива таких записей" +
                     (a.kind == Expr::Kind::Call ? " (значение функции сохраните сначала в "
                                                   "переменной: t := f(…))."
                                                 : "."));
        };
        if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element) {
            notAVariable();
        }
        recordWanted_ = true;
        Expression(a);
        if (a.kind == Expr::Kind::Call) { // a function without parameters
            notAVariable();
        }
        if (a.recordType != param.record || a.kind == Expr::Kind::Field) {
            Fail(a.range.line, a.range.column,
                 who + " — запись типа " + type + ", а «" + a.name + "» — " +
                     (a.recordType >= 0 && a.kind != Expr::Kind::Field ? "запись другого типа."
                                                                       : "не запись."));
        }
        if (param.passing == Passing::Var &&
            (a.kind == Expr::Kind::Variable || a.kind == Expr::Kind::Element) && !a.local &&
            readOnly_.count(a.variable) != 0) {
            Fail(a.range.line, a.range.column, ReadOnlyToVar(VariableOf(a).name, param.name));
        }
        if (param.passing == Passing::Var && VariableOf(a).passing == Passing::Const) {
            Fail(a.range.line, a.range.column,
                 "«" + VariableOf(a).name +
                     "» — const-параметр, его нельзя передать как var-параметр «" + param.name +
                     "»: там его могли бы изменить.");
        }
    }

    // The name of an integer type by the values it holds: integer, byte, int64, 1..10.
    static std::string IntegerTypeName(bool ranged, std::int64_t from, std::int64_t to) {
        if (!ranged) {
            return "integer";
        }
        const std::pair r{from, to};
        static const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> names[] = {
            {"int64", {INT64_MIN, INT64_MAX}},
            {"cardinal", {0, UINT32_MAX}},
            {"qword", {0, INT64_MAX}},
            {"byte", {0, 255}},
            {"word", {0, 65535}},
            {"shortint", {-128, 127}},
            {"smallint", {-32768, 32767}}};
        for (const auto& [name, range] : names) {
            if (range == r) {
                return name;
            }
        }
        return std::to_string(from) + ".." + std::to_string(to);
    }

    // A var parameter of a type past 32 bits (int64, cardinal, qword), or such a variable
    // given for one of another type: the routine would store there what the variable cannot
    // hold, or take it as a type it is not. Free Pascal wants the same type.
    void WideVarArgument(const Expr& a, const Variable& param, const std::string& who) {
        const auto theirs = DeclaredRange(a);
        const bool theirsRanged = theirs.has_value();
        const std::int64_t theirsFrom = theirsRanged ? theirs->first : INT32_MIN;
        const std::int64_t theirsTo = theirsRanged ? theirs->second : INT32_MAX;
        const auto wide = [](bool ranged, std::int64_t from, std::int64_t to) {
            return ranged && (!FitsInteger(from) || !FitsInteger(to));
        };
        const bool same = param.ranged == theirsRanged &&
                          (!param.ranged || (param.from == theirsFrom && param.to == theirsTo));
        if ((wide(param.ranged, param.from, param.to) ||
             wide(theirsRanged, theirsFrom, theirsTo)) &&
            !same) {
            Fail(a.range.line, a.range.column,
                 who + " — var-параметр типа " +
                     IntegerTypeName(param.ranged, param.from, param.to) + ", а «" + a.name +
                     "» — " + IntegerTypeName(theirsRanged, theirsFrom, theirsTo) +
                     ": у var-параметра тип должен совпадать.");
        }
    }

    static std::string ReadOnlyToVar(const std::string& name, const std::string& param) {
        return "«" + name +
               "» — типизированная константа, объявленная при {$J-}: её нельзя передать как "
               "var-параметр «" +
               param + "»: там её могли бы изменить.";
    }

    bool IsForVariable(const Expr& e) const {
        if (e.frameRoutine >= 0) {
            return false;
        }
        return std::find(forVariables_.begin(), forVariables_.end(),
                         std::make_pair(e.local, e.variable)) != forVariables_.end();
    }

    // A real constant as written, -0.1 too, that a double does not hold exactly.
    static std::optional<long double> Wide(const Expr& e) {
        if (e.kind == Expr::Kind::Literal && e.wide) {
            return e.wideValue;
        }
        if (e.kind == Expr::Kind::Unary && e.wide) {
            if (auto w = Wide(*e.args[0])) {
                return e.op == Op::Neg ? -*w : *w;
            }
        }
        return std::nullopt;
    }

    // Whether an expression has only constants in it (Free Pascal works such a one out when it
    // compiles, in extended precision).
    static bool IsConstant(const Expr& e) {
        switch (e.kind) {
        case Expr::Kind::Literal:
            return true;
        case Expr::Kind::Unary:
        case Expr::Kind::Binary:
            return std::all_of(e.args.begin(), e.args.end(),
                               [](const auto& a) { return IsConstant(*a); });
        case Expr::Kind::Call:
            return e.routine < 0 && !e.args.empty() && e.builtin != Builtin::Random &&
                   std::all_of(e.args.begin(), e.args.end(),
                               [](const auto& a) { return IsConstant(*a); });
        default:
            return false;
        }
    }

    // Values of an enumeration are only compared, with values of the same one.
    void EnumBinary(const Expr& e) {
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
    void ShiftWidth(Expr& e) {
        const Expr& l = *e.args[0];
        const bool declared = ((l.kind == Expr::Kind::Variable || l.kind == Expr::Kind::Element) &&
                               l.variable >= 0) ||
                              l.kind == Expr::Kind::Field ||
                              (l.kind == Expr::Kind::Call && l.routine >= 0);
        if (!declared) {
            return;
        }
        const auto range = DeclaredRange(l);
        const bool shl = e.op == Op::Shl;
        if (!range) {
            e.op = shl ? Op::Shl32 : Op::Shr32;
        } else if (range->first == 0 && range->second == INT64_MAX) {
            e.op = shl ? Op::ShlQ : Op::Shr;
        } else if (range->first >= 0 &&
                   (range->second <= 65535 ||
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
    void TextBinary(Expr& e) {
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
                 (IsText(l.type) && IsText(r.type)
                      ? ". Строки соединяются знаком «+» и сравниваются."
                      : "."));
    }

    void Binary(Expr& e) {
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
            e.single = arithmetic && !e.wide && e.type == ValueType::Real &&
                       (l.single || r.single) && singleOrInteger(l) && singleOrInteger(r);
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
    static bool RealOperation(const Expr& e) {
        if (e.kind != Expr::Kind::Binary || e.args.size() != 2) {
            return false;
        }
        const bool arithmetic =
            e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::RealDiv;
        const bool relation = e.op >= Op::Eq && e.op <= Op::Ge;
        return (arithmetic || relation) &&
               (e.args[0]->type == ValueType::Real || e.args[1]->type == ValueType::Real ||
                e.op == Op::RealDiv);
    }
    // How many registers Free Pascal's code for x86_64 takes for a real expression: a value
    // (a variable, a constant, a call, an integer made real) one, an operation on reals one
    // more than the larger of its operands', a standard function as many as its argument.
    static int Registers(const Expr& e) {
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
    // function, random, readkey.
    static bool HasEffect(const Expr& e) {
        if (e.kind == Expr::Kind::Call &&
            (e.routine >= 0 || e.builtin == Builtin::Random || e.builtin == Builtin::ReadKey)) {
            return true;
        }
        if (e.owner && HasEffect(*e.owner)) {
            return true;
        }
        return std::any_of(e.args.begin(), e.args.end(),
                           [](const auto& a) { return a && HasEffect(*a); });
    }

    // The functions on chars and strings: their arguments and the type of the value.
    void TextCall(Expr& e, Builtin b) {
        e.builtin = b;
        const std::size_t n = e.args.size();
        const bool twoOrThree = b == Builtin::Copy;
        const std::size_t wanted = b == Builtin::Pos ? 2 : b == Builtin::Copy ? 3 : 1;
        if (b == Builtin::Concat ? n == 0 : (n != wanted && !(twoOrThree && n == 2))) {
            Fail(e.range.line, e.range.column,
                 "У функции «" + e.name + "» " +
                     (b == Builtin::Concat
                          ? std::string("хотя бы один аргумент")
                          : CountOf(wanted, "аргумент", "аргумента", "аргументов")) +
                     ", а указано " + std::to_string(n) + ".");
        }
        for (auto& a : e.args) {
            Expression(*a);
        }
        const auto need = [&](std::size_t k, bool ok, const char* what) {
            if (!ok) {
                const Expr& a = *e.args[k];
                Fail(a.range.line, a.range.column,
                     "Функции «" + e.name + "» нужен" + what + ", а здесь " + TypeName(a.type) +
                         ".");
            }
        };
        const ValueType t0 = e.args[0]->type;
        switch (b) {
        case Builtin::Ord:
            need(0, t0 == ValueType::Char || t0 == ValueType::Integer || t0 == ValueType::Boolean,
                 " символ, целое или логическое значение");
            e.type = ValueType::Integer;
            return;
        case Builtin::Chr:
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
                ranges_[&e] = *range;
            }
            return;
        case Builtin::Upcase:
        case Builtin::Lowercase:
            need(0, IsText(t0), " символ или строка");
            e.type = t0;
            return;
        case Builtin::Length:
            need(0, IsText(t0), "а строка");
            e.type = ValueType::Integer;
            return;
        case Builtin::Copy:
            need(0, IsText(t0), "а строка");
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
            for (std::size_t k = 0; k < n; ++k) {
                need(k, IsText(e.args[k]->type), "ы строки");
            }
            e.type = ValueType::String;
            return;
        }
    }

    // delete(s, i, n), insert(t, s, i), val(s, x, code), str(x:w:d, s): steps that change
    // their string or number variables.
    void StringProcedure(Stmt& s, int loop) {
        const std::string& name = s.unsupported;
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
        std::vector<std::unique_ptr<Expr>>& a = s.readArgs;
        if (name == "str") {
            WriteArg& x = s.writeArgs[0];
            Expression(*x.value);
            if (!isNumber(x.value->type)) {
                Fail(x.value->range.line, x.value->range.column,
                     "str переводит в строку число, а здесь " +
                         std::string(TypeName(x.value->type)) + ".");
            }
            for (Expr* f : {x.width.get(), x.decimals.get()}) {
                if (f != nullptr) {
                    integer(*f, "Формат");
                }
            }
            if (x.decimals && x.value->type != ValueType::Real) {
                Fail(x.decimals->range.line, x.decimals->range.column,
                     "Знаки после запятой (:w:d) бывают только у вещественных чисел.");
            }
            target(*s.target, isString, "строку");
        } else {
            const std::size_t wanted = 3;
            if (a.size() != wanted) {
                Fail(s.target->range.line, s.target->range.column,
                     "У «" + name + "» три аргумента, а указано " + std::to_string(a.size()) + ".");
            }
            if (name == "delete") {
                target(*a[0], isString, "строку");
                integer(*a[1], "Номер символа");
                integer(*a[2], "Число символов");
            } else if (name == "insert") {
                text(*a[0]);
                target(*a[1], isString, "строку");
                integer(*a[2], "Номер символа");
            } else { // val
                text(*a[0]);
                target(*a[1], isNumber, "число");
                if (a[1]->enumType >= 0) {
                    Fail(a[1]->range.line, a[1]->range.column,
                         "«val» в значение перечисления (по его имени) здесь не поддерживается: "
                         "val читает только числа.");
                }
                target(*a[2], isInteger, "целый код ошибки");
            }
        }
        s.kind = Stmt::Kind::Strings;
        AddSite(s, StepKind::Call, loop);
    }

    // Where a step can stand: its range, kind and innermost loop.
    int AddSite(Stmt& s, StepKind kind, int loop) {
        StepSite site;
        site.range = s.range;
        site.kind = kind;
        site.loop = loop;
        site.routine = routine_;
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
        l.routine = routine_;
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
        const std::string lower = LowerCase(e.name);
        const Meaning m = Lookup(lower);
        if (e.kind == Expr::Kind::Name && m.kind == Meaning::Kind::Constant) {
            Fail(e.range.line, e.range.column,
                 "«" + e.name + "» — константа, её нельзя " + verb + ".");
        }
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
        if (VariableOf(e).open && VariableOf(e).passing == Passing::Value) {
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
    void Statement(Stmt& s, int loop) {
        const std::uint8_t outer = checks_;
        checks_ = s.checks;
        StatementOf(s, loop);
        checks_ = outer;
    }

    void StatementOf(Stmt& s, int loop) {
        switch (s.kind) {
        case Stmt::Kind::Empty:
            return;
        case Stmt::Kind::Compound:
            for (auto& b : s.body) {
                Statement(*b, loop);
            }
            return;
        case Stmt::Kind::Assign: {
            recordWanted_ = true;
            Target(*s.target, "изменять");
            if (s.target->recordType >= 0 && s.target->kind != Expr::Kind::Field) {
                return RecordAssignment(s, loop);
            }
            Expression(*s.value);
            const ValueType t = s.target->type, v = s.value->type;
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
            if (!s.writeArgs.empty() && FileArgument(*s.writeArgs.front().value)) {
                if (s.writeArgs.front().width) {
                    Fail(s.writeArgs.front().width->range.line,
                         s.writeArgs.front().width->range.column,
                         "У файла в write не бывает ширины: write(f, x:5).");
                }
                s.file = std::move(s.writeArgs.front().value);
                s.writeArgs.erase(s.writeArgs.begin());
            }
            for (WriteArg& a : s.writeArgs) {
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
                    if (a.value->type != ValueType::Real) {
                        Fail(a.decimals->range.line, a.decimals->range.column,
                             "Знаки после запятой (:w:d) бывают только у вещественных чисел.");
                    }
                }
            }
            AddSite(s, StepKind::Write, loop);
            return;
        case Stmt::Kind::Read:
            if (!s.readArgs.empty() && FileArgument(*s.readArgs.front())) {
                s.file = std::move(s.readArgs.front());
                s.readArgs.erase(s.readArgs.begin());
            }
            p_.readsInput = p_.readsInput || !s.file ||
                            (s.file->kind == Expr::Kind::Literal &&
                             s.file->value.AsInteger() == kStandardInput);
            for (auto& a : s.readArgs) {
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
        case Stmt::Kind::Unsupported:
            return CallStatement(s, loop);
        }
    }

    // p := q, a[i] := a[j]: a whole record copied, of the same type.
    void RecordAssignment(Stmt& s, int loop) {
        const Expr& t = *s.target;
        const RecordType& r = p_.records[static_cast<std::size_t>(t.recordType)];
        recordWanted_ = true;
        Expression(*s.value);
        if (s.value->recordType < 0 || s.value->kind == Expr::Kind::Field) {
            Fail(s.assignLine, s.assignColumn,
                 "«" + t.name + "» — запись типа " + r.name +
                     ": ей можно присвоить только другую запись этого типа, а значения "
                     "присваиваются её полям, например " +
                     t.name + "." + r.fields.front().name + " := ….");
        }
        if (s.value->recordType != t.recordType) {
            Fail(s.assignLine, s.assignColumn,
                 "«" + t.name + "» — запись типа " + r.name + ", а «" + s.value->name +
                     "» — запись типа " +
                     p_.records[static_cast<std::size_t>(s.value->recordType)].name +
                     ": присвоить можно только запись того же типа.");
        }
        AddSite(s, StepKind::Assign, loop);
    }

    // with r do: inside, the fields of r are named alone; r is chosen once, on entry.
    void With(Stmt& s, int loop) {
        const std::size_t outer = with_.size();
        for (auto& r : s.readArgs) {
            recordWanted_ = true;
            Expression(*r);
            if (r->recordType < 0 || r->kind == Expr::Kind::Field) {
                Fail(r->range.line, r->range.column,
                     "После with нужна запись, а «" + r->name + "» — не запись.");
            }
            if (r->kind == Expr::Kind::Call) {
                RecordCallValue(*r);
            }
            with_.push_back(WithScope{r->recordType, r->variable, r->local, r->frameRoutine});
        }
        AddSite(s, StepKind::With, loop);
        Statement(*s.body[0], loop);
        with_.resize(outer);
    }

    // case: an integer or boolean selector; each branch's values constants of its type, no value
    // in two branches.
    // case s of 'yes': …: a string's labels are strings (or chars) and ranges of them,
    // compared as strings compare.
    void StringCase(Stmt& s) {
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
            if (!label.high) {
                label.toText = label.fromText;
            } else if (label.fromText > label.toText) {
                Fail(label.low->range.line, label.low->range.column,
                     "Диапазон варианта case " + StringText(label.fromText.substr(0, 40)) + ".." +
                         StringText(label.toText.substr(0, 40)) +
                         " пуст: первое значение больше второго.");
            }
            for (const CaseLabel& other : s.labels) {
                if (&other == &label) {
                    break;
                }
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

    void Case(Stmt& s, int loop) {
        Expression(*s.value);
        const ValueType t = s.value->type;
        if (t == ValueType::String) {
            StringCase(s);
        } else if (t != ValueType::Integer && t != ValueType::Boolean && t != ValueType::Char) {
            Fail(s.value->range.line, s.value->range.column,
                 "Выражение после case должно быть целым, символом или логическим, а здесь " +
                     std::string(TypeName(t)) + ".");
        }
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
    void IntegerLabel(Stmt& s, CaseLabel& label) {
        const ValueType t = s.value->type;
        const auto shown = [&](std::int64_t v) {
            return t == ValueType::Char ? CharText(static_cast<std::uint8_t>(v))
                                        : std::to_string(v);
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
                     "Диапазон варианта case " + shown(label.from) + ".." + shown(label.to) +
                         " пуст: первое значение больше второго.");
            }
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

    // The procedures of crt a program may call and their numbers of arguments, or -1.
    static int CrtProcedure(const std::string& lower) {
        static const std::pair<const char*, int> list[] = {
            {"clrscr", 0},    {"clreol", 0},   {"delay", 1},          {"gotoxy", 2},
            {"textcolor", 1}, {"cursoron", 0}, {"textbackground", 1}, {"cursoroff", 0},
            {"sound", 1},     {"nosound", 0}};
        for (const auto& [name, count] : list) {
            if (lower == name) {
                return count;
            }
        }
        return -1;
    }

    // The colours of crt, for textcolor and textbackground.
    static int CrtColour(const std::string& lower) {
        static const char* const colours[] = {"black",    "blue",         "green",      "cyan",
                                              "red",      "magenta",      "brown",      "lightgray",
                                              "darkgray", "lightblue",    "lightgreen", "lightcyan",
                                              "lightred", "lightmagenta", "yellow",     "white"};
        for (int k = 0; k < 16; ++k) {
            if (lower == colours[k]) {
                return k;
            }
        }
        return -1;
    }

    // A statement that is only a name, with or without arguments: a call of a procedure, a
    // function whose value is not needed, or exit.
    static bool IsFileProcedure(const std::string& lower) {
        return lower == "assign" || lower == "assignfile" || lower == "reset" ||
               lower == "rewrite" || lower == "append" || lower == "close" ||
               lower == "closefile" || lower == "flush";
    }

    // The routines of files beyond text files read and written in order: said as such.
    void RefuseFileRoutine(const Expr& e, const std::string& lower) {
        if (lower == "ioresult") {
            Fail(e.range.line, e.range.column,
                 "IOResult (проверка ошибок ввода-вывода при {$I-}) не поддерживается: файл, "
                 "которого нет, останавливает программу с сообщением об ошибке, как при {$I+}.");
        }
        if (lower == "erase" || lower == "rename" || lower == "truncate") {
            Fail(e.range.line, e.range.column,
                 "«" + e.name +
                     "» не поддерживается: программа не удаляет и не переименовывает файлы "
                     "(в окне она вообще не меняет диск).");
        }
        if (lower == "seek" || lower == "filesize" || lower == "filepos" || lower == "blockread" ||
            lower == "blockwrite" || lower == "fileexists") {
            Fail(e.range.line, e.range.column,
                 "«" + e.name +
                     "» не поддерживается: текстовый файл читается и пишется по порядку (reset, "
                     "read, eof), а типизированные файлы (file of …) не поддерживаются.");
        }
    }

    // A file named first in a file procedure, eof, eoln, read or write: a text variable, or
    // input or output. Whether `e` names one (if not, it is left as it is).
    bool FileArgument(Expr& e) {
        if (e.kind != Expr::Kind::Name) {
            return false;
        }
        const std::string lower = LowerCase(e.name);
        const Meaning m = Lookup(lower);
        if (m.kind == Meaning::Kind::Variable && VariableAt(m.local, m.index, m.routine).file) {
            fileWanted_ = true;
            Expression(e);
            fileWanted_ = false;
            return e.kind == Expr::Kind::Variable;
        }
        if (m.kind == Meaning::Kind::None && (lower == "input" || lower == "output")) {
            e.kind = Expr::Kind::Literal;
            e.type = ValueType::String;
            e.value = Value::Integer(lower == "input" ? kStandardInput : kStandardOutput);
            return true;
        }
        return false;
    }

    // assign(f, name), reset(f), rewrite(f), append(f), close(f), flush(f).
    void FileProcedure(Stmt& s, int loop, const std::string& lower) {
        Expr& e = *s.target;
        const std::string name = lower == "assignfile"  ? "assign"
                                 : lower == "closefile" ? "close"
                                                        : lower;
        const std::size_t count = name == "assign" ? 2 : 1;
        if (e.args.size() != count) {
            Fail(e.range.line, e.range.column,
                 name == "assign"
                     ? std::string("assign связывает файловую переменную с именем файла: "
                                   "assign(f, 'input.txt').")
                     : "У «" + LowerCase(e.name) +
                           "» один аргумент — файловая переменная: " + LowerCase(e.name) + "(f).");
        }
        if (!FileArgument(*e.args[0])) {
            if (e.args[0]->kind == Expr::Kind::Name &&
                Lookup(LowerCase(e.args[0]->name)).kind == Meaning::Kind::None) {
                Undeclared(*e.args[0]);
            }
            Fail(e.args[0]->range.line, e.args[0]->range.column,
                 "Первым в «" + LowerCase(e.name) +
                     "» пишется файловая переменная: объявите её, var f: text;.");
        }
        if (name == "assign") {
            Expression(*e.args[1]);
            if (!IsText(e.args[1]->type)) {
                Fail(e.args[1]->range.line, e.args[1]->range.column,
                     "Имя файла в assign — строка, например 'input.txt', а здесь " +
                         std::string(TypeName(e.args[1]->type)) + ".");
            }
            if (e.args[0]->kind == Expr::Kind::Literal &&
                e.args[0]->value.AsInteger() == kStandardInput) {
                inputFromFile_ = true;
            }
        }
        s.kind = Stmt::Kind::Files;
        s.unsupported = name;
        s.file = std::move(e.args[0]);
        if (count == 2) {
            s.readArgs.push_back(std::move(e.args[1]));
        }
        AddSite(s, StepKind::Call, loop);
    }

    void CallStatement(Stmt& s, int loop) {
        Expr& e = *s.target;
        const std::string lower = LowerCase(e.name);
        const Meaning m = Lookup(lower);
        if (m.kind == Meaning::Kind::Routine ||
            (m.kind == Meaning::Kind::Variable && e.kind == Expr::Kind::Call &&
             VariableAt(m.local, m.index, m.routine).result)) {
            UserCall(e,
                     m.kind == Meaning::Kind::Routine ? m.index
                     : m.routine >= 0                 ? m.routine
                                                      : routine_,
                     false);
            s.kind = Stmt::Kind::Call;
            AddSite(s, StepKind::Call, loop);
            return;
        }
        if ((lower == "include" || lower == "exclude") && m.kind == Meaning::Kind::None &&
            e.kind == Expr::Kind::Call) {
            return IncludeStatement(s, loop, lower == "include");
        }
        if (lower == "exit" && m.kind == Meaning::Kind::None && routine_ >= 0) {
            const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
            if (e.kind == Expr::Kind::Call && !e.args.empty()) {
                if (!r.function || e.args.size() != 1) {
                    Fail(e.range.line, e.range.column,
                         r.function ? "У exit в функции одно значение: exit(значение)."
                                    : "exit в процедуре пишется без значения: процедура ничего "
                                      "не возвращает.");
                }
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
        if (IsFileProcedure(lower) && m.kind == Meaning::Kind::None) {
            return FileProcedure(s, loop, lower);
        }
        if ((lower == "delete" || lower == "insert" || lower == "val") &&
            m.kind == Meaning::Kind::None) {
            s.unsupported = lower;
            s.readArgs = std::move(e.args);
            return StringProcedure(s, loop);
        }
        if (const int count = CrtProcedure(lower); count >= 0 && m.kind == Meaning::Kind::None) {
            if (!tree_.usesCrt) {
                Fail(e.range.line, e.range.column,
                     "«" + e.name +
                         "» — процедура модуля crt: добавьте после заголовка программы "
                         "строку «uses crt;».");
            }
            if (static_cast<int>(e.args.size()) != count) {
                Fail(e.range.line, e.range.column,
                     "У «" + lower + "» " +
                         (count == 0 ? std::string("нет аргументов")
                                     : CountOf(static_cast<std::size_t>(count), "аргумент",
                                               "аргумента", "аргументов")) +
                         ", а указано " + std::to_string(e.args.size()) + ".");
            }
            for (auto& a : e.args) {
                Expression(*a);
                if (a->type != ValueType::Integer) {
                    Fail(a->range.line, a->range.column,
                         "Аргумент «" + lower + "» должен быть целым.");
                }
                s.readArgs.push_back(std::move(a));
            }
            s.kind = Stmt::Kind::Crt;
            s.unsupported = lower;
            AddSite(s, StepKind::Call, loop);
            return;
        }
        if ((lower == "break" || lower == "continue") && m.kind == Meaning::Kind::None) {
            if (e.kind == Expr::Kind::Call) {
                Fail(e.range.endLine, e.range.endColumn,
                     "«" + lower + "» пишется без скобок и значений.");
            }
            if (loop < 0) {
                Fail(e.range.line, e.range.column,
                     "«" + lower + "» можно писать только внутри цикла (for, while, repeat)" +
                         (routine_ >= 0 ? " той же процедуры или функции." : "."));
            }
            const bool isBreak = lower == "break";
            s.kind = isBreak ? Stmt::Kind::Break : Stmt::Kind::Continue;
            AddSite(s, isBreak ? StepKind::Break : StepKind::Continue, loop);
            return;
        }
        if ((lower == "halt" || (lower == "exit" && routine_ < 0)) &&
            m.kind == Meaning::Kind::None) {
            if (e.kind == Expr::Kind::Call && !e.args.empty()) {
                if (lower == "exit" || e.args.size() != 1) {
                    Fail(e.range.line, e.range.column,
                         lower == "exit"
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
        UnknownCall(s);
    }

    [[noreturn]] void UnknownCall(const Stmt& s) {
        const Expr& e = *s.target;
        const std::string lower = LowerCase(e.name);
        const Meaning m = Lookup(lower);
        if (m.kind == Meaning::Kind::Variable || m.kind == Meaning::Kind::Constant) {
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
        if (m.kind == Meaning::Kind::None) {
            RefuseUnsupportedCrt(e, lower);
            RefuseFileRoutine(e, lower);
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

    ProgramTree& tree_;
    Program& p_;
    Scope global_;
    Scope local_;                           // of the routine being checked
    int routine_ = -1;                      // the routine being checked, or -1 in the program
    std::map<std::string, Variable> types_; // declared types (lower case): their shapes
    std::vector<std::string> typeNames_;    // as written
    std::map<std::string, int> routines_;   // lower case: into the program's routines
    std::map<int, std::optional<std::pair<std::int64_t, std::int64_t>>>
        forwardResults_;                             // their results' ranges
    std::map<int, int> forwards_;                    // routines declared forward: the line
    std::vector<std::pair<bool, int>> forVariables_; // local or not, index
    // The records of the with statements around the statement being checked.
    struct WithScope {
        int record;
        int variable; // the variable that holds it
        bool local;
        int frameRoutine; // an enclosing routine's local: that routine
    };
    // The routines around the one being declared (nested ones), the outermost first: their
    // names, which the inner one sees, and where their frames were being laid out.
    struct OuterRoutine {
        int routine;
        Scope scope;
        std::uint64_t frame;
    };
    std::vector<OuterRoutine> outer_;
    // Per routine being declared, the routines inside it and what their names meant before.
    std::vector<std::vector<std::pair<std::string, int>>> innerNames_;
    std::vector<WithScope> with_;
    bool recordWanted_ = false;  // the next expression may be a whole record
    bool fileWanted_ = false;    // the next name may be a file variable
    bool inputFromFile_ = false; // assign(input, …): read takes a file
    // The values of record fields of a subrange type and of a not of a narrow unsigned value,
    // whose nodes say nothing of it themselves.
    std::map<const Expr*, std::pair<std::int64_t, std::int64_t>> ranges_;
    bool callWholeRecord_ = false;         // the call being checked may give a whole record
    std::uint8_t checks_ = kDefaultChecks; // of the statement being checked
    std::set<int> readOnly_;  // the typed constants declared under {$J-}: global variables
    std::uint64_t cells_ = 0; // the program's
    std::uint64_t frame_ = 0; // the routine's being checked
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
    const std::string x = LowerCase(a), y = LowerCase(b);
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
