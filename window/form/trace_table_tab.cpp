// The trace table's tab in the window: made with the first program opened, shown while a
// program is open, fed by the player alongside the demonstration tab.
#include "tform1.h"

#include "announcer.h"
#include "page_control.h"
#include "player.h"
#include "program_page.h"
#include "sample_table.h"
#include "sample_view.h"
#include "step_words.h"
#include "timeline.h"
#include "trace_table_page.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

void TForm1::CreateTraceTableTab() {
    QWidget* tab =
        pages_->addPage(QStringLiteral("TabSheet3"), QStringLiteral("Таблица трассировки"));
    traceTableTab_ = 2;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // Hidden until the program is in front (the sample has two tabs).
    pages_->setPageVisible(traceTableTab_, false);
    // Back from the table, the keys go to the run's buttons again, not to whichever control
    // follows the table in the focus chain. The table is made as its tab comes in front.
    connect(pages_, &PageControl::currentChanged, this, [this](int from, int to) {
        if (to == traceTableTab_) {
            TraceTable();
        }
        if (from == traceTableTab_ && to == 0) {
            keys_->FocusTheRun();
        }
    });
}

void TableWhenShown::ShowRun(const rowswap::pascal::Trace& trace) {
    held_ = nullptr;
    events_.clear();
    if (now_()) {
        table_().ShowRun(trace);
    } else {
        held_ = &trace;
    }
}

void TableWhenShown::ShowStep(const rowswap::pascal::Trace& trace, std::size_t k) {
    if (held_ && !now_()) {
        Hold(k);
        return;
    }
    Flush();
    table_().ShowStep(trace, k);
}

void TableWhenShown::ShowEnded() {
    if (held_ && !now_()) {
        Hold(std::nullopt);
        return;
    }
    Flush();
    table_().ShowEnded();
}

// Each step shows the table its place anew, so past so many only the latest are kept: a run
// looked through for a long while behind the table's tab never builds a table nobody sees.
void TableWhenShown::Hold(std::optional<std::size_t> event) {
    if (events_.size() >= kMostHeld) {
        events_.erase(events_.begin());
    }
    events_.push_back(event);
}

void TableWhenShown::Flush() {
    if (!held_) {
        return;
    }
    const rowswap::pascal::Trace& trace = *held_;
    held_ = nullptr;
    TraceTablePage& table = table_();
    table.ShowRun(trace);
    for (const std::optional<std::size_t>& k : events_) {
        if (k) {
            table.ShowStep(trace, *k);
        } else {
            table.ShowEnded();
        }
    }
    events_.clear();
}

void TableWhenShown::Forget() {
    held_ = nullptr;
    events_.clear();
}

void TForm1::SetTableSource(std::function<void(TraceTablePage& table)> source) {
    if (tableView_) {
        tableView_->Forget();
    }
    if (!source) {
        source = [](TraceTablePage& table) { table.SetSource({}); };
    }
    if (traceTable_) {
        source(*traceTable_);
    } else {
        tableSource_ = std::move(source);
    }
}

TraceTablePage& TForm1::TraceTable() {
    if (traceTable_) {
        if (tableView_) {
            tableView_->Flush(); // the run held back while the table was behind
        }
        return *traceTable_;
    }
    if (traceTableTab_ < 0) {
        CreateTraceTableTab();
    }
    QWidget* tab = pages_->findChild<QWidget*>(QStringLiteral("TabSheet3"));
    traceTable_ = new TraceTablePage(tab);
    tab->layout()->addWidget(traceTable_);
    // Shown and laid out at once, its tab in front or not: the rows it scrolls to are where they
    // show.
    traceTable_->show();
    tab->layout()->activate();
    if (tableSource_) {
        tableSource_(*traceTable_);
        tableSource_ = nullptr;
    }
    traceTable_->onJump = [this](int step) { GoToStep(step); };
    // The question after what the step did, in one sentence.
    traceTable_->onAsk = [this](const QString& question) {
        if (!ProgramShown()) { // the sample's table: the values the next step writes ask too
            if (const int step = sample_->Step(); step > 0 && sampleRun_->Reach(step + 1)) {
                sampleView_->AskGuess(sampleRun_->Frame(step + 1).meaning.writes);
            }
            announcer_->Say(question);
            return;
        }
        const rowswap::pascal::Trace* trace = player_ ? player_->CurrentTrace() : nullptr;
        // The cells the step will write show «?» in the memory too.
        if (trace && player_->Step() > 0) {
            programPage_->AskGuess(*trace, static_cast<std::size_t>(player_->Step()));
        }
        const int step = player_ ? player_->Step() : 0;
        announcer_->Say(trace && step > 0 ? StepAnnouncement(programPage_->program(), *trace,
                                                             static_cast<std::size_t>(step - 1)) +
                                                QLatin1Char(' ') + question
                                          : question);
    };
    // Guessing switched off: the step shown again, its values in place of «?».
    if (auto* guess = traceTable_->findChild<QCheckBox*>(QStringLiteral("traceTableGuess"))) {
        connect(guess, &QCheckBox::toggled, this, [this](bool on) {
            const rowswap::pascal::Trace* trace = player_ ? player_->CurrentTrace() : nullptr;
            if (!on && ProgramShown() && trace && player_->Step() > 0) {
                programPage_->ShowStep(*trace, static_cast<std::size_t>(player_->Step() - 1));
            } else if (!on && !ProgramShown()) {
                sampleView_->Unask();
            }
        });
    }
    if (tableView_) {
        tableView_->Flush();
    }
    return *traceTable_;
}

// A program's table is always there: Ctrl+T goes to it and back. The sample's two tabs stay as
// they are until the teacher asks for its table, which then follows its run until asked again.
void TForm1::ToggleSampleTable() {
    if (ProgramShown()) {
        if (traceTableTab_ > 0) {
            pages_->setCurrentIndex(pages_->currentIndex() == traceTableTab_ ? 0 : traceTableTab_);
        }
        return;
    }
    TraceTable();
    if (sampleTable_->Shown()) {
        sampleTable_->Leave();
        pages_->setCurrentIndex(0);
        pages_->setPageVisible(traceTableTab_, false);
        return;
    }
    sampleTable_->ShowIn(traceTable_, sample_->Step(), sample_->EndedAt());
    pages_->setPageVisible(traceTableTab_, true);
    pages_->setCurrentIndex(traceTableTab_);
}
