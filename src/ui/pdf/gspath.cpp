/*
 * Dialog that chooses how Ghostscript is located: by searching fPlaces or through a folder typed
 * by hand. showEvent shows the search result and the stored settings each time the dialog opens.
 * UpdateControls enables the side picked by the radio buttons and checks the typed folder.
 * btnOKClick writes the path and type into fSettings before accepting; Cancel leaves them
 * untouched.
 */
#include "ui/pdf/gspath.h"

#include "ui_gspath.h"

#include "app/folders.h"
#include "app/messages.h"
#include "settings/user.h"
#include "import/translate.h"
#include "ui/localize.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

TfrmGsPath::TfrmGsPath(TUser &settings, QWidget *parent, TGsSearchPlaces places)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmGsPath>()), fSettings(settings), fPlaces(std::move(places))
{
    ui->setupUi(this);
    // Index 0 is the success icon and 1 the failure icon, picked for imgPathOK.
    ilOkNot = {style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16),
               style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16)};
    ui->imgTips->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    connect(ui->rbUseDefault, &QRadioButton::clicked, this, &TfrmGsPath::UpdateControls);
    connect(ui->rbSetByHand, &QRadioButton::clicked, this, &TfrmGsPath::UpdateControls);
    // The typed folder is checked again on every change.
    connect(ui->edtGsPath, &QLineEdit::textChanged, this, &TfrmGsPath::UpdateControls);
    connect(ui->btnBroswer, &QToolButton::clicked, this, &TfrmGsPath::btnBroswerClick);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmGsPath::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmGsPath::~TfrmGsPath() = default;

void TfrmGsPath::showEvent(QShowEvent *event)
{
    LocalizeForm(this);
    // The search runs on every showing, so the result reflects the current state of the searched
    // places.
    const QString found = FindGhostscript(fPlaces);
    if (found.isEmpty()) {
        ui->lblPathValue->setText(Msg(PdfMessages::NothingFound));
        ui->lblPathValue->setStyleSheet(QStringLiteral("color: red"));
    } else {
        ui->lblPathValue->setText(found);
        ui->lblPathValue->setStyleSheet(QString());
    }
    ui->edtGsPath->setText(fSettings.gsPath);
    // Type 1 means set by hand; any other value leaves the radio buttons as they were.
    if (fSettings.gsPathType == 1)
        ui->rbSetByHand->setChecked(true);
    UpdateControls();
    QDialog::showEvent(event);
}

QString TfrmGsPath::handPath() const
{
    // The trailing backslash is removed, so the check and the stored path use the same form.
    return RemoveTrailingBackslash(ui->edtGsPath->text());
}

void TfrmGsPath::UpdateControls()
{
    const bool byHand = ui->rbSetByHand->isChecked();
    ui->lblPathTitleS->setEnabled(!byHand);
    ui->lblPathValue->setEnabled(!byHand);
    ui->lblGsPath->setEnabled(byHand);
    ui->edtGsPath->setEnabled(byHand);
    ui->btnBroswer->setEnabled(byHand);
    ui->imgPathOK->setVisible(byHand);
    // With the default search, OK is always possible, even when nothing was found.
    if (!byHand) {
        ui->btnOK->setEnabled(true);
        return;
    }
    const QString path = handPath();
    // The failure icon shows when no executable is found in the typed folder.
    ui->imgPathOK->setPixmap(ilOkNot[GsExecutableIn(path).isEmpty() ? 1 : 0]);
    // A folder without the program is accepted; the conversion then reports it.
    ui->btnOK->setEnabled(!path.isEmpty() && QFileInfo(path).isDir());
}

void TfrmGsPath::btnBroswerClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("select ghostscript path"));
    if (!folder.isEmpty())
        ui->edtGsPath->setText(RemoveTrailingBackslash(folder));
}

void TfrmGsPath::btnOKClick()
{
    // The typed folder is stored even when the default is chosen, so it comes back the next time.
    fSettings.gsPath = handPath();
    // 1 marks the hand-set path, 0 the default search, matching the check in showEvent.
    fSettings.gsPathType = ui->rbSetByHand->isChecked() ? 1 : 0;
    accept();
}
