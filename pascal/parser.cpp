/*
 * Turns a token list into a syntax tree by recursive descent, or into one diagnostic for the first
 * error met. Parse drops the «system.» qualifiers and hands the tokens to a Parser, whose Run
 * reads the header, the declarations and the main body in that order. The methods share one
 * cursor, p_, which moves forward except where a compound assignment reads its target twice. An
 * error at any depth is thrown and caught in Run. Names and types are mostly left to the checker;
 * the parser itself remembers only how many dimensions each declared type has, to read initial
 * values.
 */
#include "parser.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace rowswap::pascal {

namespace {

// Carries one diagnostic up through the recursion. The Fail methods throw it and Run catches it,
// so it never reaches the caller of Parse, and parsing stops at the first error.
struct ParseError {
    Diagnostic d;
};

// Asked by StatementList right after a complete statement: when the next token could begin another
// one, the likely mistake is a missing «;» between the two, and the message says so.
bool StartsStatement(Tok k) {
    return k == Tok::Identifier || k == Tok::Begin || k == Tok::If || k == Tok::For ||
           k == Tok::While || k == Tok::Repeat || k == Tok::Case;
}

// Each method for a construct is entered with Cur() on that construct's first unread token and
// leaves Cur() on the token after it; StatementList differs in that it stops on its terminator.
// Keep to this when adding a method, since callers test Cur() straight after the call. One object
// reads one token list: nothing sets p_ back to the start.
class Parser {
public:
    // Keeps a reference and no copy, so the vector must outlive the parser. It must also hold at
    // least one token, because Cur() indexes it without a check.
    explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

    // Reads the whole program. ok is set as the last step, so it is true only when everything up
    // to the final dot was read; on an error the half-built tree is dropped and the diagnostic is
    // returned in its place.
    ParseResult Run() {
        ParseResult r;
        try {
            r.tree = std::make_unique<ProgramTree>();
            tree_ = r.tree.get();
            ProgramHeader(r.name);
            Declarations();
            if (Cur().kind != Tok::Begin) {
                // End is the end of the text, while End_ is the word «end». A program that stops
                // after its declarations gets a message about the missing main part and not one
                // about an odd token.
                if (Cur().kind == Tok::End) {
                    Fail(Cur(), "Нет основной части программы: ожидается «begin».");
                }
                Fail(Cur(), "Ожидается «begin», а найдено " + Describe(Cur()) + ".");
            }
            tree_->body = Compound();
            if (Cur().kind != Tok::Dot) {
                // The usual slips, «end;» and «end..», are recognised before the general message.
                // The lexer joins two dots into one DotDot token, so the second case is not seen
                // as a Dot.
                if (Cur().kind == Tok::Semicolon) {
                    Fail(Cur(), "В конце программы после «end» ставится точка, а не «;».");
                }
                if (Cur().kind == Tok::DotDot) {
                    Fail(Cur(), "После «end» программы ставится одна точка, а здесь две: «end..».");
                }
                FailAfterPrevious("После последнего «end» программы нужна точка: «end.».");
            }
            // The dot stays current and whatever follows it is not looked at, as Pascal ignores
            // text after the final «end.».
            tree_->endLine = Cur().line;
            r.ok = true;
        } catch (const ParseError& e) {
            r.tree.reset();
            r.error = e.d;
        }
        return r;
    }

private:
    const Token& Cur() const { return t_[p_]; }
    // A look past the end gives the last token, so callers need no bounds check. With 5 tokens and
    // p_ = 3, Ahead(3) reads index min(6, 4) = 4.
    const Token& Ahead(std::size_t n = 1) const { return t_[std::min(p_ + n, t_.size() - 1)]; }
    const Token& Prev() const { return t_[p_ > 0 ? p_ - 1 : 0]; }
    // Returns the current token and moves on, but never beyond the last one: at the end it returns
    // that same token again and Cur() stays valid. The reference points into the token list, not
    // at the cursor, so callers may keep it (first, op) while parsing continues.
    const Token& Take() {
        const Token& t = t_[p_];
        if (p_ + 1 < t_.size()) {
            ++p_;
        }
        return t;
    }
    bool Accept(Tok k) {
        if (Cur().kind == k) {
            Take();
            return true;
        }
        return false;
    }

    // Marked noreturn because many methods that return a value end in a Fail call, and switch
    // cases rely on it not to fall through.
    [[noreturn]] void Fail(const Token& at, std::string message) {
        throw ParseError{Diagnostic{at.line, at.column, std::move(message)}};
    }
    [[noreturn]] void FailAt(int line, int column, std::string message) {
        throw ParseError{Diagnostic{line, column, std::move(message)}};
    }
    // Points just past the previous token: where something is missing.
    [[noreturn]] void FailAfterPrevious(std::string message) {
        FailAt(Prev().endLine, Prev().endColumn, std::move(message));
    }
    // Looks the message up by the token's lower-case spelling, so the token passed decides both
    // the place and the text of the error.
    [[noreturn]] void FailUnsupported(const Token& at) { Fail(at, UnsupportedFeature(at.lower)); }

    // Takes a token of kind k or fails; `where` completes the Russian message. The order of the
    // checks matters: a refused word is explained first, since the reader's trouble is the word
    // itself, and a missing «;» is then reported just past the previous token, where it should be
    // typed.
    const Token& Expect(Tok k, const char* where) {
        if (Cur().kind == k) {
            return Take();
        }
        if (IsRefusedWord(Cur().kind)) {
            FailUnsupported(Cur());
        }
        if (k == Tok::Semicolon) {
            FailAfterPrevious(std::string("Пропущена «;» ") + where + ".");
        }
        const std::string message =
            "Ожидается «" + Spell(k) + "» " + where + ", а найдено " + Describe(Cur()) + ".";
        // A word missing at the end of a line is missing there, not where the next line starts.
        if (Cur().line > Prev().endLine) {
            FailAfterPrevious(message);
        }
        Fail(Cur(), message);
    }

    // The header is optional: without the word program nothing is read and name is left as it was.
    // The list in brackets is checked for its form and then forgotten.
    void ProgramHeader(std::string& name) {
        if (!Accept(Tok::Program)) {
            return;
        }
        name = Expect(Tok::Identifier, "после слова program (имя программы)").text;
        if (Accept(Tok::LParen)) { // program lab(input, output);
            do {
                Expect(Tok::Identifier, "в скобках после имени программы");
            } while (Accept(Tok::Comma));
            Expect(Tok::RParen, "после списка в заголовке программы");
        }
        Expect(Tok::Semicolon, "после заголовка программы");
    }

    // The program's declarations: constants, variables, types, procedures and functions.
    void Declarations() {
        // uses crt, math: crt's procedures are steps, math's functions are known; no other unit.
        if (Cur().kind == Tok::Uses) {
            // Kept for the error: an unknown unit is reported at the word uses, whose spelling
            // selects the message that lists the units allowed.
            const Token& uses = Take();
            do {
                const Token& unit = Expect(Tok::Identifier, "после uses (имя модуля)");
                if (unit.lower == "crt") {
                    tree_->usesCrt = true;
                } else if (unit.lower == "math") {
                    tree_->usesMath = true;
                } else if (unit.lower == "sysutils") {
                    tree_->usesSysutils = true;
                } else {
                    FailUnsupported(uses);
                }
            } while (Accept(Tok::Comma));
            Expect(Tok::Semicolon, "после списка модулей");
        }
        // Sections may come in any order and repeat. The loop ends at the first token that opens
        // none of them, and Run then insists on «begin».
        while (true) {
            if (Cur().kind == Tok::Const) {
                Take();
                ConstSection(tree_->globals);
            } else if (Cur().kind == Tok::Var) {
                Take();
                VarSection(tree_->globals);
            } else if (Cur().kind == Tok::Type) {
                Take();
                TypeSection();
            } else if (Cur().kind == Tok::Procedure || Cur().kind == Tok::Function) {
                RoutineDecl d = Routine(); // its own nested routines come first in the list
                // The index is read only after Routine() has returned, because nested routines are
                // appended to the same list during that call. For A with B inside, B is stored at
                // 0 and A at 1; a size taken before the call would make A's entry point at B.
                tree_->globals.order.emplace_back(DeclKind::Routine, tree_->routines.size());
                tree_->routines.push_back(std::move(d));
            } else if (IsRefusedWord(Cur().kind)) {
                FailUnsupported(Cur());
            } else {
                return;
            }
        }
    }

