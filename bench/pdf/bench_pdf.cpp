// Times the PDF conversion against one bare run of its gs command on the same file, then the
// second conversion of the same file (served from the cache, no Ghostscript at hand at all).
//   quirell-bench-pdf [pages=40] [rounds=3] [dpi=96]
#include "import/ghostscript.h"
#include "import/gsrun.h"
#include "import/translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {
// Pages with text, lines and filled shapes, so gs has a page's usual work to do.
QByteArray samplePostScript(int pages)
{
    QByteArray ps = "%!PS\n/Times-Roman findfont 11 scalefont setfont\n";
    ps += "1 1 " + QByteArray::number(pages) + " {\n /n exch def\n"
          " 0 1 40 { /i exch def 0.1 i 0.02 mul add 0.5 0.8 setrgbcolor\n"
          "   60 i 17 mul add 700 i 9 mul sub 30 0 360 arc fill } for\n"
          " 0 setgray\n"
          " 0 1 52 { /j exch def 50 760 j 13 mul sub moveto\n"
          "   (Benchmark page ) show n 4 string cvs show\n"
          "   ( - the quick brown fox jumps over the lazy dog, line ) show j 4 string cvs show } for\n"
          " showpage\n} for\n";
    return ps;
}

// CPU seconds used by the child processes that have ended so far: a figure the other work
// on a shared machine does not change, unlike the wall time.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pages = args.size() > 1 ? args.at(1).toInt() : 40;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    const int dpi = args.size() > 3 ? args.at(3).toInt() : 96;
    QTextStream out(stdout);

    const QString gsRoot = FindGhostscript();
    const QString gs = gsRoot + QStringLiteral("/bin/") + GsExecutableIn(gsRoot);
    if (GsExecutableIn(gsRoot).isEmpty()) {
        out << "no Ghostscript found\n";
        return 1;
    }
    QTemporaryDir work;
    const QString psFile = work.filePath(QStringLiteral("bench.ps"));
    const QString pdfFile = work.filePath(QStringLiteral("bench.pdf"));
    {
        QFile ps(psFile);
        if (!ps.open(QIODevice::WriteOnly))
            return 1;
        ps.write(samplePostScript(pages));
    }
    if (QProcess::execute(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                               QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-o"),
                               pdfFile, psFile})
        != 0) {
        out << "could not make the sample PDF\n";
        return 1;
    }

    QList<double> bare, converted, cached, bareCpu, convertedCpu;
    for (int round = 0; round < rounds; ++round) {
        const QString bareFolder = work.filePath(QStringLiteral("bare%1/").arg(round));
        QDir().mkpath(bareFolder);
        QProcess gsRun;
        gsRun.setStandardOutputFile(QProcess::nullDevice());
        gsRun.setProgram(gs);
        gsRun.setStandardInputFile(QProcess::nullDevice()); // no password to read
        gsRun.setArguments(GsArguments(dpi, 0, 0, bareFolder + QStringLiteral("bench%d.jpg"), pdfFile));
        QElapsedTimer timer;
        double cpu = childCpuSeconds();
        timer.start();
        gsRun.start();
        gsRun.waitForFinished(-1);
        bare << timer.nsecsElapsed() / 1e9;
        bareCpu << childCpuSeconds() - cpu;

        TTranslateParams params;
        params.pdfFile = pdfFile;
        params.dpi = dpi;
        params.clearCache = true;
        params.gsRoot = gsRoot;
        params.cacheRoot = work.filePath(QStringLiteral("cache/"));
        cpu = childCpuSeconds();
        timer.restart();
        const TTranslateResult first = TranslatePdf(params, {});
        converted << timer.nsecsElapsed() / 1e9;
        convertedCpu << childCpuSeconds() - cpu;
        if (first.status != TTranslateStatus::Done || first.imageList.size() != pages) {
            out << "conversion failed: " << first.message << '\n';
            return 1;
        }

        params.clearCache = false;
        params.gsRoot.clear(); // a cache miss would have no Ghostscript to run and fail
        timer.restart();
        const TTranslateResult again = TranslatePdf(params, {});
        cached << timer.nsecsElapsed() / 1e9;
        if (!again.fromCache || again.imageList != first.imageList) {
            out << "second conversion did not come from the cache\n";
            return 1;
        }
        out << QStringLiteral("round %1: bare gs %2 s (gs CPU %6 s), conversion %3 s (%4x; gs CPU %7 s), from cache %5 s\n")
                   .arg(round + 1)
                   .arg(bare.last(), 0, 'f', 3)
                   .arg(converted.last(), 0, 'f', 3)
                   .arg(converted.last() / bare.last(), 0, 'f', 2)
                   .arg(cached.last(), 0, 'f', 3)
                   .arg(bareCpu.last(), 0, 'f', 2)
                   .arg(convertedCpu.last(), 0, 'f', 2);
        out.flush();
    }
    out << QStringLiteral("median of %1 rounds, %2 pages at %3 dpi: bare gs %4 s (%5 ms a page), conversion %6 s = %7x "
                          "(goal <= 0.65x), from cache %8 s (goal < 0.2 s)\n")
               .arg(rounds)
               .arg(pages)
               .arg(dpi)
               .arg(median(bare), 0, 'f', 3)
               .arg(median(bare) * 1000 / pages, 0, 'f', 0)
               .arg(median(converted), 0, 'f', 3)
               .arg(median(converted) / median(bare), 0, 'f', 2)
               .arg(median(cached), 0, 'f', 3);
    out << QStringLiteral("gs CPU time: bare %1 s, conversion %2 s over its processes; machine load (1 min) at the end: %3\n")
               .arg(median(bareCpu), 0, 'f', 2)
               .arg(median(convertedCpu), 0, 'f', 2)
               .arg(QString::number(loadAverage(), 'f', 1));
    return 0;
}
