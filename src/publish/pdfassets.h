#pragma once

#include "publish/pageparamparser.h"
#include "model/imageinfo.h"

#include <functional>

// The steps that ask the PDF library about the magazine's PDF pages, through the request and
// response files in workFolder, a folder of the job's own that no other step uses at the same
// time (see TJobFolder). Neither fails the build: what the library cannot read is left out and
// reported through warn, naming the PDF.
using TPdfWarn = std::function<void(const QString &)>;

// The links of every page whose resourceFile is a PDF. No response, no links.
[[nodiscard]] TLinkResponseList ParsePdfLinks(const TImageInfoList &pages, const TPdfWarn &warn,
                                              const QString &workFolder);

// Has the library write search.xml at target from each page's search text and PDF page text.
// When the library fails, target is removed and the build goes on without it.
void WriteSearchXml(const TImageInfoList &pages, const QString &target, const TPdfWarn &warn,
                    const QString &workFolder);
