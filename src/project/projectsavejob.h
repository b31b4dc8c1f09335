#pragma once

#include "app/backgroundjob.h"

#include <QByteArray>

class TMagazine;

// A project save as a job. The constructor, on the magazine's thread, writes the project file
// into memory (cheap next to the disk's flush) and notes the magazine's change count; the
// worker writes those bytes through a part file and renames it over the target. A Cancel
// before that rename leaves the previous file as it was.
class TProjectSaveJob : public TBackgroundJob {
    Q_OBJECT
public:
    static const QString CancelledText;

    TProjectSaveJob(const TMagazine &magazine, const QString &path, QObject *parent = nullptr);
    ~TProjectSaveJob() override { stop(); }

    const QString &path() const { return fPath; }
    const QByteArray &bytes() const { return fBytes; }
    // The magazine's changeCount() when the bytes were taken.
    quint64 changeCount() const { return fChangeCount; }

    // After the end, on the magazine's thread: throws the failure as TAppError; otherwise the
    // magazine's project path becomes path() and its caption follows the saved name. Whether
    // the magazine is clean now is the caller's choice (TMagazine::setSaved(changeCount())).
    void applyTo(TMagazine &magazine);

protected:
    void work() override;

private:
    const QString fPath;
    QByteArray fBytes;
    QString fApplicationName;
    quint64 fChangeCount;
};
