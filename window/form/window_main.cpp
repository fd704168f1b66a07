// The window's main, in the library the program loads for it (window_library.h): everything but
// the command line's console modes, which never get here.
#include "appearance.h"
#include "command_line.h"
#include "random.h"
#include "starting_console.h"
#include "tform1.h"
#include "version.h"

#include <QApplication>
#include <cstdio>

#ifdef _WIN32
#define ROWSWAP_EXPORT extern "C" __declspec(dllexport)
#else
#define ROWSWAP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ROWSWAP_EXPORT int rowswap_window_main(int argc, char** argv) {
    // The command line is read before the application object exists: --scale has to be in place
    // by then.
    QStringList arguments;
    for (int k = 0; k < argc; ++k) {
        arguments << QString::fromLocal8Bit(argv[k]);
    }
    const CommandLine command = CommandLine::Parse(arguments);
    if (command.action != CommandLine::Action::Run) {
        // The program's entry answers the others itself and never comes here with them.
        rowswap::PrintIntoTheStartingConsole();
        const bool print = command.action == CommandLine::Action::Print;
        std::fputs(command.text.toUtf8().constData(), print ? stdout : stderr);
        return print ? 0 : CommandLine::kBadUsage;
    }
    // The scale asked for, no larger than the screen allows.
    const QString scaleWarning = command.PrepareScale(argc, argv);
    if (!scaleWarning.isEmpty()) {
        rowswap::PrintIntoTheStartingConsole();
        std::fputs(scaleWarning.toUtf8().constData(), stderr);
        std::fflush(stderr); // a window program's stream may be buffered, and it runs on
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rowswap"));
    QApplication::setApplicationVersion(QString::fromLatin1(kRowswapVersion));
    InstallRussianTranslation();
    ChooseStyle(command.styleGiven);

    // The one random generator, seeded from the clock once; runs continue its sequence.
    rowswap::MersenneRandom random = rowswap::MersenneRandom::FromClock();

    TForm1 form(random);
    form.show();
    if (!command.openFile.isEmpty()) {
        form.OpenProgram(command.openFile);
    }
    return app.exec();
}
