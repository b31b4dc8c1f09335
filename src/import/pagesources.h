#pragma once

#include "import/ghostscript.h"

#include <QString>
#include <QStringList>

#include <optional>

class TUser;

// The questions a page source asks. The windows answer with file dialogs and the PDF
// conversion windows; tests answer with scripted choices.
class TPageSourceDialogs {
public:
    struct TPdfImport {
        QString pdfFile;
        int storage = 0;    // 0: the app keeps the PDF itself, 1: the app keeps the pictures
        QStringList images; // page pictures in page order
    };

    virtual ~TPageSourceDialogs() = default;
    // Several files, in the order the dialog reports them; empty when cancelled.
    virtual QStringList chooseImageFiles(const QString &filter, const QString &startFolder) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title) = 0;
    // Asks for the PDF file and the options, converts it and reports what came out. Without
    // Ghostscript the options offer only the engine that needs no outside program.
    virtual TPdfImport convertPdf(bool ghostscriptFound) = 0;
};

// Where a command's new pages come from. LoadImages returns the page pictures in page order;
// an empty list when the person cancels or nothing is found.
class TImageSource {
public:
    virtual ~TImageSource() = default;
    [[nodiscard]] virtual QStringList LoadImages() = 0;
};

// File dialog filter of "Add image files", in Qt's form.
extern const QString ImageFileFilter;

class TImageFromFile : public TImageSource {
public:
    TImageFromFile(TPageSourceDialogs &dialogs, TUser &settings) : fDialogs(dialogs), fSettings(settings) {}
    QStringList LoadImages() override;

private:
    TPageSourceDialogs &fDialogs;
    TUser &fSettings;
};

class TImageFromFolder : public TImageSource {
public:
    explicit TImageFromFolder(TPageSourceDialogs &dialogs) : fDialogs(dialogs) {}
    QStringList LoadImages() override;

private:
    TPageSourceDialogs &fDialogs;
};

class TImageFromPDF : public TImageSource {
public:
    TImageFromPDF(TPageSourceDialogs &dialogs, const TUser &settings,
                  TGsSearchPlaces places = TGsSearchPlaces::system())
        : fDialogs(dialogs), fSettings(settings), fPlaces(std::move(places))
    {
    }
    QStringList LoadImages() override;

    const QString &pdfFile() const { return FpdfFile; }
    int storage() const { return Fstorage; }

private:
    TPageSourceDialogs &fDialogs;
    const TUser &fSettings;
    TGsSearchPlaces fPlaces;
    QString FpdfFile;
    int Fstorage = 0;
};

// What files dropped on the window add: the pictures the reader shows, the pictures of dropped
// folders (each folder's in natural order), and a PDF, which goes through the PDF import. Other
// files add nothing.
struct TDroppedPages {
    QStringList pictures;
    QString pdfFile; // the first PDF dropped; empty when none
    bool isEmpty() const { return pictures.isEmpty() && pdfFile.isEmpty(); }
};
[[nodiscard]] TDroppedPages DroppedPages(const QStringList &paths);

// The files of a folder that become pages: files only (hidden ones too, no subfolders), whose
// extension is a web picture's, sorted by name in natural order (page2 before page10).
[[nodiscard]] QStringList ImagesInFolder(const QString &folder);
