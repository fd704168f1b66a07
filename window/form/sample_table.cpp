/*
 * Shows the sample's run in the trace table by interpreting the sample's own text with the numbers
 * that run has drawn. ShowIn compiles the text once, gives the table its source and then calls
 * Follow, which the step callbacks reach too. Follow keeps the trace while the drawn numbers stay
 * the same and otherwise runs the program again.
 */
#include "sample_table.h"

#include "listing.h"
#include "program.h"
#include "trace.h"
#include "trace_table_page.h"

namespace {

// The numbers the sample's run drew, handed out again; 0 for those not drawn yet, whose steps
// the table does not show.
class Drawn : public rowswap::pascal::RandomSource {
public:
    explicit Drawn(const std::vector<int>& numbers) : numbers_(numbers) {}
    int Draw(int) override { return next_ < numbers_.size() ? numbers_[next_++] : 0; }

private:
    // A reference, so the vector must outlive this object.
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

SampleTable::SampleTable(const rowswap::SampleRun& run, QString title)
    : run_(run), title_(std::move(title)) {}

// Defined here because the header only declares Program and Trace, and unique_ptr needs the whole
// types to delete them.
SampleTable::~SampleTable() = default;

void SampleTable::ShowIn(TraceTablePage* table, int step, int endedAt) {
    if (!program_) {
        rowswap::pascal::CompileResult compiled = rowswap::pascal::Compile(SampleText());
        program_ = std::make_unique<rowswap::pascal::Program>(std::move(compiled.program));
    }
    table_ = table;
    // Without this, unchanged draws would make Follow skip ShowRun for a table just given a new
    // source.
    trace_.reset();
    table_->SetSource({program_.get(),
                       [this] {
                           Drawn numbers(run_.Drawn());
                           return rowswap::pascal::Run(*program_, {}, numbers);
                       },
                       QStringLiteral("rowswap_sample.pas"), title_});
    Follow(step, endedAt);
}

void SampleTable::Follow(int step, int endedAt) {
    if (!table_ || (step == 0 && endedAt == 0)) {
        return; // not shown, or no run yet: the table waits for Start
    }
    if (!trace_ || run_.Drawn() != draws_) {
        draws_ = run_.Drawn();
        Drawn numbers(draws_);
        trace_ =
            std::make_unique<rowswap::pascal::Trace>(rowswap::pascal::Run(*program_, {}, numbers));
        table_->ShowRun(*trace_);
    }
    // Steps count from 1 and the trace from 0: step 12 is trace element 11.
    const int shown = step > 0 ? step : endedAt;
    table_->ShowStep(*trace_, static_cast<std::size_t>(shown - 1));
    if (step == 0) {
        table_->ShowEnded();
    }
}
