// What assistive technology learns of the memory view: each cell's name and description, and
// the view's cells as its accessible children.
#include "memory_view_parts.h"
#include "step_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

// ---- Names ----------------------------------------------------------------------------------

QString MemoryView::indexText(int cell) const {
    // A cell outside every variable gives an empty string, which cellName and cellDescription take
    // as "no such cell".
    const int v = varOf(cell);
    if (v < 0) {
        return QString();
    }
    const Variable& var = vars_[v];
    const int k = cell - var.firstCell;
    if (!var.fields.isEmpty()) { // p.mark, a[2].marks[3]
        // Records are stored field after field: with 3 fields, k = 7 is element 7 / 3 = 2, field 7
        // % 3 = 1.
        const int size = int(var.fields.size());
        const QString element =
            var.elementDims == 0 ? var.name
                                 : var.name + QStringLiteral("[%1]").arg(RowCaption(var, k / size));
        return element + QLatin1Char('.') + var.fields.value(k % size);
    }
    switch (var.dimensions) {
    case 0:
        return var.name;
    case 1:
        return QStringLiteral("%1[%2]").arg(var.name, IndexLabel(var, 0, var.low[0] + k));
    default: {
        // Grids are stored row by row: with both lows 1 and 4 columns, k = 6 has indices 1 + 6 / 4
        // = 2 and 1 + 6 % 4 = 3. The floor of 1 keeps an empty extent from dividing by zero.
        const int cols = qMax(1, Extent(var, 1));
        return QStringLiteral("%1[%2, %3]")
            .arg(var.name, IndexLabel(var, 0, var.low[0] + k / cols),
                 IndexLabel(var, 1, var.low[1] + k % cols));
    }
    }
}

QString MemoryView::cellFullText(int cell) const {
    // An empty or absent entry in fulls_ means that texts_ already holds all there is to say.
    const QString full = fulls_.value(cell);
    return full.isEmpty() ? texts_.value(cell) : full;
}

bool MemoryView::allShownWhole() const {
    const QFontMetrics fm(layout_.m.cellFont);
    for (int cell = 0; cell < cellCount(); ++cell) {
        // A null rectangle is a cell the layout has no place for, so it counts as not shown whole.
        // With no cells at all the answer is true.
        const QRect r = cellRect(cell);
        if (r.isNull() || fm.horizontalAdvance(texts_[cell]) > r.width() - 4) {
            return false;
        }
    }
    return true;
}

QString MemoryView::cellName(int cell) const {
    const QString who = indexText(cell);
    if (who.isEmpty()) {
        return QString();
    }
    // The part number counts only while the cell is marked; on an idle cell the whole value is
    // named, whatever parts_ holds. Zero also means the whole value.
    const int number = marks_[cell] != Mark::Idle ? parts_.value(cell).number : 0;
    if (number > 0) { // one character of a string
        // The number is put into the suffix alone, before joining, so a "%1" inside the value's
        // own text stays as it is.
        return who + QStringLiteral(": ") + cellFullText(cell) +
               (marks_[cell] == Mark::Written ? QStringLiteral(", записан символ %1")
                                              : QStringLiteral(", прочитан символ %1"))
                   .arg(number);
    }
    // As every memory names its values, the sample's too.
    return QString::fromStdString(rowswap::ValueName(
        who.toStdString(), cellFullText(cell).toStdString(), AsValueMark(marks_[cell])));
}

QString MemoryView::cellDescription(int cell) const {
    const QString who = indexText(cell);
    if (who.isEmpty()) {
        return QString();
    }
    return ValueDescription(who, cellFullText(cell), AsValueMark(marks_[cell]));
}

// ---- Accessibility --------------------------------------------------------------------------

namespace {

// One cell: a child of the view without an object of its own.
class AccessibleMemoryCell : public QAccessibleInterface {
public:
    AccessibleMemoryCell(MemoryView* view, int cell)
        : view_(view), cell_(cell), generation_(view->generation()) {}

