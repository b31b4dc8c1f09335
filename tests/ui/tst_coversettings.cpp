// The "Cover setting" tab: every field reaches the project's values, marks the magazine
// modified, and the phone preview follows it.
#include "app/messages.h"
#include "project/magazine.h"
#include "project/settingsrecord.h"
#include "settings/user.h"
#include "support/uitestsupport.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/covermessages.h"
#include "ui/cover/coversettings.h"
#include "ui/cover/phonepreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {
// Holds everything one cover-settings test needs: a magazine, a settings record, the cover editor
// over the magazine, a prompter that answers from a queue, and the shown settings page.
struct TCoverRun {
    explicit TCoverRun(const QString &configBase) : user(configBase), editor(magazine)
    {
        // The Blog text is cleared before the settings are tied to the magazine, so every run
        // starts from the same empty value.
        user.in_Blog.clear();
        FollowProjectSettings(magazine, user); // as the window ties them
        // The page is created after the ties exist, because FillCoverSettings reads values through
        // the editor.
        settings = std::make_unique<TCoverSettings>(editor);
        settings->setPrompter(&prompter);
        settings->FillCoverSettings();
        settings->resize(900, 520);
        settings->show();
    }
    template <typename T = QLineEdit>
    T *field(const QString &name) const
    {
        T *widget = settings->findChild<T *>(name);
        // A missing widget is logged by name before the caller dereferences the null pointer, so a
        // renamed widget shows up in the output.
        if (!widget)
            qWarning() << "no" << name;
        return widget;
    }
    QString label(const QString &name) const { return field<QLabel>(name)->text(); }
    QTabWidget *tabs() const { return field<QTabWidget>(QStringLiteral("pgcSetting")); }
    bool tabShown(const char *name) const
    {
        // The tab is looked up by its page widget's object name, and the result says whether that
        // page's tab is visible.
        return tabs()->isTabVisible(tabs()->indexOf(field<QWidget>(QLatin1String(name))));
    }
    // Changes the magazine's values as a load would (not a step).
    void load(const std::function<void(TProjectSettings &)> &change)
    {
        TProjectSettings values = magazine.projectSettings();
        change(values);
        // Uses setProjectSettings instead of the editor, so the change is not recorded as an undo
        // step.
        magazine.setProjectSettings(values);
    }
    void click(const char *name) const
    {
        // Clicks any button, checkbox or push button alike, through QAbstractButton.
        QTest::mouseClick(field<QAbstractButton>(QLatin1String(name)), Qt::LeftButton);
    }

    // Members are built in declaration order, so the magazine exists before the editor takes it.
    // In reverse order the settings page is destroyed first, before the editor it refers to.
    TMagazine magazine;
    TUser user;
    TCoverEditor editor;
    TScriptedPrompter prompter;
    std::unique_ptr<TCoverSettings> settings;
};
} // namespace

class TestCoverSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fillingChangesNothing();
    void previewFollowsField_data();
    void previewFollowsField();
    void descriptionKeepsLineBreaks();
    void coverPicture();
    void interfaceTexts_data();
    void interfaceTexts();
    void arrowKeyStoresTheEnglishText();
    void showFlags();
    void previewButtonsChooseTabs();
    void customProperties();
    void listColumnsShareTheWidth_data();
    void listColumnsShareTheWidth();
    void undoRestoresFieldsAndPreview();

private:
    // Each test gets a fresh run, and its settings record lives under the shared temporary home.
    std::unique_ptr<TCoverRun> makeRun()
    {
        return std::make_unique<TCoverRun>(fHome.filePath(QStringLiteral("UserConfig")));
    }

    QTemporaryDir fHome;
};

void TestCoverSettings::initTestCase()
{
    QVERIFY(fHome.isValid());
    SetUpUiTestEnvironment(fHome);
}

