#include "tform1.h"

#include "accessible_widgets.h"
#include "appearance.h"
#include "dock_layout.h"
#include "focus_ring.h"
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
#include "sample_table.h"
#include "sample_view.h"
#include "source.h"
#include "text_label.h"
#include "timeline.h"
#include "trace_table_page.h"
#include "version.h"
#include "vocabulary.h"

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
#include <QTimer>

using rowswap::clCream;
using rowswap::clSilver;
using rowswap::Demonstration;
using rowswap::RunControl;

namespace {

QFont Face(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleHint(family == QLatin1String("Courier New") ? QFont::TypeWriter : QFont::SansSerif);
    return f;
}

const QString kTahoma = QStringLiteral("Tahoma");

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
    setFont(Face(kTahoma, 11, false));
    setFixedSize(kClientWidth, kClientHeight);

    CreateControls();
    keys_ = new RunKeys({this, PageControl1, bbStart, bbNext, bbStop, bbAuto, bbPauseAuto, bbBack,
                         timeline_, pace_, follow_},
                        *this);
    keys_->WatchScreen(mOut);
    files_ = new ProgramFiles(this, PageControl1, *this);
    setAcceptDrops(true);
    sampleTitle_ = windowTitle();

    sampleRun_ = std::make_unique<rowswap::SampleRun>(random_);
    FormCreate();
    DescribeForAssistiveTechnology();
    // The keys work from the start, as they do after any click on a button; a ring shows where
    // they go.
    new FocusRing(this);
    bbStart->setFocus(Qt::OtherFocusReason);

    PlaceOnScreen();
}

TForm1::~TForm1() = default;

void TForm1::PlaceOnScreen() {
    QScreen* s = screen();
    // A program's window stands where it was left.
    if (!s || (programMode_ && programPlaced_)) {
        return;
    }
    // The whole frame, title bar included, centred on the desktop's free area; where it does not
    // fit, its top left corner stays on that area, so the title bar and the buttons can be
    // reached. Before the window is first shown the frame is not known yet: then the client area
    // stands for it, and showEvent places the window once more.
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint at = free.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(qMax(free.left(), at.x()));
    at.setY(qMax(free.top(), at.y()));
    if (at != frame.topLeft()) {
        move(at);
    }
    // Where the sample's window belongs, also when a program opened at start-up has it.
    if (size() == QSize(kClientWidth, kClientHeight) && !isMaximized()) {
        samplePosition_ = at;
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        QTimer::singleShot(0, this, &TForm1::PlaceOnScreen);
    }
}

