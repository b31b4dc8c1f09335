#pragma once

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "support/uitestsupport.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageeditor.h"
#include "ui/editor/tools/objecttool.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <QEvent>
#include <QPointF>
#include <QRectF>
#include <QTemporaryDir>

#include <memory>

// Header only: the editor's tests include it, the other window tests need not build it.
// A magazine of two pages (1200 x 1600 and 600 x 800 pixels) in a page editor shown at 50 %,
// driven with mouse and key events as a person would. Positions are given in page pixels.
class TEditorFixture {
public:
    explicit TEditorFixture(const QString &folder);
    ~TEditorFixture();

    TMagazine &magazine() const { return *fMagazine; }
    TPageEditor &editor() const { return *fEditor; }
    TPageCanvas *canvas() const;
    TImageInfo *page(int index) const;
    TEmbeddedInfos &objects(int pageIndex = 0) const;
    // A widget or action of the editor by object name (a warning when there is none).
    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        T *found = fEditor->findChild<T *>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }

    void mouse(QEvent::Type type, const QPointF &pagePos, Qt::KeyboardModifiers modifiers = {});
    // Press, move, release; Alt by default so that snapping stays out of exact numbers.
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::AltModifier);
    void click(const QPointF &pagePos);
    // Presses the kind's tool button and draws box; the handle of the new object (-1: none).
    int draw(int type, const QRectF &box);
    // Replaces the text of a line edit by typing and leaves the field.
    void typeInto(const QString &field, const QString &text);

    TScriptedPrompter prompter;
    TScriptedDialogs dialogs;

private:
    std::unique_ptr<TMagazine> fMagazine;
    std::unique_ptr<TPageEditor> fEditor;
};

inline TEditorFixture::TEditorFixture(const QString &folder) : fMagazine(std::make_unique<TMagazine>())
{
    fMagazine->AddPages({MakePicture(QDir(folder).filePath(QStringLiteral("big.png")), QSize(1200, 1600)),
                         MakePicture(QDir(folder).filePath(QStringLiteral("small.png")), QSize(600, 800))});
    fMagazine->setModified(false);
    fEditor = std::make_unique<TPageEditor>(*fMagazine);
    fEditor->context().prompter = &prompter;
    fEditor->context().dialogs = &dialogs;
    fEditor->resize(1100, 900);
    fEditor->show();
    (void)QTest::qWaitForWindowExposed(fEditor.get());
    fEditor->showPage(page(0));
    canvas()->setZoom(50);
}

inline TEditorFixture::~TEditorFixture()
{
    fEditor.reset();
    fMagazine.reset();
}

inline TPageCanvas *TEditorFixture::canvas() const
{
    return fEditor->canvas();
}

inline TImageInfo *TEditorFixture::page(int index) const
{
    return fMagazine->page(index);
}

inline TEmbeddedInfos &TEditorFixture::objects(int pageIndex) const
{
    return page(pageIndex)->embeddedInfos();
}

inline void TEditorFixture::mouse(QEvent::Type type, const QPointF &pagePos, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = canvas()->viewport();
    const QPointF at = canvas()->toView(QRectF(pagePos, QSizeF(0, 0))).topLeft();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void TEditorFixture::drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers)
{
    mouse(QEvent::MouseButtonPress, from, modifiers);
    mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
    mouse(QEvent::MouseMove, to, modifiers);
    mouse(QEvent::MouseButtonRelease, to, modifiers);
}

inline void TEditorFixture::click(const QPointF &pagePos)
{
    mouse(QEvent::MouseButtonPress, pagePos);
    mouse(QEvent::MouseButtonRelease, pagePos);
}

inline int TEditorFixture::draw(int type, const QRectF &box)
{
    TObjectTool *tool = canvas()->kindTool(type);
    QTest::mouseClick(child<QToolButton>(tool->buttonName()), Qt::LeftButton);
    if (canvas()->tool() != static_cast<TCanvasTool *>(tool))
        return -1;
    drag(box.topLeft(), box.bottomRight());
    return canvas()->selectedHandle();
}

inline void TEditorFixture::typeInto(const QString &field, const QString &text)
{
    auto *edit = child<QLineEdit>(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab); // leaves the field
}
