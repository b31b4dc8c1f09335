#pragma once

#include "model/coverconfig.h"
#include "model/imageinfo.h"

#include <QString>
#include <QStringList>

#include <atomic>

class TUser;

// The reader and a magazine's assets as a folder any web server can serve:
//   index.html   the reader's page, its base pointing into reader/
//   reader/      the reader's own files (those of the app template's res/raw/)
//   assets/      pages, media, images.xml, cover.xml, search.xml, toc.xml as a build writes them
//   pdfjs/       the PDF renderer, only for magazines with PDF pages
// Every address inside is relative, so the folder works at any path, over http or https.
//
// The site is staged inside folder and its four entries replace the old ones only when all of
// it is written; anything else in folder is left alone. Throws TAppError when a step fails (the
// old site then stays as it was). Gives the warnings of the page copies.
QStringList WriteReaderSite(const TImageInfoList &pages, const TCoverConfig &cover, const TUser &user,
                            const QString &folder, const std::atomic_bool &cancelled);

// The reader's index.html as the top page of a site: a <base> sends its relative addresses into
// reader/. Exposed for tests.
[[nodiscard]] QByteArray SiteIndexPage(const QByteArray &readerIndex);
