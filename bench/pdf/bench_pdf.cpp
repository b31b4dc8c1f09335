// Times the PDF conversion with each engine (Ghostscript, Poppler) against one bare run of the gs
// command on the same file of dense A4 text pages, then the second conversion of the same file
// (served from the cache, no Ghostscript at hand at all).
//   quirell-bench-pdf [pages=40] [rounds=3] [dpi=96]
// The goals are measured at the defaults; "quirell-bench-pdf 300 1" gives both engines' times
// for a long document.
#include "import/ghostscript.h"
#include "import/gsrun.h"
#include "import/translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/resource.h>

namespace {
// Pages with text, lines and filled shapes, so gs has a page's usual work to do.
QByteArray samplePostScript(int pages)
{
    // The prologue sets a page size of 595 by 842 points and an 11-point Times-Roman font once,
    // before any page is drawn, and every page in the loop below keeps both.
    QByteArray ps = "%!PS\n<< /PageSize [595 842] >> setpagedevice\n/Times-Roman findfont 11 scalefont setfont\n";
    // The outer loop runs n from 1 to pages. Each page first fills 41 circles (i from 0 to 40) of
    // radius 30, centred at 60+17i, 700-9i, with a colour that shifts with i. It then writes 53
    // black lines (j from 0 to 52) from y 760 down in steps of 13, so the last line sits at 84.
    // Each line ends with the page number n and the line number j.
    ps += "1 1 " + QByteArray::number(pages)
          + " {\n /n exch def\n"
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
    // User and system time are added, and the microsecond parts are summed before dividing. For
    // example, 1 s 600000 µs of user time plus 0 s 500000 µs of system time gives 1 + 0 + 1.1 =
    // 2.1 s. Only a difference of two readings taken around a child's whole run means anything.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of this process so far, all its threads: Poppler renders in here.
double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Adds the fields the same way as childCpuSeconds. The difference of two readings includes
    // work done on every thread of this process.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double loadAverage()
{
    double load[1] = {0};
    // getloadavg returns how many samples it filled. Anything other than the one sample asked for
    // is reported as -1.
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The list is taken by value, so sorting leaves the caller's list untouched. For an even count
// this returns the upper of the two middle values: {3,1,4,2} sorts to {1,2,3,4}, index 2, value 3.
// An empty list gives 0.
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
    // Arguments are positional. toInt gives 0 for text that is not a number.
    const int pages = args.size() > 1 ? args.at(1).toInt() : 40;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    const int dpi = args.size() > 3 ? args.at(3).toInt() : 96;
    QTextStream out(stdout);

    const QString gsRoot = FindGhostscript();
    const QString gs = gsRoot + QStringLiteral("/bin/") + GsExecutableIn(gsRoot);
    // The path is built first, but only a non-empty executable name counts as found, whatever root
    // FindGhostscript returned.
    if (GsExecutableIn(gsRoot).isEmpty()) {
        out << "no Ghostscript found\n";
        return 1;
    }
    // Every file of the run lives under this folder and goes when it is destroyed: the PostScript,
    // the PDF, each round's bare output and both engine caches.
    QTemporaryDir work;
    const QString psFile = work.filePath(QStringLiteral("bench.ps"));
    const QString pdfFile = work.filePath(QStringLiteral("bench.pdf"));
    {
        // The QFile is closed when the inner scope ends, so its bytes are on disk before gs reads
        // the file.
        QFile ps(psFile);
        if (!ps.open(QIODevice::WriteOnly))
            return 1;
        ps.write(samplePostScript(pages));
    }
    // The sample PDF is made once with the pdfwrite device and every round reuses it.
    // QProcess::execute blocks and returns the exit code, negative if gs could not start or
    // crashed, so anything but 0 stops here.
    if (QProcess::execute(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                               QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-o"),
                               pdfFile, psFile})
        != 0) {
        out << "could not make the sample PDF\n";
        return 1;
    }

    // Each list gets one entry per round. The lists ending in Cpu hold CPU seconds and the others
    // hold wall-clock seconds.
    QList<double> bare, converted, poppler, cached, bareCpu, convertedCpu, popplerCpu;
    // Runs one full conversion with the given engine. The cache is cleared first, so every round
    // really converts. The wall time is appended even when the conversion fails. The result counts
    // only if the status is Done and there is exactly one image per page.
    const auto convert = [&](TPdfEngine engine, QList<double> &times) -> std::optional<TTranslateResult> {
        TTranslateParams params;
        params.pdfFile = pdfFile;
        params.dpi = dpi;
        params.clearCache = true;
        params.engine = engine;
        params.gsRoot = gsRoot;
        // Each engine gets a cache folder named after it, so one engine's run neither fills nor
        // clears the other's.
        params.cacheRoot = work.filePath(QStringLiteral("cache-%1/").arg(PdfEngineName(engine)));
        QElapsedTimer timer;
        timer.start();
        TTranslateResult result = TranslatePdf(params, {});
        times << timer.nsecsElapsed() / 1e9;
        if (result.status != TTranslateStatus::Done || result.imageList.size() != pages) {
            out << PdfEngineName(engine) << " conversion failed: " << result.message << '\n';
            return std::nullopt;
        }
        return result;
    };
    for (int round = 0; round < rounds; ++round) {
        const QString bareFolder = work.filePath(QStringLiteral("bare%1/").arg(round));
        QDir().mkpath(bareFolder);
        QProcess gsRun;
        gsRun.setStandardOutputFile(QProcess::nullDevice());
        gsRun.setProgram(gs);
        gsRun.setStandardInputFile(QProcess::nullDevice()); // no password to read
        // gs replaces %d in the output name with the page number, so each page becomes its own
        // JPEG. A separate folder per round keeps the rounds' files apart.
        gsRun.setArguments(GsArguments(dpi, 0, 0, bareFolder + QStringLiteral("bench%d.jpg"), pdfFile));
        QElapsedTimer timer;
        // The child's CPU is added to the RUSAGE_CHILDREN total only once waitForFinished has seen
        // it end. That is why the second reading comes after the wait.
        double cpu = childCpuSeconds();
        timer.start();
        gsRun.start();
        // -1 waits with no timeout.
        gsRun.waitForFinished(-1);
        bare << timer.nsecsElapsed() / 1e9;
        bareCpu << childCpuSeconds() - cpu;

        // Ghostscript work runs in child processes, so it is measured by child CPU. Poppler runs
        // in this process, so it is measured by this process's own CPU. Each reading spans the
        // whole conversion call.
        cpu = childCpuSeconds();
        const std::optional<TTranslateResult> first = convert(TPdfEngine::Ghostscript, converted);
        convertedCpu << childCpuSeconds() - cpu;
        if (!first)
            return 1;
        cpu = ownCpuSeconds();
        if (!convert(TPdfEngine::Poppler, poppler))
            return 1;
        popplerCpu << ownCpuSeconds() - cpu;

        // Neither gsRoot nor clearCache is set here. The result must therefore come from the cache
        // the Ghostscript run just filled. The check below also requires the same image list as
        // that run.
        TTranslateParams params;
        params.pdfFile = pdfFile;
        params.dpi = dpi;
        params.cacheRoot = work.filePath(QStringLiteral("cache-gs/"));
        timer.restart();
        const TTranslateResult again = TranslatePdf(params, {}); // no Ghostscript root: a cache miss would fail
        cached << timer.nsecsElapsed() / 1e9;
        if (!again.fromCache || again.imageList != first->imageList) {
            out << "second conversion did not come from the cache\n";
            return 1;
        }
        // QString::arg fills the lowest-numbered placeholder still left. The tenth value (Poppler
        // CPU) therefore lands in %10 and the cached time in %9, whatever their order in the text.
        out << QStringLiteral("round %1: bare gs %2 s (gs CPU %3 s), gs engine %4 s (%5x; gs CPU %6 s), "
                              "poppler engine %7 s (%8x; CPU %10 s), from cache %9 s\n")
                   .arg(round + 1)
                   .arg(bare.last(), 0, 'f', 3)
                   .arg(bareCpu.last(), 0, 'f', 2)
                   .arg(converted.last(), 0, 'f', 3)
                   .arg(converted.last() / bare.last(), 0, 'f', 2)
                   .arg(convertedCpu.last(), 0, 'f', 2)
                   .arg(poppler.last(), 0, 'f', 3)
                   .arg(poppler.last() / bare.last(), 0, 'f', 2)
                   .arg(cached.last(), 0, 'f', 3)
                   .arg(popplerCpu.last(), 0, 'f', 2);
        // Flushing shows each round as it ends, not only when the program exits.
        out.flush();
    }
    // The time per page comes from the bare median. For example, 2.0 s over 40 pages prints 50 ms.
    out << QStringLiteral("median of %1 rounds, %2 A4 pages at %3 dpi, %4 cores: bare gs %5 s (%6 ms a page)\n")
               .arg(rounds)
               .arg(pages)
               .arg(dpi)
               .arg(QThread::idealThreadCount())
               .arg(median(bare), 0, 'f', 3)
               .arg(median(bare) * 1000 / pages, 0, 'f', 0);
    // The ratios here are of medians, not medians of the per-round ratios printed above.
    out << QStringLiteral("  gs engine      %1 s = %2x (goal <= 0.65x)\n")
               .arg(median(converted), 0, 'f', 3)
               .arg(median(converted) / median(bare), 0, 'f', 2);
    out << QStringLiteral("  poppler engine %1 s = %2x (goal <= 0.2x)\n")
               .arg(median(poppler), 0, 'f', 3)
               .arg(median(poppler) / median(bare), 0, 'f', 2);
    out << QStringLiteral("  from cache     %1 s (goal < 0.2 s)\n").arg(median(cached), 0, 'f', 3);
    // The load average is read once, after all rounds, and prints -1.0 when it cannot be read.
    out << QStringLiteral("CPU time: bare gs %1 s, gs engine %2 s over its processes, poppler engine %3 s over its "
                          "threads; machine load (1 min) at the end: %4\n")
               .arg(median(bareCpu), 0, 'f', 2)
               .arg(median(convertedCpu), 0, 'f', 2)
               .arg(median(popplerCpu), 0, 'f', 2)
               .arg(QString::number(loadAverage(), 'f', 1));
    return 0;
}
