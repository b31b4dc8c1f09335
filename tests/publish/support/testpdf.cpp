/*
 * Produces PDFs for tests from PostScript text. LinkedPdfPostScript and OutlinedPdfPostScript
 * build the page program, with pdfmark link annotations or outline entries. MakePdf writes that
 * program beside the target and runs Ghostscript over it. MakePdf returns an empty string on any
 * failure, so callers must check the path before using it.
 */
#include "testpdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>

QString LinkedPdfPostScript(int pageCount, const QString &webLink, const QString &word)
{
    QString ps = QStringLiteral("%!PS\n<< /PageSize [600 800] >> setpagedevice\n"
                                "/Helvetica findfont 24 scalefont setfont\n");
    for (int page = 1; page <= pageCount; ++page) {
        // The %1 appears twice, so with the default word page 2 shows "Page 2 quirellword2".
        ps += QStringLiteral("60 400 moveto (Page %1 %2%1) show\n").arg(QString::number(page), word);
        if (page == 1) {
            // PostScript's origin is the bottom-left corner, so on a 600 x 800 page /Rect [60 600
            // 300 720] gives left 60/600 = 0.1 and top (800-720)/800 = 0.1, with size 240/600 =
            // 0.4 by 120/800 = 0.15. The second rect gives 0.5, 0.8, 0.4 x 0.1.
            ps += QStringLiteral("[ /Rect [60 600 300 720] /Page 3 /View [/XYZ null null null] "
                                 "/Border [0 0 0] /Subtype /Link /ANN pdfmark\n"
                                 "[ /Rect [300 80 540 160] /Action << /Subtype /URI /URI (%1) >> "
                                 "/Border [0 0 0] /Subtype /Link /ANN pdfmark\n")
                      .arg(webLink);
        } else if (page == 2) {
            ps += QStringLiteral("[ /Rect [60 600 300 720] /Page 1 /View [/XYZ null null null] "
                                 "/Border [0 0 0] /Subtype /Link /ANN pdfmark\n");
        }
        ps += QStringLiteral("showpage\n");
    }
    return ps;
}

QString MakePdf(const QString &folder, const QString &name, const QString &postScript, const QStringList &extraArgs)
{
    QDir().mkpath(folder);
    const QString source = folder + QLatin1Char('/') + name + QStringLiteral(".ps");
    const QString target = folder + QLatin1Char('/') + name;
    QFile file(source);
    // toLatin1 turns each character into one byte, and the write fails only on an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(postScript.toLatin1()) < 0)
        return {};
    file.close();
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             QStringList{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                         QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite")}
                 + extraArgs + QStringList{QStringLiteral("-sOutputFile=") + target, source});
    // Waits at most 60 seconds; a timeout, a crash and a nonzero exit code all give an empty path.
    if (!gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0)
        return {};
    return target;
}

QString OutlinedPdfPostScript()
{
    QString ps = QStringLiteral("%!PS\n<< /PageSize [600 800] >> setpagedevice\n"
                                "/Helvetica findfont 24 scalefont setfont\n");
    // An int argument fills both %1 markers with the page number.
    for (int page = 1; page <= 5; ++page)
        ps += QStringLiteral("60 400 moveto (Page %1 quirellword%1) show showpage\n").arg(page);
    // A negative /Count keeps the entry closed; the title in PDFDocEncoding carries an accent.
    ps += QStringLiteral("[/Title (News) /Page 2 /Count 2 /OUT pdfmark\n"
                         "[/Title (Local) /Page 3 /OUT pdfmark\n"
                         "[/Title (World) /Page 4 /OUT pdfmark\n"
                         "[/Title (Caf\\351 and sport) /Page 5 /Count -1 /OUT pdfmark\n"
                         "[/Title (Results) /Page 1 /OUT pdfmark\n");
    return ps;
}
