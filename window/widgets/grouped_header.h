#pragma once

#include <QHeaderView>

// A table's column header in two tiers: columns that belong to one array carry the array's name
// once, over all of them, and each its own indices below; other columns take both tiers. The
// model says which columns go together through three header roles (the group's name, its first
// and its last column), given as constructor arguments.
class GroupedHeader : public QHeaderView {
    Q_OBJECT

public:
    GroupedHeader(int groupRole, int firstRole, int lastRole, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void PaintPart(QPainter* painter, const QRect& rect, const QRect& clip, const QString& text,
                   int logicalIndex) const;

    int groupRole_;
    int firstRole_;
    int lastRole_;
};
