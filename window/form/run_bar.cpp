#include "run_bar.h"

#include "appearance.h"
#include "pictures.h"
#include "run_keys.h"
#include "sample_run.h"
#include "text_label.h"
#include "timeline.h"
#include "version.h"
#include "vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using Does = RunKeys::Does;

RunBar::RunBar(QWidget* parent) : Panel(parent, QStringLiteral("Panel6")) {
    // The five run buttons, Auto parted from Stop by a gap.
    struct Button {
        QPushButton*& button;
        const char* name;
        const char* caption;
        pictures::Symbol symbol;
        int x;
        int w;
    };
    const Button buttons[] = {
        {start_, "bbStart", "Start", pictures::Symbol::Start, 0, 81},
        {next_, "bbNext", "Next", pictures::Symbol::Next, 81, 75},
        {stop_, "bbStop", "Stop", pictures::Symbol::Stop, 156, 75},
        {auto_, "bbAuto", "Auto", pictures::Symbol::Auto, 249, 81},
        {pause_, "bbPauseAuto", "Pause", pictures::Symbol::Pause, 330, 81},
    };
    for (const Button& s : buttons) {
        s.button = new QPushButton(QIcon(pictures::ButtonFace(s.symbol)),
                                   QString::fromLatin1(s.caption), this);
        s.button->setObjectName(QString::fromLatin1(s.name));
        s.button->setIconSize(QSize(24, 24));
        s.button->setGeometry(s.x, 1, s.w, 40);
    }
    auto* credits = new TextLabel(
        this, QStringLiteral("Label9"),
        QStringLiteral("rowswap %1, учебная программа").arg(QLatin1String(kRowswapShortVersion)));
    credits->setAlignment(Qt::AlignRight);
    credits->setGeometry(796, 25, 180, 13);

    // Back, right of Pause with the gap that parts Stop from Auto.
    back_ = new QPushButton(QIcon(pictures::ButtonFace(pictures::Symbol::Back)),
                            QStringLiteral("Back"), this);
    back_->setObjectName(QStringLiteral("bbBack"));
    back_->setIconSize(QSize(24, 24));
    back_->setGeometry(429, 1, 81, 40);

    // Between Back and the credits: the timeline above, the pace and following the line below.
    timeline_ =
        new Timeline(this, rowswap::SampleRun::StepsPerRun(), rowswap::SampleRun::PhaseStarts());
    timeline_->setObjectName(QStringLiteral("Timeline"));
    timeline_->setGeometry(516, 1, 274, 20);

    pace_ = new QComboBox(this);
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
    auto* paceLabel = new QLabel(QStringLiteral("Темп автоматического выполнения"), this);
    paceLabel->setObjectName(QStringLiteral("PaceLabel"));
    paceLabel->setGeometry(0, 0, 0, 0);
    paceLabel->setBuddy(pace_);

    follow_ = new QCheckBox(QStringLiteral("Следить за строкой"), this);
    follow_->setObjectName(QStringLiteral("FollowLine"));
    follow_->setGeometry(594, 21, 196, 20);

    // The step counter, in the strip above the credits.
    counter_ = new TextLabel(this, QStringLiteral("StepCounter"), QString());
    counter_->setAlignment(Qt::AlignRight);
    counter_->setGeometry(796, 6, 180, 13);

    startSwitch_ = std::make_unique<ButtonAdapter>(start_);
    nextSwitch_ = std::make_unique<ButtonAdapter>(next_);
    stopSwitch_ = std::make_unique<ButtonAdapter>(stop_);
    autoSwitch_ = std::make_unique<ButtonAdapter>(auto_);
    pauseSwitch_ = std::make_unique<ButtonAdapter>(pause_);
    backSwitch_ = std::make_unique<ButtonAdapter>(back_);
    timelineSwitch_ = std::make_unique<ButtonAdapter>(timeline_);
    progress_ =
        std::make_unique<ProgressAdapter>(counter_, timeline_, rowswap::SampleRun::StepsPerRun());

    // Tooltips and names, the keys named from the run keys' table.
    const auto keys = [](Does does) { return RunKeys::NamesOf(does); };
    struct Names {
        QWidget* control;
        const char* name;
        QString tip;
    };
    const Names table[] = {
        {start_, "Старт", QString()}, // DescribeStart
        {next_, "Следующий шаг",
         QStringLiteral("Выполнить следующий шаг (%1)").arg(keys(Does::Next))},
        {stop_, "Стоп", QStringLiteral("Остановить выполнение (%1)").arg(keys(Does::Stop))},
        {auto_, "Авто", QString()}, // names the pace chosen: DescribeAuto
        {pause_, "Пауза",
         QStringLiteral("Переключить: автоматически или вручную (%1)").arg(keys(Does::Pause))},
        {back_, "Шаг назад", QStringLiteral("Вернуться на шаг назад (%1)").arg(keys(Does::Back))},
        {timeline_, "Шаг выполнения",
         QStringLiteral("Перейти к любому шагу (%1 — к первому, %2 — к последнему). Отметки: "
                        "заполнение, печать исходного массива, обмен строк, печать нового "
                        "массива")
             .arg(keys(Does::First), keys(Does::Last))},
        {pace_, "Темп автоматического выполнения",
         QStringLiteral("Пауза между шагами при автоматическом выполнении (%1 быстрее, %2 "
                        "медленнее)")
             .arg(keys(Does::Faster), keys(Does::Slower))},
        {follow_, "Следить за строкой",
         QStringLiteral("Прокручивать текст программы так, чтобы текущая строка была видна (%1)")
             .arg(keys(Does::Follow))},
        // The counter is named by what it shows («Шаг 12 из 141»).
        {counter_, nullptr, QStringLiteral("Номер текущего шага из всех шагов выполнения")},
    };
    for (const Names& n : table) {
        n.control->setToolTip(n.tip);
        if (n.name) {
            n.control->setAccessibleName(QString::fromUtf8(n.name));
        }
        n.control->setAccessibleDescription(n.tip);
    }
    DescribeStart(false);
    DescribeAuto();
    // A click on these leaves the keyboard focus where it was, on the run's buttons, so that a
    // presenter remote's keys keep stepping the run; Tab still reaches them.
    for (QWidget* w : std::initializer_list<QWidget*>{timeline_, pace_, follow_}) {
        w->setFocusPolicy(Qt::TabFocus);
    }
}