void TForm1::CreateControls() {
    auto* formLayout = new DockLayout(this);
    PageControl1 = new PageControl(this, QStringLiteral("PageControl1"));
    formLayout->addDocked(PageControl1, DockLayout::Dock::Client);

    // The demonstration tab.
    QWidget* demoTab =
        PageControl1->addPage(QStringLiteral("Демонстрация"), QStringLiteral("Демонстрация"));
    auto* tabLayout = new DockLayout(demoTab);

    auto* panel7 = new Panel(demoTab, QStringLiteral("Panel7"));
    tabLayout->addDocked(panel7, DockLayout::Dock::Top, kSampleTaskStrip);
    // Takes no room: it only carries the announcement of each step for assistive technology.
    announcer_ = std::make_unique<Announcer>(new AnnouncementBox(panel7));
    auto* label4 = new TextLabel(panel7, QStringLiteral("Label4"),
                                 QStringLiteral("Задание: обменять первую и третью строку этого "
                                                "массива."));
    label4->setAlignment(Qt::AlignHCenter);
    (new DockLayout(panel7))->addDocked(label4, DockLayout::Dock::Client);
    task_ = label4;

    Panel6 = new Panel(demoTab, QStringLiteral("Panel6"));
    tabLayout->addDocked(Panel6, DockLayout::Dock::Bottom, 42);
    CreateButtons();
    auto* label9 = new TextLabel(
        Panel6, QStringLiteral("Label9"),
        QStringLiteral("rowswap %1, учебная программа").arg(QLatin1String(kRowswapShortVersion)));
    label9->setAlignment(Qt::AlignRight);
    label9->setGeometry(796, 25, 180, 13);
    CreateRunTools();

    // The listing, in a scroll box on the left.
    ScrollBox1 = new QScrollArea(demoTab);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScrollBox1->setLineWidth(2);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    // Reached by Tab to scroll with the keys; a click leaves the focus on the run's buttons.
    ScrollBox1->setFocusPolicy(Qt::TabFocus);
    tabLayout->addDocked(ScrollBox1, DockLayout::Dock::Left, 463);

    Panel8 = new Panel(nullptr, QStringLiteral("Panel8"));
    Panel8->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* listingLayout = new DockLayout(Panel8);
    NPanel = new Panel(Panel8, QStringLiteral("NPanel"));
    auto* panel1 = new Panel(Panel8, QStringLiteral("Panel1"));
    CodePanel = new Panel(Panel8, QStringLiteral("CodePanel"));
    for (Panel* p : {NPanel, panel1, CodePanel}) {
        p->setBevel(0);
        p->setOwnBackground(Qt::white);
    }
    listingLayout->addDocked(NPanel, DockLayout::Dock::Left, 30);
    listingLayout->addDocked(panel1, DockLayout::Dock::Left, 15);
    listingLayout->addDocked(CodePanel, DockLayout::Dock::Client);
    new DockLayout(NPanel);
    new DockLayout(CodePanel);
    ScrollBox1->setWidget(Panel8);

    // The memory view above, the screen below.
    Panel2 = new Panel(demoTab, QStringLiteral("Panel2"));
    Panel2->setOwnBackground(ToQColor(rowswap::clBtnFace, palette()));
    tabLayout->addDocked(Panel2, DockLayout::Dock::Client);
    auto* memoryLayout = new DockLayout(Panel2);

    const QMargins captionMargins(3, 1, 1, 1);
    auto* label3 = new TextLabel(Panel2, QStringLiteral("Label3"), QStringLiteral("Память:"));
    label3->setFont(Face(kTahoma, 19, false));
    label3->setTextColor(ToQColor(clSilver, palette()));
    label3->setEnabled(false);
    memoryLayout->addDocked(label3, DockLayout::Dock::Top, -1, captionMargins);

    auto* panel5 = new Panel(Panel2, QStringLiteral("Panel5"));
    panel5->setBevel(0);
    memoryLayout->addDocked(panel5, DockLayout::Dock::Bottom, 253);
    auto* screenLayout = new DockLayout(panel5);
    auto* label8 = new TextLabel(panel5, QStringLiteral("Label8"), QStringLiteral("Экран:"));
    label8->setFont(Face(kTahoma, 19, false));
    label8->setTextColor(ToQColor(clSilver, palette()));
    label8->setEnabled(false);
    screenLayout->addDocked(label8, DockLayout::Dock::Top, -1, captionMargins);

    mOut = new PlainMemo(panel5, QStringLiteral("mOut"));
    mOut->setFont(Face(QStringLiteral("Courier New"), 27, true));
    mOut->setReadOnly(true);
    mOut->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QPalette pal = mOut->palette();
        pal.setColor(QPalette::Base, ToQColor(clCream, palette()));
        pal.setColor(QPalette::Text, pal.color(QPalette::WindowText));
        mOut->setPalette(pal);
    }
    screenLayout->addDocked(mOut, DockLayout::Dock::Client);

    CreateMemoryView();
    CreateShortcuts();

    // The copy tab: the sample's text, read only but selectable.
    QWidget* copyTab = PageControl1->addPage(QStringLiteral("TabSheet2"),
                                             QStringLiteral("Скопировать текст программы"));
    Memo1 = new PlainMemo(copyTab, QStringLiteral("Memo1"));
    Memo1->setFont(Face(kTahoma, 24, false));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowSampleText();
    (new DockLayout(copyTab))->addDocked(Memo1, DockLayout::Dock::Client);

    PageControl1->setCurrentIndex(0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(rowswap::words::kFirstPaceMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    timer_ = std::make_unique<TimerAdapter>(Timer1);
}

void TForm1::CreateButtons() {
    struct Button {
        QPushButton*& button;
        const char* name;
        const char* caption;
        pictures::Symbol symbol;
        int x;
        int w;
        void (TForm1::*handler)();
    };
    const Button buttons[] = {
        {bbStart, "bbStart", "Start", pictures::Symbol::Start, 0, 81, &TForm1::bbStartClick},
        {bbNext, "bbNext", "Next", pictures::Symbol::Next, 81, 75, &TForm1::bbNextClick},
        {bbStop, "bbStop", "Stop", pictures::Symbol::Stop, 156, 75, &TForm1::bbStopClick},
        {bbAuto, "bbAuto", "Auto", pictures::Symbol::Auto, 249, 81, &TForm1::bbAutoClick},
        {bbPauseAuto, "bbPauseAuto", "Pause", pictures::Symbol::Pause, 330, 81,
         &TForm1::bbPauseAutoClick},
    };
    for (const Button& s : buttons) {
        s.button = new QPushButton(QIcon(pictures::ButtonFace(s.symbol)),
                                   QString::fromLatin1(s.caption), Panel6);
        s.button->setObjectName(QString::fromLatin1(s.name));
        s.button->setIconSize(QSize(24, 24));
        s.button->setGeometry(s.x, 1, s.w, 40);
        connect(s.button, &QPushButton::clicked, this, s.handler);
    }
    start_ = std::make_unique<ButtonAdapter>(bbStart);
    next_ = std::make_unique<ButtonAdapter>(bbNext);
    stop_ = std::make_unique<ButtonAdapter>(bbStop);
    auto_ = std::make_unique<ButtonAdapter>(bbAuto);
    pause_ = std::make_unique<ButtonAdapter>(bbPauseAuto);
}

void TForm1::CreateRunTools() {
    // Back, right of Pause with the gap that parts Stop from Auto.
    bbBack = new QPushButton(QIcon(pictures::ButtonFace(pictures::Symbol::Back)),
                             QStringLiteral("Back"), Panel6);
    bbBack->setObjectName(QStringLiteral("bbBack"));
    bbBack->setIconSize(QSize(24, 24));
    bbBack->setGeometry(429, 1, 81, 40);
    connect(bbBack, &QPushButton::clicked, this, &TForm1::bbBackClick);

    // Between Back and the credits: the timeline above, the pace and following the line below.
    timeline_ =
        new Timeline(Panel6, rowswap::SampleRun::StepsPerRun(), rowswap::SampleRun::PhaseStarts());
    timeline_->setObjectName(QStringLiteral("Timeline"));
    timeline_->setGeometry(516, 1, 274, 20);
    connect(timeline_, &QSlider::valueChanged, this, &TForm1::TimelineMoved);
    // After the end of a run the handle stands on its last step: a click there, which moves
    // nothing, still shows that step again.
    connect(timeline_, &QSlider::sliderPressed, this, [this] {
        if (RunEnded()) {
            TimelineMoved(timeline_->value());
        }
    });

    pace_ = new QComboBox(Panel6);
    pace_->setObjectName(QStringLiteral("Pace"));
    for (int ms : rowswap::words::kIntervalsMs) {
        pace_->addItem(
            QString::number(ms / 1000.0, 'g').replace(QLatin1Char('.'), QLatin1Char(',')) +
            QStringLiteral(" с"));
    }
    pace_->setCurrentIndex(rowswap::words::kPaceAtStart); // 1 s, the timer's own interval
    pace_->setGeometry(516, 21, 70, 20);
    // On Linux a combo box is named by its current text; assistive technology takes what it is
    // from a label it is the buddy of. The label takes no room.
    auto* paceLabel = new QLabel(QStringLiteral("Темп автоматического выполнения"), Panel6);
    paceLabel->setObjectName(QStringLiteral("PaceLabel"));
    paceLabel->setGeometry(0, 0, 0, 0);
    paceLabel->setBuddy(pace_);
    connect(pace_, &QComboBox::currentIndexChanged, this, &TForm1::PaceChosen);

    follow_ = new QCheckBox(QStringLiteral("Следить за строкой"), Panel6);
    follow_->setObjectName(QStringLiteral("FollowLine"));
    follow_->setGeometry(594, 21, 196, 20);
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (programPage_) {
            programPage_->SetFollowing(on && programMode_);
        }
        sampleView_->SetFollowing(on);
        if (on) {
            FollowCurrentLine();
        }
    });

    // The step counter, in the strip above the credits.
    counter_ = new TextLabel(Panel6, QStringLiteral("StepCounter"), QString());
    counter_->setAlignment(Qt::AlignRight);
    counter_->setGeometry(796, 6, 180, 13);

    back_ = std::make_unique<ButtonAdapter>(bbBack);
    timelineSwitch_ = std::make_unique<ButtonAdapter>(timeline_);
    progress_ =
        std::make_unique<ProgressAdapter>(counter_, timeline_, rowswap::SampleRun::StepsPerRun());
}