void TestCoverSettings::fillingChangesNothing()
{
    auto run = makeRun();
    run->load([](TProjectSettings &v) { v.author = QStringLiteral("Ann"); });
    run->load([](TProjectSettings &v) { v.in_Start = QStringLiteral("Los"); });
    run->settings->FillCoverSettings();
    QCOMPARE(run->field(QStringLiteral("edtAuthor"))->text(), QStringLiteral("Ann"));
    QCOMPARE(run->label(QStringLiteral("lblAuthorPreviewValue")), QStringLiteral("Ann"));
    QCOMPARE(run->label(QStringLiteral("lblStart")), QStringLiteral("Los"));
    QCOMPARE(run->tabs()->currentIndex(), 0);
    // Filling the fields from loaded values must not count as an edit.
    QVERIFY(!run->magazine.isModified());
    const QString picture =
        MakePicture(fHome.filePath(QStringLiteral("shot.png")), QSize(360, 640), QColor(200, 120, 40));
    // The edits from here on only serve the screenshots, which are saved only when
    // QUIRELL_SCREENSHOTS is set.
    run->field(QStringLiteral("edtCoverImage"))->setText(picture);
    SaveScreenshot(run->settings.get(), QStringLiteral("cover-basic"));
    run->field(QStringLiteral("edtWebsite"))->setText(QStringLiteral("https://example.org"));
    run->field<QPlainTextEdit>(QStringLiteral("mmoDescription"))
        ->setPlainText(QStringLiteral("Spring issue\nfour stories"));
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsAuthor")));
    SaveScreenshot(run->settings.get(), QStringLiteral("cover-author"));
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsInternational")));
    SaveScreenshot(run->settings.get(), QStringLiteral("cover-international"));
}

void TestCoverSettings::previewFollowsField_data()
{
    // Columns per row: the line edit typed into, the preview widget that mirrors it, and the text
    // typed.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("author") << "edtAuthor"
                            << "lblAuthorPreviewValue"
                            << "Jane Roe";
    QTest::newRow("website") << "edtWebsite"
                             << "lblWebsitePreviewValue"
                             << "https://example.org";
    QTest::newRow("blog") << "edtBlogUrl"
                          << "wbBlog"
                          << "https://blog.example.org";
    QTest::newRow("contact") << "edtContactEmail"
                             << "lblContactEmailShow"
                             << "jane@example.org";
}

void TestCoverSettings::previewFollowsField()
{
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QString, text);
    auto run = makeRun();
    QLineEdit *field = run->field(edit);
    field->setFocus();
    // keyClicks types one character at a time, so the preview and the stored value must follow
    // every key.
    QTest::keyClicks(field, text);
    QCOMPARE(run->label(label), text);
    // Picks the settings field that belongs to the edit; the last branch covers edtContactEmail.
    const QString stored = edit == QLatin1String("edtAuthor")    ? run->user.author
                           : edit == QLatin1String("edtWebsite") ? run->user.website
                           : edit == QLatin1String("edtBlogUrl") ? run->user.blog_url
                                                                 : run->user.contact_email;
    QCOMPARE(stored, text);
    QVERIFY(run->magazine.isModified());
}

void TestCoverSettings::descriptionKeepsLineBreaks()
{
    auto run = makeRun();
    auto *memo = run->field<QPlainTextEdit>(QStringLiteral("mmoDescription"));
    memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    // The stored description joins lines with <br>, so three lines give two <br>, while the
    // preview memo shows real line breaks.
    QCOMPARE(run->user.description, QStringLiteral("one<br>two<br>three"));
    QCOMPARE(run->field<QPlainTextEdit>(QStringLiteral("mmoDescPreviewValue"))->toPlainText(),
             QStringLiteral("one\ntwo\nthree"));
    // After a load the three lines come back.
    run->settings->FillCoverSettings();
    QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo\nthree"));
}

void TestCoverSettings::coverPicture()
{
    auto run = makeRun();
    const QString picture = MakePicture(fHome.filePath(QStringLiteral("cover.png")), QSize(90, 160), Qt::green);
    QLineEdit *edit = run->field(QStringLiteral("edtCoverImage"));
    auto *background = run->field<QLabel>(QStringLiteral("ieBackground"));
    edit->setText(picture);
    QCOMPARE(run->user.coverPath, picture);
    // A picture that exists is loaded into the background label of the preview.
    QVERIFY(!background->pixmap().isNull());
    // A path to a missing file is shown, not stored, and the preview is cleared.
    edit->setText(fHome.filePath(QStringLiteral("missing.png")));
    QCOMPARE(run->user.coverPath, picture);
    QVERIFY(background->pixmap().isNull());
    // Clearing the field stores an empty path, which a missing file does not.
    edit->clear();
    QCOMPARE(run->user.coverPath, QString());
}

