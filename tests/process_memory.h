#pragma once

// Reads one memory figure of this process from /proc/self/status, in KiB ("VmRSS", "VmHWM");
// -1 where there is no such file or field.

#include <QByteArray>
#include <QFile>

inline long ProcessMemoryKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}
