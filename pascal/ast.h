#pragma once

#include "builtins.h"
#include "lexer.h"
#include "program.h"
#include "trace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The syntax tree: what the parser builds and the checker completes with names resolved, types
// and memory places. Every node keeps where it stands in the source.
namespace rowswap::pascal {

enum class Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    RealDiv,
    Div,
    Mod,
    And,
    Or,
    Xor,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Neg,
    Plus,
    Not,
    Range, // a..b inside [ ]: only as an item of InSet
    // shl, shr as the parser reads them; the checker chooses the width of the left side:
    // 64 bits (a constant, an expression, int64), 32 bits of a longint's sign (integer, byte,
    // a subrange) or 32 bits without a sign (cardinal). The count is taken modulo the width.
    Shl,
    Shr,
    Shl32,
    Shr32,
    Shl32U,
    Shr32U,
    ShlQ, // of a qword: 64 bits without a sign, past int64's range an error
    In,   // x in s with a set that is not written out: args x and the set (sets.cpp)
};

struct Expr {
    enum class Kind : std::uint8_t {
        Literal,  // a number, a string, true or false, or a folded constant
        Name,     // an identifier before the checker: a constant or a variable
        Variable, // a scalar variable (after the checker)
        Element,  // an array element: args are the indices
        Unary,
        Binary,
        Call,   // a built-in function, or a procedure or function of the program (routine >= 0)
        Field,  // a field of a record: owner.name, owner.name[i] (args: the field's indices)
        CharAt, // s[i] of a string: args are the string (a Variable or Element) and the index
        // x in [a, b..c]: args are x, then the set's items: a value, or a range as a Binary
        // node of op Range holding its two ends.
        InSet,
        // [a, b..c] where a set is wanted (s := ['a'..'z']): args the items as for InSet.
        SetLiteral,
    };
    Kind kind = Kind::Literal;
    ValueType type = ValueType::Integer;
    Op op = Op::Add;
    Builtin builtin = Builtin::Abs;
    SourceRange range;
    int opLine = 0, opColumn = 0; // where the operator stands (Unary, Binary)
    int depth = 1;                // of the tree of binary operators below it
    std::string name;             // Name, Variable, Element, Call: as written
    int variable = -1;            // Variable, Element: into the global variables, or when
    bool local = false;           // local, into the variables of the routine being run
    int frameRoutine = -1;        // local to an enclosing routine (of a nested one): that one
    int routine = -1;             // Call of the program's own procedure or function
    Value value;                  // Literal
    std::string text;             // Literal strings
    // Free Pascal's real types beside double. Extended (wide): a real constant a single does not
    // hold exactly (0.1), pi, sin, cos, arctan, exp, ln, frac, int, random, a standard function
    // of a constant or of an integer, and arithmetic and comparisons with any of them: worked out
    // in extended precision, printed with 21 digits. Literal: that value (wide set); Unary,
    // Binary, Call: worked out in extended precision (wide set). Single: a constant a single
    // holds exactly (0.5), and arithmetic of such constants with integers: worked out exactly
    // here (Free Pascal works it out in single precision), printed in single's form.
    long double wideValue = 0;
    bool wide = false;
    bool single = false;
    std::vector<std::unique_ptr<Expr>> args;
    // Field: the record it belongs to (p, a[i]), or none inside with, where withLevel says which
    // with's record (counted from the outermost with of the routine or the main program).
    // variable and local then name the variable that holds the record.
    std::unique_ptr<Expr> owner;
    int field = -1;
    int withLevel = -1;
    int recordType = -1; // Variable, Element: a whole record, of this type (Program::records)
    bool list = false;   // Call: its arguments after the first were written in brackets
    bool row = false;    // Element of an array of arrays with one index: the row m[i] whole
    int enumType = -1;   // a value of an enumeration (into Program::enums)
    // A set (type Set): the type of its members, or with anyMember the empty [] that fits
    // every set; enumType then names their enumeration.
    ValueType member = ValueType::Integer;
    bool anyMember = false;
    // succ, pred of a byte, word, shortint, smallint or subrange: the values of its type, which
    // the result must keep to (from > to: none such).
    std::int64_t from = 0, to = -1;
    // Binary on reals: the right operand is worked out first, as Free Pascal's code does when
    // it needs more registers than the left (f(1) - f(2) * f(3) calls f(2), f(3), then f(1)).
    bool rightFirst = false;
};

