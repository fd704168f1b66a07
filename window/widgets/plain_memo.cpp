#include "plain_memo.h"

#include <QMimeData>
#include <QTextDocumentFragment>

PlainMemo::PlainMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    // What it shows is written by the program, never typed: no undo history to keep (a screen
    // written anew on every jump would keep every text it ever showed).
    setUndoRedoEnabled(false);
}

QMimeData* PlainMemo::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}
