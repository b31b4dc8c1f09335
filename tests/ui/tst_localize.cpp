/*
 * Tests window text files, which set properties on a form's controls. Most cases write a UTF-16
 * file into the Language folder of a temporary program folder and point QUIRELL_PROGRAM_DIR at it.
 * They then run LocalizeForm on a small test form and read the property back, restoring the
 * built-in folder afterwards. A line has the form control.property=value, or property=value for
 * the window itself. The last test opens the files shipped in the source tree and checks that each
 * line names a control and property that exist on the real window.
 */
#include "app/apperror.h"
#include "ui/localize.h"
#include "ui/mainwindow.h"
#include "ui/pdf/gspath.h"
#include "ui/pdf/selectpdf.h"
#include "settings/user.h"
#include "support/uitestsupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMetaProperty>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A small window with one control of every kind the text files address.
struct TTestForm {
    // All controls are children of form, either directly or through the tab widget, and are
    // deleted with it.
    QDialog form;
    QPushButton *btnOK;
    QLabel *lblInfo;
    QComboBox *cbbKind;
    QListWidget *lstItems;
    QSpinBox *udCount;
    QTabWidget *pgcTabs;
    QWidget *tsFirst;
    QTreeWidget *lvCustom;

    TTestForm()
    {
        form.setObjectName(QStringLiteral("frmTest"));
        form.setWindowTitle(QStringLiteral("Design"));
        auto *layout = new QVBoxLayout(&form);
        btnOK = new QPushButton(QStringLiteral("OK"), &form);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        lblInfo = new QLabel(QStringLiteral("info"), &form);
        lblInfo->setObjectName(QStringLiteral("lblInfo"));
        cbbKind = new QComboBox(&form);
        cbbKind->setObjectName(QStringLiteral("cbbKind"));
        cbbKind->addItems({QStringLiteral("one"), QStringLiteral("two")});
        lstItems = new QListWidget(&form);
        lstItems->setObjectName(QStringLiteral("lstItems"));
        udCount = new QSpinBox(&form);
        udCount->setObjectName(QStringLiteral("udCount"));
        udCount->setMaximum(10);
        pgcTabs = new QTabWidget(&form);
        // Made without a parent. addTab places it inside the tab widget's page stack, which is why
        // ReadBack finds the tab widget two parents up.
        tsFirst = new QWidget;
        tsFirst->setObjectName(QStringLiteral("tsFirst"));
        pgcTabs->addTab(tsFirst, QStringLiteral("First"));
        lvCustom = new QTreeWidget(&form);
        lvCustom->setObjectName(QStringLiteral("lvCustom"));
        for (QWidget *w :
             std::initializer_list<QWidget *>{btnOK, lblInfo, cbbKind, lstItems, udCount, pgcTabs, lvCustom})
            layout->addWidget(w);
    }
};

// Builds the bytes of a UTF-16 file: the optional byte order mark, then two bytes per code unit of
// text as held in memory. For example, "ab" gives 6 bytes with the mark and 4 without.
QByteArray Utf16(const QString &text, bool bom = true)
{
    QByteArray bytes = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

class TestLocalize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void appliesLine_data();
    void appliesLine();
    void badIntegerStopsTheFile();
    void otherEncodingsAreNotRead();
    void missingFileChangesNothing();
    void shippedFilesNameRealControls_data();
    void shippedFilesNameRealControls();

private:
    QString writeFile(const QByteArray &bytes);
    QTemporaryDir fHome;
    QTemporaryDir fProgram;
    TScriptedPrompter fPrompter;
};

void TestLocalize::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
    QDir().mkpath(fProgram.filePath(QStringLiteral("Language")));
}

