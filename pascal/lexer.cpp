/*
 * Turns program text into the token list the parser reads, in one pass from start to end. Lex
 * builds a Lexer over the text; its Run loop skips blanks and comments, then reads one token by
 * its first byte, until «end.» or the end of the text. Compiler directives are followed during the
 * skipping, so a token carries the check switches in force where it starts, and text left out by a
 * condition yields no tokens. The first error stops the pass: helpers store it and return false up
 * to Run. Spell and Describe word tokens for messages.
 */
#include "lexer.h"

#include "source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rowswap::pascal {

namespace {

// The longest name Free Pascal accepts.
constexpr std::size_t kMaxNameLength = 127;

// A number as a message shows it: whole, or its start and its length when very long.
std::string ShownNumber(const std::string& digits) {
    // Up to 60 digits are shown as they are; only a longer number goes through Quoted, so that a
    // line of thousands of digits does not fill the message.
    return digits.size() <= 60 ? digits : Quoted(digits);
}

// Keys are lower case, so a lookup needs a lowered word, as Word and KeywordAhead make it. The
// keys are views of string literals, which live as long as the program. The table is built once,
// at the first call. A new keyword also needs its spelling in Spell.
const std::unordered_map<std::string_view, Tok>& Keywords() {
    static const std::unordered_map<std::string_view, Tok> words = {
        {"and", Tok::And},
        {"array", Tok::Array},
        {"begin", Tok::Begin},
        {"div", Tok::Div},
        {"do", Tok::Do},
        {"downto", Tok::Downto},
        {"else", Tok::Else},
        {"end", Tok::End_},
        {"for", Tok::For},
        {"if", Tok::If},
        {"mod", Tok::Mod},
        {"not", Tok::Not},
        {"of", Tok::Of},
        {"or", Tok::Or},
        {"program", Tok::Program},
        {"repeat", Tok::Repeat},
        {"then", Tok::Then},
        {"to", Tok::To},
        {"until", Tok::Until},
        {"var", Tok::Var},
        {"while", Tok::While},
        {"xor", Tok::Xor},
        {"const", Tok::Const},
        {"procedure", Tok::Procedure},
        {"function", Tok::Function},
        {"type", Tok::Type},
        {"case", Tok::Case},
        {"record", Tok::Record},
        {"with", Tok::With},
        {"uses", Tok::Uses},
        {"string", Tok::StringType},
        {"char", Tok::CharType},
        {"in", Tok::In},
        {"forward", Tok::Forward},
    };
    return words;
}

// Reserved words of Pascal outside the subset. The parser names the feature when it meets one.
bool IsUnsupportedWord(std::string_view w) {
    // Kept apart from Keywords so that these words all become one kind, Tok::Unsupported, rather
    // than plain names. The word itself stays in the token's text and lower, which Describe uses
    // to tell one from another.
    static const std::unordered_set<std::string_view> words = {"set",
                                                               "goto",
                                                               "label",
                                                               "file",
                                                               "packed",
                                                               "object",
                                                               "class",
                                                               "nil",
                                                               "shl",
                                                               "shr",
                                                               "unit",
                                                               "interface",
                                                               "implementation",
                                                               "library",
                                                               "asm",
                                                               "try",
                                                               "except",
                                                               "finally",
                                                               "raise",
                                                               "inherited",
                                                               "constructor",
                                                               "destructor",
                                                               "external",
                                                               "operator",
                                                               "property",
                                                               "threadvar",
                                                               "resourcestring",
                                                               "ansistring",
                                                               "shortstring",
                                                               "as",
                                                               "is",
                                                               "exports",
                                                               "initialization",
                                                               "finalization",
                                                               "dispinterface"};
    // Expects lower case, like Keywords: «Goto» would not be found here unless lowered first.
    return words.count(w) != 0;
}

// Only ASCII letters and the underscore count, whatever the locale: a byte of a Cyrillic letter is
// no letter here and ends a name.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Holds a view of the text, not a copy, so the text must outlive the Lexer. An object serves one
// Run: the position, the switches, the defined symbols and the open conditions all move on with
// the text and are not reset.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    // Returns at the first error with ok left as LexResult starts it; ok, mode and leftOut are
    // filled only where the text was read successfully. The list of a successful run ends with a
    // Tok::End token, so a reader of the list can stop on it instead of counting.
    LexResult Run() {
        LexResult r;
        while (true) {
            // Directives are followed in here, so this must come before the token's line, column
            // and checks are taken: in `{$R+} x` the token x already has range checks on.
            if (!SkipBlanks()) {
                r.error = error_;
                return r;
            }
            Token t;
            // The start is stored before any byte of the token is read, and the end after the last
            // one, so endColumn is the column just past the token: `begin` at column 1 ends at
            // column 6.
            t.line = line_;
            t.column = column_;
            t.checks = checks_;
            if (pos_ >= s_.size()) {
                // At the end of the text an open condition is an error, even if its branch was
                // being read. SkipBlanks does not report it itself, since reaching the end is a
                // success for it.
                if (Unclosed(r)) {
                    return r;
                }
                t.kind = Tok::End;
                t.endLine = line_;
                t.endColumn = column_;
                r.tokens.push_back(std::move(t));
                r.ok = true;
                r.mode = mode_;
                r.leftOut = std::move(leftOut_);
                return r;
            }
            if (!Next(t)) {
                r.error = error_;
                return r;
            }
            t.endLine = line_;
            t.endColumn = column_;
            // Must be worked out before the push_back below, while back() is still the token
            // before the dot. `end .` with a blank or a comment between counts too, for only
            // tokens are compared.
            const bool last =
                t.kind == Tok::Dot && !r.tokens.empty() && r.tokens.back().kind == Tok::End_;
            // {$mode} goes before everything but the program's heading.
            // A unit or a library is refused at its first word: its {$mode} may stand anywhere.
            if (r.tokens.empty() && t.kind == Tok::Unsupported &&
                (t.lower == "unit" || t.lower == "library")) {
                // Only the first token can set this, so `unit` later in a program changes nothing.
                // Once set, modeAllowed_ is never cleared, and the text is read on without an
                // error about {$mode}.
                unitFile_ = true;
            }
            if (t.kind == Tok::Semicolon) {
                // For `program Demo; {$mode tp} var`, the tokens up to the semicolon leave
                // modeAllowed_ true, the semicolon sets headingDone_, and `var` then clears
                // modeAllowed_. The directive was followed while skipping to `var`, so it was
                // still in time. Without a heading the first token clears it at once.
                headingDone_ = true;
            } else if (!unitFile_ &&
                       (headingDone_ || (r.tokens.empty() && t.kind != Tok::Program))) {
                modeAllowed_ = false;
            }
            r.tokens.push_back(std::move(t));
            // The text after «end.» is not read into tokens, so anything may stand there, even an
            // unclosed comment, as long as no condition is open.
            if (last) {
                // An {$ifdef} still open must close right after «end.», before anything else
                // (as Free Pascal reads on to the next word and finds it still open there).
                if (!conditions_.empty() && (!SkipBlanks() || Unclosed(r))) {
                    // Two failures meet here: SkipBlanks leaves its error in error_, while
                    // Unclosed writes straight into r. An empty message in r tells that it was the
                    // first.
                    r.error = r.error.message.empty() ? error_ : r.error;
                    return r;
                }
                // Whatever follows «end.» is not part of the program: notes, old versions.
                Token end;
                // The closing token is empty: it starts and ends where reading stopped, so an
                // error reported at the end of the program points just after the dot.
                end.kind = Tok::End;
                end.line = end.endLine = line_;
                end.column = end.endColumn = column_;
                r.tokens.push_back(std::move(end));
                r.ok = true;
                r.mode = mode_;
                r.leftOut = std::move(leftOut_);
                return r;
            }
        }
    }

private:
    // An {$ifdef} or its kin not closed where the text must have closed it: the error, in r.
    bool Unclosed(LexResult& r) const {
        // Names the innermost open condition, the last in conditions_, at the place of its own
        // directive rather than at the end of the text, where the reader would find nothing to
        // mend.
        if (conditions_.empty()) {
            return false;
        }
        const Condition& c = conditions_.back();
        r.error = Diagnostic{c.line, c.column,
                             "Директива " + c.shown +
                                 " не закрыта: не хватает {$endif} до конца текста."};
        return true;
    }