    MemoryView* view() const { return view_; }
    int cell() const { return cell_; }

    bool isValid() const override {
        // After a new generation the same index may mean another cell, so an interface made
        // earlier turns invalid for good instead of describing the wrong value. No lower bound is
        // checked here: child() makes cells only from indices of 0 and up.
        return view_ && view_->generation() == generation_ && cell_ < view_->cellCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return QString();
        }
        return t == QAccessible::Name          ? view_->cellName(cell_)
               : t == QAccessible::Description ? view_->cellDescription(cell_)
                                               : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        const QRect r = view_->cellRect(cell_);
        // cellRect answers in viewport coordinates with scrolling already applied, while
        // accessibility wants screen coordinates.
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        s.invisible = !view_->isVisible();
        // Scrolled-out cells remain children and are only flagged; a cell without a place has a
        // null rectangle and is flagged too.
        s.offscreen = !view_->cellRect(cell_).intersects(view_->viewport()->rect());
        return s;
    }

private:
    // Clears itself when the view is destroyed, so a cell still held by a client answers as
    // invalid rather than reaching a dead widget.
    QPointer<MemoryView> view_;
    int cell_;
    int generation_;
};

// The view: its children are its cells, in the order of the memory.
class AccessibleMemoryView : public QAccessibleWidget {
public:
    explicit AccessibleMemoryView(MemoryView* view)
        : QAccessibleWidget(view, QAccessible::Grouping), generation_(view->generation()) {}
    ~AccessibleMemoryView() override { forget(); }

    int childCount() const override { return view() ? view()->cellCount() : 0; }

    QAccessibleInterface* child(int index) const override {
        MemoryView* v = view();
        if (!v || index < 0 || index >= v->cellCount()) {
            return nullptr;
        }
        // This must come before the lookup: a cached cell of the old generation would be handed
        // out again though its isValid() is false.
        if (generation_ != v->generation()) {
            forget();
            generation_ = v->generation();
        }
        if (auto it = ids_.constFind(index); it != ids_.constEnd()) {
            // The id may no longer lead to an interface; then a new cell is made and its id
            // replaces the old one under the same index.
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it)) {
                return known;
            }
        }
        auto* cell = new AccessibleMemoryCell(v, index);
        // Registering hands the cell to Qt's accessibility cache, which owns it from here on;
        // forget() releases it through its id.
        ids_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // A null child, another kind of interface, a cell of another view and an outdated cell all
        // give -1.
        const auto* cell = dynamic_cast<const AccessibleMemoryCell*>(child);
        return cell && cell->view() == view() && cell->isValid() ? cell->cell() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        MemoryView* v = view();
        if (!v) {
            return nullptr;
        }
        // cellAt expects viewport coordinates and also gives -1 where a grid's headers cover the
        // cell.
        const int cell = v->cellAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
        return cell >= 0 ? child(cell) : nullptr;
    }

private:
    MemoryView* view() const { return static_cast<MemoryView*>(widget()); }

    // The cells of an earlier layout are of no use any more.
    void forget() const {
        // The map is emptied before the interfaces are deleted, so it never holds the id of a
        // deleted cell.
        const auto ids = ids_;
        ids_.clear();
        for (QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // Mutable because child() is const in Qt's interface, yet fills this cache and renews the
    // generation.
    mutable QHash<int, QAccessible::Id> ids_;
    mutable int generation_;
};

QAccessibleInterface* MemoryViewFactory(const QString& className, QObject* object) {
    // The class name is what makes the cast below valid, so it must match the name in the view's
    // meta-object. For other classes null lets Qt go on looking.
    if (className == QLatin1String("MemoryView") && object && object->isWidgetType()) {
        return new AccessibleMemoryView(static_cast<MemoryView*>(object));
    }
    return nullptr;
}

} // namespace

void InstallMemoryViewAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(MemoryViewFactory);
        installed = true;
    }
}
