#include "import/popplerdocument.h"

#include <poppler-qt6.h>

#include <mutex>

namespace {
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant()); });
}
} // namespace

std::unique_ptr<Poppler::Document> OpenPdfDocument(const QString &pdfFile, const QString &password)
{
    silencePoppler();
    if (password.isEmpty()) {
        auto document = Poppler::Document::load(pdfFile);
        if (document && !document->isLocked())
            return document;
        return nullptr;
    }
    // Older encryption takes the password as bytes of the document's encoding, AES-256 as UTF-8;
    // try both readings so a non-ASCII password works either way.
    const QByteArray utf8 = password.toUtf8();
    const QByteArray latin1 = password.toLatin1();
    for (const QByteArray &bytes : {utf8, latin1}) {
        auto document = Poppler::Document::load(pdfFile, bytes, bytes);
        if (!document)
            return nullptr;
        if (!document->isLocked())
            return document;
        if (utf8 == latin1)
            break;
    }
    return nullptr;
}
