/*
 * Gives the clipboard the selection as plain text alone, in place of the rich formats
 * QPlainTextEdit would add.
 */
#include "plain_memo.h"

#include <QMimeData>
#include <QTextDocumentFragment>

PlainMemo::PlainMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
}

QMimeData* PlainMemo::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}
