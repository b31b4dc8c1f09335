#pragma once

#include "publish/pageparamparser.h"
#include "model/imageinfo.h"

#include <QString>

class QIODevice;
class TUser;

// The PDF link records of magazine page pageIndex, in file order.
[[nodiscard]] TLinkResponseList LinksOfPage(const TLinkResponseList &records, int pageIndex);
// Index of the first page showing page pageNumber (from 1) of pdfFile (exact path), or -1.
[[nodiscard]] int FindPageOfPdfPage(const TImageInfoList &pages, const QString &pdfFile, int pageNumber);

// images.xml: the pages as built (their asset names filled in), the PDF links of each page,
// then its objects. Positions are fractions of the page size.
class TImagesXmlWriter {
public:
    TImagesXmlWriter(const TImageInfoList &builtPages, const TLinkResponseList &links, const QString &publishId,
                     const TUser &user);

    // Raises TAppError when a page link's value is not a page number.
    void write(QIODevice &device) const;

private:
    const TImageInfoList &fPages;
    const TLinkResponseList &fLinks;
    QString fPublishId;
    const TUser &fUser;
};

// Writes images.xml to target in one piece (an old file stays until the new one is complete).
void WriteImagesXml(const TImageInfoList &builtPages, const QString &target, const TLinkResponseList &links,
                    const QString &publishId, const TUser &user);
