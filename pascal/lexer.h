#pragma once

#include "diagnostic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rowswap::pascal {

enum class Tok : std::uint8_t {
    End, // the end of the text
    Identifier,
    Integer,
    Real,
    String,
    // Keywords.
    And,
    Array,
    Begin,
    Div,
    Do,
    Downto,
    Else,
    End_,
    For,
    If,
    Mod,
    Not,
    Of,
    Or,
    Program,
    Repeat,
    Then,
    To,
    Until,
    Var,
    While,
    Xor,
    Const,
    Procedure,
    Function,
    Type,
    Case,
    // Words the subset takes in their own places only; anywhere else each is refused as the
    // words outside the subset are (IsRefusedWord).
    Record,
    With,
    Uses,
    StringType, // string (a string literal is String)
    CharType,   // char
    In,
    Forward,
    // Words of Pascal that this subset refuses, each with its own message.
    Unsupported,
    // Symbols.
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Assign,
    Colon,
    Semicolon,
    Comma,
    Dot,
    DotDot,
    LParen,
    RParen,
    LBracket,
    RBracket,
};

// The checks a program switches with directives ({$R-}, {$Q-}, {$B+}), as they stand at a
// token: bits of Checks.
enum Checks : std::uint8_t {
    kRangeChecks = 1,     // {$R+}: on by default, as Free Pascal with -Cr
    kOverflowChecks = 2,  // {$Q+}: on by default, as with -Co
    kCompleteBoolean = 4, // {$B+}: and, or evaluate both sides; off by default
    kWritableConsts = 8,  // {$J+}: typed constants may be changed; on by default
    kVarStrings = 16,     // {$V+}: a var string parameter takes its own length only
    kOpenStrings = 32,    // {$P+}: a var string parameter declared as string takes any length
    kWrapIntegers = 64,   // PascalABC.NET: an integer keeps its 32 bits, unchecked, as in .NET
    kNoIoChecks = 128     // {$I-}: an I/O error waits for IOResult instead of stopping the run
};
inline constexpr std::uint8_t kDefaultChecks = kRangeChecks | kOverflowChecks | kWritableConsts;

// The dialect {$mode ...} chooses: objfpc, the default, and delphi have a 32-bit integer; fpc
// and tp a 16-bit one (smallint).
enum class Mode : std::uint8_t { ObjFpc, Fpc, Tp, Delphi };

struct Token {
    Tok kind = Tok::End;
    int line = 0;
    int column = 0;  // from 1, in characters
    int endLine = 0; // just past the token
    int endColumn = 0;
    std::string text;  // as written (identifiers: as written; strings: the value)
    std::string lower; // identifiers and words: in lower case
    std::int64_t integer = 0;
    double real = 0;
    std::uint8_t checks = kDefaultChecks; // the switches in force where the token stands
};

// Lines that {$ifdef} and its kin leave out, first and last.
struct LineSpan {
    int first = 0;
    int last = 0;
};

struct LexResult {
    bool ok = false;
    std::vector<Token> tokens; // ends with Tok::End
    Diagnostic error;
    Mode mode = Mode::ObjFpc;
    std::vector<LineSpan> leftOut; // by {$ifdef} and its kin, in order
};

// Splits program text into tokens, skipping blanks and the three kinds of comment, and follows
// the directives ({$R-}, {$ifdef X}, {$mode tp}): text a condition leaves out yields no tokens.
LexResult Lex(std::string_view text);

// A word refused where it stands, with the message of its own the parser gives: one outside the
// subset, or one of those it takes in their own places only (record, with, uses, string, char,
// in, forward) standing elsewhere.
inline bool IsRefusedWord(Tok k) {
    return k == Tok::Unsupported || (k >= Tok::Record && k <= Tok::Forward);
}

// What a token is called in a message: «;», «end», «имя x».
std::string Describe(const Token& t);
std::string Spell(Tok kind);

} // namespace rowswap::pascal
