#include "appearance.h"
#include "command_line.h"
#include "console.h"
#include "random.h"
#include "tform1.h"
#include "version.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#ifdef _WIN32
#include <windows.h>
// windows.h still defines the old calling convention keyword, which is our namespace's name.
#undef pascal
#endif

namespace {

// A window program on Windows has no console of its own: what it prints goes into the console it
// was started from, unless the output already goes to a file or a pipe.
void PrintIntoTheStartingConsole() {
#ifdef _WIN32
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before the application object exists: --scale has to be in place
    // by then, and --help, --version and mistakes need no display.
    QStringList arguments;
    for (int k = 0; k < argc; ++k) {
        arguments << QString::fromLocal8Bit(argv[k]);
    }
    const CommandLine command = CommandLine::Parse(arguments);
    if (command.action == CommandLine::Action::Interpret) {
        PrintIntoTheStartingConsole();
        return rowswap::pascal::FinishOutput(
            rowswap::pascal::RunConsole(command.console, std::cout, std::cerr), std::cerr);
    }
    if (command.action != CommandLine::Action::Run) {
        PrintIntoTheStartingConsole();
        const bool failed = command.action == CommandLine::Action::Fail;
        std::fputs(command.text.toUtf8().constData(), failed ? stderr : stdout);
        return rowswap::pascal::FinishOutput(failed ? CommandLine::kBadUsage : 0, std::cerr);
    }
    // The scale asked for, no larger than the screen allows.
    const QString scaleWarning = command.PrepareScale(argc, argv);
    if (!scaleWarning.isEmpty()) {
        PrintIntoTheStartingConsole();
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
    form.ChooseDialect(command.console.dialect);
    if (!command.openFile.isEmpty()) {
        form.OpenProgram(command.openFile);
    }
    return app.exec();
}
