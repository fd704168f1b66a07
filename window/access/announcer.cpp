#include "announcer.h"

#include <QAccessible>
#include <QStringList>

AnnouncementBox::AnnouncementBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StepAnnouncement"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

void Announcer::Collect(const QString& sentence) {
    text_ = sentence;
}

void Announcer::Discard() {
    text_.clear();
}

QString Announcer::Flush() {
    const QString text = text_;
    Discard();
    if (!text.isEmpty()) {
        Say(text);
    }
    return text;
}

void Announcer::Say(const QString& text) {
    box_->setAccessibleName(text);
    // A screen reader speaks a notification when it is shown; Orca, for one, ignores changes of
    // name on an object that does not have the focus.
    QAccessibleEvent shown(box_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
