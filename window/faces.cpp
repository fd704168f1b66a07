/*
 * Loads substitute font files once per process when the family is absent; the application object
 * must exist first.
 */
#include "faces.h"

#include <QFile>
#include <QFontDatabase>

void EnsureFaces() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        return;
    }
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        // Each file is checked separately, so either can load alone.
        if (QFile::exists(QString::fromLatin1(path))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        }
    }
}
