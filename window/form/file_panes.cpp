/*
 * Shows the files a run has opened as panes side by side, for whatever step is asked for, forwards
 * or back. ShowRun takes a share of the trace's records and lays out one empty slot per opening.
 * ShowStep then makes panes as they are first needed, hides those the step does not show, and
 * fills the others as typed records, text being written or text being read. A slot's index is its
 * opening's index, which leads the save buttons and the lookups by name back to the records. Save
 * cuts the file at the step ShowStep last kept in shown_.
 */
#include "file_panes.h"

#include "source.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace rowswap::pascal;

namespace {

constexpr auto kNone = static_cast<std::size_t>(-1);

// The program's bytes as the pane shows them: one character a byte, so that a place in the
// file is the same place in the pane's text.
QString Shown(std::string_view bytes) {
    return QString::fromStdString(LettersText(bytes));
}

} // namespace

void MarkInputPlace(QPlainTextEdit& box, std::size_t place) {
    // The document counts one closing separator beyond its text, hence the minus one. The place is
    // clamped before it is narrowed to int, so one past the end, even npos, greys the whole text.
    const int length = box.document()->characterCount() - 1;
    const int at = static_cast<int>(std::min<std::size_t>(place, static_cast<std::size_t>(length)));
    QList<QTextEdit::ExtraSelection> marks;
    QTextEdit::ExtraSelection read;
    read.cursor = QTextCursor(box.document());
    // A new cursor has its anchor at 0, so keeping the anchor selects everything before the place.
    read.cursor.setPosition(at, QTextCursor::KeepAnchor);
    read.format.setForeground(QColor(0x90, 0x90, 0x90));
    read.format.setBackground(QColor(0xEE, 0xEE, 0xEE));
    marks << read;
    // At the end of the text or of a line there is no letter to colour, so only the grey part is
    // marked. In "12" and "7" on two lines, place 2 is the line end and gets no mark; place 3
    // marks the 7.
    if (at < length && box.document()->characterAt(at) != QChar::ParagraphSeparator) {
        QTextEdit::ExtraSelection next;
        next.cursor = QTextCursor(box.document());
        next.cursor.setPosition(at);
        next.cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        next.format.setBackground(QColor(0xFF, 0xE0, 0x60));
        next.format.setFontWeight(QFont::Bold);
        marks << next;
    }
    box.setExtraSelections(marks);
    QTextCursor cursor(box.document());
    cursor.setPosition(at);
    box.setTextCursor(cursor);
    box.ensureCursorVisible();
}

// The pointers do not own: the box belongs to FilePanes and the other widgets to the box, so
// freeing a Pane deletes no widget. `save` stays null for a plain text file that is only read.
struct FilePanes::Pane {
    QWidget* box = nullptr;
    QLabel* caption = nullptr;
    QPlainTextEdit* text = nullptr;
    QPushButton* save = nullptr;
    std::size_t end = 0;     // the text's length shown (written), or the read place
    bool filled = false;     // the text is set (read) or holds `end` bytes (written)
    std::size_t opening = 0; // into FileRecords::openings
};

FilePanes::FilePanes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilePanes"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);
    askSavePath = [this](const QString& name) {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Сохранить файл"), name,
            QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    };
    hide();
}

// Defined here, where Pane is complete, because the vector of unique_ptr<Pane> cannot be destroyed
// in the header.
FilePanes::~FilePanes() = default;

void FilePanes::Clear() {
    panes_.clear(); // their widgets go with them
    // Deleting each direct child, a pane's box, takes its caption, text and button along and
    // removes it from the row. The row layout is not a widget, so it stays for the next run.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete w;
    }
    files_.reset();
    shown_ = kNone;
}

// Leaves the slots null and shown_ at npos: nothing appears until ShowStep is called.
void FilePanes::ShowRun(const Trace& trace) {
    Clear();
    files_ = trace.files;
    if (files_) {
        panes_.resize(files_->openings.size());
    }
}