RunBar::~RunBar() = default;

void RunBar::DescribeStart(bool program) {
    const QString start = RunKeys::NamesOf(Does::Start);
    const QString tip =
        program ? QStringLiteral("Начать пошаговое выполнение с новыми случайными числами (%1); "
                                 "сначала с теми же числами и входными данными — %2")
                      .arg(start, RunKeys::NamesOf(Does::Again, QStringLiteral(" или ")))
                : QStringLiteral("Начать пошаговое выполнение (%1)").arg(start);
    start_->setToolTip(tip);
    start_->setAccessibleDescription(tip);
}

void RunBar::DescribeAuto() {
    const int ms = rowswap::words::kIntervalsMs[static_cast<std::size_t>(pace_->currentIndex())];
    // The pace box writes the pause as it is read aloud: «0,25 с».
    const QString pace = ms == 1000 ? QStringLiteral("по шагу в секунду")
                                    : QStringLiteral("по шагу каждые %1").arg(pace_->currentText());
    const QString tip =
        QStringLiteral("Выполнять автоматически, %1 (%2)").arg(pace, RunKeys::NamesOf(Does::Auto));
    auto_->setToolTip(tip);
    auto_->setAccessibleDescription(tip);
}

void RunBar::LegibleCounter(bool on) {
    if (on && !sampleCounterFont_) {
        sampleCounterFont_ = std::make_unique<QFont>(counter_->font());
        sampleCounterGeometry_ = counter_->geometry();
        QFont counter = counter_->font();
        counter.setPixelSize(kLegibleLetters);
        counter.setBold(true);
        counter_->setFont(counter);
        // Taller, up to the credits below it.
        counter_->setGeometry(sampleCounterGeometry_.adjusted(0, -4, 0, 6));
    } else if (!on && sampleCounterFont_) {
        counter_->setFont(*sampleCounterFont_);
        counter_->setGeometry(sampleCounterGeometry_);
        sampleCounterFont_.reset();
    }
}
