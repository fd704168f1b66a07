#include "program_page.h"

#include "adapters.h"
#include "announcer.h"
#include "call_stack_view.h"
#include "demonstration.h"
#include "dock_layout.h"
#include "file_panes.h"
#include "input_prompt.h"
#include "mark_legend.h"
#include "memory_view.h"
#include "plain_memo.h"
#include "program_listing.h"
#include "records.h"
#include "screen_text.h"
#include "split_handle.h"
#include "step_words.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>

#include <QTimer>
#include <algorithm>

using namespace rowswap::pascal;

namespace {

// A record as a row of its cells under their names, an array of records as a table: a row per
// element, a column per cell of a record.
void RecordLayout(const Program& program, const Variable& v, MemoryView::Variable& m) {
    const std::uint32_t size = program.Stride(v);
    for (std::uint32_t c = 0; c < size; ++c) {
        const std::string name = program.CellName(v.firstCell + c); // p.mark, a[1].marks[2]
        m.fields << QString::fromStdString(name.substr(name.find('.') + 1));
    }
    m.elementDims = v.dimensions;
    for (int d = 0; d < 2; ++d) {
        m.elementLow[d] = v.low[d];
        m.elementHigh[d] = v.high[d];
    }
    m.dimensions = v.dimensions == 0 ? 1 : 2;
    m.low[0] = m.low[1] = 0;
    m.high[0] =
        v.dimensions == 0 ? static_cast<int>(size) - 1 : static_cast<int>(v.cellCount / size) - 1;
    m.high[1] = static_cast<int>(size) - 1;
}

// An array's values as a call's frame shows them: [3, 1, 4, …], the first twelve.
template <typename F> QString ListText(std::uint32_t first, std::uint32_t count, F&& valueOf) {
    QStringList items;
    for (std::uint32_t c = 0; c < count && c < 12; ++c) {
        items << valueOf(first + c);
    }
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) +
           (count > 12 ? QStringLiteral(", …]") : QStringLiteral("]"));
}

// A record's values by field, as a call's frame shows a record parameter: (mark = 5, avg = 4.5).
template <typename F> QString RecordText(const Program& program, const Variable& v, F&& valueOf) {
    const RecordType& r = program.records[static_cast<std::size_t>(v.record)];
    QStringList items;
    for (const Field& f : r.fields) {
        const QString shown =
            f.dimensions > 0 ? ListText(f.offset, f.cellCount, valueOf) : valueOf(f.offset);
        items << QString::fromStdString(f.name) + QStringLiteral(" = ") + shown;
    }
    return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The message line: red for what is wrong, quiet for a word about the file.
QString ErrorStyle() {
    return QStringLiteral("QLabel { background: rgb(255, 236, 236); color: rgb(150, 0, 0); "
                          "border: 1px solid rgb(200, 80, 80); font-weight: bold; }");
}
QString NoteStyle() {
    return QStringLiteral("QLabel { background: rgb(236, 244, 255); color: rgb(0, 40, 110); "
                          "border: 1px solid rgb(120, 150, 200); }");
}

// The part of the screen's width the input box takes when a program reads.
constexpr double kInputShare = 0.38;
// Of the screen's width left, the files' panes when the run opened any.
constexpr double kFilesShare = 0.5;
// Lines kept in view on each side of the current line when the listing follows it.
constexpr int kFollowContext = 3;
// The part of the memory panel the calls take, for a program with procedures or functions.
constexpr double kCallsShare = 0.45;

// A window larger than the sample's gives this part of its extra width to the listing, and
// this part of its extra height to the screen, until the teacher moves the bars.
constexpr double kListingGrows = 0.44;
constexpr double kScreenGrows = 0.35;
// The least any part keeps when a bar is moved, in pixels.
constexpr int kLeast = 120;
// The screen's columns kept clear of the input box while there is room for them.
constexpr int kScreenColumns = 80;

QSettings Settings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}

DockLayout* DockOf(QWidget* w) {
    return w->parentWidget() ? qobject_cast<DockLayout*>(w->parentWidget()->layout()) : nullptr;
}

QString Where(int line, int column) {
    return QStringLiteral("Строка %1, столбец %2: ").arg(line).arg(column);
}

} // namespace

