// The password option forms of quirell-cli.
#include "cli/passwordoption.h"

#include "app/apperror.h"

#include <QTemporaryDir>
#include <QtTest>

// Table-driven test: forms_data lists each option value, whether it must be accepted and the
// password it must yield, and forms checks ReadPasswordOption against each row.
class TestPasswordOption : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void forms_data();
    void forms();

private:
    QTemporaryDir fDir;
};

void TestPasswordOption::initTestCase()
{
    QVERIFY(fDir.isValid());
    // The environment is fixed before any row runs. The env: row needs QUIRELL_TEST_SECRET set,
    // and the unset-variable row needs QUIRELL_TEST_UNSET absent even if the calling shell defines
    // it.
    qputenv("QUIRELL_TEST_SECRET", "from the environment");
    qunsetenv("QUIRELL_TEST_UNSET");
    QFile file(fDir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line ends in CRLF, so the expected password "first line" shows that the carriage
    // return is dropped along with the rest of the file.
    file.write("first line\r\nsecond line\n");
}

void TestPasswordOption::forms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("password");
    // Only the first colon separates the form from its value, so "pass:a b:c" yields "a b:c" with
    // its space and later colon kept.
    QTest::newRow("pass") << QStringLiteral("pass:a b:c") << true << QStringLiteral("a b:c");
    QTest::newRow("empty pass") << QStringLiteral("pass:") << true << QString();
    QTest::newRow("env") << QStringLiteral("env:QUIRELL_TEST_SECRET") << true << QStringLiteral("from the environment");
    QTest::newRow("file takes its first line") << QStringLiteral("file:") + fDir.filePath(QStringLiteral("secret.txt"))
                                               << true << QStringLiteral("first line");
    QTest::newRow("unset variable") << QStringLiteral("env:QUIRELL_TEST_UNSET") << false << QString();
    QTest::newRow("missing file") << QStringLiteral("file:") + fDir.filePath(QStringLiteral("none.txt")) << false
                                  << QString();
    // A bare value is refused rather than guessed at: "env:X" would be ambiguous otherwise.
    QTest::newRow("bare value") << QStringLiteral("583920") << false << QString();
    QTest::newRow("unknown form") << QStringLiteral("keychain:x") << false << QString();
}

void TestPasswordOption::forms()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, password);
    try {
        // A valid row must return without throwing. A refused row must throw TAppError whose text
        // starts with the option name passed in, here "--password".
        QCOMPARE(ReadPasswordOption(QStringLiteral("--password"), value), password);
        QVERIFY(valid);
    } catch (const TAppError &e) {
        QVERIFY2(!valid, qPrintable(e.text()));
        QVERIFY(e.text().startsWith(QStringLiteral("--password")));
    }
}

QTEST_GUILESS_MAIN(TestPasswordOption)
#include "tst_passwordoption.moc"
