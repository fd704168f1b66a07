/*
 * Turns a recorded run into a trace table, written as delimited text or as an HTML page.
 * TraceTable first decides which memory cells get a column and translates the accesses of each
 * step into those columns. ValuesByColumn then reduces a step's writes and reads to at most one
 * text per column, and the row writers walk that sorted list, filling the gaps with empty cells.
 * Both formats are templates over a sink, so one body serves for writing and for counting bytes.
 * LoopPasses is separate: it replays the loop events once and answers which pass of its loops a
 * step belongs to.
 */
#include "trace_table.h"

#include "diagnostic.h"
#include "operations.h"
#include "records.h"
#include "source.h"
#include "vocabulary.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <sstream>

namespace rowswap::pascal {

namespace {

// The byte where character `column` (from 1) of a UTF-8 line begins; the line's size past its
// end.
std::size_t ByteOfColumn(std::string_view line, int column) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), as each of them starts a
    // character. In "я:=1" column 2 is byte 2, because the first letter takes two bytes. A column
    // below 1 is never matched and gives the line's size too.
    int seen = 0;
    for (std::size_t b = 0; b < line.size(); ++b) {
        if ((static_cast<unsigned char>(line[b]) & 0xC0) != 0x80) {
            if (++seen == column) {
                return b;
            }
        }
    }
    return line.size();
}

// Appends text with each run of blanks shrunk to one space and blanks at its end dropped. Text
// already in `out` counts as followed by a blank, so successive source lines are joined by one
// space: "a :=" and then "   b  " gives "a := b". Nothing is put before the first character of an
// empty `out`.
void AppendSimplified(std::string& out, std::string_view text) {
    bool blank = !out.empty();
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) {
            out += ' ';
        }
        blank = false;
        out += c;
    }
}

} // namespace

// Builds a numbering of its own for column cells: globals keep their numbers, and each routine
// gets one block of frameSize cells after them. With 5 global cells and frames of 3 and 2 cells
// the blocks start at 5 and 8, and total is 10. All calls of a routine, recursive ones included,
// share its block and therefore its columns.
TraceTable::TraceTable(const Program& program, const Trace& trace) {
    globalCells_ = program.cellCount;
    std::uint32_t total = program.cellCount;
    for (const Routine& r : program.routines) {
        routineBase_.push_back(total);
        total += r.frameSize;
    }
    std::vector<bool> written(total, false);
    // Without routines a cell of the trace is already a column cell, so nothing is translated.
    // firstWrite_ and firstRead_ stay empty, and ColumnOfWrite and ColumnOfRead take that as the
    // sign to look the cell up directly.
    if (program.routines.empty()) {
        for (std::size_t k = 0; k < trace.StepCount(); ++k) {
            for (const Access& w : trace.Writes(k)) {
                written[w.cell] = true;
            }
        }
    } else {
        // The calls are followed step by step, as the trace records them: a call's frame is
        // there during its step, a returning call's until its step ends.
        std::vector<Frame> frames;
        // First free cell of the run-time stack. Frames lie one after another behind the globals,
        // which is how a cell number in the trace is traced back to its call.
        std::uint32_t top = program.cellCount;
        firstWrite_.reserve(trace.StepCount() + 1);
        firstRead_.reserve(trace.StepCount() + 1);
        // A cell of a frame as a column's cell; ~0 for a var parameter's own cell, which only
        // names the variable it stands for.
        const auto columnCell = [&](std::uint32_t cell) {
            // A negative frame index means a global cell, whose number is the same in both
            // numberings.
            const int f = program.FrameOf(cell, frames);
            if (f < 0) {
                return cell;
            }
            const Frame& frame = frames[static_cast<std::size_t>(f)];
            const Variable& v = program.VariableOf(cell, frames);
            const std::uint32_t offset = cell - frame.base;
            // The offset inside the frame is what all calls of a routine have in common, so adding
            // it to the routine's block gives the same column cell at every depth of recursion.
            return v.reference && offset == v.firstCell ? ~0U
                                                        : routineBase_[frame.routine] + offset;
        };
        for (std::size_t k = 0; k < trace.StepCount(); ++k) {
            const Step& s = trace.StepAt(k);
            // The frame has to be pushed before the step's accesses are translated, since those of
            // a call step may already lie in the new frame.
            if (s.frame == FrameEvent::Call) {
                frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), top});
                top += program.routines[static_cast<std::size_t>(s.routine)].frameSize;
            }
            firstWrite_.push_back(static_cast<std::uint32_t>(writeCells_.size()));
            for (const Access& w : trace.Writes(k)) {
                const std::uint32_t cell = columnCell(w.cell);
                if (cell != ~0U) {
                    written[cell] = true;
                }
                // ~0 is stored as well, not skipped: entry firstWrite_[k] + i must stay the
                // counterpart of trace.Writes(k)[i].
                writeCells_.push_back(cell);
            }
            firstRead_.push_back(static_cast<std::uint32_t>(readCells_.size()));
            for (const Access& r : trace.Reads(k)) {
                readCells_.push_back(columnCell(r.cell));
            }
            // Popped only after the accesses of the returning step are translated, as they may
            // still lie in its frame. Setting top back to the frame's base lets the next call take
            // the same cells, as happens in the trace.
            if (s.frame == FrameEvent::Return && !frames.empty()) {
                top = frames.back().base;
                frames.pop_back();
            }
        }
        // One closing entry past the last step. It also keeps the two vectors non-empty for a
        // trace without steps, so that they still differ from the case of a program without
        // routines.
        firstWrite_.push_back(static_cast<std::uint32_t>(writeCells_.size()));
        firstRead_.push_back(static_cast<std::uint32_t>(readCells_.size()));
    }
    // -1 stands for a cell without a column; cells the run never wrote keep it.
    columnOf_.assign(total, -1);
    // Cells are numbered in the order of the declarations, arrays in row order. The scalars
    // come first, then the routines' variables, then the arrays: a loop's i, j and imin stay
    // in view beside the statement however many cells the array has.
    const auto take = [&](std::uint32_t from, std::uint32_t to, int arrays) {
        // `arrays` selects scalars (0), arrays (1) or both (-1). The test for -1 comes first so
        // that VariableOf without frames is asked about global cells only. If x is cell 0, m cells
        // 1 to 3 and i cell 4, and all were written, the columns are the cells 0, 4, 1, 2, 3.
        for (std::uint32_t cell = from; cell < to; ++cell) {
            if (written[cell] &&
                (arrays < 0 || (program.VariableOf(cell).dimensions > 0) == (arrays > 0))) {
                columnOf_[cell] = static_cast<int>(cells_.size());
                cells_.push_back(cell);
            }
        }
    };
    take(0, globalCells_, 0);
    take(globalCells_, total, -1);
    take(0, globalCells_, 1);
    // The condition column exists if at least one step has a condition; the search ends at the
    // first.
    for (std::size_t k = 0; k < trace.StepCount() && !hasConditions_; ++k) {
        hasConditions_ = trace.StepAt(k).condition >= 0;
    }
}

