#pragma once

#include "text_files.h"
#include "trace.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class QPlainTextEdit;

// Greys what has been read of a text shown in `box` (a file's pane, the input data) up to
// `place`, marks the character the next read takes and puts the cursor there.
void MarkInputPlace(QPlainTextEdit& box, std::size_t place);

// The text files a program's run has opened, beside its screen: a small pane for each, named by
// the file. A file being read shows its text with what has been read so far greyed and the
// place the next read starts marked; a file being written shows what it holds so far, and can
// be saved by the user (the run itself never writes to the disk). Every pane shows the step
// the run shows, so Back shows a file as it was.
class FilePanes : public QWidget {
    Q_OBJECT

public:
    explicit FilePanes(QWidget* parent);
    ~FilePanes() override;

    // A new run: its files (none: the panes go).
    void ShowRun(const rowswap::pascal::Trace& trace);
    // Step k of that run (npos: before its first step).
    void ShowStep(std::size_t k);
    void Clear();
    // Whether the run opened any file: the panes take room only then.
    bool HasFiles() const { return files_ && !files_->openings.empty(); }

    // For tests and for assistive technology: the panes shown, by file name.
    QStringList Names() const;
    QPlainTextEdit* Text(const QString& name) const;
    QLabel* Caption(const QString& name) const;
    QPushButton* SaveButton(const QString& name) const;
    // Where the next read of a file being read starts, in characters (-1: not being read).
    int ReadPosition(const QString& name) const;

    // Asks where to save a file, given its name; empty when the user declines. A dialog by
    // default; tests put their own.
    std::function<QString(const QString& name)> askSavePath;
    // Said when saving failed, or empty when it went well; and whom to tell.
    QString lastSaveError;
    std::function<void(const QString&)> onSaveError;

private:
    struct Pane;
    void Save(std::size_t opening);

    std::shared_ptr<const rowswap::pascal::FileRecords> files_;
    std::vector<std::unique_ptr<Pane>> panes_; // by opening, made when first shown
    std::size_t shown_ = static_cast<std::size_t>(-1);
};