void FilePanes::ShowStep(std::size_t k) {
    shown_ = k;
    if (!files_) {
        return;
    }
    // Holds indices into `openings`, the same numbers that index panes_.
    const std::vector<std::size_t> shown = files_->ShownAfter(k);
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const bool visible = std::find(shown.begin(), shown.end(), i) != shown.end();
        if (!visible) {
            if (panes_[i]) {
                panes_[i]->box->hide();
            }
            continue;
        }
        const FileOpening& o = files_->openings[i];
        // A pane once made is kept and only hidden, so going back and forth does not rebuild it.
        // New panes are added at the right, so their order is that of first showing, which after a
        // jump can differ from the order of opening.
        if (!panes_[i]) {
            auto p = std::make_unique<Pane>();
            p->opening = i;
            p->box = new QWidget(this);
            p->box->setObjectName(QStringLiteral("FilePane"));
            auto* column = new QVBoxLayout(p->box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            p->caption = new QLabel(p->box);
            p->caption->setWordWrap(true);
            QFont captionFont = p->caption->font();
            captionFont.setPixelSize(15);
            p->caption->setFont(captionFont);
            p->text = new QPlainTextEdit(p->box);
            p->text->setReadOnly(true);
            // Must follow setReadOnly, which sets interaction flags of its own. The keyboard flag
            // lets the text be walked and selected without a mouse.
            p->text->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
            p->text->setLineWrapMode(QPlainTextEdit::NoWrap);
            p->text->setCursorWidth(2);
            QFont textFont = font();
            textFont.setFamily(QStringLiteral("monospace"));
            textFont.setStyleHint(QFont::Monospace);
            textFont.setPixelSize(16);
            p->text->setFont(textFont);
            p->text->setAccessibleName(
                QStringLiteral("Файл %1").arg(QString::fromStdString(o.name)));
            column->addWidget(p->caption);
            column->addWidget(p->text, 1);
            if (o.Writing() || o.layout) {
                p->save = new QPushButton(QStringLiteral("Сохранить файл…"), p->box);
                p->save->setAccessibleDescription(
                    QStringLiteral("Сохранить то, что программа записала в файл %1 к этому шагу")
                        .arg(QString::fromStdString(o.name)));
                // Captures the index rather than the pane or the opening; Save checks it against
                // the records of the run it finds.
                connect(p->save, &QPushButton::clicked, this, [this, i] { Save(i); });
                column->addWidget(p->save);
            }
            static_cast<QHBoxLayout*>(layout())->addWidget(p->box, 1);
            panes_[i] = std::move(p);
        }
        Pane& p = *panes_[i];
        p.box->show();
        const std::size_t end = o.EndAfter(k);
        const bool closed = o.ClosedAfter(k);
        const QString name = QString::fromStdString(o.name);
        if (o.layout) { // a typed file: its records as a list, the current one marked
            const std::string bytes = o.BytesAfter(k);
            // Offsets are in bytes and the caption counts records, so the record size must not be
            // zero. With records of 8 bytes, an end of 16 in 40 bytes reads as record 2 of 5,
            // counted from 0.
            const std::size_t size = o.layout->Size();
            QStringList lines;
            // A closed file has no current record, so an index that no record can have is passed.
            for (const std::string& line : RecordLines(
                     *o.layout, bytes, closed ? static_cast<std::size_t>(-1) : end / size)) {
                lines << QString::fromStdString(line);
            }
            p.text->setPlainText(lines.join(QLatin1Char('\n')));
            p.filled = false;
            const QString state = closed ? QStringLiteral("закрыт")
                                         : QStringLiteral("запись %1 из %2")
                                               .arg(static_cast<qulonglong>(end / size))
                                               .arg(static_cast<qulonglong>(bytes.size() / size));
            p.caption->setText(name + QLatin1Char('\n') + state);
            p.text->setAccessibleDescription(QStringLiteral("Типизированный файл, ") + state);
            continue;
        }
        if (o.Writing()) {
            // What it holds so far: added to when the run goes on, cut when it goes back.
            if (!p.filled || end < p.end) {
                p.text->setPlainText(Shown(std::string_view(o.text).substr(0, end)));
            } else if (end > p.end) {
                QTextCursor c(p.text->document());
                c.movePosition(QTextCursor::End);
                c.insertText(Shown(std::string_view(o.text).substr(p.end, end - p.end)));
            }
            p.filled = true;
            p.end = end;
            QTextCursor c(p.text->document());
            c.movePosition(QTextCursor::End);
            p.text->setTextCursor(c);
            p.text->ensureCursorVisible();
            // The name above, the state below: every pane's caption two lines high.
            p.caption->setText(QStringLiteral("%1\n%2").arg(
                name, closed ? QStringLiteral("записан, закрыт")
                             : (o.mode == FileOpening::Mode::Append ? QStringLiteral("дописывается")
                                                                    : QStringLiteral("запись"))));
            p.text->setAccessibleDescription(
                QStringLiteral("Записано %1 символов").arg(static_cast<qulonglong>(end)));
            continue;
        }
        // The whole text is there from the start and does not depend on the step, so it is set
        // once; later steps move only the marks.
        if (!p.filled) {
            p.text->setPlainText(Shown(o.text));
            p.filled = true;
        }
        p.end = end;
        MarkInputPlace(*p.text, end);
        const std::size_t line = LineAt(o.text, end);
        // A read that stops before a line end leaves it to the next read: said, as the mark
        // cannot stand on a line end.
        QString state = QStringLiteral("чтение, строка %1").arg(static_cast<qulonglong>(line));
        // The order matters: closed wins over any place, and the end-of-file test must come before
        // o.text[end] is read. For "5\n7", an end of 1 adds the note about the line end and an end
        // of 3 says end of file.
        if (closed) {
            state = QStringLiteral("прочитан, закрыт");
        } else if (end >= o.text.size()) {
            state = QStringLiteral("чтение: конец файла");
        } else if (o.text[end] == '\n') {
            state += QStringLiteral(", перед концом строки");
        }
        p.caption->setText(name + QLatin1Char('\n') + state);
        p.text->setAccessibleDescription(QStringLiteral("Прочитано %1 символов из %2")
                                             .arg(static_cast<qulonglong>(end))
                                             .arg(static_cast<qulonglong>(o.text.size())));
    }
}

