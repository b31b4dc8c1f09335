#include "project/projectloadjob.h"

#include "app/apperror.h"

#include <QtConcurrent>

const QString TProjectLoadJob::CancelledText = QStringLiteral("Loading the project was cancelled.");

TProjectLoadJob::TProjectLoadJob(const QString &path, const TProjectSettings &base, QObject *parent)
    : QObject(parent), fPath(path), fSettings(base)
{
}

TProjectLoadJob::~TProjectLoadJob()
{
    cancel();
    fRun.waitForFinished();
}

void TProjectLoadJob::start()
{
    fRun = QtConcurrent::run([this] { run(); });
}

void TProjectLoadJob::run()
{
    try {
        TProjectReader reader(fPath, fSettings);
        reader.setCancelFlag(&fCancelled, CancelledText);
        fData.emplace(reader.Read());
    } catch (const TAppError &e) {
        fFailure = e.text();
    } catch (const std::exception &e) {
        fFailure = QString::fromLocal8Bit(e.what());
    }
    emit finished();
}

TProjectData TProjectLoadJob::takeResult()
{
    fRun.waitForFinished();
    if (!fData)
        throw TAppError(fFailure.isEmpty() ? CancelledText : fFailure);
    TProjectData data = std::move(*fData);
    fData.reset();
    return data;
}
