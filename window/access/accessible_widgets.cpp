#include "accessible_widgets.h"

#include "announcer.h"
#include "panel.h"
#include "text_label.h"

#include <QAccessibleWidget>

namespace {

class AccessibleTextLabel : public QAccessibleWidget {
public:
    explicit AccessibleTextLabel(TextLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            s = static_cast<TextLabel*>(widget())->text().trimmed();
        }
        return s;
    }

    // The memory view's captions are disabled only so that they take no input; they are plain
    // text to read, not controls that are out of use.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = false;
        return s;
    }
};

class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(Panel* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QAccessible::Role role() const override {
        // A panel with a caption shows a value; the others only group what lies on them.
        return static_cast<Panel*>(widget())->caption().isEmpty() ? QAccessible::Grouping
                                                                  : QAccessible::StaticText;
    }
};

// Carries each step's announcement; shown anew for every step.
class AccessibleAnnouncement : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncement(QWidget* box)
        : QAccessibleWidget(box, QAccessible::Notification) {}
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1")) {
        // A top-level window, named by its title (a plain widget would be a "filler").
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String("AnnouncementBox")) {
        return new AccessibleAnnouncement(static_cast<AnnouncementBox*>(object));
    }
    if (className == QLatin1String("TextLabel")) {
        return new AccessibleTextLabel(static_cast<TextLabel*>(object));
    }
    if (className == QLatin1String("Panel")) {
        return new AccessiblePanel(static_cast<Panel*>(object));
    }
    return nullptr;
}

} // namespace

void InstallAccessibleWidgets() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
}
