#pragma once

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
};

enum class Builtin : std::uint8_t { Abs, Sqr, Sqrt, Odd, Trunc, Round, Random };

struct Expr {
    enum class Kind : std::uint8_t {
        Literal,  // a number, a string, true or false, or a folded constant
        Name,     // an identifier before the checker: a constant or a variable
        Variable, // a scalar variable (after the checker)
        Element,  // an array element: args are the indices
        Unary,
        Binary,
        Call, // a built-in function
    };
    Kind kind = Kind::Literal;
    ValueType type = ValueType::Integer;
    Op op = Op::Add;
    Builtin builtin = Builtin::Abs;
    SourceRange range;
    int opLine = 0, opColumn = 0; // where the operator stands (Unary, Binary)
    int depth = 1;                // of the tree of binary operators below it
    std::string name;             // Name, Variable, Element, Call: as written
    int variable = -1;            // Variable, Element
    Value value;                  // Literal
    std::string text;             // Literal strings
    std::vector<std::unique_ptr<Expr>> args;
};

struct WriteArg {
    std::unique_ptr<Expr> value;
    std::unique_ptr<Expr> width;
    std::unique_ptr<Expr> decimals;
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
        Unsupported, // a call of something outside the subset; the checker reports it
    };
    Kind kind = Kind::Empty;
    SourceRange range;            // the step's part: the statement, or its header or condition
    int site = -1;                // into Program::sites, for statements that are steps
    int loop = -1;                // For, While, Repeat: into Program::loops
    std::unique_ptr<Expr> target; // Assign, Inc, Dec, For (the control variable)
    std::unique_ptr<Expr> value;  // Assign; If, While, Repeat: the condition; For: the start;
                                  // Inc, Dec: the amount (or none)
    std::unique_ptr<Expr> limit;  // For: the final value
    bool downto = false;
    bool newline = false; // writeln, readln
    std::vector<WriteArg> writeArgs;
    std::vector<std::unique_ptr<Expr>> readArgs;
    std::vector<std::unique_ptr<Stmt>> body; // Compound, Repeat: the statements; If: then, else;
                                             // For, While: the body
    int lastLine = 0;                     // the statement's last line (loops: for their colouring)
    int assignLine = 0, assignColumn = 0; // Assign: where := stands
    std::string unsupported;              // Unsupported: the name called
};

struct ConstDecl {
    std::string name;
    std::string lower;
    int line = 0, column = 0;
    std::unique_ptr<Expr> value;
};

struct TypeSpec {
    int line = 0, column = 0;
    std::string base; // integer, longint, real, boolean (lower case)
    int baseLine = 0, baseColumn = 0;
    std::vector<std::pair<std::unique_ptr<Expr>, std::unique_ptr<Expr>>> bounds;
};

struct VarDecl {
    std::vector<Token> names;
    std::shared_ptr<TypeSpec> type; // shared by the names of one declaration
};

struct ProgramTree {
    std::vector<ConstDecl> constants;
    std::vector<VarDecl> variables;
    // Both kinds in the order written: a constant (true) or a variable declaration, by index.
    std::vector<std::pair<bool, std::size_t>> order;
    std::unique_ptr<Stmt> body; // the main begin ... end
    int endLine = 0;
};

} // namespace rowswap::pascal
