/*
 * Sets up fonts and widget style for desktops other than Windows; on Windows both functions have
 * no effect. The font lookup needs the application object to exist already.
 */
#include "appearance.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStyleFactory>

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

void ChooseStyle(bool userStyle) {
#ifdef Q_OS_WIN
    Q_UNUSED(userStyle);
#else
    if (userStyle || qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE")) {
        return;
    }
    // An unknown style name gives null, and the current style then stays; setStyle takes ownership
    // of the object.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
#endif
}
