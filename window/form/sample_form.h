#pragma once

#include "sample_view.h"

class DockLayout;
class MarkLegend;
class Panel;
class QFont;
class QPlainTextEdit;
class QScrollArea;
class QString;
class QTextDocument;
class QWidget;
class TextLabel;

// The parts of the demonstration's view that the sample's and a program's have alike, each view
// its own: the listing's width on the left, the memory panel with its caption «Память:» and, at
// its foot, the screen's panel with its caption «Экран:», the screen's face and colours, and the
// key to the marks.
inline constexpr int kListingWidth = 463;
struct MemoryPanel {
    Panel* panel = nullptr;             // «Panel2», the view's Client
    TextLabel* caption = nullptr;       // «Label3»
    Panel* screenPanel = nullptr;       // «Panel5»
    DockLayout* screenLayout = nullptr; // the screen goes below its caption, as the Client
};
MemoryPanel AddMemoryPanel(QWidget* view, DockLayout* viewLayout);
// In the free right-hand part of the «Память:» caption's strip.
MarkLegend* AddMarkLegend(QWidget* memoryPanel);
QFont ScreenFace();
// Cream, with the window's text colour.
void ColourAsScreen(QPlainTextEdit* screen);

// The sample's form on the demonstration tab, between its task strip and its run bar: the
// listing in its scroll box on the left, the memory view of i, j, t and the array A with their
// labels and the key to the marks, and the screen below them, each named and placed as the form
// has them. Its widgets are its view's, the sample's page of the demonstration tab; it keeps where
// they are.
class SampleForm {
public:
    SampleForm(QWidget* view, DockLayout* viewLayout);

    // The listing's lines, one label and one number each, from the sample's text; with the cells,
    // the variables and the screen, what the sample's view shows a step on.
    SampleView::Controls ShowListing(const QTextDocument& text);
    // The names assistive technology reads (the listing's lines once they are there).
    void Describe();

    QPlainTextEdit* screen() const { return screen_; }

private:
    void CreateMemoryView(); // the array cells, the variables and their labels
    TextLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int w, int h, const QFont& font);
    Panel* AddValuePanel(QWidget* parent, const QString& name, int x, int y);

    QWidget* view_;
    QScrollArea* listingBox_ = nullptr;
    Panel* listingLines_ = nullptr; // the line numbers and the code, in the scroll box
    Panel* lineNumbers_ = nullptr;
    Panel* codeLines_ = nullptr;
    Panel* memoryPanel_ = nullptr; // the memory view above, the screen below
    QPlainTextEdit* screen_ = nullptr;
    Panel* iValue_ = nullptr;
    Panel* jValue_ = nullptr;
    Panel* tValue_ = nullptr;
};
