/*
 * Tests the message catalogue. For every entry the program uses, the shipped English file must
 * hold a text whose %s and %d placeholders match the expected argument kinds and that FormatText
 * accepts. All of its lines must be numbered keys in the Strings section, and the documents it
 * names must ship. Further cases write small catalogue files to a temporary folder and check how
 * LoadMessages reads bars, keys, sections and encodings, that a copy in the working directory
 * replaces the one beside the program, and what a missing or unnamed file gives.
 */
#include "app/folders.h"
#include "app/inifile.h"
#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every catalogue entry the program uses, with the kinds of its arguments in order
// ("s" text, "d" integer).
const QList<QPair<int, QString>> EntriesInUse = {
    {134, ""},    {85, ""},     {86, "s"},    {87, "dd"},   {88, ""},     {89, ""},     {93, "s"},    {133, ""},
    {75, ""},     {95, "s"},    {97, "s"},    {100, "s"},   {102, "d"},   {103, "d"},   {104, "s"},   {105, "dd"},
    {106, ""},    {123, ""},    {124, ""},    {129, ""},    {130, ""},    {131, "s"},   {98, "s"},    {99, "s"},
    {116, "s"},   {117, "s"},   {55, ""},     {71, ""},     {81, ""},     {65, ""},     {94, "ssd"},  {119, "ssd"},
    {120, "ssd"}, {121, "ssd"}, {122, "ssd"}, {125, "ssd"}, {132, "ssd"}, {136, "ssd"}, {139, "ssd"}, {72, ""},
    {73, ""},     {127, "ssd"}, {128, "ss"},  {36, ""},     {37, ""},     {38, ""},     {39, ""},     {40, ""},
    {41, ""},     {42, ""},     {44, ""},     {45, "s"},    {46, ""},     {47, ""},     {48, ""},     {49, ""},
    {53, "s"},    {62, ""},     {64, "s"},    {66, "s"},    {67, "s"},    {68, ""},     {69, ""},     {76, ""},
    {78, ""},     {82, ""},     {90, ""},     {91, ""},     {92, ""},     {107, ""},    {108, ""},    {109, ""},
    {110, ""},    {111, ""},    {112, ""},    {113, ""},    {114, ""},    {115, ""},    {118, ""},    {138, ""},
    {135, ""},    {137, "ss"},  {215, ""},    {217, ""},    {218, ""},    {219, "s"},   {220, ""},    {221, "s"},
    {222, "s"},   {223, "s"},   {224, "s"},   {225, ""},    {226, ""},    {227, ""},    {228, "s"},   {229, "s"},
    {230, "s"},   {231, "s"},   {232, "s"},   {233, "sss"}, {234, "s"},   {235, ""},    {236, "s"},   {237, "ss"},
    {238, "s"},   {239, "ss"},  {246, "s"},   {247, "s"},   {248, "ss"},  {249, "sd"},  {250, "sdd"}, {251, "sdd"},
};

// The placeholder kinds of a text, read the way FormatText reads them.
QString placeholders(const QString &text)
{
    QString kinds;
    // The loop stops one short of the end, so a trailing '%' adds nothing. Example: "%s of %d%%"
    // gives "sd", because each %s or %d is read and skipped, and "%%" is skipped as a pair so its
    // second '%' is not taken for a placeholder.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('s') || next == QLatin1Char('d'))
            kinds += next;
        if (next == QLatin1Char('s') || next == QLatin1Char('d') || next == QLatin1Char('%'))
            ++i;
    }
    return kinds;
}

QString shippedCatalogue()
{
    // The macro is a string literal, joined at compile time with the relative path.
    return QStringLiteral(QUIRELL_SOURCE_DIR "/resources/Language/English.lng");
}

