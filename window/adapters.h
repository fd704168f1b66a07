#pragma once

// The engine's control interfaces put onto the window's widgets.

#include "controls.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <string>
#include <vector>

class Announcer;
class Panel;
class QAbstractButton;
class QPlainTextEdit;
class QTimer;
class TextLabel;

// An engine colour as the window draws it; system colours come from the widget's palette, so
// they follow the user's colour scheme.
QColor ToQColor(rowswap::TColor c, const QPalette& palette);

// A listing line; when it is highlighted it tells the announcer that it is the current line.
class LabelAdapter : public rowswap::ILabel {
public:
    LabelAdapter(TextLabel* label, int line, Announcer* announcer)
        : label_(label), line_(line), announcer_(announcer) {}
    void SetColor(rowswap::TColor c) override;
    void SetFontColor(rowswap::TColor c) override;

private:
    TextLabel* label_;
    int line_;
    Announcer* announcer_;
};

// A value panel; `who` names its value for assistive technology ("i", "A[2, 3]"), which also
// learns whether the value was just written or read.
class PanelAdapter : public rowswap::IPanel {
public:
    PanelAdapter(Panel* panel, const QString& who, Announcer* announcer);
    void SetColor(rowswap::TColor c) override;
    void SetCaption(const std::string& text) override;

private:
    void Describe();

    Panel* panel_;
    QString who_;
    Announcer* announcer_;
};

class ButtonAdapter : public rowswap::ISwitch {
public:
    explicit ButtonAdapter(QAbstractButton* button) : button_(button) {}
    void SetEnabled(bool on) override;
    bool Enabled() const override;

private:
    QAbstractButton* button_;
};

// Switching on a running timer leaves its countdown alone.
class TimerAdapter : public rowswap::ISwitch {
public:
    explicit TimerAdapter(QTimer* timer) : timer_(timer) {}
    void SetEnabled(bool on) override;
    bool Enabled() const override;

private:
    QTimer* timer_;
};

// The screen: keeps the list of lines and mirrors each change into the memo, line by line, and
// keeps the last line in view the way a console does.
class ScreenAdapter : public rowswap::ILines {
public:
    ScreenAdapter(QPlainTextEdit* memo, Announcer* announcer)
        : memo_(memo), announcer_(announcer) {}
    void Clear() override;
    void Add(const std::string& text) override;
    int Count() const override;
    std::string Strings(int k) const override;
    void SetStrings(int k, const std::string& text) override;

private:
    void ScrollToEnd();
    bool InRange(int k) const { return k >= 0 && k < Count(); }

    QPlainTextEdit* memo_;
    Announcer* announcer_;
    std::vector<std::string> lines_;
};
