/*
 * Keeps the standard names in one constexpr table, a row per spelling, and answers lookups in it.
 * Small constexpr builders fill the rows, each supplying the fields its sort of name has no use
 * for. Lookup by spelling goes through a map, lookup by Builtin or Procedure through an array
 * indexed by the enumerator; each index is built from the table on its first use and holds
 * pointers into it. The order of the rows matters: the messages list names in it, and the first of
 * several rows for one routine is the one StandardOf returns. Colour names stand apart, in a list
 * of their own.
 */
#include "builtins.h"

#include <algorithm>
#include <array>
#include <map>

namespace rowswap::pascal {

namespace {

using K = StandardKind;
using U = StandardUnit;
using A = ArgumentRule;
using R = ResultRule;
using B = Builtin;
using P = Procedure;

// A row for a function of the System unit. A max of -1 leaves the number of arguments open, as for
// concat. Rows that omit reserved let a program declare that name itself: sin may be redeclared,
// abs may not.
constexpr StandardName Function(std::string_view name, B f, std::int8_t min, std::int8_t max,
                                A arguments, R result, bool reserved = false) {
    // The values are positional, in the order of StandardName's fields, so a field put into the
    // middle of that struct needs its value at the same place in every builder here.
    return {name,   K::Function, U::System,      min, max,     arguments,
            result, reserved,    Dialects::Both, f,   P::None, {}};
}
// Takes kind and unit separately because neither settles the other: eof and readkey are both
// InputFunction, but one belongs to System and the other to Crt. It also builds low and high,
// whose kind is Bound and whose B::Abs is only a filler. Names built here are never reserved.
constexpr StandardName OfUnit(std::string_view name, K kind, U unit, B f, std::int8_t min,
                              std::int8_t max, A arguments, R result) {
    return {name, kind, unit, min, max, arguments, result, false, Dialects::Both, f, P::None, {}};
}
// unit comes last because most procedures are of System; the crt rows have to write out reserved
// as false to reach it. B::Abs fills the function field and means nothing here, so test kind
// before reading function.
constexpr StandardName Statement(std::string_view name, P p, std::int8_t min, std::int8_t max,
                                 A arguments, bool reserved = false, U unit = U::System) {
    return {name,    K::Procedure, unit,           min,    max, arguments,
            R::None, reserved,     Dialects::Both, B::Abs, p,   {}};
}
// A name that is recognised only so that it can be refused; its argument counts and rules are
// fillers. The row keeps a view of as, not a copy, so the text must live as long as the table, as
// a string literal does.
constexpr StandardName Refused(std::string_view name, std::string_view as) {
    return {name,    K::Refused, U::Crt,         0,      0,       A::None,
            R::None, false,      Dialects::Both, B::Abs, P::None, as};
}
// For true, false and the type names: always reserved, with nothing to call, so function and
// procedure are fillers.
constexpr StandardName Word(std::string_view name, K kind) {
    return {name,    kind, U::System,      0,      0,       A::None,
            R::None, true, Dialects::Both, B::Abs, P::None, {}};
}

// Short forms for the rows below; they name the kind only, and the unit is still given in each
// row.
constexpr K kInput = K::InputFunction;
constexpr K kMath = K::MathFunction;
constexpr K kSysutils = K::SysutilsFunction;

// The functions in the order the message about an unknown function lists them.
constexpr StandardName kNames[] = {
    Function("abs", B::Abs, 1, 1, A::Number, R::OfArgument, true),
    Function("sqr", B::Sqr, 1, 1, A::Number, R::OfArgument, true),
    Function("sqrt", B::Sqrt, 1, 1, A::Number, R::Real, true),
    Function("odd", B::Odd, 1, 1, A::Integer, R::Boolean, true),
    Function("trunc", B::Trunc, 1, 1, A::Number, R::Integer, true),
    Function("round", B::Round, 1, 1, A::Number, R::Integer, true),
    // random: a real in [0, 1), random(n): an integer in [0, n).
    Function("random", B::Random, 0, 1, A::Integer, R::OfArgument, true),
    Function("sin", B::Sin, 1, 1, A::Number, R::Real),
    Function("cos", B::Cos, 1, 1, A::Number, R::Real),
    Function("arctan", B::Arctan, 1, 1, A::Number, R::Real),
    Function("exp", B::Exp, 1, 1, A::Number, R::Real),
    Function("ln", B::Ln, 1, 1, A::Number, R::Real),
    Function("frac", B::Frac, 1, 1, A::Number, R::Real),
    Function("int", B::Int, 1, 1, A::Number, R::Real),
    Function("ord", B::Ord, 1, 1, A::Ordinal, R::Integer),
    Function("chr", B::Chr, 1, 1, A::Integer, R::Char),
    Function("succ", B::Succ, 1, 1, A::Ordinal, R::OfArgument),
    Function("pred", B::Pred, 1, 1, A::Ordinal, R::OfArgument),
    Function("upcase", B::Upcase, 1, 1, A::Text, R::OfArgument),
    Function("lowercase", B::Lowercase, 1, 1, A::Text, R::OfArgument),
    Function("length", B::Length, 1, 1, A::Text, R::Integer),
    Function("copy", B::Copy, 2, 3, A::Text, R::String),
    Function("pos", B::Pos, 2, 2, A::Text, R::Integer),
    Function("concat", B::Concat, 1, -1, A::Text, R::String),

    OfUnit("eof", kInput, U::System, B::Eof, 0, 1, A::File, R::Boolean),
    OfUnit("eoln", kInput, U::System, B::Eoln, 0, 1, A::File, R::Boolean),
    OfUnit("seekeof", kInput, U::System, B::SeekEof, 0, 1, A::File, R::Boolean),
    OfUnit("seekeoln", kInput, U::System, B::SeekEoln, 0, 1, A::File, R::Boolean),
    OfUnit("filesize", kInput, U::System, B::FileSize, 1, 1, A::File, R::Integer),
    OfUnit("filepos", kInput, U::System, B::FilePos, 1, 1, A::File, R::Integer),
    OfUnit("readkey", kInput, U::Crt, B::ReadKey, 0, 0, A::None, R::Char),
    OfUnit("keypressed", kInput, U::Crt, B::KeyPressed, 0, 0, A::None, R::Boolean),
    OfUnit("ioresult", kInput, U::System, B::IOResult, 0, 0, A::None, R::Integer),

    OfUnit("tan", kMath, U::Math, B::Tan, 1, 1, A::Number, R::Real),
    OfUnit("log10", kMath, U::Math, B::Log10, 1, 1, A::Number, R::Real),
    OfUnit("log2", kMath, U::Math, B::Log2, 1, 1, A::Number, R::Real),
    OfUnit("ceil", kMath, U::Math, B::Ceil, 1, 1, A::Number, R::Integer),
    OfUnit("floor", kMath, U::Math, B::Floor, 1, 1, A::Number, R::Integer),
    OfUnit("max", kMath, U::Math, B::Max, 2, 2, A::Number, R::OfArgument),
    OfUnit("min", kMath, U::Math, B::Min, 2, 2, A::Number, R::OfArgument),
    OfUnit("power", kMath, U::Math, B::Power, 2, 2, A::Number, R::Real),
    OfUnit("arcsin", kMath, U::Math, B::Arcsin, 1, 1, A::Number, R::Real),
    OfUnit("arccos", kMath, U::Math, B::Arccos, 1, 1, A::Number, R::Real),
    OfUnit("arctan2", kMath, U::Math, B::Arctan2, 2, 2, A::Number, R::Real),
    OfUnit("sign", kMath, U::Math, B::Sign, 1, 1, A::Number, R::Integer),
    OfUnit("hypot", kMath, U::Math, B::Hypot, 2, 2, A::Number, R::Real),
    OfUnit("cotan", kMath, U::Math, B::Cotan, 1, 1, A::Number, R::Real),
    OfUnit("logn", kMath, U::Math, B::Logn, 2, 2, A::Number, R::Real),
    OfUnit("degtorad", kMath, U::Math, B::DegToRad, 1, 1, A::Number, R::Real),
    OfUnit("radtodeg", kMath, U::Math, B::RadToDeg, 1, 1, A::Number, R::Real),

    OfUnit("inttostr", kSysutils, U::Sysutils, B::IntToStr, 1, 1, A::Integer, R::String),
    OfUnit("strtoint", kSysutils, U::Sysutils, B::StrToInt, 1, 1, A::Text, R::Integer),
    OfUnit("floattostr", kSysutils, U::Sysutils, B::FloatToStr, 1, 1, A::Number, R::String),
    OfUnit("strtofloat", kSysutils, U::Sysutils, B::StrToFloat, 1, 1, A::Text, R::Real),
    OfUnit("trim", kSysutils, U::Sysutils, B::Trim, 1, 1, A::Text, R::String),
    OfUnit("trimleft", kSysutils, U::Sysutils, B::TrimLeft, 1, 1, A::Text, R::String),
    OfUnit("trimright", kSysutils, U::Sysutils, B::TrimRight, 1, 1, A::Text, R::String),
    OfUnit("uppercase", kSysutils, U::Sysutils, B::UpperCaseS, 1, 1, A::Text, R::String),
    OfUnit("format", kSysutils, U::Sysutils, B::Format, 1, -1, A::Values, R::String),

    OfUnit("low", K::Bound, U::System, B::Abs, 1, 1, A::Ordinals, R::OfType),
    OfUnit("high", K::Bound, U::System, B::Abs, 1, 1, A::Ordinals, R::OfType),

    // The procedures the parser reads itself, in the order an unknown procedure's message
    // suggests them.
    Statement("write", P::Write, 0, -1, A::Values, true),
    Statement("writeln", P::Writeln, 0, -1, A::Values, true),
    Statement("read", P::Read, 0, -1, A::Variable, true),
    Statement("readln", P::Readln, 0, -1, A::Variable, true),
    Statement("inc", P::Inc, 1, 2, A::Variable, true),
    Statement("dec", P::Dec, 1, 2, A::Variable, true),
    Statement("randomize", P::Randomize, 0, 0, A::None, true),
    Statement("str", P::Str, 2, 2, A::Variable),
    Statement("delete", P::Delete, 3, 3, A::Variable),
    Statement("insert", P::Insert, 3, 3, A::Variable),
    Statement("val", P::Val, 3, 3, A::Variable),
    Statement("include", P::Include, 2, 2, A::Set),
    Statement("exclude", P::Exclude, 2, 2, A::Set),
    Statement("exit", P::Exit, 0, 1, A::Control),
    Statement("halt", P::Halt, 0, 1, A::Control),
    Statement("break", P::Break, 0, 0, A::None),
    Statement("continue", P::Continue, 0, 0, A::None),
    Statement("assign", P::Assign, 2, 2, A::File),
    Statement("assignfile", P::Assign, 2, 2, A::File),
    Statement("reset", P::Reset, 1, 1, A::File),
    Statement("rewrite", P::Rewrite, 1, 1, A::File),
    Statement("append", P::Append, 1, 1, A::File),
    Statement("close", P::Close, 1, 1, A::File),
    Statement("closefile", P::Close, 1, 1, A::File),
    Statement("flush", P::Flush, 1, 1, A::File),
    Statement("seek", P::Seek, 2, 2, A::File),
    Statement("truncate", P::Truncate, 1, 1, A::File),
    Statement("clrscr", P::ClrScr, 0, 0, A::None, false, U::Crt),
    Statement("clreol", P::ClrEol, 0, 0, A::None, false, U::Crt),
    Statement("delay", P::Delay, 1, 1, A::Integer, false, U::Crt),
    Statement("gotoxy", P::GotoXY, 2, 2, A::Integer, false, U::Crt),
    Statement("textcolor", P::TextColor, 1, 1, A::Integer, false, U::Crt),
    Statement("textbackground", P::TextBackground, 1, 1, A::Integer, false, U::Crt),
    Statement("cursoron", P::CursorOn, 0, 0, A::None, false, U::Crt),
    Statement("cursoroff", P::CursorOff, 0, 0, A::None, false, U::Crt),
    Statement("sound", P::Sound, 1, 1, A::Integer, false, U::Crt),
    Statement("nosound", P::NoSound, 0, 0, A::None, false, U::Crt),

    Refused("wherex", "функция"),
    Refused("wherey", "функция"),
    Refused("window", "процедура"),
    Refused("highvideo", "процедура"),
    Refused("lowvideo", "процедура"),
    Refused("normvideo", "процедура"),
    Refused("insline", "процедура"),
    Refused("delline", "процедура"),
    Refused("textmode", "процедура"),
    Refused("assigncrt", "процедура"),
    Refused("textattr", "переменная"),
    Refused("checkbreak", "переменная"),
    Refused("checkeof", "переменная"),
    Refused("checksnow", "переменная"),
    Refused("directvideo", "переменная"),
    Refused("lastmode", "переменная"),
    Refused("windmin", "переменная"),
    Refused("windmax", "переменная"),
    Refused("windminx", "переменная"),
    Refused("windminy", "переменная"),
    Refused("windmaxx", "переменная"),
    Refused("windmaxy", "переменная"),
    Refused("blink", "константа"),
    Refused("bw40", "константа"),
    Refused("co40", "константа"),
    Refused("bw80", "константа"),
    Refused("co80", "константа"),
    Refused("mono", "константа"),
    Refused("c40", "константа"),
    Refused("c80", "константа"),
    Refused("font8x8", "константа"),

    Word("true", K::Constant),
    Word("false", K::Constant),
    Word("integer", K::Type),
    Word("longint", K::Type),
    Word("real", K::Type),
    Word("boolean", K::Type),
};

// The kinds whose function field is meaningful. Bound is left out on purpose, since low and high
// carry the filler B::Abs. A new kind of function must be added here, or StandardOf will find no
// row for its members.
bool IsFunction(K kind) {
    return kind == K::Function || kind == K::InputFunction || kind == K::MathFunction ||
           kind == K::SysutilsFunction;
}

} // namespace

// The whole table, refused names, second spellings and reserved words included, so a caller that
// wants one sort has to filter by kind. The span stays valid for the whole run.
std::span<const StandardName> StandardNames() {
    return kNames;
}

// Compares the spelling exactly: "writeln" is found, "WriteLn" gives nullptr, so the caller lowers
// the case first. Colour names such as "red" are not in the table and give nullptr too.
const StandardName* FindStandard(std::string_view lower) {
    // Built once, on the first call; the language makes that initialisation safe between threads.
    // The keys are views of the table's literals, so nothing is copied.
    static const std::map<std::string_view, const StandardName*> byName = [] {
        std::map<std::string_view, const StandardName*> m;
        for (const StandardName& n : kNames) {
            // n must stay a reference: the address kept is that of the row in kNames, and a copy's
            // would dangle after the loop. Were a spelling entered twice, emplace would keep the
            // earlier row.
            m.emplace(n.name, &n);
        }
        return m;
    }();
    const auto it = byName.find(lower);
    return it == byName.end() ? nullptr : it->second;
}

// Turns the enumerator into an index, so the cost does not depend on where the row stands.
const StandardName& StandardOf(Builtin f) {
    static const auto byFunction = [] {
        // Sized by the last enumerator, Format. A Builtin added after it must take its place here,
        // or its row would be written past the end. The braces set every slot to nullptr, which
        // the test below reads as not yet filled.
        std::array<const StandardName*, static_cast<std::size_t>(Builtin::Format) + 1> a{};
        for (const StandardName& n : kNames) {
            // Without the kind test, a procedure's filler B::Abs could claim the slot of abs if
            // its row came first.
            if (IsFunction(n.kind) && a[static_cast<std::size_t>(n.function)] == nullptr) {
                a[static_cast<std::size_t>(n.function)] = &n;
            }
        }
        return a;
    }();
    // There is no null check, so each Builtin needs a row of a function kind in the table.
    return *byFunction[static_cast<std::size_t>(f)];
}

// Accepts Write to NoSound only. None has no row, and FillChar and CopyArray, which the checker
// settles itself, lie beyond the array.
const StandardName& StandardOf(Procedure p) {
    static const auto byProcedure = [] {
        // NoSound is the last procedure with a name in the table; one added after it with a row of
        // its own needs a larger array.
        std::array<const StandardName*, static_cast<std::size_t>(Procedure::NoSound) + 1> a{};
        for (const StandardName& n : kNames) {
            // Filling only empty slots makes the first spelling win: close stands before
            // closefile, so P::Close gives "close". Other kinds are skipped, as their procedure
            // field is just P::None.
            if (n.kind == K::Procedure && a[static_cast<std::size_t>(n.procedure)] == nullptr) {
                a[static_cast<std::size_t>(n.procedure)] = &n;
            }
        }
        return a;
    }();
    return *byProcedure[static_cast<std::size_t>(p)];
}

// Expects lower case, as FindStandard does.
std::optional<int> CrtColour(std::string_view lower) {
    // The position is the colour's number, so the order must not change: "black" is 0, "lightgray"
    // 7, "yellow" 14.
    static constexpr std::string_view colours[] = {
        "black",    "blue",         "green",    "cyan",      "red",        "magenta",
        "brown",    "lightgray",    "darkgray", "lightblue", "lightgreen", "lightcyan",
        "lightred", "lightmagenta", "yellow",   "white"};
    const auto* it = std::find(std::begin(colours), std::end(colours), lower);
    if (it == std::end(colours)) {
        // Empty rather than 0, because 0 is a real answer, black. "blink" ends here as well; the
        // table holds it as a refused name.
        return std::nullopt;
    }
    // The distance from the start is the number: "red" stands after four others and gives 4.
    return static_cast<int>(it - std::begin(colours));
}

} // namespace rowswap::pascal
