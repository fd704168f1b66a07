#pragma once

#include <QString>

class QWidget;

// The program file chosen in an «Открыть» dialog, or empty. On Windows the system's dialog, in
// the system's language; elsewhere Qt's own, with its columns said in Russian whatever the
// system's locale: sizes in Б/КиБ/МиБ, «Папка» and «Программа на Паскале», dates as «18 дек.
// 2026, 09:15».
QString ChooseProgramFile(QWidget* parent, const QString& folder);

// Whether a file's name says it is a Pascal program: .pas, .pp, .dpr or .lpr.
bool IsPascalFileName(const QString& path);
