#pragma once

#include "program.h"
#include "trace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What a screen reader says about a step of a teacher's program, in Russian: the line and the
// statement, what happened to a loop or a condition, what was read, what was written, what was
// printed or typed, and an error when the step met one.
// «Строка 5: max := a[1]; Прочитано: a[1] = 7. Изменено: max = 7»
QString StepAnnouncement(const rowswap::pascal::Program& program,
                         const rowswap::pascal::Trace& trace, std::size_t k);

// How the condition of an if, while or until step, or the test of a for loop's header, came
// out; nothing for other steps.
std::optional<bool> ConditionAnswer(const rowswap::pascal::Program& program,
                                    const rowswap::pascal::Trace& trace, std::size_t k);

// A cell's value as the memory view shows it: 7, TRUE, 3.25 (every digit a double keeps).
QString CellText(const rowswap::pascal::Program& program, std::uint32_t cell,
                 rowswap::pascal::CellState state, rowswap::pascal::Value value);

// The same for a cell of a call, given the calls active.
QString CellText(const rowswap::pascal::Program& program, std::uint32_t cell,
                 rowswap::pascal::CellState state, rowswap::pascal::Value value,
                 std::span<const rowswap::pascal::Frame> frames);
// A cell's value as its cell shows it: as CellText, but a real in a short form that keeps its
// magnitude: 0.1667, 3.25, 123456.8, -2.5E-05, 1.235E+12.
QString CellShortText(const rowswap::pascal::Program& program, std::uint32_t cell,
                      rowswap::pascal::CellState state, rowswap::pascal::Value value);
QString ShortReal(double x);

// For each variable, the widest short texts its cells will show in the whole run: the longest
// of its integers (the least and the greatest), TRUE and FALSE, the longest of its reals.
QList<QStringList> WidestTexts(const rowswap::pascal::Program& program,
                               const rowswap::pascal::Trace& trace);
// The same for each cell of a record (a field, or a cell of an array field) over all the
// elements of an array of records: one list per cell of the record, none for other variables.
QList<QList<QStringList>> WidestFieldTexts(const rowswap::pascal::Program& program,
                                           const rowswap::pascal::Trace& trace);
// Both at once, in one pass over the run.
void WidestTexts(const rowswap::pascal::Program& program, const rowswap::pascal::Trace& trace,
                 QList<QStringList>& variables, QList<QList<QStringList>>& fields);

// The text of a source range: the statement, header or condition a step stands for.
QString SourceText(const rowswap::pascal::Program& program,
                   const rowswap::pascal::SourceRange& range);

// The call step k begins, with its arguments: «fact(n = 3)», «Swap(a → x, b → y)».
QString CallTitle(const rowswap::pascal::Program& program, const rowswap::pascal::Trace& trace,
                  std::size_t k, std::span<const rowswap::pascal::Frame> frames);

// What step k does to the calls, given the calls active during it: «Вызов fact(n = 3),
// глубина 1», «fact вернула 6», «Процедура Swap закончилась», «Функция fact, глубина 2»;
// nothing in the main program.
QString CallNote(const rowswap::pascal::Program& program, const rowswap::pascal::Trace& trace,
                 std::size_t k, std::span<const rowswap::pascal::Frame> frames);
