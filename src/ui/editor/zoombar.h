#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QTimer;
class TPageCanvas;

// The bar above the canvas: fit width, fit height, original size, zoom out and in, and the
// zoom in percent. Zoom is a view transform only; no record changes with it.
class TZoomBar : public QWidget {
    Q_OBJECT
public:
    TZoomBar(TPageCanvas *canvas, QWidget *parent = nullptr);

    QAction *actFitWidth;
    QAction *actFitHeight;
    QAction *actReduction;
    QAction *actZoomout;
    QAction *actZoomin;

    QString zoomText() const;

private:
    void showZoom();
    void zoomOut();

    TPageCanvas *fCanvas;
    QLabel *lblZoom;
    QTimer *tmrGetZoom;
};