int NextStepOnLine(const Program& program, const Trace& trace, int from, int line) {
    for (std::size_t k = static_cast<std::size_t>(std::max(0, from)); k < trace.StepCount(); ++k) {
        if (program.sites[trace.StepAt(k).site].range.line == line) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

int FirstStepAfterLoop(const Program& program, const Trace& trace, int from) {
    if (from < 1 || static_cast<std::size_t>(from) > trace.StepCount()) {
        return 0;
    }
    // The level of the code a step stands in: the calls active while it runs. A call stands in
    // its caller's code, a return in the routine's own.
    const auto level = [&](std::size_t k) {
        const Step& step = trace.StepAt(k);
        return int(step.depth) + (step.frame == FrameEvent::Call     ? -1
                                  : step.frame == FrameEvent::Return ? 1
                                                                     : 0);
    };
    std::size_t at = static_cast<std::size_t>(from - 1);
    int loop = program.sites[trace.StepAt(at).site].loop;
    int depth = level(at);
    // Inside a routine but in no loop of its own: the loop that the call was made from, going
    // out call by call.
    while (loop < 0 && depth > 0) {
        std::size_t k = at;
        while (k > 0 &&
               !(trace.StepAt(k - 1).frame == FrameEvent::Call && level(k - 1) == depth - 1)) {
            --k;
        }
        if (k == 0) {
            return 0;
        }
        at = k - 1;
        --depth;
        loop = program.sites[trace.StepAt(at).site].loop;
    }
    if (loop < 0) {
        return 0;
    }
    const auto inside = [&](int l) {
        for (; l >= 0; l = program.loops[static_cast<std::size_t>(l)].parent) {
            if (l == loop) {
                return true;
            }
        }
        return false;
    };
    // The first later step at the loop's level outside it; the steps of calls made from the
    // loop are inside it.
    for (std::size_t k = static_cast<std::size_t>(from); k < trace.StepCount(); ++k) {
        const int l = level(k);
        if (l > depth) {
            continue;
        }
        if (l < depth || !inside(program.sites[trace.StepAt(k).site].loop)) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

ProgramPage::ProgramPage(QScrollArea* listingArea, QWidget* memoryArea, QWidget* memoryCaption,
                         QPlainTextEdit* screenArea, Announcer* announcer, QSize sampleSize)
    : listingArea_(listingArea), memoryArea_(memoryArea), memoryCaption_(memoryCaption),
      screenArea_(screenArea), announcer_(announcer), sampleSize_(sampleSize),
      callsShare_(kCallsShare) {
    QWidget* tab = listingArea_->parentWidget();
    listing_ = new ProgramListing(tab, QStringLiteral("ProgramListing"));

    message_ = new QLabel(tab);
    message_->setObjectName(QStringLiteral("ProgramMessage"));
    message_->setWordWrap(true);
    message_->setMargin(4);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setStyleSheet(ErrorStyle());
    message_->hide();
    // As legible from the back of a room as the task line and the step counter.
    QFont messageFont = message_->font();
    messageFont.setPixelSize(14);
    message_->setFont(messageFont);

    InstallMemoryViewAccessibility();
    memory_ = new MemoryView(memoryArea_, QStringLiteral("ProgramMemory"));
    memory_->setAccessibleName(QStringLiteral("Память"));
    calls_ = new CallStackView(memoryArea_, QStringLiteral("ProgramCalls"));

    QWidget* screenPanel = screenArea_->parentWidget();
    screen_ = new PlainMemo(screenPanel, QStringLiteral("ProgramScreen"));
    // The sample's screen face, smaller: a teacher's program prints longer lines, and a console
    // does not break them.
    QFont screenFont = screenArea_->font();
    screenFont.setPixelSize(18);
    screen_->setFont(screenFont);
    screen_->setPalette(screenArea_->palette());
    screen_->setReadOnly(true);
    screen_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    screen_->setLineWrapMode(QPlainTextEdit::NoWrap);
    screen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    screen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    screenText_ = std::make_unique<ScreenText>(screen_);
    prompt_ = new InputPrompt(screen_);
    prompt_->onLine = [this](const QString& line) {
        if (onTyped) {
            onTyped(line);
        }
    };
    screen_->setAccessibleName(QStringLiteral("Экран"));
    screen_->setAccessibleDescription(QStringLiteral("То, что напечатала программа, и введённые "
                                                     "данные"));

    inputCaption_ = new QLabel(QStringLiteral("Входные данные:"), screenPanel);
    inputCaption_->setObjectName(QStringLiteral("InputCaption"));
    QFont captionFont = memoryCaption_->font();
    captionFont.setPixelSize(15);
    inputCaption_->setFont(captionFont);
    input_ = new QPlainTextEdit(screenPanel);
    input_->setObjectName(QStringLiteral("InputData"));
    QFont inputFont = screenArea_->font();
    inputFont.setPixelSize(18);
    input_->setFont(inputFont);
    input_->setTabChangesFocus(true);
    input_->setAccessibleName(QStringLiteral("Входные данные"));
    input_->setAccessibleDescription(
        QStringLiteral("Числа, которые программа прочитает через read и readln; вводятся до "
                       "старта или, когда программа ждёт ввода, прямо на «Экране»"));
    input_->setToolTip(input_->accessibleDescription());
    input_->setPlaceholderText(QStringLiteral("например: 3 5 7"));
    inputCaption_->setBuddy(input_);
    files_ = new FilePanes(screenPanel);
    files_->onSaveError = [this](const QString& why) { SetMessage(why); };

    // The bars between the parts, and where the teacher left them.
    sampleListingWidth_ = DockOf(listingArea_)->extent(listingArea_);
    sampleScreenHeight_ = DockOf(screenPanel)->extent(screenPanel);
    listingSplit_ = new SplitHandle(tab, QStringLiteral("ListingSplit"), Qt::Horizontal);
    screenSplit_ = new SplitHandle(memoryArea_, QStringLiteral("ScreenSplit"), Qt::Vertical);
    callsSplit_ = new SplitHandle(memoryArea_, QStringLiteral("CallsSplit"), Qt::Horizontal);
    {
        const QSettings s = Settings();
        listingWidth_ = s.value(QStringLiteral("layout/listingWidth"), -1).toInt();
        screenHeight_ = s.value(QStringLiteral("layout/screenHeight"), -1).toInt();
        callsShare_ =
            qBound(0.15, s.value(QStringLiteral("layout/callsShare"), kCallsShare).toDouble(), 0.8);
    }
    connect(listingSplit_, &SplitHandle::dragged, this, [this](int x) {
        listingWidth_ = qMax(kLeast, x - listingArea_->x());
        Place();
        SaveSplits();
    });
    connect(screenSplit_, &SplitHandle::dragged, this, [this](int y) {
        screenHeight_ = qMax(kLeast, memoryArea_->height() - y);
        Place();
        SaveSplits();
    });
    connect(callsSplit_, &SplitHandle::dragged, this, [this](int x) {
        callsShare_ =
            qBound(0.15, double(memoryArea_->width() - x) / qMax(1, memoryArea_->width()), 0.8);
        Place();
        SaveSplits();
    });
    for (SplitHandle* h : {listingSplit_, screenSplit_, callsSplit_}) {
        connect(h, &SplitHandle::reset, this, [this] {
            listingWidth_ = screenHeight_ = -1;
            callsShare_ = kCallsShare;
            Place();
            SaveSplits();
        });
    }

    for (QWidget* w : {static_cast<QWidget*>(listingArea_), memoryArea_, memoryCaption_,
                       static_cast<QWidget*>(screenArea_)}) {
        w->installEventFilter(this);
    }
    SetVisible(false);
}

ProgramPage::~ProgramPage() = default;

bool ProgramPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        Place();
    }
    return QObject::eventFilter(watched, event);
}

void ProgramPage::SaveSplits() const {
    QSettings s = Settings();
    s.setValue(QStringLiteral("layout/listingWidth"), listingWidth_);
    s.setValue(QStringLiteral("layout/screenHeight"), screenHeight_);
    s.setValue(QStringLiteral("layout/callsShare"), callsShare_);
}

// The sample's docks as the sample's form has them; for a program, wider and taller as the
// window is, or where the teacher moved the bars, each part keeping some room.
void ProgramPage::ShareTheRoom() {
    QWidget* screenPanel = screenArea_->parentWidget();
    DockLayout* tabDock = DockOf(listingArea_);
    DockLayout* memoryDock = DockOf(screenPanel);
    if (!visible_) {
        tabDock->setExtent(listingArea_, sampleListingWidth_);
        memoryDock->setExtent(screenPanel, sampleScreenHeight_);
        return;
    }
    const QWidget* window = listingArea_->window();
    const int wider = qMax(0, window->width() - sampleSize_.width());
    const int taller = qMax(0, window->height() - sampleSize_.height());
    const QWidget* tab = listingArea_->parentWidget();
    int listing =
        listingWidth_ >= 0 ? listingWidth_ : sampleListingWidth_ + qRound(wider * kListingGrows);
    listing = qMax(qMin(kLeast, listing), qMin(listing, tab->width() - 2 * kLeast));
    int screen =
        screenHeight_ >= 0 ? screenHeight_ : sampleScreenHeight_ + qRound(taller * kScreenGrows);
    screen = qMax(qMin(kLeast, screen), qMin(screen, memoryArea_->height() - 2 * kLeast));
    tabDock->setExtent(listingArea_, listing);
    memoryDock->setExtent(screenPanel, screen);
}

// Over the sample's controls, in their places.
void ProgramPage::Place() {
    if (placing_) {
        return;
    }
    placing_ = true;
    ShareTheRoom();
    placing_ = false;
    // Where the sample's listing stands, left of the memory: the sample's box, hidden, is not
    // laid out while a program is shown.
    const QRect sampleListing = listingArea_->geometry();
    QRect listing = visible_ ? QRect(QPoint(sampleListing.left(), memoryArea_->y()),
                                     QPoint(memoryArea_->x() - 1, memoryArea_->geometry().bottom()))
                             : sampleListing;
    const QRect area = listing;
    if (message_->isVisibleTo(message_->parentWidget())) {
        const int h = qMin(listing.height() / 2, message_->heightForWidth(listing.width()));
        message_->setGeometry(listing.left(), listing.bottom() - h + 1, listing.width(), h);
        listing.setBottom(listing.bottom() - h);
    }
    listing_->setGeometry(listing);

    const QWidget* screenPanel = screenArea_->parentWidget();
    const int top = memoryCaption_->geometry().bottom() + 1;
    const int memoryHeight = screenPanel->geometry().top() - top;
    // A program with procedures or functions: its calls beside its globals.
    calls_->setVisible(visible_ && HasCalls());
    if (HasCalls()) {
        const int callsWidth = static_cast<int>(memoryArea_->width() * callsShare_);
        memory_->setGeometry(0, top, memoryArea_->width() - callsWidth, memoryHeight);
        calls_->setGeometry(memoryArea_->width() - callsWidth + 4, top, callsWidth - 8,
                            memoryHeight);
    } else {
        memory_->setGeometry(0, top, memoryArea_->width(), memoryHeight);
    }

    // The sample's screen fills its panel below the caption; hidden, it is not laid out while a
    // program is shown.
    const QRect sampleScreen = screenArea_->geometry();
    QRect screen = visible_ ? QRect(sampleScreen.topLeft(),
                                    QPoint(screenPanel->width() - 1, screenPanel->height() - 1))
                            : sampleScreen;
    const bool reads = compiled_ && program_.readsInput;
    inputCaption_->setVisible(visible_ && reads);
    input_->setVisible(visible_ && reads);
    if (reads) {
        int inputWidth = static_cast<int>(screen.width() * kInputShare);
        // A wide screen keeps its columns, the input box taking what is left past them.
        const QFontMetrics fm(screen_->font());
        const int columns = kScreenColumns * fm.horizontalAdvance(QLatin1Char('0')) +
                            screen_->verticalScrollBar()->sizeHint().width() + 8;
        if (screen.width() - inputWidth < columns && screen.width() - columns >= kLeast) {
            inputWidth = screen.width() - columns;
        }
        const QRect area(screen.right() - inputWidth + 1, screen.top(), inputWidth,
                         screen.height());
        const int captionHeight = inputCaption_->sizeHint().height();
        inputCaption_->setGeometry(area.left() + 4, area.top(), area.width() - 4, captionHeight);
        input_->setGeometry(area.left() + 4, area.top() + captionHeight, area.width() - 4,
                            area.height() - captionHeight);
        screen.setRight(area.left() - 1);
    }
    files_->setVisible(visible_ && files_->HasFiles());
    if (files_->HasFiles()) {
        const int filesWidth = static_cast<int>(screen.width() * kFilesShare);
        files_->setGeometry(screen.right() - filesWidth + 1, screen.top(), filesWidth,
                            screen.height());
        screen.setRight(screen.right() - filesWidth);
    }
    screen_->setGeometry(screen);

    // The bars over the seams, while a program is shown.
    for (SplitHandle* h : {listingSplit_, screenSplit_, callsSplit_}) {
        h->setVisible(visible_ && (h != callsSplit_ || HasCalls()));
    }
    listingSplit_->placeAt(area.right() + 1, area.top(), area.bottom() + 1);
    screenSplit_->placeAt(screenPanel->geometry().top(), 0, memoryArea_->width());
    callsSplit_->placeAt(calls_->geometry().left() - 2, top, top + memoryHeight);
}

void ProgramPage::SetVisible(bool on) {
    visible_ = on;
    for (QWidget* w : {static_cast<QWidget*>(listing_), static_cast<QWidget*>(memory_),
                       static_cast<QWidget*>(screen_)}) {
        w->setVisible(on);
    }
    calls_->setVisible(on && HasCalls());
    message_->setVisible(on && !message_->text().isEmpty());
    listingArea_->setVisible(!on);
    screenArea_->setVisible(!on);
    // The sample's cells, variables and their labels make way for the program's memory; the
    // caption and the key to the marks stay for both.
    for (QObject* child : memoryArea_->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w != memory_ && w != calls_ && w != memoryCaption_ &&
            w != screenArea_->parentWidget() && !qobject_cast<MarkLegend*>(w)) {
            w->setVisible(!on);
        }
    }
    Place();
}

void ProgramPage::Load(const QString& text, CompileResult compiled, bool reload) {
    const QString keptInput = reload ? input_->toPlainText() : QString();
    compiled_ = compiled.ok;
    error_ = compiled.error;
    program_ = std::move(compiled.program);
    listing_->setLines(text.split(QLatin1Char('\n')));
    listing_->setLeftOut(compiled_ ? program_.leftOut : std::vector<std::pair<int, int>>{});
    if (!reload) {
        listing_->scrollToTop(); // another program starts at its header
    }
    QList<MemoryView::Variable> vars;
    for (const Variable& v : program_.variables) {
        MemoryView::Variable m;
        m.name = QString::fromStdString(v.name);
        m.dimensions = v.dimensions;
        for (int d = 0; d < 2; ++d) {
            m.low[d] = v.low[d];
            m.high[d] = v.high[d];
            m.charIndex[d] = v.charIndex[d];
        }
        m.firstCell = static_cast<int>(v.firstCell);
        if (v.record >= 0) {
            RecordLayout(program_, v, m);
        }
        vars << m;
    }
    memory_->setVariables(compiled_ ? vars : QList<MemoryView::Variable>{},
                          compiled_ ? static_cast<int>(program_.cellCount) : 0);
    // Typed constants and initial values have their values before the first step.
    for (const InitialCell& c : compiled_ ? program_.initial : std::vector<InitialCell>{}) {
        memory_->setCell(static_cast<int>(c.cell),
                         CellShortText(program_, c.cell, CellState::Set, Value{c.bits}),
                         MemoryView::Mark::Idle);
    }
    if (reload) {
        input_->setPlainText(keptInput);
    }
    screenText_->Clear();
    shown_.reset();
    ShowIdle();
    Place();
}

void ProgramPage::ShowIdle() {
    currentLine_ = 0;
    calls_->setFrames({}, QString());
    listing_->setCurrent(0, 0, 0, 0);
    listing_->setAnswer(0, QString());
    listing_->setBlocks(0, 0, 0, 0);
    listing_->setError(0, 0);
    SetMessage(QString());
    files_->Clear();
    input_->setExtraSelections({});
    Place();
    if (!compiled_) {
        ShowCompileError();
    }
}

void ProgramPage::ShowCompileError() {
    listing_->setError(error_.line, error_.column);
    if (error_.line > 0) {
        // Once the listing has its place and size.
        QTimer::singleShot(0, listing_,
                           [this, line = error_.line] { listing_->ensureLineVisible(line); });
    }
    const QString text = (error_.line > 0 ? Where(error_.line, error_.column) : QString()) +
                         QStringLiteral("ошибка: ") + QString::fromStdString(error_.message);
    SetMessage(text);
    // A window just opened is not yet listened to: the error is said once it is.
    const QString said = QStringLiteral("Программа не запускается. ") + text;
    QWidget* window = listing_->window();
    if (window->isActiveWindow()) {
        announcer_->Say(said);
    } else {
        QTimer::singleShot(1500, listing_, [this, said] { announcer_->Say(said); });
    }
}

QString ProgramPage::Input() const {
    return input_->toPlainText();
}

void ProgramPage::SetInput(const QString& text) {
    // Lines are never wrapped: a line of input wrapped in two looks like two lines to readln
    // (and wrapping a very long one cost seconds); a long line scrolls sideways.
    input_->setLineWrapMode(QPlainTextEdit::NoWrap);
    input_->setPlainText(text);
}

void ProgramPage::SetMessage(const QString& text, bool note) {
    const QString style = note ? NoteStyle() : ErrorStyle();
    if (text == message_->text() && message_->isVisible() == (visible_ && !text.isEmpty()) &&
        message_->styleSheet() == style) {
        return;
    }
    message_->setStyleSheet(style);
    message_->setText(text);
    message_->setAccessibleName(text);
    message_->setVisible(visible_ && !text.isEmpty());
    Place();
}

QString ProgramPage::Message() const {
    return message_->text();
}

void ProgramPage::ShowRun(const Trace& trace) {
    unrecordedNote_ = QString::fromStdString(UnrecordedNote(trace));
    // The timeline's marks: where each loop of the main program begins.
    phaseStarts.clear();
    phaseNames.clear();
    passStarts.clear();
    int previous = -1;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        const Step& step = trace.StepAt(k);
        const StepSite& site = program_.sites[step.site];
        if (site.routine >= 0) {
            continue; // inside a call: still in the main program's loop that called
        }
        // Where a pass of a loop of the main program begins: its header going in, or the step
        // after until sends it round again.
        if (site.loop >= 0 && program_.loops[static_cast<std::size_t>(site.loop)].parent < 0) {
            if (site.kind != StepKind::Until &&
                (step.loop == LoopEvent::Enter || step.loop == LoopEvent::Again)) {
                passStarts.push_back(static_cast<int>(k) + 1);
            } else if (site.kind == StepKind::Until && step.loop == LoopEvent::Again) {
                passStarts.push_back(static_cast<int>(k) + 2);
            }
        }
        const int outer = program_.OutermostLoop(site.loop);
        if (outer >= 0 && outer != previous) {
            phaseStarts.push_back(static_cast<int>(k) + 1);
            phaseNames << QStringLiteral("цикл на строке %1")
                              .arg(program_.loops[static_cast<std::size_t>(outer)].firstLine);
        }
        previous = outer;
    }
    input_->setReadOnly(true);
    SetMessage(QString());
    listing_->setError(0, 0);
    // Every cell as wide as the widest value it will hold, for the whole run.
    memory_->setWidest(WidestTexts(program_, trace), WidestFieldTexts(program_, trace));
    screenText_->Clear();
    files_->ShowRun(trace);
    Place();
    prompt_->Hide();
    shown_.reset();
    if (onRun) {
        onRun();
    }
}