// input and output named as files: the values of their Literal.
inline constexpr std::int64_t kStandardInput = -1;
inline constexpr std::int64_t kStandardOutput = -2;

struct WriteArg {
    std::unique_ptr<Expr> value;
    std::unique_ptr<Expr> width;
    std::unique_ptr<Expr> decimals;
    bool array = false; // PascalABC.NET's write of a whole dynamic array: [1,2,3]
};

struct Stmt;

// One value or range of a case branch: its bounds as written and as worked out.
struct CaseLabel {
    std::unique_ptr<Expr> low;
    std::unique_ptr<Expr> high; // a range low..high, or none
    std::int64_t from = 0, to = 0;
    std::string fromText, toText; // of a case on a string
    int branch = 0;               // into the case statement's body
};

struct Stmt {
    enum class Kind : std::uint8_t {
        Empty,
        Compound,
        Assign,
        If,
        For,
        While,
        Repeat,
        Inc,
        Dec,
        Randomize,
        Write,
        Read,
        Call, // a call of the program's own procedure (or a function, its result unused)
        Exit, // exit, or exit(value) in a function
        Break,
        Continue,
        Halt, // halt, halt(code), or exit in the main program
        Case,
        Crt,        // clrscr, delay, gotoxy, textcolor, textbackground (`procedure`; arguments)
        With,       // with r1, r2 do: records, then body the statement
        Strings,    // delete, insert, str, val (`procedure`; arguments the arguments)
        Files,      // assign, reset, rewrite, append, close, flush (`procedure`; file, arguments)
        Unresolved, // a name, with or without arguments: the checker settles what it calls
        SetLength,  // SetLength(a, n): target the dynamic array, value its new length
    };
    Kind kind = Kind::Empty;
    SourceRange range;            // the step's part: the statement, or its header or condition
    int site = -1;                // into Program::sites, for statements that are steps
    int loop = -1;                // For, While, Repeat: into Program::loops
    std::unique_ptr<Expr> target; // Assign, Inc, Dec, For (the control variable); Call: the call
    std::unique_ptr<Expr> value;  // Assign; If, While, Repeat: the condition; For: the start;
                                  // Inc, Dec: the amount (or none); Exit: the value (or none)
    std::unique_ptr<Expr> limit;  // For: the final value
    bool downto = false;
    bool overSet = false;   // for v in s do: value the set, no limit
    bool overItems = false; // for v in a do with a dynamic array or a string: value it (overSet)
    bool newline = false;   // writeln, readln
    bool typedFile = false; // Read, Write: of a typed file (file of T), a record a value
    std::vector<WriteArg> writeArgs;
    // Read: the variables read into; Crt, Strings, Files: the standard procedure's arguments
    // (Files: after the file).
    std::vector<std::unique_ptr<Expr>> arguments;
    std::vector<std::unique_ptr<Expr>> records; // With: the records, the outermost first
    std::vector<std::unique_ptr<Stmt>> body;    // Compound, Repeat: the statements; If: then, else;
                                                // For, While: the body
    int firstLine = 0;                          // Repeat: the line of repeat, where the loop begins
    int lastLine = 0;                      // the statement's last line (loops: for their colouring)
    int assignLine = 0, assignColumn = 0;  // Assign: where := stands
    Procedure procedure = Procedure::None; // Crt, Strings, Files: the standard procedure called
    // SetLength: the dialect's new array it makes (arrnew, arrfill, arrrandom, arr; arguments
    // the values), or empty for SetLength itself and b := a.
    std::string maker;
    std::vector<CaseLabel> labels;        // Case: the branches' values (value: the selector)
    bool caseElse = false;                // Case: the last of body is the else part
    std::uint8_t checks = kDefaultChecks; // the switches ({$R-}, {$B+}) where it begins
    // Read, Write, Files: the text file named first (a Variable, or a Literal of kStandardInput
    // or kStandardOutput), or none for the standard input and output.
    std::unique_ptr<Expr> file;
    // Strings, fillchar: the value of each of the variable's cells, from its first.
    std::vector<Value> fill;
};

