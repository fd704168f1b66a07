// The built-in sample's trace table. The sample is run by its own step table, but its text run
// by the interpreter with the same numbers drawn gives the same steps (the sample's oracle test
// holds the two together), so the table the teacher's programs get serves the sample too. The
// tab appears only when the teacher asks for it (Ctrl+T), so that the sample's window stays as
// it is until then.
#include "tform1.h"

#include "listing.h"
#include "page_control.h"
#include "program.h"
#include "trace.h"
#include "trace_table_page.h"

#include <QShortcut>

namespace {

// The numbers the sample's run drew, handed out again; 0 for those not drawn yet, whose steps
// the table does not show.
class Drawn : public rowswap::pascal::RandomSource {
public:
    explicit Drawn(const std::vector<int>& numbers) : numbers_(numbers) {}
    int Draw(int) override { return next_ < numbers_.size() ? numbers_[next_++] : 0; }

private:
    const std::vector<int>& numbers_;
    std::size_t next_ = 0;
};

std::string SampleText() {
    std::string text;
    for (std::string_view line : rowswap::kListing) {
        text.append(line);
        text += '\n';
    }
    return text;
}

} // namespace

// The sample's progress goes to the counter and the timeline, and to the table when shown.
class TForm1::SampleProgress : public rowswap::IProgress {
public:
    explicit SampleProgress(TForm1& form) : form_(form) {}
    void ShowStep(int step) override {
        form_.progress_->ShowStep(step);
        form_.FollowSampleTable();
    }
    void ShowEnded(int last) override {
        form_.progress_->ShowEnded(last);
        form_.FollowSampleTable();
    }

private:
    TForm1& form_;
};

rowswap::IProgress* TForm1::MakeSampleProgress() {
    sampleProgress_ = std::make_unique<SampleProgress>(*this);
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(toggle, &QShortcut::activated, this, &TForm1::ToggleSampleTable);
    return sampleProgress_.get();
}

void TForm1::ToggleSampleTable() {
    if (programMode_) { // a program's table is always there: Ctrl+T goes to it and back
        if (traceTableTab_ > 0) {
            PageControl1->setCurrentIndex(
                PageControl1->currentIndex() == traceTableTab_ ? 0 : traceTableTab_);
        }
        return;
    }
    if (!traceTable_) {
        CreateTraceTable();
    }
    sampleTableShown_ = !sampleTableShown_;
    if (!sampleTableShown_) {
        PageControl1->setCurrentIndex(0);
        PageControl1->setPageVisible(traceTableTab_, false);
        return;
    }
    if (!sampleProgram_) {
        rowswap::pascal::CompileResult compiled = rowswap::pascal::Compile(SampleText());
        sampleProgram_ = std::make_unique<rowswap::pascal::Program>(std::move(compiled.program));
    }
    sampleTrace_.reset();
    traceTable_->SetSource({sampleProgram_.get(),
                            [this] {
                                Drawn numbers(sampleRun_->Drawn());
                                return rowswap::pascal::Run(*sampleProgram_, {}, numbers);
                            },
                            QStringLiteral("rowswap_sample.pas"), sampleTitle_});
    PageControl1->setPageVisible(traceTableTab_, true);
    PageControl1->setCurrentIndex(traceTableTab_);
    FollowSampleTable();
}

void TForm1::FollowSampleTable() {
    if (!sampleTableShown_ || programMode_ || !traceTable_ || !sampleProgram_) {
        return;
    }
    const int step = sample_->Step();
    const int ended = sample_->EndedAt();
    if (step == 0 && ended == 0) {
        return; // no run yet: the table waits for Start
    }
    if (!sampleTrace_ || sampleRun_->Drawn() != sampleTraceDraws_) {
        sampleTraceDraws_ = sampleRun_->Drawn();
        Drawn numbers(sampleTraceDraws_);
        sampleTrace_ = std::make_unique<rowswap::pascal::Trace>(
            rowswap::pascal::Run(*sampleProgram_, {}, numbers));
        traceTable_->ShowRun(*sampleTrace_);
    }
    const int shown = step > 0 ? step : ended;
    traceTable_->ShowStep(*sampleTrace_, static_cast<std::size_t>(shown - 1));
    if (step == 0) {
        traceTable_->ShowEnded();
    }
}