// Every call rewrites the same Language/test.lng and returns only its name, which LocalizeForm
// looks up under the program folder. The QFile closes when it goes out of scope, so the bytes are
// written before the caller reads them.
QString TestLocalize::writeFile(const QByteArray &bytes)
{
    QFile file(fProgram.filePath(QStringLiteral("Language/test.lng")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return QStringLiteral("test.lng");
}

void TestLocalize::appliesLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("control"); // object name; empty for the window
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // Turns item strings into the QStringList that ReadBack returns for list-like properties.
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList result;
        for (const char *item : items)
            result.append(QString::fromUtf8(item));
        return QVariant(result);
    };
    QTest::newRow("control text") << "btnOK.text=Start"
                                  << "btnOK"
                                  << "text" << QVariant("Start");
    // A line without a dot addresses the window. The window's object name, in any case, may also
    // be given as the first part.
    QTest::newRow("window without name") << "windowTitle=Title"
                                         << ""
                                         << "windowTitle" << QVariant("Title");
    QTest::newRow("window by name") << "frmTest.windowTitle=Title"
                                    << ""
                                    << "windowTitle" << QVariant("Title");
    QTest::newRow("window name in capitals") << "FRMTEST.windowTitle=Title"
                                             << ""
                                             << "windowTitle" << QVariant("Title");
    // Names are trimmed and matched without regard to case, but the value keeps its trailing
    // blank, so " BTNok . TEXT =Go " sets text to "Go ".
    QTest::newRow("names ignore case") << " BTNok . TEXT =Go "
                                       << "btnOK"
                                       << "text" << QVariant("Go ");
    // Only the first = splits the line. A backslash escapes = and itself, so the file text a\=b\\c
    // gives a=b\c.
    QTest::newRow("second equals sign is text") << "lblInfo.text=a=b"
                                                << "lblInfo"
                                                << "text" << QVariant("a=b");
    QTest::newRow("escaped equals sign") << "lblInfo.text=a\\=b\\\\c"
                                         << "lblInfo"
                                         << "text" << QVariant("a=b\\c");
    // A double bar is a line break in text and an item separator for lists and header labels.
    // Inside double quotes it stays literal.
    QTest::newRow("text line break") << "lblInfo.text=Line1||Line2"
                                     << "lblInfo"
                                     << "text" << QVariant("Line1\nLine2");
    QTest::newRow("integer") << "udCount.maximum=42"
                             << "udCount"
                             << "maximum" << QVariant(42);
    QTest::newRow("combo items") << "cbbKind.items=Top||Bottom"
                                 << "cbbKind"
                                 << "items" << list({"Top", "Bottom"});
    QTest::newRow("quoted item keeps bars") << "cbbKind.items=\"a||b\"||c"
                                            << "cbbKind"
                                            << "items" << list({"a||b", "c"});
    QTest::newRow("list widget items") << "lstItems.items=x||y||z"
                                       << "lstItems"
                                       << "items" << list({"x", "y", "z"});
    QTest::newRow("header labels") << "lvCustom.headerLabels=Key||Value"
                                   << "lvCustom"
                                   << "headerLabels" << list({"Key", "Value"});
    QTest::newRow("tab caption") << "tsFirst.tabText=Erste"
                                 << "tsFirst"
                                 << "tabText" << QVariant("Erste");
    // Each of these lines is skipped without error, so btnOK keeps its design text OK: a
    // three-part name, an unknown control, an unknown property and a line with no =.
    QTest::newRow("three-part name changes nothing") << "x.btnOK.text=z"
                                                     << "btnOK"
                                                     << "text" << QVariant("OK");
    QTest::newRow("unknown control") << "btnNone.text=z"
                                     << "btnOK"
                                     << "text" << QVariant("OK");
    QTest::newRow("unknown property") << "btnOK.caption=z"
                                      << "btnOK"
                                      << "text" << QVariant("OK");
    QTest::newRow("line without equals") << "btnOK.text"
                                         << "btnOK"
                                         << "text" << QVariant("OK");
    // CR LF and a lone CR both end a line, so both assignments apply; each row checks one of them.
    QTest::newRow("CR LF lines") << "btnOK.text=A\r\nlblInfo.text=B"
                                 << "lblInfo"
                                 << "text" << QVariant("B");
    QTest::newRow("CR alone ends a line") << "btnOK.text=A\rlblInfo.text=B"
                                          << "btnOK"
                                          << "text" << QVariant("A");
}

// Reads a property back as LocalizeForm sets it. items, headerLabels and tabText are not Qt
// properties, so they are read from the combo or list entries, the tree's header item, or the
// caption of the tab that holds the page. Any other name goes through QObject::property.
QVariant ReadBack(QObject *target, const QString &property)
{
    if (property == QLatin1String("items")) {
        QStringList items;
        if (auto *combo = qobject_cast<QComboBox *>(target))
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
        if (auto *list = qobject_cast<QListWidget *>(target))
            for (int i = 0; i < list->count(); ++i)
                items.append(list->item(i)->text());
        return items;
    }
    if (property == QLatin1String("headerLabels")) {
        auto *tree = qobject_cast<QTreeWidget *>(target);
        QStringList labels;
        for (int i = 0; i < tree->columnCount(); ++i)
            labels.append(tree->headerItem()->text(i));
        return labels;
    }
    if (property == QLatin1String("tabText")) {
        auto *page = qobject_cast<QWidget *>(target);
        auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        return tabs->tabText(tabs->indexOf(page));
    }
    return target->property(property.toLatin1());
}

void TestLocalize::appliesLine()
{
    QFETCH(QString, text);
    QFETCH(QString, control);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    // LocalizeForm finds the Language folder through this variable. It is set back to the built-in
    // folder at the end, so later tests see the shipped files.
    qputenv("QUIRELL_PROGRAM_DIR", fProgram.path().toLocal8Bit());
    TTestForm test;
    QVERIFY(LocalizeForm(&test.form, writeFile(Utf16(text))));
    // An empty control name means the window itself.
    QObject *target = control.isEmpty() ? static_cast<QObject *>(&test.form) : test.form.findChild<QObject *>(control);
    QVERIFY(target);
    QCOMPARE(ReadBack(target, property), expected);
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
}

