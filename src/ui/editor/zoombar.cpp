/*
 * Builds a row of five tool buttons and a percent label, and wires each action to a zoom call on
 * the canvas followed by a label refresh. Zoom changes the canvas makes by itself restart a 50 ms
 * single-shot timer, so the label reads the zoom once after a burst of changes.
 */
#include "ui/editor/zoombar.h"

#include "ui/editor/pagecanvas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {
// Percentage points one zoom step adds or removes, for example 100% to 120%.
constexpr double ZoomStep = 20;
}

TZoomBar::TZoomBar(TPageCanvas *canvas, QWidget *parent)
    : QWidget(parent),
      actFitWidth(new QAction(tr("Fit width"), this)),
      actFitHeight(new QAction(tr("Fit height"), this)),
      actReduction(new QAction(tr("Original size"), this)),
      actZoomout(new QAction(tr("Zoom out"), this)),
      actZoomin(new QAction(tr("Zoom in"), this)),
      fCanvas(canvas),
      lblZoom(new QLabel(QStringLiteral("100%"), this)),
      tmrGetZoom(new QTimer(this))
{
    setObjectName(QStringLiteral("clbrPreview"));
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    lblZoom->setMinimumWidth(50);
    tmrGetZoom->setObjectName(QStringLiteral("tmrGetZoom"));
    tmrGetZoom->setSingleShot(true);
    tmrGetZoom->setInterval(50);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    // Each action gets its object name and its own auto-raised button, laid out left to right in
    // this order.
    const std::pair<QAction *, const char *> actions[] = {{actFitWidth, "actFitWidth"},
                                                          {actFitHeight, "actFitHeight"},
                                                          {actReduction, "actReduction"},
                                                          {actZoomout, "actZoomout"},
                                                          {actZoomin, "actZoomin"}};
    for (const auto &[action, name] : actions) {
        action->setObjectName(QLatin1String(name));
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
    layout->addWidget(lblZoom);
    layout->addStretch();

    connect(actFitWidth, &QAction::triggered, this, [this] {
        fCanvas->fitWidth();
        showZoom();
    });
    connect(actFitHeight, &QAction::triggered, this, [this] {
        fCanvas->fitHeight();
        showZoom();
    });
    connect(actReduction, &QAction::triggered, this, [this] {
        fCanvas->setZoom(100);
        // The new value is known, so the label is written directly.
        lblZoom->setText(QStringLiteral("100%"));
    });
    connect(actZoomin, &QAction::triggered, this, [this] {
        fCanvas->setZoom(fCanvas->zoom() + ZoomStep);
        showZoom();
    });
    connect(actZoomout, &QAction::triggered, this, &TZoomBar::zoomOut);
    // The canvas's own zoom changes (the wheel) settle before the label reads them.
    connect(fCanvas, &TPageCanvas::zoomChanged, tmrGetZoom, qOverload<>(&QTimer::start));
    connect(tmrGetZoom, &QTimer::timeout, this, &TZoomBar::showZoom);
}

void TZoomBar::zoomOut()
{
    // Steps down only while the result stays above zero: at 20%, 20 - 20 is not above 0, so zoom
    // out leaves the zoom as it is.
    if (fCanvas->zoom() - ZoomStep > 0)
        fCanvas->setZoom(fCanvas->zoom() - ZoomStep);
    showZoom();
}

void TZoomBar::showZoom()
{
    lblZoom->setText(zoomText());
    actZoomout->setEnabled(fCanvas->zoom() > 0);
}

QString TZoomBar::zoomText() const
{
    // The cast truncates rather than rounds, so 149.9 shows as 149%.
    return QString::number(qint64(fCanvas->zoom())) + QLatin1Char('%');
}
