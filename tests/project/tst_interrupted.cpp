// Kills a child process with SIGKILL at random moments while it saves a 2,000-page project, the
// settings file, a package export or a package import: 50 times each, the import 100. After
// every kill the file (or import folder) on disk must be the old or the new one, whole; after the
// next run that finishes, no temporary file may be left anywhere the job writes.
//
// QUIRELL_KILL_SEED=N repeats a run's moments (the seed is printed).
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "settings/user.h"
#include "model/support/testfixtures.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <functional>

namespace {

constexpr int KillsPerJob = 50; // four jobs: 200 kills, and the import another 50
constexpr int ProjectPages = 2000;

// Bytes that do not compress, so a package takes as long to write as a real one.
QByteArray Noise(qsizetype size)
{
    QList<quint32> words(size / 4);
    QRandomGenerator(7).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), words.size() * 4);
}

// Every file and folder under the given roots, with sizes, as one sorted listing.
QStringList Listing(const QStringList &roots)
{
    QStringList entries;
    for (const QString &root : roots) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            entries.append(info.filePath()
                           + (info.isDir() ? QStringLiteral("/") : QStringLiteral(" %1").arg(info.size())));
        }
    }
    entries.sort();
    return entries;
}

// A listing without the sizes: which files there are.
QStringList Names(QStringList listing)
{
    static const QRegularExpression size(QStringLiteral(" \\d+$"));
    for (QString &entry : listing)
        entry.remove(size);
    return listing;
}

// The application name in a package's project file; empty when the package is not whole.
QString NameInPackage(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return {};
    QString name;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !QByteArray(stat.name).endsWith(".xml"))
            continue;
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, i, 0);
        const bool read = file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size);
        if (file)
            zip_fclose(file);
        const QRegularExpression element(QStringLiteral("<ApplicationName>(?:<!\\[CDATA\\[)?([^<\\]]*)"));
        const auto match = element.match(QString::fromUtf8(bytes));
        if (read && match.hasMatch())
            name = match.captured(1);
    }
    zip_close(archive);
    return name;
}

// The application name of a project file that loads whole with pages pages; empty otherwise.
QString NameInProject(const QString &path, int pages)
{
    if (!QFileInfo::exists(path))
        return {};
    try {
        TMagazine magazine;
        (void)LoadProjectFromFile(magazine, path);
        return magazine.pageCount() == pages ? magazine.projectSettings().ApplicationName : QString();
    } catch (const TAppError &) {
        return {};
    }
}

} // namespace

class TestInterrupted : public QObject {
    Q_OBJECT

    // One job the child does, and how to read what it left.
    struct TJob {
        QString name;
        std::function<QStringList(int run)> arguments; // run counts from 0; even and odd differ
        std::function<QString()> readBack;             // the version on disk; empty = not whole
        std::function<QString(int run)> version;       // what run writes
        QStringList watched;                           // folders where debris could stay
        int kills = KillsPerJob;
    };

