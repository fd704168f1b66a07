#pragma once

#include "trace.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

class QPlainTextEdit;

// What a screen shows, the sample's or a program's. A program's is kept in step with the run at a
// cost that follows what a step changed, not what was printed before it: the run's whole console is
// turned once into the screen's text, with where it ends after each step, and going to a step then
// adds or takes away only the difference. A line longer than kRowLength characters goes on over
// several rows, as on a terminal: a single row of a megabyte took a third of a second to lay out at
// every step.
class ScreenText {
public:
    static constexpr int kRowLength = 1000;

    explicit ScreenText(QPlainTextEdit* screen) : screen_(screen) {}

    // An empty screen, and nothing kept of any run.
    void Clear();
    // The console after step k of the run, from the last clrscr at or before it.
    void ShowStep(const rowswap::pascal::Trace& trace, std::size_t k);
    // A message on a line of its own after what is shown (the end of a run); alone on an empty
    // screen.
    void ShowEnd(const QString& message);

    // The sample's screen, line by line, as its step left it. A step that only goes on printing
    // adds what is new, the way a console does; any other change writes the screen anew.
    void ShowLines(const std::vector<std::string>& lines);

    // The screen's text for `console`, rows broken as the screen breaks them.
    static QString Rows(std::string_view console);

private:
    void Build(const rowswap::pascal::Trace& trace);
    void ShowUpTo(qsizetype start, qsizetype end);
    void RemoveFrom(qsizetype position);
    void ScrollToEnd();

    QPlainTextEdit* screen_;
    const rowswap::pascal::Trace* trace_ = nullptr; // the run text_ was made from
    std::size_t consoleSize_ = 0;                   // and its console's size, to be sure
    QString text_;                                  // that run's whole screen
    std::vector<qsizetype> ends_;                   // where it ends after each step
    std::vector<qsizetype> starts_;  // where the screen starts after each step (none: no clrscr)
    qsizetype start_ = 0;            // where the text on the screen starts in text_
    qsizetype shown_ = 0;            // and where it ends
    qsizetype tail_ = 0;             // the length of the end message after it, when shown
    std::vector<std::string> lines_; // the sample's lines shown
};