// The copy tab's memo holds the sample's text as the engine has it.
void TForm1::ShowSampleText() {
    QStringList lines;
    for (std::string_view line : rowswap::kListing) {
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

TextLabel* TForm1::AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                            int w, int h, const QFont& font) {
    auto* label = new TextLabel(parent, name, text);
    label->setFont(font);
    label->setEnabled(false);
    // The label sizes itself to its text; it never gets smaller than the form lays it out.
    const QSize hint = label->sizeHint();
    label->setGeometry(x, y, qMax(w, hint.width()), qMax(h, hint.height()));
    return label;
}

Panel* TForm1::AddValuePanel(QWidget* parent, const QString& name, int x, int y) {
    auto* p = new Panel(parent, name);
    p->setSingleBorder(true);
    p->setBorderWidth(1);
    p->setOwnBackground(ToQColor(rowswap::clInfoBk, palette()));
    p->setFont(Face(kTahoma, 40, true));
    p->setCaptionColor(ToQColor(rowswap::clMaroon, palette()));
    p->setCaption(QString::fromLatin1(rowswap::words::kUndefined));
    p->setGeometry(x, y, 60, 57);
    return p;
}

void TForm1::CreateMemoryView() {
    const QFont big = Face(kTahoma, 24, true);
    const QFont small = Face(kTahoma, 19, true);
    AddLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Массив А:"), 97, 43, 124, 29, big);

    const char* rowLabels[] = {"Label5", "Label20", "Label21"};
    const int rowTops[] = {93, 149, 205};
    for (int r = 0; r < 3; ++r) {
        AddLabel(Panel2, QString::fromLatin1(rowLabels[r]), QString::number(r + 1), 10, rowTops[r],
                 12, 23, small);
    }
    const char* colLabels[] = {"Label18", "Label10", "Label11", "Label12", "Label13"};
    const int colLefts[] = {46, 103, 161, 218, 276};
    for (int c = 0; c < 5; ++c) {
        AddLabel(Panel2, QString::fromLatin1(colLabels[c]), QString::number(c + 1), colLefts[c],
                 243, 12, 23, small);
    }

    // Later cells lie on top of earlier ones where they overlap: right over left, lower over upper.
    const int cellLefts[] = {28, 83, 140, 197, 254};
    const int cellTops[] = {78, 132, 186};
    for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
        for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
            AddValuePanel(Panel2, QStringLiteral("za%1%2").arg(r).arg(c), cellLefts[c - 1],
                          cellTops[r - 1]);
        }
    }

    AddLabel(Panel2, QStringLiteral("Label1"), QStringLiteral("I:"), 329, 98, 21, 29, big);
    z_i = AddValuePanel(Panel2, QStringLiteral("z_i"), 356, 78);
    AddLabel(Panel2, QStringLiteral("Label19"), QStringLiteral("J:"), 422, 98, 21, 29, big);
    z_j = AddValuePanel(Panel2, QStringLiteral("z_j"), 449, 78);
    AddLabel(Panel2, QStringLiteral("Label6"), QStringLiteral("T:"), 329, 206, 24, 29, big);
    z_k = AddValuePanel(Panel2, QStringLiteral("z_k"), 356, 186);

    // A key to the marks, in the free right-hand part of the «Память:» caption's strip.
    auto* legend = new MarkLegend(Panel2, QStringLiteral("MarkLegend"));
    legend->setFont(Face(kTahoma, 14, false));
    const QSize legendSize = legend->sizeHint();
    legend->setGeometry(516 - 6 - legendSize.width(), 4, legendSize.width(), legendSize.height());
    legend->raise();
}

