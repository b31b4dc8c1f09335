// The Ghostscript path dialog, the PDF options dialog and the progress window, offscreen.
#include "import/pdfmessages.h"
#include "support/importfixtures.h"

#include "app/messages.h"
#include "settings/user.h"
#include "ui/pdf/gspath.h"
#include "ui/pdf/selectpdf.h"
#include "ui/pdf/translating.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The controls are found by the names the windows give them.
struct TControls {
    // The window whose child widgets are looked up. It is borrowed and not owned, so it must
    // outlive every TControls that points at it.
    QObject *window;
    template <typename T>
    T *get(const char *name) const
    {
        // findChild searches all descendants by objectName. Because the match is also by type, a
        // widget with the right name but the wrong class counts as not found.
        T *control = window->findChild<T *>(QLatin1String(name));
        // qFatal ends the whole test binary, not only the current test function. A renamed control
        // therefore stops everything at once, and no later line dereferences a null pointer.
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QLabel *label(const char *name) const { return get<QLabel>(name); }
    QRadioButton *radio(const char *name) const { return get<QRadioButton>(name); }
    // QAbstractButton covers push buttons, radio buttons and check boxes alike, so any clickable
    // control can be fetched through this one accessor.
    QAbstractButton *button(const char *name) const { return get<QAbstractButton>(name); }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
};
} // namespace

class TestPdfWindows : public QObject {
    Q_OBJECT

    QTemporaryDir fWork;

private slots:
    // The message texts are loaded once before any test, so every Msg(...) compared below resolves
    // to real text.
    void initTestCase() { LoadTestMessages(); }

