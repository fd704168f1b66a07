/*
 * Sets up the fonts, the widget style and the Russian texts of Qt itself. EnsureFaces looks for
 * Tahoma among the installed families, then in two font files, and only then lets
 * FallbackForTahoma measure other faces against the listing. It and InstallRussianTranslation need
 * the application object to exist already.
 */
#include "appearance.h"

#include "listing.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

QFont FormFace(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleHint(family == QLatin1String("Courier New") ? QFont::TypeWriter : QFont::SansSerif);
    return f;
}

void EnsureFaces() {
#ifndef Q_OS_WIN
    // Set before the search, so a later call neither loads the files twice nor repeats a search
    // that found nothing.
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
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        // The order is the preference: the first face that fits wins, even if a later one is
        // narrower. The room is 459 - 16 - 2 - 30 - 15 = 396 pixels.
        const QString stand = FallbackForTahoma(
            {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
             QStringLiteral("Noto Sans"), QStringLiteral("FreeSans"),
             QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")},
            kListingRoom);
        if (!stand.isEmpty()) {
            QFont::insertSubstitution(QStringLiteral("Tahoma"), stand);
        }
    }
#endif
}

QString FallbackForTahoma(const QStringList& candidates, int room) {
    const QStringList families = QFontDatabase::families();
    QString narrowest;
    int narrowestWidth = 0;
    for (const QString& family : candidates) {
        if (!families.contains(family)) {
            continue;
        }
        QFont f(family);
        f.setPixelSize(24);
        f.setBold(true);
        // Every line, not only the longest: widths depend on the letters.
        int width = 0;
        for (std::string_view line : rowswap::kListing) {
            width = qMax(width, QFontMetrics(f).horizontalAdvance(QString::fromUtf8(
                                    line.data(), static_cast<qsizetype>(line.size()))));
        }
        // With 396 pixels of room, widths of 420, 405 and 390 give the third face; 420, 405 and
        // 410 give the second, as the narrowest.
        if (width <= room) {
            return family;
        }
        // The test for empty lets the first installed face in, since no width is below the
        // starting 0.
        if (narrowest.isEmpty() || width < narrowestWidth) {
            narrowest = family;
            narrowestWidth = width;
        }
    }
    return narrowest;
}

void ChooseStyle(bool userStyle) {
#ifdef Q_OS_WIN
    Q_UNUSED(userStyle);
#else
    if (userStyle || qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE")) {
        return;
    }
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
#endif
}

bool InstallRussianTranslation() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Installing a translator does not pass on its ownership, so the application is made its
    // parent and keeps it alive.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QStringList places = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/translations")};
    for (const QString& place : places) {
        if (translator->load(QStringLiteral("qtbase_ru"), place)) {
            return QCoreApplication::installTranslator(translator);
        }
    }
    delete translator;
    return false;
}