void TForm1::CreateShortcuts() {
    // Tooltips and names; the keys themselves are handled in keyPressEvent.
    struct Names {
        QWidget* control;
        const char* name;
        const char* tip;
    };
    const Names table[] = {
        {bbStart, "Старт", "Начать пошаговое выполнение (F5)"},
        {bbNext, "Следующий шаг", "Выполнить следующий шаг (F8, Page Down, стрелка вправо)"},
        {bbStop, "Стоп", "Остановить выполнение (Esc)"},
        {bbAuto, "Авто", ""}, // names the pace chosen: DescribeAuto
        {bbPauseAuto, "Пауза", "Переключить: автоматически или вручную (F6, Pause)"},
        {bbBack, "Шаг назад", "Вернуться на шаг назад (F7, Page Up, стрелка влево)"},
        {timeline_, "Шаг выполнения",
         "Перейти к любому шагу (Home — к первому, End — к последнему). Отметки: заполнение, "
         "печать исходного массива, обмен строк, печать нового массива"},
        {pace_, "Темп автоматического выполнения",
         "Пауза между шагами при автоматическом выполнении (+ быстрее, − медленнее)"},
        {follow_, "Следить за строкой",
         "Прокручивать текст программы так, чтобы текущая строка была видна (L)"},
        // The counter is named by what it shows («Шаг 12 из 141»).
        {counter_, nullptr, "Номер текущего шага из всех шагов выполнения"},
    };
    for (const Names& n : table) {
        n.control->setToolTip(QString::fromUtf8(n.tip));
        if (n.name) {
            n.control->setAccessibleName(QString::fromUtf8(n.name));
        }
        n.control->setAccessibleDescription(QString::fromUtf8(n.tip));
    }
    DescribeAuto();
    // A click on these leaves the keyboard focus where it was, on the run's buttons, so that a
    // presenter remote's keys keep stepping the run; Tab still reaches them.
    for (QWidget* w : std::initializer_list<QWidget*>{timeline_, pace_, follow_}) {
        w->setFocusPolicy(Qt::TabFocus);
    }
    // Ctrl+Tab goes round the tabs.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, PageControl1, &PageControl::showNextPage);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!keys_->Press(event)) {
        QWidget::keyPressEvent(event);
    }
}

