#pragma once

#include <QLockFile>
#include <QString>

// Held for the whole run so that a second start of the tool can end quietly.
// The lock file is per user in the temporary folder; a lock left by a process that
// no longer runs is taken over.
class TSingleInstanceLock {
public:
    explicit TSingleInstanceLock(const QString &name = QStringLiteral("Quirell"));
    // False when another running process holds the lock.
    [[nodiscard]] bool tryAcquire();
    const QString &fileName() const { return fFileName; }

private:
    QString fFileName;
    QLockFile fLock;
};
