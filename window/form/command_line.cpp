#include "command_line.h"

#include "version.h"

#include <QCommandLineParser>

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
        QStringLiteral("Нарисовать всё окно в F раз крупнее, F от 1 до 3 (например, 1.5 для "
                       "проектора)."),
        QStringLiteral("F"));
    const QCommandLineOption run(
        QStringLiteral("run"),
        QStringLiteral("Выполнить программу на Паскале без окна и вывести то, что она печатает."),
        QStringLiteral("FILE"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Только проверить (скомпилировать) программу."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Выполнить программу и вывести её шаги, по строке JSON на шаг."),
        QStringLiteral("FILE"));
    const QCommandLineOption input(
        QStringLiteral("input"),
        QStringLiteral("Входные данные для read и readln (с --run и --trace)."),
        QStringLiteral("FILE"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Начальное значение генератора random, как RandSeed := N (с --run и "
                       "--trace)."),
        QStringLiteral("N"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(scale);
    parser.addOption(run);
    parser.addOption(check);
    parser.addOption(trace);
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
        return fail(parser.errorText());
    }
    if (parser.isSet(help)) {
        result.action = Action::Print;
        // The usage line names the program, whatever the process was started as.
        result.text = parser.helpText();
        result.text.replace(0, result.text.indexOf(QLatin1Char('\n')),
                            QStringLiteral("Usage: rowswap [options] [FILE.pas]\n"
                                           "       rowswap --run|--check|--trace FILE "
                                           "[--input FILE] [--seed N]"));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::Print;
        result.text = QStringLiteral("rowswap %1\n").arg(QLatin1String(kRowswapVersion));
        return result;
    }
    // The interpreter on the command line: one of --run, --check, --trace.
    const QCommandLineOption* const modes[] = {&run, &check, &trace};
    int given = 0;
    for (const QCommandLineOption* m : modes) {
        given += parser.isSet(*m) ? 1 : 0;
    }
    if (given > 1) {
        return fail(QStringLiteral("можно указать только одно из --run, --check, --trace"));
    }
    if (given == 0 && (parser.isSet(input) || parser.isSet(seed))) {
        return fail(QStringLiteral("--input и --seed действуют только вместе с --run или --trace"));
    }
    if (given == 1) {
        using Mode = rowswap::pascal::ConsoleRequest::Mode;
        rowswap::pascal::ConsoleRequest& c = result.console;
        const QCommandLineOption& m = parser.isSet(run) ? run : parser.isSet(check) ? check : trace;
        c.mode = &m == &run ? Mode::Run : &m == &check ? Mode::Check : Mode::Trace;
        c.file = parser.value(m).toLocal8Bit().toStdString();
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
        bool ok = false;
        const QString given = parser.value(scale);
        const double f = given.toDouble(&ok);
        if (!ok || !(f >= 1.0 && f <= 3.0)) {
            return fail(QStringLiteral("масштаб «%1» не подходит: нужно число от 1 до 3, "
                                       "например 1.5")
                            .arg(given));
        }
        result.scale = f;
    }
    result.styleGiven = parser.isSet(QStringLiteral("style"));
    return result;
}

void CommandLine::ApplyScale() const {
    if (scale > 0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    }
}