    // Each row sets a path type and a typed folder, then states what the dialog must show and what
    // it must store on OK. A stored type of -1 is never read, because that row leaves before OK.
    void gsPathDialog_data()
    {
        QTest::addColumn<int>("pathType");
        QTest::addColumn<QString>("typed"); // relative to the work folder; "-" for a folder that does not exist
        QTest::addColumn<bool>("byHandOnShow");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<int>("storedType");
        // Here "gs/" is typed. The dialog stores "<work>/gs" with the trailing separator removed,
        // and keeps type 1.
        QTest::newRow("by hand, trailing separator dropped") << 1 << "gs/" << true << true << "gs" << 1;
        QTest::newRow("folder without program is accepted") << 1 << "empty" << true << true << "empty" << 1;
        QTest::newRow("missing folder refused") << 1 << "-" << true << false << QString() << -1;
        // With type 0 the edit is shown disabled, yet OK still writes the edit's cleaned text,
        // "gs", and keeps type 0.
        QTest::newRow("automatic keeps the edit's text") << 0 << "gs/" << false << true << "gs" << 0;
    }
    void gsPathDialog()
    {
        QFETCH(int, pathType);
        QFETCH(QString, typed);
        QFETCH(bool, byHandOnShow);
        QFETCH(bool, okEnabled);
        QFETCH(QString, storedPath);
        QFETCH(int, storedType);
        // fWork is shared by every row, so these folders and the empty program file are remade on
        // each row. mkpath also succeeds when the folder already exists.
        QDir(fWork.path()).mkpath("gs/bin");
        QDir(fWork.path()).mkpath("empty");
        QFile program(fWork.filePath("gs/bin/gs"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();

        TUser settings(fWork.filePath("UserConfig"));
        settings.gsPathType = pathType;
        // "-" points at "<work>/missing", which no step ever creates.
        settings.gsPath = typed == "-" ? fWork.filePath("missing") : fWork.path() + '/' + typed;
        // The search places are empty, so the automatic search finds nothing. That is why the
        // found-path label reads NothingFound in every row.
        TfrmGsPath dialog(settings, nullptr, TGsSearchPlaces{});
        dialog.show();
        const TControls ui{&dialog};
        QCOMPARE(ui.radio("rbSetByHand")->isChecked(), byHandOnShow);
        QCOMPARE(ui.label("lblPathValue")->text(), Msg(PdfMessages::NothingFound)); // nothing found automatically
        QCOMPARE(ui.edit("edtGsPath")->isEnabled(), byHandOnShow);
        QCOMPARE(ui.button("btnOK")->isEnabled(), okEnabled);
        // When OK is disabled there is nothing to accept, and the row ends with the settings
        // untouched.
        if (!okEnabled)
            return;
        QTest::mouseClick(ui.button("btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.gsPath, fWork.path() + '/' + storedPath);
        QCOMPARE(settings.gsPathType, storedType);
    }

    // Default settings are used here, so the path type is 0 and the path is empty until the test
    // chooses the by-hand radio itself.
    void gsPathDialogShowsProgramFound()
    {
        TUser settings(fWork.filePath("UserConfig"));
        TfrmGsPath dialog(settings, nullptr, TGsSearchPlaces{});
        dialog.show();
        const TControls ui{&dialog};
        QTest::mouseClick(ui.radio("rbSetByHand"), Qt::LeftButton);
        QVERIFY(ui.label("imgPathOK")->isVisible());
        ui.edit("edtGsPath")->setText(RealGhostscriptRoot());
        QVERIFY(ui.button("btnOK")->isEnabled());
        // The icon for a path that holds the program is kept as an image. Switching the edit to
        // the bare work folder must change the icon.
        const QImage found = ui.label("imgPathOK")->pixmap().toImage();
        ui.edit("edtGsPath")->setText(fWork.path());
        QVERIFY(ui.label("imgPathOK")->pixmap().toImage() != found);
        // Cancel discards everything typed, so the settings keep their defaults: type 0 and an
        // empty path.
        QTest::mouseClick(ui.button("btnCancel"), Qt::LeftButton);
        QCOMPARE(settings.gsPathType, 0);
        QVERIFY(settings.gsPath.isEmpty());
    }

    // Quality types 0 to 2 are the low, normal and high presets, matching the presets array below,
    // and 3 is the custom DPI. Clicking low gives 48 DPI and high gives 144. With no click, the
    // saved custom 300 survives.
    void selectPdfDialog_data()
    {
        QTest::addColumn<int>("qualityType");
        QTest::addColumn<int>("clickPreset"); // -1: none
        QTest::addColumn<int>("expectedDpi");
        QTest::newRow("saved custom value") << 3 << -1 << 300;
        QTest::newRow("low preset") << 3 << 0 << 48;
        QTest::newRow("high preset") << 1 << 2 << 144;
    }
    void selectPdfDialog()
    {
        QFETCH(int, qualityType);
        QFETCH(int, clickPreset);
        QFETCH(int, expectedDpi);
        const QString pdf = MakePdf(fWork.path(), "options", 1);
        TUser settings(fWork.filePath("UserConfig"));
        settings.loadPDFPath = pdf;
        settings.qualityType = qualityType;
        // The saved custom DPI is taken only while the quality type is 3, so a preset click
        // replaces it with the preset's own value.
        settings.qualityValue = 300;
        // Storage 1 is shown as the checked rbSaveImage radio. Both it and clearCache must come
        // back unchanged from Storage() and ClearCache().
        settings.pdfStorage = 1;
        settings.clearCache = 1;
        TScriptedPrompter prompter;
        TfrmSelectPDF dialog(settings, prompter);
        dialog.show();
        const TControls ui{&dialog};
        QCOMPARE(ui.edit("edtPDFFile")->text(), pdf);
        QCOMPARE(ui.get<QSpinBox>("udQualityDPI")->isEnabled(), qualityType == 3);
        QVERIFY(dialog.findChild<QLineEdit *>("edtQualityDPI"));
        QVERIFY(ui.radio("rbSaveImage")->isChecked());
        QVERIFY(ui.get<QCheckBox>("chkClearCache")->isChecked());
        // The array is in quality-type order, so clickPreset indexes it directly and index 3 is
        // the custom radio.
        QRadioButton *presets[] = {ui.radio("rbLowQuality"), ui.radio("rbNormalQuality"), ui.radio("rbHighQuality"),
                                   ui.radio("rbCustomQuality")};
        if (clickPreset >= 0)
            QTest::mouseClick(presets[clickPreset], Qt::LeftButton);
        QTest::mouseClick(ui.button("btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.PDFFile(), pdf);
        QCOMPARE(dialog.DPI(), expectedDpi);
        QCOMPARE(dialog.Storage(), 1);
        QVERIFY(dialog.ClearCache());
        QCOMPARE(settings.qualityValue, expectedDpi);
        // A clicked preset becomes the stored quality type. Without a click the saved type stays.
        QCOMPARE(settings.qualityType, clickPreset >= 0 ? clickPreset : qualityType);
        QVERIFY(prompter.asked.isEmpty());
    }

    // A saved engine of 0 is Ghostscript and 1 is Poppler, as the final comparison against
    // settings.pdfEngine shows.
    void selectPdfEngine_data()
    {
        QTest::addColumn<int>("savedEngine");
        QTest::addColumn<bool>("ghostscriptFound");
        QTest::addColumn<QString>("click"); // radio button to click, empty: none
        QTest::addColumn<TPdfEngine>("engine");
        QTest::newRow("Ghostscript by default") << 0 << true << QString() << TPdfEngine::Ghostscript;
        QTest::newRow("saved Poppler") << 1 << true << QString() << TPdfEngine::Poppler;
        QTest::newRow("Poppler chosen") << 0 << true << "rbPoppler" << TPdfEngine::Poppler;
        // The click lands on the disabled Ghostscript radio, and a disabled widget takes no mouse
        // input. The choice therefore stays on Poppler.
        QTest::newRow("without Ghostscript only Poppler") << 0 << false << "rbGhostscript" << TPdfEngine::Poppler;
    }
    void selectPdfEngine()
    {
        QFETCH(int, savedEngine);
        QFETCH(bool, ghostscriptFound);
        QFETCH(QString, click);
        QFETCH(TPdfEngine, engine);
        TUser settings(fWork.filePath("UserConfig"));
        settings.loadPDFPath = MakePdf(fWork.path(), "engine", 1);
        settings.pdfEngine = savedEngine;
        TScriptedPrompter prompter;
        TfrmSelectPDF dialog(settings, prompter);
        dialog.setGhostscriptFound(ghostscriptFound);
        dialog.show();
        const TControls ui{&dialog};
        QCOMPARE(ui.radio("rbGhostscript")->isEnabled(), ghostscriptFound);
        // The warning label is empty when Ghostscript was found. Otherwise it shows NothingFound.
        QCOMPARE(ui.label("lblNoGhostscript")->text(), ghostscriptFound ? QString() : Msg(PdfMessages::NothingFound));
        if (!click.isEmpty())
            QTest::mouseClick(ui.radio(qPrintable(click)), Qt::LeftButton);
        QTest::mouseClick(ui.button("btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.Engine(), engine);
        QCOMPARE(settings.pdfEngine, engine == TPdfEngine::Poppler ? 1 : 0);
    }

    // A missing PDF does not block OK. The prompter records one FileMissing notice naming the
    // path, and DPI() reports 0.
    void selectPdfMissingFileWarns()
    {
        TUser settings(fWork.filePath("UserConfig"));
        settings.loadPDFPath = fWork.filePath("nothere.pdf");
        TScriptedPrompter prompter;
        TfrmSelectPDF dialog(settings, prompter);
        dialog.show();
        QTest::mouseClick(TControls{&dialog}.button("btnOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompter.told, QStringList{Msg(PdfMessages::FileMissing, fWork.filePath("nothere.pdf"))});
        QCOMPARE(dialog.DPI(), 0);
    }

    // Each engine gets three rows. In the second, the answer "no" is wrong and "pw" opens the
    // file, giving all 3 pages. In the third, a cancelled prompt (nullopt) converts nothing.
    void progressWindowConverts_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<QString>("password"); // of the PDF
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("pages");
        using Answers = QList<std::optional<QString>>;
        for (const TPdfEngine engine : {TPdfEngine::Ghostscript, TPdfEngine::Poppler}) {
            const QString name = PdfEngineName(engine);
            QTest::addRow("%s: plain", qPrintable(name)) << engine << QString() << Answers{} << 3;
            QTest::addRow("%s: password asked on the window's thread", qPrintable(name))
                << engine << "pw" << Answers{QString("no"), QString("pw")} << 3;
            QTest::addRow("%s: password cancelled", qPrintable(name)) << engine << "pw" << Answers{std::nullopt} << 0;
        }
    }
    void progressWindowConverts()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QString, password);
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, pages);
        QTemporaryDir folder;
        const QString pdf = MakePdf(folder.path(), "window", 3, password);
        TUser settings(fWork.filePath("UserConfig"));
        // The path is set by hand to a real Ghostscript root, so the Ghostscript rows can actually
        // convert.
        settings.gsPathType = 1;
        settings.gsPath = RealGhostscriptRoot();
        TScriptedPrompter prompter;
        prompter.textAnswers = answers;
        TfrmTranslating window(settings, prompter);
        window.setConversion(pdf, 20, false, 1, engine);
        // The cache is kept inside this test's own temporary folder, so it is removed together
        // with that folder when the test ends.
        window.setParamsHook([&](TTranslateParams &p) { p.cacheRoot = folder.filePath("cache"); });
        // exec() blocks until the window closes. If the conversion never finishes, the timer
        // rejects the window after 30 s and the page count check then fails.
        QTimer::singleShot(30000, &window, &QDialog::reject); // a hang fails instead of blocking
        window.exec();
        QCOMPARE(window.imageList().size(), pages);
        QCOMPARE(window.storage(), 1);
        QCOMPARE(window.pdfFile(), pdf);
        // The progress label is read only when pages were made, for example "3 of 3" passed as
        // Progress(3, 3).
        if (pages)
            QCOMPARE(TControls{&window}.label("lblLoad")->text(), Msg(PdfMessages::Progress, pages, pages));
    }
};

QTEST_MAIN(TestPdfWindows)
#include "tst_pdfwindows.moc"
