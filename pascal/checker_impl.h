#pragma once

// The checker's own declarations, shared by its parts (checker*.cpp); not for the rest of the
// interpreter, which sees only checker.h.

#include "builtins.h"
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

namespace rowswap::pascal::checker {

struct CheckError {
    Diagnostic d;
};

// A type's name, for messages: «целое».
const char* TypeName(ValueType t);
// A value of the type, for messages: «нельзя присвоить строку».
const char* TypeAccusative(ValueType t);
// The standard functions of the system unit, for the message about an unknown one.
std::string StandardFunctionList();
// Messages given in more than one place (checker_messages.cpp).
std::string FunctionArguments(const std::string& name, const std::string& wanted,
                              std::size_t given);
std::string UsesNeeded(const std::string& name, const StandardName& standard);
std::string ConstToVar(const std::string& name, const std::string& param);
std::string CharIndexNotInteger(ValueType t);
std::string EmptyCaseRange(const std::string& from, const std::string& to);

// Whether two file variables are of one type: both text, or files of the same records.
inline bool SameFileType(const Variable& a, const Variable& b) {
    if (!a.fileOf || !b.fileOf) {
        return !a.fileOf && !b.fileOf;
    }
    const Variable& x = *a.fileOf;
    const Variable& y = *b.fileOf;
    return x.type == y.type && x.record == y.record && x.enumType == y.enumType &&
           x.maxLength == y.maxLength && x.ranged == y.ranged && x.from == y.from && x.to == y.to;
}

inline bool IsText(ValueType t) {
    return t == ValueType::String || t == ValueType::Char;
}

// Whether a value of type `v` may be stored where a `t` is expected.
inline bool Assignable(ValueType t, ValueType v) {
    return t == v || (t == ValueType::Real && v == ValueType::Integer) ||
           (t == ValueType::String && v == ValueType::Char);
}

// `e` becomes `base + 1` or `base - 1` (op), at `range`.
void PlusOrMinusOne(Expr& e, std::unique_ptr<Expr> base, Op op, const SourceRange& range);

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
    void Run();

private:
    Scope& Current() { return routine_ >= 0 ? local_ : global_; }
    // Free Pascal's integer in {$mode fpc} and {$mode tp} is 16-bit.
    bool ShortInteger() const { return tree_.mode == Mode::Fpc || tree_.mode == Mode::Tp; }
    // The program's cells, or the frame of the routine being declared.
    std::uint64_t& Cells() { return routine_ >= 0 ? frame_ : cells_; }
    template <typename F> Value Guard(const Expr& e, F&& f) {
        try {
            return f();
        } catch (const OperationError& error) {
            Fail(e.range.line, e.range.column, error.message);
        }
    }

    // checker.cpp — the driver: the declarations and the body in order, and what a name means where
    // it is used.
    const Variable& VariableAt(bool local, int index, int owner = -1) const;
    const Variable& VariableOf(const Expr& e) const;
    Meaning Lookup(const std::string& lower) const;
    [[noreturn]] void Fail(int line, int column, std::string message);
    static bool IsStandardName(const std::string& lower);
    void Declare(const std::string& name, int line, int column);
    std::string Suggestion(const std::string& name) const;
    [[noreturn]] void Undeclared(const Expr& e);
    int AddSite(Stmt& s, StepKind kind, int loop);
    int AddLoop(Loop::Kind kind, int first, int last, int header, int parent);

    // checker_messages.cpp — words for messages: types, routines and places named as a message says
    // them.
    std::string RoutineWhere() const;
    std::string InRoutine() const;
    std::string MembersName(const Expr& e) const;
    std::string EnumName(int index) const;
    static std::string StringTypeText(int maxLength);
    std::string IntegerTypeText(bool ranged, std::int64_t from, std::int64_t to) const;
    static const char* PascalType(ValueType t);
    std::string Shape(const Variable& v) const;
    static std::string IntegerTypeName(bool ranged, std::int64_t from, std::int64_t to);
    static std::string ReadOnlyToVar(const std::string& name, const std::string& param);

