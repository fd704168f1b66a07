#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Where a program's screen takes input while the run waits at a read: a caret on the screen
// after what was printed, where a console's would stand, in the screen's own letters. Enter
// hands the line typed over; the run's keys (F-keys, Page Up / Page Down, Esc) still work the
// run while it has the focus.
class InputPrompt : public QObject {
    Q_OBJECT

public:
    explicit InputPrompt(QPlainTextEdit* screen);

    // At the end of the screen's text, empty, with the focus.
    void Show();
    void Hide();
    bool Shown() const;
    void Focus();
    QLineEdit* edit() const { return edit_; }

    // A line typed and ended with Enter.
    std::function<void(const QString& line)> onLine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QPlainTextEdit* screen_;
    QWidget* viewport_; // the screen's, watched for its size: compared, never called through
    QLineEdit* edit_;   // the viewport's child
};