    void TypeSection() {
        if (Cur().kind != Tok::Identifier) {
            Fail(Cur(), "После type ожидается имя типа, а найдено " + Describe(Cur()) + ".");
        }
        // A section goes on for as long as the next token is a name, so it needs no closing word:
        // var, begin or procedure ends it.
        while (Cur().kind == Tok::Identifier) {
            TypeDecl d;
            d.name = Take();
            Expect(Tok::Equal, "после имени типа");
            d.type = Type();
            // Recorded at once, so that a later type, constant or variable can count this type's
            // dimensions. The key is the lower-case name, since Pascal names ignore case; a type
            // that is not an array is stored with 0.
            arrayTypes_[d.name.lower] = Dimensions(*d.type);
            Expect(Tok::Semicolon, "после объявления типа");
            tree_->globals.order.emplace_back(DeclKind::Type, tree_->types.size());
            tree_->types.push_back(std::move(d));
        }
    }

    // procedure NAME(parameters); or function NAME(parameters): TYPE; then forward; or its
    // constants, variables and body.
    RoutineDecl Routine() {
        // Reads one routine and returns it without storing it: the caller appends it to the tree
        // and notes its place in the right order list. Only the routines nested inside are stored
        // from here.
        RoutineDecl r;
        r.heading = Take();
        r.function = r.heading.kind == Tok::Function;
        const char* what = r.function ? "функции" : "процедуры";
        if (Cur().kind != Tok::Identifier) {
            Fail(Cur(),
                 std::string("Ожидается имя ") + what + ", а найдено " + Describe(Cur()) + ".");
        }
        r.name = Take();
        if (Accept(Tok::LParen)) {
            // Empty brackets are accepted: «procedure p();» gives no parameters, the same as no
            // brackets.
            if (Cur().kind != Tok::RParen) {
                do {
                    r.parameters.push_back(Parameters());
                } while (Accept(Tok::Semicolon));
            }
            // Checked before the closing bracket is expected, so that «(a: integer, b: real)» gets
            // a message about the separator and not about a missing bracket.
            if (Cur().kind == Tok::Comma) {
                Fail(Cur(), "Группы параметров разных типов разделяются «;», а не «,».");
            }
            Expect(Tok::RParen, "после параметров");
        }
        if (r.function) {
            if (Cur().kind != Tok::Colon) {
                FailAfterPrevious("После заголовка функции «" + r.name.text +
                                  "» ожидается тип её значения: «: integer».");
            }
            Take();
            r.result = TypeName("значения функции");
        } else if (Cur().kind == Tok::Colon) {
            Fail(Cur(), "У процедуры нет значения: если «" + r.name.text +
                            "» должна возвращать значение, объявите её словом function.");
        }
        // The temporary string lives until the end of this full statement, so the pointer from
        // c_str() is good for the whole of the Expect call, which does not keep it.
        Expect(Tok::Semicolon, ("после заголовка " + std::string(what)).c_str());
        // A forward heading is returned with no locals and no body. The later routine with the
        // body is parsed as a declaration of its own; nothing here joins the two.
        if (Cur().kind == Tok::Forward) {
            Take();
            Expect(Tok::Semicolon, "после forward");
            r.forward = true;
            return r;
        }
        while (true) {
            if (Cur().kind == Tok::Const) {
                Take();
                ConstSection(r.locals);
            } else if (Cur().kind == Tok::Var) {
                Take();
                VarSection(r.locals);
            } else if (Cur().kind == Tok::Procedure || Cur().kind == Tok::Function) {
                RoutineDecl nested = Routine(); // a routine inside: it sees r's names
                // The order entry goes to the enclosing routine, but the index is into the
                // program-wide list. As at the top level, it is taken after the nested call, which
                // may have appended routines of its own.
                r.locals.order.emplace_back(DeclKind::Routine, tree_->routines.size());
                tree_->routines.push_back(std::move(nested));
            } else if (Cur().kind == Tok::Type) {
                Fail(Cur(), "Типы объявляются только на уровне программы, перед процедурами "
                            "и функциями.");
            } else if (IsRefusedWord(Cur().kind)) {
                FailUnsupported(Cur());
            } else {
                break;
            }
        }
        if (Cur().kind != Tok::Begin) {
            Fail(Cur(), std::string("Ожидается «begin» (тело ") + what + " «" + r.name.text +
                            "»), а найдено " + Describe(Cur()) + ".");
        }
        r.body = Compound();
        // Prev() is still the body's closing «end» here; after the «;» below is taken it no longer
        // would be.
        r.end = Prev();
        if (Cur().kind == Tok::Dot) {
            Fail(Cur(), std::string("После «end» ") + what +
                            " ставится «;»; точка — только в конце программы.");
        }
        Expect(Tok::Semicolon, ("после «end» " + std::string(what)).c_str());
        return r;
    }

    // [var | const] a, b: TYPE
    ParameterDecl Parameters() {
        // Reads one group. The word in front covers every name in it: «var a, b: integer; c: real»
        // is two groups, with a and b passed as var and c with the default passing.
        ParameterDecl d;
        if (Accept(Tok::Var)) {
            d.passing = Passing::Var;
        } else if (Accept(Tok::Const)) {
            d.passing = Passing::Const;
        }
        do {
            if (Cur().kind != Tok::Identifier) {
                Fail(Cur(), "Ожидается имя параметра, а найдено " + Describe(Cur()) + ".");
            }
            d.names.push_back(Take());
        } while (Accept(Tok::Comma));
        if (Cur().kind != Tok::Colon) {
            FailAfterPrevious("После имени параметра ожидается «:» и его тип.");
        }
        Take();
        d.type = TypeName("параметра");
        return d;
    }

    // char, string and shortstring: reserved words that name types.
    static bool IsTextType(const Token& t) {
        return t.kind == Tok::CharType || t.kind == Tok::StringType ||
               (t.kind == Tok::Unsupported && t.lower == "shortstring");
    }

    // A type named by one word: a standard one or one from the type section.
    std::shared_ptr<TypeSpec> TypeName(const char* of) {
        if (Cur().kind == Tok::Array) {
            if (Ahead().kind == Tok::Of) { // an open array: const a: array of integer
                // After array and of, the one-word type that follows is read by this same method
                // and then marked as open. A second array is refused before the recursion, so an
                // open array has one dimension.
                Take();
                Take();
                if (Cur().kind == Tok::Array) {
                    Fail(Cur(), "Открытый массив массивов не поддерживается: объявите тип "
                                "массива в разделе type и пишите «a: TArr».");
                }
                auto element = TypeName(of);
                element->openArray = true;
                return element;
            }
            Fail(Cur(), std::string("Тип ") + of +
                            " пишется одним именем: объявите массив в разделе type, например "
                            "type TArr = array[1..10] of integer, и пишите «a: TArr».");
        }
        // The words for text types are not identifiers, and shortstring even arrives as an
        // Unsupported token, so they have to be let through both this test and the next one.
        if (IsRefusedWord(Cur().kind) && !IsTextType(Cur())) {
            FailUnsupported(Cur());
        }
        if (Cur().kind != Tok::Identifier && !IsTextType(Cur())) {
            Fail(Cur(),
                 std::string("Ожидается тип ") + of + ", а найдено " + Describe(Cur()) + ".");
        }
        // Checked while string is still current. Were it taken as a plain name first, the «[»
        // would only surface later as an unexpected token in the caller.
        if (Cur().lower == "string" && Ahead().kind == Tok::LBracket) {
            Fail(Cur(), std::string("Тип ") + of +
                            " пишется одним именем: объявите тип в разделе type, например "
                            "type TName = string[20], и пишите «s: TName».");
        }
        auto type = std::make_shared<TypeSpec>();
        const Token& base = Take();
        // The type is a single word, so the place of the whole type and the place of its base are
        // the same.
        type->line = type->baseLine = base.line;
        type->column = type->baseColumn = base.column;
        type->base = base.lower;
        type->baseText = base.text;
        return type;
    }

    // Entered with const already taken. The parameter type is written pascal::Declarations because
    // inside this class the plain name means the method.
    void ConstSection(pascal::Declarations& out) {
        if (Cur().kind != Tok::Identifier) {
            Fail(Cur(), "После const ожидается имя константы, а найдено " + Describe(Cur()) + ".");
        }
        while (Cur().kind == Tok::Identifier) {
            ConstDecl c;
            const Token& name = Take();
            c.name = name.text;
            c.lower = name.lower;
            c.line = name.line;
            c.column = name.column;
            // Read from the constant's own name token, so constants of one section can differ in
            // this flag.
            c.writable = (name.checks & kWritableConsts) != 0;
            // A colon makes it a typed constant, which fills type and init and leaves value unset;
            // a plain constant fills value alone.
            if (Accept(Tok::Colon)) { // a typed constant: a variable with an initial value
                c.type = Type();
                if (Cur().kind != Tok::Equal) {
                    Fail(Cur(), "У типизированной константы «" + c.name +
                                    "» должно быть значение: «" + c.name + ": integer = 1;».");
                }
                Take();
                // The declared type has to be read first: its number of dimensions tells
                // InitialValue how deep the bracketed lists go.
                c.init = std::make_unique<Initializer>(InitialValue(Dimensions(*c.type)));
                Expect(Tok::Semicolon, "после объявления константы");
                // size() before the push is the index the new element is about to get. Swapping
                // these two lines would make the entry point one past it.
                out.order.emplace_back(DeclKind::Constant, out.constants.size());
                out.constants.push_back(std::move(c));
                continue;
            }
            if (Cur().kind == Tok::Assign) {
                Fail(Cur(), "В разделе const значение задаётся знаком «=», а не «:=».");
            }
            Expect(Tok::Equal, "после имени константы");
            c.value = Expression();
            Expect(Tok::Semicolon, "после объявления константы");
            out.order.emplace_back(DeclKind::Constant, out.constants.size());
            out.constants.push_back(std::move(c));
        }
    }

