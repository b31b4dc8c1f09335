/*
 * Implements the standard dialogs behind TWindowDialogs. openFile() and saveFile() both run one
 * QFileDialog set up by RunFileDialog(); they differ only in the accept mode and the proposed
 * name. inputName() hands its work to InputString().
 */
#include "ui/windowdialogs.h"

#include "ui/inputdialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString RunFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &startFolder,
                      const QString &proposedName, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, {}, startFolder, filter);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name, including new ones.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Replacing an existing file is asked by the command itself, with its own message.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The suffix may be given with or without its dot: both ".xml" and "xml" become "xml".
    dialog.setDefaultSuffix(defaultSuffix.startsWith(QLatin1Char('.')) ? defaultSuffix.mid(1) : defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // Cancelling, or accepting with no file selected, returns an empty string, which callers read
    // as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned, with the platform's separators.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

QString TStandardDialogs::openFile(QWidget *parent, const QString &startFolder, const QString &filter,
                                   const QString &defaultSuffix)
{
    return RunFileDialog(parent, QFileDialog::AcceptOpen, startFolder, {}, filter, defaultSuffix);
}

QString TStandardDialogs::saveFile(QWidget *parent, const QString &startFolder, const QString &proposedName,
                                   const QString &filter, const QString &defaultSuffix)
{
    return RunFileDialog(parent, QFileDialog::AcceptSave, startFolder, proposedName, filter, defaultSuffix);
}

QString TStandardDialogs::inputName(QWidget *parent, const QString &showcaption, const QString &value)
{
    return InputString(showcaption, value, TStringType::stString, false, parent);
}
