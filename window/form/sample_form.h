#pragma once

#include "sample_view.h"

class DockLayout;
class Panel;
class QFont;
class QPlainTextEdit;
class QScrollArea;
class QString;
class QTextDocument;
class QWidget;
class TextLabel;

// The sample's form on the demonstration tab, between its task strip and its run bar: the
// listing in its scroll box on the left, the memory view of i, j, t and the array A with their
// labels and the key to the marks, and the screen below them, each named and placed as the form
// has them. Its widgets are the tab's; it keeps where they are.
class SampleForm {
public:
    SampleForm(QWidget* tab, DockLayout* tabLayout);

    // The listing's lines, one label and one number each, from the sample's text; with the cells,
    // the variables and the screen, what the sample's view shows a step on.
    SampleView::Controls ShowListing(const QTextDocument& text);
    // The names assistive technology reads (the listing's lines once they are there).
    void Describe();

    QScrollArea* listingBox() const { return listingBox_; }
    QWidget* memory() const;
    QWidget* memoryCaption() const;
    QPlainTextEdit* screen() const { return screen_; }

private:
    void CreateMemoryView(); // the array cells, the variables and their labels
    TextLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int w, int h, const QFont& font);
    Panel* AddValuePanel(QWidget* parent, const QString& name, int x, int y);

    QWidget* tab_;
    QScrollArea* listingBox_ = nullptr;
    Panel* listingLines_ = nullptr; // the line numbers and the code, in the scroll box
    Panel* lineNumbers_ = nullptr;
    Panel* codeLines_ = nullptr;
    Panel* memoryPanel_ = nullptr; // the memory view above, the screen below
    TextLabel* memoryCaption_ = nullptr;
    QPlainTextEdit* screen_ = nullptr;
    Panel* iValue_ = nullptr;
    Panel* jValue_ = nullptr;
    Panel* tValue_ = nullptr;
};
