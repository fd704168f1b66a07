// A lesson that flows: a run of the opened program that asks for its input when it reads, the
// same run again from its first step, and a reload that stays where the run stood.
#include "tform1.h"

#include "player.h"
#include "program_page.h"
#include "trace.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace rowswap::pascal;

Trace TForm1::RunProgram() {
    if (!sameRun_ || !hasRun_) {
        // Free Pascal's generator gives the seed: one 32-bit draw.
        runSeed_ = static_cast<std::uint32_t>(programRandom_->DrawReal() * 4294967296.0);
        runInput_ = programPage_->Input().toStdString();
        hasRun_ = true;
    }
    sameRun_ = false;
    FpcRandom random(runSeed_);
    return RunAsking(programPage_->program(), runInput_, random);
}

void TForm1::InputTyped(const QString& line) {
    if (!programMode_ || !player_ || player_->Step() == 0) {
        return;
    }
    // As a console takes it: the line with its Enter, after the lines before it.
    if (!runInput_.empty() && runInput_.back() != '\n') {
        runInput_ += '\n';
    }
    runInput_ += line.toStdString() + '\n';
    programPage_->SetInput(QString::fromStdString(runInput_));
    const int step = player_->Step();
    sameRun_ = true;
    player_->Rerun(step);
    if (programPage_->Prompting()) {
        programPage_->FocusPrompt(); // still waiting: the read wants more
    } else {
        keys_->FocusTheRun();
    }
}

void TForm1::SameNumbersAgain() {
    if (!programMode_ || !player_ || !player_->Loaded() || !hasRun_) {
        return;
    }
    sameRun_ = true;
    QWidget* had = QApplication::focusWidget();
    player_->Start();
    keys_->KeepFocusOnTheRun(had);
    if (programPage_->Prompting()) {
        programPage_->FocusPrompt();
    }
    programPage_->SetMessage(QStringLiteral("Сначала с теми же числами и теми же входными данными"),
                             !programPage_->Prompting());
}
