#include "screen_text.h"

#include "source.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using rowswap::pascal::Trace;

namespace {

// Appends the screen's text for `bytes` to `out`; `column` is the length of the row it goes on.
void AppendRows(std::string_view bytes, QString& out, int& column) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto [c, length] = rowswap::pascal::FirstCodePoint(bytes.substr(at));
        at += length;
        if (c == U'\n') {
            out += QLatin1Char('\n');
            column = 0;
            continue;
        }
        // A carriage return takes no room: crt writes one after each line end once its screen
        // scrolls, and a terminal shows nothing for it there.
        if (c == U'\r') {
            continue;
        }
        if (column >= ScreenText::kRowLength) {
            out += QLatin1Char('\n');
            column = 0;
        }
        const char32_t one[] = {c};
        out += QString::fromUcs4(one, 1);
        ++column;
    }
}

} // namespace

QString ScreenText::Rows(std::string_view console) {
    QString out;
    int column = 0;
    AppendRows(console, out, column);
    return out;
}

void ScreenText::Clear() {
    trace_ = nullptr;
    consoleSize_ = 0;
    text_.clear();
    ends_.clear();
    starts_.clear();
    start_ = 0;
    shown_ = 0;
    tail_ = 0;
    lines_.clear();
    screen_->clear();
}

void ScreenText::Build(const Trace& trace) {
    const std::string& console = trace.Console();
    text_.clear();
    text_.reserve(static_cast<qsizetype>(console.size()));
    ends_.assign(trace.StepCount(), 0);
    const auto clears = trace.Clears();
    starts_.assign(clears.empty() ? 0 : trace.StepCount(), 0);
    auto clear = clears.begin();
    qsizetype start = 0;
    int column = 0;
    std::size_t done = 0;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        const std::size_t end = trace.ConsoleAfter(k).size();
        if (end > done) {
            AppendRows(std::string_view(console).substr(done, end - done), text_, column);
            done = end;
        }
        if (clear != clears.end() && *clear == k) { // clrscr: the screen starts anew
            start = text_.size();
            column = 0;
            ++clear;
        }
        ends_[k] = text_.size();
        if (!starts_.empty()) {
            starts_[k] = start;
        }
    }
    // A run that went on unrecorded: its last step's screen is the run's last screen, with all
    // that was printed after it (past its last clrscr).
    if (trace.Unrecorded() && trace.StepCount() > 0) {
        const std::size_t clear = trace.ScreenStartAtEnd();
        if (clear > done) {
            AppendRows(std::string_view(console).substr(done, clear - done), text_, column);
            done = clear;
            start = text_.size();
            column = 0;
            starts_.resize(trace.StepCount(), 0);
        }
        AppendRows(std::string_view(console).substr(done), text_, column);
        ends_.back() = text_.size();
        if (!starts_.empty()) {
            starts_.back() = start;
        }
    }
    trace_ = &trace;
    consoleSize_ = console.size();
    start_ = 0;
    shown_ = 0;
    tail_ = 0;
    screen_->clear();
}

void ScreenText::ShowStep(const Trace& trace, std::size_t k) {
    if (trace_ != &trace || consoleSize_ != trace.Console().size() ||
        ends_.size() != trace.StepCount()) {
        Build(trace);
    }
    ShowUpTo(k < starts_.size() ? starts_[k] : 0, k < ends_.size() ? ends_[k] : 0);
}

void ScreenText::ShowUpTo(qsizetype start, qsizetype end) {
    if (start != start_) { // a clrscr between the step shown and this one
        screen_->clear();
        start_ = shown_ = start;
        tail_ = 0;
    }
    if (tail_ > 0) {
        RemoveFrom(shown_);
        tail_ = 0;
    }
    if (end > shown_) {
        QTextCursor cursor(screen_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text_.mid(shown_, end - shown_));
    } else if (end < shown_) {
        RemoveFrom(end);
    }
    shown_ = end;
    ScrollToEnd();
}

void ScreenText::ShowEnd(const QString& message) {
    if (tail_ > 0) {
        RemoveFrom(shown_);
    }
    // On a line of its own after what was printed; alone when nothing was.
    const QString tail = shown_ > start_ ? QLatin1Char('\n') + message : message;
    QTextCursor cursor(screen_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(tail);
    tail_ = tail.size();
    ScrollToEnd();
}

// The screen as the step left it. A step that only goes on printing adds to the memo what is
// new, the way a console does; any other change writes the screen anew.
void ScreenText::ShowLines(const std::vector<std::string>& lines) {
    if (lines == lines_) {
        return;
    }
    const std::size_t n = lines_.size();
    const bool continues = n > 0 && lines.size() >= n &&
                           std::equal(lines_.begin(), lines_.end() - 1, lines.begin()) &&
                           lines[n - 1].compare(0, lines_[n - 1].size(), lines_[n - 1]) == 0;
    QPlainTextEdit* memo = screen_;
    if (continues) {
        if (lines[n - 1].size() > lines_[n - 1].size()) {
            QTextCursor cursor(memo->document()->findBlockByNumber(static_cast<int>(n - 1)));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(QString::fromStdString(lines[n - 1].substr(lines_[n - 1].size())));
        }
        for (std::size_t k = n; k < lines.size(); ++k) {
            memo->appendPlainText(QString::fromStdString(lines[k]));
        }
    } else {
        memo->clear();
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k == 0) {
                memo->setPlainText(QString::fromStdString(lines[k])); // the one empty block
            } else {
                memo->appendPlainText(QString::fromStdString(lines[k]));
            }
        }
    }
    lines_ = lines;
    ScrollToEnd();
}

void ScreenText::RemoveFrom(qsizetype position) {
    QTextCursor cursor(screen_->document());
    cursor.setPosition(static_cast<int>(position - start_)); // the screen shows from start_
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ScreenText::ScrollToEnd() {
    screen_->verticalScrollBar()->setValue(screen_->verticalScrollBar()->maximum());
}