// Takes columns out of the table. `cells` must be sorted ascending, as it is searched by halves,
// and uses the table's own numbering, with routine cells in their blocks. The columns left are
// renumbered without gaps, so column numbers obtained before the call no longer hold.
void TraceTable::Hide(const std::vector<std::uint32_t>& cells) {
    if (cells.empty()) {
        return;
    }
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t cell : cells_) {
        if (std::binary_search(cells.begin(), cells.end(), cell)) {
            // Accesses to a hidden cell now come back from ColumnOfWrite and ColumnOfRead as -1,
            // which ValuesByColumn skips.
            columnOf_[cell] = -1;
        } else {
            columnOf_[cell] = static_cast<int>(kept.size());
            kept.push_back(cell);
        }
    }
    cells_ = std::move(kept);
}

// Column of the i-th write of step k, or -1 if it has none. The index of the access is needed, not
// just its cell: the same stack cell can belong to different routines at different steps.
int TraceTable::ColumnOfWrite(const Trace& trace, std::size_t k, std::size_t i) const {
    if (firstWrite_.empty()) {
        return ColumnOf(trace.Writes(k)[i].cell);
    }
    const std::uint32_t cell = writeCells_[firstWrite_[k] + i];
    return cell == ~0U ? -1 : columnOf_[cell];
}

// Works as ColumnOfWrite does, on the step's reads. A variable that was read but never written has
// no column and gives -1.
int TraceTable::ColumnOfRead(const Trace& trace, std::size_t k, std::size_t i) const {
    if (firstRead_.empty()) {
        return ColumnOf(trace.Reads(k)[i].cell);
    }
    const std::uint32_t cell = readCells_[firstRead_[k] + i];
    return cell == ~0U ? -1 : columnOf_[cell];
}

int TraceTable::RoutineOf(const Program&, std::size_t column) const {
    const std::uint32_t cell = cells_[column];
    if (cell < globalCells_) {
        return -1;
    }
    // The owner is the last block starting at or before the cell: with blocks at 5 and 8, cell 6
    // gives routine 0 and cell 8 routine 1. A routine with an empty frame shares its start with
    // the next one, and upper_bound then passes over it to the block that really holds the cell.
    const auto it = std::upper_bound(routineBase_.begin(), routineBase_.end(), cell);
    return static_cast<int>(it - routineBase_.begin()) - 1;
}

