/*
 * Exercises the string and text input dialogs through their widgets. Each test builds a dialog,
 * shows it, finds child controls by object name and types into them with QTest, then checks
 * labels, the OK button's state and the value. Key-filter messages go through a process-wide
 * handler, which initTestCase replaces with one that collects them into fKeyErrors so that a row
 * can count them.
 */
#include "ui/inputdialogs.h"
#include "ui/keyfilters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class TestInputDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stringDialogTexts_data();
    void stringDialogTexts();
    void okFollowsChangesFromTheStartValue();
    void keyFilters_data();
    void keyFilters();
    void textDialogNeedsText_data();
    void textDialogNeedsText();
    void cancelGivesEmptyText();

private:
    // Messages given to the key error handler; emptied at the start of each keyFilters row.
    QStringList fKeyErrors;
};

void TestInputDialogs::initTestCase()
{
    SetKeyErrorHandler([this](QWidget *, const QString &text) { fKeyErrors.append(text); });
}

void TestInputDialogs::stringDialogTexts_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("hint");
    QTest::newRow("free") << false << "Please input the magazine name";
    QTest::newRow("taken") << true << "Magazine name exists,please input another magazine name";
}

void TestInputDialogs::stringDialogTexts()
{
    QFETCH(bool, exists);
    QFETCH(QString, hint);
    TfrmInputString dialog;
    // Only the exists flag varies between rows, and it selects the hint text. The title and tab
    // caption are built from the label, so "Magazine name" gives "Input magazine name".
    dialog.setup(QStringLiteral("Magazine name"), QStringLiteral("Spring"), TStringType::stString, exists);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input magazine name"));
    auto *tabs = dialog.findChild<QTabWidget *>();
    QCOMPARE(tabs->tabText(0), QStringLiteral("Input magazine name"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblHint"))->text(), QStringLiteral("Magazine name:"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblHint2"))->text(), hint);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtString"))->text(), QStringLiteral("Spring"));
}

void TestInputDialogs::okFollowsChangesFromTheStartValue()
{
    TfrmInputString dialog;
    dialog.setup(QStringLiteral("Magazine name"), QStringLiteral("Mag"), TStringType::stString, false);
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edtString"));
    QVERIFY(ok->isEnabled()); // the current name may be confirmed as it is
    // Trace: the dialog starts at "Mag" with OK on. End and Backspace leave "Ma", and OK stays on.
    // Typing g restores "Mag" and turns OK off, because the edited text equals the start value
    // again. Typing 2 gives "Mag2" and turns OK back on.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(ok->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("g"));
    QCOMPARE(edit->text(), QStringLiteral("Mag"));
    QVERIFY(!ok->isEnabled()); // edited back to the start value
    QTest::keyClicks(edit, QStringLiteral("2"));
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.value(), QStringLiteral("Mag2"));
}

void TestInputDialogs::keyFilters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("errors");
    // Each row gives the dialog type, the keys typed, the text kept and the number of error
    // messages raised. The integer field drops the x in -1x2 without a message, while the file and
    // folder rows each raise one message for their single refused character.
    QTest::newRow("file name refuses colon") << int(TStringType::stFile) << "a:b"
                                             << "ab" << 1;
    QTest::newRow("folder takes slash") << int(TStringType::stDirectory) << "a/b?"
                                        << "a/b" << 1;
    QTest::newRow("integer takes digits and sign") << int(TStringType::stInteger) << "-1x2"
                                                   << "-12" << 0;
    QTest::newRow("float list takes comma") << int(TStringType::stFloat) << "1,5;"
                                            << "1,5" << 0;
    QTest::newRow("string takes anything") << int(TStringType::stString) << "a:*"
                                           << "a:*" << 0;
}

void TestInputDialogs::keyFilters()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, errors);
    fKeyErrors.clear();
    TfrmInputString dialog;
    // Starts from an empty value, so the edit holds only the typed keys.
    dialog.setup(QStringLiteral("Name"), {}, TStringType(type), false);
    dialog.show();
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edtString"));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(fKeyErrors.size(), errors);
}

void TestInputDialogs::textDialogNeedsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Text made only of blanks and line breaks counts as no text, so OK stays off and Ctrl+Return
    // does not accept.
    QTest::newRow("blanks and line breaks") << " \n  \n" << false;
    QTest::newRow("text") << "Hello\nworld" << true;
}

void TestInputDialogs::textDialogNeedsText()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TfrmInputText dialog;
    dialog.setup({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("mmoMain"));
    memo->setPlainText(typed);
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->isEnabled(), accepted);
    // Ctrl+Return accepts the dialog only when OK is enabled.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(memo->toPlainText(), typed); // Ctrl+Enter adds no line break
    if (accepted)
        QCOMPARE(dialog.value(), typed);
}

void TestInputDialogs::cancelGivesEmptyText()
{
    // InputText runs the dialog modally and does not return until it closes. The edits are
    // therefore queued with a zero timer, which fires inside the dialog's own event loop. There
    // the lambda finds the active modal dialog, changes the text and presses Escape. The result
    // must be empty: neither the start text nor the edit.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *memo = dialog->findChild<QPlainTextEdit *>();
        memo->setPlainText(QStringLiteral("changed"));
        QTest::keyClick(memo, Qt::Key_Escape);
    });
    QCOMPARE(InputText(QStringLiteral("old text")), QString());
}

QTEST_MAIN(TestInputDialogs)
#include "tst_inputdialogs.moc"