    // checker_constants.cpp — constants: their values folded, and typed constants' and variables'
    // initial values.
    void Constant(ConstDecl& c);
    void SetConstant(ConstDecl& c);
    std::optional<std::string> FoldSet(const Expr& e);
    std::optional<Value> Fold(const Expr& e);
    int ConstantInteger(Expr& e, const char* what, bool* isChar = nullptr);
    static std::optional<std::pair<std::int64_t, std::int64_t>>
    SmallIntegerRange(const std::string& base);
    void TypedConstant(ConstDecl& c);
    void InitialValues(int index, Initializer& init);
    Value InitialValue(const Variable& v, Expr& e);
    static std::optional<long double> Wide(const Expr& e);
    static bool IsConstant(const Expr& e);

    // checker_types.cpp — types and the memory layout: declared types resolved to shapes, variables
    // placed.
    Variable ResolveType(TypeSpec& t);
    Variable TypedFile(TypeSpec& t);
    SetMembers SetDeclaration(TypeSpec& of);
    Variable EnumDeclaration(const TypeSpec& t);
    Variable ArrayOfArrays(TypeSpec& t, const Variable& row);
    int RecordDeclaration(TypeSpec& t);
    void OwnNameAsType(const Token& name, const TypeSpec& t, bool isType);
    void TypeDeclaration(TypeDecl& d);
    int Place(Variable v, const Token& name);
    void VariableDeclaration(VarDecl& d);
    static bool SameShape(const Variable& a, const Variable& b);
    static bool SameValues(const Variable& a, const Variable& b);
    static int IntegerKind(std::int64_t low, std::int64_t high);

    // checker_routines.cpp — procedure and function declarations: parameters, locals, nesting and
    // forward.
    Variable Parameter(const ParameterDecl& group, const Token& name);
    void RoutineDeclaration(RoutineDecl& d);
    static const Token& ParameterToken(const RoutineDecl& d, int k);

    // checker_expressions.cpp — expressions: names, elements, operators and their types.
    void SameEnum(int wanted, const Expr& value, int line, int column, const std::string& what);
    std::optional<std::pair<std::int64_t, std::int64_t>> DeclaredRange(const Expr& a) const;
    void UnsignedNot(Expr& e);
    void Expression(Expr& e);
    void Name(Expr& e, bool wholeRecord);
    void Element(Expr& e, bool wholeRecord);
    void StringIndex(Expr& e, const Meaning& m);
    void EnumBinary(const Expr& e);
    void ShiftWidth(Expr& e);
    void TextBinary(Expr& e);
    void Binary(Expr& e);
    static bool RealOperation(const Expr& e);
    static int Registers(const Expr& e);
    static bool HasEffect(const Expr& e);

    // checker_sets.cpp — sets: literals, operators, in, include and exclude, for-in over a set.
    static void SetShape(Expr& e, const SetMembers& m);
    static bool SameMembers(const Expr& a, const Expr& b);
    void SetLiteral(Expr& e);
    void SetBinary(Expr& e);
    void SetAssignable(const Expr& target, const Expr& value, int line, int column,
                       const std::string& what);
    void ForInSet(Stmt& s, int loop);
    bool IsSetValue(const Expr& e) const;
    void ForInItems(Stmt& s, int loop);
    void IncludeStatement(Stmt& s, int loop, bool include);
    void InSet(Expr& e);

    // checker_records.cpp — records: fields, with, whole records assigned and passed.
    int FindField(int record, const std::string& lower) const;
    bool WithField(Expr& e);
    void FieldAccess(Expr& e);
    void FieldShape(Expr& e, int record, int index);
    [[noreturn]] void RecordCallValue(const Expr& call);
    [[noreturn]] void WholeRecord(const Expr& e, const std::string& shown, int record);
    void RecordArgument(Expr& a, const Variable& param, const std::string& who);
    void RecordAssignment(Stmt& s, int loop);
    void With(Stmt& s, int loop);

