/*
 * Keeps the first columns in place by laying a second table view over them, on the same model and
 * selection. Freeze builds that view and copies this one's settings once, so the model and the
 * settings must be in place before it is called. From then on signals carry column widths and the
 * vertical position both ways, while HideColumns picks the columns shown and Place fits the
 * overlay to this view. scrollTo and moveCursor correct the sideways position, since the base
 * class knows nothing of the overlay.
 */
#include "frozen_table_view.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenTableView::FrozenTableView(QWidget* parent) : QTableView(parent) {
    // The sideways scroll bar must count in pixels, because scrollTo and moveCursor subtract pixel
    // widths from its value.
    setHorizontalScrollMode(ScrollPerPixel);
}

void FrozenTableView::Freeze(int columns, QHeaderView* header) {
    columns_ = columns;
    frozen_ = new QTableView(this);
    frozen_->setObjectName(objectName() + QStringLiteral("Frozen"));
    frozen_->setHorizontalHeader(header);
    frozen_->setModel(model());
    // Only after setModel, which gives the view a selection model of its own that this shared one
    // replaces.
    frozen_->setSelectionModel(selectionModel());
    // The keys stay with this view: a click on the frozen part moves the current cell here.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFont(font());
    header->setFont(horizontalHeader()->font());
    header->setSectionResizeMode(QHeaderView::Interactive);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setEditTriggers(editTriggers());
    frozen_->setWordWrap(wordWrap());
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setAccessibleName(accessibleName());
    viewport()->stackUnder(frozen_);
    HideColumns();
    // A reset or an insertion can bring in columns the second view has not hidden yet, so the
    // choice is made again.
    connect(model(), &QAbstractItemModel::modelReset, frozen_, [this] { HideColumns(); });
    connect(model(), &QAbstractItemModel::columnsInserted, frozen_, [this] { HideColumns(); });
    // The two width connections do not chase each other: setting a width a section already has
    // emits nothing.
    connect(horizontalHeader(), &QHeaderView::sectionResized, frozen_,
            [this](int logical, int, int size) {
                if (logical < columns_) {
                    frozen_->setColumnWidth(logical, size);
                    Place();
                }
            });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Hiding a section reports it resized to 0, so without this test HideColumns would
        // collapse the later columns of this view as well.
        if (logical < columns_) {
            setColumnWidth(logical, size);
        }
    });
    // Linked both ways, so the wheel over either part moves both; setValue with an unchanged value
    // ends the exchange.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click there is a click here.
    connect(frozen_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        setFocus();
        // The index belongs to the shared model, so it can be passed on as it is.
        emit clicked(index);
    });
    frozen_->show();
    Place();
}

void FrozenTableView::HideColumns() {
    if (!frozen_) {
        return;
    }
    // With its updates off the header does not find where each section lies on the screen as
    // it hides it, which over the tens of thousands of columns of a large memory took seconds.
    QHeaderView* header = frozen_->horizontalHeader();
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (int c = 0; c < model()->columnCount(); ++c) {
        frozen_->setColumnHidden(c, c >= columns_);
        if (c < columns_) {
            frozen_->setColumnWidth(c, columnWidth(c));
        }
    }
    header->setUpdatesEnabled(updates);
    Place();
}

int FrozenTableView::FrozenWidth() const {
    int width = 0;
    // The model may have fewer columns than were asked to be frozen.
    for (int c = 0; c < columns_ && model() && c < model()->columnCount(); ++c) {
        width += columnWidth(c);
    }
    return width;
}

void FrozenTableView::Place() {
    // Resizes and geometry updates can arrive before Freeze has made the second view.
    if (!frozen_) {
        return;
    }
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts right of the row header and at the top inside the frame, covering the column header
    // as well as the cells, so that rows line up across both views.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth() + 2,
                         viewport()->height() + horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    Place();
}

void FrozenTableView::updateGeometries() {
    QTableView::updateGeometries();
    Place();
}

void FrozenTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!frozen_ || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // Read before the base class scrolls, which may move sideways too.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < columns_) {
        // Always in view: only the rows move.
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // Not under the frozen columns.
    const int hidden = FrozenWidth() - columnViewportPosition(index.column());
    // With 100 pixels frozen and the column starting at 60, 40 of it lie hidden; scrolling back by
    // 40 puts its left edge at 100.
    if (hidden > 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
}

QModelIndex FrozenTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Moving left can land on a column that is inside the viewport yet under the overlay. An
    // invalid index has column -1 and fails this test.
    if (frozen_ && action == MoveLeft && current.column() >= columns_) {
        const int hidden = FrozenWidth() - columnViewportPosition(current.column());
        if (hidden > 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
        }
    }
    return current;
}
