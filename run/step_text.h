#pragma once

#include "program.h"
#include "trace.h"
#include "vocabulary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The words of a step, in Russian and UTF-8, for every view alike: how a value reads, the text
// of a statement, and the one sentence a screen reader says about a step. Standard C++ only.
namespace rowswap {

// Sentences joined into one: a part that already ends in punctuation gets no full stop of its
// own, and empty parts are left out.
std::string JoinSentences(const std::vector<std::string>& parts);
// Spaces at the ends taken away, and every run of spaces inside made one blank (tabs, line ends
// and the other spaces of Unicode alike).
std::string Simplified(std::string_view text);

// A cell's value as it is said and as the trace table and a call's frame show it: 7, TRUE,
// 3.25 (every digit a double keeps), a file by its name and state; kUndefined for none yet.
std::string CellText(const pascal::Program& program, std::uint32_t cell, pascal::CellState state,
                     pascal::Value value, std::span<const pascal::Frame> frames = {});
// As a cell of the memory shows it: a real in a short form that keeps its magnitude: 0.1667,
// 3.25, 123456.8, -2.5E-05, 1.235E+12.
std::string CellShortText(const pascal::Program& program, std::uint32_t cell,
                          pascal::CellState state, pascal::Value value);
std::string ShortReal(double x);
// Where the character `number` (from 1) of a string stands in the string's text as a cell
// shows it ('abc'): from (in UTF-16 units) and length (a letter is one byte of the string,
// Windows-1251). False for a text with control codes (#13), where the whole cell is marked.
bool CharPlaceInText(std::string_view bytes, int number, int& from, int& length);

// The text of a source range: the statement, header or condition a step stands for.
std::string SourceText(const pascal::Program& program, const pascal::SourceRange& range);

// How the condition of an if, while or until step, or the test of a for loop's header, came
// out; nothing for other steps.
std::optional<bool> ConditionAnswer(const pascal::Program& program, const pascal::Trace& trace,
                                    std::size_t k);

// The call step k begins, with its arguments: «fact(n = 3)», «Swap(a → x, b → y)».
std::string CallTitle(const pascal::Program& program, const pascal::Trace& trace, std::size_t k,
                      std::span<const pascal::Frame> frames);
// What step k does to the calls, given the calls active during it: «Вызов fact(n = 3),
// глубина 1», «fact вернула 6», «Процедура Swap закончилась», «Функция fact, глубина 2»;
// nothing in the main program.
std::string CallNote(const pascal::Program& program, const pascal::Trace& trace, std::size_t k,
                     std::span<const pascal::Frame> frames);

// What a screen reader says about step k of a program: the line and the statement, what
// happened to a call, the input, a loop or a condition, what was read, what was written, what
// was printed or typed, the files, and an error when the step met one.
// «Строка 5: max := a[1]. Прочитано: a[1] = 7. Изменено: max = 7»
std::string StepSentence(const pascal::Program& program, const pascal::Trace& trace, std::size_t k);

// A value as a step sentence names it: «A[1, 2] = 7».
struct SaidValue {
    std::string who;
    std::string value;
};
// What a screen reader says about a step of the sample, by the same rule as a program's: the
// line and its statement (the listing's text without its closing «;»), the loop begun or left,
// what was read, what was written, what the screen shows on its last line.
enum class LoopTurn : std::uint8_t { None, Begins, Exits };
std::string SampleSentence(int line, std::string_view lineText, LoopTurn loop, char loopVariable,
                           const std::vector<SaidValue>& reads,
                           const std::vector<SaidValue>& writes, std::string_view printed);

// A value's accessible name, as every memory view gives it: «A[2, 3]: 7», «x: ?!», with
// «, записано» or «, прочитано» while the step marks it.
std::string ValueName(std::string_view who, std::string_view text, ValueMark mark);

} // namespace rowswap