    // Entered with var already taken. Each declaration keeps all its names together with one type
    // and one place in the order list.
    void VarSection(pascal::Declarations& out) {
        if (Cur().kind != Tok::Identifier) {
            Fail(Cur(), "После var ожидается имя переменной, а найдено " + Describe(Cur()) + ".");
        }
        while (Cur().kind == Tok::Identifier) {
            VarDecl d;
            d.names.push_back(Take());
            while (Accept(Tok::Comma)) {
                if (Cur().kind != Tok::Identifier) {
                    Fail(Cur(), "После запятой ожидается имя переменной, а найдено " +
                                    Describe(Cur()) + ".");
                }
                d.names.push_back(Take());
            }
            // Two names in a row, as in «a b: integer», mean a forgotten comma; without this test
            // the message would ask for a colon.
            if (Cur().kind == Tok::Identifier) {
                FailAfterPrevious("Имена переменных разделяются запятыми: пропущена «,».");
            }
            Expect(Tok::Colon, "после имён переменных (перед типом)");
            d.type = Type();
            if (Cur().kind == Tok::Equal) {
                if (d.names.size() > 1) {
                    Fail(Cur(), "Начальное значение можно задать только одной переменной: "
                                "объявите «" +
                                    d.names[1].text + "» отдельно.");
                }
                Take();
                // Dimensions of the type just read decide the shape of the value: none gives a
                // plain expression, two give a list of lists.
                d.init = std::make_unique<Initializer>(InitialValue(Dimensions(*d.type)));
            }
            Expect(Tok::Semicolon, "после объявления переменных");
            out.order.emplace_back(DeclKind::Variable, out.variables.size());
            out.variables.push_back(std::move(d));
        }
    }

    // Reads any type allowed in a type, var or const section or in a record. For an array with
    // bounds, one TypeSpec holds both the bounds and the element's type: line and column mark
    // where the whole type starts, baseLine and baseColumn where the element's type does. In
    // «array[1..3] of integer» the first pair points at array, the second at integer.
    std::shared_ptr<TypeSpec> Type() {
        auto type = std::make_shared<TypeSpec>();
        type->line = Cur().line;
        type->column = Cur().column;
        SkipPacked();
        if (Accept(Tok::Array)) {
            if (Cur().kind == Tok::Of) { // a dynamic array: its length set by SetLength
                Take();
                // The element is a full type, so arrays of dynamic arrays come out of this
                // recursion. The result is a fresh node with the place of the word array, holding
                // the element in dynamicOf and no bounds.
                auto element = Type();
                auto dynamic = std::make_shared<TypeSpec>();
                dynamic->line = type->line;
                dynamic->column = type->column;
                dynamic->dynamicOf = std::move(element);
                return dynamic;
            }
            Expect(Tok::LBracket, "после array (границы массива)");
            do {
                // A lone name followed by «]» or «,» is an index type and is stored with a null
                // upper bound; anything else must go on with «..». The continue jumps to the
                // loop's condition, so the comma is still consumed there.
                auto low = Expression();
                if (low->kind == Expr::Kind::Name &&
                    (Cur().kind == Tok::RBracket || Cur().kind == Tok::Comma)) {
                    type->bounds.emplace_back(std::move(low), nullptr); // array[TIdx]
                    continue;
                }
                if (Cur().kind != Tok::DotDot) {
                    Fail(Cur(), "Границы массива пишутся так: [1..10], через две точки.");
                }
                Take();
                auto high = Expression();
                type->bounds.emplace_back(std::move(low), std::move(high));
            } while (Accept(Tok::Comma));
            Expect(Tok::RBracket, "после границ массива");
            Expect(Tok::Of, "после границ массива");
            if (Cur().kind == Tok::Array) {
                // array[1..3] of array[1..5] of integer: the same as array[1..3, 1..5].
                auto inner = Type();
                // The outer bounds have to be saved before *type is overwritten, and the inner
                // ones go after them to keep the order of the indexes. If the inner array is a
                // dynamic one it brings no bounds, and its dynamicOf ends up in the merged node
                // beside the outer bounds.
                auto bounds = std::move(type->bounds);
                for (auto& b : inner->bounds) {
                    bounds.push_back(std::move(b));
                }
                // Saved because the move below replaces the place too: the merged type should
                // still start at the outer array, not at the inner one.
                const int line = type->line, column = type->column;
                *type = std::move(*inner);
                type->bounds = std::move(bounds);
                type->line = line;
                type->column = column;
                return type;
            }
            SkipPacked();
        }
        if (Cur().kind == Tok::Record) {
            // If bounds were read above, the record is their element: its fields go into the node
            // that already holds the bounds.
            RecordFields(*type);
            return type;
        }
        // set of char, set of 1..10, set of TDay.
        if (Cur().kind == Tok::Unsupported && Cur().lower == "set" && Ahead().kind == Tok::Of) {
            // The words set and file reach the parser as Unsupported tokens and are accepted only
            // with «of» right after them; alone they fall through to the refusal below.
            type->baseLine = Cur().line;
            type->baseColumn = Cur().column;
            Take();
            Take();
            type->setOf = Type();
            return type;
        }
        // file of integer, file of TPupil: a typed file. An untyped file stays refused.
        if (Cur().kind == Tok::Unsupported && Cur().lower == "file" && Ahead().kind == Tok::Of) {
            type->baseLine = Cur().line;
            type->baseColumn = Cur().column;
            Take();
            Take();
            type->fileOf = Type();
            return type;
        }
        // An enumeration: (mon, tue, wed).
        if (Cur().kind == Tok::LParen && Ahead().kind == Tok::Identifier &&
            (Ahead(2).kind == Tok::Comma ||
             (Ahead(2).kind == Tok::RParen && Ahead(3).kind != Tok::DotDot))) {
            // Both an enumeration and a subrange may begin with a bracket. «(mon, tue)» and
            // «(mon)» are enumerations; «(N)..9» has «..» after the bracket, and «(N + 1)..9» has
            // an operator after the name, so both go on to the subrange below.
            type->baseLine = Cur().line;
            type->baseColumn = Cur().column;
            Take();
            do {
                type->enumNames.push_back(Expect(Tok::Identifier, "(имя значения перечисления)"));
            } while (Accept(Tok::Comma));
            Expect(Tok::RParen, "в конце перечисления");
            return type;
        }
        // A subrange: 1..10, -5..N, Low..High.
        if (Cur().kind == Tok::Integer || Cur().kind == Tok::Minus || Cur().kind == Tok::Plus ||
            Cur().kind == Tok::LParen ||
            (Cur().kind == Tok::Identifier && Ahead().kind == Tok::DotDot)) {
            // A leading name counts as a bound only when «..» follows at once, since a name by
            // itself is a type.
            type->baseLine = Cur().line;
            type->baseColumn = Cur().column;
            type->from = Expression();
            Expect(Tok::DotDot, "между границами диапазона");
            type->to = SimpleExpression(); // not a comparison: k: 1..10 = 5 starts k at 5
            return type;
        }
        if (IsRefusedWord(Cur().kind) && !IsTextType(Cur())) {
            FailUnsupported(Cur());
        }
        if (Cur().kind != Tok::Identifier && !IsTextType(Cur())) {
            Fail(Cur(),
                 "Ожидается тип (integer, real, boolean), а найдено " + Describe(Cur()) + ".");
        }
        const Token& base = Take();
        type->base = base.lower;
        type->baseText = base.text;
        type->baseLine = base.line;
        type->baseColumn = base.column;
        // Only string may carry a length; after any other type name a «[» is left unread for the
        // caller to report.
        if (base.lower == "string" && Accept(Tok::LBracket)) { // string[N]
            type->length = Expression();
            Expect(Tok::RBracket, "после длины строки");
        }
        return type;
    }

    // The dimensions of a type as written: its bounds, or those of the array type it names.
    int Dimensions(const TypeSpec& t) const {
        // Adds up the bounds written here and those of a named element type. With TRow =
        // array[1..5] of integer stored as 1, «array[1..3] of TRow» gives 1 + 0 + 1 = 2. A dynamic
        // array counts as one, and an unknown name adds nothing: judging it is not this method's
        // work.
        const auto named = arrayTypes_.find(t.base);
        return static_cast<int>(t.bounds.size()) + (t.dynamicOf ? 1 : 0) +
               (named == arrayTypes_.end() ? 0 : named->second);
    }