    QTemporaryDir fRoot;
    QString fHome, fTemp, fWork;
    QRandomGenerator fRandom;

    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), fHome);
        environment.insert(QStringLiteral("TMPDIR"), fTemp);
        for (const char *name : {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Starts the child and waits until it is about to begin its job.
    void startChild(QProcess &child, const QStringList &arguments)
    {
        child.setProcessEnvironment(childEnvironment());
        child.start(QStringLiteral(KILL_CHILD), arguments);
        while (!child.canReadLine())
            if (!child.waitForReadyRead(30000))
                qFatal("the child did not start: %s", child.readAllStandardError().constData());
        if (child.readLine() != "ready\n")
            qFatal("the child said something else than ready");
    }

    // Runs the child's job to its end; the time the job took.
    qint64 runWhole(const QStringList &arguments)
    {
        QProcess child;
        startChild(child, arguments);
        QElapsedTimer timer;
        timer.start();
        if (!child.waitForFinished(120000) || child.exitCode() != 0 || !child.readAllStandardOutput().contains("done"))
            qFatal("the child failed: %s %s", qPrintable(arguments.join(QLatin1Char(' '))),
                   child.readAllStandardError().constData());
        return timer.elapsed();
    }

    // Starts the child and kills it milliseconds into its job; true when it finished first.
    bool runKilled(const QStringList &arguments, int milliseconds)
    {
        QProcess child;
        startChild(child, arguments);
        if (child.waitForFinished(milliseconds))
            return true;
        child.kill(); // SIGKILL: no handler, no clean-up
        child.waitForFinished(10000);
        return false;
    }

    // Fails the calling test through QFAIL/QCOMPARE; callers stop when it did.
    void killRepeatedly(const TJob &job)
    {
        // Two whole runs: both versions exist once, and the listing shows what a clean run leaves.
        const qint64 first = runWhole(job.arguments(0));
        const qint64 duration = qMax(first, runWhole(job.arguments(1)));
        const QStringList clean = Listing(job.watched);
        QString onDisk = job.readBack();
        QCOMPARE(onDisk, job.version(1));
        int finished = 0;
        int debris = 0; // kills after which the folders held more than a whole run leaves
        for (int run = 2; run < job.kills + 2; ++run) {
            const int delay = int(fRandom.bounded(quint32(duration * 11 / 10 + 1)));
            if (runKilled(job.arguments(run), delay))
                ++finished;
            const QString now = job.readBack();
            if (now != onDisk && now != job.version(run))
                QFAIL(qPrintable(
                    QStringLiteral("%1, kill %2 after %3 ms: found \"%4\", not the old \"%5\" or the new \"%6\"")
                        .arg(job.name)
                        .arg(run - 1)
                        .arg(delay)
                        .arg(now, onDisk, job.version(run))));
            onDisk = now;
            if (Names(Listing(job.watched)) != Names(clean))
                ++debris;
        }
        // The next run that finishes clears what the killed ones left; even runs write version 0.
        runWhole(job.arguments(1));
        QCOMPARE(job.readBack(), job.version(1));
        QStringList left = Listing(job.watched);
        left.removeIf([&](const QString &entry) { return clean.contains(entry); });
        if (!left.isEmpty())
            QFAIL(qPrintable(job.name + QStringLiteral(": left behind after a whole run:\n")
                             + left.join(QLatin1Char('\n'))));
        qInfo("%s: %d kills (%d runs finished first, %d left files behind), whole run %lld ms", qPrintable(job.name),
              job.kills, finished, debris, duration);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fRoot.isValid());
        quint32 seed = quint32(qEnvironmentVariableIntValue("QUIRELL_KILL_SEED"));
        if (seed == 0)
            seed = QRandomGenerator::global()->generate() | 1;
        fRandom.seed(seed);
        qInfo("QUIRELL_KILL_SEED=%u", seed);
        fHome = fRoot.path() + QStringLiteral("/home");
        fTemp = fRoot.path() + QStringLiteral("/tmp");
        fWork = fRoot.path() + QStringLiteral("/work/");
        for (const QString &folder : {fHome, fTemp, fWork})
            QVERIFY(QDir().mkpath(folder));
    }

    void projectSave()
    {
        const QString project = fWork + QStringLiteral("project/magazine.xml");
        QDir().mkpath(fWork + QStringLiteral("project"));
        const QString picture = fixtures::writePng(fWork + QStringLiteral("project/page.png"));
        killRepeatedly({QStringLiteral("project"),
                        [=](int run) {
                            return QStringList{QStringLiteral("project"), project,
                                               QStringLiteral("version %1").arg(run), QString::number(ProjectPages),
                                               picture};
                        },
                        [=] { return NameInProject(project, ProjectPages); },
                        [](int run) { return QStringLiteral("version %1").arg(run); },
                        {fWork + QStringLiteral("project"), fTemp}});
    }

    void settingsSave()
    {
        const QString base = fWork + QStringLiteral("settings/UserConfig");
        QDir().mkpath(fWork + QStringLiteral("settings"));
        killRepeatedly({QStringLiteral("settings"),
                        [=](int run) {
                            return QStringList{QStringLiteral("settings"), base, QStringLiteral("version %1").arg(run)};
                        },
                        [=] {
                            TUser settings(base);
                            settings.LoadConfigs();
                            return settings.lastLoadError().isEmpty() ? settings.ApplicationName : QString();
                        },
                        [](int run) { return QStringLiteral("version %1").arg(run); },
                        {fWork + QStringLiteral("settings"), fTemp}});
    }

    void packageExportAndImport()
    {
        // Two projects of different media, exported in turn to one package, then imported in turn
        // from two packages of the same name (so into one folder).
        const QString folder = fWork + QStringLiteral("sources/");
        for (const QString &version : {QStringLiteral("one"), QStringLiteral("two")}) {
            const QString dir = folder + version + QLatin1Char('/');
            QDir().mkpath(dir);
            const QString picture =
                fixtures::writePng(dir + QStringLiteral("page.png"), version == QLatin1String("one") ? 300 : 500, 400);
            // Large enough that writing and unpacking take a while to be killed in.
            fixtures::writeFile(dir + QStringLiteral("music.mp3"),
                                Noise((version == QLatin1String("one") ? 24 : 32) << 20));
            runWhole({QStringLiteral("project"), dir + QStringLiteral("magazine.xml"), version, QStringLiteral("40"),
                      picture});
        }
        const auto versionOf = [](int run) { return run % 2 ? QStringLiteral("two") : QStringLiteral("one"); };
        const QString out = fWork + QStringLiteral("out/");
        QDir().mkpath(out);
        killRepeatedly({QStringLiteral("export"),
                        [=](int run) {
                            return QStringList{QStringLiteral("export"),
                                               folder + versionOf(run) + QStringLiteral("/magazine.xml"),
                                               out + QStringLiteral("magazine.amp")};
                        },
                        [=] { return NameInPackage(out + QStringLiteral("magazine.amp")); },
                        versionOf,
                        {out, folder, fTemp}});
        if (QTest::currentTestFailed())
            return;

        // The packages to import: one of each version, under one name.
        for (int run : {0, 1}) {
            const QString dir = fWork + QStringLiteral("packages/") + versionOf(run);
            QDir().mkpath(dir);
            runWhole({QStringLiteral("export"), folder + versionOf(run) + QStringLiteral("/magazine.xml"),
                      dir + QStringLiteral("/magazine.amp")});
        }
        // An import folder counts as a version only with exactly that version's files.
        const QString magazines = fHome + QStringLiteral("/Documents/varnu/Quirell/Magazines/");
        const QString imported = magazines + QStringLiteral("magazine/");
        QHash<QString, QStringList> whole;
        for (int run : {0, 1}) {
            runWhole({QStringLiteral("import"),
                      fWork + QStringLiteral("packages/") + versionOf(run) + QStringLiteral("/magazine.amp")});
            whole.insert(versionOf(run), Listing({imported}));
        }
        killRepeatedly({QStringLiteral("import"),
                        [=](int run) {
                            return QStringList{QStringLiteral("import"), fWork + QStringLiteral("packages/")
                                                                             + versionOf(run)
                                                                             + QStringLiteral("/magazine.amp")};
                        },
                        [=] {
                            const QString project = FindProjectFileInFolder(imported);
                            const QString name = project.isEmpty() ? QString() : NameInProject(project, 40);
                            return Listing({imported}) == whole.value(name) ? name : QString();
                        },
                        versionOf,
                        {magazines, fWork + QStringLiteral("packages"), fTemp},
                        2 * KillsPerJob});
    }
};

QTEST_GUILESS_MAIN(TestInterrupted)
#include "tst_interrupted.moc"
