/*
 * Checks that each kind of edit goes through the magazine's undo stack and that undoing it
 * restores what a save would write. TSaved builds a two-page magazine with a text box and a link
 * on the first page, then marks it saved. state() turns everything the commands can change into
 * one string, and perform() pushes one command of a named kind. The data-driven test applies each
 * kind, then undoes and redoes it, comparing the string and the modified flag each time. The other
 * tests check how drags and typing merge, that uids and object addresses survive undo, and that
 * ClearPages empties the history.
 */
#include "model/textembeddedinfo.h"
#include "project/commands/addobjectcommand.h"
#include "project/commands/deleteobjectcommand.h"
#include "project/commands/editobjectcommand.h"
#include "project/commands/pagetextcommands.h"
#include "project/commands/projectsettingscommand.h"
#include "project/commands/setgeometrycommand.h"
#include "project/magazine.h"

#include <QSignalSpy>
#include <QTest>

// Every edit is a command: undoing it gives back the saved state, and the modified flag
// follows the undo stack's clean state.
class TestCommands : public QObject {
    Q_OBJECT

    // A saved magazine of two pages; the first holds a text box and a link.
    struct TSaved {
        TMagazine magazine;
        // The first page, which every command in these tests targets.
        TImageInfo *page = nullptr;
        // Both uids are read back from the page after the adds, because the boxes were moved into
        // the commands.
        TObjectUid text = 0;
        TObjectUid link = 0;

        TSaved()
        {
            magazine.AddPages({"a.png", "b.png"});
            page = magazine.page(0);
            auto box = std::make_unique<TTextEmbeddedInfo>();
            box->setLeft(10);
            box->setWidth(50);
            box->setHeight(20);
            // Pushing through the magazine puts each add on the undo stack, so these adds are
            // themselves undoable steps.
            magazine.push(new TAddObjectCommand(magazine, page, std::move(box), et_Text));
            auto area = std::make_unique<TLinkEmbeddedInfo>();
            area->setLinkDest("https://a.example/");
            magazine.push(new TAddObjectCommand(magazine, page, std::move(area), et_Link));
            // Index 0 is the text box and index 1 is the link, in the order they were pushed.
            text = page->embeddedInfos().getEmbeddedInfo(0)->uid();
            link = page->embeddedInfos().getEmbeddedInfo(1)->uid();
            // Marks the current stack position as saved, so the tests can check the modified flag
            // against this point.
            magazine.setModified(false); // saved
        }
    };

    // Everything a save would write that the commands can change.
    static QString state(TMagazine &magazine)
    {
        QStringList parts;
        for (TImageInfo *page : magazine.pages()) {
            parts << page->resourceImage() + "|" + page->audioFile() + "|" + page->searchText();
            const TEmbeddedInfos &objects = page->embeddedInfos();
            for (int i = 0; i < objects.Count(); ++i) {
                const TEmbeddedInfo *o = objects.getEmbeddedInfo(i);
                // Fields are type:left,top,width,height, then transparency and delete flag. For
                // the text box, left, width and height come out as 10, 50 and 20.
                QString line = QString("%1:%2,%3,%4,%5 t%6 d%7")
                                   .arg(objects.getEmbeddedType(i))
                                   .arg(o->left())
                                   .arg(o->top())
                                   .arg(o->width())
                                   .arg(o->height())
                                   .arg(o->transparency())
                                   .arg(o->isDelete());
                // Subtype content is appended so that edits to a text or a link destination show
                // up in the state string.
                if (auto *t = dynamic_cast<const TTextEmbeddedInfo *>(o))
                    line += " " + t->text();
                if (auto *l = dynamic_cast<const TLinkEmbeddedInfo *>(o))
                    line += " " + l->linkDest();
                parts << line;
            }
        }
        const TProjectSettings &s = magazine.projectSettings();
        // Project settings and custom properties belong to the whole magazine, so they come after
        // all pages.
        parts << s.ApplicationName + "|" + s.author + "|" + QString::number(s.textDirection);
        for (const TCustomInfo &p : magazine.customProperties())
            parts << p.key + "=" + p.value;
        // One string lets a single QCOMPARE report any difference between two states.
        return parts.join('\n');
    }

