/*
 * Translates the parsed arguments into Qt's types and settles the window's scale. Qt reads
 * QT_SCALE_FACTOR when the application object is made, so PrepareScale or ApplyScale has to run
 * before that. PrepareScale measures the screen through a short-lived application and leaves the
 * decision to ChooseScale; ApplyScale passes the scale on unmeasured.
 */
#include "command_line.h"

#include "arguments.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <vector>

namespace {

// The window's client area at scale 1.
constexpr int kClientWidth = 987;
constexpr int kClientHeight = 672;

// A scale as the user writes it, with a decimal point or a decimal comma.
QString ScaleText(double scale) {
    return QString::number(scale, 'g', 4).replace(u'.', u',');
}

} // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    std::vector<std::string> given;
    given.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& a : arguments) {
        // `openFile` comes back through fromLocal8Bit below, so the two conversions must stay a
        // pair.
        given.push_back(a.toLocal8Bit().toStdString());
    }
    const rowswap::Arguments read = rowswap::ParseArguments(given);
    CommandLine result;
    using Read = rowswap::Arguments::Action;
    result.action = read.action == Read::Print       ? Action::Print
                    : read.action == Read::Fail      ? Action::Fail
                    : read.action == Read::Interpret ? Action::Interpret
                                                     : Action::Run;
    result.text = QString::fromStdString(read.text);
    result.scale = read.scale;
    result.fitScale = read.fitScale;
    result.styleGiven = read.styleGiven;
    result.console = read.console;
    result.openFile = QString::fromLocal8Bit(read.openFile);
    return result;
}

QMargins CommandLine::FrameAllowance() {
    return {8, 40, 8, 8};
}

CommandLine::ScaleChoice CommandLine::ChooseScale(const QSize& freeArea) const {
    ScaleChoice choice;
    if (!fitScale && scale <= 0) {
        return choice;
    }
    // Fitting counts as asking for the largest scale, so both cases share the path below.
    const double asked = fitScale ? kLargestScale : scale;
    // Without a known screen area nothing can be compared, so the scale is taken unchecked and
    // without a warning.
    if (freeArea.isEmpty()) {
        choice.scale = fitScale ? 1.0 : scale;
        return choice;
    }
    const QMargins frame = FrameAllowance();
    // The tighter direction decides: a free area of 1920 × 1040 gives 1904 / 987 = 1.93 and 992 /
    // 672 = 1.48, so the room is 1.48.
    const double room =
        std::min(double(freeArea.width() - frame.left() - frame.right()) / kClientWidth,
                 double(freeArea.height() - frame.top() - frame.bottom()) / kClientHeight);
    if (asked <= room) {
        choice.scale = asked;
        return choice;
    }
    // The largest whole number of steps that fits, and never below the smallest scale.
    const double steps = std::floor(room / kScaleStep + 1e-9);
    choice.scale = std::max(kSmallestFitScale, steps * kScaleStep);
    // False only when the smallest scale was forced on a screen too small for it.
    const bool fits = choice.scale <= room;
    if (!fitScale || !fits) {
        const double shown = fitScale ? choice.scale : scale;
        choice.warning =
            QStringLiteral("rowswap: окно в масштабе %1 (%2 × %3 без рамки) не помещается на "
                           "экране %4 × %5; %6.\n")
                .arg(ScaleText(shown))
                .arg(std::lround(kClientWidth * shown))
                .arg(std::lround(kClientHeight * shown))
                .arg(freeArea.width())
                .arg(freeArea.height())
                .arg(fits ? QStringLiteral("оно открыто в масштабе %1").arg(ScaleText(choice.scale))
                          : QStringLiteral("меньше масштаба %1 окно не бывает, оно открыто в нём "
                                           "и видно не целиком")
                                .arg(ScaleText(choice.scale)));
    }
    return choice;
}

void CommandLine::ApplyScale() const {
    if (scale > 0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    }
}

QString CommandLine::PrepareScale(int argc, char** argv) const {
    if (!fitScale && scale <= 0) {
        return QString();
    }
    // The screen as it is without any scale of ours: --scale wins over QT_SCALE_FACTOR.
    qunsetenv("QT_SCALE_FACTOR");
    QSize freeArea;
    {
        // The application object removes the options it recognises from its arguments, so the
        // probe gets a copy and the caller's array stays whole.
        std::vector<char*> copy(argv, argv + argc);
        copy.push_back(nullptr);
        int count = argc;
        // It must be gone before the real application is made, as only one may exist at a time;
        // the enclosing block sees to that.
        const QGuiApplication probe(count, copy.data());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            freeArea = screen->availableGeometry().size();
        }
    }
    const ScaleChoice choice = ChooseScale(freeArea);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(choice.scale));
    return choice.warning;
}