    // An initial value: an expression, or for each dimension a list in brackets: (1, 2, 3),
    // ((1, 2), (3, 4)).
    Initializer InitialValue(int dimensions) {
        // Goes one level down for each dimension, and at 0 reads an expression. For two
        // dimensions, «((1, 2), (3, 4))» gives two items with two values each. The number of items
        // is not compared with the bounds here, which are still unevaluated expressions.
        Initializer init;
        init.line = Cur().line;
        init.column = Cur().column;
        if (dimensions == 0) {
            // «(name:» can only open a record's value, so it is recognised before Expression would
            // read the bracket and complain about the colon.
            if (Cur().kind == Tok::LParen && Ahead().kind == Tok::Identifier &&
                Ahead(2).kind == Tok::Colon) {
                Fail(Cur(), "Начальные значения записей («(" + Ahead().text +
                                ": …)») не поддерживаются: присвойте поля в программе.");
            }
            init.value = Expression();
            return init;
        }
        Expect(Tok::LParen, "в начале списка значений массива");
        do {
            init.items.push_back(InitialValue(dimensions - 1));
        } while (Accept(Tok::Comma));
        Expect(Tok::RParen, "в конце списка значений массива");
        return init;
    }

    // packed changes nothing a program can see here: packed record, packed array.
    void SkipPacked() {
        if (Cur().kind == Tok::Unsupported && Cur().lower == "packed") {
            Take();
        }
    }

    // record name: type; a, b: type; ... end
    void RecordFields(TypeSpec& type) {
        // Fills the node it is given, and each field's type is read by Type(), so records and
        // arrays nest. The end of the text is neither a name nor «end», so an unclosed record
        // fails inside the loop and does not run on.
        const Token& word = Take();
        type.record = true;
        type.baseLine = word.line;
        type.baseColumn = word.column;
        while (Cur().kind != Tok::End_) {
            if (Cur().kind == Tok::Case) {
                Fail(Cur(), "Записи с вариантами (case внутри record) не поддерживаются: "
                            "объявите все поля подряд.");
            }
            if (Cur().kind != Tok::Identifier) {
                Fail(Cur(),
                     "В записи ожидается имя поля или «end», а найдено " + Describe(Cur()) + ".");
            }
            FieldDecl f;
            f.names.push_back(Take());
            while (Accept(Tok::Comma)) {
                if (Cur().kind != Tok::Identifier) {
                    Fail(Cur(),
                         "После запятой ожидается имя поля, а найдено " + Describe(Cur()) + ".");
                }
                f.names.push_back(Take());
            }
            Expect(Tok::Colon, "после имён полей (перед типом)");
            f.type = Type();
            type.fields.push_back(std::move(f));
            // The «;» after the last field is optional, as in Pascal; between fields it is
            // required.
            if (!Accept(Tok::Semicolon) && Cur().kind != Tok::End_) {
                FailAfterPrevious("Поля записи разделяются «;»: пропущена «;».");
            }
        }
        if (type.fields.empty()) {
            Fail(Cur(), "В записи нет ни одного поля.");
        }
        Take(); // end
    }

    // with r1, r2 do statement
    std::unique_ptr<Stmt> With() {
        // Collects the records in the order written into a single statement with one body; they
        // are not split into nested with statements.
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::With;
        do {
            if (Cur().kind != Tok::Identifier) {
                Fail(Cur(), "После with ожидается запись, а найдено " + Describe(Cur()) + ".");
            }
            // Primary takes its first token without looking at it, hence the check for a name just
            // above. It also reads indexes and fields, so «with a[i].b do» is accepted.
            s->records.push_back(Primary());
        } while (Accept(Tok::Comma));
        DoAndBody(*s, first, "после записи в with");
        return s;
    }

    // begin ... end
    std::unique_ptr<Stmt> Compound() {
        // The three callers (the main program, a routine's body and StatementOf) have each seen
        // «begin» already, so this Expect cannot fail and its empty phrase is never shown.
        const Token& begin = Expect(Tok::Begin, "");
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::Compound;
        // The range covers just the word begin; the far end of the block is kept in lastLine.
        s->range = {begin.line, begin.column, begin.endLine, begin.endColumn};
        StatementList(s->body, Tok::End_, begin);
        const Token& end = Take();
        s->lastLine = end.line;
        return s;
    }

    // Statements separated by «;» up to `terminator` (end or until), which is left current.
    void StatementList(std::vector<std::unique_ptr<Stmt>>& out, Tok terminator,
                       const Token& opener) {
        // Cannot loop without progress. Statement() may consume nothing, returning an empty
        // statement, but only before «;», end, until or else; after that this loop takes the «;»,
        // returns or fails. In «begin x := 1; end» the «;» is followed by the terminator, so no
        // empty statement is added; «begin ; end» yields one.
        while (true) {
            if (Cur().kind == terminator) {
                return;
            }
            if (Cur().kind == Tok::End) {
                const std::string what = terminator == Tok::End_ ? "end" : "until";
                FailAfterPrevious("Не хватает «" + what + "»: «" + opener.lower + "» на строке " +
                                  std::to_string(opener.line) + " не закрыт до конца текста.");
            }
            out.push_back(Statement());
            if (Cur().kind == Tok::Semicolon) {
                // Kept so that the error points at the «;» to be removed and not at the else. A
                // statement list can never go on with else, so this pair is always the mistake in
                // «if a then b; else c».
                const Token& semi = Take();
                if (Cur().kind == Tok::Else) {
                    Fail(semi, "Перед else точка с запятой не ставится: уберите «;».");
                }
                continue;
            }
            if (Cur().kind == terminator) {
                return;
            }
            if (StartsStatement(Cur().kind) || IsRefusedWord(Cur().kind)) {
                FailAfterPrevious("Пропущена «;» в конце оператора.");
            }
            if (Cur().kind == Tok::Else) {
                Fail(Cur(), "«else» без «if»: проверьте, к какому if оно относится, и уберите "
                            "лишние begin/end или «;».");
            }
            if (Cur().kind == Tok::End) {
                continue; // reported at the top of the loop
            }
            // From here on the tests guess which word was forgotten. An «end» met while looking
            // for until means the repeat is still open, whereas a stray end or until that fits
            // nothing is called superfluous further down.
            if (terminator == Tok::Until && Cur().kind == Tok::End_) {
                FailAfterPrevious("Не хватает «until»: «repeat» на строке " +
                                  std::to_string(opener.line) + " не закрыт.");
            }
            if (terminator == Tok::End_ && Cur().kind == Tok::Dot) {
                FailAfterPrevious("Не хватает «end»: «" + opener.lower + "» на строке " +
                                  std::to_string(opener.line) + " не закрыт.");
            }
            if (Cur().kind == Tok::End_ || Cur().kind == Tok::Until) {
                Fail(Cur(), "Лишнее «" + Spell(Cur().kind) + "»: ему нет пары.");
            }
            Fail(Cur(), "Ожидается «;» или «" + Spell(terminator) + "», а найдено " +
                            Describe(Cur()) + ".");
        }
    }

    // Nesting has a limit, so that no program text can exhaust the stack of the parser, the
    // checker or the tracer, which all walk the tree recursively.
    static constexpr int kMaxNesting = 100;
    // Used for two counts: how deep Factor recurses, and how deep a chain of binary operators
    // makes the tree in MakeBinary.
    static constexpr int kMaxExpressionDepth = 200;

    // Counts one level for as long as it lives, so every way out of the method, exceptions
    // included, gives the level back. If the limit is passed the constructor itself throws and the
    // destructor does not run; the counter then stays raised, which does not matter because that
    // error ends the parse.
    struct Nested {
        Nested(Parser& p, int& depth, int limit, const char* what) : depth_(depth) {
            if (++depth_ > limit) {
                p.Fail(p.Cur(), std::string("Слишком глубокая вложенность ") + what +
                                    ": упростите программу.");
            }
        }
        ~Nested() { --depth_; }
        int& depth_;
    };

    std::unique_ptr<Stmt> Statement() {
        // Read before parsing, because afterwards Cur() is already past the statement. Each
        // statement thus keeps the flags of its first token, and a nested one keeps its own.
        const std::uint8_t checks = Cur().checks;
        std::unique_ptr<Stmt> s = StatementOf();
        s->checks = checks;
        return s;
    }

