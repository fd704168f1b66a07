/*
 * Turns the tokens of a PascalABC.NET program into tokens of the Pascal core that the parser
 * takes, and formats values as that dialect prints them. TranslateAbc runs three passes: Signs
 * rewrites operators and routines, Hoister lifts block variables into var sections and infers
 * their types, Readers turns assignments from input functions into read calls. The order matters:
 * Signs writes `for var` and `begin var` for Hoister to lift, and Hoister infers types from
 * ReadInteger or Arr before Readers replaces them. Made tokens carry a source token's position, so
 * messages and steps point into the user's text. A refused construct throws Failure, which
 * TranslateAbc turns into a Diagnostic.
 */
#include "dialect.h"

#include "format.h"
#include "source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace rowswap::pascal {

// A value other than Abc is named Free Pascal.
const char* DialectName(Dialect d) {
    return d == Dialect::Abc ? "PascalABC.NET" : "Free Pascal";
}

namespace {

// Pads on the left and never cuts: True with width 6 gets two spaces in front, with width 2, 0 or
// a negative one it stays as it is. The size is cast to int for the comparison, since against an
// unsigned size a negative width would turn into a huge one.
std::string Padded(std::string text, std::optional<int> width) {
    if (width && *width > static_cast<int>(text.size())) {
        text.insert(0, static_cast<std::size_t>(*width) - text.size(), ' ');
    }
    return text;
}

} // namespace

// With a number of decimals FormatReal does the work. Without one the value gets up to 15
// significant digits and no trailing zeros, so 0.1 + 0.2 prints as 0.3 and 1e20 as 1E+20.
std::string FormatAbcReal(double value, std::optional<int> width, std::optional<int> decimals) {
    if (decimals) {
        return FormatReal(value, width, decimals);
    }
    std::string text;
    // These are named before snprintf is reached, because %G would write NAN and INF.
    if (std::isnan(value)) {
        text = "NaN";
    } else if (std::isinf(value)) {
        text = value > 0 ? "Infinity" : "-Infinity";
    } else if (value == 0) {
        // Negative zero compares equal to 0 and lands here too; %G would print it as -0.
        text = "0";
    } else {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15G", value);
        text = buffer;
    }
    return Padded(std::move(text), width);
}

// The width works as for numbers: False with width 7 gets two spaces in front.
std::string FormatAbcBoolean(bool value, std::optional<int> width) {
    return Padded(value ? "True" : "False", width);
}

// Looks for `##` as the first thing in the text after blanks, comments and a byte order mark. When
// it is there the text is changed and the result is true; otherwise the text stays as it was.
bool TakeShortProgramMark(std::string& text) {
    std::size_t k = 0;
    while (k < text.size()) {
        const char c = text[k];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++k;
        } else if (text.compare(k, 2, "//") == 0) {
            // k stops on the line feed itself, which the blank branch skips on the next turn. A
            // comment with no line end takes the rest of the text, so no mark can follow it.
            k = text.find('\n', k);
            if (k == std::string::npos) {
                return false;
            }
        } else if (c == '{') {
            k = text.find('}', k);
            if (k == std::string::npos) {
                return false;
            }
            ++k;
        } else if (text.compare(k, 3, "\xEF\xBB\xBF") == 0) {
            k += 3;
        } else {
            break;
        }
    }
    // k may equal text.size() here; compare accepts that position and sees an empty string, which
    // differs from `##`.
    if (text.compare(k, 2, "##") != 0) {
        return false;
    }
    // Two spaces in place of the two signs keep the length of the line, so the columns of the
    // tokens after them stay those of the user's text.
    text[k] = ' ';
    text[k + 1] = ' ';
    return true;
}

namespace {

// endColumn is the column just past a token, so `+=` is adjacent and `+ =` is not. Signs uses this
// to join signs that arrive as two tokens, such as `->`, `+=` and `**`.
bool Adjacent(const Token& a, const Token& b) {
    return a.endLine == b.line && a.endColumn == b.column;
}

// A word of the dialect may arrive as a plain identifier or with a kind of its own that
// IsRefusedWord knows; this accepts both. `w` has to be given in lower case.
bool Word(const Token& t, std::string_view w) {
    return (t.kind == Tok::Identifier || IsRefusedWord(t.kind)) && t.lower == w;
}

// The functions of PascalABC.NET that read a value, and what they read.
struct Reader {
    const char* name;
    const char* type;
    bool line; // reads the rest of the line too
};
// readstring has `line` set like the readln names: read(s) stops before the line end, so a second
// string read that way would come out empty. FunctionType takes `type` from this table, and
// Readers takes `line`.
constexpr Reader kReaders[] = {
    {"readinteger", "integer", false},  {"readreal", "real", false},
    {"readstring", "string", true},     {"readchar", "char", false},
    {"readlninteger", "integer", true}, {"readlnreal", "real", true},
    {"readlnstring", "string", true},   {"readlnchar", "char", true},
};

// The result points into the static table and stays valid; null means that the token is not a
// reading function.
const Reader* ReaderOf(const Token& t) {
    if (t.kind != Tok::Identifier) {
        return nullptr;
    }
    for (const Reader& r : kReaders) {
        if (t.lower == r.name) {
            return &r;
        }
    }
    return nullptr;
}

// The routines and variables the program declares itself (after var, before `:`): their names are
// not the dialect's, so a Free Pascal program with a variable `print` stays Free Pascal.
std::set<std::string> DeclaredNames(const std::vector<Token>& tokens) {
    // One set serves the whole program, with no regard to scope: a name declared in one routine,
    // as a parameter or as a record's field counts as the program's own everywhere.
    std::set<std::string> names;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if ((tokens[k].kind == Tok::Procedure || tokens[k].kind == Tok::Function ||
             tokens[k].kind == Tok::Var) &&
            tokens[k + 1].kind == Tok::Identifier) {
            // After var the name is taken even without a type behind it, so `var x := 5` adds x.
            names.insert(tokens[k + 1].lower);
        } else if (tokens[k].kind == Tok::Identifier && tokens[k + 1].kind == Tok::Colon) {
            names.insert(tokens[k].lower);
        } else if (tokens[k].kind == Tok::Identifier && tokens[k + 1].kind == Tok::Comma) {
            // a, b, c: T — every name of the list, not only the one before the colon
            std::size_t j = k;
            // j moves from name to name, two tokens at a time; for `a, b, c: T` it starts on a and
            // stops on c.
            while (j + 2 < tokens.size() && tokens[j + 1].kind == Tok::Comma &&
                   tokens[j + 2].kind == Tok::Identifier) {
                j += 2;
            }
            // A list with no colon after it, such as the arguments in `f(a, b)`, declares nothing.
            if (j + 1 < tokens.size() && tokens[j + 1].kind == Tok::Colon) {
                for (std::size_t n = k; n <= j; n += 2) {
                    names.insert(tokens[n].lower);
                }
            }
            k = j > k ? j - 1 : k; // the last name is looked at again, before its colon
        }
    }
    return names;
}

