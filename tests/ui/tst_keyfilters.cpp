/*
 * Tests the key filters attached to line edits, and the folder chooser wrapper. Typing goes
 * through QTest, so each key passes the filter. Refused keys are dropped, and for file and folder
 * filters a message also reaches the error handler. This test redirects that handler into fErrors
 * and empties the list before each test function and data row.
 */
#include "ui/keyfilters.h"
#include "ui/selectfolder.h"

#include <QLineEdit>
#include <QTest>

// Needed so TKeyFilterKind can serve as a QTest data column.
Q_DECLARE_METATYPE(TKeyFilterKind)

class TestKeyFilters : public QObject {
    Q_OBJECT
    QStringList fErrors;

private slots:
    void initTestCase()
    {
        SetKeyErrorHandler([this](QWidget *, const QString &text) { fErrors << text; });
    }
    void init() { fErrors.clear(); }

    void typing_data()
    {
        QTest::addColumn<TKeyFilterKind>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("error");
        // The nine are backslash, slash, colon, star, question mark, double quote, less, greater
        // and bar. Each is dropped, and the file-name message is raised.
        QTest::newRow("file name drops all nine") << TKeyFilterKind::FileName << ""
                                                  << "a\\b/c:d*e?f\"g<h>i|j"
                                                  << "abcdefghij" << FileNameKeyError;
        QTest::newRow("file name keeps the rest") << TKeyFilterKind::FileName << ""
                                                  << "My mag-1 (x).y~"
                                                  << "My mag-1 (x).y~"
                                                  << "";
        // A folder keeps slash and backslash and drops the other seven characters.
        QTest::newRow("folder keeps separators") << TKeyFilterKind::Folder << ""
                                                 << "/a\\b:c*?\"<>|d"
                                                 << "/a\\bcd" << FolderKeyError;
        // Decimal kinds drop refused keys without a message. The signed kind also takes a minus,
        // and the list kind takes comma and minus, so only the semicolon in 1,-2.5;3 is lost.
        QTest::newRow("decimal") << TKeyFilterKind::Decimal << ""
                                 << "1a.-5,"
                                 << "1.5"
                                 << "";
        QTest::newRow("signed decimal") << TKeyFilterKind::SignedDecimal << ""
                                        << "-1.5e"
                                        << "-1.5"
                                        << "";
        QTest::newRow("decimal list") << TKeyFilterKind::DecimalList << ""
                                      << "1,-2.5;3"
                                      << "1,-2.53"
                                      << "";
        // A zero typed into an empty field is refused, so 05 gives 5. A zero typed after a digit
        // is kept.
        QTest::newRow("no leading zero") << TKeyFilterKind::Decimal << ""
                                         << "05"
                                         << "5"
                                         << "";
        QTest::newRow("zero after a digit") << TKeyFilterKind::Decimal << ""
                                            << "50"
                                            << "50"
                                            << "";
    }
    void typing()
    {
        QFETCH(TKeyFilterKind, kind);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        QLineEdit edit(initial);
        AttachKeyFilter(&edit, kind);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), expected);
        if (error.isEmpty())
            QVERIFY(fErrors.isEmpty());
        else
            QVERIFY(!fErrors.isEmpty() && fErrors.first() == error);
    }

    void charactersOutsideAsciiPass()
    {
        QVERIFY(AcceptsKey(TKeyFilterKind::FileName, QChar(0xE4), 0, false));
        QVERIFY(AcceptsKey(TKeyFilterKind::Folder, QChar(0x2215), 0, false));
        QVERIFY(
            !AcceptsKey(TKeyFilterKind::Decimal, QChar(0x0661), 1, false)); // an Arabic-Indic digit is no digit here
    }

    void zeroRuleLooksAtCaretAndSelection()
    {
        // With the caret before the 5, a typed zero would become a leading zero, so it is refused.
        // With all text selected, the zero replaces the selection and is allowed, giving 0.
        QLineEdit edit("5");
        FilterDecimalKey(&edit);
        edit.setCursorPosition(0);
        QTest::keyClick(&edit, '0');
        QCOMPARE(edit.text(), QString("5"));
        edit.selectAll();
        QTest::keyClick(&edit, '0');
        QCOMPARE(edit.text(), QString("0"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString(""));
    }

    void editingKeysPass()
    {
        // The caret starts at the end, so Left puts it between 1 and 2. Backspace and Delete then
        // each remove one character.
        QLineEdit edit("12");
        FilterDecimalKey(&edit);
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("2"));
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QString(""));
    }

    void selectFolderRemembersTheLastResult()
    {
        QStringList starts;
        QStringList answers{"/home/a/mags/", "", "/srv"};
        // The stub records each start folder and returns the next answer in the list. Trace: the
        // first answer loses its trailing slash and becomes the result. The second call starts
        // from that result, gets an empty answer, returns false and clears folder. The third call
        // starts empty again. The initial value of folder is never used as a start.
        SetFolderChooser([&](QWidget *, const QString &, const QString &start) {
            starts << start;
            return answers.takeFirst();
        });
        QString folder = "ignored";
        QVERIFY(SelectFolder("Choose", "", folder));
        QCOMPARE(folder, QString("/home/a/mags"));
        QVERIFY(!SelectFolder("Choose", "", folder));
        QCOMPARE(folder, QString());
        QVERIFY(SelectFolder("Choose", "", folder));
        QCOMPARE(folder, QString("/srv"));
        QCOMPARE(starts, (QStringList{"", "/home/a/mags", ""}));
    }
};

QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
