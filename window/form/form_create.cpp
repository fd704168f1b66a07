// Start-up: the listing view is built line by line from the copy tab's memo, which holds the
// sample's text as the engine has it (listing.h, the one place the text is written); then the
// sample's view and run control, in the idle state.
#include "tform1.h"

#include "dock_layout.h"
#include "palette.h"
#include "panel.h"
#include "program_listing.h"
#include "run_bar.h"
#include "sample_table.h"
#include "sample_view.h"
#include "text_label.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

void TForm1::FormCreate() {
    const QTextDocument* text = copyMemo_->document();
    const int n = text->blockCount();
    const QFont font = ListingFont();
    auto* codeLayout = static_cast<DockLayout*>(codeLines_->layout());
    auto* numberLayout = static_cast<DockLayout*>(lineNumbers_->layout());

    SampleView::Controls shown;
    int lineHeight = 0;
    for (int k = 0; k < n; ++k) {
        auto* code = new TextLabel(codeLines_, QString(), text->findBlockByNumber(k).text());
        code->setFont(font);
        code->setBackground(Qt::white);
        codeLayout->addDocked(code, DockLayout::Dock::Top);
        shown.lines.push_back(code);

        auto* number = new TextLabel(lineNumbers_, QString(), QString::number(k + 1));
        number->setFont(code->font());
        number->setTextColor(ToQColor(rowswap::kLineNumberColour, palette()));
        number->setAlignment(Qt::AlignRight);
        number->setBackground(Qt::white);
        numberLayout->addDocked(number, DockLayout::Dock::Top);

        lineHeight = code->sizeHint().height();
    }
    shown.variables = {iValue_, jValue_, tValue_};
    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            shown.cells[rowswap::Grid<int>::Index(r, c)] =
                findChild<Panel*>(QStringLiteral("za%1%2").arg(r).arg(c));
        }
    }
    shown.screen = screen_;
    shown.listing = listingBox_;
    listingLines_->setFixedHeight(n * lineHeight + 20);

    sampleView_ = std::make_unique<SampleView>(*sampleRun_, std::move(shown), *announcer_);
    sampleTable_ = std::make_unique<SampleTable>(*sampleRun_, sampleTitle_);
    sampleViews_ = std::make_unique<rowswap::StepViews>(*sampleView_, *sampleTable_);
    sample_ = std::make_unique<rowswap::RunControl>(
        rowswap::RunControls{runBar_->Buttons(), *timer_, runBar_->BackSwitch(),
                             runBar_->TimelineSwitch(), runBar_->Progress(), *timer_},
        *sampleRun_, *sampleViews_);
    sample_->Reset(true);
    auto* table = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(table, &QShortcut::activated, this, &TForm1::ToggleSampleTable);
}
