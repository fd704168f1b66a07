#pragma once

#include "program.h"
#include "trace.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The trace table of a recorded run, as pupils fill it in on paper: a row per step (its number,
// line and statement), a column per variable or array cell the run ever writes, holding the
// value written on that step, and the printed text last. Rows are not stored: each one is made
// from the recording when asked for, so a table of 100,000 steps costs only its columns.
namespace rowswap::pascal {

class TraceTable {
public:
    TraceTable() = default;
    // The columns of a run: every cell some step writes, in the order of the declarations and,
    // within an array, in row order (the last index runs fastest).
    TraceTable(const Program& program, const Trace& trace);

    // The value columns, without the step, the line, the statement and the printed text.
    std::size_t ColumnCount() const { return cells_.size(); }
    // The cell a column shows: a global cell, or past Program::cellCount a cell of a routine's
    // frame laid out as if each routine had one frame of its own, after the globals (the
    // routine's columns follow the globals', routine by routine as declared).
    std::uint32_t CellOf(std::size_t column) const { return cells_[column]; }
    // The column of a global memory cell, or -1 when the run never writes it.
    int ColumnOf(std::uint32_t cell) const { return cell < globalCells_ ? columnOf_[cell] : -1; }
    // The column of write `i` of step k, whichever call made it, or -1 (a var parameter's own
    // cell, which only names the variable it stands for).
    int ColumnOfWrite(const Trace& trace, std::size_t k, std::size_t i) const;
    // The same for read `i` of step k.
    int ColumnOfRead(const Trace& trace, std::size_t k, std::size_t i) const;
    // The routine a column belongs to, or -1 for a global variable.
    int RoutineOf(const Program& program, std::size_t column) const;
    // The variable a column shows.
    const Variable& VariableOf(const Program& program, std::size_t column) const;
    // The type of the values a column shows (in a record, its field's).
    ValueType TypeOf(const Program& program, std::size_t column) const;
    // A value of the column as the table writes it (TableValueText), an enumeration's by its
    // name and a set's by its members, as the memory view shows them: wed, [mon, wed].
    std::string ValueText(const Program& program, std::size_t column, Value value) const;
    // A write or read of the column: its value, or "?!" where a record's copy left a field
    // without one.
    std::string ValueText(const Program& program, std::size_t column, const Access& a) const;
    // "i", "A[2, 3]", and for a routine's variable its name after the routine's: "Gcd.x",
    // "Fact.Fact" (a function's result).
    std::string ColumnName(const Program& program, std::size_t column) const;
    // The name within the routine ("x"), or the column's name for a global cell.
    std::string LocalName(const Program& program, std::size_t column) const;
    // Leaves out the columns of these cells (CellOf's numbers, in increasing order): the
    // variables and the cells of arrays the teacher has not chosen. Every writer and count
    // of the table then goes without them.
    void Hide(const std::vector<std::uint32_t>& cells);
    // Whether some step works out a condition (of if, while or until): the table then has a
    // column «Условие» for its answers after the statement.
    bool HasConditions() const { return hasConditions_; }

private:
    bool hasConditions_ = false;
    std::vector<std::uint32_t> cells_;
    std::vector<int> columnOf_;
    std::uint32_t globalCells_ = 0;
    std::vector<std::uint32_t> routineBase_; // where each routine's cells begin
    // With routines: the cell of every write of the run as a column's cell (or ~0), by step.
    std::vector<std::uint32_t> firstWrite_;
    std::vector<std::uint32_t> writeCells_;
    std::vector<std::uint32_t> firstRead_; // the same for the reads
    std::vector<std::uint32_t> readCells_;
};

// The pass each loop around a step is on, counted from 1 at each entry into the loop: a for or
// while loop's header starts a pass (the header that leaves the loop is on none), a repeat
// loop's pass ends with its until.
class LoopPasses {
public:
    LoopPasses() = default;
    LoopPasses(const Program& program, const Trace& trace);
    // "i: 2, j: 5": the loops around step k, outermost first, each named by its control variable
    // (while and repeat by the word), with the pass it is on; `levels` of them at most.
    std::string Text(const Program& program, const Trace& trace, std::size_t k,
                     int levels = 1 << 20) const;
    // The pass the loops around step k are on, outermost first (0 where a loop is on none).
    std::vector<std::uint32_t> Passes(const Program& program, const Trace& trace,
                                      std::size_t k) const;

private:
    std::size_t depth_ = 0;             // the deepest nesting of the program's loops
    std::vector<int> level_;            // by loop: how many loops are around it
    std::vector<std::uint32_t> passes_; // depth_ per step, by level
};

// One row of the table, as text.
struct TableRow {
    std::string step;      // "1", "2", ...
    std::string line;      // the line the step's text begins on
    std::string statement; // the step's text on one line, runs of blanks made single spaces
    std::string condition; // what the step's condition came to: TRUE, FALSE, or empty
    // One per value column: the value written, or in brackets the value read ("[5]"), or empty.
    std::vector<std::string> values;
    std::string printed; // what the step printed (not the input a read took)
};

// The table's header: «Шаг», «Строка», «Оператор», «Условие» when the table has it, the cells'
// names as the trace writes them
// ("i", "A[2, 3]"), «Вывод».
std::vector<std::string> TableHeader(const Program& program, const TraceTable& table);
TableRow MakeTableRow(const Program& program, const Trace& trace, const TraceTable& table,
                      std::size_t k);
// The values step k shows, by column in the order of the columns: the last value it wrote to
// each, and in brackets ("[5]") the value it read from a column it did not write.
void ValuesByColumn(const Program& program, const Trace& trace, const TraceTable& table,
                    std::size_t k, std::vector<std::pair<int, std::string>>& out);
// «TRUE» or «FALSE» for a step that works out a condition, else empty.
std::string ConditionText(const Trace& trace, std::size_t k);

// A value as the table writes it: integers as digits, booleans TRUE and FALSE, reals in the
// shortest form that reads back the same, with a decimal comma (4,25), as a Russian spreadsheet
// reads numbers.
std::string TableValueText(ValueType type, Value value);
// A write as the table shows it: its value, or "?!" where a record's copy left a field without
// one.
std::string TableValueText(ValueType type, const Access& write);
// The text of a place in the program on one line: the lines it spans joined by a space, runs
// of blanks and tabs made single spaces.
std::string SourceLineText(const Program& program, const SourceRange& range);
// What step k printed: "" for read and readln, whose console text is the input they took.
std::string_view PrintedBy(const Program& program, const Trace& trace, std::size_t k);

// One field of a delimited text: as it is, or in double quotes (with each quote doubled) when
// it holds the separator, a semicolon, a comma, a tab, a quote, a line end, or blanks at either
// end.
std::string DelimitedField(std::string_view text, char separator);
// Fields joined by the separator, with a line feed after them.
std::string DelimitedRecord(const std::vector<std::string>& fields, char separator);

struct TableExport {
    char separator = ';';
    bool byteOrderMark = false; // begin with U+FEFF, so that a spreadsheet knows it is UTF-8
    // Only the columns and the step numbers, every other field empty: for pupils to fill in.
    bool blank = false;
};

// The header and one record per step of the run.
void WriteTable(std::ostream& out, const Program& program, const Trace& trace,
                const TraceTable& table, const TableExport& how);
// The bytes WriteTable would write, counted without making them: a table grows as its steps
// times its columns, so a long run writing many cells comes to gigabytes of separators.
std::uint64_t TableBytes(const Program& program, const Trace& trace, const TraceTable& table,
                         const TableExport& how);

// Beyond this a table is no use in a spreadsheet (LibreOffice and Excel stop at about a
// million rows and 16,384 columns and take minutes to open far less): the command line refuses
// to write it, the window asks first.
inline constexpr std::uint64_t kLargeTableBytes = std::uint64_t{100} << 20;
// What --table says instead of writing such a table: «таблица трассировки получилась бы
// размером 5 ГиБ (100000 шагов, 50000 столбцов значений), а можно не больше 100 МиБ: …».
std::string TableTooLargeMessage(std::uint64_t bytes, std::size_t steps, std::size_t columns);

// The table as a page to print (HTML, UTF-8): the title, the task line and the program's text
// with line numbers above the table, whose header names each array once over its cells. A blank
// table keeps the columns and a numbered row per step, empty, for pupils to fill in by hand.
struct TablePage {
    std::string title; // the program file's name
    std::string task;  // «Задание: …», or empty
    bool blank = false;
};
void WriteTableHtml(std::ostream& out, const Program& program, const Trace& trace,
                    const TraceTable& table, const TablePage& page);
std::uint64_t TableHtmlBytes(const Program& program, const Trace& trace, const TraceTable& table,
                             const TablePage& page);

} // namespace rowswap::pascal
