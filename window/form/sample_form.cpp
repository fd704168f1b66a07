/*
 * Builds the widgets of the sample's page and hands them to the code that paints the steps. The
 * constructor docks the listing's scroll box, then the memory panel with the screen at its foot,
 * and lastly places the array cells, the variables and their labels at fixed coordinates.
 * ShowListing then fills the two listing columns with labels and gathers the controls to be
 * painted into one struct, finding the array cells by object name. Describe reads the finished
 * labels back to name them, so it belongs after ShowListing.
 */
#include "sample_form.h"

#include "appearance.h"
#include "colour.h"
#include "demonstration.h"
#include "dock_layout.h"
#include "mark_legend.h"
#include "palette.h"
#include "panel.h"
#include "plain_memo.h"
#include "program_listing.h"
#include "text_label.h"
#include "vocabulary.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>

using rowswap::clCream;
using rowswap::clSilver;
using rowswap::Demonstration;

// The caption is docked at the top and the screen's panel, 253 high, at the foot. The space
// between them stays outside the layout: the sample's form places its cells and labels there by
// coordinates.
MemoryPanel AddMemoryPanel(QWidget* view, DockLayout* viewLayout) {
    MemoryPanel parts;
    parts.panel = new Panel(view, QStringLiteral("Panel2"));
    parts.panel->setOwnBackground(ToQColor(rowswap::clBtnFace, view->palette()));
    viewLayout->addDocked(parts.panel, DockLayout::Dock::Client);
    auto* memoryLayout = new DockLayout(parts.panel);

    const QMargins captionMargins(3, 1, 1, 1);
    parts.caption = new TextLabel(parts.panel, QStringLiteral("Label3"), QStringLiteral("Память:"));
    parts.caption->setFont(FormFace(kTahoma, 19, false));
    parts.caption->setTextColor(ToQColor(clSilver, view->palette()));
    parts.caption->setEnabled(false);
    memoryLayout->addDocked(parts.caption, DockLayout::Dock::Top, -1, captionMargins);

    parts.screenPanel = new Panel(parts.panel, QStringLiteral("Panel5"));
    parts.screenPanel->setBevel(0);
    memoryLayout->addDocked(parts.screenPanel, DockLayout::Dock::Bottom, 253);
    parts.screenLayout = new DockLayout(parts.screenPanel);
    auto* screenCaption =
        new TextLabel(parts.screenPanel, QStringLiteral("Label8"), QStringLiteral("Экран:"));
    screenCaption->setFont(FormFace(kTahoma, 19, false));
    screenCaption->setTextColor(ToQColor(clSilver, view->palette()));
    screenCaption->setEnabled(false);
    parts.screenLayout->addDocked(screenCaption, DockLayout::Dock::Top, -1, captionMargins);
    return parts;
}

// Placed by hand, not docked, so that its right edge stays at 516 - 6 = 510 whatever its width: a
// hint 200 wide puts its left edge at 310. The font is set first so that the hint can take it into
// account.
MarkLegend* AddMarkLegend(QWidget* memoryPanel) {
    auto* legend = new MarkLegend(memoryPanel, QStringLiteral("MarkLegend"));
    legend->setFont(FormFace(kTahoma, 14, false));
    const QSize legendSize = legend->sizeHint();
    legend->setGeometry(516 - 6 - legendSize.width(), 4, legendSize.width(), legendSize.height());
    // The caption is docked across the same strip, so the legend is lifted above its siblings.
    legend->raise();
    return legend;
}

QFont ScreenFace() {
    return FormFace(QStringLiteral("Courier New"), 27, true);
}

// Works on a copy of the memo's own palette, so its other roles keep their colours. setColor
// without a colour group writes the active, inactive and disabled groups alike, so these two
// colours stay when the window loses focus.
void ColourAsScreen(QPlainTextEdit* screen) {
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Base, ToQColor(clCream, screen->palette()));
    pal.setColor(QPalette::Text, pal.color(QPalette::WindowText));
    screen->setPalette(pal);
}

