/*
 * Implements the one-line and multi-line input dialogs and the functions that run them. setup
 * stores the starting value before the dialog is shown. showEvent copies that value into the
 * editor and remembers it, and the change handlers then enable OK by comparing the edit against
 * it. InputString and InputText create the dialog on the stack, run exec, and return the value or
 * an empty string.
 */
#include "ui/inputdialogs.h"

#include "ui/keyfilters.h"
#include "ui/messageprompter.h"
#include "ui_inputstring.h"
#include "ui_inputtext.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

TfrmInputString::TfrmInputString(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmInputString>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->imgHint->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fvalue follows every edit; value() returns it after OK.
    connect(ui->edtString, &QLineEdit::textChanged, this, &TfrmInputString::edtStringChange);
}

TfrmInputString::~TfrmInputString() = default;

void TfrmInputString::setup(const QString &showcaption, const QString &value, TStringType stringType, bool exists)
{
    Fshowcaption = showcaption;
    Fvalue = value;
    FStringType = stringType;
    FExists = exists;
    // Only the edit's key filter depends on the type; stString installs none.
    switch (stringType) {
    case TStringType::stString:
        break;
    case TStringType::stInteger:
        FilterSignedDecimalKey(ui->edtString);
        break;
    case TStringType::stFloat:
        FilterDecimalListKey(ui->edtString);
        break;
    case TStringType::stFile:
        FilterFileNameKey(ui->edtString);
        break;
    case TStringType::stDirectory:
        FilterFolderKey(ui->edtString);
        break;
    }
}

void TfrmInputString::showEvent(QShowEvent *event)
{
    const QString lower = Fshowcaption.toLower();
    const QString title = QStringLiteral("Input %1").arg(lower);
    setWindowTitle(title);
    ui->pgcInputString->setTabText(0, title);
    ui->lblHint->setText(QStringLiteral("%1:").arg(Fshowcaption));
    ui->lblHint2->setText(FExists ? QStringLiteral("%1 exists,please input another %2").arg(Fshowcaption, lower)
                                  : QStringLiteral("Please input the %1").arg(lower));
    FinitValue = Fvalue;
    ui->edtString->setText(Fvalue);
    // This syncs Fvalue and the OK state. The text equals FinitValue, so OK goes off here and the
    // next line decides it.
    edtStringChange(Fvalue);
    // Opened with a value, OK accepts it as it stands; only editing back to it disables OK.
    ui->btnOK->setEnabled(!Fvalue.isEmpty());
    ui->edtString->setFocus();
    QDialog::showEvent(event);
}

void TfrmInputString::edtStringChange(const QString &text)
{
    Fvalue = text;
    // Any text that differs from the starting one enables OK, an empty text included.
    ui->btnOK->setEnabled(text != FinitValue);
}

TfrmInputText::TfrmInputText(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmInputText>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The text is read only on OK; after Cancel, FValue keeps the value given to setup.
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        FValue = ui->mmoMain->toPlainText();
        accept();
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->mmoMain, &QPlainTextEdit::textChanged, this, &TfrmInputText::mmoMainChange);
    // The filter sees Ctrl+Enter before the text edit can turn it into a line break.
    ui->mmoMain->installEventFilter(this);
}

TfrmInputText::~TfrmInputText() = default;

void TfrmInputText::setup(const QString &value)
{
    FValue = value;
}

void TfrmInputText::showEvent(QShowEvent *event)
{
    setWindowTitle(QString::fromUtf16(ApplicationTitle));
    FOrigValue = FValue;
    ui->mmoMain->setPlainText(FValue);
    mmoMainChange();
    ui->mmoMain->setFocus();
    QDialog::showEvent(event);
}

bool TfrmInputText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->mmoMain && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Ctrl alone counts; plain Enter and Ctrl+Shift+Enter go on to the editor.
        if (enter && key->modifiers() == Qt::ControlModifier) {
            if (ui->btnOK->isEnabled())
                ui->btnOK->click();
            return true; // Ctrl+Enter never becomes a line break
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInputText::mmoMainChange()
{
    const QString text = ui->mmoMain->toPlainText();
    // Blank text keeps OK off, but the comparison uses the untrimmed text, so adding a trailing
    // space to the starting value enables OK.
    ui->btnOK->setEnabled(!text.trimmed().isEmpty() && text != FOrigValue);
}

QString InputString(const QString &showcaption, const QString &value, TStringType stringType, bool exists,
                    QWidget *parent)
{
    TfrmInputString dialog(parent);
    dialog.setup(showcaption, value, stringType, exists);
    // After Cancel the result is an empty string, the same as an accepted empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.value() : QString();
}

QString InputText(const QString &value, QWidget *parent)
{
    TfrmInputText dialog(parent);
    dialog.setup(value);
    return dialog.exec() == QDialog::Accepted ? dialog.value() : QString();
}
