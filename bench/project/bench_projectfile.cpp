// Times saving and loading a project of many pages with objects on every page.
// Usage: quirell-bench-project [PAGES=2000] [OBJECTS_PER_PAGE=10] [ROUNDS=5]
#include "model/projectsettings.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/magazine.h"
#include "project/projectfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {
// Builds one object of the given kind with geometry that depends only on the kind. Any kind
// without its own case, including et_Gif, becomes a GIF listing four frame names under folder. Of
// these files, main creates only page.png.
std::unique_ptr<TEmbeddedInfo> makeObject(int kind, int page, const QString &folder)
{
    std::unique_ptr<TEmbeddedInfo> info;
    switch (kind) {
    case et_Link: {
        auto link = std::make_unique<TLinkEmbeddedInfo>();
        link->setLinkType(elk_page);
        // Link targets cycle through "1" to "50": page 0 links to "1", page 49 to "50", page 50 to
        // "1" again.
        link->setLinkDest(QString::number(page % 50 + 1));
        info = std::move(link);
        break;
    }
    case et_Text: {
        auto text = std::make_unique<TTextEmbeddedInfo>();
        text->setText(QStringLiteral("Caption of page %1 with a few words of text").arg(page));
        // Bold alternates: odd pages on, even pages off.
        text->setBold(page % 2);
        info = std::move(text);
        break;
    }
    case et_Image: {
        auto image = std::make_unique<TImageEmbeddedInfo>();
        // The image objects point at page.png, the one file main creates in the folder.
        image->setResourceFile(folder + "page.png");
        image->setClickType(1);
        image->setClickDesc("https://example.org/page");
        info = std::move(image);
        break;
    }
    case et_Audio: {
        auto audio = std::make_unique<TAudioEmbeddedInfo>();
        audio->setResourceFile(folder + "sound.mp3");
        info = std::move(audio);
        break;
    }
    case et_Video: {
        auto video = std::make_unique<TVideoEmbeddedInfo>();
        // A video from the web carries a URL rather than a file in the folder.
        video->setResourceType(ert_FromWeb);
        video->setResourceFile("https://example.org/clip.mp4");
        info = std::move(video);
        break;
    }
    default: {
        // A GIF whose file has gone keeps its stored frame list.
        auto gif = std::make_unique<TGifEmbeddedInfo>();
        for (int f = 0; f < 4; ++f)
            gif->addFrame(folder + QStringLiteral("frame%1.png").arg(f));
        info = std::move(gif);
        break;
    }
    }
    // Left and top grow with the kind. Kind 2, for instance, gets left 12.5 and top 40.5, inside a
    // 1200 by 1600 parent.
    info->setLeft(10.5 + kind);
    info->setTop(20.25 * kind);
    info->setWidth(100);
    info->setHeight(40);
    info->setParent_width(1200);
    info->setParent_height(1600);
    return info;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this returns the upper middle value. An empty list gives 0.
    return values.isEmpty() ? 0 : values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pages = args.value(1, "2000").toInt();
    const int objects = args.value(2, "10").toInt();
    // Rounds are held to at least 1, so min_element below always finds an element.
    const int rounds = std::max(1, args.value(3, "5").toInt());

    QTemporaryDir dir;
    // The folder is kept when QUIRELL_BENCH_KEEP is set to any non-empty value.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUIRELL_BENCH_KEEP"));
    const QString folder = dir.path() + '/';
    QImage(8, 8, QImage::Format_RGB32).save(folder + "page.png");
    TProjectSettings settings;
    settings.ApplicationName = "Benchmark";

    TMagazine magazine;
    magazine.setProjectSettings(settings);
    // Every page uses the same picture: the list holds pages copies of one path.
    magazine.AddPages(QStringList(pages, folder + "page.png"));
    for (int p = 0; p < pages; ++p)
        for (int o = 0; o < objects; ++o) {
            // Object o on each page gets kind o modulo EmbeddedTypeCount, so every page has the
            // same rotating order of kinds. The cast passes Add the same kind makeObject built.
            const int kind = o % EmbeddedTypeCount;
            magazine.page(p)->embeddedInfos().Add(makeObject(kind, p, folder), TEmbeddedType(kind));
        }
    const QString path = folder + "bench.xml";

    QList<double> saves, loads;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        // Each round overwrites the same file. The load goes into a fresh TMagazine, so nothing
        // carries over from the magazine that was saved.
        SaveProjectToFile(magazine, path);
        saves << timer.nsecsElapsed() / 1e6;

        TMagazine loaded;
        timer.restart();
        const TProjectLoadResult result = LoadProjectFromFile(loaded, path);
        loads << timer.nsecsElapsed() / 1e6;
        // Only the page count of the load is checked, not the objects.
        if (result.pageCount != pages) {
            QTextStream(stderr) << "loaded " << result.pageCount << " pages instead of " << pages << '\n';
            return 1;
        }
    }
    if (!dir.autoRemove())
        QTextStream(stdout) << "kept " << path << '\n';
    // Sizes are in KiB by integer division and refer to the file of the last round.
    QTextStream(stdout) << pages << " pages x " << objects << " objects, file " << QFileInfo(path).size() / 1024
                        << " KiB, " << rounds << " rounds\n"
                        << "save: median " << median(saves) << " ms, best "
                        << *std::min_element(saves.begin(), saves.end()) << " ms\n"
                        << "load: median " << median(loads) << " ms, best "
                        << *std::min_element(loads.begin(), loads.end()) << " ms\n";
    return 0;
}