void TestCoverSettings::interfaceTexts_data()
{
    // Columns per row: the index in the menu list, the preview labels that show that text, the
    // English text, and whether emptying the value makes the labels fall back to English. Contact
    // is the only row whose labels go empty instead.
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("emptyShowsEnglish");
    QTest::newRow("Start") << 0 << QStringList{"lblStart"} << "Start" << true;
    QTest::newRow("Home") << 4 << QStringList{"lblCoverShow"} << "Home" << true;
    QTest::newRow("Author") << 5 << QStringList{"lblAuthorShow", "lblAuthorPreviewTitle"} << "Author" << true;
    QTest::newRow("Blog") << 6 << QStringList{"lblBlogShow"} << "Blog" << true;
    QTest::newRow("Contact") << 7 << QStringList{"lblContactShow"} << "Contact" << false;
    QTest::newRow("Website") << 8 << QStringList{"lblWebsitePreviewTitle"} << "Website" << true;
    QTest::newRow("Description") << 9 << QStringList{"lblDescPreviewTitle"} << "Description" << true;
}

void TestCoverSettings::interfaceTexts()
{
    QFETCH(int, row);
    QFETCH(QStringList, labels);
    QFETCH(QString, english);
    QFETCH(bool, emptyShowsEnglish);
    auto run = makeRun();
    auto *list = run->field<QTreeWidget>(QStringLiteral("lvInMenus"));
    // The menu list holds 17 texts and the message list 11.
    QCOMPARE(list->topLevelItemCount(), 17);
    QCOMPARE(run->field<QTreeWidget>(QStringLiteral("lvInInformations"))->topLevelItemCount(), 11);
    QCOMPARE(list->topLevelItem(row)->text(0), english);
    list->setCurrentItem(list->topLevelItem(row));
    QLineEdit *value = run->field(QStringLiteral("edtMenuValue"));
    QCOMPARE(value->text(), english); // no translation yet: the English text
    value->clear();
    // Typing into the value field updates column 1 of the row and every listed preview label at
    // once.
    QTest::keyClicks(value, QStringLiteral("Xyz"));
    QCOMPARE(list->topLevelItem(row)->text(1), QStringLiteral("Xyz"));
    for (const QString &label : labels)
        QCOMPARE(run->label(label), QStringLiteral("Xyz"));
    QVERIFY(run->magazine.isModified());
    // Three backspaces remove the three typed letters and leave the value empty.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(value, Qt::Key_Backspace);
    for (const QString &label : labels)
        QCOMPARE(run->label(label), emptyShowsEnglish ? english : QString());
    // Typed back to the stored value: nothing is left to save.
    QVERIFY(!run->magazine.isModified());
}

void TestCoverSettings::arrowKeyStoresTheEnglishText()
{
    auto run = makeRun();
    auto *list = run->field<QTreeWidget>(QStringLiteral("lvInInformations"));
    list->setCurrentItem(list->topLevelItem(0));
    QLineEdit *value = run->field(QStringLiteral("edtInfoValue"));
    // With nothing stored yet, the first message shows its English text.
    QCOMPARE(value->text(), QStringLiteral("This is the first page."));
    QVERIFY(run->user.in_FirstPage.isEmpty());
    // A Left key press leaves the text unchanged, yet it stores the shown English text.
    QTest::keyClick(value, Qt::Key_Left);
    QCOMPARE(run->user.in_FirstPage, QStringLiteral("This is the first page."));
}

void TestCoverSettings::showFlags()
{
    auto run = makeRun();
    run->load([](TProjectSettings &v) { v.showAuthor = true; });
    run->load([](TProjectSettings &v) { v.showBlog = true; });
    run->load([](TProjectSettings &v) { v.showContact = true; });
    run->settings->FillCoverSettings();
    auto *contact = run->field<QWidget>(QStringLiteral("pnlContactButton"));
    // With Author, Blog and Contact all shown, the Contact button sits three button widths from
    // the left.
    QCOMPARE(contact->x(), 3 * TPhonePreview::ButtonWidth);
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsBlog")));
    // Unchecking Blog while its tab is active: Basic shows and Contact moves one width left.
    run->click("chkShowBlog");
    QVERIFY(!run->user.showBlog);
    QCOMPARE(run->tabs()->currentIndex(), 0);
    QVERIFY(!run->tabShown("tsBlog"));
    QCOMPARE(contact->x(), 2 * TPhonePreview::ButtonWidth);
    QVERIFY(run->magazine.isModified());

    // With Author and Contact also unchecked, only the Cover button remains, and only the Basic
    // and International tabs of these stay visible.
    run->click("chkShowAuthor");
    run->click("chkShowContact");
    for (const char *button : {"pnlAuthorButton", "pnlBlogButton", "pnlContactButton"})
        QVERIFY(!run->field<QWidget>(QLatin1String(button))->isVisible());
    QVERIFY(run->field<QWidget>(QStringLiteral("pnlCoverButton"))->isVisible());
    QVERIFY(run->tabShown("tsBasic") && run->tabShown("tsInternational"));
    QVERIFY(!run->tabShown("tsAuthor") && !run->tabShown("tsContact"));
}

