#pragma once

#include "run_control.h"
#include "sample_run.h"

#include <QString>
#include <memory>
#include <vector>

class TraceTablePage;
namespace rowswap::pascal {
class Program;
class Trace;
} // namespace rowswap::pascal

// The built-in sample's trace table. The sample is run by its own step table, but its text run
// by the interpreter with the same numbers drawn gives the same steps (the sample's oracle test
// holds the two together), so the table the teacher's programs get serves the sample too. It is
// a second view of the sample's run, beside the demonstration tab, and follows it while the
// teacher has it shown (Ctrl+T).
class SampleTable : public rowswap::IStepView {
public:
    SampleTable(const rowswap::SampleRun& run, QString title);
    ~SampleTable() override;

    // Shown in `table`, at the step the sample's run stands at (or ended at); until Leave.
    void ShowIn(TraceTablePage* table, int step, int endedAt);
    void Leave() { table_ = nullptr; }
    bool Shown() const { return table_ != nullptr; }

    void ShowStep(int step) override { Follow(step, 0); }
    void ShowEnded(int last) override { Follow(0, last); }

private:
    void Follow(int step, int endedAt);

    const rowswap::SampleRun& run_;
    QString title_;
    TraceTablePage* table_ = nullptr;
    std::unique_ptr<rowswap::pascal::Program> program_;
    std::unique_ptr<rowswap::pascal::Trace> trace_;
    std::vector<int> draws_; // the numbers trace_ was run with
};
