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
};

struct LexResult {
    bool ok = false;
    std::vector<Token> tokens; // ends with Tok::End
    Diagnostic error;
};

// Splits program text into tokens, skipping blanks and the three kinds of comment.
LexResult Lex(std::string_view text);

// What a token is called in a message: «;», «end», «имя x».
std::string Describe(const Token& t);
std::string Spell(Tok kind);

} // namespace rowswap::pascal