    // Past the end it gives a zero byte, which matches no letter, digit or sign, so looking ahead
    // needs no bounds check. A zero byte in the text itself looks the same, which is why loops
    // that could run over one also compare pos_ with the size.
    char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }

    // Moves one byte on, counting a character at the first byte of each UTF-8 sequence.
    void Advance() {
        // Reads the byte without a bounds check, so callers must know that pos_ is inside the
        // text.
        const auto c = static_cast<unsigned char>(s_[pos_]);
        ++pos_;
        if (c == '\n') {
            ++line_;
            // Columns start at 1 on each line. A carriage return before the line feed counts as a
            // column, but the line feed resets it, so both kinds of line ending number lines
            // alike.
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            // A byte of the form 10xxxxxx continues a character and is not counted. «ж» is D0 B6:
            // D0 moves the column by one, B6 leaves it, so the column counts characters while pos_
            // counts bytes.
            ++column_;
        }
    }

    // Returns false in every case so that a caller can write `return Fail(...)`. It replaces any
    // error stored before, which works because each caller gives up at once.
    bool Fail(int line, int column, std::string message) {
        error_ = Diagnostic{line, column, std::move(message)};
        return false;
    }

    // Stops at the first byte of a token or at the end of the text, both with true; false means
    // that an error is in error_. The order of the tests matters: `{$` has to be tried before `{`,
    // or every directive would pass as a comment.
    bool SkipBlanks() {
        while (pos_ < s_.size()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                Advance();
            } else if ((c == '{' && Peek(1) == '$') ||
                       (c == '(' && Peek(1) == '*' && Peek(2) == '$')) {
                if (!Directive()) {
                    return false;
                }
            } else if (c == '{') {
                // Comments of one kind nest, as in Free Pascal: { a { b } c }.
                const int l = line_, col = column_;
                // The depth starts at 0 and the loop tests it last, because the first byte read is
                // the opening brace itself, which makes it 1. For `{ a { b } c }` it goes 1, 2, 1,
                // 0. A `{$` inside a comment is only one more brace and is not followed.
                int depth = 0;
                do {
                    if (pos_ >= s_.size()) {
                        // Points at the outermost opening brace, saved before the loop, since by
                        // now the position is the end of the text.
                        return Fail(l, col, "Комментарий «{» не закрыт: не хватает «}».");
                    }
                    depth += Peek() == '{' ? 1 : Peek() == '}' ? -1 : 0;
                    Advance();
                } while (depth > 0);
            } else if (c == '(' && Peek(1) == '*') {
                const int l = line_, col = column_;
                int depth = 0;
                do {
                    if (pos_ >= s_.size()) {
                        return Fail(l, col, "Комментарий «(*» не закрыт: не хватает «*)».");
                    }
                    if (Peek() == '(' && Peek(1) == '*') {
                        ++depth;
                        // Together with the Advance below this takes both bytes of the sign. In
                        // `(*)` the star therefore belongs to the opening and cannot also close
                        // the comment with the bracket after it.
                        Advance();
                    } else if (Peek() == '*' && Peek(1) == ')') {
                        --depth;
                        Advance();
                    }
                    Advance();
                } while (depth > 0);
            } else if (c == '/' && Peek(1) == '/') {
                // The line feed itself is left for the next round of the outer loop, which counts
                // it as a blank. Braces in such a comment open nothing.
                while (pos_ < s_.size() && Peek() != '\n') {
                    Advance();
                }
            } else if (LeavingOut()) {
                // Text a condition leaves out: only its comments and directives count.
                if (c == '\'') {
                    // A string is skipped as a whole, so that a brace in it, as in `'{'`, opens no
                    // comment. It also ends at the line feed: a lone apostrophe in left-out prose
                    // then costs at most the rest of its line, and directives on later lines are
                    // still seen.
                    do {
                        Advance();
                    } while (pos_ < s_.size() && Peek() != '\'' && Peek() != '\n');
                    if (Peek() == '\'') {
                        Advance();
                    }
                } else {
                    // Everything else goes byte by byte without being checked, so text left out
                    // may hold characters that are errors elsewhere.
                    Advance();
                }
            } else {
                // Reached only where text is being read, never in a branch left out, so the caller
                // can start a token here.
                return true;
            }
        }
        return true;
    }

    // Chooses the reader by the first byte alone; the caller has made sure there is one. The
    // reader takes the whole token and sets its kind, or fails. Bytes from 0x80 on are parts of
    // UTF-8 letters and go to Foreign, for outside strings and comments no token may hold them.
    bool Next(Token& t) {
        const char c = Peek();
        if (IsLetter(c)) {
            return Word(t);
        }
        if (IsDigit(c)) {
            return Number(t);
        }
        if (c == '$') {
            return Hex(t);
        }
        if (c == '\'' || c == '#') {
            return String(t);
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            return Foreign(t);
        }
        return Symbol(t);
    }

    // Whether the letters ahead make a keyword (of at most 10 letters: the longest is 9).
    bool KeywordAhead() const {
        // Looks ahead with Peek only, so nothing is consumed: after `0` in `0then` the position
        // stays at the `t`, and the next round reads the keyword as a token of its own.
        std::string word;
        for (std::size_t k = 0; IsLetter(Peek(k)) || IsDigit(Peek(k)); ++k) {
            if (k == 10) {
                return false;
            }
            const char c = Peek(k);
            word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        // The whole run of letters and digits must be a keyword: `5do` passes, `5dog` and `5do1`
        // do not.
        return Keywords().contains(word);
    }

    bool Word(Token& t) {
        const std::size_t start = pos_;
        while (IsLetter(Peek()) || IsDigit(Peek())) {
            Advance();
        }
        // A name that runs into a non-Latin letter is refused there, with the column of that
        // letter and not of the name, so a Cyrillic «с» amid Latin letters can be found.
        if (static_cast<unsigned char>(Peek()) >= 0x80) {
            return Foreign(t);
        }
        t.text = std::string(s_.substr(start, pos_ - start));
        // Every byte taken is ASCII, so the size in bytes is the number of characters: 127 pass,
        // 128 are refused.
        if (t.text.size() > kMaxNameLength) {
            return Fail(t.line, t.column,
                        "Слишком длинное имя " + Quoted(t.text) + ": можно не больше " +
                            std::to_string(kMaxNameLength) + " символов.");
        }
        // Pascal does not tell `Begin` from `BEGIN`: words are compared by lower, while text keeps
        // the spelling for messages.
        t.lower = t.text;
        for (char& ch : t.lower) {
            if (ch >= 'A' && ch <= 'Z') {
                ch = static_cast<char>(ch - 'A' + 'a');
            }
        }
        const auto& words = Keywords();
        // Keywords go first, then the refused words, and what is in neither table is a name. A
        // refused word is not an error here; it goes on as a token.
        if (auto it = words.find(t.lower); it != words.end()) {
            t.kind = it->second;
        } else if (IsUnsupportedWord(t.lower)) {
            t.kind = Tok::Unsupported;
        } else {
            t.kind = Tok::Identifier;
        }
        return true;
    }

    // A letter that is not Latin: most often a Cyrillic letter typed in a name by mistake.
    bool Foreign(Token& t) {
        // The length of the letter comes from its first byte: from 0xF0 on 4 bytes, from 0xE0 on
        // 3, from 0xC0 on 2, so the message shows a whole letter. A letter cut off by the end of
        // the text is no trouble, since substr stops there.
        std::size_t n = 1;
        const auto b = static_cast<unsigned char>(Peek());
        if (b >= 0xF0) {
            n = 4;
        } else if (b >= 0xE0) {
            n = 3;
        } else if (b >= 0xC0) {
            n = 2;
        }
        const std::string ch(s_.substr(pos_, n));
        // D0 and D1 begin the UTF-8 forms of U+0400 to U+047F, where the Russian letters lie. They
        // get the hint about the keyboard layout; any other character gets the general message.
        const bool cyrillic = b == 0xD0 || b == 0xD1;
        if (cyrillic) {
            return Fail(line_, column_,
                        "Русская буква «" + ch +
                            "» вне строки и комментария: имена пишутся латинскими буквами "
                            "(проверьте раскладку клавиатуры).");
        }
        (void)t;
        return Fail(line_, column_,
                    "Недопустимый символ " + ShownCharacter(FirstCodePoint(ch).first) +
                        " в тексте программы.");
    }

    // Reads digits, then a fraction and an exponent if they are there; either of them makes the
    // number real, so `1e3` is a real and not the integer 1000. A minus sign is never part of it,
    // for Symbol reads that as a token of its own.
    bool Number(Token& t) {
        const std::size_t start = pos_;
        const int l = line_, col = column_;
        while (IsDigit(Peek())) {
            Advance();
        }
        bool real = false;
        // The dot is taken only with a digit after it. In `1..5` the second byte after the 1 is
        // another dot, so the 1 stays an integer and `..` is read next; in `1.` the dot is
        // likewise left alone.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            real = true;
            Advance();
            while (IsDigit(Peek())) {
                Advance();
            }
        }
        // An `e` counts as an exponent only if digits follow, with or without a sign. In `1else`
        // the `e` is followed by `l`, so it is left for the keyword test below. `2e-3` passes by
        // the second half of the condition.
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
            real = true;
            Advance();
            if (Peek() == '+' || Peek() == '-') {
                Advance();
            }
            while (IsDigit(Peek())) {
                Advance();
            }
        }
        // A keyword may follow a number without a blank, as Free Pascal reads it: `0then`,
        // `1to 5do`, `7div 2`. Any other word there is a mistyped number or a missing blank.
        if (IsLetter(Peek()) && !KeywordAhead()) {
            return Fail(line_, column_,
                        "После числа сразу идёт буква: разделите их пробелом или исправьте число.");
        }
        t.text = std::string(s_.substr(start, pos_ - start));
        if (real) {
            t.kind = Tok::Real;
            // strtod gives infinity for a number beyond the range of double, such as 1e999, which
            // the next line turns into an error. One too small to hold, such as 1e-999, becomes
            // zero or nearly so and is accepted.
            t.real = std::strtod(t.text.c_str(), nullptr);
            if (!std::isfinite(t.real)) {
                return Fail(l, col, "Число " + ShownNumber(t.text) + " слишком велико.");
            }
            return true;
        }
        t.kind = Tok::Integer;
        // The text holds digits only, so the one way to fail is a value that does not fit
        // t.integer. The message then points at the start of the number, saved before the reading.
        const auto [p, ec] =
            std::from_chars(t.text.data(), t.text.data() + t.text.size(), t.integer);
        if (ec != std::errc()) {
            return Fail(l, col,
                        "Число " + ShownNumber(t.text) + " слишком велико для целого типа.");
        }
        return true;
    }

    bool Hex(Token& t) {
        const int l = line_, col = column_;
        Advance();
        // Set after the «$» is passed, so that the conversion sees digits only: from_chars takes
        // no prefix. The «$» is put back in text, so `$1F` has the text «$1F» and the value 31.
        const std::size_t start = pos_;
        while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
            Advance();
        }
        t.text = "$" + std::string(s_.substr(start, pos_ - start));
        // Must come before from_chars, for with no digits that would fail too, and a lone «$»
        // would be reported as a number too large.
        if (pos_ == start) {
            return Fail(l, col, "После «$» ожидаются шестнадцатеричные цифры.");
        }
        t.kind = Tok::Integer;
        const auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, t.integer, 16);
        if (ec != std::errc()) {
            return Fail(l, col,
                        "Число " + ShownNumber(t.text) + " слишком велико для целого типа.");
        }
        return true;
    }

    // 'text', #13, #$0D and any run of them written together: 'ab'#13#10'cd'.
    bool String(Token& t) {
        // Each round takes one quoted part or one character code and adds it to the same text, so
        // `'ab'#13'cd'` is one token of five bytes. The token's text is the value of the string,
        // not its spelling; a blank between parts ends the token.
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') {
                if (!CharCode(t)) {
                    return false;
                }
                continue;
            }
            const int l = line_, col = column_;
            Advance();
            while (true) {
                // A string may not run over a line feed. The error points at the opening
                // apostrophe, which is what the reader has to look at, not at the end of the line.
                if (pos_ >= s_.size() || Peek() == '\n') {
                    return Fail(l, col,
                                "Строка не закрыта: не хватает апострофа «'» в конце этой строки.");
                }
                if (Peek() == '\'') {
                    // An apostrophe ends the string unless a second follows at once, which stands
                    // for one apostrophe: `'it''s'` gives «it's». For `''''` the first opens, the
                    // next two add one apostrophe and the last closes; `''` is the empty string.
                    Advance();
                    if (Peek() == '\'') {
                        t.text += '\'';
                        Advance();
                        continue;
                    }
                    break;
                }
                if (static_cast<unsigned char>(Peek()) < 0x80) {
                    t.text += Peek();
                    Advance();
                    continue;
                }
                // A letter is one byte of Windows-1251 inside the program, as Free Pascal has it.
                const auto [c, length] = FirstCodePoint(s_.substr(pos_));
                // A negative result means that the code page has no such character. The position
                // has not moved yet, so the error shows the column of the character itself.
                const int byte = LetterByte(c);
                if (byte < 0) {
                    return Fail(line_, column_,
                                "Символ " + ShownCharacter(c) +
                                    " нельзя записать в строке: строки и символы программы "
                                    "хранятся в кодировке Windows-1251 (по байту на букву, как "
                                    "в Free Pascal на русской Windows), а в ней такого символа "
                                    "нет.");
                }
                t.text += static_cast<char>(byte);
                // One byte went into the string, but all the UTF-8 bytes of the letter must be
                // passed. Advance counts them as one column.
                for (std::size_t k = 0; k < length; ++k) {
                    Advance();
                }
            }
        }
        t.kind = Tok::String;
        return true;
    }

    // #65 or #$41: one byte of a string.
    bool CharCode(Token& t) {
        const int l = line_, col = column_;
        Advance();
        const bool hex = Peek() == '$';
        if (hex) {
            Advance();
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() &&
               (hex ? std::isxdigit(static_cast<unsigned char>(Peek())) != 0 : IsDigit(Peek()))) {
            Advance();
        }
        // Empty where no digit follows, as in `#` or `#$`; the test below refuses that along with
        // 256 and numbers too long for unsigned.
        const std::string_view digits = s_.substr(start, pos_ - start);
        unsigned code = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc() || code > 255) {
            return Fail(l, col, "Код символа пишется числом от 0 до 255 после «#»: #13, #$0D.");
        }
        // The code goes in as a raw byte, past the conversion that typed letters get, so `#0` puts
        // a zero byte in the text: its length has to come from size(), not from a terminator.
        t.text += static_cast<char>(code);
        return true;
    }

    // Reads an operator of two characters where the next byte allows it, else one of a single
    // character: `:=` is one token, `: =` is two. Comments starting with `(*` and `//` never get
    // here, since SkipBlanks takes them first.
    bool Symbol(Token& t) {
        const char c = Peek();
        const char d = Peek(1);
        const auto two = [&](Tok k) {
            Advance();
            Advance();
            t.kind = k;
            return true;
        };
        const auto one = [&](Tok k) {
            Advance();
            t.kind = k;
            return true;
        };
        switch (c) {
        case ':':
            return d == '=' ? two(Tok::Assign) : one(Tok::Colon);
        case '<':
            if (d == '=') {
                return two(Tok::LessEqual);
            }
            return d == '>' ? two(Tok::NotEqual) : one(Tok::Less);
        case '>':
            return d == '=' ? two(Tok::GreaterEqual) : one(Tok::Greater);
        case '.':
            // So `end..` gives a DotDot after `end`, which does not end the program as `end.`
            // does.
            return d == '.' ? two(Tok::DotDot) : one(Tok::Dot);
        case '+':
            return one(Tok::Plus);
        case '-':
            return one(Tok::Minus);
        case '*':
            return one(Tok::Star);
        case '/':
            return one(Tok::Slash);
        case '=':
            return one(Tok::Equal);
        case ';':
            return one(Tok::Semicolon);
        case ',':
            return one(Tok::Comma);
        case '(':
            return one(Tok::LParen);
        case ')':
            return one(Tok::RParen);
        case '[':
            return one(Tok::LBracket);
        case ']':
            return one(Tok::RBracket);
        case '^':
        case '@':
            return Fail(line_, column_, "Указатели («^», «@») не поддерживаются.");
        case '}':
            return Fail(line_, column_, "Лишняя «}»: комментарий не был открыт.");
        case '"':
            return Fail(line_, column_,
                        "Строки в Паскале пишутся в апострофах: 'текст', а не \"текст\".");
        default:
            break;
        }
        std::string shown = "«" + std::string(1, c) + "»";
        // A control character would be invisible in the message or break it, so its number is
        // shown instead: byte 0 as «код 0», byte 127 as «код 127».
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            shown = "«код " + std::to_string(static_cast<int>(c)) + "»";
        }
        return Fail(line_, column_, "Недопустимый символ " + shown + " в тексте программы.");
    }

    // An {$ifdef} and its kin not yet closed by {$endif}.
    struct Condition {
        // Set once when the condition opens. With false no branch of it can become active,
        // whatever its conditions say.
        bool outerActive = true; // the text around it is read
        bool active = true;      // its branch being read is
        // Lets later branches know that their turn is over: of {$if}, {$elseif} and {$else} at
        // most one is read.
        bool taken = false;      // a branch has been read
        bool elseSeen = false;
        int line = 0, column = 0;
        std::string shown; // as written, for messages
    };

    // What Free Pascal 3.2.2 defines for x86_64 Linux in objfpc mode.
    static std::set<std::string> PredefinedSymbols() {
        // Written in upper case, because names are raised with Upper before they are looked up or
        // stored. FPC_OBJFPC is here because reading starts in that mode; a {$mode} replaces it.
        return {"FPC",
                "VER3",
                "VER3_2",
                "VER3_2_2",
                "CPUX86_64",
                "CPUAMD64",
                "CPU64",
                "CPUX64",
                "LINUX",
                "UNIX",
                "ENDIAN_LITTLE",
                "FPC_LITTLE_ENDIAN",
                "FPC_HAS_TYPE_EXTENDED",
                "FPC_HAS_TYPE_DOUBLE",
                "FPC_HAS_TYPE_SINGLE",
                "FPC_OBJFPC",
                "FPC_LINK_STATIC",
                "FPC_HAS_FEATURE_ANSISTRINGS",
                "FPC_HAS_UNICODESTRING",
                "FPC_HAS_INTERNAL_ROX",
                "FPC_STATICRIPFIXED",
                "FPC_HAS_RESSTRINITS",
                "FPC_ABI_DEFAULT",
                "FPUSSE64",
                "FPC_HAS_CONSTREF",
                "INTERNAL_BACKTRACE"};
    }

    static std::string Upper(std::string_view w) {
        std::string u(w);
        for (char& ch : u) {
            // The cast to unsigned char is needed: toupper is undefined for negative values, which
            // a plain char from a UTF-8 letter may have.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        return u;
    }
    static std::string Lower(std::string_view w) {
        std::string u(w);
        for (char& ch : u) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return u;
    }
    // Only narrows the view and copies nothing, so the result lives as long as the text it was cut
    // from. A text of blanks alone gives an empty view.
    static std::string_view Trimmed(std::string_view w) {
        while (!w.empty() && std::isspace(static_cast<unsigned char>(w.front()))) {
            w.remove_prefix(1);
        }
        while (!w.empty() && std::isspace(static_cast<unsigned char>(w.back()))) {
            w.remove_suffix(1);
        }
        return w;
    }
    // Also serves to refuse a name followed by anything more: `X := 1` fails at the blank.
    static bool IsName(std::string_view w) {
        if (w.empty() || !IsLetter(w.front())) {
            return false;
        }
        for (const char ch : w) {
            if (!IsLetter(ch) && !IsDigit(ch)) {
                return false;
            }
        }
        return true;
    }

    // Only the innermost condition needs a look: one opened inside text left out is given active =
    // false itself.
    bool LeavingOut() const { return !conditions_.empty() && !conditions_.back().active; }

    // {$...} or (*$...*): read whole, then followed.
    bool Directive() {
        const int l = line_, col = column_;
        const bool brace = Peek() == '{';
        // Passes the opening: two bytes for `{$`, three for `(*$`. The body then starts at the
        // directive's name.
        for (int k = brace ? 2 : 3; k > 0; --k) {
            Advance();
        }
        const std::size_t start = pos_;
        // Unlike a comment, a directive does not nest: the first closing sign of its own kind ends
        // it, and a `}` inside `(*$ ... *)` is part of the body.
        while (pos_ < s_.size() && !(brace ? Peek() == '}' : Peek() == '*' && Peek(1) == ')')) {
            Advance();
        }
        if (pos_ >= s_.size()) {
            return Fail(l, col,
                        brace ? "Директива «{$» не закрыта: не хватает «}»."
                              : "Директива «(*$» не закрыта: не хватает «*)».");
        }
        const std::string_view body = Trimmed(s_.substr(start, pos_ - start));
        Advance();
        if (!brace) {
            Advance();
        }
        // Taken before Follow, which may open, switch or close a condition; comparing the two
        // states shows where text starts or stops being left out. A condition nested in text left
        // out changes neither, so it makes no span of its own.
        const bool wasLeavingOut = LeavingOut();
        if (!Follow(body, l, col)) {
            return false;
        }
        if (!wasLeavingOut && LeavingOut()) {
            leftOutFrom_ = line_ + 1;
        } else if (wasLeavingOut && !LeavingOut() && l - 1 >= leftOutFrom_) {
            leftOut_.push_back(LineSpan{leftOutFrom_, l - 1});
        }
        return true;
    }

    // Splits the body into a name and the rest, then tries the kinds of directive in turn. For
    // `R+,Q-` the name is `r` and the rest `+,Q-`; for `ifdef DEBUG` they are `ifdef` and `DEBUG`.
    // The line and column are those of the directive's start, for errors. What no branch accepts
    // is refused at the end.
    bool Follow(std::string_view body, int l, int col) {
        std::size_t n = 0;
        while (n < body.size() && (IsLetter(body[n]) || IsDigit(body[n]))) {
            ++n;
        }
        const std::string name = Lower(body.substr(0, n));
        const std::string_view rest = Trimmed(body.substr(n));
        // At most 60 bytes of it, cut before a letter rather than inside one.
        std::size_t cut = std::min<std::size_t>(body.size(), 60);
        // body[cut] is the first byte not shown. While it continues a letter the cut moves back:
        // with a two-byte letter at 59 and 60, cut goes from 60 to 59 and the letter is dropped
        // whole.
        while (cut < body.size() && cut > 0 &&
               (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        std::string shown = "{$" + std::string(body.substr(0, cut));
        shown += cut < body.size() ? "…}" : "}";
        shown = "«" + shown + "»";
        const auto fail = [&](const std::string& message) { return Fail(l, col, message); };

        // Conditions: followed also where text is left out, to find their ends.
        if (name == "ifdef" || name == "ifndef" || name == "if" || name == "ifopt") {
            Condition c;
            c.outerActive = !LeavingOut();
            c.line = l;
            c.column = col;
            c.shown = shown;
            bool holds = false;
            // In text left out the condition is not read at all, so even a malformed one passes
            // there. It is still pushed below, or its {$endif} would close the condition around
            // it.
            if (c.outerActive) {
                if (name == "if") {
                    if (!Holds(rest, shown, l, col, holds)) {
                        return false;
                    }
                } else if (name == "ifopt") {
                    const std::string opt = Upper(rest);
                    // Only switches with a bit in SwitchBit can be asked about. The size is tested
                    // first, so opt[0] and opt[1] exist whenever they are read.
                    const std::uint8_t bit = opt.size() == 2 ? SwitchBit(opt[0]) : 0;
                    if (bit == 0 || (opt[1] != '+' && opt[1] != '-')) {
                        return fail("В " + shown +
                                    " ожидается переключатель со знаком: {$ifopt R+}, {$ifopt Q-}, "
                                    "{$ifopt B+}.");
                    }
                    // Both sides are yes or no, and the condition holds when they agree: with
                    // overflow checks off, `Q-` compares false with false and holds, `Q+` does
                    // not.
                    holds = ((checks_ & bit) != 0) == (opt[1] == '+');
                } else {
                    if (!IsName(rest)) {
                        return fail("После {$" + name + "} ожидается имя символа: {$" + name +
                                    " DEBUG}.");
                    }
                    // The same comparison serves both names: for a defined symbol {$ifdef} gets
                    // true == true and holds, {$ifndef} gets true == false and does not.
                    holds = (defined_.count(Upper(rest)) != 0) == (name == "ifdef");
                }
            }
            c.active = c.outerActive && holds;
            c.taken = holds;
            conditions_.push_back(c);
            return true;
        }
        if (name == "else" || name == "elseif") {
            if (conditions_.empty()) {
                return fail("Директива " + shown + " без {$ifdef} или {$if} перед ней.");
            }
            Condition& c = conditions_.back();
            if (c.elseSeen) {
                return fail("Директива " + shown + " после {$else} того же " + c.shown +
                            " (строка " + std::to_string(c.line) + ").");
            }
            // {$else} needs no condition, so it starts as holding. An {$elseif} is worked out only
            // while its turn can still come; after a branch was read its text is not even checked.
            bool holds = true;
            if (name == "elseif" && c.outerActive && !c.taken &&
                !Holds(rest, shown, l, col, holds)) {
                return false;
            }
            c.elseSeen = name == "else";
            // Must come before taken is updated, or a branch would shut itself out. With a false
            // {$if}, a true {$elseif} and an {$else}: the {$elseif} finds taken false and becomes
            // active, then sets taken, so the {$else} stays inactive.
            c.active = c.outerActive && !c.taken && holds;
            c.taken = c.taken || holds;
            return true;
        }
        if (name == "endif" || name == "ifend") {
            if (conditions_.empty()) {
                return fail("Директива " + shown + " без {$ifdef} или {$if} перед ней.");
            }
            // Either closing word ends any kind of opening. The condition around it becomes the
            // last again, with its active flag as it was.
            conditions_.pop_back();
            return true;
        }
        // Has to stand after the conditions, which count everywhere, and before all the rest: a
        // {$define} or {$R+} in a branch left out must have no effect.
        if (LeavingOut()) {
            return true; // any other directive in text left out is not read
        }

        if (name == "define" || name == "undef") {
            if (!IsName(rest)) {
                return fail("После {$" + name + "} ожидается имя символа: {$" + name + " DEBUG}" +
                            (rest.find(":=") != std::string_view::npos
                                 ? "; макросы со значением ({$define X := 1}) не поддерживаются."
                                 : "."));
            }
            if (name == "define") {
                defined_.insert(Upper(rest));
            } else {
                defined_.erase(Upper(rest));
            }
            return true;
        }
        if (name == "mode") {
            const std::string m = Lower(rest);
            static const std::vector<std::pair<std::string, Mode>> modes = {
                {"objfpc", Mode::ObjFpc},
                {"fpc", Mode::Fpc},
                {"tp", Mode::Tp},
                {"delphi", Mode::Delphi}};
            const auto found = std::find_if(modes.begin(), modes.end(),
                                            [&](const auto& e) { return e.first == m; });
            // An unknown mode is reported before a misplaced one, so a directive wrong in both
            // ways gets the message about its name.
            if (found == modes.end()) {
                return fail("Режим " + shown +
                            " не поддерживается: можно {$mode objfpc}, {$mode fpc}, {$mode tp} "
                            "или {$mode delphi}.");
            }
            if (!modeAllowed_) {
                return fail("Директива " + shown +
                            " пишется в самом начале программы, до всего, кроме строки program "
                            "(Free Pascal в другом месте её пропускает).");
            }
            // The modes exclude each other, so the symbol of the former one goes first. After
            // {$mode tp}, FPC_TP is defined and FPC_OBJFPC is not. For {$mode fpc} none of the
            // three is left.
            for (const char* symbol : {"FPC_OBJFPC", "FPC_TP", "FPC_DELPHI"}) {
                defined_.erase(symbol);
            }
            const char* symbol = found->second == Mode::ObjFpc   ? "FPC_OBJFPC"
                                 : found->second == Mode::Tp     ? "FPC_TP"
                                 : found->second == Mode::Delphi ? "FPC_DELPHI"
                                                                 : nullptr;
            if (symbol != nullptr) {
                defined_.insert(symbol);
            }
            mode_ = found->second;
            // Free Pascal's tp and delphi modes check var strings strictly, as {$V+}.
            if (mode_ == Mode::Tp || mode_ == Mode::Delphi) {
                checks_ |= kVarStrings;
            } else {
                checks_ &= static_cast<std::uint8_t>(~kVarStrings);
            }
            return true;
        }
        if (name == "push") {
            // Saves the switches kept in checks_ only: the mode and the defined symbols are not
            // restored by {$pop}. Pairs may nest, the last saved coming back first.
            pushed_.push_back(checks_);
            return true;
        }
        if (name == "pop") {
            if (pushed_.empty()) {
                return fail("Директива " + shown + " без {$push} перед ней.");
            }
            checks_ = pushed_.back();
            pushed_.pop_back();
            return true;
        }
        if (name == "message" || name == "note" || name == "hint" || name == "warning" ||
            name == "info") {
            return true; // Free Pascal prints them while compiling; the run is the same
        }
        if (name == "fatal" || name == "error" || name == "stop") {
            return fail("Программа сама останавливает компиляцию директивой " + shown + ".");
        }
        if (name == "i" || name == "include") {
            // {$I-} and {$I-,R-} are the I/O check switch; anything else names a file.
            if (rest.empty() || (rest[0] != '+' && rest[0] != '-')) {
                return fail("Вставка файла " + shown +
                            " не поддерживается: перенесите текст файла в программу.");
            }
        }
        // Switches: one letter and a sign, several joined by commas ({$R-,Q-}), or a long
        // name and ON or OFF. Free Pascal takes {$Q-;R-;H+} too, but sets only the switches
        // before the first semicolon and skips the rest without a word: so do we.
        if (n == 1 && !rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            // For `R-,Q-` the first round sees `R-` and cuts the list after the comma, the second
            // sees `Q-`, finds no comma and ends. They take effect from left to right, so of
            // `R+,R-` the last one counts. An empty item, as after a trailing comma, is an error.
            std::string_view items = body.substr(0, body.find(';'));
            while (true) {
                const std::string_view item = Trimmed(items.substr(0, items.find(',')));
                if (item.size() != 2 || !IsLetter(item[0]) || (item[1] != '+' && item[1] != '-')) {
                    return fail("Не понимаю директиву " + shown +
                                ": переключатели пишутся буквой и знаком, через запятую: "
                                "{$R-,Q-}.");
                }
                if (!Switch(static_cast<char>(std::toupper(static_cast<unsigned char>(item[0]))),
                            item[1] == '+', shown, l, col)) {
                    return false;
                }
                if (items.find(',') == std::string_view::npos) {
                    return true;
                }
                items = items.substr(items.find(',') + 1);
            }
        }
        // Long names are turned into their letters, so both spellings share one path and one set
        // of rules: {$longstrings on} is refused by Switch just as {$H+} is.
        static const std::vector<std::pair<std::string, char>> longNames = {
            {"rangechecks", 'R'},    {"overflowchecks", 'Q'},  {"booleval", 'B'},
            {"longstrings", 'H'},    {"iochecks", 'I'},        {"writeableconst", 'J'},
            {"extendedsyntax", 'X'}, {"assertions", 'C'},      {"debuginfo", 'D'},
            {"localsymbols", 'L'},   {"referenceinfo", 'Y'},   {"stackframes", 'W'},
            {"typedaddress", 'T'},   {"varstringchecks", 'V'}, {"openstrings", 'P'}};
        const auto longName = std::find_if(longNames.begin(), longNames.end(),
                                           [&](const auto& e) { return e.first == name; });
        if (longName != longNames.end()) {
            const std::string value = Lower(rest);
            if (value != "on" && value != "off" && value != "+" && value != "-") {
                return fail("После {$" + name + "} ожидается ON или OFF: {$" + name + " ON}.");
            }
            return Switch(longName->second, value == "on" || value == "+", shown, l, col);
        }
        // Directives that change nothing a program here can do.
        static const std::set<std::string> harmless = {
            "apptype",    "inline",       "goto",
            "macro",      "smartlink",    "optimization",
            "calling",    "coperators",   "implicitexceptions",
            "hints",      "notes",        "warnings",
            "m",          "minstacksize", "maxstacksize",
            "fputype",    "packrecords",  "packenum",
            "align",      "z1",           "z2",
            "z4",         "bitpacking",   "packset",
            "warn",       "pic",          "rtti",
            "interfaces", "minenumsize",  "namespaces"};
        // {$WARN ID ON|OFF|ERROR}: only quiets or raises Free Pascal's own warnings, but any
        // other state is an error there.
        if (name == "warn") {
            std::string_view state = rest;
            while (!state.empty() && state.back() == ' ') {
                state.remove_suffix(1);
            }
            // The state is the last word after a blank: in `5023 OFF` the blank is at 4 and the
            // word is `off`. With no blank there is no number or name before the state, so the
            // word stays empty and is refused.
            const std::size_t space = state.find_last_of(" \t");
            const std::string word = Lower(
                space == std::string_view::npos ? std::string_view{} : state.substr(space + 1));
            if (word != "on" && word != "off" && word != "error") {
                return fail("В " + shown +
                            " после номера или имени предупреждения ожидается ON, OFF или "
                            "ERROR: {$WARN 5023 OFF}.");
            }
            return true;
        }
        // Names with arguments end up here, while a letter with a sign was taken above: `{$M
        // 65520}` is looked up in this set, `{$M+}` goes to Switch.
        if (harmless.count(name) != 0) {
            return true;
        }
        // A mode switch turns on a feature of Free Pascal: the subset takes a program that does
        // not use it, and refuses the feature where it is used. The ISO ones change what mod,
        // unary minus and input mean: refused.
        if (name == "modeswitch") {
            // Cuts off the sign or whatever follows the name, so both `name` and `name+` are
            // accepted. rfind with position 0 tests only whether the word begins with `iso`.
            const std::string which = Lower(rest.substr(0, rest.find_first_of("+- ")));
            if (which.rfind("iso", 0) != 0 && IsName(which)) {
                return true;
            }
        }
        if (name == "codepage" && (Lower(rest) == "utf8" || Lower(rest) == "utf-8")) {
            return true; // the program's text is read as UTF-8 anyway
        }
        return fail("Директива " + shown + " здесь не поддерживается: уберите её.");
    }

    static std::uint8_t SwitchBit(char letter) {
        return letter == 'R'   ? kRangeChecks
               : letter == 'Q' ? kOverflowChecks
               : letter == 'B' ? kCompleteBoolean
               : letter == 'J' ? kWritableConsts
               : letter == 'V' ? kVarStrings
               : letter == 'P' ? kOpenStrings
                               : 0;
    }

    // {$R+} and its kin: letter in upper case.
    bool Switch(char letter, bool on, const std::string& shown, int l, int col) {
        if (const std::uint8_t bit = SwitchBit(letter); bit != 0) {
            // The result of | and ~ is an int, hence the cast back to eight bits. Tokens already
            // read keep their own copy of checks, so a change works only from here on.
            checks_ = static_cast<std::uint8_t>(on ? checks_ | bit : checks_ & ~bit);
            return true;
        }
        // Only turning it on is refused. {$H-} asks for the short strings a program has here
        // anyway, and passes as a harmless switch below.
        if (letter == 'H' && on) {
            return Fail(l, col,
                        "Длинные строки ({$H+}, ansistring) не поддерживаются: здесь "
                        "string — короткая строка до 255 символов, как в Free Pascal без "
                        "{$H+}. Уберите эту директиву.");
        }
        if (letter == 'I') {
            checks_ =
                static_cast<std::uint8_t>(on ? checks_ & ~kNoIoChecks : checks_ | kNoIoChecks);
            return true;
        }
        // Switches that change nothing here: the default state of the rest.
        static const std::string_view harmless = "CDEFGHILMNPSTVWXY";
        // X may be turned on but not off. A letter outside the list, such as O or Z, falls through
        // to the error whatever its sign.
        if (harmless.find(letter) != std::string_view::npos && (on || letter != 'X')) {
            return true;
        }
        return Fail(l, col, "Директива " + shown + " здесь не поддерживается: уберите её.");
    }

    // The condition of {$if} or {$elseif}: defined(NAME), numbers and FPC_FULLVERSION and its
    // kin, compared with = <> < > <= >=, and joined with not, and, or, in brackets.
    bool Holds(std::string_view text, const std::string& shown, int l, int col, bool& holds) {
        ConditionReader reader{text, defined_};
        std::int64_t value = 0;
        // The whole text has to be used up: in `1 < 2 < 3` the reader stops after `1 < 2`, AtEnd
        // sees the second `<`, and the condition is refused rather than half read. Any value but
        // zero holds.
        if (!reader.Or(value) || !reader.AtEnd()) {
            return Fail(l, col,
                        "Не понимаю условие " + shown +
                            ": можно defined(ИМЯ), not, and, or, скобки и сравнения чисел, "
                            "например {$if defined(FPC) and (FPC_FULLVERSION >= 30000)}.");
        }
        holds = value != 0;
        return true;
    }

    // Reads a condition by recursive descent, with the loosest operator outermost: Or calls And,
    // And calls Compare, Compare calls Unary, and Unary goes back to Or inside brackets. Each
    // returns false for text it cannot read and gives its value through v, with 1 and 0 for true
    // and false. The defined symbols are held by reference, so a reader must not outlive the set.
    struct ConditionReader {
        std::string_view s;
        const std::set<std::string>& defined;
        std::size_t at = 0;
        int nesting = 0;

        void Blanks() {
            while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) {
                ++at;
            }
        }
        bool AtEnd() {
            Blanks();
            return at == s.size();
        }
        std::string Word() {
            Blanks();
            std::size_t b = at;
            while (at < s.size() && (IsLetter(s[at]) || IsDigit(s[at]))) {
                ++at;
            }
            // Empty when no letter or digit is ahead. Raised to upper case, the words match the
            // operators, the value names and the stored symbols however they were typed.
            return Upper(s.substr(b, at - b));
        }
        bool Take(std::string_view sign) {
            Blanks();
            // substr accepts a start equal to the size and then gives an empty view, so at the end
            // of the text this simply finds no sign.
            if (s.substr(at, sign.size()) == sign) {
                at += sign.size();
                return true;
            }
            return false;
        }
        bool TakeWord(std::string_view w) {
            Blanks();
            const std::size_t b = at;
            // Compares a whole word, so ORDER is not taken for OR. If it differs the position goes
            // back, and the word can be tried as something else.
            if (Word() == w) {
                return true;
            }
            at = b;
            return false;
        }
        bool Or(std::int64_t& v) {
            if (!And(v)) {
                return false;
            }
            while (TakeWord("OR")) {
                std::int64_t r = 0;
                // The right side is read even when the left already settles the result, because
                // its text has to be passed. An error in it is therefore an error of the whole
                // condition.
                if (!And(r)) {
                    return false;
                }
                v = (v != 0 || r != 0) ? 1 : 0;
            }
            return true;
        }
        bool And(std::int64_t& v) {
            if (!Compare(v)) {
                return false;
            }
            while (TakeWord("AND")) {
                std::int64_t r = 0;
                if (!Compare(r)) {
                    return false;
                }
                v = (v != 0 && r != 0) ? 1 : 0;
            }
            return true;
        }
        bool Compare(std::int64_t& v) {
            if (!Unary(v)) {
                return false;
            }
            // The signs of two characters come first. With `<` ahead of `<=`, the text `a <= b`
            // would lose its `<` and leave a `=` that Unary cannot read.
            for (const std::string_view op : {"<>", "<=", ">=", "=", "<", ">"}) {
                if (Take(op)) {
                    std::int64_t r = 0;
                    if (!Unary(r)) {
                        return false;
                    }
                    v = op == "<>"   ? v != r
                        : op == "<=" ? v <= r
                        : op == ">=" ? v >= r
                        : op == "="  ? v == r
                        : op == "<"  ? v < r
                                     : v > r;
                    return true;
                }
            }
            // Without a comparison sign the single operand is the value, as in `defined(FPC)`.
            return true;
        }
        // NOT takes only the operand right after it and so binds tighter than a comparison: `not 1
        // = 2` is (not 1) = 2, that is 0 = 2, which is false, while `not (1 = 2)` is true.
        bool Unary(std::int64_t& v) {
            // Brackets and not nested deeper than any real condition: the stack stays small.
            struct Depth {
                // Counts up when made and down when the call ends, by whichever return, so nesting
                // is the number of Unary calls now running. Each bracket and each NOT adds one: a
                // number inside 63 brackets is read, inside 64 it is refused.
                int& d;
                explicit Depth(int& depth) : d(++depth) {}
                ~Depth() { --d; }
            } depth{nesting};
            if (nesting > 64) {
                return false;
            }
            if (TakeWord("NOT")) {
                if (!Unary(v)) {
                    return false;
                }
                v = v == 0 ? 1 : 0;
                return true;
            }
            if (Take("(")) {
                return Or(v) && Take(")");
            }
            Blanks();
            if (at < s.size() && IsDigit(s[at])) {
                v = 0;
                // Stops growing at ten digits, far below the limit of 64 bits. For 12345678901 the
                // last 1 is left unread, and the condition then fails as not understood instead of
                // using a wrong value.
                while (at < s.size() && IsDigit(s[at]) && v < 1000000000) {
                    v = v * 10 + (s[at++] - '0');
                }
                return true;
            }
            const std::string w = Word();
            if (w == "DEFINED" || w == "UNDEFINED") {
                if (!Take("(")) {
                    return false;
                }
                const std::string name = Word();
                if (name.empty() || !Take(")")) {
                    return false;
                }
                // Equal sides give 1: for a symbol that is defined, DEFINED compares true with
                // true, and UNDEFINED compares true with false and gives 0.
                v = (defined.count(name) != 0) == (w == "DEFINED") ? 1 : 0;
                return true;
            }
            // The full version is 3 * 10000 + 2 * 100 + 2 = 30202, so `FPC_FULLVERSION >= 30000`
            // holds. These must agree with the VER3 names in PredefinedSymbols. Any other bare
            // word is an error, even a defined symbol, which has to be asked about with defined().
            static const std::vector<std::pair<std::string, std::int64_t>> values = {
                {"FPC_FULLVERSION", 30202}, {"FPC_VERSION", 3}, {"FPC_RELEASE", 2},
                {"FPC_PATCH", 2},           {"TRUE", 1},        {"FALSE", 0}};
            for (const auto& [name, value] : values) {
                if (w == name) {
                    v = value;
                    return true;
                }
            }
            return false;
        }
    };

    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    Diagnostic error_;
    // Switches in force at the current position. Run copies them into each token, and that copy is
    // how they reach whoever reads the tokens.
    std::uint8_t checks_ = kDefaultChecks;
    std::vector<std::uint8_t> pushed_; // by {$push}
    Mode mode_ = Mode::ObjFpc;
    bool modeAllowed_ = true;
    bool headingDone_ = false;
    bool unitFile_ = false;
    std::vector<Condition> conditions_;
    std::set<std::string> defined_ = PredefinedSymbols();
    // First line of the text being left out; it has a meaning only while LeavingOut() is true.
    int leftOutFrom_ = 0;
    std::vector<LineSpan> leftOut_;
};

} // namespace