void TestCoverSettings::previewButtonsChooseTabs()
{
    auto run = makeRun();
    run->load([](TProjectSettings &v) { v.showContact = true; });
    run->settings->FillCoverSettings();
    auto *screens = run->field<QWidget>(QStringLiteral("nbPagePreview"));
    // Clicking the Contact label in the preview selects the Contact tab, and the preview switches
    // to its Contact screen.
    QTest::mouseClick(run->field<QLabel>(QStringLiteral("lblContactShow")), Qt::LeftButton);
    QCOMPARE(run->tabs()->currentWidget()->objectName(), QStringLiteral("tsContact"));
    QCOMPARE(run->settings->preview().screen(), TPhonePreview::Contact);
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsInternational")));
    // Each tab choice drives the preview screen; International shows the Background screen.
    QCOMPARE(run->settings->preview().screen(), TPhonePreview::Background);
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsAuthor")));
    QCOMPARE(run->settings->preview().screen(), TPhonePreview::Author);
    QVERIFY(screens->isVisible());
}

void TestCoverSettings::customProperties()
{
    auto run = makeRun();
    auto *list = run->field<QTreeWidget>(QStringLiteral("lvCustomKeyValue"));
    QLineEdit *key = run->field(QStringLiteral("edtCustomKey"));
    QLineEdit *value = run->field(QStringLiteral("edtCustomValue"));
    // The key field stays disabled until a row exists.
    QVERIFY(!key->isEnabled());
    // The first Add makes an empty row and selects it. The second Add, after Issue and 7 are
    // filled in, adds a row that then gets only a key.
    run->click("btnAddProp");
    QCOMPARE(list->topLevelItemCount(), 1);
    QVERIFY(key->isEnabled());
    QCOMPARE(key->placeholderText(), Msg(CoverMessages::CustomKeyHint));
    QCOMPARE(value->placeholderText(), Msg(CoverMessages::CustomValueHint));
    key->setText(QStringLiteral("Issue"));
    value->setText(QStringLiteral("7"));
    run->click("btnAddProp");
    key->setText(QStringLiteral("Year"));
    // A row with a key but no value is stored with an empty value.
    QCOMPARE(run->magazine.customProperties(),
             (TCustomInfoList{{QStringLiteral("Issue"), QStringLiteral("7")}, {QStringLiteral("Year"), QString()}}));
    QVERIFY(run->magazine.isModified());
    // The last row cannot move down; moving it up swaps it with the first.
    QVERIFY(!run->field<QPushButton>(QStringLiteral("btnPropDown"))->isEnabled());
    run->click("btnPropUp");
    QCOMPARE(run->magazine.customProperties().first().key, QStringLiteral("Year"));
    QCOMPARE(key->text(), QStringLiteral("Year"));
    // At the top row, Up is disabled too.
    QVERIFY(!run->field<QPushButton>(QStringLiteral("btnPropUp"))->isEnabled());

    // Deleting asks; No keeps the row.
    run->prompter.answers = {TPrompter::Answer::No, TPrompter::Answer::Yes};
    run->click("btnDelProp");
    // Only the first delete has asked so far, naming the selected row's key.
    QCOMPARE(run->prompter.asked, QStringList{Msg(CoverMessages::DeleteProperty, QStringLiteral("Year"))});
    QCOMPARE(list->topLevelItemCount(), 2);
    run->click("btnDelProp");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(key->text(), QStringLiteral("Issue")); // the row now at the same place is selected

    // Adds rows until there are 20. Add is then disabled, so the list holds at most 20 properties.
    while (list->topLevelItemCount() < 20)
        run->click("btnAddProp");
    QVERIFY(!run->field<QPushButton>(QStringLiteral("btnAddProp"))->isEnabled());
    QCOMPARE(run->magazine.customProperties().size(), 20);
}

