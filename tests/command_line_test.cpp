// The command line, as one table of arguments and what becomes of them.
#include "command_line.h"
#include "version.h"

#include <QTest>

// Qt Test pairs each slot with the slot of the same name plus _data: the table is filled first,
// then the test runs once for each row. A row name therefore shows which arguments failed.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Columns are streamed by position, so the order here must match the order in the row helper.
    // Each type must also be the one parse() names in QFETCH, since a mismatch only shows at run
    // time.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action"); // CommandLine::Action
        QTest::addColumn<int>("exitStatus");
        // 0 stands for no fixed scale, and that covers "fit" as well, which is told apart by
        // fitScale in parse().
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("style");
        QTest::addColumn<QString>("says"); // a part of the text printed

        // The actions travel as int, so the enum needs no meta-type declaration to be stored in
        // the table.
        const int run = int(CommandLine::Action::Run);
        const int print = int(CommandLine::Action::Print);
        const int fail = int(CommandLine::Action::Fail);
        auto row = [](const char* name, QStringList args, int action, int status, double scale,
                      bool style, const char* says) {
            // The program name takes index 0, as in a real argument list. A row with one argument
            // thus gives a list of size 2, which parse() relies on.
            args.prepend(QStringLiteral("rowswap"));
            QTest::newRow(name) << args << action << status << scale << style
                                << QString::fromUtf8(says);
        };
        row("nothing", {}, run, 0, 0, false, "");
        // Kept in a named variable because constData() points into it; the pointer must stay valid
        // until both rows below have copied the text.
        const QByteArray version = QByteArray("rowswap ") + kRowswapVersion + "\n";
        row("--version", {"--version"}, print, 0, 0, false, version.constData());
        row("-v", {"-v"}, print, 0, 0, false, version.constData());
        row("--help", {"--help"}, print, 0, 0, false, "--scale <F>");
        // A row checks a single fragment of the text, so the same argument is repeated with a new
        // row name for each further fragment.
        row("--help names the program", {"--help"}, print, 0, 0, false, "Использование: rowswap");
        row("--help in Russian", {"--help"}, print, 0, 0, false, "Параметры:");
        row("--help says fit", {"--help"}, print, 0, 0, false, "fit — самый крупный масштаб");
        row("--scale 1.5", {"--scale", "1.5"}, run, 0, 1.5, false, "");
        row("--scale=2", {"--scale=2"}, run, 0, 2, false, "");
        row("--scale 1", {"--scale", "1"}, run, 0, 1, false, "");
        row("--scale 3", {"--scale", "3"}, run, 0, 3, false, "");
        row("--scale 1,5 (a decimal comma)", {"--scale", "1,5"}, run, 0, 1.5, false, "");
        // "fit" leaves the scale at 0 because the number depends on the screen, which is not known
        // while parsing.
        row("--scale fit", {"--scale", "fit"}, run, 0, 0, false, "");
        row("--scale=FIT", {"--scale=FIT"}, run, 0, 0, false, "");
        row("--scale 0", {"--scale", "0"}, fail, 2, 0, false, "масштаб «0» не подходит");
        row("--scale 0,8", {"--scale", "0,8"}, fail, 2, 0, false, "масштаб «0,8» не подходит");
        row("--scale 10", {"--scale", "10"}, fail, 2, 0, false, "масштаб «10» не подходит");
        // This row checks that the message names the permitted range; its neighbours check that
        // the rejected value is quoted as typed.
        row("--scale 0.5", {"--scale", "0.5"}, fail, 2, 0, false, "от 1 до 3");
        row("--scale abc", {"--scale", "abc"}, fail, 2, 0, false, "масштаб «abc» не подходит");
        // Every ordered comparison with NaN is false, so a test written as "below 1 or above 3"
        // would let it through. The row makes sure it is refused.
        row("--scale nan", {"--scale", "nan"}, fail, 2, 0, false, "не подходит");
        row("--scale without a value", {"--scale"}, fail, 2, 0, false,
            "после «--scale» нужно значение");
        row("unknown option", {"--frobnicate"}, fail, 2, 0, false,
            "неизвестный параметр «--frobnicate»");
        row("unknown letter", {"-q"}, fail, 2, 0, false, "неизвестный параметр «-q»");
        row("a program to open", {"task.pas"}, run, 0, 0, false, "");
        row("a second file", {"task.pas", "other.pas"}, fail, 2, 0, false, "other.pas");
        const int interpret = int(CommandLine::Action::Interpret);
        row("--run", {"--run", "a.pas", "--seed", "5"}, interpret, 0, 0, false, "");
        row("--trace with input", {"--trace", "a.pas", "--input", "a.in"}, interpret, 0, 0, false,
            "");
        // A seed is refused beside --check, while the next row accepts both input and a seed
        // beside --table.
        row("--check with a seed", {"--check", "a.pas", "--seed", "1"}, fail, 2, 0, false,
            "--check");
        row("--table with input and a seed", {"--table", "a.pas", "--input", "a.in", "--seed", "3"},
            interpret, 0, 0, false, "");
        row("--table and --trace", {"--table", "a.pas", "--trace", "a.pas"}, fail, 2, 0, false,
            "только одно из --run, --check, --trace, --table");
        row("--help names --table", {"--help"}, print, 0, 0, false, "--table <ФАЙЛ>");
        row("two modes", {"--run", "a.pas", "--check", "a.pas"}, fail, 2, 0, false, "только одно");
        // The text after --seed is taken as its value even though it starts with a dash, so the
        // message quotes «-1».
        row("a negative seed", {"--run", "a.pas", "--seed", "-1"}, fail, 2, 0, false, "«-1»");
        row("--input alone", {"--input", "a.in"}, fail, 2, 0, false, "--input");
        row("--run and a file", {"--run", "a.pas", "b.pas"}, fail, 2, 0, false, "b.pas");
        // Options meant for Qt must not be reported as unknown. Only the style is also recorded,
        // in styleGiven, and it counts in all three spellings.
        row("Qt's -style", {"-style", "fusion"}, run, 0, 0, true, "");
        row("Qt's -style=", {"-style=fusion"}, run, 0, 0, true, "");
        row("Qt's --style", {"--style", "fusion"}, run, 0, 0, true, "");
        row("Qt's -platform", {"-platform", "offscreen"}, run, 0, 0, false, "");
        // -reverse has no value, so the parser must not swallow the --scale that follows it; the
        // expected 2 proves that it is still read.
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
        // The parser yields no exit status itself. The test derives it from the action, which also
        // pins kBadUsage to the 2 in the table.
        QCOMPARE(c.action == CommandLine::Action::Fail ? CommandLine::kBadUsage : 0, exitStatus);
        QCOMPARE(c.scale, scale);
        QCOMPARE(c.styleGiven, style);
        // Every string contains the empty one, so rows with an empty last column check nothing
        // about the text.
        QVERIFY2(c.text.contains(says), qPrintable(c.text));
        // Size 2 means the program name and one argument, so this applies to the plain file row
        // and not to the modes that take a file.
        if (c.action == CommandLine::Action::Run && arguments.size() == 2 &&
            arguments[1].endsWith(QLatin1String(".pas"))) {
            QCOMPARE(c.openFile, arguments[1]);
        }
        if (c.action == CommandLine::Action::Fail) {
            QVERIFY(c.text.startsWith(QStringLiteral("rowswap: ")));
        }
        // The expected flag is derived from the arguments instead of having a column. A new row
        // with "fit" anywhere in its arguments, even inside a file name, would be expected to set
        // fitScale.
        QCOMPARE(c.fitScale,
                 arguments.join(u' ').contains(QStringLiteral("fit"), Qt::CaseInsensitive));
    }

    // The scale chosen for a screen's free area: "fit" takes the largest whole number of 0.05
    // steps at which the window and a frame's allowance (16 across, 48 down) fit, from 1 up to
    // 3; an explicit scale stays unless it does not fit, and then says so.
    void chooseScale_data() {
        // An empty string here means that --scale is not passed at all, and an empty size means
        // that no screen is known.
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QSize>("freeArea");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("warning"); // a part of it, or empty for none
        auto row = [](const char* name, const char* asked, QSize area, double scale,
                      const char* warning) {
            QTest::newRow(name) << QString::fromLatin1(asked) << area << scale
                                << QString::fromUtf8(warning);
        };
        // Across, (1280 - 16) / 987 is about 1.28; down, (1024 - 48) / 672 is about 1.45. The
        // smaller one decides and is rounded down to 1.25.
        row("fit, 1280 x 1024", "fit", {1280, 1024}, 1.25, "");
        row("fit, 1920 x 1080", "fit", {1920, 1080}, 1.5, "");
        // The height decides: (1040 - 48) / 672 is about 1.476, which goes down to 1.45 and not to
        // the nearer 1.5.
        row("fit, 1920 x 1040 (a task bar)", "fit", {1920, 1040}, 1.45, "");
        row("fit, 1366 x 728", "fit", {1366, 728}, 1.0, "");
        row("fit, 1024 x 600: no smaller than 1, and says so", "fit", {1024, 600}, 1.0,
            "окно в масштабе 1 (987 × 672 без рамки) не помещается на экране 1024 × 600; меньше "
            "масштаба 1 окно не бывает, оно открыто в нём и видно не целиком.");
        row("fit, 3840 x 2160: no larger than 3", "fit", {3840, 2160}, 3.0, "");
        // A window that fills the free area to the pixel still fits, so the comparison must
        // include equality; the next row is one pixel narrower and warns.
        row("fit, exactly 1 fits", "fit", {987 + 16, 672 + 48}, 1.0, "");
        row("fit, a pixel short of 1", "fit", {987 + 15, 672 + 48}, 1.0, "видно не целиком");
        row("fit, no screen known", "fit", {}, 1.0, "");
        row("1.5 on 1920 x 1080", "1.5", {1920, 1080}, 1.5, "");
        // At 2 the height needed is 672 * 2 + 48 = 1392, more than 1080, so the result is what
        // "fit" gives for this screen.
        row("2 on 1920 x 1080", "2", {1920, 1080}, 1.5,
            "окно в масштабе 2 (1974 × 1344 без рамки) не помещается на экране 1920 × 1080; оно "
            "открыто в масштабе 1,5.");
        // 987 * 1.5 is 1480.5, which the message shows rounded up to 1481.
        row("1.5 on 1280 x 1024", "1,5", {1280, 1024}, 1.25, "в масштабе 1,5 (1481 × 1008");
        row("3 on 1024 x 600", "3", {1024, 600}, 1.0, "окно в масштабе 3 (2961 × 2016");
        row("2, no screen known", "2", {}, 2.0, "");
        // Without --scale the answer is 0 and there is no warning, even on a screen too small for
        // scale 1.
        row("none asked for", "", {1024, 600}, 0.0, "");
    }
    void chooseScale() {
        QFETCH(QString, asked);
        QFETCH(QSize, freeArea);
        QFETCH(double, scale);
        QFETCH(QString, warning);
        QStringList arguments{QStringLiteral("rowswap")};
        if (!asked.isEmpty()) {
            arguments << QStringLiteral("--scale") << asked;
        }
        const CommandLine c = CommandLine::Parse(arguments);
        QCOMPARE(int(c.action), int(CommandLine::Action::Run));
        const CommandLine::ScaleChoice choice = c.ChooseScale(freeArea);
        // Multiples of 0.05 have no exact binary form, so the scale is compared within a
        // tolerance.
        QVERIFY2(qAbs(choice.scale - scale) < 1e-9, qPrintable(QString::number(choice.scale)));
        // An empty expectation needs an exact comparison, because contains() with an empty string
        // would accept any warning.
        if (warning.isEmpty()) {
            QCOMPARE(choice.warning, QString());
        } else {
            QVERIFY2(choice.warning.startsWith(QStringLiteral("rowswap: ")),
                     qPrintable(choice.warning));
            QVERIFY2(choice.warning.contains(warning), qPrintable(choice.warning));
        }
        // Whatever was chosen fits, unless even the smallest scale does not (which is said).
        if (!freeArea.isEmpty() && choice.scale > 0 &&
            !choice.warning.contains(QStringLiteral("видно не целиком"))) {
            // This recomputes the fit from the result, independently of the table. 987 by 672 is
            // the window at scale 1 without its frame.
            const QMargins frame = CommandLine::FrameAllowance();
            QVERIFY(987 * choice.scale + frame.left() + frame.right() <= freeArea.width());
            QVERIFY(672 * choice.scale + frame.top() + frame.bottom() <= freeArea.height());
        }
    }
};

// The guiless main creates no GUI application, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
