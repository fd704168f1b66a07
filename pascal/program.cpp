/*
 * Turns source text into a checked Program and later answers questions about its memory cells and
 * loops. Compile runs the stages in order, lexing, an optional dialect translation, parsing and
 * checking, and returns at the first one that fails with its error. The lookups work the other
 * way, from a cell number back to the variable that owns it and then to a readable name. Those
 * that take frames first decide whether the cell is global or in an active call, then do the same
 * search with offsets counted from the frame's base.
 */
#include "program.h"

#include "string_routines.h"

#include "ast.h"
#include "checker.h"
#include "lexer.h"
#include "parser.h"
#include "records.h"

#include <algorithm>

namespace rowswap::pascal {

// These are defaulted here because the header only forward-declares ProgramTree, and destroying a
// unique_ptr to it needs the complete type.
Program::Program() = default;
Program::~Program() = default;
Program::Program(Program&&) noexcept = default;
Program& Program::operator=(Program&&) noexcept = default;

const Variable& Program::VariableOf(std::uint32_t cell) const {
    // Finds the first variable that starts past the cell and steps back one. With first cells 0, 1
    // and 11, cell 5 stops at 11 and yields the one at 1. The variables must be in order of
    // firstCell, and the first must not start past the cell, or the step back leaves the vector.
    const auto it =
        std::upper_bound(variables.begin(), variables.end(), cell,
                         [](std::uint32_t c, const Variable& v) { return c < v.firstCell; });
    return *(it - 1);
}

namespace {

std::string ElementName(const Variable& v, std::uint32_t offset) {
    // A reference has one cell of its own whatever its dimensions, so it goes by its plain name.
    if (v.dimensions == 0 || v.reference) {
        return v.name;
    }
    if (v.dynamic && v.dimensions == 2) { // rows: a length, then the row's elements
        if (offset == 0) {
            return "length(" + v.name + ")";
        }
        // With rowCapacity 4 a row takes 5 cells: offset 8 gives row 1 and k 2, so the name is
        // m[1, 1]; offset 6 gives k 0, the length of row 1.
        const std::uint32_t row = (offset - 1) / (v.rowCapacity + 1);
        const std::uint32_t k = (offset - 1) % (v.rowCapacity + 1);
        return k == 0 ? "length(" + v.name + "[" + std::to_string(row) + "])"
                      : v.name + "[" + std::to_string(row) + ", " + std::to_string(k - 1) + "]";
    }
    if (v.dynamic) { // its length, then its elements from 0
        return offset == 0 ? "length(" + v.name + ")"
                           : v.name + "[" + std::to_string(offset - 1) + "]";
    }
    // Row order: the last index runs fastest.
    std::uint32_t index[kMaxDimensions] = {};
    // Peels indices off from the last dimension. In array[1..3, 1..4], offset 6 leaves 6 % 4 = 2,
    // then 1 % 3 = 1; adding the low bounds gives [2, 3].
    for (int d = v.dimensions - 1; d >= 0; --d) {
        const auto extent = static_cast<std::uint32_t>(v.Extent(d));
        index[d] = offset % extent;
        offset /= extent;
    }
    std::string name = v.name + "[";
    for (int d = 0; d < v.dimensions; ++d) {
        name += (d > 0 ? ", " : "") + IndexText(v, d, v.low[d] + static_cast<int>(index[d]));
    }
    return name + "]";
}

} // namespace

std::string Program::CellName(std::uint32_t cell) const {
    const Variable& v = VariableOf(cell);
    if (v.record >= 0 && v.dynamic) { // its length, then its records
        return cell == v.firstCell ? "length(" + v.name + ")"
                                   : RecordCellName(*this, v, cell - v.firstCell - 1);
    }
    if (v.record >= 0) {
        return RecordCellName(*this, v, cell - v.firstCell);
    }
    return ElementName(v, cell - v.firstCell);
}

int Program::FrameOf(std::uint32_t cell, std::span<const Frame> frames) const {
    if (cell < cellCount) {
        return -1;
    }
    // Searched from the newest call down, since older frames also have bases below the cell; the
    // first base not above it is the owner's.
    for (std::size_t k = frames.size(); k-- > 0;) {
        if (frames[k].base <= cell) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

const Variable& Program::VariableOf(std::uint32_t cell, std::span<const Frame> frames) const {
    const int f = FrameOf(cell, frames);
    if (f < 0) {
        return VariableOf(cell);
    }
    const Routine& r = routines[frames[static_cast<std::size_t>(f)].routine];
    const std::uint32_t offset = cell - frames[static_cast<std::size_t>(f)].base;
    const auto it =
        std::upper_bound(r.variables.begin(), r.variables.end(), offset,
                         [](std::uint32_t c, const Variable& v) { return c < v.firstCell; });
    return *(it - 1);
}

std::string Program::CellName(std::uint32_t cell, std::span<const Frame> frames) const {
    const int f = FrameOf(cell, frames);
    if (f < 0) {
        return CellName(cell);
    }
    const Variable& v = VariableOf(cell, frames);
    const std::uint32_t offset = cell - frames[static_cast<std::size_t>(f)].base - v.firstCell;
    // References are excluded here and below: their single cell has no length or record fields to
    // name.
    if (v.record >= 0 && v.dynamic && !v.reference) {
        return offset == 0 ? "length(" + v.name + ")" : RecordCellName(*this, v, offset - 1);
    }
    if (v.record >= 0 && !v.reference) {
        return RecordCellName(*this, v, offset);
    }
    return ElementName(v, offset);
}

int Program::OutermostLoop(int loop) const {
    while (loop >= 0 && loops[static_cast<std::size_t>(loop)].parent >= 0) {
        loop = loops[static_cast<std::size_t>(loop)].parent;
    }
    return loop;
}

int Program::FindVariable(std::string_view name) const {
    for (std::size_t k = 0; k < variables.size(); ++k) {
        const std::string& v = variables[k].name;
        // The sizes are compared first because std::equal reads as many characters of name as v
        // has.
        if (v.size() == name.size() &&
            std::equal(v.begin(), v.end(), name.begin(), [](char a, char b) {
                // The cast matters: tolower is undefined for negative char values, which bytes
                // past 127 can be.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

CompileResult Compile(std::string_view original, DialectChoice dialect) {
    CompileResult r;
    std::string marked;
    bool shortProgram = false;
    if (dialect != DialectChoice::FreePascal) {
        // The mark is taken from a copy, so the lines stored below still show the source as given.
        marked.assign(original);
        shortProgram = TakeShortProgramMark(marked);
    }
    const std::string_view text = shortProgram ? std::string_view(marked) : original;
    std::size_t start = 0;
    while (start <= original.size()) {
        const std::size_t end = original.find('\n', start);
        if (end == std::string_view::npos) {
            // Text after the last line break is a line of its own, but a final break adds no empty
            // one: "a\nb\n" gives two lines.
            if (start < original.size()) {
                r.program.lines.emplace_back(original.substr(start));
            }
            break;
        }
        r.program.lines.emplace_back(original.substr(start, end - start));
        start = end + 1;
    }
    LexResult lexed = Lex(text);
    if (!lexed.ok) {
        r.error = lexed.error;
        return r;
    }
    if (lexed.tokens.size() == 1) {
        r.error = Diagnostic{1, 1, "Файл пуст: в нём нет программы."};
        return r;
    }
    // An explicit Abc choice or the short program mark settles the dialect; the tokens are judged
    // only under Auto.
    if (dialect == DialectChoice::Abc || shortProgram ||
        (dialect == DialectChoice::Auto && LooksLikeAbc(lexed.tokens))) {
        r.program.dialect = Dialect::Abc;
        if (!TranslateAbc(lexed.tokens, shortProgram, r.error)) {
            return r;
        }
    }
    ParseResult parsed = Parse(lexed.tokens);
    if (!parsed.ok) {
        r.error = parsed.error;
        return r;
    }
    r.program.name = parsed.name;
    // The tree's settings must be filled in before Check, which takes the tree over.
    parsed.tree->mode = lexed.mode;
    if (r.program.dialect == Dialect::Abc) {
        parsed.tree->abc = true;
        parsed.tree->usesMath = true; // power, ceil, floor … need no unit
    }
    for (const LineSpan& span : lexed.leftOut) {
        r.program.leftOut.emplace_back(span.first, span.last);
    }
    if (!Check(std::move(parsed.tree), r.program, r.error)) {
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace rowswap::pascal
