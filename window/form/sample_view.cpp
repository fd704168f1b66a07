#include "sample_view.h"

#include "announcer.h"
#include "mark_words.h"
#include "palette.h"
#include "panel.h"
#include "text_label.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

using rowswap::SampleLook;

namespace {

// Every step resets the marks of all lines and cells; only a real change is worth an
// accessibility event.
void SetDescription(QWidget* w, const QString& description) {
    if (w->accessibleDescription() != description) {
        w->setAccessibleDescription(description);
    }
}

} // namespace

SampleView::SampleView(const rowswap::SampleRun& run, Controls controls, Announcer& announcer)
    : run_(run), c_(std::move(controls)), announcer_(announcer) {
    who_[0] = QStringLiteral("i");
    who_[1] = QStringLiteral("j");
    who_[2] = QStringLiteral("t");
    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            who_[3 + rowswap::Grid<int>::Index(r, c)] = QStringLiteral("A[%1, %2]").arg(r).arg(c);
        }
    }
    ShowLook(run_.Idle().look());
}

TextLabel* SampleView::CurrentLine() const {
    const auto n = static_cast<std::size_t>(shown_.current);
    return n >= 1 && n <= c_.lines.size() ? c_.lines[n - 1] : nullptr;
}

QString SampleView::LineText(int n) const {
    return n >= 1 && n <= static_cast<int>(c_.lines.size())
               ? c_.lines[static_cast<std::size_t>(n - 1)]->text()
               : QString();
}

void SampleView::Show(const rowswap::SampleFrame& frame) {
    ShowLook(frame.look());
    ShowScreen(frame.screen);
    announcer_.Step(frame.meaning, LineText(frame.meaning.line));
}

void SampleView::ShowLook(const SampleLook& look) {
    for (std::size_t k = 0; k < c_.lines.size() && k < look.lines.size(); ++k) {
        TextLabel* label = c_.lines[k];
        const int n = static_cast<int>(k) + 1;
        const bool current = look.current == n;
        if (!painted_ || current != (shown_.current == n)) {
            label->setBackground(ToQColor(rowswap::LineBackground(current), label->palette()));
            SetDescription(label, current ? QStringLiteral("текущая строка") : QString());
        }
        if (!painted_ || look.lines[k] != shown_.lines[k]) {
            label->setTextColor(ToQColor(rowswap::LineText(look.lines[k]), label->palette()));
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        ShowValue(c_.variables[k], who_[k], look.variables[k], shown_.variables[k]);
    }
    for (std::size_t k = 0; k < look.cells.size(); ++k) {
        ShowValue(c_.cells[k], who_[3 + k], look.cells[k], shown_.cells[k]);
    }
    shown_ = look;
    painted_ = true;
}

// The caption says the value, the background its mark; the accessible name says the value, the
// description and the tooltip the value with its mark.
void SampleView::ShowValue(Panel* panel, const QString& who, const SampleLook::Value& value,
                           const SampleLook::Value& before) {
    if (painted_ && value == before) {
        return;
    }
    const QString caption = QString::fromStdString(value.text);
    if (!painted_ || value.text != before.text) {
        panel->setCaption(caption);
    }
    if (!painted_ || value.mark != before.mark) {
        panel->setOwnBackground(ToQColor(rowswap::MarkBackground(value.mark), panel->palette()));
    }
    const QString said = caption == QLatin1String(rowswap::Demonstration::kUndefined)
                             ? QStringLiteral("не определено")
                             : caption;
    const QString name = QStringLiteral("%1: %2").arg(who, said);
    if (panel->accessibleName() != name) {
        panel->setAccessibleName(name);
    }
    const QString described = ValueDescription(who, caption, value.mark);
    SetDescription(panel, described);
    if (panel->toolTip() != described) {
        panel->setToolTip(described);
    }
}

// The screen as the step left it. A step that only goes on printing adds to the memo what is
// new, the way a console does; any other change writes the screen anew.
void SampleView::ShowScreen(const std::vector<std::string>& lines) {
    if (lines == screen_) {
        return;
    }
    const std::size_t n = screen_.size();
    const bool continues = n > 0 && lines.size() >= n &&
                           std::equal(screen_.begin(), screen_.end() - 1, lines.begin()) &&
                           lines[n - 1].compare(0, screen_[n - 1].size(), screen_[n - 1]) == 0;
    QPlainTextEdit* memo = c_.screen;
    if (continues) {
        if (lines[n - 1].size() > screen_[n - 1].size()) {
            QTextCursor cursor(memo->document()->findBlockByNumber(static_cast<int>(n - 1)));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(QString::fromStdString(lines[n - 1].substr(screen_[n - 1].size())));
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
    screen_ = lines;
    ScrollScreenToEnd();
}

void SampleView::ScrollScreenToEnd() {
    QScrollBar* bar = c_.screen->verticalScrollBar();
    bar->setValue(bar->maximum());
}