    // Chooses the method by the current token, without taking it. Loops, branches and blocks all
    // come back here for their inner statements, so the one counter covers every kind of nesting.
    std::unique_ptr<Stmt> StatementOf() {
        const Nested nested(*this, statementDepth_, kMaxNesting, "операторов");
        switch (Cur().kind) {
        case Tok::Begin:
            return Compound();
        case Tok::If:
            return If();
        case Tok::For:
            return For();
        case Tok::While:
            return While();
        case Tok::Repeat:
            return Repeat();
        case Tok::Case:
            return Case();
        case Tok::Identifier:
            return Simple();
        case Tok::With:
            return With();
        case Tok::Record:
        case Tok::Uses:
        case Tok::StringType:
        case Tok::CharType:
        case Tok::In:
        case Tok::Forward:
        case Tok::Unsupported:
            FailUnsupported(Cur());
        case Tok::Semicolon:
        case Tok::End_:
        case Tok::Until:
        case Tok::Else: {
            // Nothing is taken: the «;», end, until or else belongs to the caller. This is what
            // lets «if a then else b» and «while x do ;» parse.
            auto s = std::make_unique<Stmt>(); // the empty statement
            s->kind = Stmt::Kind::Empty;
            s->range = {Cur().line, Cur().column, Cur().line, Cur().column};
            s->lastLine = Cur().line;
            return s;
        }
        default:
            break;
        }
        Fail(Cur(), "Ожидается оператор, а найдено " + Describe(Cur()) + ".");
    }

    // To be called when the statement's last token has just been taken, since the end of the range
    // comes from Prev().
    void Finish(Stmt& s, const Token& first) {
        s.range = {first.line, first.column, Prev().endLine, Prev().endColumn};
        s.lastLine = Prev().endLine;
    }

    // The `do` that ends the header of a loop or a with, then its one statement: the header is
    // the statement's place for its step.
    void DoAndBody(Stmt& s, const Token& first, const char* where) {
        Expect(Tok::Do, where);
        // The range has to be set before the body is read, while Prev() is still «do»; lastLine
        // waits until after it.
        s.range = {first.line, first.column, Prev().endLine, Prev().endColumn};
        s.body.push_back(Statement());
        s.lastLine = Prev().endLine;
    }

    // Stores the then branch as body[0] and the else branch, if there is one, as body[1]. The
    // range is the header from if to then, and lastLine covers the branches.
    std::unique_ptr<Stmt> If() {
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::If;
        s->value = Expression();
        if (Cur().kind == Tok::Assign) {
            Fail(Cur(), "В условии сравнение пишется знаком «=», а не «:=».");
        }
        Expect(Tok::Then, "после условия if");
        s->range = {first.line, first.column, Prev().endLine, Prev().endColumn};
        s->body.push_back(Statement());
        // An else goes to the nearest if: in «if a then if b then x else y» the inner call sees
        // the else first and takes it, so the outer if has a body of one.
        if (Accept(Tok::Else)) {
            s->body.push_back(Statement());
        }
        s->lastLine = Prev().endLine;
        return s;
    }

    std::unique_ptr<Stmt> For() {
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::For;
        if (Cur().kind != Tok::Identifier) {
            Fail(Cur(),
                 "После for ожидается имя переменной цикла, а найдено " + Describe(Cur()) + ".");
        }
        s->target = Primary();
        // Primary is used so that «a[i]» or «p.x» is read in full and then refused with a clear
        // message, not reported as a missing «:=».
        if (s->target->kind != Expr::Kind::Name) {
            Fail(first, "Переменная цикла for должна быть простой переменной, а не элементом "
                        "массива.");
        }
        if (Cur().kind == Tok::Equal) {
            Fail(Cur(), "В заголовке for пишется «:=», а не «=».");
        }
        // For a loop over a set, value holds the set and limit stays unset; overSet tells this
        // form from the counting one.
        if (Cur().kind == Tok::In) { // for c in s do
            Take();
            s->overSet = true;
            s->value = Expression();
            DoAndBody(*s, first, "в конце заголовка for");
            return s;
        }
        Expect(Tok::Assign, "после переменной цикла");
        s->value = Expression();
        if (Cur().kind == Tok::Downto) {
            s->downto = true;
            Take();
        } else {
            Expect(Tok::To, "в заголовке for (или downto)");
        }
        // For a counting loop, value is the start and limit the end; downto records the direction.
        s->limit = Expression();
        DoAndBody(*s, first, "в конце заголовка for");
        return s;
    }

    std::unique_ptr<Stmt> While() {
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::While;
        s->value = Expression();
        if (Cur().kind == Tok::Assign) {
            Fail(Cur(), "В условии сравнение пишется знаком «=», а не «:=».");
        }
        DoAndBody(*s, first, "после условия while");
        return s;
    }

    // The body needs no begin and end, since until closes it. The range is the condition, from
    // until to its last token, while firstLine remembers where the loop opened.
    std::unique_ptr<Stmt> Repeat() {
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::Repeat;
        s->firstLine = first.line;
        StatementList(s->body, Tok::Until, first);
        const Token& until = Take();
        s->value = Expression();
        if (Cur().kind == Tok::Assign) {
            Fail(Cur(), "В условии сравнение пишется знаком «=», а не «:=».");
        }
        s->range = {until.line, until.column, Prev().endLine, Prev().endColumn};
        s->lastLine = Prev().endLine;
        return s;
    }

    // case e of 1: …; 2, 3: …; 4..9: … else … end
    std::unique_ptr<Stmt> Case() {
        // Labels of all branches go into one flat list, each with the index of its statement in
        // body. «1: a; 2, 3: b; 4..9: c» gives the labels 1 to branch 0, 2 and 3 to branch 1, and
        // 4..9 to branch 2. Overlaps are not looked for here.
        const Token& first = Take();
        auto s = std::make_unique<Stmt>();
        s->kind = Stmt::Kind::Case;
        s->value = Expression();
        Expect(Tok::Of, "после выражения case");
        s->range = {first.line, first.column, Prev().endLine, Prev().endColumn};
        while (Cur().kind != Tok::End_ && Cur().kind != Tok::Else &&
               !(Cur().kind == Tok::Identifier && Cur().lower == "otherwise")) {
            if (Cur().kind == Tok::End) {
                FailAfterPrevious("Не хватает «end»: «case» на строке " +
                                  std::to_string(first.line) + " не закрыт до конца текста.");
            }
            // The index the branch will have once its statement is pushed below; all labels before
            // the colon share it.
            const int branch = static_cast<int>(s->body.size());
            do {
                CaseLabel label;
                label.branch = branch;
                label.low = Expression();
                if (Accept(Tok::DotDot)) {
                    label.high = Expression();
                }
                s->labels.push_back(std::move(label));
            } while (Accept(Tok::Comma));
            Expect(Tok::Colon, "после значений варианта case");
            s->body.push_back(Statement());
            // Here, unlike in a statement list, a «;» before else is right: that else belongs to
            // the case.
            if (!Accept(Tok::Semicolon) && Cur().kind != Tok::End_ && Cur().kind != Tok::Else) {
                FailAfterPrevious("Пропущена «;» после варианта case.");
            }
        }
        // Also refuses a case that has nothing but an else.
        if (s->body.empty()) {
            Fail(Cur(), "В case нет ни одного варианта: ожидается значение и «:».");
        }
        if (Cur().kind != Tok::End_) {
            const Token& word = Take(); // else, otherwise
            // The else part may hold several statements without begin and end, so they are wrapped
            // in a compound. It is pushed last and has no labels: when caseElse is set, the final
            // element of body is the else part.
            auto rest = std::make_unique<Stmt>();
            rest->kind = Stmt::Kind::Compound;
            rest->range = {word.line, word.column, word.endLine, word.endColumn};
            StatementList(rest->body, Tok::End_, first);
            rest->lastLine = Cur().line;
            s->body.push_back(std::move(rest));
            s->caseElse = true;
        }
        Take(); // end
        s->lastLine = Prev().endLine;
        return s;
    }

