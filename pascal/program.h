#pragma once

#include "builtins.h"
#include "diagnostic.h"
#include "dialect.h"
#include "typed_files.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rowswap::pascal {

struct ProgramTree; // the checked syntax tree, private to the interpreter
class StringStore;  // the texts of string values (trace.h)

// The type of a variable or constant.
// A char is kept as its code (0 … 255), a string as its text in the run's StringStore.
// A set is kept as the bits of its members (bit k of byte k / 8 ... see sets.h), as a string.
enum class ValueType : std::uint8_t { Integer, Real, Boolean, String, Char, Set };

// The members a set may hold: numbers low … high (within 0 … 255, as in Free Pascal) of
// integers, chars or booleans, or an enumeration's values (enumType).
struct SetMembers {
    ValueType type = ValueType::Integer;
    int low = 0, high = 255;
    int enumType = -1;
};

// How a parameter receives its argument: a copy (value), the caller's variable itself (var), or
// a value the routine may not change (const; arrays given as const are not copied).
enum class Passing : std::uint8_t { None, Value, Var, Const };

// The most dimensions an array may have: array[1..n, 1..m, 1..k] of T (a field of a record, two).
inline constexpr int kMaxDimensions = 3;

// A field of a record type and where its cells lie from the record's first cell: a scalar has
// one, an array one per element in row order.
struct Field {
    std::string name; // as declared
    ValueType type = ValueType::Integer;
    int dimensions = 0; // 0 for a scalar, 1 or 2 for an array (a 3-D one is refused in a field)
    int low[2] = {0, 0};
    int high[2] = {0, 0};
    std::uint32_t offset = 0;
    std::uint32_t cellCount = 1;
    int line = 0;
    bool ranged = false; // a subrange of integer: the values it may hold
    std::int64_t from = 0, to = 0;
    int maxLength = 255; // a string: the most bytes it holds (string[N])
    int enumType = -1;   // an enumeration: into Program::enums
    SetMembers members;  // a set

    int Extent(int d) const { return high[d] - low[d] + 1; }
};

// An enumeration, type TDay = (mon, tue, wed): its values' names; a value is kept as its
// number from 0 (ord), and its variables are ranged 0 … count - 1.
struct EnumType {
    std::string name; // as declared in the type section, or "" for one written in place
    std::vector<std::string> names;
};

// A record type: its fields in the order declared, laid out one after another.
struct RecordType {
    std::string name; // as declared in the type section, or "record" for one written in place
    std::vector<Field> fields;
    std::uint32_t size = 0; // cells
    int line = 0;

    // The field that holds the cell `offset` cells from the record's first.
    const Field& FieldAt(std::uint32_t offset) const;
};

// A declared variable and where its values lie in the program's memory: a scalar has one cell,
// an array one per element in row order (the last index runs fastest). A routine's parameters
// and locals lie in its frame: their firstCell counts from the frame's first cell.
struct Variable {
    std::string name; // as declared
    ValueType type = ValueType::Integer;
    int dimensions = 0; // 0 for a scalar, 1 … kMaxDimensions for an array
    int low[3] = {0, 0, 0};
    int high[3] = {0, 0, 0};
    std::uint32_t firstCell = 0;
    std::uint32_t cellCount = 1;
    int line = 0;       // where it is declared
    int namedType = -1; // the type declaration it was declared with, or -1
    // A subrange of integer (1..10), or an array of one: the values its cells may hold.
    // int64, cardinal, longword and qword are ranged too, with their ranges past 32 bits.
    bool ranged = false;
    std::int64_t from = 0, to = 0;
    Passing passing = Passing::None; // parameters only
    // A var parameter, or a const array: its one cell holds the number of the caller's cell
    // (for an array, of its first element) instead of a value.
    bool reference = false;
    bool result = false; // the value a function hands back (named as the function)
    // A record, or an array of records: the record type (into Program::records), each element
    // taking its size in cells; type is then unused, each field has its own.
    int record = -1;
    int maxLength = 255;                       // a string: the most bytes it holds (string[N])
    bool charIndex[3] = {false, false, false}; // an array indexed by char: array['a'..'z']
    int enumType = -1;  // an enumeration (or an array of one): Program::enums
    SetMembers members; // a set (or an array of sets)
    // An open array parameter (array of T): it stands for the caller's array, indexed from 0;
    // the routine's variable highVar, high(a), holds its last index in each call.
    bool open = false;
    int highVar = -1;
    // A text file (text, TextFile): its cell holds, as a string, what the memory view shows of
    // it («in.txt: чтение, строка 3»); the run keeps the file itself (text_files.h).
    bool file = false;
    // A typed file (file of T): how its records lie in the file, and T itself.
    std::shared_ptr<const FileLayout> fileLayout;
    std::shared_ptr<const Variable> fileOf;
    bool openString = false; // a var string parameter declared under {$P+}: takes any length
    // A dynamic array (array of T): its first cell holds its length, the `capacity` elements'
    // cells after it its elements from index 0 (those past the length unused). high[0] is
    // capacity - 1; the length is known only at run time (SetLength).
    // An array of arrays (array of array of T, dimensions 2): its first cell holds the number
    // of rows, then each of `capacity` rows takes rowCapacity + 1 cells, its length first
    // (length(m[i])), then its elements; high[1] is rowCapacity - 1.
    bool dynamic = false;
    std::uint32_t capacity = 0;
    std::uint32_t rowCapacity = 0;

    int Extent(int d) const { return high[d] - low[d] + 1; }
};

// Whether the cell `offset` cells from a dynamic array's first holds a length: its own, or of a
// row of an array of arrays.
inline bool IsDynamicLength(const Variable& v, std::uint32_t offset) {
    return v.dynamic && !v.reference &&
           (offset == 0 || (v.dimensions == 2 && (offset - 1) % (v.rowCapacity + 1) == 0));
}

