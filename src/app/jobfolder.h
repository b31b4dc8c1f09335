#pragma once

#include "app/scratch.h"

#include <QString>
#include <QTemporaryDir>

// A job's own temporary folder under TempWorkFolder(): readable by its owner only, named with
// this process's stamp (a killed run's folder is removed by the next run), and removed with
// everything in it when the job ends, however it ends. Two jobs never share a work file.
class TJobFolder {
public:
    // prefix names the kind of job in the folder's name ("build-", "site-").
    explicit TJobFolder(const QString &prefix);
    TJobFolder(const TJobFolder &) = delete;
    TJobFolder &operator=(const TJobFolder &) = delete;

    [[nodiscard]] bool isValid() const { return fDir.isValid(); }
    QString errorString() const { return fDir.errorString(); }
    // Ends with "/".
    QString path() const;
    // path() + name + "/", made when missing; empty when it cannot be made.
    QString subfolder(const QString &name) const;

private:
    QTemporaryDir fDir;
    TScratchGuard fGuard;
};