void ProgramPage::ShowStep(const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = program_.sites[step.site];
    const SourceRange& r = site.range;
    currentLine_ = r.line;
    listing_->setCurrent(r.line, r.column, r.endLine, r.endColumn);
    // The outermost loop in the block colour; the innermost too when it lies inside another.
    const int outer = program_.OutermostLoop(site.loop);
    const int inner = outer != site.loop ? site.loop : -1;
    const auto first = [&](int l) {
        return l >= 0 ? program_.loops[static_cast<std::size_t>(l)].firstLine : 0;
    };
    const auto last = [&](int l) {
        return l >= 0 ? program_.loops[static_cast<std::size_t>(l)].lastLine : 0;
    };
    if (site.routine >= 0) {
        // Inside a call: the routine being run in the block colour, its innermost loop inside.
        const Routine& routine = program_.routines[static_cast<std::size_t>(site.routine)];
        const int end = program_.sites[static_cast<std::size_t>(routine.endSite)].range.line;
        listing_->setBlocks(routine.line, end, first(site.loop), last(site.loop));
    } else {
        listing_->setBlocks(first(outer), last(outer), first(inner), last(inner));
    }
    // How the step's condition came out, beside its line.
    const std::optional<bool> answer = ConditionAnswer(program_, trace, k);
    listing_->setAnswer(answer ? r.line : 0,
                        answer ? (*answer ? QStringLiteral("→ true") : QStringLiteral("→ false"))
                               : QString());

    const bool lastStep = k + 1 == trace.StepCount();
    const bool stopped = lastStep && trace.outcome != Outcome::Finished;
    const bool waiting = stopped && trace.outcome == Outcome::WaitingInput;
    // Past the last recorded step the run went on unrecorded: said there, with the error it
    // met or the input it waits for.
    const bool userStopped = stopped && trace.outcome == Outcome::Stopped;
    const QString unrecorded =
        lastStep && trace.Unrecorded() && trace.outcome != Outcome::StepLimit && !userStopped
            ? QString::fromStdString(UnrecordedNote(trace))
            : QString();
    const auto withNote = [&](const QString& text) {
        return unrecorded.isEmpty() ? text : unrecorded + QLatin1Char(' ') + text;
    };
    if (waiting || userStopped) {
        listing_->setError(0, 0);
        SetMessage(withNote(QString::fromStdString(trace.error.message)), true);
    } else if (stopped && trace.Unrecorded() && trace.outcome == Outcome::RuntimeError) {
        // The failing step was not recorded: no part of the listing is marked as failed.
        listing_->setError(0, 0);
        SetMessage(withNote(Where(trace.error.line, trace.error.column) +
                            QStringLiteral("ошибка выполнения: ") +
                            QString::fromStdString(trace.error.message)));
    } else if (stopped) {
        // A run-time error: the part of the statement that failed, when it lies on one line.
        const SourceRange& part = trace.errorRange;
        const bool onePart =
            trace.outcome == Outcome::RuntimeError && part.line > 0 && part.endLine == part.line;
        const int line = onePart ? part.line : trace.error.line;
        const int column = onePart ? part.column : trace.error.column;
        listing_->setError(line, column, onePart ? part.endColumn : 0);
        SetMessage(Where(line, column) +
                   (trace.outcome == Outcome::RuntimeError ? QStringLiteral("ошибка выполнения: ")
                                                           : QString()) +
                   QString::fromStdString(trace.error.message));
    } else {
        listing_->setError(0, 0);
        SetMessage(unrecorded, true);
    }

    ShowMemory(trace, k);
    ShowCalls(trace, k);
    // The memory follows the step whatever the listing does: what it wrote first, then what it
    // read, so that a class sees them without anyone scrolling.
    QList<int> touched;
    for (const auto& list : {trace.Writes(k), trace.Reads(k)}) {
        for (const Access& a : list) {
            if (a.cell < program_.cellCount) {
                touched << static_cast<int>(a.cell);
            }
        }
    }
    memory_->ensureCellsVisible(touched);
    screenText_->ShowStep(trace, k);
    files_->ShowStep(k);
    if (input_->isVisible()) {
        MarkInputPlace(*input_, trace.files ? trace.files->InputAfter(k) : 0);
    }
    if (waiting) {
        prompt_->Show();
    } else {
        prompt_->Hide();
    }
    FollowCurrentLine();
    announcer_->Say(StepAnnouncement(program_, trace, k) +
                    (waiting ? QStringLiteral(" Программа ждёт ввода.") : QString()));
}

