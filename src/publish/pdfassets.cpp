/*
 * Builds request files for the PDF library from the magazine's page list and runs the library's
 * link or text reading on them in workFolder. Every failure becomes a warning naming the affected
 * PDFs, never an error. Links come back as a list read from the response file. The search text is
 * written by the library straight to its target, which is removed when the library fails.
 */
#include "publish/pdfassets.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "import/pdflib.h"

#include <QFile>

TLinkResponseList ParsePdfLinks(const TImageInfoList &pages, const TPdfWarn &warn, const QString &workFolder)
{
    TLinkRequestList requests;
    // pageIndex is the page's place among all pages, pictures included, while pdfIndex is its page
    // inside its PDF.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i]->isFromPdf())
            requests.append(TLinkRequest{int(i), pages[i]->resourceFile(), pages[i]->resourceIndex()});
    }
    // Each PDF appears once, in order of first use, so a failure warns once per file however many
    // pages it has.
    QStringList pdfFiles;
    for (const TLinkRequest &request : requests)
        if (!pdfFiles.contains(request.pdfFile))
            pdfFiles.append(request.pdfFile);
    const auto warnLinks = [&warn](const QStringList &files) {
        for (const QString &file : files)
            warn(QStringLiteral("The links of \"%1\" could not be read; its pages have none in the app.").arg(file));
    };
    const QString request = AddTrailingBackslash(workFolder) + QStringLiteral("request.xml");
    const QString response = AddTrailingBackslash(workFolder) + QStringLiteral("response.xml");
    try {
        WriteLinkRequest(requests, request);
    } catch (const TAppError &) {
        warnLinks(pdfFiles);
        return {};
    }
    // A response left by an earlier build must not lend its links to this one.
    QFile::remove(response);
    // The library returns the PDFs it could not read. When a response exists, only those PDFs are
    // warned about, and the rest keep their links.
    const QStringList unreadable = PDF_ParsePageLinks(request, response);
    if (!QFile::exists(response)) {
        warnLinks(pdfFiles);
        return {};
    }
    warnLinks(unreadable);
    return ReadLinkResponse(response);
}

void WriteSearchXml(const TImageInfoList &pages, const QString &target, const TPdfWarn &warn, const QString &workFolder)
{
    TSearchRequestList requests;
    QStringList pdfFiles;
    for (const TImageInfo *page : pages) {
        if (page->isFromPdf()) {
            requests.append(TSearchRequest{page->searchText(), page->resourceFile(), page->resourceIndex()});
            if (!pdfFiles.contains(page->resourceFile()))
                pdfFiles.append(page->resourceFile());
        } else {
            // Picture pages still go in with their own search text, an empty PDF name and page 0.
            requests.append(TSearchRequest{page->searchText(), QString(), 0});
        }
    }
    const auto warnTexts = [&warn](const QStringList &files) {
        for (const QString &file : files)
            warn(QStringLiteral("The page texts of \"%1\" could not be read; the app's search leaves them out.")
                     .arg(file));
    };
    const QString request = AddTrailingBackslash(workFolder) + QStringLiteral("request.xml");
    bool written = true;
    try {
        WriteSearchRequest(requests, request);
    } catch (const TAppError &) {
        written = false;
    }
    QStringList unreadable;
    // The library runs only on a written request; a write failure takes the same path as a library
    // failure.
    if (written && PDF_ParseSearchText(request, target, &unreadable)) {
        warnTexts(unreadable);
        return;
    }
    // Whatever the library left at target is removed, so the build packs no search file.
    QFile::remove(target);
    // A magazine without pages has nothing to search; anything else lost its search.
    if (!pages.isEmpty()) {
        warn(QStringLiteral("The search texts could not be written; the app has no search."));
        warnTexts(pdfFiles);
    }
}
