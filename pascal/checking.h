#pragma once

#include "ast.h"
#include "diagnostic.h"
#include "operations.h"
#include "program.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The checker in parts: this header is shared by the files that each check one kind of
// declaration or statement (routines in routine_checker.cpp), and by nothing else.
namespace rowswap::pascal::checking {

struct CheckError {
    Diagnostic d;
};

inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

inline const char* TypeName(ValueType t) {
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
    int index = -1; // Variable, Routine
    const ConstantValue* constant = nullptr;
};

class Checker {
public:
    Checker(ProgramTree& tree, Program& program) : tree_(tree), p_(program) {}

    void Run();

private:
    Scope& Current() { return routine_ >= 0 ? local_ : global_; }

    const Variable& VariableAt(bool local, int index) const;
    const Variable& VariableOf(const Expr& e) const { return VariableAt(e.local, e.variable); }

    // The innermost meaning of a name: the routine's own names hide the program's.
    Meaning Lookup(const std::string& lower) const;

    // «функции «fact»» (where it is declared): «ни в функции «fact»».
    std::string RoutineWhere() const;

    // « функции «fact»», for messages about what is inside a routine; empty in the program.
    std::string InRoutine() const;

    [[noreturn]] void Fail(int line, int column, std::string message);

    // Names the program may not reuse: the words of the standard procedures and functions.
    static bool IsStandardName(const std::string& lower);

    void Declare(const std::string& name, int line, int column);

    void Constant(ConstDecl& c);

    // The value of a constant expression, or nothing when it uses a variable.
    std::optional<Value> Fold(const Expr& e);

    template <typename F> Value Guard(const Expr& e, F&& f) {
        try {
            return f();
        } catch (const OperationError& error) {
            Fail(e.range.line, e.range.column, error.message);
        }
    }

    int ConstantInteger(Expr& e, const char* what);

    // A variable's type: a standard one, a declared one, or an array of either.
    Variable ResolveType(TypeSpec& t);

    void TypeDeclaration(TypeDecl& d);

    // The program's cells, or the frame of the routine being declared.
    std::uint64_t& Cells() { return routine_ >= 0 ? frame_ : cells_; }

    // Lays out a variable in the program's memory or in the routine's frame.
    int Place(Variable v, const Token& name);

    void VariableDeclaration(VarDecl& d);

    // A routine's parameter as its heading declares it.
    Variable Parameter(const ParameterDecl& group, const Token& name);

    static bool SameShape(const Variable& a, const Variable& b);

    void RoutineDeclaration(RoutineDecl& d);

    static const Token& ParameterToken(const RoutineDecl& d, int k);

    // The declared name closest to a misspelt one, if one is close enough.
    std::string Suggestion(const std::string& name) const;

    [[noreturn]] void Undeclared(const Expr& e);

    static std::optional<Builtin> FindBuiltin(const std::string& lower);

    void Expression(Expr& e, bool allowString = false);

    void Name(Expr& e, bool allowString);

    void Element(Expr& e);

    void Call(Expr& e);

    static std::string Count(std::size_t n, const char* one, const char* few, const char* many);

    static const char* PascalType(ValueType t);

    static std::string Shape(const Variable& v);

    // A call of the program's own procedure or function: its arguments against its parameters.
    void UserCall(Expr& e, int index, bool asValue);

    void Argument(Expr& a, const Variable& param, const Routine& r);

    bool IsForVariable(const Expr& e) const;

    void Binary(Expr& e);

    // Where a step can stand: its range, kind and innermost loop.
    int AddSite(Stmt& s, StepKind kind, int loop);

    int AddLoop(Loop::Kind kind, int first, int last, int header, int parent);

    void Condition(Expr& e, const char* where);

    // A variable that a statement changes: not a constant, not a running for loop's variable.
    void Target(Expr& e, const char* verb);

    void Statement(Stmt& s, int loop);

    // A statement that is only a name, with or without arguments: a call of a procedure, a
    // function whose value is not needed, or exit.
    void CallStatement(Stmt& s, int loop);

    [[noreturn]] void UnknownCall(const Stmt& s);

    ProgramTree& tree_;
    Program& p_;
    Scope global_;
    Scope local_;                           // of the routine being checked
    int routine_ = -1;                      // the routine being checked, or -1 in the program
    std::map<std::string, Variable> types_; // declared types (lower case): their shapes
    std::vector<std::string> typeNames_;    // as written
    std::map<std::string, int> routines_;   // lower case: into the program's routines
    std::map<int, int> forwards_;           // routines declared forward: the line
    std::vector<std::pair<bool, int>> forVariables_; // local or not, index
    std::uint64_t cells_ = 0;                        // the program's
    std::uint64_t frame_ = 0;                        // the routine's being checked
};

} // namespace rowswap::pascal::checking