// The tokens own copies of their text, so they do not depend on the Lexer, which is gone when this
// returns.
LexResult Lex(std::string_view text) {
    return Lexer(text).Run();
}

// Gives one fixed spelling for a kind, for messages that name what was expected and have no token
// to quote. Tok::End is the end of the text, Tok::End_ the word `end`; mixing them up would change
// the message entirely.
std::string Spell(Tok kind) {
    switch (kind) {
    case Tok::End:
        return "конец текста";
    case Tok::Identifier:
        return "имя";
    case Tok::Integer:
        return "число";
    case Tok::Real:
        return "число";
    case Tok::String:
        return "строка";
    case Tok::And:
        return "and";
    case Tok::Array:
        return "array";
    case Tok::Begin:
        return "begin";
    case Tok::Div:
        return "div";
    case Tok::Do:
        return "do";
    case Tok::Downto:
        return "downto";
    case Tok::Else:
        return "else";
    case Tok::End_:
        return "end";
    case Tok::For:
        return "for";
    case Tok::If:
        return "if";
    case Tok::Mod:
        return "mod";
    case Tok::Not:
        return "not";
    case Tok::Of:
        return "of";
    case Tok::Or:
        return "or";
    case Tok::Program:
        return "program";
    case Tok::Repeat:
        return "repeat";
    case Tok::Then:
        return "then";
    case Tok::To:
        return "to";
    case Tok::Until:
        return "until";
    case Tok::Var:
        return "var";
    case Tok::While:
        return "while";
    case Tok::Xor:
        return "xor";
    case Tok::Const:
        return "const";
    case Tok::Procedure:
        return "procedure";
    case Tok::Function:
        return "function";
    case Tok::Type:
        return "type";
    case Tok::Case:
        return "case";
    case Tok::Record:
        return "record";
    case Tok::With:
        return "with";
    case Tok::Uses:
        return "uses";
    case Tok::StringType:
        return "string";
    case Tok::CharType:
        return "char";
    case Tok::In:
        return "in";
    case Tok::Forward:
        return "forward";
    case Tok::Unsupported:
        return "слово";
    case Tok::Plus:
        return "+";
    case Tok::Minus:
        return "-";
    case Tok::Star:
        return "*";
    case Tok::Slash:
        return "/";
    case Tok::Equal:
        return "=";
    case Tok::NotEqual:
        return "<>";
    case Tok::Less:
        return "<";
    case Tok::LessEqual:
        return "<=";
    case Tok::Greater:
        return ">";
    case Tok::GreaterEqual:
        return ">=";
    case Tok::Assign:
        return ":=";
    case Tok::Colon:
        return ":";
    case Tok::Semicolon:
        return ";";
    case Tok::Comma:
        return ",";
    case Tok::Dot:
        return ".";
    case Tok::DotDot:
        return "..";
    case Tok::LParen:
        return "(";
    case Tok::RParen:
        return ")";
    case Tok::LBracket:
        return "[";
    case Tok::RBracket:
        return "]";
    }
    // Reached only by a value that has no case above, so a kind added to Tok shows up as «?» until
    // it gets one.
    return "?";
}

