/*
 * Supplies Qt accessibility interfaces for two widget classes, so that names and roles follow what
 * each widget currently shows. InstallAccessibleWidgets registers Factory once, and Qt then calls
 * it with a class name and an object. The interfaces keep no copy of text or caption; they read
 * the widget at each query.
 */
#include "accessible_widgets.h"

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
        // A name set explicitly on the label wins; the visible text stands in only when there is
        // none.
        if (t == QAccessible::Name && s.isEmpty()) {
            s = static_cast<TextLabel*>(widget())->text().trimmed();
        }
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

// The exact class name is what justifies each static_cast; a null result lets Qt look elsewhere.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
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
