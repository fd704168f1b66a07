#include "appearance.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStyleFactory>
#include <cstring>

void EnsureFaces() {
#ifndef Q_OS_WIN
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        return;
    }
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        }
    }
#endif
}

void ChooseStyle(int argc, char** argv) {
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#else
    if (qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE")) {
        return;
    }
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "-style") == 0 || std::strncmp(argv[k], "-style=", 7) == 0) {
            return;
        }
    }
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
#endif
}