    // Maps each data row name to one change. The page operations call magazine methods directly
    // instead of push, yet the test still expects each of them to undo in one step.
    static void perform(TSaved &s, const QString &kind)
    {
        TMagazine &m = s.magazine;
        if (kind == "add object")
            m.push(new TAddObjectCommand(m, s.page, std::make_unique<TLinkEmbeddedInfo>(), et_Link));
        else if (kind == "delete object")
            m.push(new TDeleteObjectCommand(m, s.page, s.text));
        else if (kind == "move object")
            m.push(new TSetGeometryCommand(m, s.page, s.link, QRectF(5, 6, 70, 80)));
        else if (kind == "edit object")
            m.push(TEditObjectCommand::Edit<TTextEmbeddedInfo>(m, s.page, s.text,
                                                               [](TTextEmbeddedInfo &t) { t.setText("changed"); }));
        else if (kind == "transparency")
            m.push(new TEditObjectCommand(m, s.page, s.link, [](TEmbeddedInfo &o) { o.setTransparency(40); }));
        else if (kind == "page audio")
            m.push(new TSetPageAudioCommand(m, s.page, "/music.mp3"));
        else if (kind == "search text")
            m.push(new TSetSearchTextCommand(m, s.page, "words"));
        else if (kind == "add pages")
            m.AddPages({"c.png"});
        else if (kind == "remove pages")
            m.RemovePages({s.page});
        else if (kind == "move pages")
            m.MoveSelectionToLast({s.page});
        else if (kind == "project settings") {
            // Copies the current settings and changes two fields, because the command carries a
            // whole settings value.
            TProjectSettings settings = m.projectSettings();
            settings.ApplicationName = "Other";
            settings.textDirection = 1;
            m.push(new TSetProjectSettingsCommand(m, settings));
        } else if (kind == "custom properties")
            m.push(new TSetCustomPropertiesCommand(m, {{"k", "v"}}));
        else
            QFAIL(qPrintable("unknown command kind " + kind));
    }

private slots:
    // Each name listed here must have a branch in perform, or that row fails through QFAIL.
    void undoRedoFollowsTheSavedState_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"add object", "delete object", "move object", "edit object", "transparency", "page audio", "search text",
              "add pages", "remove pages", "move pages", "project settings", "custom properties"})
            QTest::newRow(kind) << QString(kind);
    }
    void undoRedoFollowsTheSavedState()
    {
        QFETCH(QString, kind);
        TSaved s;
        const QString saved = state(s.magazine);
        // The spy is created after TSaved, so signals from setting up the magazine are not
        // counted.
        QSignalSpy modified(&s.magazine, &TMagazine::modifiedChanged);
        perform(s, kind);
        const QString changed = state(s.magazine);
        // A command that changed nothing would pass the undo comparison trivially.
        QVERIFY2(changed != saved, "the command changed nothing");
        QVERIFY(s.magazine.isModified());

        s.magazine.undoStack()->undo();
        QCOMPARE(state(s.magazine), saved);
        QVERIFY(!s.magazine.isModified());

        s.magazine.undoStack()->redo();
        QCOMPARE(state(s.magazine), changed);
        QVERIFY(s.magazine.isModified());
        // Three changes are expected: the push sets modified, the undo clears it, and the redo
        // sets it again.
        QCOMPARE(modified.count(), 3);

        // Saved in the changed state: undoing now leaves the saved state, so it is a change.
        s.magazine.setModified(false);
        s.magazine.undoStack()->undo();
        QVERIFY(s.magazine.isModified());
    }

    void objectsKeepTheirUidThroughUndo()
    {
        TSaved s;
        QUndoStack &stack = *s.magazine.undoStack();
        // The stack index right after the two adds, which is the saved position.
        const int saved = stack.index();
        s.magazine.push(new TDeleteObjectCommand(s.magazine, s.page, s.text));
        stack.setIndex(saved - 2); // the delete and both adds undone
        QCOMPARE(s.page->embeddedInfos().Count(), 0);
        // Redoing the two adds brings both objects back with their original uids and order, while
        // the delete stays undone.
        stack.setIndex(saved);
        QCOMPARE(s.page->embeddedInfos().findByUid(s.text), 0);
        QCOMPARE(s.page->embeddedInfos().findByUid(s.link), 1);
        // Without this check, the uid lookups above could not tell the two objects apart.
        QVERIFY(s.text != s.link);
    }

    void aDragIsOneStep()
    {
        TSaved s;
        TMagazine &m = s.magazine;
        // Counts every geometry update the canvas is told about, including updates that merge on
        // the stack.
        QSignalSpy changed(&m, &TMagazine::objectsChanged);
        const int before = m.undoStack()->count();
        // x runs from 11 to 30, giving twenty Dragging steps; the Finished step below makes 21
        // pushes in total.
        for (int x = 11; x <= 30; ++x)
            m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(x, 2, 50, 20), TGeometryStep::Dragging));
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(31, 2, 50, 20), TGeometryStep::Finished));
        QCOMPARE(m.undoStack()->count(), before + 1);
        QCOMPARE(changed.count(), 21); // the canvas follows every step
        // The merged step keeps the last rectangle it was given.
        QCOMPARE(s.page->embeddedInfos().getEmbeddedInfo(0)->left(), 31.0);

        // The next drag is a step of its own.
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(40, 2, 50, 20), TGeometryStep::Dragging));
        // A drag that starts after a Finished step does not merge into the earlier one, so the
        // stack gains a second entry.
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(41, 2, 50, 20), TGeometryStep::Finished));
        QCOMPARE(m.undoStack()->count(), before + 2);

        m.undoStack()->undo();
        QCOMPARE(s.page->embeddedInfos().getEmbeddedInfo(0)->left(), 31.0);
        m.undoStack()->undo();
        // Undoing the first merged drag brings back left 10 from TSaved and returns to the saved
        // index.
        QCOMPARE(s.page->embeddedInfos().getEmbeddedInfo(0)->left(), 10.0);
        QVERIFY(!m.isModified());
    }

    void dragsOfOtherObjectsDoNotMerge()
    {
        TSaved s;
        TMagazine &m = s.magazine;
        const int before = m.undoStack()->count();
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(1, 1, 5, 5), TGeometryStep::Dragging));
        m.push(new TSetGeometryCommand(m, s.page, s.link, QRectF(2, 2, 5, 5), TGeometryStep::Dragging));
        // Steps only merge when they move the same object, so the second object gets its own
        // entry.
        QCOMPARE(m.undoStack()->count(), before + 2);
    }

    void aDragBackToItsStartLeavesNothingToUndo()
    {
        TSaved s;
        TMagazine &m = s.magazine;
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(90, 0, 50, 20), TGeometryStep::Dragging));
        // The finished rectangle matches the box's left, width and height from TSaved, so the
        // merged step should leave the magazine unmodified.
        m.push(new TSetGeometryCommand(m, s.page, s.text, QRectF(10, 0, 50, 20), TGeometryStep::Finished));
        QVERIFY(!m.isModified());
    }

    void typingMergesByKey()
    {
        TSaved s;
        TMagazine &m = s.magazine;
        const int before = m.undoStack()->count();
        for (const char *text : {"w", "wo", "wor", "word"})
            m.push(new TSetSearchTextCommand(m, s.page, text));
        for (const char *text : {"N", "Na", "Nam"}) {
            TProjectSettings settings = m.projectSettings();
            settings.ApplicationName = text;
            m.push(new TSetProjectSettingsCommand(m, settings, "ApplicationName"));
        }
        for (const char *text : {"x", "xy"})
            m.push(TEditObjectCommand::Edit<TTextEmbeddedInfo>(
                m, s.page, s.text, [text](TTextEmbeddedInfo &t) { t.setText(text); }, "Text", "text"));
        for (const char *path : {"/s", "/so", "/song.mp3"})
            m.push(new TSetPageAudioCommand(m, s.page, path, "typed"));
        // There are four merged groups: search text on one page, settings under the
        // ApplicationName key, text edits under the "Text" key, and audio tagged "typed".
        QCOMPARE(m.undoStack()->count(), before + 4);
        // A chosen file after typed ones is a step of its own.
        m.push(new TSetPageAudioCommand(m, s.page, "/chosen.mp3"));
        QCOMPARE(m.undoStack()->count(), before + 5);
        m.undoStack()->undo();
        QCOMPARE(s.page->audioFile(), QStringLiteral("/song.mp3"));
        m.undoStack()->undo();
        // The second undo removes the whole typed audio group, back to TSaved's empty audio.
        QCOMPARE(s.page->audioFile(), QString());
        m.undoStack()->undo();
        // The third undo reverts both merged text edits, back to a new box's default text.
        QCOMPARE(s.page->embeddedInfos().get<TTextEmbeddedInfo>(0)->text(), TTextEmbeddedInfo().text());
    }

    void editingAnObjectKeepsItsAddress()
    {
        TSaved s;
        // The pointer is taken before the edit, so the check below can show that undo did not
        // replace the object.
        TEmbeddedInfo *live = s.page->embeddedInfos().getEmbeddedInfo(1);
        s.magazine.push(new TEditObjectCommand(s.magazine, s.page, s.link, [](TEmbeddedInfo &o) { o.setLeft(3); }));
        s.magazine.undoStack()->undo();
        QCOMPARE(s.page->embeddedInfos().getEmbeddedInfo(1), live);
        QCOMPARE(live->uid(), s.link);
    }

    void clearingThePagesForgetsTheHistory()
    {
        TSaved s;
        s.magazine.push(new TSetSearchTextCommand(s.magazine, s.page, "x"));
        // Besides removing the pages, ClearPages is expected to empty the undo stack and clear the
        // modified flag.
        s.magazine.ClearPages();
        QCOMPARE(s.magazine.undoStack()->count(), 0);
        QVERIFY(!s.magazine.isModified());
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
