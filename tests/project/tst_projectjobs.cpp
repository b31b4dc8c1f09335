/*
 * Tests the background jobs against their synchronous counterparts. init writes the media and
 * fills a two-page magazine, and each test runs a job through runToEnd. It then compares the
 * outcome, the progress reports and the files with what the direct call produces. Jobs take their
 * input at construction or from a plan built on the calling thread, and change the magazine only
 * in applyTo.
 */
#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "project/packagemessages.h"
#include "project/package.h"
#include "project/packageexportjob.h"
#include "project/packageimportjob.h"
#include "project/projectfile.h"
#include "project/projectloadjob.h"
#include "project/projectsavejob.h"
#include "project/projectwriter.h"
#include "support/projectfixtures.h"
#include "support/scriptedprompter.h"
#include "support/zipfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>

using namespace fixtures;
using Answer = TPrompter::Answer;
using Outcome = TBackgroundJob::Outcome;

// Save, package export and package import as jobs: each runs on a worker from what the caller
// took on its own thread, reports rising progress, and a Cancel before its change is final
// leaves the previous file, package or import folder as it was.
class TestProjectJobs : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;
    // Rebuilt in every init from media(), so each test starts with two pages and no project path.
    std::unique_ptr<TMagazine> fMagazine;

    // Ends with a separator so that file names can be appended directly.
    QString media() const { return sandbox->path("media/"); }

    // Every file below folder with its bytes, so that "left as it was" can be compared whole.
    static QMap<QString, QByteArray> contentsOf(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        // Hidden and system files are included, so a hidden leftover also makes two snapshots
        // differ.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Keys are relative to folder, so snapshots of the same folder taken at different
            // times compare directly.
            files.insert(QDir(folder).relativeFilePath(path), readAll(path));
        }
        return files;
    }

    // Runs a started job to its end, with the progress it reported; cancels at the first
    // report when asked (on the worker, as a Cancel arriving mid-way).
    static QList<QPair<int, int>> runToEnd(TBackgroundJob &job, bool cancelMidway)
    {
        QList<QPair<int, int>> reports;
        // DirectConnection runs the slot on the emitting worker thread, so a cancel lands while
        // the job is still running. reports is written from the worker and read only after wait
        // returns.
        connect(
            &job, &TBackgroundJob::progress, &job,
            [&](int done, int total) {
                reports.append({done, total});
                if (cancelMidway)
                    job.cancel();
            },
            Qt::DirectConnection);
        job.start();
        job.wait();
        return reports;
    }

    // Requires at least one report, done never falling, and the last report complete. For example,
    // (0,3),(2,3),(3,3) passes, while (2,3),(1,3) fails on the fall.
    static void verifyRising(const QList<QPair<int, int>> &reports)
    {
        QVERIFY(!reports.isEmpty());
        for (qsizetype i = 1; i < reports.size(); ++i)
            QVERIFY(reports.at(i).first >= reports.at(i - 1).first);
        QCOMPARE(reports.last().first, reports.last().second);
    }

    // Exports from a separate magazine with a prompter answering Yes, so the magazine under test
    // is unchanged. Returns an empty string when the export reports failure.
    QString exportedPackage(const QString &name)
    {
        TMagazine source;
        fillMagazine(source, media());
        TScriptedPrompter yes({}, Answer::Yes);
        QDir().mkpath(sandbox->path("out"));
        const QString package = sandbox->path("out/" + name);
        if (!ExportPackage(source, package, yes))
            return {};
        return package;
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<TSandbox>();
        writeMedia(media());
        fMagazine = std::make_unique<TMagazine>();
        fillMagazine(*fMagazine, media());
    }
    void cleanup()
    {
        fMagazine.reset();
        sandbox.reset();
    }

    void saveJobWritesWhatTheWriterStreams()
    {
        TMagazine &magazine = *fMagazine;
        const QString path = sandbox->path("saved.xml");
        TProjectSaveJob job(magazine, path);
        // The snapshot is taken: a change now is not in the file.
        const QByteArray expected = job.bytes();
        magazine.AddPages({media() + "b.png"});
        const auto reports = runToEnd(job, false);
        verifyRising(reports);
        job.applyTo(magazine);

        QByteArray streamed;
        QBuffer buffer(&streamed);
        buffer.open(QIODevice::WriteOnly);
        // Removing the page added after construction restores the state the snapshot saw, so the
        // writer's stream must equal both the snapshot and the saved file.
        magazine.RemovePages({magazine.page(2)});
        TProjectWriter(magazine.projectSettings(), magazine.customProperties(), magazine.pages()).Write(buffer);
        QCOMPARE(expected, streamed);
        QCOMPARE(readAll(path), streamed);
        QCOMPARE(magazine.projectPath(), path);
        QCOMPARE(magazine.caption(), QString("Quirell-Round Trip"));
    }

    // setSaved receives the change count captured with the snapshot. An edit made while the job
    // runs raises the magazine's count past it, so the magazine stays modified.
    void cleanOnlyWhenNothingChangedDuringTheSave_data()
    {
        QTest::addColumn<bool>("editDuringSave");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("an edit while writing") << true;
    }
    void cleanOnlyWhenNothingChangedDuringTheSave()
    {
        TMagazine &magazine = *fMagazine;
        QFETCH(bool, editDuringSave);
        QVERIFY(magazine.isModified());
        TProjectSaveJob job(magazine, sandbox->path("saved.xml"));
        // The edit is made between start and wait, that is, while the worker may be writing.
        job.start();
        if (editDuringSave)
            magazine.MoveSelectionToLast({magazine.page(0)});
        job.wait();
        job.applyTo(magazine);
        magazine.setSaved(job.changeCount());
        QCOMPARE(magazine.isModified(), editDuringSave);
    }

    void exportJobPacksAsTheSynchronousExport()
    {
        TMagazine &magazine = *fMagazine;
        TScriptedPrompter prompter({}, Answer::Yes);
        QDir().mkpath(sandbox->path("out"));
        const QString expected = sandbox->path("out/sync.amp");
        QVERIFY(ExportPackage(magazine, expected, prompter));
        const QString package = sandbox->path("out/job.amp");
        std::optional<TPackageExportPlan> plan = PlanPackageExport(magazine, package, prompter);
        QVERIFY(plan);
        TPackageExportJob job(std::move(*plan));
        const auto reports = runToEnd(job, false);
        verifyRising(reports);
        // The job's total equals the number of entries in the package, so progress counts entries.
        QCOMPARE(reports.last().second, int(zipNames(expected).size()));
        job.applyTo(magazine, prompter);

        QCOMPARE(zipNames(package), zipNames(expected));
        for (const QString &name : zipNames(expected))
            QCOMPARE(zipEntry(package, name), zipEntry(expected, name));
        QCOMPARE(prompter.told.last(), Msg(PackageMessages::Exported, package));
        // applyTo points the magazine at the project copy written beside the package, named after
        // its ApplicationName.
        QCOMPARE(magazine.projectPath(), sandbox->path("out/Round Trip.xml"));
    }

    // The import job must open the same project, with the same file contents, as ImportPackage
    // does when run directly.
    void importJobOpensAsTheSynchronousImport()
    {
        TMagazine &magazine = *fMagazine;
        const QString package = exportedPackage("m.amp");
        TMagazine expected;
        TScriptedPrompter prompter({}, Answer::Yes);
        QVERIFY(ImportPackage(expected, package, prompter));
        const QByteArray expectedFile = readAll(expected.projectPath());

        std::optional<TPackageImportPlan> plan = PlanPackageImport(package, prompter, {});
        QVERIFY(plan);
        TPackageImportJob job(std::move(*plan), magazine.projectSettings());
        const auto reports = runToEnd(job, false);
        verifyRising(reports);
        // The worker touched nothing of the open magazine.
        QCOMPARE(magazine.pageCount(), 2);
        QVERIFY(magazine.projectPath().isEmpty());
        job.applyTo(magazine, prompter);

        QCOMPARE(magazine.projectPath(), expected.projectPath());
        QCOMPARE(readAll(magazine.projectPath()), expectedFile);
        QCOMPARE(magazine.pageCount(), expected.pageCount());
        QCOMPARE(magazine.page(0)->resourceImage(), expected.page(0)->resourceImage());
        QVERIFY(!magazine.isModified());
        QCOMPARE(prompter.told.last(), Msg(PackageMessages::Imported, ImportFolderFor(package)));
    }

    // Eight rows: each of four jobs is cancelled either before start or at its first progress
    // report.
    void cancelLeavesWhatWasThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("midway"); // else before the start
        for (const char *kind : {"load", "save", "export", "import"}) {
            QTest::newRow(qPrintable(QString("%1, cancelled before the start").arg(kind))) << kind << false;
            QTest::newRow(qPrintable(QString("%1, cancelled midway").arg(kind))) << kind << true;
        }
    }
    // Snapshots the output folder and the folder holding the import folder, runs a cancelled job,
    // and requires both snapshots and the magazine's pages unchanged.
    void cancelLeavesWhatWasThere()
    {
        TMagazine &magazine = *fMagazine;
        QFETCH(QString, kind);
        QFETCH(bool, midway);
        // What each job would replace, made first, so that it can be compared afterwards.
        const QString project = sandbox->path("out/Round Trip.xml");
        const QString package = exportedPackage("m.amp");
        TScriptedPrompter yes({}, Answer::Yes);
        // Importing first creates the import folder, so a cancelled import must leave an existing
        // folder intact; the magazine is then refilled.
        QVERIFY(ImportPackage(magazine, package, yes)); // the import folder now exists
        magazine.ClearPages();
        fillMagazine(magazine, media());
        magazine.AddPages({media() + "b.png"}); // differs from every file on disk
        const QString importFolder = ImportFolderFor(package);
        // The folder that holds the import folder, compared whole so that a staging folder beside
        // it would be caught.
        const QString magazines = QFileInfo(RemoveTrailingBackslash(importFolder)).absolutePath();
        const auto before = contentsOf(sandbox->path("out"));
        const auto importedBefore = contentsOf(magazines);

        std::unique_ptr<TBackgroundJob> job;
        if (kind == "load") {
            job = std::make_unique<TProjectLoadJob>(project, magazine.projectSettings());
        } else if (kind == "save") {
            job = std::make_unique<TProjectSaveJob>(magazine, project);
        } else if (kind == "export") {
            // The project copy beside the package is the project's own file: only the package is written.
            magazine.setProjectPath(project);
            magazine.setModified(false);
            std::optional<TPackageExportPlan> plan = PlanPackageExport(magazine, package, yes);
            QVERIFY(plan);
            job = std::make_unique<TPackageExportJob>(std::move(*plan));
        } else {
            std::optional<TPackageImportPlan> plan = PlanPackageImport(package, yes, {});
            QVERIFY(plan);
            job = std::make_unique<TPackageImportJob>(std::move(*plan), magazine.projectSettings());
        }
        // A cancel before start must stop the job before any work; with midway the cancel comes
        // from the first progress report.
        if (!midway)
            job->cancel();
        (void)runToEnd(*job, midway);

        QCOMPARE(job->outcome(), Outcome::Cancelled);
        // A cancelled job has no result to apply, so requireDone throws.
        QVERIFY_THROWS_EXCEPTION(TAppError, job->requireDone());
        QCOMPARE(magazine.pageCount(), 3);
        // Every file as it was: no part file, no half-unpacked folder, no replaced package.
        QCOMPARE(contentsOf(sandbox->path("out")).keys(), before.keys());
        QVERIFY(contentsOf(sandbox->path("out")) == before);
        QVERIFY(contentsOf(magazines) == importedBefore);
        // Only the import folder itself lies beside it, so the job left no staging folder or part
        // file behind.
        QCOMPARE(QDir(magazines).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(RemoveTrailingBackslash(importFolder)).fileName()});
    }

    // A failing job must report the same text as the synchronous call on the same input.
    void failuresArriveAsTheSynchronousPathGivesThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("save into a missing folder") << "save";
        QTest::newRow("package of a project that does not open") << "import";
    }
    void failuresArriveAsTheSynchronousPathGivesThem()
    {
        TMagazine &magazine = *fMagazine;
        QFETCH(QString, kind);
        QString synchronous;
        std::unique_ptr<TBackgroundJob> job;
        TScriptedPrompter yes({}, Answer::Yes);
        if (kind == "save") {
            const QString target = sandbox->path("missing/p.xml");
            try {
                SaveProjectToFile(magazine, target);
            } catch (const TAppError &e) {
                synchronous = e.text();
            }
            job = std::make_unique<TProjectSaveJob>(magazine, target);
        } else {
            const QString package = sandbox->path("broken.amp");
            // The package holds only a picture, so the project inside it cannot open.
            writeZip(package, {{"page.png", readAll(media() + "a.png")}});
            TMagazine other;
            try {
                (void)ImportPackage(other, package, yes);
            } catch (const TAppError &e) {
                synchronous = e.text();
            }
            std::optional<TPackageImportPlan> plan = PlanPackageImport(package, yes, {});
            QVERIFY(plan);
            job = std::make_unique<TPackageImportJob>(std::move(*plan), magazine.projectSettings());
        }
        QVERIFY(!synchronous.isEmpty());
        (void)runToEnd(*job, false);
        QCOMPARE(job->outcome(), Outcome::Failed);
        QCOMPARE(job->failureText(), synchronous);
        // A failed job leaves the magazine without a project path and with its two pages.
        QVERIFY(magazine.projectPath().isEmpty());
        QCOMPARE(magazine.pageCount(), 2);
    }

    // The sound file is removed after planning, so the export fails on the worker. The existing
    // package must keep its bytes, and no .part file may remain in the output folder.
    void exportFailureOnTheWorkerLeavesThePackage()
    {
        TMagazine &magazine = *fMagazine;
        const QString package = exportedPackage("m.amp");
        const QByteArray old = readAll(package);
        TScriptedPrompter yes({}, Answer::Yes);
        std::optional<TPackageExportPlan> plan = PlanPackageExport(magazine, package, yes);
        QVERIFY(plan);
        QVERIFY(QFile::remove(media() + "sound.mp3")); // gone between the questions and the worker
        TPackageExportJob job(std::move(*plan));
        (void)runToEnd(job, false);
        QCOMPARE(job.outcome(), Outcome::Failed);
        QCOMPARE(
            job.failureText(),
            QString("The package \"%1\" cannot be written: %2 does not exist").arg(package, media() + "sound.mp3"));
        QCOMPARE(readAll(package), old);
        QCOMPARE(QDir(sandbox->path("out")).entryList(QDir::Files | QDir::Hidden).filter(".part"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProjectJobs)
#include "tst_projectjobs.moc"
