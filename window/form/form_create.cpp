// Start-up: the listing view is built line by line from the copy tab's memo, which holds the
// sample's text as the engine has it (listing.h, the one place the text is written); then the
// sample's view and run control, in the idle state.
#include "tform1.h"

#include "dock_layout.h"
#include "palette.h"
#include "panel.h"
#include "program_listing.h"
#include "run_bar.h"
#include "sample_form.h"
#include "sample_table.h"
#include "sample_view.h"
#include "text_label.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

void TForm1::FormCreate() {
    SampleView::Controls shown = sampleForm_->ShowListing(*copyMemo_->document());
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
