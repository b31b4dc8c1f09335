#pragma once

#include "app/backgroundjob.h"
#include "project/projectreader.h"

#include <optional>

// A project file read as a job, from a snapshot taken on the caller's thread (the path and a
// copy of the present project settings), so the window stays responsive. The worker touches no
// live record; the caller applies the result with ApplyProjectData. Progress counts through
// the file; Cancel is polled before each page.
class TProjectLoadJob : public TBackgroundJob {
    Q_OBJECT
public:
    static const QString CancelledText;

    TProjectLoadJob(const QString &path, const TProjectSettings &base, QObject *parent = nullptr);
    ~TProjectLoadJob() override { stop(); }

    // After the end: the file's contents, or the failure thrown as TAppError.
    TProjectData takeResult();

protected:
    void work() override;

private:
    const QString fPath;
    const TProjectSettings fSettings;
    std::optional<TProjectData> fData;
};