namespace {

// A column's cell of a routine as the cell of a frame of that routine.
std::array<Frame, 1> FrameOfColumn(const std::vector<std::uint32_t>& bases, int routine) {
    // A made-up call stack of one frame whose base is the routine's block. Through it the Program
    // functions that resolve cells against live frames also work on column cells, with no run at
    // hand.
    return {Frame{static_cast<std::uint32_t>(routine), bases[static_cast<std::size_t>(routine)]}};
}

} // namespace

// The column's variable, looked up directly for a global and through the made-up frame for a
// routine's cell. TypeOf, ValueText and LocalName choose between the two in the same way.
const Variable& TraceTable::VariableOf(const Program& program, std::size_t column) const {
    const int r = RoutineOf(program, column);
    if (r < 0) {
        return program.VariableOf(cells_[column]);
    }
    return program.VariableOf(cells_[column], FrameOfColumn(routineBase_, r));
}

ValueType TraceTable::TypeOf(const Program& program, std::size_t column) const {
    const int r = RoutineOf(program, column);
    if (r < 0) {
        return program.CellType(cells_[column]);
    }
    return program.CellType(cells_[column], FrameOfColumn(routineBase_, r));
}

std::string TraceTable::ValueText(const Program& program, std::size_t column, Value value) const {
    const ValueType type = TypeOf(program, column);
    // Sets and integers are formatted with the cell at hand, through CellValueText; for the other
    // types the type alone is enough.
    if (type != ValueType::Set && type != ValueType::Integer) {
        return TableValueText(type, value);
    }
    const int r = RoutineOf(program, column);
    if (r < 0) {
        return CellValueText(program, cells_[column], value);
    }
    return CellValueText(program, cells_[column], value, FrameOfColumn(routineBase_, r));
}

std::string TraceTable::ValueText(const Program& program, std::size_t column,
                                  const Access& a) const {
    // The value of an unset cell is not looked at: the mark replaces it. TableValueText for an
    // Access uses words::kUndefined in the same case.
    return a.state == CellState::Unset ? "?!" : ValueText(program, column, a.value);
}

std::string TraceTable::LocalName(const Program& program, std::size_t column) const {
    const int r = RoutineOf(program, column);
    if (r < 0) {
        return program.CellName(cells_[column]);
    }
    return program.CellName(cells_[column], FrameOfColumn(routineBase_, r));
}

// Qualifies a routine's variable with the routine's name, as in Swap.t, since two routines may
// have variables of the same name. LocalName leaves the prefix out, for headings that already
// stand under the routine.
std::string TraceTable::ColumnName(const Program& program, std::size_t column) const {
    const int r = RoutineOf(program, column);
    if (r < 0) {
        return program.CellName(cells_[column]);
    }
    return program.routines[static_cast<std::size_t>(r)].name + "." + LocalName(program, column);
}

// Replays the run once and stores for each step the pass numbers of the loops around it, as a flat
// array of depth_ numbers per step. The steps must be taken in order, because a count depends on
// all the loop events before it.
LoopPasses::LoopPasses(const Program& program, const Trace& trace) {
    level_.assign(program.loops.size(), 0);
    for (std::size_t l = 0; l < program.loops.size(); ++l) {
        // The level is the number of enclosing loops, 0 for an outermost one. depth_ becomes the
        // deepest level plus one and stays 0 if the program has no loops.
        for (int p = program.loops[l].parent; p >= 0;
             p = program.loops[static_cast<std::size_t>(p)].parent) {
            ++level_[l];
        }
        depth_ = std::max(depth_, static_cast<std::size_t>(level_[l]) + 1);
    }
    if (depth_ == 0) {
        return;
    }
    // The pass each loop is in at the current step, 0 while it is not running.
    std::vector<std::uint32_t> current(program.loops.size(), 0);
    passes_.assign(trace.StepCount() * depth_, 0);
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        const Step& step = trace.StepAt(k);
        const int loop = program.sites[step.site].loop;
        // A step outside all loops leaves its row at zero and changes no count.
        if (loop < 0) {
            continue;
        }
        const auto l = static_cast<std::size_t>(loop);
        const bool repeat = program.loops[l].kind == Loop::Kind::Repeat;
        std::uint32_t after = 0; // the count the loop keeps after this step, for a repeat
        // While and for loops count at their header, before the pass, so the count changes before
        // it is stored: the entering step already shows pass 1, and the step that leaves or skips
        // the loop shows 0.
        if (!repeat) {
            switch (step.loop) {
            case LoopEvent::Enter:
                current[l] = 1;
                break;
            case LoopEvent::Again:
                ++current[l];
                break;
            case LoopEvent::Leave:
            case LoopEvent::Skip:
                current[l] = 0;
                break;
            case LoopEvent::None:
                break;
            }
        } else {
            // A repeat loop decides at the end of a pass, so the deciding step must still show the
            // pass it ends, and the new count is kept back until the row is stored. With two
            // passes the deciding steps show 1 and 2. If such a step is the first one seen in the
            // loop, current is still 0 here, and max makes it count as pass 1, leaving 2 for the
            // next. ~0 means no change.
            after = step.loop == LoopEvent::Again   ? std::max<std::uint32_t>(current[l], 1) + 1
                    : step.loop == LoopEvent::Leave ? 0
                                                    : ~0U;
        }
        // Stores the counts from the step's own loop outwards, each at the place of its level. The
        // walk also starts an enclosing repeat loop whose first step lies in an inner loop.
        for (int p = loop; p >= 0; p = program.loops[static_cast<std::size_t>(p)].parent) {
            const auto at = static_cast<std::size_t>(p);
            // A repeat loop's first step starts its first pass.
            if (program.loops[at].kind == Loop::Kind::Repeat && current[at] == 0) {
                current[at] = 1;
            }
            passes_[k * depth_ + static_cast<std::size_t>(level_[at])] = current[at];
        }
        if (repeat && after != ~0U) {
            current[l] = after;
        }
    }
}