    // A statement that begins with a name: an assignment or a call of a standard procedure.
    std::unique_ptr<Stmt> Simple() {
        // A reference into the token list, as is w below, so both stay good after the tokens are
        // taken. The standard procedures with a syntax of their own are picked out here by their
        // lower-case names; the other names end as an assignment or as a call left to the checker.
        const Token& first = Cur();
        auto s = std::make_unique<Stmt>();
        const std::string& w = first.lower;
        if (w == "write" || w == "writeln") {
            Take();
            s->kind = Stmt::Kind::Write;
            s->newline = w == "writeln";
            if (Accept(Tok::LParen)) {
                if (Cur().kind != Tok::RParen) {
                    do {
                        s->writeArgs.push_back(WriteArgument());
                    } while (Accept(Tok::Comma));
                }
                Expect(Tok::RParen, "в конце списка вывода");
            }
        } else if (w == "read" || w == "readln") {
            Take();
            s->kind = Stmt::Kind::Read;
            s->newline = w == "readln";
            if (Accept(Tok::LParen)) {
                if (Cur().kind != Tok::RParen) {
                    do {
                        if (Cur().kind != Tok::Identifier) {
                            Fail(Cur(), "В read можно читать только в переменные, а найдено " +
                                            Describe(Cur()) + ".");
                        }
                        s->arguments.push_back(Primary());
                    } while (Accept(Tok::Comma));
                }
                Expect(Tok::RParen, "в конце списка ввода");
            }
        } else if (w == "inc" || w == "dec") {
            Take();
            s->kind = w == "inc" ? Stmt::Kind::Inc : Stmt::Kind::Dec;
            Expect(Tok::LParen, ("после " + w).c_str());
            if (Cur().kind != Tok::Identifier) {
                Fail(Cur(), w + " изменяет переменную: в скобках ожидается её имя.");
            }
            s->target = Primary();
            // The step is optional: «inc(x)» leaves value unset, «inc(x, 5)» fills it.
            if (Accept(Tok::Comma)) {
                s->value = Expression();
            }
            Expect(Tok::RParen, ("в конце " + w).c_str());
        } else if (w == "str" && Ahead().kind == Tok::LParen) {
            // str(x:w:d, s): the number is formatted as write formats it.
            Take();
            Take();
            s->kind = Stmt::Kind::Strings;
            s->procedure = Procedure::Str;
            s->writeArgs.push_back(WriteArgument());
            Expect(Tok::Comma, "в str (между числом и строкой)");
            if (Cur().kind != Tok::Identifier) {
                Fail(Cur(), "str записывает число в строку: вторым в скобках ожидается имя "
                            "строковой переменной.");
            }
            s->target = Primary();
            Expect(Tok::RParen, "в конце str");
        } else if (w == "randomize") {
            Take();
            s->kind = Stmt::Kind::Randomize;
            if (Accept(Tok::LParen)) {
                Expect(Tok::RParen, "после randomize(");
            }
        } else {
            // Remembered because a compound assignment needs two separate trees for its target,
            // one to store into and one to read, and parsing the same tokens twice is how the
            // second one is made.
            const std::size_t start = p_;
            auto target = Primary();
            if (IsCompoundAssign()) {
                // x += e is x := x + e: the target is read again as the left operand.
                const std::size_t after = p_;
                p_ = start;
                auto left = Primary();
                // Jumps back to the operator. The second Primary() read the same tokens, so this
                // is where it stopped as well.
                p_ = after;
                const Token& op = Cur();
                s->kind = Stmt::Kind::Assign;
                s->assignLine = op.line;
                s->assignColumn = op.column;
                Take();
                Take(); // =
                s->target = std::move(target);
                // The right side is read as a whole expression before it is combined, so «x *= a +
                // b» becomes x * (a + b) and not x * a + b. The operator token is still +, -, * or
                // /, which MakeBinary maps as usual.
                s->value = MakeBinary(op, std::move(left), Expression());
            } else if (Cur().kind == Tok::Assign) {
                s->kind = Stmt::Kind::Assign;
                s->assignLine = Cur().line;
                s->assignColumn = Cur().column;
                Take();
                s->target = std::move(target);
                s->value = Expression();
            } else if (Cur().kind == Tok::Equal) {
                Fail(Cur(), "Для присваивания пишется «:=», а не «=».");
            } else if (Cur().kind == Tok::Colon && Ahead().kind == Tok::Equal) {
                Fail(Cur(), "Знак присваивания «:=» пишется без пробела между «:» и «=».");
            } else if (target->kind == Expr::Kind::Name || target->kind == Expr::Kind::Call) {
                // A bare name or a call with arguments; whether the name is a procedure at all is
                // not known at this point. A lone element or field cannot be a call and is refused
                // below.
                s->kind = Stmt::Kind::Unresolved; // a call; the checker says what is wrong
                s->target = std::move(target);
            } else {
                FailAfterPrevious("После элемента массива ожидается «:=».");
            }
        }
        Finish(*s, first);
        return s;
    }

    // A value to write, with its width and decimals: x, x:w, x:w:d (write, str).
    WriteArg WriteArgument() {
        // A missing width or decimals stays unset, so the reader of the tree can tell «x» from
        // «x:0».
        WriteArg a;
        a.value = Expression();
        if (Accept(Tok::Colon)) {
            a.width = Expression();
            if (Accept(Tok::Colon)) {
                a.decimals = Expression();
            }
        }
        return a;
    }

    // +=, -=, *=, /= written without a space, as Free Pascal accepts them.
    bool IsCompoundAssign() const {
        // The lexer gives two tokens, so they count as one sign only when the «=» starts exactly
        // where the operator ends, on the same line. «x + = 1», with a space, is not taken as a
        // compound assignment.
        const Tok k = Cur().kind;
        return (k == Tok::Plus || k == Tok::Minus || k == Tok::Star || k == Tok::Slash) &&
               Ahead().kind == Tok::Equal && Ahead().line == Cur().endLine &&
               Ahead().column == Cur().endColumn;
    }

    // Expressions, by Pascal's four levels of precedence.
    std::unique_ptr<Expr> Expression() {
        // The loosest level: relations and in. Below it come SimpleExpression (+, -, or, xor),
        // Term (*, /, div, mod, and, shl, shr) and Factor (signs, not, brackets), each calling the
        // next, so the tighter operators end up deeper in the tree. Each level leaves Cur() on the
        // first token it cannot use.
        auto left = SimpleExpression();
        if (Cur().kind == Tok::In && Ahead().kind == Tok::LBracket) {
            return InSet(std::move(left));
        }
        if (Cur().kind == Tok::In) { // x in s
            const Token& in = Take();
            // MakeBinary has no case for the word in, so the operator is filled in on the next
            // line; the call still sets the places, the arguments and the depth.
            auto e = MakeBinary(in, std::move(left), SimpleExpression());
            e->op = Op::In;
            if (IsRelation(Cur().kind)) {
                Fail(Cur(), "Проверку «in» и сравнение надо разделить скобками и and/or: "
                            "например, (c in s) and (n > 0).");
            }
            return e;
        }
        if (!IsRelation(Cur().kind)) {
            return left;
        }
        // Takes one relation at most. The next level down never consumes a relation sign, so if
        // one is current after the right side, the source has a chain.
        const Token& op = Take();
        auto right = SimpleExpression();
        if (IsRelation(Cur().kind)) {
            // a > 0 and b > 0 reads as a > (0 and b) > 0: the classic missing brackets.
            const Expr* logic =
                right->kind == Expr::Kind::Binary && (right->op == Op::And || right->op == Op::Or)
                    ? right.get()
                    : nullptr;
            if (logic != nullptr) {
                const char* word = logic->op == Op::And ? "and" : "or";
                FailAt(logic->opLine, logic->opColumn,
                       std::string("Сравнения вокруг «") + word +
                           "» надо взять в скобки: например, (a > 0) " + word +
                           " (b > 0). Без скобок «" + word + "» выполняется раньше сравнений.");
            }
            Fail(Cur(), "Сравнения нельзя писать цепочкой (a < b < c): пишите "
                        "(a < b) and (b < c).");
        }
        return MakeBinary(op, std::move(left), std::move(right));
    }

    // x in [1, 3, 5..9], x in ['a'..'z', 'A'..'Z']: a set written out after in.
    std::unique_ptr<Expr> InSet(std::unique_ptr<Expr> left) {
        // Makes a single node in which args[0] is the value tested and the rest are the items of
        // the set. «x in [1, 5..9]» gives three arguments: x, 1 and a range.
        const Token& in = Take();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::InSet;
        e->opLine = in.line;
        e->opColumn = in.column;
        Take(); // [
        // Copied before left is moved away on the next line; after that the pointer is null.
        const SourceRange start = left->range;
        e->args.push_back(std::move(left));
        SetItems(*e);
        Expect(Tok::RBracket, "в конце множества после in");
        e->range = {start.line, start.column, Prev().endLine, Prev().endColumn};
        if (IsRelation(Cur().kind)) {
            Fail(Cur(), "Проверку «in» и сравнение надо разделить скобками и and/or: например, "
                        "(c in ['a'..'z']) and (n > 0).");
        }
        return e;
    }

    // [a, b..c] as a value: a set.
    std::unique_ptr<Expr> SetLiteral() {
        // Here all the arguments are items, unlike in InSet, where the first one is the value
        // tested. «[]» gives a node with none.
        const Token& open = Take();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::SetLiteral;
        e->opLine = open.line;
        e->opColumn = open.column;
        SetItems(*e);
        Expect(Tok::RBracket, "в конце множества");
        e->range = {open.line, open.column, Prev().endLine, Prev().endColumn};
        return e;
    }