SampleForm::SampleForm(QWidget* view, DockLayout* viewLayout) : view_(view) {
    // The listing, in a scroll box on the left.
    listingBox_ = new QScrollArea(view);
    listingBox_->setObjectName(QStringLiteral("ScrollBox1"));
    listingBox_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    listingBox_->setLineWidth(2);
    listingBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listingBox_->setWidgetResizable(true);
    // Reached by Tab to scroll with the keys; a click leaves the focus on the run's buttons.
    listingBox_->setFocusPolicy(Qt::TabFocus);
    viewLayout->addDocked(listingBox_, DockLayout::Dock::Left, kListingWidth);

    // Made without a parent; setWidget below hands it to the scroll box, which owns it from then
    // on.
    listingLines_ = new Panel(nullptr, QStringLiteral("Panel8"));
    // The ignored width lets the scroll box fit the panel to its viewport however long the code
    // lines are, which matters as there is no horizontal bar. The fixed height comes from
    // ShowListing.
    listingLines_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* listingLayout = new DockLayout(listingLines_);
    lineNumbers_ = new Panel(listingLines_, QStringLiteral("NPanel"));
    auto* lineGap = new Panel(listingLines_, QStringLiteral("Panel1"));
    codeLines_ = new Panel(listingLines_, QStringLiteral("CodePanel"));
    for (Panel* p : {lineNumbers_, lineGap, codeLines_}) {
        p->setBevel(0);
        p->setOwnBackground(Qt::white);
    }
    listingLayout->addDocked(lineNumbers_, DockLayout::Dock::Left, 30);
    listingLayout->addDocked(lineGap, DockLayout::Dock::Left, 15);
    listingLayout->addDocked(codeLines_, DockLayout::Dock::Client);
    // Both layouts are still empty. ShowListing gets them back through layout() and casts them to
    // DockLayout, so they must be installed before any line is added.
    new DockLayout(lineNumbers_);
    new DockLayout(codeLines_);
    listingBox_->setWidget(listingLines_);

    // The memory view above, the screen below.
    const MemoryPanel parts = AddMemoryPanel(view, viewLayout);
    memoryPanel_ = parts.panel;
    screen_ = new PlainMemo(parts.screenPanel, QStringLiteral("mOut"));
    screen_->setFont(ScreenFace());
    screen_->setReadOnly(true);
    // Set after setReadOnly, which replaces these flags itself and would drop selecting by
    // keyboard.
    screen_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A bar that is there from the start cannot appear in the middle of a run and narrow the rows.
    screen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    screen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ColourAsScreen(screen_);
    parts.screenLayout->addDocked(screen_, DockLayout::Dock::Client);

    // Needs memoryPanel_ and fills iValue_, jValue_ and tValue_, which ShowListing passes on.
    CreateMemoryView();
}

// Adds to the two columns without emptying them, so it is meant to be called once for a form. A
// QTextDocument has at least one block even when empty, so there is always a line to measure.
SampleView::Controls SampleForm::ShowListing(const QTextDocument& text) {
    const int n = text.blockCount();
    const QFont font = ListingFont();
    auto* codeLayout = static_cast<DockLayout*>(codeLines_->layout());
    auto* numberLayout = static_cast<DockLayout*>(lineNumbers_->layout());

    SampleView::Controls shown;
    int lineHeight = 0;
    for (int k = 0; k < n; ++k) {
        auto* code = new TextLabel(codeLines_, QString(), text.findBlockByNumber(k).text());
        code->setFont(font);
        code->setBackground(Qt::white);
        codeLayout->addDocked(code, DockLayout::Dock::Top);
        shown.lines.push_back(code);

        auto* number = new TextLabel(lineNumbers_, QString(), QString::number(k + 1));
        // The code's font, so that a number is as high as its line and the two columns stay level.
        number->setFont(code->font());
        number->setTextColor(ToQColor(rowswap::kLineNumberColour, view_->palette()));
        number->setAlignment(Qt::AlignRight);
        number->setBackground(Qt::white);
        numberLayout->addDocked(number, DockLayout::Dock::Top);

        // The labels share one font, so the last one's height stands for them all.
        lineHeight = code->sizeHint().height();
    }
    // The order i, j, t is the one SampleView counts its values in.
    shown.variables = {iValue_, jValue_, tValue_};
    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        // Rows and columns count from 1 here and in the object names: row 2, column 3 is «za23».
        // CreateMemoryView builds the names from the same pattern, and changing one without the
        // other would leave null pointers in the cells.
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            shown.cells[rowswap::Grid<int>::Index(r, c)] =
                memoryPanel_->findChild<Panel*>(QStringLiteral("za%1%2").arg(r).arg(c));
        }
    }
    shown.screen = screen_;
    shown.listing = listingBox_;
    // The columns' whole height plus 20 to spare: 30 lines of 18 give 560. Where this exceeds the
    // viewport, the scroll box scrolls.
    listingLines_->setFixedHeight(n * lineHeight + 20);
    return shown;
}

TextLabel* SampleForm::AddLabel(QWidget* parent, const QString& name, const QString& text, int x,
                                int y, int w, int h, const QFont& font) {
    auto* label = new TextLabel(parent, name, text);
    label->setFont(font);
    label->setEnabled(false);
    // The label sizes itself to its text; it never gets smaller than the form lays it out.
    const QSize hint = label->sizeHint();
    label->setGeometry(x, y, qMax(w, hint.width()), qMax(h, hint.height()));
    return label;
}

