// The files the build exchanges with the PDF module: the link response it reads back, and the
// link and search requests the module reads. The first byte chooses. Requests may only name
// the scratch folder's own small PDF; a name of a device or of /proc is skipped, since the
// build writes these files itself and never names such a file.
#include "fuzzsupport.h"

#include "app/apperror.h"
#include "import/pdflib.h"
#include "publish/pageparamparser.h"

#include <QDir>
#include <QFile>

namespace {

// A one-page PDF with a link, so requests that name "a.pdf" reach the page readers.
const char SmallPdf[] =
    "%PDF-1.4\n"
    "1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R/Annots[5 0 R]"
    "/Resources<</Font<</F1 6 0 R>>>>>>endobj\n"
    "4 0 obj<</Length 44>>stream\nBT /F1 12 Tf 20 100 Td (Hello fuzz) Tj ET\nendstream endobj\n"
    "5 0 obj<</Type/Annot/Subtype/Link/Rect[10 10 90 40]/A<</S/URI/URI(https://example.org/)>>>>endobj\n"
    "6 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzTarget(argc, argv);
    QDir::setCurrent(Scratch());
    QFile pdf(Scratch() + QStringLiteral("a.pdf"));
    if (pdf.open(QIODevice::WriteOnly))
        pdf.write(SmallPdf, sizeof SmallPdf - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (rest.contains("/dev") || rest.contains("/proc") || rest.contains("/sys") || rest.contains("&"))
        return 0;
    const QString input = WriteInput(QStringLiteral("exchange.xml"), data + 1, size - 1);
    const QString output = Scratch() + QStringLiteral("out.xml");
    try {
        switch (data[0] % 3) {
        case 0:
            (void)ReadLinkResponse(input);
            break;
        case 1:
            PDF_ParsePageLinks(input, output);
            break;
        default:
            (void)PDF_ParseSearchText(input, output);
            break;
        }
    } catch (const TAppError &) {
    }
    return 0;
}
