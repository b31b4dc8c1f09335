/*
 * Times how the XML helper refuses hostile documents and how fast it writes, checks and reads an
 * ordinary one, then saves and loads a settings file. Every figure comes from millis(), which runs
 * a closure a number of times and gives the mean. The first argument sets the element count (20000
 * by default) and the second sets the rounds (5 by default).
 */
#include "app/apperror.h"
#include "settings/user.h"
#include "xml/xmlhelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
// Returns the mean milliseconds per round: 5 rounds taking 10 ms in all give 2.0.
double millis(const std::function<void()> &work, int rounds = 1)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        work();
    return clock.nsecsElapsed() / 1e6 / rounds;
}

void refuse(const char *name, const QByteArray &xml)
{
    QString reason;
    const double ms = millis([&] {
        try {
            // A document counts as refused only if building the helper throws TAppError, whose
            // text becomes the reason.
            TXmlHelper in(xml, QStringLiteral("bench"));
            reason = QStringLiteral("ACCEPTED");
        } catch (const TAppError &e) {
            reason = e.text();
        }
    });
    // Only the reason's text before its first colon is shown, cut to 60 characters.
    std::printf("%-34s %8.1f KB  refused in %8.2f ms  (%s)\n", name, xml.size() / 1024.0, ms,
                qPrintable(reason.section(QLatin1Char(':'), 0, 0).left(60)));
}

QByteArray bigEntity()
{
    // About 300 KB that would expand one 5 KB entity 60,000 times (300 MB of text).
    QByteArray xml = "<!DOCTYPE r [<!ENTITY big \"" + QByteArray(5000, 'x') + "\">]><r>";
    xml += QByteArray("&big;").repeated(60000);
    return xml + "</r>";
}

QByteArray laughs()
{
    QByteArray xml = "<!DOCTYPE l [<!ENTITY l0 \"lol\">";
    // l1 to l9 each hold ten references to the entity below, so &l9; stands for 10^9 copies of
    // "lol", about 3 GB of text.
    for (int i = 1; i < 10; ++i)
        xml +=
            QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10)).toUtf8();
    return xml + "]><l>&l9;</l>";
}

QByteArray deep(int depth)
{
    // deep(3) gives "<a><a><a></a></a></a>".
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

QByteArray ordinary(int elements)
{
    // Builds the document in memory and never names a file: each element is an image with an index
    // attribute and a path child.
    TXmlHelper out(QString(), xhm_write_file);
    out.CreateRoot(QStringLiteral("project"));
    for (int i = 0; i < elements; ++i) {
        QDomElement page = out.AddEmptyNodeToRoot(QStringLiteral("image"));
        out.AddAttribute(page, QStringLiteral("index"), qint64(i));
        out.AddNodeWithValue(page, QStringLiteral("path"), QStringLiteral("/home/someone/pages/page%1.png").arg(i));
    }
    return out.toByteArray();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int elements = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    std::printf("Hostile input\n");
    refuse("billion laughs", laughs());
    refuse("one 5 KB entity used 60,000 times", bigEntity());
    refuse("200,000 nested elements", deep(200000));

    const QByteArray doc = ordinary(elements);
    std::printf("\nOrdinary document: %d elements, %.1f KB, mean of %d rounds\n", elements, doc.size() / 1024.0,
                rounds);
    std::printf("  write                 %8.2f ms\n", millis([&] { ordinary(elements); }, rounds));
    // Comparing this with the full read below shows what building the DOM adds.
    std::printf("  safety pass alone     %8.2f ms\n",
                millis([&] { TXmlHelper::CheckSafe(doc, QStringLiteral("bench")); }, rounds));
    std::printf("  read (pass + DOM)     %8.2f ms\n", millis([&] { TXmlHelper in(doc); }, rounds));

    QTemporaryDir dir;
    // The settings path lies in a temporary folder that is removed when dir goes out of scope.
    TUser user(dir.filePath(QStringLiteral("UserConfig")));
    std::printf("\nSettings file (79 values)\n");
    // Settings are run ten times the rounds, 50 by default.
    std::printf("  save                  %8.2f ms\n", millis([&] { user.SaveConfigs(); }, rounds * 10));
    std::printf("  load                  %8.2f ms\n", millis([&] { user.LoadConfigs(); }, rounds * 10));
    return 0;
}