// The pass numbers around step k, outermost loop first, cut to the step's own depth. Empty if
// there are no loops, if k is past the end, or if the step is in no loop.
std::vector<std::uint32_t> LoopPasses::Passes(const Program& program, const Trace& trace,
                                              std::size_t k) const {
    std::vector<std::uint32_t> out;
    if (depth_ == 0 || k >= trace.StepCount()) {
        return out;
    }
    const int loop = program.sites[trace.StepAt(k).site].loop;
    if (loop < 0) {
        return out;
    }
    out.resize(static_cast<std::size_t>(level_[static_cast<std::size_t>(loop)]) + 1);
    for (std::size_t l = 0; l < out.size(); ++l) {
        out[l] = passes_[k * depth_ + l];
    }
    return out;
}

// Describes the passes as text such as "i: 2, j: 3", limited to the outermost `levels` loops. A
// for loop goes by its variable's name, other loops by their keyword.
std::string LoopPasses::Text(const Program& program, const Trace& trace, std::size_t k,
                             int levels) const {
    const std::vector<std::uint32_t> passes = Passes(program, trace, k);
    if (passes.empty()) {
        return {};
    }
    // The loops around the step, outermost first.
    std::vector<int> loops(passes.size());
    // A non-empty result from Passes guarantees that k is in range and that the step's site has a
    // loop.
    int p = program.sites[trace.StepAt(k).site].loop;
    // Parents are reached from the inside out, so the list is filled from its end.
    for (std::size_t l = passes.size(); l-- > 0;) {
        loops[l] = p;
        p = program.loops[static_cast<std::size_t>(p)].parent;
    }
    std::string out;
    for (std::size_t l = 0; l < passes.size() && static_cast<int>(l) < levels; ++l) {
        // A count of 0 belongs to a loop that this step leaves or skips, so there is no pass to
        // name.
        if (passes[l] == 0) {
            continue;
        }
        const Loop& loop = program.loops[static_cast<std::size_t>(loops[l])];
        std::string name = loop.kind == Loop::Kind::While    ? "while"
                           : loop.kind == Loop::Kind::Repeat ? "repeat"
                                                             : "for";
        // loop.variable is an index into the routine's own variables or into the program's,
        // depending on variableIsLocal. If it does not fit the list, the name stays "for".
        if (loop.kind == Loop::Kind::For && loop.variable >= 0) {
            const std::vector<Variable>& variables =
                loop.variableIsLocal && loop.routine >= 0
                    ? program.routines[static_cast<std::size_t>(loop.routine)].variables
                    : program.variables;
            if (static_cast<std::size_t>(loop.variable) < variables.size()) {
                name = variables[static_cast<std::size_t>(loop.variable)].name;
            }
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += name + ": " + std::to_string(passes[l]);
    }
    return out;
}

// The order of these fields is the order in which PutTable writes a row, and their number must
// equal the number of separators in a row plus one. A new column has to be added in both places,
// and in the counts for blank rows.
std::vector<std::string> TableHeader(const Program& program, const TraceTable& table) {
    std::vector<std::string> header = {"Шаг", "Строка", "Оператор"};
    if (table.HasConditions()) {
        header.push_back("Условие");
    }
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        header.push_back(table.ColumnName(program, c));
    }
    header.push_back("Вывод");
    return header;
}

std::string TableValueText(ValueType type, const Access& write) {
    return write.state == CellState::Unset ? words::kUndefined : TableValueText(type, write.value);
}

std::string TableValueText(ValueType type, Value value) {
    std::string text = ValueText(type, value);
    // Only reals get the decimal comma, so 3.5 becomes 3,5; a point in text of another type is
    // kept. DelimitedField quotes such a value because of the comma.
    if (type == ValueType::Real) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}