void TForm1::DescribeForAssistiveTechnology() {
    setAccessibleName(windowTitle());
    CodePanel->setAccessibleName(QStringLiteral("Текст программы"));
    CodePanel->setAccessibleDescription(
        QStringLiteral("Текущая строка выделена жёлтым, выполняемый цикл — синим"));
    NPanel->setAccessibleName(QStringLiteral("Номера строк"));
    Panel2->setAccessibleName(QStringLiteral("Память"));
    mOut->setAccessibleName(QStringLiteral("Экран"));
    mOut->setAccessibleDescription(QStringLiteral("То, что напечатала программа"));
    Memo1->setAccessibleName(QStringLiteral("Текст программы для копирования"));
    const auto lines = CodePanel->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
    for (int k = 0; k < lines.size(); ++k) {
        lines[k]->setAccessibleName(
            QStringLiteral("Строка %1: %2").arg(k + 1).arg(lines[k]->text().trimmed()));
    }
}

rowswap::RunControl& TForm1::ShownRun() {
    return programMode_ ? player_->control() : *sample_;
}

const rowswap::RunControl& TForm1::ShownRun() const {
    return programMode_ ? player_->control() : *sample_;
}

template <typename... Args>
void TForm1::Act(void (rowswap::RunControl::*action)(Args...), Args... args) {
    QWidget* had = QApplication::focusWidget();
    (ShownRun().*action)(args...);
    keys_->KeepFocusOnTheRun(had);
    if (programMode_ && programPage_->Prompting()) {
        programPage_->FocusPrompt(); // the run waits for input typed on its screen
    }
    announcer_->Flush(); // the sample's step; a program's page speaks each step itself
}

// Each view follows the line of the step it shows; switched on, at once.
void TForm1::FollowCurrentLine() {
    if (programMode_) {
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
    if (!timeline_->isEnabled()) {
        return;
    }
    step = qBound(timeline_->minimum(), step, timeline_->maximum());
    if (step == timeline_->value()) {
        if (RunEnded()) {
            TimelineMoved(step); // the handle is there already, after the end
        }
    } else {
        timeline_->setValue(step);
    }
}

void TForm1::StepOver() {
    if (programMode_ && player_) {
        Act(&RunControl::StepOver);
    }
}

void TForm1::StepOut() {
    if (programMode_ && player_) {
        Act(&RunControl::StepOut);
    }
}

void TForm1::ToggleGuessing() {
    if ((programMode_ || sampleTable_->Shown()) && traceTable_) {
        traceTable_->ToggleGuessing();
    }
}

bool TForm1::TableInFront() const {
    return PageControl1->currentIndex() == traceTableTab_ && traceTableTab_ > 0;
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
    DescribeAuto();
}

// Auto's tooltip names the pace an automatic run will take.
void TForm1::DescribeAuto() {
    const int ms = rowswap::words::kIntervalsMs[static_cast<std::size_t>(pace_->currentIndex())];
    // The pace box writes the pause as it is read aloud: «0,25 с».
    const QString pace = ms == 1000 ? QStringLiteral("по шагу в секунду")
                                    : QStringLiteral("по шагу каждые %1").arg(pace_->currentText());
    const QString tip = QStringLiteral("Выполнять автоматически, %1 (F9)").arg(pace);
    bbAuto->setToolTip(tip);
    bbAuto->setAccessibleDescription(tip);
}