// Words a token that was actually met, where Spell knows only its kind: names and numbers are
// shown with their text. The content of a string is not shown.
std::string Describe(const Token& t) {
    switch (t.kind) {
    case Tok::End:
        return "конец текста";
    case Tok::Identifier:
        return "имя " + Quoted(t.text);
    case Tok::Integer:
    case Tok::Real:
        return "число " + ShownNumber(t.text);
    case Tok::String:
        return "строка";
    case Tok::Unsupported:
        // Words of Free Pascal that look like names and are not: what each is for.
        for (const auto& [word, meaning] :
             std::initializer_list<std::pair<std::string_view, std::string_view>>{
                 {"as", "классов"},
                 {"is", "классов"},
                 {"exports", "библиотек"},
                 {"initialization", "модулей"},
                 {"finalization", "модулей"},
                 {"dispinterface", "интерфейсов COM"}}) {
            // Compared in lower case but shown as typed: for `IS` the message quotes «IS» and
            // explains the word. Refused words not in this list, such as `goto`, are just quoted.
            if (t.lower == word) {
                return "«" + t.text + "» — зарезервированное слово Free Pascal (для " +
                       std::string(meaning) + "), именем оно быть не может";
            }
        }
        return "«" + t.text + "»";
    case Tok::Record:
    case Tok::With:
    case Tok::Uses:
    case Tok::StringType:
    case Tok::CharType:
    case Tok::In:
    case Tok::Forward:
        return "«" + t.text + "»"; // as written, as the words refused are
    default:
        // The remaining keywords and signs are shown by Spell, so `BEGIN` appears as «begin».
        return "«" + Spell(t.kind) + "»";
    }
}

} // namespace rowswap::pascal
