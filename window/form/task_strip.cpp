/*
 * Shows one of two task lines in the strip, the sample's fixed one or a program's, and sets the
 * strip's height to suit. The sample's line is made in the constructor, the program's with its
 * dialect menu on the first call of ShowProgramTask. The whole program text is kept in
 * `programText_`, which Refit fits again and Shown consults to pick the line to report;
 * ShowSampleTask empties it, after which Refit does nothing.
 */
#include "task_strip.h"

#include "announcer.h"
#include "appearance.h"
#include "dock_layout.h"
#include "text_label.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>

using rowswap::pascal::DialectChoice;

namespace {

// The strip's height is set through its parent's layout, so the parent must already have a
// DockLayout when a task is shown.
DockLayout* DockOf(QWidget* w) {
    return qobject_cast<DockLayout*>(w->parentWidget()->layout());
}

} // namespace

TaskStrip::TaskStrip(QWidget* tab) : Panel(tab, QStringLiteral("Panel7")) {
    announcementBox_ = new AnnouncementBox(this);
    sampleLine_ = new TextLabel(this, QStringLiteral("Label4"),
                                QStringLiteral("Задание: обменять первую и третью строку этого "
                                               "массива."));
    sampleLine_->setAlignment(Qt::AlignHCenter);
    (new DockLayout(this))->addDocked(sampleLine_, DockLayout::Dock::Client);
}

void TaskStrip::CreateProgramLine(DialectChoice chosen) {
    programLine_ = new QLabel(this);
    programLine_->setObjectName(QStringLiteral("ProgramTask"));
    programLine_->setWordWrap(true);
    programLine_->setAlignment(Qt::AlignCenter);
    programLine_->setTextFormat(Qt::PlainText);
    // The dialect a program is read in, chosen by hand: its own marks, or one of the two.
    programLine_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The group is exclusive, so checking one dialect unchecks the others.
    auto* dialects = new QActionGroup(programLine_);
    for (const auto& [choice, name] :
         {std::pair{DialectChoice::Auto, "Диалект: по самой программе"},
          std::pair{DialectChoice::FreePascal, "Диалект: Free Pascal"},
          std::pair{DialectChoice::Abc, "Диалект: PascalABC.NET"}}) {
        auto* action = new QAction(QString::fromUtf8(name), dialects);
        action->setObjectName(choice == DialectChoice::Auto         ? "DialectAuto"
                              : choice == DialectChoice::FreePascal ? "DialectFpc"
                                                                    : "DialectAbc");
        action->setCheckable(true);
        // Setting the check from code does not emit `triggered`, so `onDialect` hears only a
        // choice made on the menu.
        action->setChecked(choice == chosen);
        connect(action, &QAction::triggered, this, [this, choice = choice] {
            if (onDialect) {
                onDialect(choice);
            }
        });
        programLine_->addAction(action);
    }
    static_cast<DockLayout*>(layout())->addDocked(programLine_, DockLayout::Dock::Client);
}

void TaskStrip::ShowProgramTask(const QString& text, DialectChoice chosen) {
    // Refit passes `programText_` itself, so `text` may be this very member: changing it further
    // down would change `text` too.
    programText_ = text;
    // `chosen` counts only here, when the menu is made; later calls leave the checks as they are.
    if (!programLine_) {
        CreateProgramLine(chosen);
    }
    QFont font = sampleLine_->font();
    font.setPixelSize(kLegibleLetters);
    font.setBold(true);
    programLine_->setFont(font);
    const QFontMetrics fm(font);
    // At least 1, so that a strip not yet given its width still measures against a valid
    // rectangle.
    const int room = qMax(1, width() - 8);
    const auto lines = [&](const QString& t) {
        return fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, t).height() /
               qMax(1, fm.lineSpacing());
    };
    QString shown = text;
    if (lines(shown) > 2) {
        // The longest start of it that ends in «…» on two lines.
        int lo = 0, hi = int(text.size());
        // A start of `lo` letters fits (or is empty) and `hi` is too long. With 5 letters of which
        // 2 fit, mid 2 moves `lo` to 2, mid 3 moves `hi` to 3, and the search stops at 2.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (lines(text.left(mid).trimmed() + QStringLiteral("…")) <= 2 ? lo : hi) = mid;
        }
        shown = text.left(lo).trimmed() + QStringLiteral("…");
    }
    const bool two = lines(shown) > 1;
    // With a line spacing of 20, two lines take 46 pixels.
    DockOf(this)->setExtent(this, two ? 2 * fm.lineSpacing() + 6 : kSampleHeight);
    sampleLine_->hide();
    programLine_->setText(shown);
    // An empty tooltip clears one left by an earlier, shortened task.
    programLine_->setToolTip(shown == text ? QString() : text);
    programLine_->setAccessibleName(text);
    programLine_->show();
}

void TaskStrip::ShowSampleTask() {
    DockOf(this)->setExtent(this, kSampleHeight);
    if (programLine_) {
        programLine_->hide();
    }
    sampleLine_->show();
    programText_.clear();
}

void TaskStrip::Refit() {
    if (!programText_.isEmpty()) {
        ShowProgramTask(programText_, DialectChoice::Auto); // the menu is made by now
    }
}

QString TaskStrip::Shown() const {
    return programText_.isEmpty() || !programLine_ ? sampleLine_->text() : programLine_->text();
}
