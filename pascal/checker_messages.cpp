// Words for messages: types, routines and places named as a message says them.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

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

// «функции «fact»» (where it is declared): «ни в функции «fact»».
std::string Checker::RoutineWhere() const {
    const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
    return std::string(r.function ? "функции «" : "процедуре «") + r.name + "»";
}

// « функции «fact»», for messages about what is inside a routine; empty in the program.
std::string Checker::InRoutine() const {
    if (routine_ < 0) {
        return {};
    }
    const Routine& r = p_.routines[static_cast<std::size_t>(routine_)];
    return std::string(r.function ? " функции «" : " процедуры «") + r.name + "»";
}

// The members' type for a message: символы, целые числа, перечисление TDay.
std::string Checker::MembersName(const Expr& e) const {
    if (e.enumType >= 0) {
        return "значения перечисления " + EnumName(e.enumType);
    }
    return e.member == ValueType::Char      ? "символы"
           : e.member == ValueType::Boolean ? "логические значения"
                                            : "целые числа";
}

// The name of an enumeration for a message: TDay, or its values in brackets.
std::string Checker::EnumName(int index) const {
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

std::string Checker::StringTypeText(int maxLength) {
    return maxLength == 255 ? "string" : "string[" + std::to_string(maxLength) + "]";
}

// An integer type for a message: byte, word, 1..10, integer.
std::string Checker::IntegerTypeText(bool ranged, std::int64_t from, std::int64_t to) const {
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

const char* Checker::PascalType(ValueType t) {
    return t == ValueType::Integer  ? "integer"
           : t == ValueType::Real   ? "real"
           : t == ValueType::String ? "string"
           : t == ValueType::Char   ? "char"
           : t == ValueType::Set    ? "set"
                                    : "boolean";
}

std::string Checker::Shape(const Variable& v) const {
    if (v.open || v.dynamic) {
        return "array of " + (v.record >= 0 ? p_.records[static_cast<std::size_t>(v.record)].name
                                            : std::string(PascalType(v.type)));
    }
    std::string out = "array[";
    for (int d = 0; d < v.dimensions; ++d) {
        out += (d > 0 ? ", " : "") + std::to_string(v.low[d]) + ".." + std::to_string(v.high[d]);
    }
    if (v.record >= 0) {
        return out + "] of " + p_.records[static_cast<std::size_t>(v.record)].name;
    }
    return out + "] of " +
           (v.type == ValueType::Integer  ? IntegerTypeText(v.ranged, v.from, v.to)
            : v.type == ValueType::String ? StringTypeText(v.maxLength)
                                          : std::string(PascalType(v.type)));
}

// The name of an integer type by the values it holds: integer, byte, int64, 1..10.
std::string Checker::IntegerTypeName(bool ranged, std::int64_t from, std::int64_t to) {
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

std::string Checker::ReadOnlyToVar(const std::string& name, const std::string& param) {
    return "«" + name +
           "» — типизированная константа, объявленная при {$J-}: её нельзя передать как "
           "var-параметр «" +
           param + "»: там её могли бы изменить.";
}

// The standard functions of the system unit, as the message about an unknown function lists
// them: «abs, sqr, …, concat».
std::string StandardFunctionList() {
    std::string list;
    for (const StandardName& n : StandardNames()) {
        if (n.kind == StandardKind::Function) {
            list += (list.empty() ? "" : ", ") + std::string(n.name);
        }
    }
    return list;
}

// «У функции «abs» один аргумент, а указано 2.»: `wanted` says how many it takes.
std::string FunctionArguments(const std::string& name, const std::string& wanted,
                              std::size_t given) {
    return "У функции «" + name + "» " + wanted + ", а указано " + std::to_string(given) + ".";
}

// A routine of crt, math or sysutils called without that unit in the uses line.
std::string UsesNeeded(const std::string& name, const StandardName& standard) {
    const char* what = standard.kind == StandardKind::Procedure ? "процедура" : "функция";
    switch (standard.unit) {
    case StandardUnit::Math:
        return "«" + name + "» — " + what +
               " модуля math: добавьте после заголовка программы строку «uses math;» (вместе с "
               "crt: «uses crt, math;»).";
    case StandardUnit::Sysutils:
        return "«" + name + "» — " + what +
               " модуля sysutils: добавьте после заголовка программы строку «uses sysutils;» "
               "(вместе с другими: «uses crt, sysutils;»).";
    default:
        return "«" + name + "» — " + what +
               " модуля crt: добавьте после заголовка программы строку «uses crt;».";
    }
}

// A const parameter where a var parameter would change it.
std::string ConstToVar(const std::string& name, const std::string& param) {
    return "«" + name + "» — const-параметр, его нельзя передать как var-параметр «" + param +
           "»: там его могли бы изменить.";
}

// s[i] with an i that is not an integer.
std::string CharIndexNotInteger(ValueType t) {
    return "Номер символа в строке должен быть целым, а здесь " + std::string(TypeName(t)) + ".";
}

// A case branch's range from a larger value to a smaller, as shown: 5..1, 'b'..'a'.
std::string EmptyCaseRange(const std::string& from, const std::string& to) {
    return "Диапазон варианта case " + from + ".." + to + " пуст: первое значение больше второго.";
}

} // namespace rowswap::pascal::checker
