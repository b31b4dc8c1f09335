// Hostile project files: a huge value, a huge file, a value that does not convert. Each is
// refused early, with a message of a sane length that says where.
#include "app/apperror.h"
#include "project/projectreader.h"
#include "settings/user.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each data row writes one project file and reads it with default settings; a row passes when the
// reader throws TAppError carrying its expected fragment or, with an empty fragment, when the read
// returns. The files stay in fDir until the test object is destroyed.
class TestProjectLimits : public QObject {
    Q_OBJECT
    QTemporaryDir fDir;

    // Writes the bytes as given, with no encoding step, so rows can hold invalid UTF-8 and
    // multi-megabyte values.
    QString write(const QString &name, const QByteArray &xml)
    {
        QFile file(fDir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        return file.fileName();
    }

private slots:
    void refusedEarlyAndSaidWhere_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        const QByteArray head = "<project><config><ApplicationName>Mag</ApplicationName></config>\n";
        // 3 << 20 is 3145728 characters, three times the 1048576 named in the expected message.
        QTest::newRow("a value of 3 MB") << head
                                                + "<images><image imageShow=\"a.png\" imageType=\"0\" imageIndex=\"0\">"
                                                  "<searchText>"
                                                + QByteArray(3 << 20, 'x') + "</searchText></image></images></project>"
                                         << "longer than 1048576 characters in element \"searchText\" at line 2";
        QTest::newRow("an attribute of 2 MB") << head + "<images>\n<image imageShow=\"" + QByteArray(2 << 20, 'p')
                                                     + ".png\" imageType=\"0\" imageIndex=\"0\"/></images></project>"
                                              << "in attribute \"imageShow\" of element \"image\" at line 3";
        // The fragment leaves out the quoted value, which here is 100000 characters; the size
        // check in the test keeps the message from echoing it.
        QTest::newRow("a long word for a boolean")
            << head + "<cover>\n\n<addCover>" + QByteArray(100000, 'y') + "</addCover></cover><images/></project>"
            << "is not a valid boolean value (element \"addCover\", line 4 of";
        QTest::newRow("an empty boolean") << head
                                                 + "<cover><addCover>true</addCover>\n<showAuthor></showAuthor>"
                                                   "</cover><images/></project>"
                                          << "'' is not a valid boolean value (element \"showAuthor\", line 3 of";
        const QByteArray object = "<images><image imageShow=\"a.png\" imageType=\"0\" imageIndex=\"0\"><embeddeds>\n\n";
        QTest::newRow("an opacity that is no number")
            << head + object
                   + "<embedded embeddedType=\"0\" linkType=\"0\" transparency=\"half\"/></embeddeds></image>"
                     "</images></project>"
            << "'half' is not a valid integer value (attribute \"transparency\" of element \"embedded\", line 4 of";
        QTest::newRow("a bold flag that is no boolean")
            << head + object + "<embedded embeddedType=\"1\" bold=\"" + QByteArray(5000, 'b')
                   + "\"/></embeddeds></image>"
                     "</images></project>"
            << "is not a valid boolean value (attribute \"bold\" of element \"embedded\", line 4 of";
        // 0xE9 starts a three-byte UTF-8 sequence but is followed by '<', so the author text
        // cannot decode.
        QTest::newRow("bytes that are not UTF-8 on line 4")
            << head + "<cover>\n\n<author>caf\xe9</author></cover><images/></project>"
            << "(line 4): it holds bytes that are not UTF-8";
        // An empty fragment means this file must be read without an error.
        QTest::newRow("a page type that is no number")
            << head
                   + "\n\n<images><image imageShow=\"a.png\" imageType=\"x\" "
                     "imageIndex=\"0\"/></images></project>"
            << "";
    }
    void refusedEarlyAndSaidWhere()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        // The data tag names the file, e.g. "a value of 3 MB" becomes "a_value_of_3_MB.xml".
        const QString path = write(QStringLiteral("%1.xml").arg(QTest::currentDataTag()).replace(' ', '_'), xml);
        const TProjectSettings base;
        try {
            (void)TProjectReader(path, base).Read();
            QVERIFY2(error.isEmpty(), "the project was read");
        } catch (const TAppError &e) {
            // Only the first 500 characters are printed, so a failing row does not dump a megabyte
            // value into the log.
            QVERIFY2(!error.isEmpty() && e.text().contains(error), qPrintable(e.text().left(500)));
            QVERIFY2(e.text().size() < 600, "the message echoes the whole value");
            QVERIFY2(e.text().contains("line"), qPrintable(e.text().left(500)));
        }
    }

    void projectFileAboveTheLimitIsNotRead()
    {
        QFile file(fDir.filePath("huge.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<project>");
        // The file holds only "<project>" followed by zeros, so the expected size message shows
        // that the reader checks the size before it parses.
        QVERIFY(file.resize(TProjectReader::MaxFileBytes + 1)); // sparse: no disk space taken
        file.close();
        const TProjectSettings base;
        try {
            (void)TProjectReader(file.fileName(), base).Read();
            QFAIL("the project was read");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains("larger than 64 MB"), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectLimits)
#include "tst_projectlimits.moc"
