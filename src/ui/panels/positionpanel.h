#pragma once

#include <QRectF>
#include <QSize>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

// "Position": left, top, width and height of the selected object in page pixels, shown with
// two decimals cut off. A typed value is applied when its field is left; a value that would
// put the object outside the page or give it no size is refused and the field restored.
class TPositionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPositionPanel(QWidget *parent = nullptr);

    // The box of the selected object and the size of its page (page pixels).
    void showBox(const QRectF &box, const QSize &page);
    void setFieldsEnabled(bool on);

signals:
    // A field was left with an acceptable new value.
    void boxTyped(const QRectF &box);

private:
    void fieldLeft(int field);

    std::array<QLabel *, 4> fLabels;
    std::array<QLineEdit *, 4> fFields;
    QRectF fBox;
    QSize fPage;
};
