#pragma once

// The engine's control interfaces put onto the window's widgets.

#include "controls.h"

#include <QColor>
#include <QPalette>
#include <string>
#include <vector>

class Panel;
class QAbstractButton;
class QPlainTextEdit;
class QTimer;
class TextLabel;

// An engine colour as the window draws it; system colours come from the widget's palette, so
// they follow the user's colour scheme.
QColor ToQColor(rowswap::TColor c, const QPalette& palette);

class LabelAdapter : public rowswap::ILabel {
public:
    explicit LabelAdapter(TextLabel* label) : label_(label) {}
    void SetColor(rowswap::TColor c) override;
    void SetFontColor(rowswap::TColor c) override;

private:
    TextLabel* label_;
};

class PanelAdapter : public rowswap::IPanel {
public:
    explicit PanelAdapter(Panel* panel) : panel_(panel) {}
    void SetColor(rowswap::TColor c) override;
    void SetCaption(const std::string& text) override;

private:
    Panel* panel_;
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
    explicit ScreenAdapter(QPlainTextEdit* memo) : memo_(memo) {}
    void Clear() override;
    void Add(const std::string& text) override;
    int Count() const override;
    std::string Strings(int k) const override;
    void SetStrings(int k, const std::string& text) override;

private:
    void ScrollToEnd();
    bool InRange(int k) const { return k >= 0 && k < Count(); }

    QPlainTextEdit* memo_;
    std::vector<std::string> lines_;
};
