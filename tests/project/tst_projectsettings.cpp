// The open magazine owns its project settings: edits are steps, the caption names the magazine,
// and the settings record keeps the last values for the settings file.
#include "project/commands/projectsettingscommand.h"
#include "project/magazine.h"
#include "project/projectfile.h"
#include "project/settingsrecord.h"
#include "settings/user.h"

#include <QTemporaryDir>
#include <QTest>

// Drives the settings through TMagazine and its undo stack, checking the caption, the modified
// flag and a TUser record that follows the magazine.
class TestProjectSettings : public QObject {
    Q_OBJECT

private slots:
    void captionFollowsTheName();
    void recordFollowsTheMagazine();
    void fileIsReadOverThePresentValues();
    void settingsFileStaysTheSame();

private:
    // QVERIFY returns only from this helper on failure, so the calling test goes on while QTest
    // still records the failure.
    static void rename(TMagazine &magazine, const QString &name)
    {
        QVERIFY(EditProjectSettings(magazine, [&name](TProjectSettings &values) { values.ApplicationName = name; }));
    }
};

void TestProjectSettings::captionFollowsTheName()
{
    TMagazine magazine;
    rename(magazine, QStringLiteral("Spring"));
    // The caption is "Quirell-" followed by the application name.
    QCOMPARE(magazine.caption(), QStringLiteral("Quirell-Spring"));
    // A change of another value leaves the caption and pushes no step when nothing changed.
    QVERIFY(EditProjectSettings(magazine, [](TProjectSettings &values) { values.author = QStringLiteral("Ann"); }));
    QVERIFY(!EditProjectSettings(magazine, [](TProjectSettings &values) { values.author = QStringLiteral("Ann"); }));
    // Two steps: the rename and the first author edit; the identical second edit returned false.
    QCOMPARE(magazine.undoStack()->count(), 2);
    // The state after these two steps becomes the unmodified one, which the undo back to it
    // restores.
    magazine.setModified(false);
    rename(magazine, QStringLiteral("Summer"));
    QCOMPARE(magazine.caption(), QStringLiteral("Quirell-Summer"));
    magazine.undoStack()->undo();
    QCOMPARE(magazine.caption(), QStringLiteral("Quirell-Spring"));
    QVERIFY(!magazine.isModified());
    magazine.undoStack()->undo();
    // Two undos go past the unmodified state to the empty stack, so the magazine counts as
    // modified again.
    magazine.undoStack()->undo();
    QVERIFY(magazine.isModified());
    // Redo reapplies only the first step, the rename to Spring.
    magazine.undoStack()->redo();
    QCOMPARE(magazine.caption(), QStringLiteral("Quirell-Spring"));
}

// Undo and redo must move the record along with the magazine, not only the magazine's own values.
void TestProjectSettings::recordFollowsTheMagazine()
{
    QTemporaryDir folder;
    TUser record(folder.filePath(QStringLiteral("UserConfig")));
    record.ApplicationName = QStringLiteral("Last one");
    record.author = QStringLiteral("Ann");
    record.keyStorePassword = QStringLiteral("kept apart");
    TMagazine magazine;
    // From here the magazine takes the record's values, and every edit, undo, redo or load writes
    // back into the record.
    FollowProjectSettings(magazine, record);
    // The magazine starts from the last values.
    QCOMPARE(magazine.projectSettings(), record.projectSettings());
    QCOMPARE(magazine.projectSettings().author, QStringLiteral("Ann"));

    rename(magazine, QStringLiteral("Edited"));
    QCOMPARE(record.ApplicationName, QStringLiteral("Edited"));
    magazine.undoStack()->undo();
    QCOMPARE(record.ApplicationName, QStringLiteral("Last one"));
    magazine.undoStack()->redo();
    QCOMPARE(record.ApplicationName, QStringLiteral("Edited"));

    // A load reaches the record too; the preferences stay the record's own.
    const QString project = folder.filePath(QStringLiteral("p.xml"));
    // A second magazine writes a file whose only changed value is the name.
    TMagazine other;
    TProjectSettings stored;
    stored.ApplicationName = QStringLiteral("From the file");
    other.setProjectSettings(stored);
    SaveProjectToFile(other, project);
    LoadProjectFromFile(magazine, project);
    QCOMPARE(record.ApplicationName, QStringLiteral("From the file"));
    QCOMPARE(record.projectSettings(), magazine.projectSettings());
    // The load leaves the record's key store password as it was.
    QCOMPARE(record.keyStorePassword, QStringLiteral("kept apart"));
}

void TestProjectSettings::fileIsReadOverThePresentValues()
{
    // The interface texts a project file never carries stay as the magazine has them.
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("p.xml"));
    TMagazine writer;
    TProjectSettings written;
    // The writer's in_FlipSound is left out of the file, while in_Start is written.
    written.in_FlipSound = QStringLiteral("not stored");
    written.in_Start = QStringLiteral("Los");
    writer.setProjectSettings(written);
    SaveProjectToFile(writer, project);

    TMagazine magazine;
    TProjectSettings present;
    present.in_FlipSound = QStringLiteral("Blättern");
    present.in_Start = QStringLiteral("Go");
    magazine.setProjectSettings(present);
    LoadProjectFromFile(magazine, project);
    QCOMPARE(magazine.projectSettings().in_FlipSound, QStringLiteral("Blättern"));
    QCOMPARE(magazine.projectSettings().in_Start, QStringLiteral("Los"));
    // Loading replaces the values without an undo step and leaves the magazine unmodified.
    QVERIFY(!magazine.isModified());
    QCOMPARE(magazine.undoStack()->count(), 0);
}

void TestProjectSettings::settingsFileStaysTheSame()
{
    // Values set in the record directly, or reached through the magazine, make the same file.
    QTemporaryDir folder;
    // Each record writes its own file in the temporary folder; gsPath is set on both directly, so
    // only the project values take different paths.
    TUser direct(folder.filePath(QStringLiteral("direct")));
    direct.ApplicationName = QStringLiteral("Mag");
    direct.VersionCode = 4;
    direct.showContact = true;
    direct.in_Cover = QStringLiteral("Start");
    direct.gsPath = QStringLiteral("/usr");
    direct.SaveConfigs();

    TUser followed(folder.filePath(QStringLiteral("followed")));
    followed.gsPath = QStringLiteral("/usr");
    TMagazine magazine;
    FollowProjectSettings(magazine, followed);
    // These edits reach the followed record through the magazine.
    QVERIFY(EditProjectSettings(magazine, [](TProjectSettings &values) {
        values.ApplicationName = QStringLiteral("Mag");
        values.VersionCode = 4;
        values.showContact = true;
        values.in_Cover = QStringLiteral("Start");
    }));
    followed.SaveConfigs();

    QFile a(direct.UserConfigFilePath_xml()), b(followed.UserConfigFilePath_xml());
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The two files must match byte for byte.
    QCOMPARE(b.readAll(), a.readAll());
}

QTEST_GUILESS_MAIN(TestProjectSettings)
#include "tst_projectsettings.moc"
