#include "publish/pdfassets.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "import/pdflib.h"

#include <QDir>
#include <QFile>

namespace {

QString workFile(const QString &name)
{
    const QString folder = TempWorkFolder();
    QDir().mkpath(folder);
    return folder + name;
}

} // namespace

TLinkResponseList ParsePdfLinks(const TImageInfoList &pages)
{
    TLinkRequestList requests;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i]->isFromPdf())
            requests.append(TLinkRequest{int(i), pages[i]->resourceFile(), pages[i]->resourceIndex()});
    }
    const QString request = workFile(QStringLiteral("request.xml"));
    const QString response = workFile(QStringLiteral("response.xml"));
    try {
        WriteLinkRequest(requests, request);
    } catch (const TAppError &) {
        return {};
    }
    // A response left by an earlier build must not lend its links to this one.
    QFile::remove(response);
    PDF_ParsePageLinks(request, response);
    return ReadLinkResponse(response);
}

void WriteSearchXml(const TImageInfoList &pages, const QString &target)
{
    TSearchRequestList requests;
    for (const TImageInfo *page : pages) {
        if (page->isFromPdf())
            requests.append(TSearchRequest{page->searchText(), page->resourceFile(), page->resourceIndex()});
        else
            requests.append(TSearchRequest{page->searchText(), QString(), 0});
    }
    const QString request = workFile(QStringLiteral("request.xml"));
    bool written = true;
    try {
        WriteSearchRequest(requests, request);
    } catch (const TAppError &) {
        written = false;
    }
    if (!written || !PDF_ParseSearchText(request, target))
        QFile::remove(target);
}
