// `rowswap --scale ...` on a screen of a given size, as the program starts: the scale is chosen
// before the application object exists (asking the screen through one of its own), and the
// window then opens at that scale, whole on the screen's free area.
//   scale_test WIDTHxHEIGHT EXPECTED-SCALE [program arguments...]
// Runs on the offscreen platform with one screen of that size; exits 0 when the window opened at
// the expected scale and fits, and prints what the program would print on standard error.
#include "command_line.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: scale_test WIDTHxHEIGHT EXPECTED-SCALE [arguments...]\n", stderr);
        return 2;
    }
    const QStringList size = QString::fromLatin1(argv[1]).split(u'x');
    const double expected = QString::fromLatin1(argv[2]).toDouble();

    // One offscreen screen of that size.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 2;
    }
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"projector\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(size.value(0), size.value(1))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());

    std::vector<char*> args = {argv[0]};
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    for (int k = 3; k < argc; ++k) {
        args.push_back(argv[k]);
        arguments << QString::fromLocal8Bit(argv[k]);
    }
    const CommandLine command = CommandLine::Parse(arguments);
    if (command.action != CommandLine::Action::Run) {
        std::fputs(command.text.toUtf8().constData(), stderr);
        return 1;
    }
    std::fputs(command.PrepareScale(int(args.size()), args.data()).toUtf8().constData(), stderr);

    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    rowswap::MersenneRandom random(1);
    TForm1 form(random);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    QTest::qWait(50); // placed once more once shown
    const QRect free = form.screen()->availableGeometry();
    std::fprintf(stderr, "scale %g, window %dx%d at %d,%d on %dx%d\n", form.devicePixelRatioF(),
                 form.frameGeometry().width(), form.frameGeometry().height(),
                 form.frameGeometry().x(), form.frameGeometry().y(), free.width(), free.height());
    const bool scaleRight = qAbs(form.devicePixelRatioF() - expected) < 1e-3;
    const bool fits =
        expected <= CommandLine::kSmallestFitScale || free.contains(form.frameGeometry());
    // Too small a screen: the top left corner stays on it, so the title bar can be reached.
    const bool reachable = free.contains(form.frameGeometry().topLeft());
    return scaleRight && fits && reachable ? 0 : 1;
}
