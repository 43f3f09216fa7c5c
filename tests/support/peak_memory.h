#pragma once

#include <QFile>

#include <malloc.h>

// The process's peak resident memory (VmHWM) in KiB, -1 where /proc tells nothing.
namespace testing {

inline qint64 peakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Brings the peak down to what the process holds now, so that a later peak is the work since. Freed heap
// goes back to the system first: otherwise the work could reuse pages that an earlier one left resident.
inline bool resetPeakMemory() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace testing
