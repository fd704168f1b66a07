#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The standard names a program may use without declaring them, in one table: each routine's
// unit, its number of arguments, what it takes and gives, whether the name is reserved, and in
// which dialects it is known. The checker finds a name here, the tracer and the window's step
// words learn from the node which routine ran (Builtin, Procedure), never from its text.
namespace rowswap::pascal {

// The standard functions, on the call's node.
enum class Builtin : std::uint8_t {
    Abs,
    Sqr,
    Sqrt,
    Odd,
    Trunc,
    Round,
    Random,
    Sin,
    Cos,
    Arctan,
    Exp,
    Ln,
    Frac,
    Int,
    // The input (no argument): whether it has ended, whether its line has; the seek forms skip
    // blanks first.
    Eof,
    Eoln,
    SeekEof,
    SeekEoln,
    // Of a typed file: its records, and the number of the one the next read or write takes.
    FileSize,
    FilePos,
    // Of crt, on the input: the next character, and whether one is there to take.
    ReadKey,
    KeyPressed,
    // The code of the last I/O error under {$I-} (0: none); reading it clears it.
    IOResult,
    // Of the math unit.
    Tan,
    Log10,
    Log2,
    Ceil,
    Floor,
    Max, // of two arguments
    Min,
    Power,
    Arcsin, // the rest of math (math_unit.cpp), Arcsin … RadToDeg
    Arccos,
    Arctan2,
    Sign,
    Hypot,
    Cotan,
    Logn,
    DegToRad,
    RadToDeg,
    // on chars and strings (string_routines.cpp)
    Ord,
    Chr,
    Succ,
    Pred,
    Upcase,
    Lowercase,
    Length,
    Copy,
    Pos,
    Concat,
    // Of the sysutils unit (sysutils_unit.cpp), IntToStr … Format.
    IntToStr,
    StrToInt,
    FloatToStr,
    StrToFloat,
    Trim,
    TrimLeft,
    TrimRight,
    UpperCaseS,
    Format, // args: the format, then the values of its list [a, b, …]
};

// The standard procedures, on the statement that calls one and on its step.
enum class Procedure : std::uint8_t {
    None,
    // Read by the parser, each a statement of its own kind.
    Write,
    Writeln,
    Read,
    Readln,
    Inc,
    Dec,
    Randomize,
    Str,
    // Strings.
    Delete,
    Insert,
    Val,
    // Sets.
    Include,
    Exclude,
    // Leaving a routine, a loop or the program.
    Exit,
    Halt,
    Break,
    Continue,
    // Text files (assignfile and closefile are assign and close).
    Assign,
    Reset,
    Rewrite,
    Append,
    Close,
    Flush,
    // Typed files: the record the next read or write takes, and cutting the file there.
    Seek,
    Truncate,
    // Of crt.
    ClrScr,
    ClrEol,
    Delay,
    GotoXY,
    TextColor,
    TextBackground,
    CursorOn,
    CursorOff,
    Sound,
    NoSound,
    // fillchar(v, sizeof(v), b), settled by the checker: v's cells as its bytes b make them.
    FillChar,
    // b := a of two arrays alike, settled by the checker: a's cells copied into b's.
    CopyArray,
};

enum class StandardUnit : std::uint8_t { System, Crt, Math, Sysutils };

// What a standard name is, which tells the checker where a use of it is checked.
enum class StandardKind : std::uint8_t {
    Function,         // abs … concat: a value of its argument (random, copy, pos, concat: more)
    InputFunction,    // eof, eoln, seekeof, seekeoln, and crt's readkey, keypressed
    MathFunction,     // of math
    SysutilsFunction, // of sysutils
    Bound,            // low, high
    Procedure,        // a statement: write, inc, delete, assign, clrscr, exit …
    Refused,          // of crt, known and refused: wherex, window, textattr, bw40 …
    Constant,         // true, false
    Type,             // integer, longint, real, boolean
};

// What a routine takes.
enum class ArgumentRule : std::uint8_t {
    None,     // nothing
    Number,   // integers or reals
    Integer,  // integers
    Ordinal,  // an ordinal value: ord, succ, pred, chr's code
    Text,     // strings and chars
    Values,   // write, format: values of the simple types
    Variable, // variables it changes: read, inc, dec, str, val, delete, insert
    Set,      // a set variable and a member: include, exclude
    File,     // a text file variable (assign: and a name)
    Ordinals, // low, high: an ordinal type, a variable or an array
    Control,  // exit(value), halt(code): a value of its own
};

// What a function gives.
enum class ResultRule : std::uint8_t {
    None,       // a procedure
    OfArgument, // the argument's type, or a wider one (operations.cpp: BuiltinType)
    Integer,    // trunc, round, ord, length, pos, strtoint …
    Real,       // sqrt, sin, … and the math unit's reals
    Boolean,    // odd, eof, keypressed …
    Char,       // chr, upcase, readkey
    String,     // copy, concat, inttostr, format …
    OfType,     // low, high: of the type named
};

// Where a name is known: each dialect it is standard in.
enum class Dialects : std::uint8_t { FreePascal = 1, Abc = 2, Both = 3 };

struct StandardName {
    std::string_view name; // lower case
    StandardKind kind;
    StandardUnit unit = StandardUnit::System;
    std::int8_t minArguments = 0;
    std::int8_t maxArguments = 0; // -1: as many as written
    ArgumentRule arguments = ArgumentRule::None;
    ResultRule result = ResultRule::None;
    bool reserved = false; // a program may not declare a name of its own like it
    Dialects dialects = Dialects::Both;
    Builtin function = Builtin::Abs;       // the function kinds
    Procedure procedure = Procedure::None; // Procedure
    std::string_view refusedAs = {}; // Refused: «функция», «переменная» …
};

// Every standard name, in the order of the lists the messages give.
std::span<const StandardName> StandardNames();
// The standard name of that spelling (lower case), or nullptr.
const StandardName* FindStandard(std::string_view lower);
// A function's or a procedure's entry (for a procedure named twice, assign and assignfile, the
// first: the name its messages use).
const StandardName& StandardOf(Builtin f);
const StandardName& StandardOf(Procedure p);

// The colour constants of crt, for textcolor and textbackground: black is 0 … white 15.
std::optional<int> CrtColour(std::string_view lower);

} // namespace rowswap::pascal