    // The items of a set in brackets: values and ranges a..b.
    void SetItems(Expr& set) {
        auto* e = &set;
        if (Cur().kind != Tok::RBracket) {
            do {
                // Read one level below Expression, so neither a relation nor in can stand in an
                // item without brackets.
                auto item = SimpleExpression();
                if (Cur().kind == Tok::DotDot) {
                    const Token& dots = Take();
                    auto range = std::make_unique<Expr>();
                    range->kind = Expr::Kind::Binary;
                    range->op = Op::Range;
                    range->opLine = dots.line;
                    range->opColumn = dots.column;
                    // The start comes from the low end, and must be copied before item is moved.
                    // The end is filled in once the high end has been read.
                    range->range = item->range;
                    range->args.push_back(std::move(item));
                    range->args.push_back(SimpleExpression());
                    range->range.endLine = range->args.back()->range.endLine;
                    range->range.endColumn = range->args.back()->range.endColumn;
                    item = std::move(range);
                }
                e->args.push_back(std::move(item));
            } while (Accept(Tok::Comma));
        }
    }

    static bool IsRelation(Tok k) {
        return k == Tok::Equal || k == Tok::NotEqual || k == Tok::Less || k == Tok::LessEqual ||
               k == Tok::Greater || k == Tok::GreaterEqual;
    }

    std::unique_ptr<Expr> SimpleExpression() {
        // Builds from the left: «a - b - c» becomes (a - b) - c, because each turn makes the tree
        // so far the left operand.
        auto left = Term();
        while (Cur().kind == Tok::Plus || Cur().kind == Tok::Minus || Cur().kind == Tok::Or ||
               Cur().kind == Tok::Xor) {
            const Token& op = Take();
            left = MakeBinary(op, std::move(left), Term());
        }
        return left;
    }

    std::unique_ptr<Expr> Term() {
        auto left = Factor();
        // The words shl and shr arrive as Unsupported tokens, so they are known only by their
        // spelling. They bind as tightly as *.
        const auto shift = [&] {
            return Cur().kind == Tok::Unsupported && (Cur().lower == "shl" || Cur().lower == "shr");
        };
        while (Cur().kind == Tok::Star || Cur().kind == Tok::Slash || Cur().kind == Tok::Div ||
               Cur().kind == Tok::Mod || Cur().kind == Tok::And || shift()) {
            // Both flags must be worked out before Take(), since shift() looks at the current
            // token.
            const bool shr = shift() && Cur().lower == "shr";
            const bool shl = shift() && !shr;
            const Token& op = Take();
            left = MakeBinary(op, std::move(left), Factor());
            if (shl || shr) {
                left->op = shl ? Op::Shl : Op::Shr;
            }
        }
        return left;
    }

    // Makes the node for a binary operator, taking over both operands, and maps the token to its
    // Op. The range runs from the start of the left operand to the end of the right, while opLine
    // and opColumn mark the sign itself.
    std::unique_ptr<Expr> MakeBinary(const Token& op, std::unique_ptr<Expr> l,
                                     std::unique_ptr<Expr> r) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        // A long chain a + b + c + ... makes a deep tree too.
        e->depth = 1 + std::max(l->depth, r->depth);
        // Factor's counter does not see a chain such as a + b + c, which is read by a loop and not
        // by recursion, yet every operator puts the tree one level deeper. The depth of the result
        // is therefore checked here.
        if (e->depth > kMaxExpressionDepth) {
            Fail(op, "Выражение слишком длинное: разбейте его на несколько присваиваний.");
        }
        switch (op.kind) {
        case Tok::Plus:
            e->op = Op::Add;
            break;
        case Tok::Minus:
            e->op = Op::Sub;
            break;
        case Tok::Star:
            e->op = Op::Mul;
            break;
        case Tok::Slash:
            e->op = Op::RealDiv;
            break;
        case Tok::Div:
            e->op = Op::Div;
            break;
        case Tok::Mod:
            e->op = Op::Mod;
            break;
        case Tok::And:
            e->op = Op::And;
            break;
        case Tok::Or:
            e->op = Op::Or;
            break;
        case Tok::Xor:
            e->op = Op::Xor;
            break;
        case Tok::Equal:
            e->op = Op::Eq;
            break;
        case Tok::NotEqual:
            e->op = Op::Ne;
            break;
        case Tok::Less:
            e->op = Op::Lt;
            break;
        case Tok::LessEqual:
            e->op = Op::Le;
            break;
        case Tok::Greater:
            e->op = Op::Gt;
            break;
        case Tok::GreaterEqual:
            e->op = Op::Ge;
            break;
        // Reached for in, shl and shr; their callers set op right after this method returns.
        default:
            break;
        }
        e->opLine = op.line;
        e->opColumn = op.column;
        e->range = {l->range.line, l->range.column, r->range.endLine, r->range.endColumn};
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    // Every bracket, sign, index and argument inside an expression comes back through here, so
    // this is where nesting is counted.
    std::unique_ptr<Expr> Factor() {
        const Nested nested(*this, expressionDepth_, kMaxExpressionDepth, "скобок и знаков");
        const Token& first = Cur();
        if (first.kind == Tok::Minus || first.kind == Tok::Plus || first.kind == Tok::Not) {
            Take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Unary;
            e->op = first.kind == Tok::Minus  ? Op::Neg
                    : first.kind == Tok::Plus ? Op::Plus
                                              : Op::Not;
            e->opLine = first.line;
            e->opColumn = first.column;
            // A sign applies to one factor: «-a * b» is (-a) * b, and «not a = b» is (not a) = b,
            // as Pascal's precedence has it. Signs may follow one another, each adding a level of
            // nesting.
            auto operand = Factor();
            e->range = {first.line, first.column, operand->range.endLine, operand->range.endColumn};
            e->args.push_back(std::move(operand));
            return e;
        }
        switch (first.kind) {
        case Tok::Integer:
        case Tok::Real:
        case Tok::String: {
            Take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Literal;
            if (first.kind == Tok::Integer) {
                e->type = ValueType::Integer;
                e->value = Value::Integer(first.integer);
            } else if (first.kind == Tok::Real) {
                e->type = ValueType::Real;
                e->value = Value::Real(first.real);
                // Free Pascal types a real constant as single when a single holds it exactly
                // (0.5, 1e10), else as extended (0.1).
                e->wideValue = std::strtold(first.text.c_str(), nullptr);
                // The test is a round trip through float. For 0.5 it gives back the same number,
                // so the constant is single; 0.1 comes back slightly changed, so it is wide. The
                // value is read again from the text because first.real is already rounded to a
                // double.
                e->single =
                    static_cast<long double>(static_cast<float>(e->wideValue)) == e->wideValue;
                e->wide = !e->single;
            } else {
                // One byte is a char, as in Free Pascal: 'a', #13; it serves as a string too.
                e->type = first.text.size() == 1 ? ValueType::Char : ValueType::String;
                // The cast keeps bytes above 127 positive: a byte 0xE0 gives 224 and not -32 where
                // char is signed. For longer text this is just its first byte, and the whole is in
                // text.
                e->value = Value::Integer(static_cast<unsigned char>(first.text[0]));
                e->text = first.text;
            }
            e->range = {first.line, first.column, first.endLine, first.endColumn};
            return e;
        }
        case Tok::LParen: {
            Take();
            // Brackets leave no node of their own: the inner expression is returned with its range
            // widened to include them, so «(a)» is still a Name to whoever looks at its kind.
            auto e = Expression();
            Expect(Tok::RParen, "(закрывающая скобка)");
            e->range.line = first.line;
            e->range.column = first.column;
            e->range.endLine = Prev().endLine;
            e->range.endColumn = Prev().endColumn;
            return e;
        }
        case Tok::Identifier:
            return Primary();
        case Tok::Record:
        case Tok::With:
        case Tok::Uses:
        case Tok::StringType:
        case Tok::CharType:
        case Tok::In:
        case Tok::Forward:
        case Tok::Unsupported:
            // char(65): Free Pascal's cast of a code to its character, the same as chr(65).
            if (first.kind == Tok::CharType && Ahead().kind == Tok::LParen) {
                // The node looks like a call of chr with one argument, so later stages need no
                // special case for the cast; text keeps the word that was written.
                Take();
                Take();
                auto e = std::make_unique<Expr>();
                e->kind = Expr::Kind::Call;
                e->name = "chr";
                e->text = "char";
                e->args.push_back(Expression());
                Expect(Tok::RParen, "после аргументов");
                e->range = {first.line, first.column, Prev().endLine, Prev().endColumn};
                return e;
            }
            // low(char), high(char): a type's name as the one argument; and a := nil, an empty
            // dynamic array (the checker refuses it anywhere else).
            if ((first.kind == Tok::CharType && Prev().kind == Tok::LParen &&
                 Ahead().kind == Tok::RParen) ||
                (first.kind == Tok::Unsupported && first.lower == "nil" &&
                 Prev().kind == Tok::Assign)) {
                // The test above relies on Prev() and Ahead() around the word, so it has to come
                // before this Take(). The word then passes as an ordinary name.
                Take();
                auto e = std::make_unique<Expr>();
                e->kind = Expr::Kind::Name;
                e->name = first.text;
                e->range = {first.line, first.column, first.endLine, first.endColumn};
                return e;
            }
            // Does not return, so control does not run on into the case for «[».
            FailUnsupported(first);
        case Tok::LBracket:
            return SetLiteral();
        default:
            break;
        }
        // At the end of the text there is no token worth pointing at, so the error is placed just
        // past the last thing written.
        if (first.kind == Tok::End) {
            FailAfterPrevious("Выражение не закончено.");
        }
        Fail(first, "Ожидается значение (число, имя или выражение в скобках), а найдено " +
                        Describe(first) + ".");
    }

