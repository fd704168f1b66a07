#include "sample_view.h"

#include "announcer.h"
#include "mark_words.h"
#include "palette.h"
#include "panel.h"
#include "text_label.h"
#include "vocabulary.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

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

void SampleView::FollowCurrentLine() {
    const auto n = static_cast<std::size_t>(shown_.current);
    if (following_ && n >= 1 && n <= c_.lines.size()) {
        c_.listing->ensureWidgetVisible(c_.lines[n - 1], 0, 0);
    }
}

QString SampleView::LineText(int n) const {
    return n >= 1 && n <= static_cast<int>(c_.lines.size())
               ? c_.lines[static_cast<std::size_t>(n - 1)]->text()
               : QString();
}

void SampleView::Show(const rowswap::SampleFrame& frame) {
    ShowLook(frame.look());
    FollowCurrentLine();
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
    const std::vector<std::size_t> asked = std::exchange(asked_, {});
    for (std::size_t k = 0; k < who_.size(); ++k) {
        const bool repaint = std::find(asked.begin(), asked.end(), k) != asked.end();
        ShowValue(k, ValueOf(look, k), ValueOf(shown_, k), repaint);
    }
    shown_ = look;
    painted_ = true;
}

// The caption says the value, the background its mark; the accessible name says the value, the
// description and the tooltip the value with its mark.
const SampleLook::Value& SampleView::ValueOf(const SampleLook& look, std::size_t k) {
    return k < 3 ? look.variables[k] : look.cells[k - 3];
}

Panel* SampleView::PanelOf(std::size_t k) const {
    return k < 3 ? c_.variables[k] : c_.cells[k - 3];
}

void SampleView::ShowValue(std::size_t k, const SampleLook::Value& value,
                           const SampleLook::Value& before, bool repaint) {
    const bool all = !painted_ || repaint;
    if (!all && value == before) {
        return;
    }
    Panel* panel = PanelOf(k);
    const QString& who = who_[k];
    const QString caption = QString::fromStdString(value.text);
    if (all || value.text != before.text) {
        panel->setCaption(caption);
    }
    if (all || value.mark != before.mark) {
        panel->setOwnBackground(ToQColor(rowswap::MarkBackground(value.mark), panel->palette()));
    }
    const QString said = caption == QLatin1String(rowswap::words::kUndefined)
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

// «?» on the written colour in place of each value the next step will write.
void SampleView::AskGuess(const std::vector<rowswap::StepMeaning::Access>& writes) {
    Unask();
    for (const rowswap::StepMeaning::Access& w : writes) {
        const auto it = std::find(who_.begin(), who_.end(), QString::fromStdString(w.who));
        if (it == who_.end()) {
            continue;
        }
        const auto k = static_cast<std::size_t>(it - who_.begin());
        Panel* panel = PanelOf(k);
        panel->setCaption(QStringLiteral("?"));
        panel->setOwnBackground(
            ToQColor(rowswap::MarkBackground(rowswap::ValueMark::Written), panel->palette()));
        SetDescription(panel, QStringLiteral("%1: угадайте значение").arg(who_[k]));
        asked_.push_back(k);
    }
}

void SampleView::Unask() {
    const std::vector<std::size_t> asked = std::exchange(asked_, {});
    for (std::size_t k : asked) {
        ShowValue(k, ValueOf(shown_, k), ValueOf(shown_, k), true);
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