bool ProgramPage::Prompting() const {
    return prompt_->Shown();
}

void ProgramPage::FocusPrompt() {
    prompt_->Focus();
}

void ProgramPage::AskGuess(const Trace& trace, std::size_t next) {
    if (next >= trace.StepCount()) {
        return;
    }
    for (const Access& w : trace.Writes(next)) {
        if (w.cell < program_.cellCount) {
            memory_->setCell(static_cast<int>(w.cell), QStringLiteral("?"),
                             MemoryView::Mark::Written, QStringLiteral("угадайте значение"));
        }
    }
    // And in the calls' frames, the cells of their variables it writes.
    if (next > 0) {
        ShowCalls(trace, next - 1, trace.Writes(next));
    }
}

// The memory after step k with its marks. One step on from the step shown, only the cells the
// two steps touched change; otherwise the memory is restored from the recording.
void ProgramPage::ShowMemory(const Trace& trace, std::size_t k) {
    // The globals: the calls' frames lie above them.
    const std::uint32_t globals = program_.cellCount;
    const auto text = [&](std::uint32_t c) {
        return CellShortText(program_, c, memory_scratch_.states[c], memory_scratch_.values[c]);
    };
    // The whole value where the cell shows it shorter.
    const auto full = [&](std::uint32_t c) {
        if (memory_scratch_.states[c] == CellState::Unset ||
            program_.CellType(c) != ValueType::Real) {
            return QString();
        }
        return CellText(program_, c, memory_scratch_.states[c], memory_scratch_.values[c]);
    };
    if (shown_ && *shown_ + 1 == k) {
        for (const Access& w : trace.Writes(k)) {
            if (w.cell < globals) {
                memory_scratch_.values[w.cell] = w.value;
                memory_scratch_.states[w.cell] = w.state;
            }
        }
        for (std::size_t step : {k - 1, k}) {
            for (const Access& a : trace.Reads(step)) {
                if (a.cell >= globals) {
                    continue;
                }
                memory_->setCell(static_cast<int>(a.cell), text(a.cell),
                                 step == k ? MemoryView::Mark::Read : MemoryView::Mark::Idle,
                                 full(a.cell));
            }
            for (const Access& a : trace.Writes(step)) {
                if (a.cell >= globals) {
                    continue;
                }
                memory_->setCell(static_cast<int>(a.cell), text(a.cell),
                                 step == k ? MemoryView::Mark::Written : MemoryView::Mark::Idle,
                                 full(a.cell));
            }
        }
    } else if (shown_ && memory_scratch_.values.size() >= globals &&
               memory_->cellCount() == static_cast<int>(globals)) {
        // A jump: the memory restored, and only the cells that differ from the step shown (in
        // value, or marked there or here) given to the view, so that a memory of a million
        // cells changes as fast as the few that change.
        const std::size_t before = *shown_;
        std::swap(memory_scratch_, memory_before_);
        trace.MemoryAfter(k, memory_scratch_);
        QList<int> cells;
        for (std::uint32_t c = 0; c < globals; ++c) {
            if (memory_scratch_.values[c] != memory_before_.values[c] ||
                memory_scratch_.states[c] != memory_before_.states[c]) {
                cells << static_cast<int>(c);
            }
        }
        // Marked at the step shown, and the guesses asked for its next step.
        for (const std::size_t step : {before, before + 1, k}) {
            if (step >= trace.StepCount()) {
                continue;
            }
            for (const auto& list : {trace.Reads(step), trace.Writes(step)}) {
                for (const Access& a : list) {
                    if (a.cell < globals) {
                        cells << static_cast<int>(a.cell);
                    }
                }
            }
        }
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        QStringList texts, fulls;
        QList<MemoryView::Mark> marks(cells.size(), MemoryView::Mark::Idle);
        texts.reserve(cells.size());
        fulls.reserve(cells.size());
        for (const int c : cells) {
            texts << text(static_cast<std::uint32_t>(c));
            fulls << full(static_cast<std::uint32_t>(c));
        }
        const auto mark = [&](std::span<const Access> list, MemoryView::Mark m) {
            for (const Access& a : list) {
                const auto at = std::lower_bound(cells.begin(), cells.end(), int(a.cell));
                if (a.cell < globals && at != cells.end() && *at == int(a.cell)) {
                    marks[at - cells.begin()] = m;
                }
            }
        };
        mark(trace.Reads(k), MemoryView::Mark::Read);
        mark(trace.Writes(k), MemoryView::Mark::Written);
        memory_->setSomeCells(cells, texts, marks, fulls);
    } else {
        trace.MemoryAfter(k, memory_scratch_);
        const std::size_t cells = globals;
        QStringList texts, fulls;
        texts.reserve(static_cast<qsizetype>(cells));
        fulls.reserve(static_cast<qsizetype>(cells));
        QList<MemoryView::Mark> marks(static_cast<qsizetype>(cells), MemoryView::Mark::Idle);
        for (std::size_t c = 0; c < cells; ++c) {
            texts << text(static_cast<std::uint32_t>(c));
            fulls << full(static_cast<std::uint32_t>(c));
        }
        for (const Access& a : trace.Reads(k)) {
            if (a.cell < globals) {
                marks[static_cast<qsizetype>(a.cell)] = MemoryView::Mark::Read;
            }
        }
        for (const Access& a : trace.Writes(k)) {
            if (a.cell < globals) {
                marks[static_cast<qsizetype>(a.cell)] = MemoryView::Mark::Written;
            }
        }
        memory_->setCells(texts, marks, fulls);
    }
    ShowCharacterMarks(trace, k);
    shown_ = k;
}

