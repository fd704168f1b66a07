#include "program_page.h"

#include "adapters.h"
#include "announcer.h"
#include "call_stack_view.h"
#include "demonstration.h"
#include "dock_layout.h"
#include "file_panes.h"
#include "input_prompt.h"
#include "memory_view.h"
#include "panel.h"
#include "plain_memo.h"
#include "program_listing.h"
#include "records.h"
#include "sample_form.h"
#include "screen_text.h"
#include "split_handle.h"
#include "step_words.h"
#include "text_label.h"
#include "vocabulary.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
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
    const std::uint32_t first = v.firstCell + (v.dynamic ? 1 : 0); // past a dynamic one's length
    for (std::uint32_t c = 0; c < size; ++c) {
        const std::string name = program.CellName(first + c); // p.mark, a[1].marks[2]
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

// A three-dimensional array in the memory view: its caption «c:» alone, then a grid (or a table of
// records) per first index, «c[1]», «c[2]», ….
void PlanesOf(const Program& program, const Variable& v, const MemoryView::Variable& m,
              QList<MemoryView::Variable>& out) {
    MemoryView::Variable head = m;
    head.dimensions = 1;
    head.low[0] = 0;
    head.high[0] = -1;
    head.fields.clear();
    head.elementDims = 0;
    out << head;
    const int planeElements = v.Extent(1) * v.Extent(2);
    const auto planeCells = static_cast<std::uint32_t>(planeElements) * program.Stride(v);
    for (int i = 0; i < v.Extent(0); ++i) {
        MemoryView::Variable plane = m;
        plane.name = QString::fromStdString(v.name + "[" + IndexText(v, 0, v.low[0] + i) + "]");
        plane.firstCell =
            static_cast<int>(v.firstCell + static_cast<std::uint32_t>(i) * planeCells);
        if (v.record >= 0) { // a row per element, its indices "1, 2" heading it
            plane.elementDims = 2;
            for (int d = 0; d < 2; ++d) {
                plane.elementLow[d] = v.low[d + 1];
                plane.elementHigh[d] = v.high[d + 1];
            }
            plane.high[0] = planeElements - 1;
        } else {
            plane.dimensions = 2;
            for (int d = 0; d < 2; ++d) {
                plane.low[d] = v.low[d + 1];
                plane.high[d] = v.high[d + 1];
                plane.charIndex[d] = v.charIndex[d + 1];
            }
        }
        out << plane;
    }
}

// The caption of a dynamic array in the memory view: «a: длина 5».
QString DynamicCaption(const QString& name, std::int64_t length) {
    return QStringLiteral("%1: длина %2").arg(name).arg(length);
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

ProgramPage::ProgramPage(QWidget* view, Announcer* announcer, QSize sampleSize)
    : view_(view), announcer_(announcer), sampleSize_(sampleSize), callsShare_(kCallsShare) {
    // The view docked as the sample's form docks its own: the listing's room on the left, the
    // memory panel with its caption, the key and the screen's panel on the right.
    auto* viewLayout = new DockLayout(view);
    listingArea_ = new QWidget(view);
    listingArea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewLayout->addDocked(listingArea_, DockLayout::Dock::Left, kListingWidth);
    const MemoryPanel parts = AddMemoryPanel(view, viewLayout);
    memoryArea_ = parts.panel;
    memoryCaption_ = parts.caption;
    screenArea_ = new QWidget(parts.screenPanel);
    screenArea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    parts.screenLayout->addDocked(screenArea_, DockLayout::Dock::Client);
    AddMarkLegend(memoryArea_);
    memoryArea_->setAccessibleName(QStringLiteral("Память"));

    listing_ = new ProgramListing(view, QStringLiteral("ProgramListing"));

    message_ = new QLabel(view);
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
    QFont screenFont = ScreenFace();
    screenFont.setPixelSize(18);
    screen_->setFont(screenFont);
    ColourAsScreen(screen_);
    screen_->setReadOnly(true);
    screen_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    screen_->setLineWrapMode(QPlainTextEdit::NoWrap);
    screen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    screen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    screenText_ = std::make_unique<ScreenText>(screen_);
    pictures_ = std::make_unique<rowswap::ProgramPictures>(program_);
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
    QFont inputFont = ScreenFace();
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
    listingSplit_ = new SplitHandle(view, QStringLiteral("ListingSplit"), Qt::Horizontal);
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

// The view's docks as the sample's form has its own; wider and taller as the window is, or where
// the teacher moved the bars, each part keeping some room.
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
    int listing =
        listingWidth_ >= 0 ? listingWidth_ : sampleListingWidth_ + qRound(wider * kListingGrows);
    listing = qMax(qMin(kLeast, listing), qMin(listing, view_->width() - 2 * kLeast));
    int screen =
        screenHeight_ >= 0 ? screenHeight_ : sampleScreenHeight_ + qRound(taller * kScreenGrows);
    screen = qMax(qMin(kLeast, screen), qMin(screen, memoryArea_->height() - 2 * kLeast));
    tabDock->setExtent(listingArea_, listing);
    memoryDock->setExtent(screenPanel, screen);
}

// The parts in their places on the program's view.
void ProgramPage::Place() {
    if (placing_) {
        return;
    }
    placing_ = true;
    ShareTheRoom();
    placing_ = false;
    // The listing's room, left of the memory.
    QRect listing = listingArea_->geometry();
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

    // The screen fills its panel below the caption.
    QRect screen(screenArea_->geometry().topLeft(),
                 QPoint(screenPanel->width() - 1, screenPanel->height() - 1));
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

void ProgramPage::LayOut(const QRect& room) {
    view_->setGeometry(room);
    for (QWidget* w : {view_, memoryArea_, screenArea_->parentWidget()}) {
        w->layout()->setGeometry(w->contentsRect()); // as a layout is given its room
    }
    Place();
}

void ProgramPage::SetVisible(bool on) {
    visible_ = on;
    calls_->setVisible(on && HasCalls());
    message_->setVisible(on && !message_->text().isEmpty());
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
        if (v.dynamic) { // its elements after its length, as many as its length: none yet
            m.firstCell = static_cast<int>(v.firstCell) + 1;
            m.high[0] = -1;
            m.caption = DynamicCaption(m.name, 0);
        }
        vars << m;
    }
    memoryVars_ = compiled_ ? vars : QList<MemoryView::Variable>{};
    widest_.clear();
    widestFields_.clear();
    shape_.clear();
    // No step of this program is shown yet: the memory before its first, its initial values
    // (a dynamic array's length among them).
    Memory initial;
    if (compiled_) {
        initial.values.assign(program_.cellCount, Value{});
        initial.states.assign(program_.cellCount, CellState::Unset);
        for (const InitialCell& c : program_.initial) {
            initial.values[c.cell] = Value{c.bits};
            initial.states[c.cell] = CellState::Set;
        }
    }
    viewVars_ = ViewVariables(initial);
    memory_->setVariables(viewVars_, compiled_ ? static_cast<int>(program_.cellCount) : 0);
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
    pictures_->Forget();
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
    const rowswap::RunPhases phases = rowswap::PhasesOf(program_, trace);
    phaseStarts = phases.starts;
    for (const std::string& name : phases.names) {
        phaseNames << QString::fromStdString(name);
    }
    passStarts = phases.passStarts;
    input_->setReadOnly(true);
    SetMessage(QString());
    listing_->setError(0, 0);
    // Every cell as wide as the widest value it will hold, for the whole run.
    WidestTexts(program_, trace, widest_, widestFields_);
    SetWidest();
    screenText_->Clear();
    files_->ShowRun(trace);
    Place();
    prompt_->Hide();
    pictures_->Forget();
    if (onRun) {
        onRun();
    }
}

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

MemoryView::Mark MarkOf(ValueMark mark) {
    return mark == ValueMark::Written ? MemoryView::Mark::Written
           : mark == ValueMark::Read  ? MemoryView::Mark::Read
                                      : MemoryView::Mark::Idle;
}

} // namespace

void ProgramPage::ShowStep(const Trace& trace, std::size_t k) {
    const rowswap::StepPicture* p = &pictures_->Picture(trace, k);
    if (FitDynamicArrays(pictures_->MemoryShown())) {
        // Laid out anew for a dynamic array's new length: every cell given again.
        pictures_->Forget();
        p = &pictures_->Picture(trace, k);
    }
    Paint(*p, trace, k);
}

// The memory view's variables as the dynamic arrays' lengths in `memory` make them (all empty
// before a run): a dynamic array a row as long as its length, an array of arrays a caption and
// a row for each of its rows.
QList<MemoryView::Variable> ProgramPage::ViewVariables(const Memory& memory) {
    QList<MemoryView::Variable> out;
    viewOwners_.clear();
    shape_.clear();
    const auto lengthAt = [&](std::uint32_t cell) -> std::int64_t {
        return cell < memory.values.size() && memory.states[cell] == CellState::Set
                   ? memory.values[cell].AsInteger()
                   : 0;
    };
    for (qsizetype k = 0; k < memoryVars_.size(); ++k) {
        const Variable& v = program_.variables[static_cast<std::size_t>(k)];
        MemoryView::Variable m = memoryVars_[k];
        if (!v.dynamic && v.dimensions == 3) {
            PlanesOf(program_, v, m, out);
            while (viewOwners_.size() < out.size()) {
                viewOwners_ << int(k);
            }
            continue;
        }
        if (!v.dynamic) {
            out << m;
            viewOwners_ << int(k);
            continue;
        }
        const std::int64_t length = lengthAt(v.firstCell);
        shape_.push_back(length);
        m.caption = DynamicCaption(m.name, length);
        if (v.dimensions == 2) { // the caption alone, then its rows
            m.dimensions = 1;
            m.high[0] = -1;
            m.high[1] = 0;
            out << m;
            viewOwners_ << int(k);
            for (std::int64_t i = 0; i < length; ++i) {
                const std::uint32_t row =
                    v.firstCell + 1 + static_cast<std::uint32_t>(i) * (v.rowCapacity + 1);
                const std::int64_t cells = lengthAt(row);
                shape_.push_back(cells);
                MemoryView::Variable r = m;
                r.name = QStringLiteral("%1[%2]").arg(m.name).arg(i);
                r.caption = DynamicCaption(r.name, cells);
                r.firstCell = static_cast<int>(row) + 1;
                r.high[0] = static_cast<int>(cells) - 1;
                out << r;
                viewOwners_ << int(k);
            }
            continue;
        }
        m.high[0] = static_cast<int>(length) - 1;
        out << m;
        viewOwners_ << int(k);
    }
    return out;
}

// The widest texts of the run, for the view's variables: a row's are its array's.
void ProgramPage::SetWidest() {
    QList<QStringList> widest;
    QList<QList<QStringList>> fields;
    for (const int owner : viewOwners_) {
        widest << widest_.value(owner);
        fields << widestFields_.value(owner);
    }
    memory_->setWidest(widest, fields);
}

bool ProgramPage::FitDynamicArrays(const Memory& memory) {
    if (std::none_of(program_.variables.begin(), program_.variables.end(),
                     [](const Variable& v) { return v.dynamic; })) {
        return false;
    }
    const std::vector<std::int64_t> shown = shape_;
    QList<MemoryView::Variable> vars = ViewVariables(memory);
    if (shape_ == shown) {
        return false;
    }
    viewVars_ = std::move(vars);
    memory_->setVariables(viewVars_, static_cast<int>(program_.cellCount));
    SetWidest();
    return true;
}

// The picture of step k, on the listing, the memory, the calls, the screen and the files.
void ProgramPage::Paint(const rowswap::StepPicture& p, const Trace& trace, std::size_t k) {
    currentLine_ = p.line;
    listing_->setCurrent(p.line, p.column, p.endLine, p.endColumn);
    listing_->setBlocks(p.blockFirst, p.blockLast, p.innerFirst, p.innerLast);
    // How the step's condition came out, beside its line.
    listing_->setAnswer(p.answer.empty() ? 0 : p.line, Text(p.answer));
    listing_->setError(p.errorLine, p.errorColumn, p.errorEndColumn);
    SetMessage(Text(p.message), p.note);

    ShowMemory(p);
    ShowCalls(p.calls, Text(p.callsNote));
    QList<int> touched;
    for (const std::size_t c : p.touched) {
        touched << static_cast<int>(c);
    }
    memory_->ensureCellsVisible(touched);
    screenText_->ShowStep(trace, k);
    files_->ShowStep(k);
    if (input_->isVisible()) {
        MarkInputPlace(*input_, trace.files ? trace.files->InputAfter(k) : 0);
    }
    if (p.waiting) {
        prompt_->Show();
    } else {
        prompt_->Hide();
    }
    FollowCurrentLine();
    announcer_->Say(Text(p.sentence));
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
    if (next > 0 && HasCalls()) {
        ShowCalls(pictures_->Calls(trace, next - 1, trace.Writes(next)),
                  Text(pictures_->CallsNote(trace, next - 1)));
    }
}

// The memory's values with their marks: all of them, or those that changed since the step
// shown before.
void ProgramPage::ShowMemory(const rowswap::StepPicture& p) {
    if (p.wholeMemory) {
        QStringList texts, fulls;
        texts.reserve(static_cast<qsizetype>(p.values.size()));
        fulls.reserve(static_cast<qsizetype>(p.values.size()));
        QList<MemoryView::Mark> marks;
        marks.reserve(static_cast<qsizetype>(p.values.size()));
        // Most cells of a large memory read alike (unset, zero): one text made for them all.
        const std::string* lastText = nullptr;
        const std::string* lastFull = nullptr;
        for (const rowswap::StepPicture::Value& v : p.values) {
            texts << (lastText && *lastText == v.text ? texts.back() : Text(v.text));
            fulls << (lastFull && *lastFull == v.full ? fulls.back() : Text(v.full));
            lastText = &v.text;
            lastFull = &v.full;
            marks << MarkOf(v.mark);
        }
        memory_->setCells(texts, marks, fulls);
    } else {
        // The cells that changed since the step shown: few one step on, but after a jump in a
        // memory of a million cells maybe thousands, given in one go.
        // Numbers, the most of them, are ASCII: read as Latin-1 without decoding UTF-8.
        const auto text = [](const std::string& s) {
            const bool ascii = std::all_of(
                s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            return ascii ? QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()))
                         : Text(s);
        };
        QList<int> cells;
        QStringList texts, fulls;
        QList<MemoryView::Mark> marks;
        const auto size = static_cast<qsizetype>(p.values.size());
        cells.reserve(size);
        texts.reserve(size);
        fulls.reserve(size);
        marks.reserve(size);
        for (const rowswap::StepPicture::Value& v : p.values) {
            cells << static_cast<int>(v.index);
            texts << text(v.text);
            fulls << (v.full.empty() ? Text(v.full) : text(v.full));
            marks << MarkOf(v.mark);
        }
        memory_->setSomeCells(cells, texts, marks, fulls);
    }
    // A step that used one character of a string (s[3] := 'x') marks that character alone.
    memory_->clearCellParts();
    for (const rowswap::StepPicture::Part& part : p.parts) {
        memory_->setCellPart(static_cast<int>(part.cell), part.from, part.length, part.number);
    }
}

// The frames of the calls active after the step, the newest first, with the step's marks on
// their cells.
void ProgramPage::ShowCalls(const std::vector<rowswap::StepPicture::Call>& calls,
                            const QString& note) {
    if (!HasCalls()) {
        return;
    }
    QList<CallStackView::Frame> shown;
    for (const rowswap::StepPicture::Call& call : calls) {
        CallStackView::Frame frame;
        frame.title = Text(call.title);
        for (const rowswap::StepPicture::Call::Entry& e : call.entries) {
            frame.entries << CallStackView::Entry{Text(e.name), Text(e.value), e.mark};
        }
        shown << frame;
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
    pictures_->Forget();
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
    const QString end = QString::fromUtf8(rowswap::words::kEndMessage);
    screenText_->ShowEnd(end);
    announcer_->Say(QStringLiteral("Экран: ") + end);
}
