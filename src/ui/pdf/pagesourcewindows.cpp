/*
 * Answers the page sources' questions with Qt's file dialogs parented to the stored window and,
 * for PDFs, with the modal conversion window, whose file, storage choice and picture list it
 * returns.
 */
#include "ui/pdf/pagesourcewindows.h"

#include "ui/pdf/translating.h"

#include <QFileDialog>

QStringList TPageSourceWindows::chooseImageFiles(const QString &filter, const QString &startFolder)
{
    return QFileDialog::getOpenFileNames(fParent, QString(), startFolder, filter);
}

std::optional<QString> TPageSourceWindows::chooseFolder(const QString &title)
{
    const QString folder = QFileDialog::getExistingDirectory(fParent, title);
    // An empty folder means the dialog was cancelled, so callers get no value instead.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

TPageSourceDialogs::TPdfImport TPageSourceWindows::convertPdf(bool ghostscriptFound)
{
    TfrmTranslating window(fSettings, fPrompter, fParent);
    window.setGhostscriptFound(ghostscriptFound);
    window.exec();
    return {window.pdfFile(), window.storage(), window.imageList()};
}
