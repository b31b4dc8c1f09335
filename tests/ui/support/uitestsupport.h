#pragma once

#include "support/scriptedprompter.h"
#include "import/pagesources.h"
#include "ui/windowdialogs.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

// Points the data folder (through HOME) and the program folder of this test run at fresh
// temporary folders and loads the catalogue of the build tree. Call before anything reads
// the settings record.
void SetUpUiTestEnvironment(QTemporaryDir &home);

// Writes a picture file of the given size and colour; the format follows the extension.
QString MakePicture(const QString &path, QSize size = QSize(60, 80), QColor color = Qt::darkCyan);

// File dialogs and the name dialog answered from queues; an empty entry is a cancel.
class TScriptedDialogs : public TWindowDialogs {
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList nameAnswers;
    QStringList proposedNames;
    QStringList namesShown;

    QString openFile(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFile(QWidget *, const QString &, const QString &proposedName, const QString &,
                     const QString &) override;
    QString inputName(QWidget *, const QString &, const QString &value) override;
};

// The page sources' dialogs answered with prepared lists.
class TScriptedPageSources : public TPageSourceDialogs {
public:
    QStringList imageFiles;
    std::optional<QString> folder;
    TPdfImport pdf;

    QStringList chooseImageFiles(const QString &, const QString &) override { return imageFiles; }
    std::optional<QString> chooseFolder(const QString &) override { return folder; }
    TPdfImport convertPdf(bool) override { return pdf; }
};

// Saves a picture of widget as NAME.png in the folder named by QUIRELL_SCREENSHOTS, when that is
// set (run the tests under Xvfb to look at the windows); does nothing otherwise.
void SaveScreenshot(QWidget *widget, const QString &name);
