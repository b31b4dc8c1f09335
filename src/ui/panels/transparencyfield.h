#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TUpDown;

// "Transparency:" with its edit field and up-down (0 to 100). Typed text is read as a whole
// number (0 when it is not one), kept within range and written back; the kept value is reported.
class TTransparencyField : public QWidget {
    Q_OBJECT
public:
    // prefix names the controls: "Text" gives edtTextTransparency and udTextTransparency.
    TTransparencyField(const QString &prefix, QWidget *parent = nullptr);

    void setValue(int transparency);
    int value() const;
    QLineEdit *edit() const { return fEdit; }
    QLabel *label() const { return fLabel; }

signals:
    // The person typed or clicked a new value.
    void changed(int transparency);

private:
    QLabel *fLabel;
    QLineEdit *fEdit;
    TUpDown *fUpDown;
};
