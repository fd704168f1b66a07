#include "tform1.h"

#include "accessible_widgets.h"
#include "appearance.h"
#include "dock_layout.h"
#include "focus_ring.h"
#include "lesson_flow.h"
#include "listing.h"
#include "mark_legend.h"
#include "page_control.h"
#include "palette.h"
#include "panel.h"
#include "pictures.h"
#include "plain_memo.h"
#include "player.h"
#include "program_listing.h"
#include "program_page.h"
#include "run_bar.h"
#include "sample_form.h"
#include "sample_table.h"
#include "sample_view.h"
#include "source.h"
#include "task_strip.h"
#include "text_label.h"
#include "timeline.h"
#include "trace_table_page.h"
#include "version.h"
#include "vocabulary.h"
#include "window_place.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

using rowswap::clCream;
using rowswap::clSilver;
using rowswap::Demonstration;
using rowswap::RunControl;

namespace {

// The stack of the sample's view and a program's asks neither for its size: its room is what the
// task line and the run bar leave of the tab, and measuring the view out of sight (the sample's
// listing, line by line) would be work thrown away.
class ViewStack : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }
};

} // namespace

TForm1::TForm1(rowswap::pascal::RandomSource& random, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      random_(random) {
    EnsureFaces();
    InstallAccessibleWidgets();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Обработка двумерных массивов. Обмен строк массива."));
    setWindowIcon(pictures::ApplicationIcon());
    setFont(FormFace(kTahoma, 11, false));
    setFixedSize(kClientWidth, kClientHeight);
    place_ = std::make_unique<WindowPlace>(this, QSize(kClientWidth, kClientHeight));

    CreateControls();
    keys_ = new RunKeys({this, pages_, runBar_->start(), runBar_->next(), runBar_->stop(),
                         runBar_->automatic(), runBar_->pause(), runBar_->back(),
                         runBar_->timeline(), runBar_->pace(), runBar_->follow()},
                        *this);
    keys_->WatchScreen(sampleForm_->screen());
    files_ = new ProgramFiles(this, pages_, *this);
    setAcceptDrops(true);
    sampleTitle_ = windowTitle();

    sampleRun_ = std::make_unique<rowswap::SampleRun>(random_);
    FormCreate();
    DescribeForAssistiveTechnology();
    // The keys work from the start, as they do after any click on a button; a ring shows where
    // they go.
    new FocusRing(this);
    runBar_->start()->setFocus(Qt::OtherFocusReason);

    place_->PlaceOnScreen();
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place_->Shown();
}

void TForm1::CreateControls() {
    auto* formLayout = new DockLayout(this);
    pages_ = new PageControl(this, QStringLiteral("PageControl1"));
    formLayout->addDocked(pages_, DockLayout::Dock::Client);

    // The demonstration tab.
    QWidget* demoTab =
        pages_->addPage(QStringLiteral("Демонстрация"), QStringLiteral("Демонстрация"));
    auto* tabLayout = new DockLayout(demoTab);

    taskStrip_ = new TaskStrip(demoTab);
    tabLayout->addDocked(taskStrip_, DockLayout::Dock::Top, TaskStrip::kSampleHeight);
    // Takes no room: it only carries the announcement of each step for assistive technology.
    announcer_ = std::make_unique<Announcer>(taskStrip_->announcementBox());
    taskStrip_->onDialect = [this](rowswap::pascal::DialectChoice choice) {
        dialectChoice_ = choice;
        if (ProgramShown() && !files_->Path().isEmpty()) {
            files_->Open(files_->Path(), true); // read again in the dialect chosen
        }
    };

    runBar_ = new RunBar(demoTab);
    tabLayout->addDocked(runBar_, DockLayout::Dock::Bottom, 42);
    ConnectRunBar();

    // The sample's view and, once a program is opened, the program's, in the room between.
    views_ = new ViewStack(demoTab);
    views_->setObjectName(QStringLiteral("Views"));
    tabLayout->addDocked(views_, DockLayout::Dock::Client);
    sampleSheet_ = new QWidget(views_);
    views_->addWidget(sampleSheet_);
    sampleForm_ = std::make_unique<SampleForm>(sampleSheet_, new DockLayout(sampleSheet_));
    CreateShortcuts();

    // The copy tab: the sample's text, read only but selectable.
    QWidget* copyTab =
        pages_->addPage(QStringLiteral("TabSheet2"), QStringLiteral("Скопировать текст программы"));
    copyMemo_ = new PlainMemo(copyTab, QStringLiteral("Memo1"));
    // Its face, which nothing else in the window has, is loaded when the tab is first shown: the
    // window's first frame goes without it.
    connect(pages_, &PageControl::currentChanged, copyMemo_, [this](int, int to) {
        if (to == kCopyTab && !copyFaceSet_) {
            copyFaceSet_ = true;
            copyMemo_->setFont(FormFace(kTahoma, 24, false));
        }
    });
    copyMemo_->setReadOnly(true);
    copyMemo_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    copyMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    copyMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    copyMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowSampleText();
    (new DockLayout(copyTab))->addDocked(copyMemo_, DockLayout::Dock::Client);

    pages_->setCurrentIndex(0);

    stepTimer_ = new QTimer(this);
    stepTimer_->setObjectName(QStringLiteral("Timer1"));
    stepTimer_->setTimerType(Qt::PreciseTimer);
    stepTimer_->setInterval(rowswap::words::kFirstPaceMs);
    connect(stepTimer_, &QTimer::timeout, this, &TForm1::Timer1Timer);

    timer_ = std::make_unique<TimerAdapter>(stepTimer_);
}

// The copy tab's memo holds the sample's text as the engine has it.
void TForm1::ShowSampleText() {
    QStringList lines;
    for (std::string_view line : rowswap::kListing) {
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    copyMemo_->setPlainText(lines.join(QLatin1Char('\n')));
}

// What the run bar's controls do: each button a handler, the timeline a jump, the pace and
// following the line for the runs of both the sample and a program.
void TForm1::ConnectRunBar() {
    const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
        {runBar_->start(), &TForm1::bbStartClick},     {runBar_->next(), &TForm1::bbNextClick},
        {runBar_->stop(), &TForm1::bbStopClick},       {runBar_->automatic(), &TForm1::bbAutoClick},
        {runBar_->pause(), &TForm1::bbPauseAutoClick}, {runBar_->back(), &TForm1::bbBackClick},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QPushButton::clicked, this, handler);
    }
    Timeline* timeline = runBar_->timeline();
    connect(timeline, &QSlider::valueChanged, this, &TForm1::TimelineMoved);
    // After the end of a run the handle stands on its last step: a click there, which moves
    // nothing, still shows that step again.
    connect(timeline, &QSlider::sliderPressed, this, [this, timeline] {
        if (RunEnded()) {
            TimelineMoved(timeline->value());
        }
    });
    connect(runBar_->pace(), &QComboBox::currentIndexChanged, this, &TForm1::PaceChosen);
    connect(runBar_->follow(), &QCheckBox::toggled, this, [this](bool on) {
        if (programPage_) {
            programPage_->SetFollowing(on && ProgramShown());
        }
        sampleView_->SetFollowing(on);
        if (on) {
            FollowCurrentLine();
        }
    });
}

