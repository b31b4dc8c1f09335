/*
 * Builds the inputs that the import tests need and measures their results. MakePdf and
 * MakeMixedPdf write PostScript and hand it to pdfFromPostScript, which runs the gs on PATH to
 * produce the PDF; an encrypted file is set up through device properties inside the PostScript
 * itself. GreyOfPage fixes the grey each page is filled with, so GreyAtCentre and
 * MeanPixelDifference can check rendered pictures against it. FakeGhostscriptRoot lays out a
 * folder whose bin/gs is a given script, and LoadTestMessages points the program folder at the
 * built program before loading its English catalogue.
 */
#include "importfixtures.h"

#include "app/messages.h"
#include "import/ghostscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

int GreyOfPage(int page, int pages)
{
    // Greys spread evenly from 20 to 235. With 3 pages, page 1 gives 20, page 2 gives 20 + 215*1/2
    // = 127 and page 3 gives 235. A single page gets 128.
    return pages <= 1 ? 128 : 20 + (215 * (page - 1)) / (pages - 1);
}

namespace {
QString pdfFromPostScript(const QString &folder, const QString &name, QByteArray ps, const QString &userPassword = {})
{
    const QString psFile = folder + QLatin1Char('/') + name + QStringLiteral(".ps");
    const QString pdfFile = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QStringList args{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                     QStringLiteral("-dNOPAUSE")};
    // Without a password, gs writes the PDF through its pdfwrite device in the usual way.
    if (userPassword.isEmpty()) {
        args << QStringLiteral("-sDEVICE=pdfwrite") << QStringLiteral("-o") << pdfFile;
    } else {
        // gs's argument reader drops quotes, so a password given as -sUserPassword would not be
        // the one written: the device gets both passwords as PostScript hex strings instead.
        ps.prepend("mark /OutputFile <" + QFile::encodeName(pdfFile).toHex() + "> /OwnerPassword <"
                   + (QStringLiteral("owner-") + userPassword).toUtf8().toHex() + "> /UserPassword <"
                   + userPassword.toUtf8().toHex()
                   + "> /EncryptionR 3 /KeyLength 128 /pdfwrite finddevice copydevice putdeviceprops setdevice\n");
        // -dSAFER restricts writing files, so the one output path is permitted explicitly.
        // -dNODISPLAY leaves device selection to the prepended PostScript.
        args << QStringLiteral("-dNODISPLAY") << QStringLiteral("--permit-file-write=") + pdfFile;
    }
    QFile out(psFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(ps) != ps.size())
        return {};
    out.close();
    args << psFile;
    // An empty string means the PostScript could not be written, gs failed, or no PDF appeared.
    return QProcess::execute(QStringLiteral("gs"), args) == 0 && QFileInfo::exists(pdfFile) ? pdfFile : QString();
}
} // namespace

QString MakePdf(const QString &folder, const QString &name, int pages, const QString &userPassword, QSize pagePoints)
{
    const QByteArray size = QByteArray::number(pagePoints.width()) + ' ' + QByteArray::number(pagePoints.height());
    QByteArray ps = "%!PS\n<< /PageSize [" + size + "] >> setpagedevice\n";
    for (int page = 1; page <= pages; ++page) {
        // setgray takes 0 to 1, so the grey is scaled down: 127 becomes 0.4980. The label sits 72
        // points from the left and 72 below the top.
        ps += QByteArray::number(GreyOfPage(page, pages) / 255.0, 'f', 4) + " setgray 0 0 " + size + " rectfill\n";
        ps += "0 setgray /Helvetica findfont 40 scalefont setfont 72 " + QByteArray::number(pagePoints.height() - 72)
              + " moveto (Page " + QByteArray::number(page) + ") show showpage\n";
    }
    return pdfFromPostScript(folder, name, ps, userPassword);
}

QString MakeMixedPdf(const QString &folder, const QString &name)
{
    QByteArray picture;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            picture += QByteArray::number((x * 4) << 16 | (y * 5) << 8 | ((x + y) * 2), 16).rightJustified(6, '0');
    }
    // Twenty-one text lines run 16 points apart downward from y=740, and eight vertical strokes
    // have widths 0.5 to 4. The 64x48 picture is scaled to 240x180 points, and its matrix puts the
    // first row of data at the top.
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                    "/Helvetica findfont 14 scalefont setfont 0 setgray\n"
                    "0 1 20 { /i exch def 60 740 i 16 mul sub moveto (Line ) show i 3 string cvs show\n"
                    "  ( of text: the quick brown fox jumps over the lazy dog.) show } for\n"
                    "1 1 8 { /w exch def w 0.5 mul setlinewidth 60 w 30 mul add 60 moveto 0 300 rlineto stroke } for\n"
                    "0.2 0.4 0.8 setrgbcolor 3 setlinewidth 320 80 moveto 560 340 lineto stroke\n"
                    "gsave 320 400 translate 240 180 scale 64 48 8 [64 0 0 -48 0 48]\n<";
    ps += picture + "> false 3 colorimage grestore showpage\n";
    return pdfFromPostScript(folder, name, ps);
}

double MeanPixelDifference(const QString &imageFile, const QString &otherFile)
{
    const QImage image = QImage(imageFile).convertToFormat(QImage::Format_RGB32);
    const QImage other = QImage(otherFile).convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || other.isNull() || image.size() != other.size())
        return -1;
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(other.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            sum += qAbs(qRed(a[x]) - qRed(b[x])) + qAbs(qGreen(a[x]) - qGreen(b[x])) + qAbs(qBlue(a[x]) - qBlue(b[x]));
    }
    // Averages over every channel of every pixel. In a 2x1 pair where one pixel differs by 30 in
    // red only, the result is 30/6 = 5.
    return double(sum) / (3.0 * image.width() * image.height());
}

int GreyAtCentre(const QString &imageFile)
{
    const QImage image(imageFile);
    if (image.isNull())
        return -1;
    return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

QString RealGhostscriptRoot()
{
    return FindGhostscript();
}

QString FakeGhostscriptRoot(const QString &folder, const QString &script)
{
    const QString root = folder + QStringLiteral("/fakegs");
    QDir().mkpath(root + QStringLiteral("/bin"));
    QFile gs(root + QStringLiteral("/bin/gs"));
    if (gs.open(QIODevice::WriteOnly)) {
        // The script body is preceded by a shell line. If the file cannot be opened, the root is
        // still returned with no gs in it.
        gs.write("#!/bin/sh\n" + script.toUtf8() + '\n');
        gs.close();
        gs.setPermissions(gs.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    return root;
}

void LoadTestMessages()
{
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
}
