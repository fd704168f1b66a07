#include "adapters.h"

#include "demonstration.h"
#include "panel.h"
#include "text_label.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

using rowswap::TColor;

namespace {

// Every step resets the marks of all lines and cells; only a real change is worth an
// accessibility event.
void SetDescription(QWidget* w, const QString& description) {
    if (w->accessibleDescription() != description) {
        w->setAccessibleDescription(description);
    }
}

} // namespace

void LabelAdapter::SetColor(TColor c) {
    label_->setBackground(ToQColor(c, label_->palette()));
    const bool current = c == rowswap::clYellow;
    SetDescription(label_, current ? QStringLiteral("текущая строка") : QString());
    if (current_ && (current || *current_ == label_)) {
        *current_ = current ? label_ : nullptr;
    }
}

QString LabelAdapter::Text() const {
    return label_->text();
}

void LabelAdapter::SetFontColor(TColor c) {
    label_->setTextColor(ToQColor(c, label_->palette()));
}

PanelAdapter::PanelAdapter(Panel* panel, const QString& who) : panel_(panel), who_(who) {
    Describe();
}

void PanelAdapter::SetColor(TColor c) {
    panel_->setOwnBackground(ToQColor(c, panel_->palette()));
    ValueMark mark = ValueMark::Idle;
    if (c == rowswap::clYellow) {
        mark = ValueMark::Written;
    } else if (c == rowswap::kReadColour) {
        mark = ValueMark::Read;
    }
    // Most steps set most panels back to the colour they have: nothing to describe anew then.
    if (mark != mark_) {
        mark_ = mark;
        Describe();
    }
}

void PanelAdapter::SetCaption(const std::string& text) {
    const QString caption = QString::fromStdString(text);
    if (caption == panel_->caption()) {
        return;
    }
    panel_->setCaption(caption);
    Describe();
}

// The name says the value; the description and the tooltip the value with its mark.
void PanelAdapter::Describe() {
    const QString value = panel_->caption() == QLatin1String(rowswap::Demonstration::kUndefined)
                              ? QStringLiteral("не определено")
                              : panel_->caption();
    const QString name = QStringLiteral("%1: %2").arg(who_, value);
    if (panel_->accessibleName() != name) {
        panel_->setAccessibleName(name);
    }
    const QString described = ValueDescription(who_, panel_->caption(), mark_);
    SetDescription(panel_, described);
    if (panel_->toolTip() != described) {
        panel_->setToolTip(described);
    }
}

void ButtonAdapter::SetEnabled(bool on) {
    button_->setEnabled(on);
}

bool ButtonAdapter::Enabled() const {
    return button_->isEnabled();
}

void TimerAdapter::SetEnabled(bool on) {
    if (on && !timer_->isActive()) {
        if (pendingMs_ > 0) {
            timer_->setInterval(pendingMs_);
            pendingMs_ = 0;
        }
        timer_->start();
    } else if (!on) {
        timer_->stop();
    }
}

bool TimerAdapter::Enabled() const {
    return timer_->isActive();
}

void TimerAdapter::SetIntervalMs(int ms) {
    if (timer_->isActive()) {
        pendingMs_ = ms; // from the next countdown on
    } else {
        timer_->setInterval(ms);
        pendingMs_ = 0;
    }
}

void ProgressAdapter::ShowStep(int step) {
    totalKnown_ = totalKnown_ || step >= steps_;
    const QString text = step <= 0     ? QString()
                         : totalKnown_ ? QStringLiteral("Шаг %1 из %2").arg(step).arg(steps_)
                                       : QStringLiteral("Шаг %1").arg(step);
    if (text != counter_->text()) {
        counter_->setText(text);
        QAccessibleEvent named(counter_, QAccessible::NameChanged); // it is named by its text
        QAccessible::updateAccessibility(&named);
    }
    const QSignalBlocker quiet(timeline_); // showing where the run is, not a jump
    timeline_->setValue(step > 0 ? step : timeline_->minimum());
}

void ProgressAdapter::ShowEnded(int last) {
    ShowStep(0);
    const QSignalBlocker quiet(timeline_);
    timeline_->setValue(last);
}

void ScreenAdapter::Clear() {
    lines_.clear();
    memo_->clear();
}

void ScreenAdapter::Add(const std::string& text) {
    const QString line = QString::fromStdString(text);
    if (lines_.empty()) {
        memo_->setPlainText(line); // the memo's one empty block becomes the first line
    } else {
        memo_->appendPlainText(line);
    }
    lines_.push_back(text);
    ScrollToEnd();
}

int ScreenAdapter::Count() const {
    return static_cast<int>(lines_.size());
}

std::string ScreenAdapter::Strings(int k) const {
    return InRange(k) ? lines_[static_cast<std::size_t>(k)] : std::string();
}

void ScreenAdapter::SetStrings(int k, const std::string& text) {
    if (!InRange(k)) {
        return;
    }
    std::string& old = lines_[static_cast<std::size_t>(k)];
    QTextCursor cursor(memo_->document()->findBlockByNumber(k));
    if (text.size() >= old.size() && text.compare(0, old.size(), old) == 0) {
        // A write continues the line: only the new characters go into the memo.
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QString::fromStdString(text.substr(old.size())));
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromStdString(text));
    }
    old = text;
    ScrollToEnd();
}

void ScreenAdapter::ScrollToEnd() {
    QScrollBar* bar = memo_->verticalScrollBar();
    bar->setValue(bar->maximum());
}