// Cuts the statement out of the source and puts it on one line. The end column is exclusive:
// columns 3 to 9 of "  x := 1;" give "x := 1". Lines in the middle of a longer range are taken
// whole, and a line number outside the source ends the text there.
std::string SourceLineText(const Program& program, const SourceRange& range) {
    std::string out;
    for (int line = range.line; line <= range.endLine; ++line) {
        if (line < 1 || line > static_cast<int>(program.lines.size())) {
            break;
        }
        const std::string_view text = program.lines[static_cast<std::size_t>(line - 1)];
        const std::size_t from = line == range.line ? ByteOfColumn(text, range.column) : 0;
        // max keeps the end from lying before the start; otherwise the unsigned length to - from
        // would wrap round.
        const std::size_t to = std::max(
            from, line == range.endLine ? ByteOfColumn(text, range.endColumn) : text.size());
        AppendSimplified(out, text.substr(from, to - from));
    }
    return out;
}

// What step k added to the console, as the table's output column shows it. For a Read step the
// column stays empty whatever the console gained.
std::string_view PrintedBy(const Program& program, const Trace& trace, std::size_t k) {
    if (program.sites[trace.StepAt(k).site].kind == StepKind::Read) {
        return {};
    }
    return trace.ConsoleAdded(k);
}

TableRow MakeTableRow(const Program& program, const Trace& trace, const TraceTable& table,
                      std::size_t k) {
    const SourceRange& range = program.sites[trace.StepAt(k).site].range;
    TableRow row;
    row.step = std::to_string(k + 1);
    row.line = std::to_string(range.line);
    row.statement = SourceLineText(program, range);
    row.condition = ConditionText(trace, k);
    // One text per column; columns the step did not touch stay empty.
    row.values.resize(table.ColumnCount());
    std::vector<std::pair<int, std::string>> values;
    ValuesByColumn(program, trace, table, k, values);
    for (auto& [column, value] : values) {
        row.values[static_cast<std::size_t>(column)] = std::move(value);
    }
    row.printed = PrintedBy(program, trace, k);
    return row;
}

// Puts a field in quotes where a reader could split or trim it: when it holds a separator, a quote
// or a line end, or has a space at either end. Quotes inside are doubled, so a"b becomes "a""b".
// Other text is returned as it is.
std::string DelimitedField(std::string_view text, char separator) {
    // Besides the separator, the ones a spreadsheet may split at: LibreOffice's import has tab,
    // comma and semicolon ticked at once, and a real's decimal comma is one of them.
    const bool quote = text.find_first_of(std::string{separator, ';', ',', '\t', '"', '\n',
                                                      '\r'}) != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::string DelimitedRecord(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) {
            out += separator;
        }
        out += DelimitedField(fields[f], separator);
    }
    out += '\n';
    return out;
}

