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
    return pages <= 1 ? 128 : 20 + (215 * (page - 1)) / (pages - 1);
}

QString MakePdf(const QString &folder, const QString &name, int pages, const QString &userPassword)
{
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int page = 1; page <= pages; ++page) {
        ps += QByteArray::number(GreyOfPage(page, pages) / 255.0, 'f', 4) + " setgray 0 0 612 792 rectfill\n";
        ps += "0 setgray /Helvetica findfont 40 scalefont setfont 72 720 moveto (Page " + QByteArray::number(page)
            + ") show showpage\n";
    }
    const QString psFile = folder + QLatin1Char('/') + name + QStringLiteral(".ps");
    const QString pdfFile = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QStringList args{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                     QStringLiteral("-dNOPAUSE")};
    if (userPassword.isEmpty()) {
        args << QStringLiteral("-sDEVICE=pdfwrite") << QStringLiteral("-o") << pdfFile;
    } else {
        // gs's argument reader drops quotes, so a password given as -sUserPassword would not be
        // the one written: the device gets both passwords as PostScript hex strings instead.
        ps.prepend("mark /OutputFile <" + QFile::encodeName(pdfFile).toHex() + "> /OwnerPassword <"
                   + (QStringLiteral("owner-") + userPassword).toUtf8().toHex() + "> /UserPassword <"
                   + userPassword.toUtf8().toHex()
                   + "> /EncryptionR 3 /KeyLength 128 /pdfwrite finddevice copydevice putdeviceprops setdevice\n");
        args << QStringLiteral("-dNODISPLAY") << QStringLiteral("--permit-file-write=") + pdfFile;
    }
    QFile out(psFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(ps) != ps.size())
        return {};
    out.close();
    args << psFile;
    return QProcess::execute(QStringLiteral("gs"), args) == 0 && QFileInfo::exists(pdfFile) ? pdfFile : QString();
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