// Builds a token the source does not have, with the position and the compiler checks of `at`. For
// words `lower` is derived from the text, because the later passes compare `lower` and not the
// text; a word made without it would not be recognised by them.
Token Made(const Token& at, Tok kind, const std::string& text = {}) {
    Token t;
    t.kind = kind;
    t.line = at.line;
    t.column = at.column;
    t.endLine = at.endLine;
    t.endColumn = at.endColumn;
    t.checks = at.checks;
    t.text = text;
    if (kind == Tok::Identifier || IsRefusedWord(kind)) {
        t.lower = text;
        std::transform(t.lower.begin(), t.lower.end(), t.lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return t;
}

// Sets both the number and its digits; Made by itself fills in only the text.
Token MadeInteger(const Token& at, std::int64_t value) {
    Token t = Made(at, Tok::Integer, std::to_string(value));
    t.integer = value;
    return t;
}

// A string literal of the program's own (its text is Windows-1251 inside, as a literal's).
Token MadeString(const Token& at, const std::string& utf8) {
    return Made(at, Tok::String, ToLetters(utf8).bytes);
}

// Round and square brackets count together in the depth counters of all the passes, so the comma
// in a[i, j] is as deep as the one in f(i, j) and neither is taken for a separator outside.
bool Opens(Tok k) {
    return k == Tok::LParen || k == Tok::LBracket;
}
bool Closes(Tok k) {
    return k == Tok::RParen || k == Tok::RBracket;
}

// Past the bracket that closes the one at `k`.
std::size_t PastGroup(const std::vector<Token>& t, std::size_t k) {
    // For `( a [ 1 ] )` with k on the first bracket the result is 6, one past the last token. For
    // a bracket that is not closed it is the index of Tok::End or the size of the list, which is
    // why callers look at the kind of the token before the result.
    int depth = 0;
    for (; k < t.size() && t[k].kind != Tok::End; ++k) {
        if (Opens(t[k].kind)) {
            ++depth;
        } else if (Closes(t[k].kind) && --depth == 0) {
            return k + 1;
        }
    }
    return k;
}

// Past one operand starting at `k`: a sign, then a name with its indices, calls and fields, a
// literal or a bracketed expression.
std::size_t PastOperand(const std::vector<Token>& t, std::size_t k) {
    // Signs are taken first, so that in `x ** -2` the minus goes into the exponent together with
    // the 2.
    while (k < t.size() && (t[k].kind == Tok::Minus || t[k].kind == Tok::Plus)) {
        ++k;
    }
    if (k >= t.size()) {
        return k;
    }
    // A bracketed expression is an operand by itself, while a name goes on below through its
    // indices, arguments and fields: in `a[i].x + 1` the result is the index of the plus.
    if (t[k].kind == Tok::LParen) {
        return PastGroup(t, k);
    }
    ++k;
    while (k < t.size()) {
        if (Opens(t[k].kind)) {
            k = PastGroup(t, k);
        } else if (t[k].kind == Tok::Dot && k + 1 < t.size() && t[k + 1].kind == Tok::Identifier) {
            k += 2;
        } else {
            break;
        }
    }
    return k;
}

// Where the operand that ends at `end` (exclusive) begins, among tokens already written out.
std::size_t OperandStart(const std::vector<Token>& t, std::size_t end) {
    // Walks backwards. In `s + a[i]` it passes `[i]`, takes a and stops at the plus, so that `s +
    // a[i] ** 2` raises a[i] and not the sum. When the token before `end` cannot close an operand
    // the result is `end` itself, which the caller reads as a missing operand.
    std::size_t k = end;
    while (k > 0) {
        const Tok kind = t[k - 1].kind;
        // The group is passed back to its opening bracket and the outer loop goes on, because a
        // name in front makes it an index or a call: f(x) begins at f, while in `2 * (x)` the
        // operand begins at the bracket.
        if (Closes(kind)) {
            int depth = 0;
            while (k > 0) {
                --k;
                if (Closes(t[k].kind)) {
                    ++depth;
                } else if (Opens(t[k].kind) && --depth == 0) {
                    break;
                }
            }
            continue;
        }
        if (kind == Tok::Identifier || kind == Tok::Integer || kind == Tok::Real ||
            kind == Tok::String) {
            --k;
            // A dot in front means that the name is a field: for r.x the loop steps over the dot
            // and takes r as well.
            if (k > 0 && t[k - 1].kind == Tok::Dot && kind == Tok::Identifier) {
                --k;
                continue;
            }
            break;
        }
        break;
    }
    return k;
}

// Where the statement being written out began: after the last `;`, begin, then, else, do,
// repeat, or a case label's colon, at the same depth of brackets.
std::size_t StatementStart(const std::vector<Token>& t) {
    // Read from the end: in `if a > 0 then b[i]` the brackets of the index are counted and passed,
    // `then` stops the search, and the result is the index of b. When nothing stops it, the
    // statement begins at 0.
    int depth = 0;
    for (std::size_t k = t.size(); k-- > 0;) {
        const Tok kind = t[k].kind;
        if (Closes(kind)) {
            ++depth;
        } else if (Opens(kind)) {
            if (depth == 0) {
                return k + 1;
            }
            --depth;
        } else if (depth == 0 && (kind == Tok::Semicolon || kind == Tok::Begin ||
                                  kind == Tok::Then || kind == Tok::Else || kind == Tok::Do ||
                                  kind == Tok::Repeat || kind == Tok::Colon)) {
            return k + 1;
        }
    }
    return 0;
}

// The target of the assignment being written out, taken off `out` together with its `:=`.
std::vector<Token> TakeTarget(std::vector<Token>& out) {
    // `out` must end with `:=`, which callers check first. For `x := ReadInteger` it holds `x :=`
    // after the earlier tokens; both go away, so read(x) can stand where the assignment would have
    // stood.
    out.pop_back();
    const std::size_t start = StatementStart(out);
    std::vector<Token> target(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    out.resize(start);
    return target;
}

// Whether a statement may end before this token: what stands after a whole right-hand side.
bool EndsStatement(Tok kind) {
    // Tok::End_ is the word end and Tok::End the end of the token list. Both are accepted, as the
    // last statement of a block needs no semicolon.
    return kind == Tok::Semicolon || kind == Tok::End_ || kind == Tok::Else || kind == Tok::Until ||
           kind == Tok::End;
}

// Where the expression starting at `k` ends: at `;`, end, else, until, then, do, to, downto or
// of outside brackets.
std::size_t ExpressionEnd(const std::vector<Token>& t, std::size_t k) {
    // A comma outside brackets stops it as well: in `f(a, b) + 1, c` it is the second comma. The
    // token at the result does not belong to the expression, and a result equal to k means that
    // there is no expression at all.
    int depth = 0;
    for (; k < t.size(); ++k) {
        const Tok kind = t[k].kind;
        if (kind == Tok::End) {
            return k;
        }
        if (Opens(kind)) {
            ++depth;
        } else if (Closes(kind)) {
            if (depth == 0) {
                return k;
            }
            --depth;
        } else if (depth == 0 &&
                   (kind == Tok::Semicolon || kind == Tok::End_ || kind == Tok::Else ||
                    kind == Tok::Until || kind == Tok::Then || kind == Tok::Do || kind == Tok::To ||
                    kind == Tok::Downto || kind == Tok::Of || kind == Tok::Comma)) {
            return k;
        }
    }
    return k;
}

// Past the statement starting at `k`: a begin … end (or case … end, repeat … until) whole, or
// up to the `;`, end, else or until that ends it.
std::size_t StatementEnd(const std::vector<Token>& t, std::size_t k) {
    // In `begin x := 1; y := 2 end` the inner semicolon is at depth 1 and passes unnoticed, and
    // the result is past end. A repeat is not over at its until: the condition follows, so the
    // search goes on to the semicolon. An end or until met at depth 0 belongs to the block around
    // the statement and is not taken.
    int depth = 0;
    for (; k < t.size() && t[k].kind != Tok::End; ++k) {
        const Tok kind = t[k].kind;
        if (kind == Tok::Begin || kind == Tok::Case || kind == Tok::Repeat) {
            ++depth;
        } else if (kind == Tok::End_ || kind == Tok::Until) {
            if (depth == 0) {
                return k;
            }
            if (--depth == 0 && kind == Tok::End_) {
                return k + 1;
            }
        } else if (depth == 0 && (kind == Tok::Semicolon || kind == Tok::Else)) {
            return k;
        }
    }
    return k;
}

// «+=», «-=», «*=», «/=» by the sign before its `=`.
const char* CompoundSign(Tok sign) {
    return sign == Tok::Plus ? "+=" : sign == Tok::Minus ? "-=" : sign == Tok::Star ? "*=" : "/=";
}

// Carries a message out of however many nested calls a pass is in; TranslateAbc catches it, so the
// passes return plain token lists and no error codes.
struct Failure {
    Diagnostic d;
};

[[noreturn]] void Refuse(const Token& at, const std::string& message) {
    throw Failure{Diagnostic{at.line, at.column, message}};
}

// Starts with a space, because it is appended straight to the name of the refused construct.
const std::string kNotInDialect = " в этом диалекте не поддерживаются: rowswap показывает по шагам "
                                  "школьное ядро PascalABC.NET (см. docs/language.md).";

// The methods of sequences (LINQ) a program may chain.
bool LinqMethod(const std::string& w) {
    // The names are in lower case, to be compared with Token::lower. Signs asks about a name only
    // after a dot, so a routine of the program called sum or count is not affected.
    static const std::set<std::string> names = {
        "select",   "where",        "orderby",  "orderbydescending",
        "sum",      "average",      "count",    "tolist",
        "toarray",  "take",         "skip",     "sorted",
        "first",    "last",         "reverse",  "aggregate",
        "distinct", "groupby",      "min",      "max",
        "foreach",  "println",      "print",    "high",
        "low",      "indexof",      "contains", "printlines",
        "join",     "tuple",        "step",     "topreset",
        "split",    "todictionary", "any",      "all"};
    return names.count(w) > 0;
}

// The first pass: the dialect's own signs and routines that stand alone (print, **, +=,
// Random(a, b), integer.MaxValue, s.Length), and the refusals.
std::vector<Token> Signs(const std::vector<Token>& in, const std::set<std::string>& own) {
    // depth counts the records still open, so that the end of an inner record does not close the
    // outer one. The names go into one set whatever record they come from, and the set is complete
    // before the main loop asks about the first dot.
    std::set<std::string> fields; // of records: r.count is a field, not a method
    for (std::size_t k = 0, depth = 0; k + 1 < in.size(); ++k) {
        if (Word(in[k], "record")) {
            ++depth;
        } else if (in[k].kind == Tok::End_ && depth > 0) {
            --depth;
        } else if (depth > 0 && in[k].kind == Tok::Identifier &&
                   (in[k + 1].kind == Tok::Colon || in[k + 1].kind == Tok::Comma)) {
            fields.insert(in[k].lower);
        }
    }
    std::vector<Token> out;
    out.reserve(in.size() + in.size() / 4);
    // An index may be booked more than once: in `a += 2 ** 3;` the bracket opened by += and the
    // one opened by power both close before the semicolon, which gives a := a + (power(2, 3)). A
    // plain set would lose one of them.
    std::multiset<std::size_t> closeBefore; // a `)` goes out before the token at each index
    struct Paren {
        bool spaced = false;        // print's arguments: a space between
        bool trailing = false;      // and after the last (print, not println)
        bool assertMessage = false; // assert's, the message given
    };
    // A stack of the source brackets being read, so that a comma is judged by the innermost one:
    // in print(f(a, b), c) the first comma belongs to f and gets no space, the second belongs to
    // print and does.
    std::vector<Paren> parens;
    // assert(c) and assert(c, message): if not (c) then begin writeln(…); halt(1) end. The
    // tokens of the condition go through this pass; its comma and bracket are replaced.
    std::map<std::size_t, int> assertComma, assertClose; // index → the assert's line
    std::vector<std::size_t> loopEnds; // where the bodies of the loop N do being read end
    // `) then begin writeln(`: the condition closed, and what a failed assert prints opened.
    const auto failedWriteln = [&out](const Token& t) {
        out.push_back(Made(t, Tok::RParen));
        out.push_back(Made(t, Tok::Then, "then"));
        out.push_back(Made(t, Tok::Begin, "begin"));
        out.push_back(Made(t, Tok::Identifier, "writeln"));
        out.push_back(Made(t, Tok::LParen));
    };
    for (std::size_t k = 0; k < in.size(); ++k) {
        // Owed brackets go out before the token itself is looked at. In `assert(x = 2 ** 3)` the
        // bracket of power has to close before the bracket of assert is turned into `then begin`.
        while (closeBefore.count(k) > 0) {
            closeBefore.erase(closeBefore.find(k));
            out.push_back(Made(in[k], Tok::RParen));
        }
        const Token& t = in[k];
        if (const auto a = assertComma.find(k); a != assertComma.end()) {
            // The comma of assert(c, m) ends the condition and opens writeln, so m turns into its
            // argument. The flag tells the closing bracket, met later, that writeln already has
            // something to print.
            failedWriteln(t);
            if (!parens.empty()) {
                parens.back().assertMessage = true;
            }
            continue;
        }
        if (const auto a = assertClose.find(k); a != assertClose.end()) {
            // For `assert(x > 0)` the output is if not (x > 0) then begin writeln('…'); halt(1)
            // end. The entry pushed at the word assert is popped here, because `continue` skips
            // the general branch that pops the others.
            const bool message = !parens.empty() && parens.back().assertMessage;
            if (!parens.empty()) {
                parens.pop_back();
            }
            if (message) {
                out.push_back(t); // writeln's
            } else {
                failedWriteln(t);
                out.push_back(MadeString(t, "Утверждение assert в строке " +
                                                std::to_string(a->second) + " не выполнено."));
                out.push_back(Made(t, Tok::RParen));
            }
            out.push_back(Made(t, Tok::Semicolon));
            out.push_back(Made(t, Tok::Identifier, "halt"));
            out.push_back(Made(t, Tok::LParen));
            out.push_back(MadeInteger(t, 1));
            out.push_back(Made(t, Tok::RParen));
            out.push_back(Made(t, Tok::End_, "end"));
            continue;
        }
        if (t.kind == Tok::Identifier && t.lower == "assert" && own.count("assert") == 0 &&
            k + 1 < in.size() && in[k + 1].kind == Tok::LParen) {
            const std::size_t end = PastGroup(in, k + 1);
            if (in[end - 1].kind != Tok::RParen) {
                Refuse(in[k + 1], "Не закрыта скобка после «assert».");
            }
            int depth = 0;
            for (std::size_t j = k + 1; j < end; ++j) {
                // depth is 1 directly inside the brackets of assert, so the comma in assert(f(a,
                // b)) is passed over, and the first comma at depth 1 begins the message.
                depth += Opens(in[j].kind) ? 1 : Closes(in[j].kind) ? -1 : 0;
                if (depth == 1 && in[j].kind == Tok::Comma) {
                    assertComma[j] = t.line;
                    break;
                }
            }
            assertClose[end - 1] = t.line;
            out.push_back(Made(t, Tok::If, "if"));
            out.push_back(Made(t, Tok::Not, "not"));
            out.push_back(Made(in[k + 1], Tok::LParen));
            parens.push_back({});
            // The opening bracket has been written and entered in `parens` already; without this
            // step the general branch would write it and push it again.
            ++k;
            continue;
        }
        const Token* next = k + 1 < in.size() ? &in[k + 1] : nullptr;
        // Refusals first.
        if (t.kind == Tok::Minus && next && next->kind == Tok::Greater && Adjacent(t, *next)) {
            // The arrow arrives as two tokens, a minus and a greater sign, and is an arrow only
            // when they touch.
            Refuse(t, "Лямбда-выражения (x -> …)" + kNotInDialect);
        }
        if (t.kind == Tok::Equal && next && next->kind == Tok::Greater && Adjacent(t, *next)) {
            Refuse(t, "Лямбда-выражения (=>)" + kNotInDialect);
        }
        if (Word(t, "class") || Word(t, "constructor") || Word(t, "destructor")) {
            Refuse(t, "Классы (" + t.text + ")" + kNotInDialect);
        }
        // new followed by a name and a square bracket makes an array and goes on to Hoister and
        // Readers; other uses of the word create objects and are refused. The name may have the
        // kind Unsupported, as its word need not be one the core knows.
        if (t.kind == Tok::Identifier && t.lower == "new" && own.count("new") == 0 &&
            !(next && (next->kind == Tok::Identifier || next->kind == Tok::Unsupported) &&
              k + 2 < in.size() && in[k + 2].kind == Tok::LBracket)) {
            Refuse(t, "Объекты (new …)" + kNotInDialect);
        }
        // Only the word changes. In `foreach var x in a do` the rest is copied on the next turns,
        // and Hoister then sees the usual `for var x in a`.
        if (t.kind == Tok::Identifier && t.lower == "foreach" && own.count("foreach") == 0) {
            out.push_back(Made(t, Tok::For, "for")); // foreach x in a do: for x in a do
            continue;
        }
        if (t.kind == Tok::Identifier &&
            (t.lower == "arrgen" || t.lower == "seq" || t.lower == "range") &&
            own.count(t.lower) == 0 &&
            ((next && next->kind == Tok::LParen) ||
             (t.lower == "arrrandom" &&
              !(next && (next->kind == Tok::Assign || next->kind == Tok::Colon ||
                         next->kind == Tok::Comma || next->kind == Tok::LBracket))))) {
            Refuse(t, "Динамические массивы и последовательности (" + t.text + ")" + kNotInDialect);
        }
        if (t.kind == Tok::Identifier && (t.lower == "strtoint" || t.lower == "strtofloat") &&
            own.count(t.lower) == 0) {
            Refuse(t, "«" + t.text +
                          "» в этом диалекте пока не поддерживается: строку в число переводит "
                          "val(s, n, code).");
        }
        if (t.kind == Tok::Identifier && t.lower == "lambda") {
            Refuse(t, "Лямбда-выражения" + kNotInDialect);
        }
        // A name that touches `<`, then a name, then `>` or a comma reads as a generic type, as in
        // List<integer>. With a space before the sign, `a < b` stays a comparison.
        if (t.kind == Tok::Identifier && next && next->kind == Tok::Less && Adjacent(t, *next) &&
            k + 3 < in.size() && in[k + 2].kind == Tok::Identifier &&
            (in[k + 3].kind == Tok::Greater || in[k + 3].kind == Tok::Comma)) {
            Refuse(t, "Обобщённые типы (" + t.text + "<…>)" + kNotInDialect);
        }
        // a.Print, a.Println of an array: ArrPrint(a), ArrPrintln(a), which the checker knows.
        if (t.kind == Tok::Identifier && next && next->kind == Tok::Dot && k + 2 < in.size() &&
            (in[k + 2].lower == "print" || in[k + 2].lower == "println") &&
            !(k + 3 < in.size() && in[k + 3].kind == Tok::LParen) &&
            !(k > 0 && in[k - 1].kind == Tok::Dot) && fields.count(in[k + 2].lower) == 0) {
            // Two tokens, the dot and the method, are used up along with the name. Forms with
            // brackets, such as a.Print(x), do not come here: their dot reaches the check of
            // LinqMethod below and is refused there.
            out.push_back(Made(in[k + 2], Tok::Identifier,
                               in[k + 2].lower == "print" ? "ArrPrint" : "ArrPrintln"));
            out.push_back(Made(t, Tok::LParen));
            out.push_back(t);
            out.push_back(Made(in[k + 2], Tok::RParen));
            k += 2;
            continue;
        }
        if (t.kind == Tok::Dot && next && next->kind == Tok::Identifier && k > 0 &&
            LinqMethod(next->lower) && fields.count(next->lower) == 0 &&
            !((in[k - 1].kind == Tok::Identifier || in[k - 1].kind == Tok::String) &&
              next->lower == "length")) {
            Refuse(*next,
                   "Методы последовательностей и массивов (." + next->text + ")" + kNotInDialect);
        }
        if ((t.kind == Tok::Assign || t.kind == Tok::Var) && next && next->kind == Tok::LParen) {
            // A comma directly inside the bracket makes it a tuple: `x := (a, b)` is refused,
            // while `x := (f(a, b))` passes, its comma being at depth 2.
            const std::size_t end = PastGroup(in, k + 1);
            int depth = 0;
            for (std::size_t j = k + 1; j < end; ++j) {
                depth += Opens(in[j].kind) ? 1 : Closes(in[j].kind) ? -1 : 0;
                if (depth == 1 && in[j].kind == Tok::Comma) {
                    Refuse(*next, "Кортежи ((a, b))" + kNotInDialect);
                }
            }
        }
        if (t.kind == Tok::LParen && !out.empty() &&
            (out.back().kind == Tok::Semicolon || out.back().kind == Tok::Begin ||
             out.back().kind == Tok::Then || out.back().kind == Tok::Else ||
             out.back().kind == Tok::Do)) {
            // The last token written shows that this bracket begins a statement. When `:=` follows
            // its closing bracket it is taken for a tuple being assigned to.
            const std::size_t end = PastGroup(in, k);
            if (end < in.size() && in[end].kind == Tok::Assign) {
                Refuse(t, "Кортежи ((a, b) := …)" + kNotInDialect);
            }
        }
        // loop N do S: for var loop := 1 to N do S, its counter (which PascalABC.NET keeps out
        // of sight) shown as «loop», and as loop2, loop3 … in a loop inside one.
        if (t.kind == Tok::Identifier && t.lower == "loop" && own.count("loop") == 0 &&
            ExpressionEnd(in, k + 1) < in.size() && in[ExpressionEnd(in, k + 1)].kind == Tok::Do) {
            // The word alone is replaced, by `for var loop := 1 to`; the count, `do` and the body
            // are read on the next turns like other tokens, so signs inside them are rewritten
            // too.
            const std::size_t doAt = ExpressionEnd(in, k + 1);
            // After this, loopEnds holds the loops whose bodies contain k. In `loop 3 do loop 2 do
            // S` the inner loop finds one entry and is named loop2. Two loops one after the other
            // are both called loop, and Hoister declares that variable once.
            while (!loopEnds.empty() && loopEnds.back() <= k) {
                loopEnds.pop_back();
            }
            std::string name = "loop";
            if (!loopEnds.empty()) {
                name += std::to_string(loopEnds.size() + 1);
                // The program's own variable of that name would be overwritten by the counter on
                // each turn, so the clash is reported instead.
                if (own.count(name) > 0) {
                    Refuse(t, "Имя счётчика цикла loop «" + name +
                                  "» уже занято переменной программы: дайте ей другое имя.");
                }
            }
            loopEnds.push_back(StatementEnd(in, doAt + 1));
            Token counter = Made(t, Tok::Identifier, name);
            out.push_back(Made(t, Tok::For, "for"));
            out.push_back(Made(t, Tok::Var, "var"));
            out.push_back(counter);
            out.push_back(Made(t, Tok::Assign, ":="));
            out.push_back(MadeInteger(t, 1));
            out.push_back(Made(t, Tok::To, "to"));
            continue;
        }
        if (t.kind == Tok::Identifier && t.lower == "swap" && own.count("swap") == 0 && next &&
            next->kind == Tok::LParen) {
            // Swap(a, b): begin var swap := a; a := b; b := swap end, three steps on its line
            // through the variable PascalABC.NET's Swap keeps out of sight, shown as «swap».
            const std::size_t end = PastGroup(in, k + 1);
            std::size_t comma = 0;
            int depth = 0, commas = 0;
            for (std::size_t j = k + 1; j < end; ++j) {
                depth += Opens(in[j].kind) ? 1 : Closes(in[j].kind) ? -1 : 0;
                if (depth == 1 && in[j].kind == Tok::Comma) {
                    comma = j;
                    ++commas;
                }
            }
            // There must be exactly one comma directly inside the brackets, with something on both
            // sides: comma == k + 2 means nothing before it, and comma + 2 == end nothing after
            // it.
            if (in[end - 1].kind != Tok::RParen || commas != 1 || comma == k + 2 ||
                comma + 2 == end || own.count("swap") > 0) {
                Refuse(t, "Swap меняет местами две переменные: Swap(a, b).");
            }
            const std::vector<Token> a(in.begin() + static_cast<std::ptrdiff_t>(k + 2),
                                       in.begin() + static_cast<std::ptrdiff_t>(comma));
            const std::vector<Token> b(in.begin() + static_cast<std::ptrdiff_t>(comma + 1),
                                       in.begin() + static_cast<std::ptrdiff_t>(end - 1));
            const Token& close = in[end - 1];
            const Token temp = Made(t, Tok::Identifier, "swap");
            // begin … end keeps the three assignments one statement, so in `if a > b then Swap(a,
            // b)` they all depend on the condition. With a = 5 and b = 2, swap takes 5, a takes 2
            // and b takes 5 from swap. Hoister later lifts the variable declared here.
            out.push_back(Made(t, Tok::Begin, "begin"));
            out.push_back(Made(t, Tok::Var, "var"));
            out.push_back(temp);
            out.push_back(Made(t, Tok::Assign, ":="));
            out.insert(out.end(), a.begin(), a.end());
            out.push_back(Made(in[comma], Tok::Semicolon));
            out.insert(out.end(), a.begin(), a.end());
            out.push_back(Made(in[comma], Tok::Assign, ":="));
            out.insert(out.end(), b.begin(), b.end());
            out.push_back(Made(close, Tok::Semicolon));
            out.insert(out.end(), b.begin(), b.end());
            out.push_back(Made(close, Tok::Assign, ":="));
            out.push_back(Made(close, Tok::Identifier, "swap")); // the step ends at the bracket
            out.push_back(Made(close, Tok::End_, "end"));
            k = end - 1;
            continue;
        }
        // uses School: the unit is the dialect's own; crt and math go on to the parser.
        if (Word(t, "uses")) {
            // Goes over the list in steps of a name and its comma; j ends on the token after the
            // last name, which has to be a semicolon for the clause to be rewritten.
            std::vector<Token> units;
            std::size_t j = k + 1;
            for (; j < in.size() && in[j].kind == Tok::Identifier; j += 2) {
                if (in[j].lower != "school") {
                    units.push_back(in[j]);
                }
                if (j + 1 >= in.size() || in[j + 1].kind != Tok::Comma) {
                    ++j;
                    break;
                }
            }
            // (j - k) / 2 is the number of names read. For `uses School, crt;` j - k is 4, so
            // there are two names but one unit kept, and the clause is rewritten as `uses crt;`.
            // Equal counts mean that School is not in the list.
            if (units.size() == static_cast<std::size_t>((j - k) / 2) || j >= in.size() ||
                in[j].kind != Tok::Semicolon) {
                out.push_back(t); // nothing of the dialect's in it: the parser judges it
                continue;
            }
            // With School as the only unit the whole clause disappears, its semicolon too, as a
            // bare `uses;` would not parse.
            if (!units.empty()) {
                out.push_back(t);
                for (std::size_t u = 0; u < units.size(); ++u) {
                    if (u > 0) {
                        out.push_back(Made(units[u], Tok::Comma));
                    }
                    out.push_back(units[u]);
                }
                out.push_back(in[j]);
            }
            k = j;
            continue;
        }
        // integer.MaxValue, integer.MinValue.
        if ((Word(t, "integer") || Word(t, "longint")) && next && next->kind == Tok::Dot &&
            k + 2 < in.size() && (in[k + 2].lower == "maxvalue" || in[k + 2].lower == "minvalue")) {
            const Token& at = in[k + 2];
            if (at.lower == "maxvalue") {
                out.push_back(MadeInteger(at, 2147483647));
            } else {
                // The lowest value is written as (-2147483647 - 1), because 2147483648 without its
                // sign is already above the largest 32-bit integer. The brackets keep it one
                // operand in an expression such as x - integer.MinValue.
                out.push_back(Made(at, Tok::LParen));
                out.push_back(Made(at, Tok::Minus));
                out.push_back(MadeInteger(at, 2147483647));
                out.push_back(Made(at, Tok::Minus));
                out.push_back(MadeInteger(at, 1));
                out.push_back(Made(at, Tok::RParen));
            }
            k += 2;
            continue;
        }
        // s.Length: length(s).
        if ((t.kind == Tok::Identifier || t.kind == Tok::String) && next &&
            next->kind == Tok::Dot && k + 2 < in.size() && in[k + 2].kind == Tok::Identifier &&
            in[k + 2].lower == "length" && !(k > 0 && in[k - 1].kind == Tok::Dot)) {
            // The name must not follow a dot itself: in r.s.Length, taking s alone would give
            // r.length(s).
            out.push_back(Made(in[k + 2], Tok::Identifier, "length"));
            out.push_back(Made(t, Tok::LParen));
            out.push_back(t);
            out.push_back(Made(in[k + 2], Tok::RParen));
            k += 2;
            continue;
        }
        // a += b and its kin: a := a + (b).
        if ((t.kind == Tok::Plus || t.kind == Tok::Minus || t.kind == Tok::Star ||
             t.kind == Tok::Slash) &&
            next && next->kind == Tok::Equal && Adjacent(t, *next)) {
            // The target has been copied to `out` on earlier turns. It stays there as the left
            // side, and a copy of it goes after `:=`, so `a[i] += 2` becomes a[i] := a[i] + (2).
            const std::size_t start = StatementStart(out);
            std::vector<Token> target(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
            if (target.empty()) {
                Refuse(t, std::string("Перед «") + CompoundSign(t.kind) + "» нужна переменная.");
            }
            // The expression ends where it should begin, as in `a += ;`, so there is nothing to
            // add.
            if (ExpressionEnd(in, k + 2) == k + 2) {
                Refuse(in[k + 2],
                       std::string("После «") + CompoundSign(t.kind) + "» нужно значение.");
            }
            Token assign = Made(t, Tok::Assign, ":=");
            // The made `:=` stands for both signs of the source, so it has to end where the second
            // one ends.
            assign.endColumn = next->endColumn;
            out.push_back(assign);
            out.insert(out.end(), target.begin(), target.end());
            out.push_back(t);
            // The right side needs brackets of its own: with s = 10, `s -= 3 - 1` has to give 10 -
            // (3 - 1) = 8, and without them it would give 6. The closing one is booked in
            // closeBefore, because the right side is still to be read by this loop and may contain
            // signs to rewrite.
            out.push_back(Made(*next, Tok::LParen));
            closeBefore.insert(ExpressionEnd(in, k + 2));
            ++k;
            continue;
        }
        // x ** y: power(x, y).
        if (t.kind == Tok::Star && next && next->kind == Tok::Star && Adjacent(t, *next)) {
            // The base has been written already, so it is cut off `out` and put back as the first
            // argument of power.
            const std::size_t start = OperandStart(out, out.size());
            if (start == out.size()) {
                Refuse(t, "Перед «**» нужно число.");
            }
            std::vector<Token> base(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
            out.resize(start);
            out.push_back(Made(t, Tok::Identifier, "power"));
            out.push_back(Made(t, Tok::LParen));
            out.insert(out.end(), base.begin(), base.end());
            out.push_back(Made(*next, Tok::Comma));
            // The exponent is one operand, not the rest of the expression: `2 ** 3 + 1` becomes
            // power(2, 3) + 1. In `2 ** 3 ** 2` the first call is closed before the second `**` is
            // read, OperandStart then takes the finished call as the base, and the result is
            // power(power(2, 3), 2).
            closeBefore.insert(PastOperand(in, k + 2));
            ++k;
            continue;
        }
        // Random(a, b): a + random(b - a + 1); Round(x, n): round(x * 10^n) / 10^n.
        if (t.kind == Tok::Identifier && (t.lower == "random" || t.lower == "round") &&
            own.count(t.lower) == 0 && next && next->kind == Tok::LParen) {
            const std::size_t end = PastGroup(in, k + 1);
            std::size_t comma = 0;
            int depth = 0;
            for (std::size_t j = k + 1; j < end; ++j) {
                depth += Opens(in[j].kind) ? 1 : Closes(in[j].kind) ? -1 : 0;
                if (depth == 1 && in[j].kind == Tok::Comma) {
                    comma = j;
                    break;
                }
            }
            // comma is 0 when there is a single argument, an index that no comma inside these
            // brackets can have. random(n) and round(x) are the core's own and are copied
            // unchanged further down.
            if (comma != 0 && in[end - 1].kind == Tok::RParen) {
                const std::vector<Token> a(in.begin() + static_cast<std::ptrdiff_t>(k + 2),
                                           in.begin() + static_cast<std::ptrdiff_t>(comma));
                const std::vector<Token> b(in.begin() + static_cast<std::ptrdiff_t>(comma + 1),
                                           in.begin() + static_cast<std::ptrdiff_t>(end - 1));
                const Token& close = in[end - 1];
                const auto put = [&](const std::vector<Token>& part) {
                    // Brackets around each copy keep an argument's own operators together: in
                    // Random(n - 3, n) the lower bound is subtracted as a whole, (n) - (n - 3) +
                    // 1, which is 4. The fallback to `t` gives the brackets a position when an
                    // argument is empty.
                    out.push_back(Made(part.empty() ? t : part.front(), Tok::LParen));
                    out.insert(out.end(), part.begin(), part.end());
                    out.push_back(Made(part.empty() ? t : part.back(), Tok::RParen));
                };
                // The outer bracket makes the result one operand, so that 2 * Random(1, 6) doubles
                // the whole sum and not its first term.
                out.push_back(Made(t, Tok::LParen));
                if (t.lower == "random") {
                    // random(n) gives 0 to n - 1, so Random(2, 5) becomes 2 + random(5 - 2 + 1),
                    // that is 2 plus 0 to 3, with both ends included.
                    put(a);
                    out.push_back(Made(close, Tok::Plus));
                    out.push_back(t);
                    out.push_back(Made(*next, Tok::LParen));
                    put(b);
                    out.push_back(Made(close, Tok::Minus));
                    put(a);
                    out.push_back(Made(close, Tok::Plus));
                    out.push_back(MadeInteger(close, 1));
                    out.push_back(Made(close, Tok::RParen));
                } else {
                    const auto scale = [&] {
                        out.push_back(Made(close, Tok::Identifier, "power"));
                        out.push_back(Made(close, Tok::LParen));
                        out.push_back(MadeInteger(close, 10));
                        out.push_back(Made(close, Tok::Comma));
                        put(b);
                        out.push_back(Made(close, Tok::RParen));
                    };
                    // Round(3.14159, 2) multiplies by power(10, 2) to get 314.159, rounds that to
                    // 314 and divides by 100, which gives 3.14. The division also makes the type
                    // of the result real for TypeOf.
                    out.push_back(t);
                    out.push_back(Made(*next, Tok::LParen));
                    put(a);
                    out.push_back(Made(close, Tok::Star));
                    scale();
                    out.push_back(Made(close, Tok::RParen));
                    out.push_back(Made(close, Tok::Slash));
                    scale();
                }
                out.push_back(Made(close, Tok::RParen));
                k = end - 1;
                continue;
            }
        }
        // print(a, b): write(a, ' ', b, ' '); println(a, b): writeln(a, ' ', b), as PABCSystem.pas
        // has them: print puts the space after every value, println only between them.
        if (t.kind == Tok::Identifier && (t.lower == "print" || t.lower == "println") &&
            own.count(t.lower) == 0 && !(next && next->kind == Tok::Assign)) {
            Token w = Made(t, Tok::Identifier, t.lower == "print" ? "write" : "writeln");
            out.push_back(w);
            // Empty brackets are dropped with the call's name: print() leaves a bare write and
            // println() a bare writeln, with no space to print.
            if (next && next->kind == Tok::LParen && k + 2 < in.size() &&
                in[k + 2].kind == Tok::RParen) {
                k += 2;
            } else if (next && next->kind == Tok::LParen) {
                out.push_back(*next);
                // The bracket is written and entered here and then skipped, since the general
                // branch below would enter it without the marks for spaces. `trailing` is set for
                // print and not for println.
                parens.push_back({true, t.lower == "print"});
                ++k;
            }
            continue;
        }
        if (t.kind == Tok::LParen || t.kind == Tok::LBracket) {
            parens.push_back({false});
        } else if (t.kind == Tok::Comma && !parens.empty() && parens.back().spaced) {
            out.push_back(Made(t, Tok::Comma));
            out.push_back(MadeString(t, " "));
        } else if ((t.kind == Tok::RParen || t.kind == Tok::RBracket) && !parens.empty()) {
            if (parens.back().trailing) {
                out.push_back(Made(t, Tok::Comma));
                out.push_back(MadeString(t, " "));
            }
            parens.pop_back();
        }
        out.push_back(t);
    }
    return out;
}

// A variable's type as far as the dialect's inference needs it.
struct Known {
    std::string base;   // integer, real, string, char, boolean, or another type's name
    bool array = false; // then `base` is its element's
};

// What is known of one routine, or of the program itself, while its tokens are read, and what has
// to be added before its begin. hoistNames keeps the variables in the order they were met, which
// the map cannot do. `names` holds parameters and declared variables as well as block ones, so
// that inference can look them up.
struct Scope {
    std::map<std::string, Known> names;                // declared and block variables
    std::map<std::string, std::vector<Token>> hoisted; // block variables: their type tokens
    std::size_t insertAt = 0;                          // the body's begin, in the output
    bool inBody = false;
    std::vector<Tok> open; // begin, case, repeat, record inside the body
    bool routine = false;
    std::vector<Token> hoistNames; // the block variables to declare, in order
};

// The family of a type, enough to compare two declarations and to choose a zero: int64 and byte
// count as integer, single as real, and a name outside these groups stays as it is. The last token
// of an array type is taken as its element, so `array[1..9] of real` gives real.
std::string BaseOf(const std::vector<Token>& type) {
    if (type.empty()) {
        return {};
    }
    if (type.front().kind == Tok::Array) {
        return type.back().lower;
    }
    const std::string& w = type.front().lower;
    if (w == "longint" || w == "int64" || w == "byte" || w == "word" || w == "smallint" ||
        w == "shortint" || w == "cardinal" || w == "longword") {
        return "integer";
    }
    if (w == "double" || w == "single" || w == "extended") {
        return "real";
    }
    return w;
}

// The second pass copies tokens to out_ and moves the variables declared among statements into a
// var section before their routine's begin: `begin var x := 5; … end` comes out as `var x: integer
// = 0; begin x := 5; … end`. Run works once for an object, as it moves out_ away. The list of
// functions is filled by Heading while the pass runs and belongs to the caller, so it must outlive
// the object.
class Hoister {
public:
    explicit Hoister(std::vector<std::pair<std::string, std::string>>& functions)
        : functions_(functions) {}

    std::vector<Token> Run(const std::vector<Token>& in) {
        in_ = &in;
        // The first scope is the program's own. It stays at the bottom of the stack to the end, so
        // Top has something to return even after the program's last end.
        scopes_.push_back(Scope{});
        for (k_ = 0; k_ < in.size(); ++k_) {
            Step();
        }
        // The sections are added when the output is complete. An insertion made earlier would
        // shift the tokens behind it, and insertAt of the scopes still open would point to the
        // wrong place.
        for (Scope& s : done_) {
            Insert(s);
        }
        if (!scopes_.empty()) {
            Insert(scopes_.front());
        }
        // Positions go from the last to the first: inserting at 50 leaves position 10 where it
        // was, while the other way round each section would have to be shifted by the length of
        // those before it.
        std::sort(inserts_.begin(), inserts_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [at, tokens] : inserts_) {
            out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(at), tokens.begin(),
                        tokens.end());
        }
        return std::move(out_);
    }

private:
    // An index past the list gives its last token, Tok::End, so looking ahead needs no bounds
    // check and the loops that stop at Tok::End do stop. The list must not be empty.
    const Token& T(std::size_t k) const { return (*in_)[std::min(k, in_->size() - 1)]; }
    // The names of a list «a, b, c» from token j on; j is left on the token after it.
    std::vector<Token> NameList(std::size_t& j) const {
        std::vector<Token> names;
        while (T(j).kind == Tok::Identifier) {
            names.push_back(T(j));
            if (T(j + 1).kind != Tok::Comma) {
                ++j;
                break;
            }
            j += 2;
        }
        return names;
    }
    Scope& Top() { return scopes_.back(); }

    // Handles the token at k_ and leaves k_ on the last one it has used, because Run adds one.
    // Before the body, headings and var sections are read for names and types. Inside it, `open`
    // follows the blocks, so that the end which empties it is known to be the end of the routine.
    void Step() {
        const Token& t = T(k_);
        Scope& s = Top();
        if (!s.inBody) {
            if (t.kind == Tok::Procedure || t.kind == Tok::Function) {
                Heading();
                return;
            }
            if (t.kind == Tok::Var) {
                out_.push_back(t);
                Declarations();
                return;
            }
            if (t.kind == Tok::Begin) {
                s.inBody = true;
                // This is the index that begin itself is about to get, so the var section made
                // later goes right in front of it.
                s.insertAt = out_.size();
                s.open.push_back(Tok::Begin);
                out_.push_back(t);
                return;
            }
            // A forward heading has no body. If its scope stayed on the stack, the declarations
            // after it would be read as that routine's own.
            if (Word(t, "forward") && s.routine) {
                out_.push_back(t);
                if (T(k_ + 1).kind == Tok::Semicolon) {
                    out_.push_back(T(++k_));
                }
                scopes_.pop_back();
                return;
            }
            out_.push_back(t);
            return;
        }
        if (t.kind == Tok::Begin || t.kind == Tok::Case || t.kind == Tok::Repeat ||
            Word(t, "record") || Word(t, "try")) {
            s.open.push_back(t.kind);
        } else if (t.kind == Tok::End_ || t.kind == Tok::Until) {
            if (!s.open.empty()) {
                s.open.pop_back();
            }
            // The body is over. A routine's scope moves to done_, where Lookup does not see its
            // names but Run still finds the variables to insert. The program's scope is the only
            // one left at its own end and is kept.
            if (s.open.empty()) {
                out_.push_back(t);
                if (scopes_.size() > 1) {
                    done_.push_back(std::move(scopes_.back()));
                    scopes_.pop_back();
                }
                return;
            }
        } else if (t.kind == Tok::Var) {
            BlockVariable(t);
            return;
        } else if (t.kind == Tok::For && T(k_ + 1).kind == Tok::Var) {
            out_.push_back(t);
            // The word var is passed without being copied, so `for var i := 1 to n do` goes out as
            // `for i := 1 to n do`, with i declared before the body.
            ++k_;
            ForVariable();
            return;
        }
        out_.push_back(t);
    }

    // procedure P(a, b: integer; var c: real); function F(x: real): real;
    void Heading() {
        const bool function = T(k_).kind == Tok::Function;
        out_.push_back(T(k_));
        Scope routine;
        routine.routine = true;
        std::string name;
        if (T(k_ + 1).kind == Tok::Identifier) {
            name = T(k_ + 1).lower;
        }
        ++k_;
        int depth = 0;
        // Names wait in `group` until their colon: in (a, b: integer; c: real) a and b are there
        // when integer is read, and the group is emptied before c.
        std::vector<std::string> group;
        for (; k_ < in_->size() && T(k_).kind != Tok::End; ++k_) {
            const Token& t = T(k_);
            out_.push_back(t);
            if (t.kind == Tok::LParen) {
                ++depth;
            } else if (t.kind == Tok::RParen) {
                --depth;
            } else if (depth > 0 && t.kind == Tok::Identifier &&
                       (T(k_ + 1).kind == Tok::Colon || T(k_ + 1).kind == Tok::Comma)) {
                group.push_back(t.lower);
            } else if (depth > 0 && t.kind == Tok::Colon) {
                // The type is read ahead with j, while k_ stays on the colon: the loop goes on to
                // copy these tokens itself.
                std::vector<Token> type;
                std::size_t j = k_ + 1;
                for (; T(j).kind != Tok::Semicolon && T(j).kind != Tok::RParen &&
                       T(j).kind != Tok::End;
                     ++j) {
                    type.push_back(T(j));
                }
                for (const std::string& g : group) {
                    routine.names[g] =
                        Known{BaseOf(type), !type.empty() && type.front().kind == Tok::Array};
                }
                group.clear();
            } else if (depth == 0 && t.kind == Tok::Colon && function) {
                // The pair serves the inference of later calls, such as var y := f(2). Inside the
                // body both the function's name and result act as variables of that type, so they
                // enter the scope too.
                functions_.emplace_back(name, T(k_ + 1).lower);
                routine.names[name] = Known{BaseOf({T(k_ + 1)}), false};
                routine.names["result"] = Known{BaseOf({T(k_ + 1)}), false};
            } else if (depth == 0 && t.kind == Tok::Assign) {
                Refuse(t, "Короткие определения подпрограмм (function f(x: integer) := …)" +
                              kNotInDialect);
            } else if (depth == 0 && t.kind == Tok::Semicolon) {
                break;
            }
        }
        scopes_.push_back(std::move(routine));
    }

    // After `var` in the declarations: a, b: integer; x := 5; y: real := 1.5;
    void Declarations() {
        // Each turn takes one group up to its semicolon and splits it, because an initial value
        // belongs to a single variable: `a, b: integer;` goes out as `a: integer = 0; b: integer =
        // 0;`. k_ ends on the semicolon, so an identifier after it begins the next group and
        // another token ends the section.
        while (T(k_ + 1).kind == Tok::Identifier) {
            std::size_t j = k_ + 1;
            std::vector<Token> names = NameList(j);
            std::vector<Token> type;
            std::vector<Token> value;
            if (T(j).kind == Tok::Colon) {
                ++j;
                int depth = 0;
                for (; T(j).kind != Tok::End; ++j) {
                    const Tok kind = T(j).kind;
                    if (depth == 0 &&
                        (kind == Tok::Semicolon || kind == Tok::Assign || kind == Tok::Equal)) {
                        break;
                    }
                    // record … end counts as a pair of brackets, so the semicolons between its
                    // fields do not end the type.
                    depth += (Opens(kind) || Word(T(j), "record")) ? 1
                             : (Closes(kind) || kind == Tok::End_) ? -1
                                                                   : 0;
                    type.push_back(T(j));
                }
            }
            if (T(j).kind == Tok::Assign || T(j).kind == Tok::Equal) {
                const std::size_t end = ExpressionEnd(*in_, j + 1);
                value.assign(in_->begin() + static_cast<std::ptrdiff_t>(j + 1),
                             in_->begin() + static_cast<std::ptrdiff_t>(end));
                j = end;
            }
            if (type.empty()) {
                // k_ has not moved for this group, so Step copies its tokens as they stand.
                if (value.empty()) {
                    return; // the parser says what is missing
                }
                // The type is worked out from the value, so `x := 5` in a section goes out as `x:
                // integer = 5`.
                type = Inferred(names.front(), value);
            }
            for (std::size_t n = 0; n < names.size(); ++n) {
                out_.push_back(names[n]);
                Top().names[names[n].lower] =
                    Known{BaseOf(type), !type.empty() && type.front().kind == Tok::Array};
                out_.push_back(Made(type.front(), Tok::Colon));
                out_.insert(out_.end(), type.begin(), type.end());
                if (!value.empty()) {
                    // An initial value goes out with `=`, the form it has in a var section,
                    // whether the source has `=` or `:=`.
                    out_.push_back(Made(value.front(), Tok::Equal));
                    out_.insert(out_.end(), value.begin(), value.end());
                } else {
                    Zero(type, names[n]);
                }
                if (n + 1 < names.size()) {
                    out_.push_back(Made(names[n], Tok::Semicolon));
                }
            }
            if (T(j).kind != Tok::Semicolon) {
                // Without a semicolon the token at j is not part of the group; k_ stops before it,
                // and Step handles it next.
                k_ = j - 1;
                return;
            }
            out_.push_back(T(j));
            k_ = j;
        }
    }

    // PascalABC.NET starts every variable of a simple type at zero: the literal of that zero, or
    // nothing for another type (an array, a record).
    static std::vector<Token> ZeroOf(const std::vector<Token>& type, const Token& at) {
        // Only a type of one token has a zero here, so `array of integer` and `string[20]` give an
        // empty list.
        if (type.size() != 1) {
            return {};
        }
        const std::string& w = type.front().lower;
        if (BaseOf(type) == "integer" || BaseOf(type) == "real") {
            return {MadeInteger(at, 0)};
        }
        if (w == "string") {
            return {MadeString(at, "")};
        }
        if (w == "char") {
            // A literal of one byte with code 0 is a char, whereas an empty literal would be a
            // string.
            return {Made(at, Tok::String, std::string(1, '\0'))};
        }
        if (w == "boolean") {
            return {Made(at, Tok::Identifier, "false")};
        }
        return {};
    }

    // Writes to out_, and writes nothing for a type without a simple zero. Insert depends on this
    // when it swaps another list in.
    void Zero(const std::vector<Token>& type, const Token& at) {
        const std::vector<Token> zero = ZeroOf(type, at);
        if (!zero.empty()) {
            out_.push_back(Made(at, Tok::Equal));
            out_.insert(out_.end(), zero.begin(), zero.end());
        }
    }

    // var a, b: integer;  var x := 5;  var y: real := 1.5;  among statements.
    void BlockVariable(const Token& var) {
        // What stays among the statements depends on the form: `var x := 5` leaves x := 5, `var a,
        // b: integer` leaves a := 0; b := 0, and a type without a simple zero leaves nothing. In
        // all three the variable itself is handed to Hoist.
        std::size_t j = k_ + 1;
        std::vector<Token> names = NameList(j);
        if (names.empty()) {
            Refuse(T(j), "После var нужно имя переменной.");
        }
        std::vector<Token> type;
        if (T(j).kind == Tok::Colon) {
            ++j;
            int depth = 0;
            for (; T(j).kind != Tok::End; ++j) {
                const Tok kind = T(j).kind;
                // The word end stops the type as well, because a declaration that is last in its
                // block may have no semicolon.
                if (depth == 0 &&
                    (kind == Tok::Semicolon || kind == Tok::Assign || kind == Tok::End_)) {
                    break;
                }
                depth += Opens(kind) ? 1 : Closes(kind) ? -1 : 0;
                type.push_back(T(j));
            }
            if (type.empty()) {
                Refuse(T(j), "После «:» нужен тип переменной.");
            }
        }
        if (T(j).kind == Tok::Assign) {
            if (names.size() > 1) {
                Refuse(names[1], "Начальное значение после := даётся одной переменной.");
            }
            // The value is only looked at for its type. It is not copied here, since it stays in
            // the input for Step.
            const std::size_t end = ExpressionEnd(*in_, j + 1);
            if (type.empty()) {
                type =
                    Inferred(names.front(),
                             std::vector<Token>(in_->begin() + static_cast<std::ptrdiff_t>(j + 1),
                                                in_->begin() + static_cast<std::ptrdiff_t>(end)));
            }
            Hoist(names, type);
            out_.push_back(names.front()); // x := … stays a statement
            // k_ stops just before `:=`, so the sign and the value are copied on the next turns
            // like those of an ordinary assignment.
            k_ = j - 1;
            return;
        }
        if (type.empty()) {
            Refuse(T(j), "После имени переменной нужен тип («: integer») или начальное значение "
                         "(«:= 0»).");
        }
        Hoist(names, type);
        const std::vector<Token> zero = ZeroOf(type, type.back());
        if (zero.empty()) {
            // The declaration itself leaves no statement behind; its `;` goes too.
            k_ = T(j).kind == Tok::Semicolon ? j : j - 1;
            return;
        }
        // Each time the declaration is run the variable starts at zero again (in a loop's body
        // too), as in PascalABC.NET: a step `a := 0` where it is declared.
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (n > 0) {
                out_.push_back(Made(names[n], Tok::Semicolon));
            }
            out_.push_back(names[n]);
            out_.push_back(Made(var, Tok::Assign, ":="));
            out_.insert(out_.end(), zero.begin(), zero.end());
        }
        // The source's semicolon, if there is one, has not been used and ends the last of these
        // assignments.
        k_ = j - 1;
    }

    // for var i := 1 to n do;  for var i: integer := …
    void ForVariable() {
        // k_ is on the word var, so the name is the next token. A type written after it is read
        // for Hoist but not copied, as the loop itself names only the variable.
        const Token& name = T(k_ + 1);
        if (name.kind != Tok::Identifier) {
            Refuse(name, "После for var нужно имя переменной цикла.");
        }
        std::size_t j = k_ + 2;
        std::vector<Token> type;
        const auto in = [&](std::size_t at) { return T(at).kind == Tok::In; };
        if (T(j).kind == Tok::Colon) {
            for (++j; T(j).kind != Tok::Assign && T(j).kind != Tok::End &&
                      T(j).kind != Tok::Semicolon && !in(j);
                 ++j) {
                type.push_back(T(j));
            }
        }
        if (in(j)) { // for var x in a do: an element of the array, a character of the string
            if (type.empty()) {
                // A literal is a string by itself, and a name is looked up in the scopes. With `a`
                // an array of real, `for var x in a` makes x real; over a string x is a char.
                // Other expressions are not analysed, so they need a type in the source.
                const std::optional<Known> of =
                    T(j + 1).kind == Tok::String       ? Known{"string", false}
                    : T(j + 1).kind == Tok::Identifier ? Lookup(T(j + 1).lower)
                                                       : std::nullopt;
                if (!of || (!of->array && of->base != "string")) {
                    Refuse(name, "Тип переменной «" + name.text +
                                     "» не удаётся вывести: после in нужен массив или строка по "
                                     "имени, или укажите тип явно, например for var " +
                                     name.text + ": integer in ….");
                }
                // The word string has a token kind of its own, while integer, real and char are
                // made as plain identifiers, so a made type has to choose between the two.
                const std::string element = of->array ? of->base : "char";
                type = {
                    Made(name, element == "string" ? Tok::StringType : Tok::Identifier, element)};
            }
            Hoist({name}, type);
            out_.push_back(name);
            k_ = j - 1;
            return;
        }
        if (T(j).kind != Tok::Assign) {
            Refuse(T(j), "В for var после имени переменной нужно «:=» и начальное значение.");
        }
        if (type.empty()) {
            const std::size_t end = ExpressionEnd(*in_, j + 1);
            type =
                Inferred(name, std::vector<Token>(in_->begin() + static_cast<std::ptrdiff_t>(j + 1),
                                                  in_->begin() + static_cast<std::ptrdiff_t>(end)));
        }
        Hoist({name}, type);
        out_.push_back(name);
        k_ = j - 1;
    }

    // Declares each name once in its routine. Two blocks that both say `var i: integer` share one
    // i, while `var i: integer` and `var i: real` are refused, since one variable cannot have both
    // types.
    void Hoist(const std::vector<Token>& names, const std::vector<Token>& type) {
        Scope& s = Top();
        std::string typeText;
        for (const Token& t : type) {
            // Types are compared as text, token by token, with the lower form where a token has
            // one, so that Integer and integer are the same type.
            typeText += (t.lower.empty() ? t.text : t.lower) + " ";
        }
        for (const Token& n : names) {
            const auto h = s.hoisted.find(n.lower);
            if (h != s.hoisted.end()) {
                std::string was;
                for (const Token& t : h->second) {
                    was += (t.lower.empty() ? t.text : t.lower) + " ";
                }
                if (was != typeText) {
                    Refuse(n, "Переменная «" + n.text +
                                  "» уже объявлена в этом блоке программы с другим типом: "
                                  "rowswap держит переменные блоков вместе с остальными "
                                  "переменными подпрограммы, дайте ей другое имя.");
                }
                continue;
            }
            const auto d = s.names.find(n.lower);
            // A parameter or a variable from the routine's own section is used again when its base
            // is the same, and is not declared twice. Only the current scope is searched, so a
            // block variable in a routine may have the name of a global one and hides it.
            if (d != s.names.end() && d->second.base != BaseOf(type)) {
                Refuse(n, "Переменная «" + n.text + "» уже объявлена: дайте ей другое имя.");
            }
            if (d != s.names.end()) {
                continue;
            }
            s.hoisted[n.lower] = type;
            // Entered among the known names at once, so that a later `var y := x` finds the type
            // of x.
            s.names[n.lower] = Known{BaseOf(type), type.front().kind == Tok::Array};
            s.hoistNames.push_back(n);
        }
    }

    void Insert(Scope& s) {
        if (s.hoistNames.empty()) {
            return;
        }
        std::vector<Token> decl;
        decl.push_back(Made(s.hoistNames.front(), Tok::Var, "var"));
        for (const Token& n : s.hoistNames) {
            const std::vector<Token>& type = s.hoisted[n.lower];
            decl.push_back(n);
            decl.push_back(Made(type.front(), Tok::Colon));
            decl.insert(decl.end(), type.begin(), type.end());
            std::vector<Token> zero;
            // Zero writes to out_, so an empty list takes its place for the call and is swapped
            // back after it. The local list then holds `= 0` or the like, or nothing.
            std::swap(out_, zero);
            Zero(type, n);
            std::swap(out_, zero);
            decl.insert(decl.end(), zero.begin(), zero.end());
            decl.push_back(Made(type.back(), Tok::Semicolon));
        }
        // Kept with its position and not inserted yet; the section of one scope is a single entry,
        // which Run places.
        inserts_.emplace_back(s.insertAt, std::move(decl));
        s.hoistNames.clear();
    }

    std::optional<Known> Lookup(const std::string& name) const {
        // Goes from the innermost scope outwards, so a local name hides a global one. Routines
        // that are finished have left the stack and are not searched.
        for (std::size_t k = scopes_.size(); k-- > 0;) {
            const auto it = scopes_[k].names.find(name);
            if (it != scopes_[k].names.end()) {
                return it->second;
            }
        }
        return std::nullopt;
    }

    std::string FunctionType(const std::string& f, const std::vector<Token>& args) {
        // An empty entry means that the type follows the first argument: abs(-2.5) is real and
        // sqr(3) an integer. A name not found at all gives an empty result, which in the end makes
        // Inferred ask the user for a written type.
        static const std::map<std::string, std::string> known = {{"sqrt", "real"},
                                                                 {"sin", "real"},
                                                                 {"cos", "real"},
                                                                 {"arctan", "real"},
                                                                 {"exp", "real"},
                                                                 {"ln", "real"},
                                                                 {"power", "real"},
                                                                 {"frac", "real"},
                                                                 {"int", "real"},
                                                                 {"tan", "real"},
                                                                 {"log10", "real"},
                                                                 {"log2", "real"},
                                                                 {"round", "integer"},
                                                                 {"trunc", "integer"},
                                                                 {"length", "integer"},
                                                                 {"ord", "integer"},
                                                                 {"pos", "integer"},
                                                                 {"ceil", "integer"},
                                                                 {"floor", "integer"},
                                                                 {"random", "integer"},
                                                                 {"copy", "string"},
                                                                 {"concat", "string"},
                                                                 {"inttostr", "string"},
                                                                 {"uppercase", "string"},
                                                                 {"lowercase", "string"},
                                                                 {"chr", "char"},
                                                                 {"upcase", "char"},
                                                                 {"odd", "boolean"},
                                                                 {"succ", ""},
                                                                 {"pred", ""},
                                                                 {"abs", ""},
                                                                 {"sqr", ""},
                                                                 {"max", ""},
                                                                 {"min", ""}};
        for (const Reader& r : kReaders) {
            if (f == r.name) {
                return r.type;
            }
        }
        // The program's own functions are asked before the table, so a user's function max has the
        // type of its heading. The token is made only to pass the type's name through BaseOf; its
        // position plays no part.
        for (const auto& [name, type] : functions_) {
            if (name == f) {
                return BaseOf({Made(args.empty() ? T(0) : args.front(), Tok::Identifier, type)});
            }
        }
        const auto it = known.find(f);
        if (it == known.end()) {
            return {};
        }
        if (!it->second.empty()) {
            // random without arguments gives a fraction from 0 up to 1, and random(n) a whole
            // number, so the table's integer holds for the second form only.
            if (f == "random" && args.empty()) {
                return "real";
            }
            if (f == "power" && !args.empty()) {
                return "real";
            }
            return it->second;
        }
        // The type of its first argument.
        std::vector<Token> first;
        // Commas inside nested brackets do not end the argument: for max(f(a, b), c) it is f(a,
        // b).
        int depth = 0;
        for (const Token& a : args) {
            if (depth == 0 && a.kind == Tok::Comma) {
                break;
            }
            depth += Opens(a.kind) ? 1 : Closes(a.kind) ? -1 : 0;
            first.push_back(a);
        }
        return TypeOf(first);
    }

    // The type of an expression, as PascalABC.NET infers it for var x := …, or empty.
    std::string TypeOf(const std::vector<Token>& e) {
        // Notes which types occur and chooses among them at the end, without building a tree of
        // the expression. 1 + 2.5 sets integer and real and gives real; 'a' + 'b' sets character
        // and plus and gives string; 7 / 2 is real because of its sign.
        bool real = false, string = false, character = false, integer = false, boolean = false;
        bool plus = false;
        // A part of the expression of this type: a simple one, or another counted as an integer.
        const auto mark = [&](const std::string& type) {
            (type == "real"      ? real
             : type == "string"  ? string
             : type == "char"    ? character
             : type == "boolean" ? boolean
                                 : integer) = true;
        };
        for (std::size_t k = 0; k < e.size(); ++k) {
            const Token& t = e[k];
            switch (t.kind) {
            case Tok::Integer:
                integer = true;
                break;
            case Tok::Real:
                real = true;
                break;
            // A literal of one byte counts as a char, so `var c := 'x'` makes a char variable; a
            // longer or an empty one is a string.
            case Tok::String:
                (t.text.size() == 1 ? character : string) = true;
                break;
            case Tok::Slash:
                real = true;
                break;
            case Tok::Plus:
                plus = true;
                break;
            case Tok::Equal:
            case Tok::NotEqual:
            case Tok::Less:
            case Tok::LessEqual:
            case Tok::Greater:
            case Tok::GreaterEqual:
                // A comparison outside brackets settles the matter, whatever stands on its sides:
                // n * 2 > 5.5 is boolean even though real occurs in it.
                return "boolean";
            case Tok::Not:
                boolean = true;
                break;
            case Tok::LParen: {
                // The group gets a type of its own and counts as one part. In (a > 0) and (b > 0)
                // both comparisons stay inside their brackets, and two boolean parts remain. An
                // unclosed group or one of unknown type leaves the whole expression without a
                // type.
                const std::size_t end = PastGroup(e, k);
                if (end <= k + 1 || e[end - 1].kind != Tok::RParen) {
                    return {};
                }
                const std::vector<Token> inner(e.begin() + static_cast<std::ptrdiff_t>(k + 1),
                                               e.begin() + static_cast<std::ptrdiff_t>(end - 1));
                const std::string type = TypeOf(inner);
                if (type.empty()) {
                    return {};
                }
                mark(type);
                k = end - 1;
                break;
            }
            case Tok::Identifier:
            case Tok::Record:
            case Tok::With:
            case Tok::Uses:
            case Tok::StringType:
            case Tok::CharType:
            case Tok::In:
            case Tok::Forward:
            case Tok::Unsupported: {
                // The order of the cases matters: a name with a round bracket after it is a call
                // even if a variable has the same name, and a name that is neither a call nor a
                // known variable is tried as a function without arguments, such as random.
                std::string type;
                if (t.lower == "true" || t.lower == "false") {
                    type = "boolean";
                } else if (t.lower == "pi") {
                    type = "real";
                } else if (k + 1 < e.size() && e[k + 1].kind == Tok::LParen) {
                    const std::size_t end = PastGroup(e, k + 1);
                    if (end <= k + 2 || e[end - 1].kind != Tok::RParen) {
                        return {};
                    }
                    type = FunctionType(
                        t.lower,
                        std::vector<Token>(e.begin() + static_cast<std::ptrdiff_t>(k + 2),
                                           e.begin() + static_cast<std::ptrdiff_t>(end - 1)));
                    k = end - 1;
                } else if (auto v = Lookup(t.lower)) {
                    type = v->base;
                    // For an array `base` is already the element's type, so a[i] needs no change.
                    // An index after a name that is not an array is taken as one into a string and
                    // gives a char. k is left on the closing bracket.
                    if (k + 1 < e.size() && e[k + 1].kind == Tok::LBracket) {
                        k = PastGroup(e, k + 1) - 1;
                        if (!v->array) {
                            type = "char"; // s[i]
                        }
                    }
                } else {
                    type = FunctionType(t.lower, {});
                }
                if (type.empty()) {
                    return {};
                }
                mark(type);
                // Another type, such as a record, is the answer at once, with no mixing with the
                // rest of the expression.
                if (type != "real" && type != "string" && type != "char" && type != "boolean" &&
                    type != "integer") {
                    return type;
                }
                break;
            }
            default:
                break;
            }
        }
        // Tested from the type that wins to the one that gives way: string before real, real
        // before char and integer. A char joined with + is a string, as the sum of two characters
        // is text. When nothing was marked the result is empty.
        if (boolean && !real && !string) {
            return "boolean";
        }
        if (string || (character && plus)) {
            return "string";
        }
        if (real) {
            return "real";
        }
        if (character) {
            return "char";
        }
        return integer ? "integer" : std::string();
    }

    std::vector<Token> Inferred(const Token& name, const std::vector<Token>& value) {
        // new T[n], Arr(x, …), ArrFill(n, x), ArrRandom(…): an array of T, of x's type, of
        // integers.
        if (!value.empty() && value.front().kind == Tok::Identifier) {
            // At this point the array makers are still written as functions with a value; Readers
            // turns them into statements after this pass, so their form here must match the one it
            // expects.
            const std::string& w = value.front().lower;
            std::vector<Token> element;
            if (w == "new" && value.size() > 2 && value[2].kind == Tok::LBracket) {
                element = {value[1]};
            } else if ((w == "arr" || w == "arrfill") && value.size() > 2 &&
                       value[1].kind == Tok::LParen) {
                // the first value of Arr, the second argument of ArrFill
                std::size_t from = 2, depth = 0;
                // Moves `from` past the first comma outside nested brackets: in ArrFill(10, 0.5)
                // it goes from 10 to 0.5, and the result is array of real.
                if (w == "arrfill") {
                    for (; from < value.size(); ++from) {
                        const Tok kind = value[from].kind;
                        depth += Opens(kind) ? 1 : Closes(kind) ? -1 : 0;
                        if (depth == 0 && kind == Tok::Comma) {
                            ++from;
                            break;
                        }
                    }
                }
                std::vector<Token> first;
                depth = 0;
                for (std::size_t j = from; j < value.size(); ++j) {
                    const Tok kind = value[j].kind;
                    // The argument ends at a comma or at the call's own closing bracket, so in
                    // Arr(1, 2, 3) it is 1 and the type is array of integer.
                    if (depth == 0 && (kind == Tok::Comma || kind == Tok::RParen)) {
                        break;
                    }
                    depth += Opens(kind) ? 1 : Closes(kind) ? -1 : 0;
                    first.push_back(value[j]);
                }
                const std::string type = TypeOf(first);
                if (!type.empty()) {
                    element = {Made(first.front(),
                                    type == "string" ? Tok::StringType : Tok::Identifier, type)};
                }
            } else if (w == "arrrandom") {
                element = {Made(value.front(), Tok::Identifier, "integer")};
            }
            if (!element.empty()) {
                std::vector<Token> type = {Made(value.front(), Tok::Array, "array"),
                                           Made(value.front(), Tok::Of, "of")};
                type.insert(type.end(), element.begin(), element.end());
                return type;
            }
        }
        // An ordinary value: its type comes from TypeOf, and a value whose type is unknown is
        // refused with a request to write the type.
        const std::string type = TypeOf(value);
        if (type.empty()) {
            Refuse(name, "Тип переменной «" + name.text +
                             "» не удаётся вывести из её начального значения: укажите его "
                             "явно, например var " +
                             name.text + ": integer := …");
        }
        return {Made(value.empty() ? name : value.front(),
                     type == "string" ? Tok::StringType : Tok::Identifier, type)};
    }

    std::vector<std::pair<std::string, std::string>>& functions_;
    const std::vector<Token>* in_ = nullptr;
    std::size_t k_ = 0;
    std::vector<Token> out_;
    std::vector<Scope> scopes_;
    std::vector<Scope> done_;
    std::vector<std::pair<std::size_t, std::vector<Token>>> inserts_;
};

// x := ReadInteger('n = '): write('n = ', ' '); read(x) — in begin … end when there is a prompt.
std::vector<Token> Readers(const std::vector<Token>& in, const std::set<std::string>& own) {
    // Runs after Hoister, when `var x := ReadInteger` has become x := ReadInteger with x declared
    // above. One shape is left to handle here, a target, `:=` and the function, and the function
    // gives way to a statement that takes the target as an argument.
    std::vector<Token> out;
    out.reserve(in.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        const Token& t = in[k];
        // s := IntToStr(n): str(n, s).
        if (t.kind == Tok::Identifier && t.lower == "inttostr" && own.count(t.lower) == 0) {
            const std::size_t end =
                k + 1 < in.size() && in[k + 1].kind == Tok::LParen ? PastGroup(in, k + 1) : k + 1;
            const Tok after = end < in.size() ? in[end].kind : Tok::End;
            // The call has to be alone on the right side: `:=` is the last token written, and the
            // statement ends after the bracket. s := IntToStr(n) + '!' is refused, because str is
            // a statement and has no value to add to.
            if (out.empty() || out.back().kind != Tok::Assign || end <= k + 2 ||
                in[end - 1].kind != Tok::RParen || !EndsStatement(after)) {
                Refuse(t, "«" + t.text +
                              "» в этом диалекте можно писать только одно справа в "
                              "присваивании: s := IntToStr(n).");
            }
            // For s := IntToStr(n) the target is s. It leaves `out`, and comes back as the second
            // argument in str(n, s).
            const std::vector<Token> target = TakeTarget(out);
            out.push_back(Made(t, Tok::Identifier, "str"));
            out.push_back(in[k + 1]);
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(k + 2),
                       in.begin() + static_cast<std::ptrdiff_t>(end - 1));
            out.push_back(Made(in[end - 1], Tok::Comma));
            out.insert(out.end(), target.begin(), target.end());
            out.push_back(in[end - 1]);
            k = end - 1;
            continue;
        }
        // a := new T[n], Arr(…), ArrFill(n, x), ArrRandom(…): ArrNew(a, n), Arr(a, …) and so on,
        // statements the checker knows.
        const bool maker = t.kind == Tok::Identifier && own.count(t.lower) == 0 &&
                           (t.lower == "new" || t.lower == "arr" || t.lower == "arrfill" ||
                            t.lower == "arrrandom");
        if (maker) {
            std::size_t end = k + 1; // past what it takes
            if (t.lower == "new") {
                // For new, the element's type stands between the word and the square bracket, so
                // the group begins two tokens on and not one.
                end = PastGroup(in, k + 2);
            } else if (k + 1 < in.size() && in[k + 1].kind == Tok::LParen) {
                end = PastGroup(in, k + 1);
            }
            const Tok after = end < in.size() ? in[end].kind : Tok::End;
            const bool closed =
                end > k + 1 && end <= in.size() &&
                in[end - 1].kind == (t.lower == "new" ? Tok::RBracket : Tok::RParen);
            // As with IntToStr, the maker must stand alone after `:=`, since it becomes a
            // statement; brackets that were opened must also be closed.
            if (out.empty() || out.back().kind != Tok::Assign || (end > k + 1 && !closed) ||
                !EndsStatement(after)) {
                Refuse(t, "«" + t.text +
                              "» в этом диалекте можно писать только одно справа в "
                              "присваивании массиву: a := " +
                              (t.lower == "new" ? std::string("new integer[n]") : t.text + "(…)") +
                              ".");
            }
            const std::vector<Token> target = TakeTarget(out);
            out.push_back(Made(t, Tok::Identifier, t.lower == "new" ? "ArrNew" : t.text));
            out.push_back(Made(t, Tok::LParen));
            out.insert(out.end(), target.begin(), target.end());
            // For a := new integer[n] the output is ArrNew(a, n). The element's type is left out
            // of the call.
            const std::size_t from = t.lower == "new" ? k + 3 : k + 2; // the arguments
            // end - 1 is the closing bracket, so end == from + 1 means that there is nothing
            // between the brackets. No comma is written then, and the target stays the only
            // argument.
            if (end > from + 1) {
                out.push_back(Made(in[from], Tok::Comma));
                out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(from),
                           in.begin() + static_cast<std::ptrdiff_t>(end - 1));
            }
            out.push_back(Made(in[end - 1], Tok::RParen));
            k = end - 1;
            continue;
        }
        const Reader* r = own.count(t.lower) ? nullptr : ReaderOf(t);
        if (!r) {
            out.push_back(t);
            continue;
        }
        // The target must already stand before the function, since it becomes the argument of
        // read; used inside an expression or as a statement the function has nowhere to put its
        // value.
        if (out.empty() || out.back().kind != Tok::Assign) {
            Refuse(t, "«" + t.text +
                          "» в этом диалекте можно писать только справа в присваивании: "
                          "x := " +
                          t.text + " или var x := " + t.text + ".");
        }
        const std::vector<Token> target = TakeTarget(out);
        std::vector<Token> prompt;
        std::size_t last = k;
        // A call without brackets and one with empty brackets both leave prompt empty and go out
        // as a plain read. `last` is the final token of the call, where the loop goes on from.
        if (k + 1 < in.size() && in[k + 1].kind == Tok::LParen) {
            const std::size_t end = PastGroup(in, k + 1);
            if (in[end - 1].kind != Tok::RParen) {
                Refuse(in[k + 1], "Не закрыта скобка после «" + t.text + "».");
            }
            prompt.assign(in.begin() + static_cast<std::ptrdiff_t>(k + 2),
                          in.begin() + static_cast<std::ptrdiff_t>(end - 1));
            last = end - 1;
        }
        if (last + 1 < in.size()) {
            const Tok after = in[last + 1].kind;
            // Whatever follows the call must end the statement: in `x := ReadInteger * 2` the read
            // would store the number and the product would be lost.
            if (!EndsStatement(after)) {
                Refuse(in[last + 1], "«" + t.text +
                                         "» в этом диалекте можно писать только одно справа в "
                                         "присваивании: x := " +
                                         t.text + ".");
            }
        }
        // begin … end ties the write and the read together. In `if c then x := ReadInteger('n')`
        // the read would otherwise run whatever c is.
        if (!prompt.empty()) {
            out.push_back(Made(t, Tok::Begin, "begin"));
            out.push_back(Made(t, Tok::Identifier, "write"));
            out.push_back(Made(t, Tok::LParen));
            out.insert(out.end(), prompt.begin(), prompt.end());
            out.push_back(Made(t, Tok::Comma));
            out.push_back(MadeString(t, " "));
            out.push_back(Made(t, Tok::RParen));
            out.push_back(Made(t, Tok::Semicolon));
        }
        out.push_back(Made(t, Tok::Identifier, r->line ? "readln" : "read"));
        out.push_back(Made(t, Tok::LParen));
        out.insert(out.end(), target.begin(), target.end());
        out.push_back(Made(in[last], Tok::RParen));
        if (!prompt.empty()) {
            out.push_back(Made(in[last], Tok::End_, "end"));
        }
        k = last;
    }
    return out;
}

} // namespace