// A step that used one character of a string (s[3] := 'x') marks that character alone.
void ProgramPage::ShowCharacterMarks(const Trace& trace, std::size_t k) {
    memory_->clearCellParts();
    for (const auto& list : {trace.Reads(k), trace.Writes(k)}) {
        for (const Access& a : list) {
            if (a.part == 0 || a.cell >= program_.cellCount ||
                program_.VariableOf(a.cell).type != ValueType::String) {
                continue;
            }
            int from = 0, length = 0;
            if (CharPlaceInText(StringOf(memory_scratch_.values[a.cell]), a.part, from, length)) {
                memory_->setCellPart(static_cast<int>(a.cell), from, length, a.part);
            }
        }
    }
}

// The frames of the calls active after step k, the newest first, with the step's marks on
// their cells.
void ProgramPage::ShowCalls(const Trace& trace, std::size_t k, std::span<const Access> hidden) {
    if (!HasCalls()) {
        return;
    }
    const auto isHidden = [&](std::uint32_t cell) {
        return std::any_of(hidden.begin(), hidden.end(),
                           [&](const Access& a) { return a.cell == cell; });
    };
    trace.MemoryAfter(k, calls_scratch_);
    const std::vector<Frame> during = trace.FramesDuring(k);
    const std::vector<Frame>& frames = calls_scratch_.frames;
    const auto markOf = [&](std::uint32_t first, std::uint32_t count) {
        ValueMark mark = ValueMark::Idle;
        for (const Access& a : trace.Reads(k)) {
            if (a.cell >= first && a.cell < first + count) {
                mark = ValueMark::Read;
            }
        }
        for (const std::span<const Access> writes : {trace.Writes(k), hidden}) {
            for (const Access& a : writes) {
                if (a.cell >= first && a.cell < first + count) {
                    mark = ValueMark::Written;
                }
            }
        }
        return mark;
    };
    const auto value = [&](std::uint32_t cell) {
        if (isHidden(cell)) {
            return QStringLiteral("?");
        }
        return CellText(program_, cell, calls_scratch_.states[cell], calls_scratch_.values[cell],
                        frames);
    };
    // The step that made each frame: the latest call leaving as many calls active. A frame's
    // title shows its parameters as that step set them, its cells what they hold now.
    std::vector<std::size_t> callSteps(frames.size());
    for (std::size_t j = k + 1, depth = frames.size(); depth > 0 && j-- > 0;) {
        const Step& s = trace.StepAt(j);
        if (s.frame == FrameEvent::Call && s.depth == depth) {
            callSteps[--depth] = j;
        }
    }
    const auto atCall = [&](std::size_t f, std::uint32_t cell) {
        for (const Access& w : trace.Writes(callSteps[f])) {
            if (w.cell == cell) {
                return CellText(program_, cell, w.state, w.value, frames);
            }
        }
        return CellText(program_, cell, CellState::Unset, Value{}, frames);
    };
    QList<CallStackView::Frame> shown;
    for (std::size_t f = frames.size(); f-- > 0;) {
        const Routine& r = program_.routines[frames[f].routine];
        CallStackView::Frame frame;
        QStringList arguments;
        for (std::size_t i = 0; i < r.variables.size(); ++i) {
            const Variable& v = r.variables[i];
            const std::uint32_t cell = frames[f].base + v.firstCell;
            CallStackView::Entry e;
            e.name = QString::fromStdString(v.name);
            if (v.reference) {
                const auto target =
                    static_cast<std::uint32_t>(calls_scratch_.values[cell].AsInteger());
                const Variable& t = program_.VariableOf(target, frames);
                e.value = QStringLiteral("→ ") +
                          QString::fromStdString(v.dimensions > 0
                                                     ? t.name
                                                     : ReferredName(program_, v, target, frames));
                // An array, or a record: all of its cells.
                e.mark = markOf(target, v.dimensions > 0 ? v.cellCount : program_.Stride(v));
            } else if (v.record >= 0 && v.dimensions == 0) {
                e.value = RecordText(program_, v, [&](std::uint32_t c) { return value(cell + c); });
                e.mark = markOf(cell, v.cellCount);
            } else if (v.dimensions > 0) {
                e.value = ListText(cell, v.cellCount, value);
                e.mark = markOf(cell, v.cellCount);
            } else {
                e.value = value(cell);
                e.mark = markOf(cell, 1);
            }
            if (static_cast<int>(i) >= r.parameterCount) {
                // a local, not in the title
            } else if (v.reference) {
                arguments << e.name + QLatin1Char(' ') + e.value;
            } else if (v.record >= 0 && v.dimensions == 0) {
                arguments << e.name + QStringLiteral(" = ") +
                                 RecordText(program_, v,
                                            [&](std::uint32_t c) { return atCall(f, cell + c); });
            } else if (v.dimensions > 0) {
                arguments << e.name + QStringLiteral(" = ") +
                                 ListText(cell, v.cellCount,
                                          [&](std::uint32_t c) { return atCall(f, c); });
            } else {
                arguments << e.name + QStringLiteral(" = ") + atCall(f, cell);
            }
            frame.entries << e;
        }
        frame.title = QString::fromStdString(r.name) + QLatin1Char('(') +
                      arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
        shown << frame;
    }
    QString note;
    const Step& step = trace.StepAt(k);
    if (step.frame == FrameEvent::Return) {
        note = CallNote(program_, trace, k, during);
    }
    calls_->setFrames(shown, note);
}

