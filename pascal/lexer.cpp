#include "lexer.h"

#include "source.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace rowswap::pascal {

namespace {

// The longest name Free Pascal accepts.
constexpr std::size_t kMaxNameLength = 127;

// A number as a message shows it: whole, or its start and its length when very long.
std::string ShownNumber(const std::string& digits) {
    return digits.size() <= 60 ? digits : Quoted(digits);
}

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
    };
    return words;
}

// Reserved words of Pascal outside the subset. The parser names the feature when it meets one.
bool IsUnsupportedWord(std::string_view w) {
    static const std::unordered_set<std::string_view> words = {
        "record",     "set",         "goto",
        "label",      "with",        "uses",
        "string",     "file",        "packed",
        "object",     "class",       "nil",
        "in",         "shl",         "shr",
        "unit",       "interface",   "implementation",
        "library",    "asm",         "try",
        "except",     "finally",     "raise",
        "inherited",  "constructor", "destructor",
        "forward",    "external",    "operator",
        "property",   "threadvar",   "resourcestring",
        "ansistring", "shortstring", "char"};
    return words.count(w) != 0;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    LexResult Run() {
        LexResult r;
        while (true) {
            if (!SkipBlanks()) {
                r.error = error_;
                return r;
            }
            Token t;
            t.line = line_;
            t.column = column_;
            if (pos_ >= s_.size()) {
                t.kind = Tok::End;
                t.endLine = line_;
                t.endColumn = column_;
                r.tokens.push_back(std::move(t));
                r.ok = true;
                return r;
            }
            if (!Next(t)) {
                r.error = error_;
                return r;
            }
            t.endLine = line_;
            t.endColumn = column_;
            const bool last =
                t.kind == Tok::Dot && !r.tokens.empty() && r.tokens.back().kind == Tok::End_;
            r.tokens.push_back(std::move(t));
            if (last) {
                // Whatever follows «end.» is not part of the program: notes, old versions.
                Token end;
                end.kind = Tok::End;
                end.line = end.endLine = line_;
                end.column = end.endColumn = column_;
                r.tokens.push_back(std::move(end));
                r.ok = true;
                return r;
            }
        }
    }

private:
    char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }

    // Moves one byte on, counting a character at the first byte of each UTF-8 sequence.
    void Advance() {
        const auto c = static_cast<unsigned char>(s_[pos_]);
        ++pos_;
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column_;
        }
    }

    bool Fail(int line, int column, std::string message) {
        error_ = Diagnostic{line, column, std::move(message)};
        return false;
    }

    // {$H+} or {$LONGSTRINGS ON}: string would become ansistring.
    bool LongStrings() const {
        std::string head;
        for (std::size_t k = pos_; k < s_.size() && k < pos_ + 20 && s_[k] != '}'; ++k) {
            if (s_[k] != ' ') {
                head += static_cast<char>(std::tolower(static_cast<unsigned char>(s_[k])));
            }
        }
        return head == "{$h+" || head == "{$longstringson";
    }

    bool SkipBlanks() {
        while (pos_ < s_.size()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                Advance();
            } else if (c == '{') {
                // Comments of one kind nest, as in Free Pascal: { a { b } c }.
                const int l = line_, col = column_;
                if (LongStrings()) {
                    return Fail(l, col,
                                "Длинные строки ({$H+}, ansistring) не поддерживаются: здесь "
                                "string — короткая строка до 255 символов, как в Free Pascal без "
                                "{$H+}. Уберите эту директиву.");
                }
                int depth = 0;
                do {
                    if (pos_ >= s_.size()) {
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
                        Advance();
                    } else if (Peek() == '*' && Peek(1) == ')') {
                        --depth;
                        Advance();
                    }
                    Advance();
                } while (depth > 0);
            } else if (c == '/' && Peek(1) == '/') {
                while (pos_ < s_.size() && Peek() != '\n') {
                    Advance();
                }
            } else {
                return true;
            }
        }
        return true;
    }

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
        std::string word;
        for (std::size_t k = 0; IsLetter(Peek(k)) || IsDigit(Peek(k)); ++k) {
            if (k == 10) {
                return false;
            }
            const char c = Peek(k);
            word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return Keywords().contains(word);
    }

    bool Word(Token& t) {
        const std::size_t start = pos_;
        while (IsLetter(Peek()) || IsDigit(Peek())) {
            Advance();
        }
        if (static_cast<unsigned char>(Peek()) >= 0x80) {
            return Foreign(t);
        }
        t.text = std::string(s_.substr(start, pos_ - start));
        if (t.text.size() > kMaxNameLength) {
            return Fail(t.line, t.column,
                        "Слишком длинное имя " + Quoted(t.text) + ": можно не больше " +
                            std::to_string(kMaxNameLength) + " символов.");
        }
        t.lower = t.text;
        for (char& ch : t.lower) {
            if (ch >= 'A' && ch <= 'Z') {
                ch = static_cast<char>(ch - 'A' + 'a');
            }
        }
        const auto& words = Keywords();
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

    bool Number(Token& t) {
        const std::size_t start = pos_;
        const int l = line_, col = column_;
        while (IsDigit(Peek())) {
            Advance();
        }
        bool real = false;
        if (Peek() == '.' && IsDigit(Peek(1))) {
            real = true;
            Advance();
            while (IsDigit(Peek())) {
                Advance();
            }
        }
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
            t.real = std::strtod(t.text.c_str(), nullptr);
            if (!std::isfinite(t.real)) {
                return Fail(l, col, "Число " + ShownNumber(t.text) + " слишком велико.");
            }
            return true;
        }
        t.kind = Tok::Integer;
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
        const std::size_t start = pos_;
        while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
            Advance();
        }
        t.text = "$" + std::string(s_.substr(start, pos_ - start));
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
                if (pos_ >= s_.size() || Peek() == '\n') {
                    return Fail(l, col,
                                "Строка не закрыта: не хватает апострофа «'» в конце этой строки.");
                }
                if (Peek() == '\'') {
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
        const std::string_view digits = s_.substr(start, pos_ - start);
        unsigned code = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc() || code > 255) {
            return Fail(l, col, "Код символа пишется числом от 0 до 255 после «#»: #13, #$0D.");
        }
        t.text += static_cast<char>(code);
        return true;
    }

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
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            shown = "«код " + std::to_string(static_cast<int>(c)) + "»";
        }
        return Fail(line_, column_, "Недопустимый символ " + shown + " в тексте программы.");
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    Diagnostic error_;
};

} // namespace

LexResult Lex(std::string_view text) {
    return Lexer(text).Run();
}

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
    return "?";
}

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
        return "«" + t.text + "»";
    default:
        return "«" + Spell(t.kind) + "»";
    }
}

} // namespace rowswap::pascal
