#pragma once

#include <QPlainTextEdit>

// A memo of plain text lines: what is copied from it is plain text only, as from a plain text
// memo, so that pasting never turns every line into a paragraph of rich text or Markdown.
class PlainMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    PlainMemo(QWidget* parent, const QString& name);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