// An initial value as written: one value, or for an array a list in brackets, a list of lists
// for two dimensions.
struct Initializer {
    int line = 0, column = 0;
    std::unique_ptr<Expr> value;    // a scalar's
    std::vector<Initializer> items; // an array's (value empty)
};

struct TypeSpec;

struct ConstDecl {
    std::string name;
    std::string lower;
    int line = 0, column = 0;
    std::unique_ptr<Expr> value;
    // A typed constant, const N: integer = 5: a variable with an initial value (init).
    std::shared_ptr<TypeSpec> type;
    std::unique_ptr<Initializer> init;
    bool writable = true; // a typed constant declared under {$J+}
};

struct TypeSpec;

// Names of fields of one type in a record: mark, age: integer.
struct FieldDecl {
    std::vector<Token> names;
    std::shared_ptr<TypeSpec> type;
};

struct TypeSpec {
    int line = 0, column = 0;
    bool record = false; // record ... end: its fields (base empty), or an array of it
    std::vector<FieldDecl> fields;
    std::string base;     // integer, longint, real, boolean or a declared type's name (lower case)
    std::string baseText; // as written
    int baseLine = 0, baseColumn = 0;
    // An array's bounds; a bound given by a subrange type's name (array[TIdx]) has no second.
    std::vector<std::pair<std::unique_ptr<Expr>, std::unique_ptr<Expr>>> bounds;
    std::unique_ptr<Expr> from, to;   // a subrange, 1..10: its bounds (base empty)
    std::unique_ptr<Expr> length;     // string[N]: N
    std::vector<Token> enumNames;     // an enumeration, (mon, tue, wed): its values (base empty)
    std::shared_ptr<TypeSpec> setOf;  // set of …: the members' type (base empty)
    std::shared_ptr<TypeSpec> fileOf; // file of …: the records' type (base empty)
    bool openArray = false; // a parameter's array of T: any array of T, its length at run time
    // A variable's or a type's array of T, its length set by SetLength: T.
    std::shared_ptr<TypeSpec> dynamicOf;
};

struct VarDecl {
    std::vector<Token> names;
    std::shared_ptr<TypeSpec> type;    // shared by the names of one declaration
    std::unique_ptr<Initializer> init; // x: integer = 1 (one name only)
};

struct TypeDecl {
    Token name;
    std::shared_ptr<TypeSpec> type;
};

enum class DeclKind : std::uint8_t { Constant, Variable, Type, Routine };

// Constants and variables, of the program or of a routine, in the order written.
struct Declarations {
    std::vector<ConstDecl> constants;
    std::vector<VarDecl> variables;
    std::vector<std::pair<DeclKind, std::size_t>> order; // the kind and the index in its list
};

struct ParameterDecl {
    std::vector<Token> names;
    Passing passing = Passing::Value;
    std::shared_ptr<TypeSpec> type; // a type's name only
};

struct RoutineDecl {
    Token heading; // procedure or function
    Token name;
    bool function = false;
    std::vector<ParameterDecl> parameters;
    std::shared_ptr<TypeSpec> result; // functions
    bool forward = false;
    Declarations locals;
    std::unique_ptr<Stmt> body;
    Token end; // the body's end
};

struct ProgramTree {
    Declarations globals; // their order lists types and routines too
    std::vector<TypeDecl> types;
    std::vector<RoutineDecl> routines; // as written: a forward heading and its body apart
    std::vector<const Stmt*> bodies;   // by Program::routines: each one's begin ... end
    std::unique_ptr<Stmt> body;        // the main begin ... end
    int endLine = 0;
    bool usesCrt = false;  // uses crt
    bool usesMath = false; // uses math
    bool usesSysutils = false;
    Mode mode = Mode::ObjFpc; // {$mode}
    bool abc = false;         // written in PascalABC.NET: its formats for reals and booleans
};

} // namespace rowswap::pascal
