/*
 * Maps each PDF engine to its short name and back; any name other than "gs" or "poppler" gives no
 * engine.
 */
#include "import/pdfengine.h"

QString PdfEngineName(TPdfEngine engine)
{
    return engine == TPdfEngine::Poppler ? QStringLiteral("poppler") : QStringLiteral("gs");
}

std::optional<TPdfEngine> PdfEngineNamed(const QString &name)
{
    for (const TPdfEngine engine : {TPdfEngine::Ghostscript, TPdfEngine::Poppler}) {
        if (name == PdfEngineName(engine))
            return engine;
    }
    return std::nullopt;
}