    // A name, an array element a[i, j] (or a[i][j]), or a call f(x).
    std::unique_ptr<Expr> Primary() {
        // Takes the first token without checking it: callers must have seen that it is a name.
        // Only the form is settled here, so a name without brackets stays a Name even if it is a
        // function called without arguments.
        const Token& name = Take();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Name;
        e->name = name.text;
        e->range = {name.line, name.column, name.endLine, name.endColumn};
        if (Cur().kind == Tok::LBracket) {
            e->kind = Expr::Kind::Element;
            // Both ways of writing indexes give the same node: «a[i, j]» and «a[i][j]» each end
            // with the arguments i and j in one flat list.
            while (Accept(Tok::LBracket)) {
                do {
                    e->args.push_back(Expression());
                } while (Accept(Tok::Comma));
                Expect(Tok::RBracket, "после индексов");
            }
        } else if (Cur().kind == Tok::LParen) {
            e->kind = Expr::Kind::Call;
            Take();
            if (Cur().kind != Tok::RParen) {
                do {
                    // Format('%d', [x, y]): the list's values follow the format.
                    if (e->args.size() == 1 && !e->list && Cur().kind == Tok::LBracket &&
                        name.lower == "format") {
                        // Marks that the arguments after the first came from a bracketed list, so
                        // «format(s, [x, y])» has three arguments: s, x and y. In any other call a
                        // «[» in this place is read as a set. The continue goes to the loop's
                        // condition, as a normal argument would.
                        e->list = true;
                        Take();
                        if (Cur().kind != Tok::RBracket) {
                            do {
                                e->args.push_back(Expression());
                            } while (Accept(Tok::Comma));
                        }
                        Expect(Tok::RBracket, "после списка значений");
                        continue;
                    }
                    e->args.push_back(Expression());
                } while (Accept(Tok::Comma));
            }
            Expect(Tok::RParen, "после аргументов");
        }
        e->range.endLine = Prev().endLine;
        e->range.endColumn = Prev().endColumn;
        // Fields: p.mark, a[i].marks[j].
        while (Cur().kind == Tok::Dot && Ahead().kind == Tok::Identifier &&
               e->kind != Expr::Kind::Call) {
            // Each turn wraps what was read so far as the owner of a new Field node.
            // «a[i].marks[j]» becomes the field marks with the index j, whose owner is the element
            // a[i]. A dot with no name after it is left unread, and a call's result takes no
            // fields.
            Take();
            const Token& field = Take();
            auto f = std::make_unique<Expr>();
            f->kind = Expr::Kind::Field;
            f->name = field.text;
            f->opLine = field.line;
            f->opColumn = field.column;
            // Must come before the next line, which moves e into owner.
            f->range = {e->range.line, e->range.column, field.endLine, field.endColumn};
            f->owner = std::move(e);
            while (Accept(Tok::LBracket)) {
                do {
                    f->args.push_back(Expression());
                } while (Accept(Tok::Comma));
                Expect(Tok::RBracket, "после индексов");
            }
            f->range.endLine = Prev().endLine;
            f->range.endColumn = Prev().endColumn;
            e = std::move(f);
        }
        return e;
    }

    // The tokens, not owned; Parse keeps them alive until Run returns.
    const std::vector<Token>& t_;
    // Index of the current token. Take() holds it within the list.
    std::size_t p_ = 0;
    // Levels now open in StatementOf and in Factor; Nested raises and lowers both counters.
    int statementDepth_ = 0;
    int expressionDepth_ = 0;
    // Borrowed from the result that Run is building, and good only while Run is working.
    ProgramTree* tree_ = nullptr;
    std::map<std::string, int> arrayTypes_; // the declared types' dimensions (0: not an array)
};

} // namespace

// The entry point. Without a «system.» in the text the tokens go to the parser as they are;
// otherwise it gets a copy without the qualifiers. Copied tokens keep their places, so errors
// still point into the user's text.
ParseResult Parse(const std::vector<Token>& tokens) {
    // system.halt, system.abs(x): a standard name qualified by its unit is that name, as in
    // Free Pascal; the qualifier goes.
    const auto qualified = [&](std::size_t i) {
        // Matches a name after «system.» only where system is itself not preceded by a dot: in
        // «r.system.x» it is a field and has to stay. The bound is checked first, so the two
        // tokens ahead always exist.
        return i + 2 < tokens.size() && tokens[i].kind == Tok::Identifier &&
               tokens[i].lower == "system" && tokens[i + 1].kind == Tok::Dot &&
               tokens[i + 2].kind == Tok::Identifier && (i == 0 || tokens[i - 1].kind != Tok::Dot);
    };
    // A first pass that only asks whether there is anything to drop, which spares most programs
    // the copy.
    bool any = false;
    for (std::size_t i = 0; i < tokens.size() && !any; ++i) {
        any = qualified(i);
    }
    if (!any) {
        return Parser(tokens).Run();
    }
    // A routine of the program's own under the name: system.halt is then not the one it calls.
    const auto ownRoutine = [&](const std::string& lower) {
        // Looks for a heading anywhere in the text, nested routines included: the name right after
        // the word procedure or function, compared in lower case.
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
            if ((tokens[k].kind == Tok::Procedure || tokens[k].kind == Tok::Function) &&
                tokens[k + 1].lower == lower) {
                return true;
            }
        }
        return false;
    };
    std::vector<Token> plain;
    plain.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // With the qualifier gone, «system.halt» would silently mean the program's own halt. The
        // clash is therefore an error, placed at the word system.
        if (qualified(i) && ownRoutine(tokens[i + 2].lower)) {
            ParseResult r;
            r.error = {tokens[i].line, tokens[i].column,
                       "«" + tokens[i].text + "." + tokens[i + 2].text +
                           "» — стандартное имя, а в программе объявлена своя «" +
                           tokens[i + 2].text +
                           "»: здесь их не различить, назовите свою по-другому."};
            return r;
        }
        if (qualified(i)) {
            // For «system . abs» i goes from system to the dot here, and the loop's own step then
            // lands on abs, which is copied on the next turn.
            ++i; // and its dot
            continue;
        }
        plain.push_back(tokens[i]);
    }
    // plain is local, which is enough: the parser that refers to it is gone when this statement
    // ends.
    return Parser(plain).Run();
}

// Explains a word the parser refuses. It expects the lower-case spelling and compares it exactly;
// a word with no text of its own gets the general sentence at the end, so the result is never
// empty. Several entries are reached only when the word stands in the wrong place: record, string
// or file, for example, are accepted by Type() where they fit.
std::string UnsupportedFeature(const std::string& w) {
    if (w == "record")
        return "Запись описывается в разделе type (type TPupil = record … end;), а здесь "
               "пишется имя её типа.";
    if (w == "set" || w == "in")
        return "Множества (set, in) не поддерживаются.";
    if (w == "goto" || w == "label")
        return "Переходы goto и метки (label) не поддерживаются.";
    if (w == "uses")
        return "Модули (uses) не нужны и не поддерживаются, кроме crt, math и sysutils: уберите "
               "эту строку.";
    if (w == "ansistring")
        return "Длинные строки (ansistring) не поддерживаются: используйте string (до 255 "
               "символов).";
    if (w == "string" || w == "shortstring" || w == "char")
        return "«" + w + "» — имя типа: оно пишется в объявлении переменной, например s: " + w +
               ".";
    if (w == "file")
        return "Нетипизированные файлы (file без of, blockread, blockwrite) не поддерживаются: "
               "пишите и читайте типизированный файл — var f: file of integer; — или текстовый "
               "— var f: text;.";
    if (w == "nil")
        return "Указатели (nil) не поддерживаются.";
    if (w == "as" || w == "is")
        return "«" + w + "» — слово Free Pascal для проверки и приведения классов (объект " + w +
               " TКласс); классы не поддерживаются, и именем оно быть не может.";
    if (w == "exports")
        return "«exports» — слово Free Pascal для библиотек (library); здесь его нет, и именем оно "
               "быть не может.";
    if (w == "initialization" || w == "finalization")
        return "«" + w +
               "» — слово Free Pascal для разделов модуля (unit); модули не поддерживаются, и "
               "именем оно быть не может.";
    if (w == "dispinterface")
        return "«dispinterface» — слово Free Pascal для интерфейсов COM; здесь их нет, и именем "
               "оно быть не может.";
    return "Слово «" + w + "» здесь не поддерживается.";
}

} // namespace rowswap::pascal
