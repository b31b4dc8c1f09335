#pragma once

#include "import/pagesources.h"

class QWidget;
class TPrompter;
class TUser;

// The page sources' questions answered with the file dialogs and the PDF conversion windows.
// Usage: TPageSourceWindows dialogs(settings, prompter, this); TImageFromPDF source(dialogs, ...);
class TPageSourceWindows : public TPageSourceDialogs {
public:
    TPageSourceWindows(TUser &settings, TPrompter &prompter, QWidget *parent)
        : fSettings(settings), fPrompter(prompter), fParent(parent)
    {
    }

    QStringList chooseImageFiles(const QString &filter, const QString &startFolder) override;
    std::optional<QString> chooseFolder(const QString &title) override;
    TPdfImport convertPdf(bool ghostscriptFound) override;

private:
    TUser &fSettings;
    TPrompter &fPrompter;
    QWidget *fParent;
};