// Judges by the first sign that the core does not have: uses School, for var, var x :=, a
// dialect's print or read function, or a var inside a block. It works on the tokens as the lexer
// gives them, before TranslateAbc changes them. No such sign means false.
bool LooksLikeAbc(const std::vector<Token>& tokens) {
    // The program's own names are gathered only when a name of the dialect's turns up.
    std::optional<std::set<std::string>> declared;
    const auto own = [&](const std::string& name) {
        if (!declared) {
            declared = DeclaredNames(tokens);
        }
        return declared->count(name) > 0;
    };
    std::vector<Tok> open;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        const Token* next = k + 1 < tokens.size() ? &tokens[k + 1] : nullptr;
        if (Word(t, "uses") && next && next->kind == Tok::Identifier && next->lower == "school") {
            return true;
        }
        if (t.kind == Tok::For && next && next->kind == Tok::Var) {
            return true;
        }
        if (t.kind == Tok::Var && k + 2 < tokens.size() && tokens[k + 1].kind == Tok::Identifier &&
            tokens[k + 2].kind == Tok::Assign) {
            return true;
        }
        // A name followed by `:=`, a colon or a comma is being assigned, declared or listed, and
        // does not count as a call even when DeclaredNames does not have it.
        if (t.kind == Tok::Identifier &&
            (t.lower == "print" || t.lower == "println" || ReaderOf(t)) && !own(t.lower) &&
            !(next && (next->kind == Tok::Assign || next->kind == Tok::Colon ||
                       next->kind == Tok::Comma))) {
            return true;
        }
        if (t.kind == Tok::Begin || t.kind == Tok::Case || t.kind == Tok::Repeat ||
            Word(t, "record")) {
            // The blocks open at this point. Parameters and var sections stand outside them, so a
            // var met while one is open, other than a record, declares a variable among
            // statements.
            open.push_back(t.kind);
        } else if ((t.kind == Tok::End_ || t.kind == Tok::Until) && !open.empty()) {
            open.pop_back();
        } else if (t.kind == Tok::Var && !open.empty() && open.back() != Tok::Record) {
            return true;
        }
    }
    return false;
}

