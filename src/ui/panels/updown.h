#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons stepping a whole number between a minimum and a maximum, writing
// it into an edit field beside it (the up-down control of a transparency field).
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit *buddy, int minimum, int maximum, int step, QWidget *parent = nullptr);

    int value() const { return fValue; }
    // Keeps value within the range and writes the kept value into the buddy field.
    void setValue(int value);
    int minimum() const { return fMinimum; }
    int maximum() const { return fMaximum; }

signals:
    // An arrow was clicked; value() is the new value.
    void clicked();

private:
    void stepBy(int steps);

    QLineEdit *fBuddy;
    int fMinimum;
    int fMaximum;
    int fStep;
    int fValue;
    QToolButton *fUp;
    QToolButton *fDown;
};
