#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TfrmInputString;
class TfrmInputText;
} // namespace Ui

// The kind of value the one-line dialog accepts; it picks the key filter of the edit.
enum class TStringType { stString, stInteger, stFloat, stFile, stDirectory };

// Asks for a name or number on one line. OK is enabled only while the text differs from
// the value the dialog was opened with.
class TfrmInputString : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputString(QWidget *parent = nullptr);
    ~TfrmInputString() override;

    void setup(const QString &showcaption, const QString &value, TStringType stringType, bool exists);
    QString value() const { return Fvalue; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edtStringChange(const QString &text);

    std::unique_ptr<Ui::TfrmInputString> ui;
    QString Fshowcaption;
    QString Fvalue;
    QString FinitValue;
    TStringType FStringType = TStringType::stString;
    bool FExists = false;
};

// Asks for a longer text. OK needs a text that is not blank and differs from the starting
// value; Ctrl+Enter presses OK, Escape presses Cancel.
class TfrmInputText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputText(QWidget *parent = nullptr);
    ~TfrmInputText() override;

    void setup(const QString &value);
    QString value() const { return FValue; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mmoMainChange();

    std::unique_ptr<Ui::TfrmInputText> ui;
    QString FValue;
    QString FOrigValue;
};

// Shows the dialog modally; the entered value after OK, the empty text after Cancel.
QString InputString(const QString &showcaption, const QString &value, TStringType stringType, bool exists,
                    QWidget *parent = nullptr);
QString InputText(const QString &value, QWidget *parent = nullptr);
