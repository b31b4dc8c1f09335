#pragma once

#include "publish/pageparamparser.h"
#include "model/imageinfo.h"

// The steps that ask the PDF library about the magazine's PDF pages, through the request and
// response files in the temp work folder.

// The links of every page whose resourceFile is a PDF. Never fails: no response, no links.
[[nodiscard]] TLinkResponseList ParsePdfLinks(const TImageInfoList &pages);

// Has the library write search.xml at target from each page's search text and PDF page text.
// When the library fails, target is removed and the build goes on without it.
void WriteSearchXml(const TImageInfoList &pages, const QString &target);
