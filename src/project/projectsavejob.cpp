/*
 * Runs a project save in the background. The constructor turns the magazine into bytes with
 * TProjectWriter on the calling thread. work() hands those bytes to WriteProjectFile, and applyTo
 * updates the magazine afterwards.
 */
#include "project/projectsavejob.h"

#include "project/magazine.h"
#include "project/projectfile.h"
#include "project/projectwriter.h"

const QString TProjectSaveJob::CancelledText = QStringLiteral("Saving the project was cancelled.");

TProjectSaveJob::TProjectSaveJob(const TMagazine &magazine, const QString &path, QObject *parent)
    : TBackgroundJob(CancelledText, parent),
      fPath(path),
      fBytes(TProjectWriter(magazine.projectSettings(), magazine.customProperties(), magazine.pages()).toByteArray()),
      fApplicationName(magazine.projectSettings().ApplicationName),
      fChangeCount(magazine.changeCount())
{
}

void TProjectSaveJob::work()
{
    WriteProjectFile(fPath, fBytes,
                     {[this](qint64 done, qint64 total) { reportProgress(done, total); },
                      [this] {
                          // Cancelling is checked once more right before the job marks itself
                          // committed; a cancel seen here throws out of WriteProjectFile.
                          throwIfCancelled();
                          markCommitted();
                      }});
}

void TProjectSaveJob::applyTo(TMagazine &magazine)
{
    requireDone();
    magazine.setProjectPath(fPath);
    magazine.setCaptionFromName(fApplicationName);
}
