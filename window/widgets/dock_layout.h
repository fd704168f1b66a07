#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>

// Docks children to the edges of their parent in the order they were added: each docked child
// takes a strip off the remaining area (top, bottom or left), and a Client child takes
// what is left. A strip's thickness is the extent given when it was added, or, with none, the
// child's size hint. Children that are not added keep the position they were given.
class DockLayout : public QLayout {
    Q_OBJECT

public:
    enum class Dock { Top, Bottom, Left, Client };

    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    void addDocked(QWidget* w, Dock dock, int extent = -1, QMargins margins = {});
    // A docked child's strip made thicker or thinner (a splitter moved); -1 for a child not
    // docked here.
    void setExtent(QWidget* w, int extent);
    int extent(QWidget* w) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Dock dock;
        int extent;
        QMargins margins;
    };
    QList<Entry> entries_;
};
