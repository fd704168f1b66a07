#include "command_line.h"

#include "version.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QRegularExpression>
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

// The help, in Russian: Qt's own words ("Usage:", "Options:") come from its translations, which
// need an application object that does not exist yet.
QString HelpText(const QList<QCommandLineOption>& options) {
    QString text = QStringLiteral(
        "Использование: rowswap [параметры] [ФАЙЛ.pas]\n"
        "               rowswap --run|--check|--trace|--table ФАЙЛ [--input ФАЙЛ] [--seed N]\n\n"
        "Учебная программа: по шагам показывает, как выполняется программа на Паскале —\n"
        "встроенный пример (обмен первой и третьей строк массива 3 × 5) или своя программа.\n\n"
        "Параметры:\n");
    QStringList heads;
    int width = 0;
    for (const QCommandLineOption& o : options) {
        QStringList names;
        for (const QString& n : o.names()) {
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        }
        QString head = names.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty()) {
            head += QStringLiteral(" <%1>").arg(o.valueName());
        }
        heads << head;
        width = qMax(width, int(head.size()));
    }
    // Each description wrapped to the width of a terminal, beside its option.
    const int room = qMax(30, 79 - width - 4);
    for (qsizetype k = 0; k < options.size(); ++k) {
        QString line;
        QStringList lines;
        for (const QString& word : options[k].description().split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
        text +=
            QStringLiteral("  %1  %2\n")
                .arg(heads[k].leftJustified(width), lines.join(u'\n' + QString(width + 4, u' ')));
    }
    text += QStringLiteral("\nАргументы:\n  %1  Программа на Паскале, которую открыть в окне.\n")
                .arg(QStringLiteral("ФАЙЛ.pas").leftJustified(width));
    return text;
}

} // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options come with one dash ("-style fusion"); ours with two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Пошаговая демонстрация программы, которая меняет местами первую и третью "
                       "строки массива 3 × 5."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку и выйти."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию программы и выйти."));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Нарисовать всё окно в F раз крупнее, F от 1 до 3 (например, 1,5 или 1.5). "
                       "fit — самый крупный масштаб, при котором окно целиком помещается на "
                       "экране (для проектора)."),
        QStringLiteral("F"));
    const QCommandLineOption run(
        QStringLiteral("run"),
        QStringLiteral("Выполнить программу на Паскале без окна и вывести то, что она печатает."),
        QStringLiteral("ФАЙЛ"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Только проверить (скомпилировать) программу."),
                                   QStringLiteral("ФАЙЛ"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Выполнить программу и вывести её шаги, по строке JSON на шаг."),
        QStringLiteral("ФАЙЛ"));
    const QCommandLineOption table(
        QStringLiteral("table"),
        QStringLiteral("Выполнить программу и вывести её трассировочную таблицу в формате CSV "
                       "(столбцы через «;»)."),
        QStringLiteral("ФАЙЛ"));
    const QCommandLineOption input(
        QStringLiteral("input"),
        QStringLiteral("Входные данные для read и readln (с --run, --trace и --table)."),
        QStringLiteral("ФАЙЛ"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Начальное значение генератора random, как RandSeed := N (с --run, "
                       "--trace и --table)."),
        QStringLiteral("N"));
    const QCommandLineOption dialect(
        QStringLiteral("dialect"),
        QStringLiteral("Диалект программы: abc (PascalABC.NET) или fpc (Free Pascal); без него "
                       "диалект узнаётся по самой программе."),
        QStringLiteral("abc|fpc"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dialect);
    parser.addOption(scale);
    parser.addOption(run);
    parser.addOption(check);
    parser.addOption(trace);
    parser.addOption(table);
    parser.addOption(input);
    parser.addOption(seed);
    // Qt's options, which the application object takes for itself.
    const char* const qtWithValue[] = {
        "style",   "stylesheet", "platform", "platformpluginpath", "platformtheme", "plugin",
        "session", "display",    "geometry", "qwindowgeometry",    "qwindowtitle",  "qwindowicon",
        "title",   "name"};
    for (const char* name : qtWithValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLine result;
    const auto fail = [&](const QString& message) {
        result.action = Action::Fail;
        result.text = QStringLiteral("rowswap: %1\nПодробнее: rowswap --help\n").arg(message);
        return result;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            return fail(
                QStringLiteral("неизвестный параметр «%1%2»")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        // The one other mistake the parser finds: an option without its value.
        const QRegularExpressionMatch quoted =
            QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
        return fail(quoted.hasMatch()
                        ? QStringLiteral("после «%1» нужно значение").arg(quoted.captured(1))
                        : parser.errorText());
    }
    if (parser.isSet(help)) {
        result.action = Action::Print;
        result.text =
            HelpText({help, version, scale, run, check, trace, table, input, seed, dialect});
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::Print;
        result.text = QStringLiteral("rowswap %1\n").arg(QLatin1String(kRowswapVersion));
        return result;
    }
    if (parser.isSet(dialect)) {
        const QString d = parser.value(dialect).trimmed().toLower();
        using rowswap::pascal::DialectChoice;
        if (d == QLatin1String("abc") || d == QLatin1String("pascalabc")) {
            result.console.dialect = DialectChoice::Abc;
        } else if (d == QLatin1String("fpc") || d == QLatin1String("freepascal")) {
            result.console.dialect = DialectChoice::FreePascal;
        } else {
            return fail(QStringLiteral("диалект «%1» не подходит: нужно abc (PascalABC.NET) или "
                                       "fpc (Free Pascal)")
                            .arg(parser.value(dialect)));
        }
    }
    // The interpreter on the command line: one of --run, --check, --trace, --table.
    const QCommandLineOption* const modes[] = {&run, &check, &trace, &table};
    int given = 0;
    for (const QCommandLineOption* m : modes) {
        given += parser.isSet(*m) ? 1 : 0;
    }
    if (given > 1) {
        return fail(
            QStringLiteral("можно указать только одно из --run, --check, --trace, --table"));
    }
    if (given == 0 && (parser.isSet(input) || parser.isSet(seed))) {
        return fail(QStringLiteral(
            "--input и --seed действуют только вместе с --run, --trace или --table"));
    }
    if (given == 1) {
        using Mode = rowswap::pascal::ConsoleRequest::Mode;
        rowswap::pascal::ConsoleRequest& c = result.console;
        const QCommandLineOption& m = parser.isSet(run)     ? run
                                      : parser.isSet(check) ? check
                                      : parser.isSet(trace) ? trace
                                                            : table;
        c.mode = &m == &run     ? Mode::Run
                 : &m == &check ? Mode::Check
                 : &m == &trace ? Mode::Trace
                                : Mode::Table;
        c.file = parser.value(m).toLocal8Bit().toStdString();
        if (c.file.empty() || (parser.isSet(input) && parser.value(input).isEmpty())) {
            return fail(QStringLiteral("после --%1 нужно имя файла, а оно пустое")
                            .arg(c.file.empty() ? m.names().first() : QStringLiteral("input")));
        }
        if (c.mode == Mode::Check && (parser.isSet(input) || parser.isSet(seed))) {
            return fail(QStringLiteral("--check только проверяет программу: --input и --seed "
                                       "ему не нужны"));
        }
        if (parser.isSet(input)) {
            c.input = parser.value(input).toLocal8Bit().toStdString();
        }
        if (parser.isSet(seed)) {
            bool ok = false;
            const uint n = parser.value(seed).toUInt(&ok);
            if (!ok) {
                return fail(QStringLiteral("начальное значение «%1» не подходит: нужно целое "
                                           "число от 0 до 4294967295")
                                .arg(parser.value(seed)));
            }
            c.seed = n;
        }
        if (!parser.positionalArguments().isEmpty()) {
            return fail(
                QStringLiteral("лишний аргумент «%1»").arg(parser.positionalArguments().first()));
        }
        result.action = Action::Interpret;
        return result;
    }
    // One program to open in the window.
    if (parser.positionalArguments().size() > 1) {
        return fail(QStringLiteral("лишний аргумент «%1»").arg(parser.positionalArguments().at(1)));
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.openFile = parser.positionalArguments().first();
    }
    if (parser.isSet(scale)) {
        const QString given = parser.value(scale).trimmed();
        if (given.compare(QLatin1String("fit"), Qt::CaseInsensitive) == 0) {
            result.fitScale = true;
        } else {
            bool ok = false;
            const double f = QString(given).replace(u',', u'.').toDouble(&ok);
            if (!ok || !(f >= 1.0 && f <= kLargestScale)) {
                return fail(QStringLiteral("масштаб «%1» не подходит: нужно число от 1 до 3, "
                                           "например 1,5, или fit")
                                .arg(given));
            }
            result.scale = f;
        }
    }
    result.styleGiven = parser.isSet(QStringLiteral("style"));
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
    const double asked = fitScale ? kLargestScale : scale;
    if (freeArea.isEmpty()) {
        choice.scale = fitScale ? 1.0 : scale;
        return choice;
    }
    const QMargins frame = FrameAllowance();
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
        std::vector<char*> copy(argv, argv + argc);
        copy.push_back(nullptr);
        int count = argc;
        const QGuiApplication probe(count, copy.data());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            freeArea = screen->availableGeometry().size();
        }
    }
    const ScaleChoice choice = ChooseScale(freeArea);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(choice.scale));
    return choice.warning;
}