// The most elements a dynamic array may hold: a local one of a procedure or function (each call
// lays out that many cells), and all global ones together (split among them).
inline constexpr std::uint32_t kLocalDynamicCells = 1000;
inline constexpr std::uint32_t kGlobalDynamicCells = 200000;

// A cell that starts with a value: of a typed constant or a variable declared with an initial
// value (x: integer = 1). The value's bits as in Value (trace.h).
struct InitialCell {
    std::uint32_t cell = 0; // a global cell, or for a routine's variable its place in the frame
    std::uint64_t bits = 0;
};
// An index of an array as the program writes it: 5, or for an array indexed by chars 'a'.
std::string IndexText(const Variable& v, int d, std::int64_t index);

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
    Return,    // the end of a procedure or function, or exit: the call returns
    Break,     // break: the innermost loop ends
    Continue,  // continue: the innermost loop goes on to its next turn
    Halt,      // halt, or exit in the main program: the run ends
    Case,      // case ... of: the selector is worked out and a branch chosen
    With,      // with r do: the record it names is chosen, once
};

// A place where a step stands: a statement, a loop header or a condition.
struct StepSite {
    SourceRange range;
    StepKind kind = StepKind::Assign;
    int loop = -1;    // the innermost loop that contains it (for a loop's header: that loop), or -1
    int routine = -1; // the procedure or function it belongs to, or -1 for the main program
    Procedure procedure =
        Procedure::None; // the standard procedure it calls: crt's, strings', files'
};

// A for, while or repeat loop: the lines it spans, from its first line to its last.
struct Loop {
    enum class Kind : std::uint8_t { For, While, Repeat };
    Kind kind = Kind::For;
    int firstLine = 0;
    int lastLine = 0;
    int headerLine = 0;           // for and while: the header; repeat: the line of until
    int variable = -1;            // for: the control variable (a local one of the routine, when
    bool variableIsLocal = false; // variableIsLocal)
    int parent = -1;              // the loop around it, or -1
    bool overSet = false;         // for c in s: the variable takes the set's members
    bool overItems = false; // with overSet: a dynamic array's elements or a string's characters
    int routine = -1;       // the procedure or function it belongs to, or -1 for the main program
};

// The most procedures and functions a program may declare (a program of kMaxSourceBytes has room
// for fewer).
inline constexpr int kMaxRoutines = 8000;

// A procedure or function: its parameters, result and locals, laid out in a frame that each call
// gets anew on top of the memory.
struct Routine {
    std::string name; // as declared
    bool function = false;
    ValueType result = ValueType::Integer; // functions
    int line = 0;                          // of the heading
    // The parameters first, then a function's result, then the locals.
    std::vector<Variable> variables;
    int parameterCount = 0;
    int resultVariable = -1; // into variables, for functions
    std::uint32_t frameSize = 0;
    int endSite = -1;                 // the step at its end: the return
    std::vector<InitialCell> initial; // its locals' initial values, set anew at each call

    bool HasResult() const { return resultVariable >= 0; }
};

// An active call: the routine and the first cell of its frame.
struct Frame {
    std::uint32_t routine = 0;
    std::uint32_t base = 0;
};

// A program that compiled: its variables, the places that can be steps, its loops.
class Program {
public:
    Program();
    ~Program();
    Program(Program&&) noexcept;
    Program& operator=(Program&&) noexcept;

    std::string name; // after `program`, or empty
    Dialect dialect = Dialect::FreePascal;
    std::vector<std::string> lines; // the source text, one entry per line
    // The lines {$ifdef} and its kin leave out, first and last of each stretch, in order.
    std::vector<std::pair<int, int>> leftOut;
    std::vector<Variable> variables; // the global ones, in the order declared
    std::vector<Routine> routines;   // in the order declared
    std::vector<RecordType> records; // the record types, in the order declared
    std::vector<EnumType> enums;     // the enumerations, in the order declared
    std::vector<StepSite> sites;
    std::vector<Loop> loops;
    std::uint32_t cellCount = 0;
    bool readsInput = false;          // whether it has read or readln
    std::vector<InitialCell> initial; // the global cells that start with a value, in order
    // The texts of the strings among the initial values (of globals and locals).
    std::shared_ptr<StringStore> initialStrings;

    // The global variable that owns a memory cell, and the cell's indices within it.
    const Variable& VariableOf(std::uint32_t cell) const;
    // "i", "A[2, 3]", "a[-1]".
    std::string CellName(std::uint32_t cell) const;
    // The same for any cell, given the calls active when it was used (cells above the global
    // ones belong to the frame with the highest base not above them).
    const Variable& VariableOf(std::uint32_t cell, std::span<const Frame> frames) const;
    std::string CellName(std::uint32_t cell, std::span<const Frame> frames) const;
    // The type of a cell's value: its variable's, or in a record its field's.
    ValueType CellType(std::uint32_t cell) const;
    ValueType CellType(std::uint32_t cell, std::span<const Frame> frames) const;
    // The enumeration a cell's value belongs to (into enums), or -1.
    int CellEnum(std::uint32_t cell, std::span<const Frame> frames = {}) const;

    // The cells of one element of a variable: 1, or a record's size.
    std::uint32_t Stride(const Variable& v) const;
    // The index into `frames` of the call a cell belongs to, or -1 for a global cell.
    int FrameOf(std::uint32_t cell, std::span<const Frame> frames) const;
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
// The dialect is the one the program's own marks tell unless the user chose one.
CompileResult Compile(std::string_view text, DialectChoice dialect = DialectChoice::Auto);

} // namespace rowswap::pascal