void ProgramPage::FollowCurrentLine() {
    if (following_ && currentLine_ > 0) {
        // The lines about to run stay in view below the current one, and above it going back.
        listing_->ensureLineVisible(currentLine_, kFollowContext);
    }
}

void ProgramPage::ShowEnded() {
    currentLine_ = 0;
    shown_.reset();
    listing_->setCurrent(0, 0, 0, 0);
    listing_->setAnswer(0, QString());
    listing_->setBlocks(0, 0, 0, 0);
    listing_->setError(0, 0);
    SetMessage(unrecordedNote_, true);
    // The memory as the run left it stays to be looked at, unmarked, until the next Start.
    for (int c = 0; c < memory_->cellCount(); ++c) {
        memory_->setCell(c, memory_->cellText(c), MemoryView::Mark::Idle,
                         memory_->cellFullText(c) == memory_->cellText(c)
                             ? QString()
                             : memory_->cellFullText(c));
    }
    calls_->setFrames({}, QString());
    prompt_->Hide();
    input_->setReadOnly(false);
    input_->setExtraSelections({}); // the data can be edited again: no read marks on it
    // As a console would: the end message on a line of its own after what was printed.
    const QString end = QString::fromUtf8(rowswap::Demonstration::kEndMessage);
    screenText_->ShowEnd(end);
    announcer_->Say(QStringLiteral("Экран: ") + end);
}