    // checker_statements.cpp — statements: assignments, conditions, loops and case.
    void OwnForVariable(const Expr& v);
    bool IsForVariable(const Expr& e) const;
    void Condition(Expr& e, const char* where);
    void Target(Expr& e, const char* verb);
    void Statement(Stmt& s, int loop);
    void StatementOf(Stmt& s, int loop);
    void StringCase(Stmt& s);
    void Case(Stmt& s, int loop);
    void IntegerLabel(Stmt& s, CaseLabel& label);

    // checker_dynamic.cpp — dynamic arrays: their cells, SetLength, length, low and high, and
    // whole arrays assigned.
    std::uint32_t GlobalDynamicCount() const;
    Variable DynamicType(TypeSpec& t);
    std::unique_ptr<Expr> DynamicLength(const Meaning& m, const std::string& name,
                                        SourceRange range) const;
    void DynamicBound(Expr& e, const Meaning& m, const std::string& lower);
    const Variable& DynamicTarget(Expr& a, const std::string& what, bool changes = true);
    bool AbcArrayStatement(Stmt& s, int loop, const std::string& lower);
    void SetLengthStatement(Stmt& s, int loop);
    bool DynamicName(const Expr& e) const;
    bool Row(Expr& e);
    void DynamicAssignment(Stmt& s, int loop);
    static bool SameElements(const Variable& a, const Variable& b);

    // checker_calls.cpp — calls: of the program's own routines and their arguments, and call
    // statements.
    void Call(Expr& e);
    const Variable* ArrayArgument(const Expr& a) const;
    void UserCall(Expr& e, int index, bool asValue);
    void Argument(Expr& a, const Variable& param, const Routine& r);
    void WideVarArgument(const Expr& a, const Variable& param, const std::string& who);
    void CallStatement(Stmt& s, int loop);
    [[noreturn]] void UnknownCall(const Stmt& s);

    // checker_builtins.cpp — the standard routines: crt, input, math, sysutils, low and high,
    // strings and files.
    static std::optional<Builtin> StandardFunction(const std::string& lower, StandardKind kind);
    void RefuseUnsupportedCrt(const Expr& e, const std::string& lower);
    void InputCall(Expr& e, Builtin b);
    void MathCall(Expr& e, Builtin b);
    void SysutilsCall(Expr& e, Builtin b);
    std::optional<Variable> OrdinalType(const std::string& lower) const;
    void OpenBound(Expr& e, const Meaning& m, const std::string& lower);
    Variable BoundType(const Expr& a, const Meaning& m, bool high);
    void Bound(Expr& e, const std::string& lower);
    void TextCall(Expr& e, Builtin b);
    void StringProcedure(Stmt& s, int loop);
    void RefuseFileRoutine(const Expr& e, const std::string& lower);
    void RefuseTypeCast(const Expr& e, const std::string& lower);
    void FillCharStatement(Stmt& s, int loop);
    bool ArrayAssignment(Stmt& s, int loop);
    bool FileArgument(Expr& e);
    // The typed file (file of T) a file argument names, or null for a text file.
    const Variable* TypedFileOf(const Expr& file) const;
    void TypedRead(Stmt& s, const Variable& file);
    void TypedWrite(Stmt& s, const Variable& file);
    void FileProcedure(Stmt& s, int loop, const StandardName& standard);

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
    bool callWholeArray_ = false;          // or a whole dynamic array
    std::uint8_t checks_ = kDefaultChecks; // of the statement being checked
    std::set<int> readOnly_;  // the typed constants declared under {$J-}: global variables
    std::uint64_t cells_ = 0; // the program's
    std::uint32_t globalDynamic_ = kGlobalDynamicCells; // cells for each global dynamic array
    std::uint64_t frame_ = 0;                           // the routine's being checked
};

} // namespace rowswap::pascal::checker
