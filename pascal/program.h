#pragma once

#include "diagnostic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowswap::pascal {

struct ProgramTree; // the checked syntax tree, private to the interpreter

// The type of a variable or constant.
enum class ValueType : std::uint8_t { Integer, Real, Boolean, String };

// A declared variable and where its values lie in the program's memory: a scalar has one cell,
// an array one per element in row order (the last index runs fastest).
struct Variable {
    std::string name; // as declared
    ValueType type = ValueType::Integer;
    int dimensions = 0; // 0 for a scalar, 1 or 2 for an array
    int low[2] = {0, 0};
    int high[2] = {0, 0};
    std::uint32_t firstCell = 0;
    std::uint32_t cellCount = 1;
    int line = 0; // where it is declared

    int Extent(int d) const { return high[d] - low[d] + 1; }
};

// A place in the source: from (line, column) up to but not including (endLine, endColumn).
struct SourceRange {
    int line = 0;
    int column = 0;
    int endLine = 0;
    int endColumn = 0;
};

// What a step does, as a kind of statement or loop header.
enum class StepKind : std::uint8_t {
    Assign,    // x := ...
    Call,      // inc, dec, randomize
    Write,     // write, writeln
    Read,      // read, readln
    If,        // the condition of if ... then
    ForHeader, // for ... do: on entry and after each pass
    While,     // the condition of while ... do
    Until,     // the condition of until
};

// A place where a step stands: a statement, a loop header or a condition.
struct StepSite {
    SourceRange range;
    StepKind kind = StepKind::Assign;
    int loop = -1; // the innermost loop that contains it (for a loop's header: that loop), or -1
};

// A for, while or repeat loop: the lines it spans, from its first line to its last.
struct Loop {
    enum class Kind : std::uint8_t { For, While, Repeat };
    Kind kind = Kind::For;
    int firstLine = 0;
    int lastLine = 0;
    int headerLine = 0; // for and while: the header; repeat: the line of until
    int variable = -1;  // for: the control variable
    int parent = -1;    // the loop around it, or -1
};

// A program that compiled: its variables, the places that can be steps, its loops.
class Program {
public:
    Program();
    ~Program();
    Program(Program&&) noexcept;
    Program& operator=(Program&&) noexcept;

    std::string name;                // after `program`, or empty
    std::vector<std::string> lines;  // the source text, one entry per line
    std::vector<Variable> variables; // in the order declared
    std::vector<StepSite> sites;
    std::vector<Loop> loops;
    std::uint32_t cellCount = 0;
    bool readsInput = false; // whether it has read or readln

    // The variable that owns a memory cell, and the cell's indices within it.
    const Variable& VariableOf(std::uint32_t cell) const;
    // "i", "A[2, 3]", "a[-1]".
    std::string CellName(std::uint32_t cell) const;
    // The loop of the main program that holds `loop` (itself when it is one), or -1.
    int OutermostLoop(int loop) const;
    // The variable with that name (any letter case), or -1.
    int FindVariable(std::string_view name) const;

    std::unique_ptr<ProgramTree> tree; // for the tracer
};

// The result of compiling: a program, or the first error.
struct CompileResult {
    bool ok = false;
    Program program;
    Diagnostic error;
};

// Compiles program text (UTF-8, LF line ends; see DecodeSource for files).
CompileResult Compile(std::string_view text);

} // namespace rowswap::pascal
