#pragma once

#include <QTableView>

// A table view whose first columns stay in view while it scrolls sideways: a second view of
// the same model and selection lies over them, showing only those columns and scrolling up
// and down with the first (Qt's "frozen column" example). Keeping a row in view keeps the
// sideways position: a step's row comes into view without the values scrolling back.
class FrozenTableView : public QTableView {
public:
    explicit FrozenTableView(QWidget* parent = nullptr);

    // After setModel: the first `columns` columns stay in view, under `header` (a header of
    // the same kind as this view's, so that both are as tall).
    void Freeze(int columns, QHeaderView* header);
    int FrozenColumns() const { return columns_; }
    QTableView* frozen() const { return frozen_; }
    // The width the frozen columns take.
    int FrozenWidth() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void Place();
    void HideColumns();

    QTableView* frozen_ = nullptr;
    int columns_ = 0;
};