// Gives at most one text per column for step k, sorted by column; the row writers rely on both
// when they count the empty cells between values. A written column shows its new value, and one
// that was only read shows its value in brackets. In i := i + 1 only the written i appears.
void ValuesByColumn(const Program& program, const Trace& trace, const TraceTable& table,
                    std::size_t k, std::vector<std::pair<int, std::string>>& out) {
    out.clear();
    const std::span<const Access> writes = trace.Writes(k);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const int column = table.ColumnOfWrite(trace, k, i);
        if (column >= 0) {
            out.emplace_back(column,
                             table.ValueText(program, static_cast<std::size_t>(column), writes[i]));
        }
    }
    // The last write to a column is the one it keeps; the values read go where nothing was
    // written, in brackets.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Run backwards, unique keeps the last entry of each column and gathers the kept ones at the
    // back, from last.base() on; the erase drops what lies before. Writes of 1 to column 2, 5 to
    // column 0 and 7 to column 2 leave 5 in column 0 and 7 in column 2.
    const auto last = std::unique(out.rbegin(), out.rend(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    out.erase(out.begin(), last.base());
    // Marks the end of the sorted writes. Reads are appended behind it in their own order, so the
    // binary search must not look past this point.
    const std::size_t written = out.size();
    const std::span<const Access> reads = trace.Reads(k);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const int column = table.ColumnOfRead(trace, k, i);
        if (column < 0) {
            continue;
        }
        // Computed anew for each read, since emplace_back may move the vector's storage and make
        // old iterators invalid.
        const auto end = out.begin() + static_cast<std::ptrdiff_t>(written);
        const auto at = std::lower_bound(out.begin(), end, column,
                                         [](const auto& a, int c) { return a.first < c; });
        if (at != end && at->first == column) {
            continue;
        }
        out.emplace_back(
            column,
            "[" + table.ValueText(program, static_cast<std::size_t>(column), reads[i]) + "]");
    }
    // Brings the bracketed reads in among the writes. The sort has to be stable here too, so that
    // reads of one column stay in order and the last can be picked.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A cell read twice in a step (i in m[i] + m[i + 1]) is shown once, with the last value.
    const auto kept = std::unique(out.rbegin(), out.rend(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    out.erase(out.begin(), kept.base());
}

std::string ConditionText(const Trace& trace, std::size_t k) {
    // A negative condition means the step tested nothing, and its cell stays empty.
    const int condition = trace.StepAt(k).condition;
    return condition < 0 ? std::string() : condition != 0 ? "TRUE" : "FALSE";
}

namespace {

// The statements of the program's step sites, made once for a whole table.
std::vector<std::string> Statements(const Program& program) {
    // The result has the index of program.sites, so a row finds its text by step.site, however
    // often the statement ran.
    std::vector<std::string> out;
    out.reserve(program.sites.size());
    for (const StepSite& site : program.sites) {
        out.push_back(SourceLineText(program, site.range));
    }
    return out;
}

// Written out in pieces of about this size.
constexpr std::size_t kChunk = 1 << 20;

// Where a table goes: to a stream in pieces, or only counted, to know its size before writing.
class StreamSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    // Writes what is left below the size of a piece. The stream has the whole table only once the
    // sink is destroyed, so the stream must outlive it.
    ~StreamSink() { out_ << text_; }
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;
    void Put(std::string_view text) {
        text_ += text;
        Spill();
    }
    // Does not spill: single characters wait for the next text or run, so the buffer may go
    // slightly over kChunk.
    void Put(char c) { text_ += c; }
    // `unit` `count` times over: the empty cells of a row, copied from a run of them made once.
    void Repeat(std::string_view unit, std::size_t count) {
        // Only one run is kept at a time, so another unit starts a new one.
        if (unit != unit_) {
            unit_ = unit;
            run_.clear();
        }
        while (count > 0) {
            // Limits one round to kChunk bytes, so that a long run cannot swell the buffer: for a
            // unit of 4 bytes that is 262144 copies. The unit must not be empty, as its size is
            // the divisor, nor longer than kChunk, as n would then be 0 and the loop would not
            // end.
            const std::size_t n = std::min(count, kChunk / unit.size());
            // The run grows to the longest length asked for so far; shorter requests copy just its
            // beginning.
            while (run_.size() < n * unit.size()) {
                run_ += unit;
            }
            text_.append(run_, 0, n * unit.size());
            count -= n;
            Spill();
        }
    }
    void Spill() {
        if (text_.size() >= kChunk) {
            out_ << text_;
            text_.clear();
        }
    }

private:
    std::ostream& out_;
    std::string text_;
    std::string unit_, run_;
};

// Offers the same calls as StreamSink but keeps only the number of bytes. A call added to one must
// be added to the other, with the same bytes, or the size told beforehand will not match what is
// written.
class CountingSink {
public:
    void Put(std::string_view text) { bytes_ += text.size(); }
    void Put(char) { ++bytes_; }
    void Repeat(std::string_view unit, std::size_t count) { bytes_ += unit.size() * count; }
    std::uint64_t Bytes() const { return bytes_; }

private:
    std::uint64_t bytes_ = 0;
};

// Writes the header, then a record per step, then the note on unrecorded steps. Everything goes
// through `out`, which is what makes the counted size equal the written one.
template <typename Sink>
void PutTable(Sink& out, const Program& program, const Trace& trace, const TraceTable& table,
              const TableExport& how) {
    if (how.byteOrderMark) {
        out.Put("\xEF\xBB\xBF");
    }
    out.Put(DelimitedRecord(TableHeader(program, table), how.separator));
    const std::vector<std::string> statements = Statements(program);
    const std::string separator(1, how.separator);
    std::vector<std::pair<int, std::string>> written;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        out.Put(std::to_string(k + 1));
        if (how.blank) {
            // Only the step's number is filled in. The 3 stands for the line, the statement and
            // the output, so a blank record has as many fields as the header.
            out.Repeat(separator, table.ColumnCount() + 3 + (table.HasConditions() ? 1 : 0));
        } else {
            const Step& step = trace.StepAt(k);
            out.Put(how.separator);
            out.Put(std::to_string(program.sites[step.site].range.line));
            out.Put(how.separator);
            out.Put(DelimitedField(statements[step.site], how.separator));
            if (table.HasConditions()) {
                out.Put(how.separator);
                out.Put(ConditionText(trace, k));
            }
            ValuesByColumn(program, trace, table, k, written);
            // The number of value columns already dealt with. Each gap takes c + 1 - done
            // separators, the last of them opening the value's own field. With 5 columns and
            // values in 1 and 3 that is 2 before the first, 2 before the second and 5 + 1 - 4 = 2
            // before the output.
            std::size_t done = 0;
            for (const auto& [column, value] : written) {
                const auto c = static_cast<std::size_t>(column);
                out.Repeat(separator, c + 1 - done);
                out.Put(DelimitedField(value, how.separator));
                done = c + 1;
            }
            out.Repeat(separator, table.ColumnCount() + 1 - done);
            out.Put(DelimitedField(PrintedBy(program, trace, k), how.separator));
        }
        out.Put('\n');
    }
    // The steps past the recorded ones: a record without a step's number that says so, with
    // what they printed.
    if (trace.Unrecorded() && !how.blank) {
        // Two separators leave the step and line fields empty and put the note in the statement's
        // column. Those after the note pass over the condition and the values up to the output
        // field.
        out.Put(how.separator);
        out.Put(how.separator);
        out.Put(DelimitedField(UnrecordedNote(trace), how.separator));
        out.Repeat(separator, table.ColumnCount() + 1 + (table.HasConditions() ? 1 : 0));
        out.Put(DelimitedField(trace.UnrecordedPrinted(), how.separator));
        out.Put('\n');
    }
}

} // namespace