QStringList FilePanes::Names() const {
    QStringList names;
    for (const auto& p : panes_) {
        // isHidden asks about the box alone. isVisible would also be false while the panes or
        // their window are not shown.
        if (p && !p->box->isHidden()) {
            names << QString::fromStdString(files_->openings[p->opening].name);
        }
    }
    return names;
}

namespace {
// A template because Pane is private to FilePanes and cannot be named here; the type is deduced
// from the vector. When a file is opened more than once, the first opening with a pane on show is
// found. `files` may be null only while there are no panes, and Clear empties both together.
template <typename P>
P* Find(const std::vector<std::unique_ptr<P>>& panes, const FileRecords* files,
        const QString& name) {
    for (const auto& p : panes) {
        if (p && !p->box->isHidden() &&
            QString::fromStdString(files->openings[p->opening].name) == name) {
            return p.get();
        }
    }
    return nullptr;
}
} // namespace

QPlainTextEdit* FilePanes::Text(const QString& name) const {
    const Pane* p = Find(panes_, files_.get(), name);
    return p ? p->text : nullptr;
}

QLabel* FilePanes::Caption(const QString& name) const {
    const Pane* p = Find(panes_, files_.get(), name);
    return p ? p->caption : nullptr;
}

QPushButton* FilePanes::SaveButton(const QString& name) const {
    const Pane* p = Find(panes_, files_.get(), name);
    return p ? p->save : nullptr;
}

// Gives -1 both for a file being written and for a name with no pane on show.
int FilePanes::ReadPosition(const QString& name) const {
    const Pane* p = Find(panes_, files_.get(), name);
    if (!p || files_->openings[p->opening].Writing()) {
        return -1;
    }
    return static_cast<int>(p->end);
}

void FilePanes::Save(std::size_t opening) {
    if (!files_ || opening >= files_->openings.size()) {
        return;
    }
    const FileOpening& o = files_->openings[opening];
    const QString path = askSavePath(QString::fromStdString(o.name));
    // Cleared before the path is looked at, so declining the dialog does not leave an earlier
    // failure standing.
    lastSaveError.clear();
    if (path.isEmpty()) {
        return;
    }
    // What the pane shows: the file as it is at the step shown.
    std::string bytes;
    // A typed file is saved as its record bytes, not as the list the pane shows; a text file is
    // cut where its pane stands at this step.
    if (o.layout) {
        bytes = o.BytesAfter(shown_);
    } else {
        AppendLetters(bytes, std::string_view(o.text).substr(0, o.EndAfter(shown_)));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. The tests run
    // in order, so a failed open or a short write never reaches commit and an existing file keeps
    // its contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        lastSaveError = QStringLiteral("Файл %1 не сохранён: %2").arg(path, file.errorString());
        if (onSaveError) {
            onSaveError(lastSaveError);
        }
    }
}