// Used for the array cells and the variables alike. The panel starts with the caption for an
// undefined value, and SampleView repaints it when it is made. The name matters for the cells,
// which are looked up by it later.
Panel* SampleForm::AddValuePanel(QWidget* parent, const QString& name, int x, int y) {
    auto* p = new Panel(parent, name);
    p->setSingleBorder(true);
    p->setBorderWidth(1);
    p->setOwnBackground(ToQColor(rowswap::clInfoBk, view_->palette()));
    p->setFont(FormFace(kTahoma, 40, true));
    p->setCaptionColor(ToQColor(rowswap::clMaroon, view_->palette()));
    p->setCaption(QString::fromLatin1(rowswap::words::kUndefined));
    p->setGeometry(x, y, 60, 57);
    return p;
}

void SampleForm::CreateMemoryView() {
    const QFont big = FormFace(kTahoma, 24, true);
    const QFont small = FormFace(kTahoma, 19, true);
    AddLabel(memoryPanel_, QStringLiteral("Label2"), QStringLiteral("Массив А:"), 97, 43, 124, 29,
             big);

    // Three rows here and five columns below are written out, while the cell loops run to kRows
    // and kCols, so a grid of another size needs all these arrays changed together.
    const char* rowLabels[] = {"Label5", "Label20", "Label21"};
    const int rowTops[] = {93, 149, 205};
    for (int r = 0; r < 3; ++r) {
        AddLabel(memoryPanel_, QString::fromLatin1(rowLabels[r]), QString::number(r + 1), 10,
                 rowTops[r], 12, 23, small);
    }
    const char* colLabels[] = {"Label18", "Label10", "Label11", "Label12", "Label13"};
    const int colLefts[] = {46, 103, 161, 218, 276};
    for (int c = 0; c < 5; ++c) {
        AddLabel(memoryPanel_, QString::fromLatin1(colLabels[c]), QString::number(c + 1),
                 colLefts[c], 243, 12, 23, small);
    }

    // Later cells lie on top of earlier ones where they overlap: right over left, lower over upper.
    const int cellLefts[] = {28, 83, 140, 197, 254};
    // A panel is 60 by 57, but the lefts are 55 or 57 apart and the tops 54. The first cell thus
    // spans 28 to 88 while the second starts at 83, an overlap of 5; the other columns overlap by
    // 3, and so do the rows.
    const int cellTops[] = {78, 132, 186};
    // Qt stacks a new child above its earlier siblings, so going row by row, left to right, gives
    // the order described above.
    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            AddValuePanel(memoryPanel_, QStringLiteral("za%1%2").arg(r).arg(c), cellLefts[c - 1],
                          cellTops[r - 1]);
        }
    }

    AddLabel(memoryPanel_, QStringLiteral("Label1"), QStringLiteral("I:"), 329, 98, 21, 29, big);
    iValue_ = AddValuePanel(memoryPanel_, QStringLiteral("z_i"), 356, 78);
    AddLabel(memoryPanel_, QStringLiteral("Label19"), QStringLiteral("J:"), 422, 98, 21, 29, big);
    jValue_ = AddValuePanel(memoryPanel_, QStringLiteral("z_j"), 449, 78);
    AddLabel(memoryPanel_, QStringLiteral("Label6"), QStringLiteral("T:"), 329, 206, 24, 29, big);
    // The panel beside «T:» is the one named «z_k».
    tValue_ = AddValuePanel(memoryPanel_, QStringLiteral("z_k"), 356, 186);

    // A key to the marks, in the free right-hand part of the «Память:» caption's strip.
    AddMarkLegend(memoryPanel_);
}

void SampleForm::Describe() {
    codeLines_->setAccessibleName(QStringLiteral("Текст программы"));
    codeLines_->setAccessibleDescription(
        QStringLiteral("Текущая строка выделена жёлтым, выполняемый цикл — синим"));
    lineNumbers_->setAccessibleName(QStringLiteral("Номера строк"));
    memoryPanel_->setAccessibleName(QStringLiteral("Память"));
    screen_->setAccessibleName(QStringLiteral("Экран"));
    screen_->setAccessibleDescription(QStringLiteral("То, что напечатала программа"));
    // findChildren lists the labels in the order they were made, which is the order of the lines,
    // so element k is line k + 1.
    const auto lines = codeLines_->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
    for (int k = 0; k < lines.size(); ++k) {
        // The text is put in last, so a percent sign with a digit in a program line is not taken
        // for a place to fill.
        lines[k]->setAccessibleName(
            QStringLiteral("Строка %1: %2").arg(k + 1).arg(lines[k]->text().trimmed()));
    }
}