void write(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so nested paths such as "Language/English.lng" can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure, QVERIFY records it and returns from this helper only.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void shippedTextsMatchTheirArguments_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("kinds");
        // There is one row per entry, named by its number, so a failure names the entry.
        for (const auto &[number, kinds] : EntriesInUse)
            QTest::newRow(qPrintable(QString::number(number))) << number << kinds;
    }
    void shippedTextsMatchTheirArguments()
    {
        QFETCH(int, number);
        QFETCH(QString, kinds);
        QStringList table(MessageCount);
        // The table is sized MessageCount and filled from the Strings section of the shipped file.
        QVERIFY(LoadMessages(table, MessageCount - 1, shippedCatalogue(), "Strings"));
        const QString text = table.at(number);
        QVERIFY2(!text.trimmed().isEmpty(), "no text");
        QCOMPARE(placeholders(text), kinds);
        QVariantList args;
        for (QChar kind : kinds)
            args << (kind == QLatin1Char('d') ? QVariant(7) : QVariant(QStringLiteral("x")));
        FormatText(text, args); // throws on a mismatch
    }

    void shippedFileHoldsOnlyCatalogueKeys()
    {
        QFile file(shippedCatalogue());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = TIniFile::decode(file.readAll());
        // A key is 0 or a number of up to three digits without a leading zero, so "007=" does not
        // match, as in loadRules.
        const QRegularExpression key("^(0|[1-9][0-9]{0,2})=");
        QString section;
        for (const QString &line : text.split('\n')) {
            const QString l = line.trimmed();
            if (l.isEmpty() || l.startsWith(';'))
                continue;
            if (l.startsWith('[')) {
                section = l;
                continue;
            }
            // Every line that is not blank, not a ";" comment and not a section header must sit
            // under [Strings].
            QCOMPARE(section, QString("[Strings]"));
            const auto match = key.match(l);
            QVERIFY2(match.hasMatch() && match.captured(1).toInt() < MessageCount, qPrintable(l));
            const QString value = l.mid(match.capturedLength());
            // After "%%" pairs are removed, a '%' followed by anything but s or d fails the line;
            // "50%%" passes and "%x" does not.
            QVERIFY2(!QRegularExpression("%[^sd%]").match(QString(value).replace("%%", "")).hasMatch(), qPrintable(l));
        }
    }

    // Entries naming a document beside the program must name one that ships.
    void shippedDocumentsExist_data()
    {
        QTest::addColumn<int>("number");
        for (int number : {68, 69, 75, 76})
            QTest::newRow(qPrintable(QString::number(number))) << number;
    }
    void shippedDocumentsExist()
    {
        QFETCH(int, number);
        QStringList table(MessageCount);
        QVERIFY(LoadMessages(table, MessageCount - 1, shippedCatalogue(), "Strings"));
        // These entries hold a path relative to the resources folder.
        const QString document = QStringLiteral(QUIRELL_SOURCE_DIR "/resources/") + table.at(number);
        QVERIFY2(QFileInfo(document).isFile(), qPrintable(document));
    }

    void loadRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // "||" becomes CRLF, while a single bar is kept as text.
        QTest::newRow("bars become a line break") << QByteArray("[Strings]\n1=A||B\n") << 1 << "A\r\nB";
        QTest::newRow("four bars, two breaks") << QByteArray("[Strings]\n1=A||||B\n") << 1 << "A\r\n\r\nB";
        QTest::newRow("single bar stays") << QByteArray("[Strings]\n1=A|B\n") << 1 << "A|B";
        // A key with leading zeros is not read as entry 7, which stays empty.
        QTest::newRow("leading zeros do not count") << QByteArray("[Strings]\n007=seven\n") << 7 << "";
        QTest::newRow("plain key counts") << QByteArray("[Strings]\n7=seven\n") << 7 << "seven";
        QTest::newRow("other section ignored") << QByteArray("[Other]\n7=seven\n") << 7 << "";
        // Entry 255 loads even with a 256 key after it.
        QTest::newRow("last entry") << QByteArray("[Strings]\n255=last\n256=beyond\n") << 255 << "last";
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[Strings]\n3=\xC3\xA4\n") << 3
                                         << QString::fromUtf8("ä");
        // The length 28 is given because the embedded zero bytes would otherwise end the literal
        // early: 2 bytes of mark, 20 for "[Strings]\n" and 6 for "3=" and the E4 character, each
        // of these in two bytes.
        QTest::newRow("utf-16 le with mark") << QByteArray("\xFF\xFE[\0S\0t\0r\0i\0n\0g\0s\0]\0\n\0"
                                                           "3\0=\0\xE4\0",
                                                           28)
                                             << 3 << QString::fromUtf8("ä");
        // Garbage and an empty file still load with success and leave entry 3 empty.
        QTest::newRow("garbage") << QByteArray("\0\x01\x02[[=\n", 7) << 3 << "";
        QTest::newRow("empty file") << QByteArray() << 3 << "";
    }
    void loadRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("c.lng");
        write(path, content);
        QStringList table(MessageCount);
        QVERIFY(LoadMessages(table, MessageCount - 1, path, "Strings"));
        // Loading keeps the table at MessageCount entries.
        QCOMPARE(table.size(), MessageCount);
        QCOMPARE(table.at(index), expected);
    }

    void workingDirectoryCopyWins()
    {
        QTemporaryDir programDir;
        QTemporaryDir workDir;
        write(programDir.filePath("Language/English.lng"), "[Strings]\n1=beside the program\n2=only here\n");
        // This points the lookup of the program's folder at programDir; the test restores it at
        // its end.
        qputenv("QUIRELL_PROGRAM_DIR", programDir.path().toUtf8());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(workDir.path());

        QStringList table(MessageCount);
        // With no copy in the working directory, the relative name finds the one beside the
        // program.
        QVERIFY(LoadMessages(table, MessageCount - 1, "Language/English.lng", "Strings"));
        QCOMPARE(table.at(1), QString("beside the program"));

        write(workDir.filePath("Language/English.lng"), "[Strings]\n1=working directory\n");
        table = QStringList(MessageCount);
        QVERIFY(LoadMessages(table, MessageCount - 1, "Language/English.lng", "Strings"));
        QCOMPARE(table.at(1), QString("working directory"));
        // Entry 2 existed only in the program's copy, so an empty entry shows that the
        // working-directory copy is read alone, not merged with the other.
        QCOMPARE(table.at(2), QString());

        QDir::setCurrent(previous);
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
    }

    void missingOrUnnamedFile()
    {
        QStringList table(MessageCount);
        // An empty name fails, while a missing file loads with success and leaves every entry
        // empty.
        QVERIFY(!LoadMessages(table, MessageCount - 1, "", "Strings"));
        QVERIFY(LoadMessages(table, MessageCount - 1, "/nowhere/English.lng", "Strings"));
        QVERIFY(std::all_of(table.begin(), table.end(), [](const QString &t) { return t.isEmpty(); }));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
