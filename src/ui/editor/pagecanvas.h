#pragma once

#include "ui/editor/objectlooks.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QTimer;
class TCanvasTool;
class TGifAnimation;
class TImageInfo;
class TObjectTool;
class TSelectionTool;

// The page editor's canvas: the page picture with its objects on top, in a scrollable view
// with a zoom. Object boxes are kept in whole page pixels; zoom and scrolling are a view
// transform only. The handle of an object is its index in the page's object list; entries
// marked deleted have no canvas object. The canvas reads the records and never writes them:
// what the person does is reported through the signals.
class TPageCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPageCanvas(QWidget *parent = nullptr);
    ~TPageCanvas() override;

    // Shows the page's picture and objects (nullptr: none). Nothing is selected afterwards.
    void showPage(const TImageInfo *page);
    const TImageInfo *page() const { return fPage; }
    // True when a page with a readable picture is shown.
    bool hasPage() const { return fPage && fPageSize.isValid(); }
    // Pixel size of the page picture; invalid when it cannot be read.
    QSize pageSize() const { return fPageSize; }
    // Size of the page picture as decoded for drawing: the drawn size, never more.
    QSize drawnPictureSize() const { return fPicture.size(); }
    // Builds the canvas objects anew from the page's records (after they changed).
    void refreshObjects();

    // Zoom in percent: 100 shows one page pixel per screen pixel.
    double zoom() const { return fZoom; }
    void setZoom(double percent);
    void fitWidth();
    void fitHeight();
    double scale() const { return fZoom / 100.0; }

    int selectedHandle() const { return fSelected; }
    // Selects the object (-1 or a handle without an object: nothing).
    void select(int handle);
    int objectCount() const { return int(fItems.size()); }
    bool hasObject(int handle) const;
    int objectType(int handle) const;
    QRect itemRect(int handle) const;
    QList<QRect> otherRects(int except) const;
    // The topmost object under the page point, or -1.
    int handleAt(const QPointF &pagePos) const;
    QRect clampToPage(const QRect &box) const;

    // nullptr or the selection tool: select and operate. A drawing tool stays until one
    // object is drawn or Escape is pressed.
    void setTool(TCanvasTool *tool);
    TCanvasTool *tool() const { return fTool; }
    TSelectionTool &selectionTool() const { return *fSelectionTool; }
    TObjectTool *kindTool(int type) const;

    QPointF toPage(const QPointF &viewPos) const;
    QRectF toView(const QRectF &pageBox) const;

    // Used by the tools while dragging: where the dragged object is drawn, and guide lines.
    void setPreview(int handle, const QRect &box);
    void clearPreview();
    int previewHandle() const { return fPreviewHandle; }
    QRect previewRect() const { return fPreview; }
    void setGuides(const QList<QLineF> &pageLines);
    const QList<QLineF> &guides() const { return fGuides; }

    // Called by the tools when the person finished something.
    void reportDrawn(int type, const QRect &box);
    void reportChanged(int handle, const QRect &box);
    void reportDoubleClick(int handle);

    TObjectLooks &looks() { return fLooks; }
    // The frame an animated object shows now; -1 when it does not animate.
    int animationFrame(int handle) const;

signals:
    void objectDrawn(int type, const QRect &box);
    void objectChanged(int handle, const QRect &box);
    void objectDragged(int handle, const QRect &box);
    void objectDoubleClicked(int handle);
    void selectionChanged(int handle);
    void deletePressed();
    void nudgeRequested(const QPoint &delta);
    void toolChanged();
    void zoomChanged(double percent);
    // The media files of the shown page's objects that cannot be read (their placeholders are
    // shown), each time that list changes; empty once every file reads again.
    void unreadableMediaChanged(const QStringList &files);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TItem;
    enum class TFit { None, Width, Height };

    void applyZoom(double percent, TFit fit);
    void decodePicture();
    void updateScrollBars();
    QPointF origin() const;
    QSize drawnSize(const QRect &box) const;
    // Adds the object's media files that cannot be read to unreadable.
    void buildItem(int handle, QStringList &unreadable);
    void animate(int handle);
    void updateItem(int handle);
    QRect viewBox(int handle) const;

    const TImageInfo *fPage = nullptr;
    QSize fPageSize;
    QImage fPicture; // the page picture at its drawn size
    double fZoom = 100;
    TFit fFit = TFit::Height;
    std::vector<std::unique_ptr<TItem>> fItems;
    int fSelected = -1;
    int fPreviewHandle = -1;
    QRect fPreview;
    QList<QLineF> fGuides;
    std::unique_ptr<TSelectionTool> fSelectionTool;
    std::array<std::unique_ptr<TObjectTool>, 6> fKindTools;
    TCanvasTool *fTool;
    TObjectLooks fLooks;
    QStringList fUnreadable;
};
