/*
 * Counts the processes whose command line, read from /proc/<pid>/cmdline, contains every given
 * word as a whole argument.
 */
#include "runningprocesses.h"

#include <QDir>
#include <QFile>

#include <algorithm>

int RunningProcessesWith(const QStringList &words)
{
    int count = 0;
    // Each entry of /proc is tried as a process folder; any entry whose cmdline cannot be opened,
    // such as a process that ended meanwhile, is skipped.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Arguments in cmdline are separated by NUL bytes, so a word must match a whole argument
        // exactly, not part of one.
        const QList<QByteArray> arguments = file.readAll().split('\0');
        // all_of gives true or false, adding 1 or 0; with an empty word list every readable entry
        // counts.
        count += std::all_of(words.cbegin(), words.cend(),
                             [&](const QString &word) { return arguments.contains(QFile::encodeName(word)); });
    }
    return count;
}