void TestCoverSettings::listColumnsShareTheWidth_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    // Columns per row: the tab that holds the list and the list's object name.
    QTest::newRow("menus") << "tsInternational"
                           << "lvInMenus";
    QTest::newRow("messages") << "tsInternational"
                              << "lvInInformations";
    QTest::newRow("custom properties") << "tsAuthor"
                                       << "lvCustomKeyValue";
}

// Lists on a tab shown for the first time after the window: the English texts and keys get
// two fifths of the width, not a few pixels.
void TestCoverSettings::listColumnsShareTheWidth()
{
    QFETCH(QString, tab);
    QFETCH(QString, list);
    auto run = makeRun();
    run->tabs()->setCurrentWidget(run->field<QWidget>(tab));
    auto *tree = run->field<QTreeWidget>(list);
    // The tab is shown for the first time here, so the test waits until the tree is visible.
    QTRY_VERIFY(tree->isVisible());
    const int width = tree->viewport()->width();
    QVERIFY(width > 300);
    // For an 800-pixel viewport, for example, column 0 is 320 wide and column 1 gets at least 480.
    QCOMPARE(tree->columnWidth(0), width * 40 / 100);
    QVERIFY(tree->columnWidth(1) >= width * 60 / 100); // the last column takes what is left

    // Widening the page splits the columns again, and column 0 keeps 40% of the new viewport
    // width.
    run->settings->resize(1200, 600);
    QTRY_COMPARE(tree->columnWidth(0), tree->viewport()->width() * 40 / 100);
    QVERIFY(tree->viewport()->width() > width);
}

void TestCoverSettings::undoRestoresFieldsAndPreview()
{
    auto run = makeRun();
    // Ann is loaded without an undo step, so undoing everything returns to an unmodified magazine.
    run->load([](TProjectSettings &v) { v.author = QStringLiteral("Ann"); });
    run->settings->FillCoverSettings();
    QUndoStack *history = run->magazine.undoStack();
    QLineEdit *author = run->field(QStringLiteral("edtAuthor"));
    author->setFocus();
    author->selectAll();
    // selectAll then typing replaces Ann. The whole name counts as one step, so with the Blog
    // checkbox and the added property there are three steps.
    QTest::keyClicks(author, QStringLiteral("Jane Roe"));
    run->click("chkShowBlog");
    run->click("btnAddProp");
    QCOMPARE(history->count(), 3); // the typed name is one step
    QVERIFY(run->magazine.isModified());
    // The Author tab is chosen first to check that undo does not move the view to another tab.
    run->tabs()->setCurrentWidget(run->field<QWidget>(QStringLiteral("tsAuthor")));
    // Undo goes newest first: the property, then Show Blog, then the name.
    history->undo();
    QCOMPARE(run->magazine.customProperties().size(), 0);
    QCOMPARE(run->field<QTreeWidget>(QStringLiteral("lvCustomKeyValue"))->topLevelItemCount(), 0);
    history->undo();
    QVERIFY(!run->user.showBlog);
    QVERIFY(!run->field<QCheckBox>(QStringLiteral("chkShowBlog"))->isChecked());
    QVERIFY(!run->tabShown("tsBlog"));
    history->undo();
    // The magazine's value the project file is written from, the settings record, the field and
    // the preview follow.
    QCOMPARE(run->magazine.projectSettings().author, QStringLiteral("Ann"));
    QCOMPARE(run->user.author, QStringLiteral("Ann"));
    QCOMPARE(author->text(), QStringLiteral("Ann"));
    QCOMPARE(run->label(QStringLiteral("lblAuthorPreviewValue")), QStringLiteral("Ann"));
    QCOMPARE(run->tabs()->currentWidget()->objectName(), QStringLiteral("tsAuthor")); // stays in view
    QVERIFY(!run->magazine.isModified());
    SaveScreenshot(run->settings.get(), QStringLiteral("cover-after-undo"));
    // Redo applies the name again and marks the magazine modified.
    history->redo();
    QCOMPARE(run->user.author, QStringLiteral("Jane Roe"));
    QCOMPARE(run->label(QStringLiteral("lblAuthorPreviewValue")), QStringLiteral("Jane Roe"));
    QVERIFY(run->magazine.isModified());
}

QTEST_MAIN(TestCoverSettings)
#include "tst_coversettings.moc"