void TForm1::CreateShortcuts() {
    // Ctrl+Tab goes round the tabs.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, pages_, &PageControl::showNextPage);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!keys_->Press(event)) {
        QWidget::keyPressEvent(event);
    }
}

void TForm1::DescribeForAssistiveTechnology() {
    setAccessibleName(windowTitle());
    sampleForm_->Describe();
    copyMemo_->setAccessibleName(QStringLiteral("Текст программы для копирования"));
}

rowswap::RunControl& TForm1::ShownRun() {
    return ProgramShown() ? player_->control() : *sample_;
}

const rowswap::RunControl& TForm1::ShownRun() const {
    return ProgramShown() ? player_->control() : *sample_;
}

template <typename... Args>
void TForm1::Act(void (rowswap::RunControl::*action)(Args...), Args... args) {
    QWidget* had = QApplication::focusWidget();
    (ShownRun().*action)(args...);
    keys_->KeepFocusOnTheRun(had);
    if (ProgramShown() && programPage_->Prompting()) {
        programPage_->FocusPrompt(); // the run waits for input typed on its screen
    }
    announcer_->Flush(); // the sample's step; a program's page speaks each step itself
}

// Each view follows the line of the step it shows; switched on, at once.
void TForm1::FollowCurrentLine() {
    if (ProgramShown()) {
        programPage_->FollowCurrentLine();
    } else {
        sampleView_->FollowCurrentLine();
    }
}

void TForm1::bbStartClick() {
    Act(&RunControl::Start);
}
void TForm1::bbNextClick() {
    Act(&RunControl::Next);
}
void TForm1::bbStopClick() {
    Act(&RunControl::Stop);
}
void TForm1::bbAutoClick() {
    Act(&RunControl::Auto);
}
void TForm1::bbPauseAutoClick() {
    Act(&RunControl::Pause);
}
void TForm1::Timer1Timer() {
    Act(&RunControl::Tick);
}
void TForm1::bbBackClick() {
    Act(&RunControl::Back);
}

void TForm1::TimelineMoved(int step) {
    Act(&RunControl::JumpTo, step);
}

bool TForm1::RunEnded() const {
    return ShownRun().EndedAt() > 0;
}

bool TForm1::GoesByItself() const {
    return ShownRun().IsAuto();
}

// Where the timeline would go (Home, End, a row of the trace table): the same rules, stepping by
// hand or after the end, the same step shown.
void TForm1::GoToStep(int step) {
    if (!runBar_->timeline()->isEnabled()) {
        return;
    }
    step = qBound(runBar_->timeline()->minimum(), step, runBar_->timeline()->maximum());
    if (step == runBar_->timeline()->value()) {
        if (RunEnded()) {
            TimelineMoved(step); // the handle is there already, after the end
        }
    } else {
        runBar_->timeline()->setValue(step);
    }
}

void TForm1::StepOver() {
    if (ProgramShown()) {
        Act(&RunControl::StepOver);
    }
}

void TForm1::StepOut() {
    if (ProgramShown()) {
        Act(&RunControl::StepOut);
    }
}

void TForm1::ToggleGuessing() {
    if ((ProgramShown() || sampleTable_->Shown()) && traceTableTab_ > 0) {
        TraceTable().ToggleGuessing();
    }
}

bool TForm1::TableInFront() const {
    return pages_->currentIndex() == traceTableTab_ && traceTableTab_ > 0;
}

const QPlainTextEdit* TForm1::InputBox() const {
    return programPage_ ? programPage_->inputBox() : nullptr;
}

void TForm1::Say(const QString& words) {
    announcer_->Say(words);
}

void TForm1::PaceChosen(int notch) {
    sample_->SetPace(notch);
    if (player_) {
        player_->SetPace(notch);
    }
    runBar_->DescribeAuto();
}
