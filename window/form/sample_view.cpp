/*
 * Paints the sample's run step by step on controls made elsewhere. A frame becomes a picture,
 * Paint compares it with shown_, the picture painted last, and sets what differs; then the listing
 * scrolls, the screen text is brought up to date and the sentence goes to the announcer. The
 * guessing marks are laid over the panels without touching shown_, and asked_ remembers where, so
 * that the real values can be put back.
 */
#include "sample_view.h"

#include "announcer.h"
#include "mark_words.h"
#include "palette.h"
#include "panel.h"
#include "sample_picture.h"
#include "step_text.h"
#include "text_label.h"
#include "vocabulary.h"

#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace {

// Every step resets the marks of all lines and cells; only a real change is worth an
// accessibility event.
void SetDescription(QWidget* w, const QString& description) {
    if (w->accessibleDescription() != description) {
        w->setAccessibleDescription(description);
    }
}

} // namespace

// Both references are kept, so the run and the announcer must outlive the view. The idle picture
// goes through Paint alone: nothing is announced or scrolled for it.
SampleView::SampleView(const rowswap::SampleRun& run, Controls controls, Announcer& announcer)
    : run_(run), c_(std::move(controls)), announcer_(announcer), screen_(c_.screen) {
    const auto& names = rowswap::SampleValueNames();
    for (std::size_t k = 0; k < names.size(); ++k) {
        who_[k] = QString::fromStdString(names[k]);
    }
    Paint(rowswap::PictureOf(run_.Idle()));
}

void SampleView::FollowCurrentLine() {
    const auto n = static_cast<std::size_t>(shown_.line);
    if (following_ && n >= 1 && n <= c_.lines.size()) {
        c_.listing->ensureWidgetVisible(c_.lines[n - 1], 0, 0);
    }
}

void SampleView::Show(const rowswap::SampleFrame& frame) {
    const rowswap::StepPicture picture = rowswap::PictureOf(frame);
    // Paint comes first because FollowCurrentLine reads the line from shown_.
    Paint(picture);
    FollowCurrentLine();
    screen_.ShowLines(picture.screen);
    announcer_.Collect(QString::fromStdString(picture.sentence));
}

void SampleView::Paint(const rowswap::StepPicture& picture) {
    for (std::size_t k = 0; k < c_.lines.size() && k < picture.lines.size(); ++k) {
        TextLabel* label = c_.lines[k];
        const int n = static_cast<int>(k) + 1;
        const bool current = picture.line == n;
        if (!painted_ || current != (shown_.line == n)) {
            label->setBackground(ToQColor(rowswap::LineBackground(current), label->palette()));
            SetDescription(label, current ? QStringLiteral("текущая строка") : QString());
        }
        if (!painted_ || picture.lines[k] != shown_.lines[k]) {
            label->setTextColor(ToQColor(rowswap::LineText(picture.lines[k]), label->palette()));
        }
    }
    // These panels show «?», which shown_ knows nothing of. An unchanged value would be skipped as
    // already shown, so they are repainted in full.
    const std::vector<std::size_t> asked = std::exchange(asked_, {});
    for (const rowswap::StepPicture::Value& value : picture.values) {
        const std::size_t k = value.index;
        const bool repaint = std::find(asked.begin(), asked.end(), k) != asked.end();
        // Looks up the old value by index, so a picture must hold the value with index k at
        // position k.
        ShowValue(value, painted_ ? &shown_.values[k] : nullptr, repaint);
    }
    // Replaced after the comparisons, which need the old picture.
    shown_.line = picture.line;
    shown_.lines = picture.lines;
    shown_.values = picture.values;
    painted_ = true;
}

// Follows the order of who_: 0 to 2 are i, j and t, and 7 is cells[4].
Panel* SampleView::PanelOf(std::size_t k) const {
    return k < 3 ? c_.variables[k] : c_.cells[k - 3];
}

// The caption says the value, the background its mark; the accessible name says the value with
// its mark as every memory names its cells, the description and the tooltip the value with its
// mark in words.
void SampleView::ShowValue(const rowswap::StepPicture::Value& value,
                           const rowswap::StepPicture::Value* before, bool repaint) {
    // True whenever `before` is null, so the tests below never dereference a null pointer.
    const bool all = before == nullptr || repaint;
    if (!all && value == *before) {
        return;
    }
    Panel* panel = PanelOf(value.index);
    const QString& who = who_[value.index];
    const QString caption = QString::fromStdString(value.text);
    if (all || value.text != before->text) {
        panel->setCaption(caption);
    }
    if (all || value.mark != before->mark) {
        panel->setOwnBackground(ToQColor(rowswap::MarkBackground(value.mark), panel->palette()));
    }
    const QString name =
        QString::fromStdString(rowswap::ValueName(value.who, value.text, value.mark));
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
    // Takes back the marks of an earlier question, which would otherwise stay once asked_ fills
    // anew.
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
        // The value is compared with itself, so without the forced repaint nothing would be set.
        ShowValue(shown_.values[k], &shown_.values[k], true);
    }
}
