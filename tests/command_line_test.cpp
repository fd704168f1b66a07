// The command line, as one table of arguments and what becomes of them.
#include "command_line.h"
#include "version.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action"); // CommandLine::Action
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("style");
        QTest::addColumn<QString>("says"); // a part of the text printed

        const int run = int(CommandLine::Action::Run);
        const int print = int(CommandLine::Action::Print);
        const int fail = int(CommandLine::Action::Fail);
        auto row = [](const char* name, QStringList args, int action, int status, double scale,
                      bool style, const char* says) {
            args.prepend(QStringLiteral("rowswap"));
            QTest::newRow(name) << args << action << status << scale << style
                                << QString::fromUtf8(says);
        };
        row("nothing", {}, run, 0, 0, false, "");
        const QByteArray version = QByteArray("rowswap ") + kRowswapVersion + "\n";
        row("--version", {"--version"}, print, 0, 0, false, version.constData());
        row("-v", {"-v"}, print, 0, 0, false, version.constData());
        row("--help", {"--help"}, print, 0, 0, false, "--scale <F>");
        row("--help names the program", {"--help"}, print, 0, 0, false, "Usage: rowswap");
        row("--scale 1.5", {"--scale", "1.5"}, run, 0, 1.5, false, "");
        row("--scale=2", {"--scale=2"}, run, 0, 2, false, "");
        row("--scale 1", {"--scale", "1"}, run, 0, 1, false, "");
        row("--scale 3", {"--scale", "3"}, run, 0, 3, false, "");
        row("--scale 0", {"--scale", "0"}, fail, 2, 0, false, "масштаб «0» не подходит");
        row("--scale 10", {"--scale", "10"}, fail, 2, 0, false, "масштаб «10» не подходит");
        row("--scale 0.5", {"--scale", "0.5"}, fail, 2, 0, false, "от 1 до 3");
        row("--scale abc", {"--scale", "abc"}, fail, 2, 0, false, "масштаб «abc» не подходит");
        row("--scale nan", {"--scale", "nan"}, fail, 2, 0, false, "не подходит");
        row("--scale without a value", {"--scale"}, fail, 2, 0, false, "--scale");
        row("unknown option", {"--frobnicate"}, fail, 2, 0, false, "frobnicate");
        row("a program to open", {"task.pas"}, run, 0, 0, false, "");
        row("a second file", {"task.pas", "other.pas"}, fail, 2, 0, false, "other.pas");
        const int interpret = int(CommandLine::Action::Interpret);
        row("--run", {"--run", "a.pas", "--seed", "5"}, interpret, 0, 0, false, "");
        row("--trace with input", {"--trace", "a.pas", "--input", "a.in"}, interpret, 0, 0, false,
            "");
        row("--check with a seed", {"--check", "a.pas", "--seed", "1"}, fail, 2, 0, false,
            "--check");
        row("two modes", {"--run", "a.pas", "--check", "a.pas"}, fail, 2, 0, false, "только одно");
        row("a negative seed", {"--run", "a.pas", "--seed", "-1"}, fail, 2, 0, false, "«-1»");
        row("--input alone", {"--input", "a.in"}, fail, 2, 0, false, "--input");
        row("--run and a file", {"--run", "a.pas", "b.pas"}, fail, 2, 0, false, "b.pas");
        row("Qt's -style", {"-style", "fusion"}, run, 0, 0, true, "");
        row("Qt's -style=", {"-style=fusion"}, run, 0, 0, true, "");
        row("Qt's --style", {"--style", "fusion"}, run, 0, 0, true, "");
        row("Qt's -platform", {"-platform", "offscreen"}, run, 0, 0, false, "");
        row("Qt's -reverse with --scale", {"-reverse", "--scale", "2"}, run, 0, 2, false, "");
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(int, exitStatus);
        QFETCH(double, scale);
        QFETCH(bool, style);
        QFETCH(QString, says);
        const CommandLine c = CommandLine::Parse(arguments);
        QCOMPARE(int(c.action), action);
        QCOMPARE(c.action == CommandLine::Action::Fail ? CommandLine::kBadUsage : 0, exitStatus);
        QCOMPARE(c.scale, scale);
        QCOMPARE(c.styleGiven, style);
        QVERIFY2(c.text.contains(says), qPrintable(c.text));
        if (c.action == CommandLine::Action::Run && arguments.size() == 2 &&
            arguments[1].endsWith(QLatin1String(".pas"))) {
            QCOMPARE(c.openFile, arguments[1]);
        }
        if (c.action == CommandLine::Action::Fail) {
            QVERIFY(c.text.startsWith(QStringLiteral("rowswap: ")));
        }
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