void TestLocalize::badIntegerStopsTheFile()
{
    qputenv("QUIRELL_PROGRAM_DIR", fProgram.path().toLocal8Bit());
    TTestForm test;
    // width=abc needs an integer, so LocalizeForm throws TAppError. By then the first line has
    // been applied, while the third is not.
    const QString name = writeFile(Utf16(QStringLiteral("btnOK.text=Before\nwidth=abc\nlblInfo.text=After\n")));
    QVERIFY_THROWS_EXCEPTION(TAppError, LocalizeForm(&test.form, name));
    QCOMPARE(test.btnOK->text(), QStringLiteral("Before"));
    QCOMPARE(test.lblInfo->text(), QStringLiteral("info")); // the lines after it are not applied
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
}

void TestLocalize::otherEncodingsAreNotRead()
{
    qputenv("QUIRELL_PROGRAM_DIR", fProgram.path().toLocal8Bit());
    TTestForm test;
    // Plain 8-bit text is not read as UTF-16: the call still returns true, but the button keeps
    // OK.
    QVERIFY(LocalizeForm(&test.form, writeFile(QByteArray("btnOK.text=Start\r\n"))));
    QCOMPARE(test.btnOK->text(), QStringLiteral("OK"));
    // Without the byte order mark UTF-16 LE still reads.
    QVERIFY(LocalizeForm(&test.form, writeFile(Utf16(QStringLiteral("btnOK.text=Start"), false))));
    QCOMPARE(test.btnOK->text(), QStringLiteral("Start"));
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
}

void TestLocalize::missingFileChangesNothing()
{
    TTestForm test;
    // For a file that does not exist, LocalizeForm returns true and leaves the window as designed.
    QVERIFY(LocalizeForm(&test.form, QStringLiteral("doesNotExist.lng")));
    QCOMPARE(test.form.windowTitle(), QStringLiteral("Design"));
    // LocalizationFileName maps a window class name to its file name. A class with no file gives
    // an empty name.
    QCOMPARE(LocalizationFileName("TfrmMain"), QStringLiteral("uMain.lng"));
    QCOMPARE(LocalizationFileName("QDialog"), QString());
}

void TestLocalize::shippedFilesNameRealControls_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("windowClass"); // empty: the window is not built yet, the file only parses
    QTest::newRow("main window") << "uMain.lng"
                                 << "TfrmMain";
    QTest::newRow("PDF options") << "uFrmSelectPDF.lng"
                                 << "TfrmSelectPDF";
    QTest::newRow("Ghostscript path") << "uFrmGsPath.lng"
                                      << "TfrmGsPath";
    QTest::newRow("build wizard") << "uFrmPublish.lng"
                                  << "";
    QTest::newRow("SDK path") << "uFrmSetAndroidSDK.lng"
                              << "";
}

void TestLocalize::shippedFilesNameRealControls()
{
    QFETCH(QString, file);
    QFETCH(QString, windowClass);
    // Reads the source-tree copies, not the temporary program folder.
    const QString path = QStringLiteral(QUIRELL_SOURCE_DIR "/resources/Language/") + file;
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY2(raw.read(2) == QByteArray("\xff\xfe", 2), "window text files are UTF-16 LE with a byte order mark");
    const QStringList lines = ReadUtf16Lines(path);
    // More than two lines guards against a file that reads as empty or as a single line.
    QVERIFY(lines.size() > 2);

    // Windows are built only for the rows that name a class. For the other rows, each line is only
    // checked for its shape. A built window's class name must map to this very file.
    std::unique_ptr<QWidget> window;
    if (windowClass == QLatin1String("TfrmMain"))
        window = std::make_unique<TfrmMain>();
    else if (windowClass == QLatin1String("TfrmSelectPDF"))
        window = std::make_unique<TfrmSelectPDF>(UserSettings(), fPrompter);
    else if (windowClass == QLatin1String("TfrmGsPath"))
        window = std::make_unique<TfrmGsPath>(UserSettings());
    if (window)
        QCOMPARE(LocalizationFileName(window->metaObject()->className()), file);

    for (const QString &line : lines) {
        // Blank lines and lines starting with a semicolon are skipped.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // section takes everything before the first =, or the whole line when there is none; the
        // contains check catches that second case. At most two dotted parts are allowed.
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QStringList names = key.split(QLatin1Char('.'));
        QVERIFY2(names.size() <= 2 && line.contains(QLatin1Char('=')), qPrintable(line));
        if (!window)
            continue;
        // One part names a window property; two parts name a child control found by object name.
        QObject *target = names.size() == 1 ? window.get() : window->findChild<QObject *>(names.first());
        QVERIFY2(target, qPrintable(QStringLiteral("no control: ") + line));
        const QString property = names.last();
        // These four names pass without a Qt property of that name. Any other name must exist in
        // the target's meta-object.
        const bool pseudo = QStringList{"items", "headerLabels", "lines", "tabText"}.contains(property);
        QVERIFY2(pseudo || target->metaObject()->indexOfProperty(property.toLatin1()) >= 0,
                 qPrintable(QStringLiteral("no property: ") + line));
    }
    if (window)
        QVERIFY(LocalizeForm(window.get())); // the whole file applies without an error
}

QTEST_MAIN(TestLocalize)
#include "tst_localize.moc"
