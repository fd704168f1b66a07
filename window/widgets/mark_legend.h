#pragma once

#include <QWidget>

// A one-line key to the memory view's marks: a yellow box «записано», an orange one
// «прочитано», and «?!» «нет значения», drawn in the window's font.
class MarkLegend : public QWidget {
    Q_OBJECT

public:
    MarkLegend(QWidget* parent, const QString& objectName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        QColor fill; // the box's background
        QString inBox;
        QString words;
    };
    QList<Entry> entries() const;
    int boxWidth() const;
};