// Replaces `tokens` with the core's and returns true, or fills `error` and returns false. The
// passes build lists of their own, and `tokens` gets the result only when all three are done;
// after a refusal it is not a translated program.
bool TranslateAbc(std::vector<Token>& tokens, bool shortProgram, Diagnostic& error) {
    try {
        // Gathered from the source's own tokens, before Signs adds names such as loop and swap
        // that the program did not declare. Signs and Readers must use the same set, or a routine
        // left alone by one would be rewritten by the other.
        const std::set<std::string> own = DeclaredNames(tokens);
        if (shortProgram && !tokens.empty()) {
            // Copies and not references, because the insertions below may move the list's storage.
            const Token first = tokens.front();
            const Token last = tokens.back(); // Tok::End
            tokens.insert(tokens.begin(), Made(first, Tok::Begin, "begin"));
            // The index of Tok::End after begin was put in front. For a program of one token x the
            // list goes from x, End to begin, x, end, `.`, End, so Tok::End stays last.
            // Declarations of a short program end up inside the block, and Hoister lifts them from
            // there.
            std::size_t end = tokens.size() - 1;
            Token e = Made(last, Tok::End_, "end");
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(end), e);
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(end + 1),
                          Made(last, Tok::Dot));
        }
        for (Token& t : tokens) { // integers wrap as in .NET: no overflow checks
            // Has to come before the passes, because Made copies `checks` from a source token:
            // this way the tokens they add, such as the + made for Random(a, b), wrap as well.
            t.checks = static_cast<std::uint8_t>((t.checks & ~kOverflowChecks) | kWrapIntegers);
        }
        std::vector<Token> signs = Signs(tokens, own);
        // Declared before the hoister, which keeps a reference to it.
        std::vector<std::pair<std::string, std::string>> functions;
        Hoister hoister(functions);
        std::vector<Token> hoisted = hoister.Run(signs);
        tokens = Readers(hoisted, own);
        return true;
    } catch (const Failure& f) {
        error = f.d;
        return false;
    }
}

} // namespace rowswap::pascal