// The last piece reaches the stream when the sink goes out of scope on return.
void WriteTable(std::ostream& out, const Program& program, const Trace& trace,
                const TraceTable& table, const TableExport& how) {
    StreamSink sink(out);
    PutTable(sink, program, trace, table, how);
}

// Formats the whole table without keeping it, so it costs about as much work as writing, but no
// memory for the text.
std::uint64_t TableBytes(const Program& program, const Trace& trace, const TraceTable& table,
                         const TableExport& how) {
    CountingSink sink;
    PutTable(sink, program, trace, table, how);
    return sink.Bytes();
}

// CountOf gets three forms of each noun because Russian uses different ones after 1, 2 and 5.
std::string TableTooLargeMessage(std::uint64_t bytes, std::size_t steps, std::size_t columns) {
    return "таблица трассировки получилась бы размером " + SizeInRussian(bytes) + " (" +
           CountOf(steps, "шаг", "шага", "шагов") + ", " +
           CountOf(columns, "столбец", "столбца", "столбцов") + " значений), а можно не больше " +
           SizeInRussian(kLargeTableBytes) +
           ": такую не откроет ни одна электронная таблица. Шаги без пустых клеток даёт --trace.";
}

namespace {

// Replaces the characters that are markup in text or in a double-quoted attribute. Working byte by
// byte does no harm to UTF-8, since all bytes of its longer sequences are above 0x7F.
std::string Html(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The class names s, o and blank must match those PutTableHtml writes. The header group repeats
// the table's head on each printed page, and the rule on tr keeps a row from being split between
// two.
constexpr const char* kPageStyle =
    "body{font-family:sans-serif;font-size:11pt;margin:1.5em}"
    "h1{font-size:14pt;margin:0 0 .3em}p.task{margin:0 0 .8em}"
    "pre{font-size:10pt;border:1px solid #999;padding:.4em;margin:0 0 1em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #555;padding:.15em .4em;text-align:center;vertical-align:middle}"
    "td.s{text-align:left;font-family:monospace;white-space:pre}"
    "td.o{text-align:left;font-family:monospace;white-space:pre-wrap}"
    "table.blank td{height:8mm;min-width:12mm}"
    "thead{display:table-header-group}tr{page-break-inside:avoid}";

} // namespace

namespace {

// Builds the head of the page in a string stream, as the two tiers of the header are collected
// side by side, and then sends the rows straight to the sink. Like PutTable it must give both
// sinks the same bytes.
template <typename Sink>
void PutTableHtml(Sink& sink, const Program& program, const Trace& trace, const TraceTable& table,
                  const TablePage& page) {
    // The page above the table, small beside it.
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << Html("Таблица трассировки: " + page.title) << "</title>\n<style>" << kPageStyle
        << "</style>\n</head>\n<body>\n<h1>" << Html("Таблица трассировки: " + page.title)
        << "</h1>\n";
    if (!page.task.empty()) {
        out << "<p class=\"task\">" << Html(page.task) << "</p>\n";
    }
    out << "<pre>";
    const int width = static_cast<int>(std::to_string(program.lines.size()).size());
    for (std::size_t l = 0; l < program.lines.size(); ++l) {
        std::string number = std::to_string(l + 1);
        number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
        out << number << "  " << Html(program.lines[l]) << "\n";
    }
    out << "</pre>\n<table" << (page.blank ? " class=\"blank\"" : "") << ">\n<thead>\n<tr>";
    // The upper tier: the fixed columns and the scalars over both tiers, each array and each
    // routine once.
    bool arrays = false;
    // Despite its name the flag is also set by a routine's column, since routines need the second
    // tier just as arrays do. Without it no cell spans two rows and the second row is left out.
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        arrays = arrays || table.VariableOf(program, c).dimensions > 0 ||
                 table.RoutineOf(program, c) >= 0;
    }
    const char* span = arrays ? " rowspan=\"2\"" : "";
    out << "<th" << span << ">Шаг</th><th" << span << ">Строка</th><th" << span << ">Оператор</th>";
    if (table.HasConditions()) {
        out << "<th" << span << ">Условие</th>";
    }
    // The cells of the second tier, gathered while the first is written and put out after it.
    std::string lower;
    for (std::size_t c = 0; c < table.ColumnCount();) {
        const Variable& v = table.VariableOf(program, c);
        const int routine = table.RoutineOf(program, c);
        if (routine >= 0) {
            std::size_t end = c;
            // A routine's columns are neighbours, because the constructor takes routine cells in
            // block order and Hide keeps the order. One heading can therefore span them.
            while (end < table.ColumnCount() && table.RoutineOf(program, end) == routine) {
                lower += "<th>" + Html(table.LocalName(program, end)) + "</th>";
                ++end;
            }
            out << "<th colspan=\"" << end - c << "\">"
                << Html(program.routines[static_cast<std::size_t>(routine)].name) << "</th>";
            c = end;
            continue;
        }
        if (v.dimensions == 0) {
            out << "<th" << span << ">" << Html(v.name) << "</th>";
            ++c;
            continue;
        }
        std::size_t end = c;
        // Columns of one array share the variable's first cell, which tells two arrays standing
        // side by side apart. Only the elements that have a column are counted in the span.
        while (end < table.ColumnCount() && table.RoutineOf(program, end) < 0 &&
               table.VariableOf(program, end).firstCell == v.firstCell) {
            const std::string name = program.CellName(table.CellOf(end));
            // Strips the array's name and the brackets, since the name stands above: for m[2,3] it
            // takes 6 - 1 - 2 = 3 characters from position 2, which gives 2,3.
            lower += "<th>" +
                     Html(name.substr(v.name.size() + 1, name.size() - v.name.size() - 2)) +
                     "</th>";
            ++end;
        }
        out << "<th colspan=\"" << end - c << "\">" << Html(v.name) << "</th>";
        c = end;
    }
    out << "<th" << span << ">Вывод</th></tr>\n";
    if (arrays) {
        out << "<tr>" << lower << "</tr>\n";
    }
    out << "</thead>\n<tbody>\n";
    sink.Put(out.view());
    // End tags of cells and rows are left out, as HTML allows: a table of 100,000 rows of many
    // columns is big enough.
    const std::vector<std::string> statements = Statements(program);
    std::vector<std::pair<int, std::string>> written;
    constexpr std::string_view kCell = "<td>";
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        sink.Put("<tr><td>");
        sink.Put(std::to_string(k + 1));
        if (page.blank) {
            // The same count as for a blank record in PutTable: the line, the statement, the
            // output, the condition if there is one, and the values.
            sink.Repeat(kCell, table.ColumnCount() + 3 + (table.HasConditions() ? 1 : 0));
            sink.Put('\n');
            continue;
        }
        const Step& step = trace.StepAt(k);
        sink.Put("<td>");
        sink.Put(std::to_string(program.sites[step.site].range.line));
        sink.Put("<td class=\"s\">");
        sink.Put(Html(statements[step.site]));
        if (table.HasConditions()) {
            sink.Put(kCell);
            sink.Put(ConditionText(trace, k));
        }
        ValuesByColumn(program, trace, table, k, written);
        std::size_t done = 0;
        for (const auto& [column, value] : written) {
            const auto c = static_cast<std::size_t>(column);
            // Opens the empty cells of the gap and the value's own cell, counted as in PutTable.
            sink.Repeat(kCell, c + 1 - done);
            sink.Put(Html(value));
            done = c + 1;
        }
        // One less than in PutTable: the output cell is not part of this run because it opens with
        // a tag of its own that carries a class.
        sink.Repeat(kCell, table.ColumnCount() - done);
        std::string printed = Html(PrintedBy(program, trace, k));
        // A line end shows as a mark, as on the tab.
        for (std::size_t at = printed.find('\n'); at != std::string::npos;
             at = printed.find('\n', at + 3)) {
            printed.replace(at, 1, "↵");
        }
        sink.Put("<td class=\"o\">");
        sink.Put(printed);
        sink.Put('\n');
    }
    sink.Put("</tbody>\n</table>\n</body>\n</html>\n");
}

} // namespace

void WriteTableHtml(std::ostream& out, const Program& program, const Trace& trace,
                    const TraceTable& table, const TablePage& page) {
    StreamSink sink(out);
    PutTableHtml(sink, program, trace, table, page);
}

// Runs the same body as WriteTableHtml into a counter, so the size is exact for the same page
// settings.
std::uint64_t TableHtmlBytes(const Program& program, const Trace& trace, const TraceTable& table,
                             const TablePage& page) {
    CountingSink sink;
    PutTableHtml(sink, program, trace, table, page);
    return sink.Bytes();
}

} // namespace rowswap::pascal
