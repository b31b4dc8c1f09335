/*
 * Runs a TProjectReader on the job's worker and keeps the data it returns until the caller takes
 * it after the end.
 */
#include "project/projectloadjob.h"

const QString TProjectLoadJob::CancelledText = QStringLiteral("Loading the project was cancelled.");

TProjectLoadJob::TProjectLoadJob(const QString &path, const TProjectSettings &base, QObject *parent)
    : TBackgroundJob(CancelledText, parent), fPath(path), fSettings(base)
{
}

void TProjectLoadJob::work()
{
    TProjectReader reader(fPath, fSettings);
    reader.setCancelFlag(cancelFlag(), CancelledText);
    reader.setProgress([this](qint64 done, qint64 total) { reportProgress(done, total); });
    // The result is stored only when Read returns; a throw, a Cancel included, leaves fData empty.
    fData.emplace(reader.Read());
}

TProjectData TProjectLoadJob::takeResult()
{
    requireDone();
    TProjectData data = std::move(*fData);
    fData.reset();
    return data;
}
