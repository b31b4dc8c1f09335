// The page editor under load: a magazine of large pages carrying 60 objects each, 10 of them
// animating GIFs. Reports the longest event-loop stall while an object is dragged and the
// memory before and after, the time from selecting a page to its painted canvas over many
// switches, and undo and redo of many steps.
//
//   quirell-bench-editor [--pages 10] [--size 2480x3508] [--objects 60] [--gifs 10]
//                        [--drag-steps 1000] [--switches 50] [--undo-steps 1000] [--screenshot FILE]
//   quirell-bench-editor --showcase FILE     (a page with one object of each kind, as a picture)
//
// The pictures are made once under the temporary folder and reused by later runs.
#include "app/messages.h"
#include "model/embeddedinfos.h"
#include "model/gifembeddedinfo.h"
#include "model/imageinfo.h"
#include "model/support/testfixtures.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/commands/setgeometrycommand.h"
#include "project/magazine.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageedits.h"
#include "ui/editor/pageeditor.h"
#include "ui/mainwindow.h"
#include "ui/pagelistmodel.h"
#include "ui/thumbnailloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>

namespace {

// Paths of the page JPEGs, the single photo used by picture objects, and the single GIF used by
// every GIF object.
struct TMedia {
    QStringList pages;
    QString picture;
    QString gif;
};

QString benchFolder(QSize size)
{
    // One folder per page size, under the system temporary folder. Pictures made at one size are
    // never reused for another. mkpath also succeeds when the folder already exists.
    const QString folder =
        QDir::tempPath() + QStringLiteral("/quirell-bench-editor-%1x%2/").arg(size.width()).arg(size.height());
    QDir().mkpath(folder);
    return folder;
}

// A page with a gradient, columns of text bars and a title: a JPEG the size of a scanned page.
void writePage(const QString &file, QSize size, int number)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // The hue steps by 53 degrees per page, wrapping at 360. Page 2, for example, fades from hue
    // 106 to hue 196.
    gradient.setColorAt(0, QColor::fromHsv((number * 53) % 360, 40, 250));
    gradient.setColorAt(1, QColor::fromHsv((number * 53 + 90) % 360, 80, 200));
    painter.fillRect(image.rect(), gradient);
    const int column = size.width() / 3;
    for (int c = 0; c < 3; ++c)
        for (int y = size.height() / 5; y < size.height() - 100; y += 28)
            painter.fillRect(QRect(c * column + 60, y, column - 120 - (y * 11 + c * 7) % 200, 14), QColor(40, 40, 40));
    // The title font is a twentieth of the page height: 175 at 3508.
    painter.setFont(QFont(QStringLiteral("Serif"), size.height() / 20));
    painter.drawText(QRect(0, 0, size.width(), size.height() / 5), Qt::AlignCenter,
                     QStringLiteral("Page %1").arg(number));
    painter.end();
    image.save(file, "JPG", 88);
}

TMedia makeMedia(int pages, QSize size)
{
    const QString folder = benchFolder(size);
    TMedia media;
    for (int i = 0; i < pages; ++i)
        media.pages.append(folder + QStringLiteral("page%1.jpg").arg(i + 1));
    // Pages are drawn in parallel, and only when the file is missing or empty. The page number is
    // read back from the name: "page12" becomes 12.
    QtConcurrent::blockingMap(media.pages, [size](const QString &file) {
        if (QFileInfo(file).size() == 0)
            writePage(file, size, QFileInfo(file).baseName().mid(4).toInt());
    });
    media.picture = folder + QStringLiteral("photo.jpg");
    // The photo is always 1200 by 900 and is made only once.
    if (!QFileInfo::exists(media.picture))
        writePage(media.picture, QSize(1200, 900), 99);
    media.gif = fixtures::writeGif(folder + QStringLiteral("spinner.gif"), 8, 96, 96);
    return media;
}

// objects per page, gifs of them GIFs, the rest links, texts, pictures, audio and video in turn.
void placeObjects(TImageInfo &page, QSize size, int objects, int gifs, const TMedia &media)
{
    // Objects fill a grid of 8 columns and as many rows as needed. With 60 objects that is 8 rows;
    // on 2480x3508 each cell is 310 by 438.5, and each box is inset by 10% of the cell on each
    // side.
    const int columns = 8;
    const int rows = (objects + columns - 1) / columns;
    const double w = size.width() / double(columns), h = size.height() / double(rows);
    for (int i = 0; i < objects; ++i) {
        // The first gifs objects are GIFs. The rest take et_Link plus 0 to 4 in turn. With 10
        // GIFs, object 10 is a link and object 12 is et_Link+2.
        const int type = i < gifs ? et_Gif : int(et_Link) + (i - gifs) % 5;
        std::unique_ptr<TEmbeddedInfo> info = CreateEmbeddedInfo(type);
        SetRecordBox(*info, QRectF((i % columns) * w + w * 0.1, (i / columns) * h + h * 0.1, w * 0.8, h * 0.8));
        info->setParent_width(size.width());
        info->setParent_height(size.height());
        // Each cast succeeds only for its own kind, so only GIFs, pictures and texts receive a
        // file or text.
        if (auto *gif = dynamic_cast<TGifEmbeddedInfo *>(info.get()))
            gif->setResourceFile(media.gif);
        if (auto *image = dynamic_cast<TImageEmbeddedInfo *>(info.get()))
            image->setResourceFile(media.picture);
        if (auto *text = dynamic_cast<TTextEmbeddedInfo *>(info.get()))
            text->setText(QStringLiteral("Object %1 on a page of the benchmark magazine").arg(i));
        page.embeddedInfos().Add(std::move(info), TEmbeddedType(type));
    }
}

double ms(qint64 nsecs)
{
    return nsecs / 1e6;
}

long residentKiB()
{
    // The second field of statm is the resident size in pages, counted here at 4 KiB a page. The
    // result is -1 if the file cannot be opened.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * 4;
}

void sendMouse(QWidget *target, QEvent::Type type, const QPointF &at)
{
    // Press and move report the left button as held. Release names the left button with nothing
    // left held. Moves name no button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Each tick of a 2 ms timer records the time since the previous tick. The largest gap is the
// longest time the event loop went without running.
struct TStall {
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    TStall()
    {
        ticker.setInterval(2);
        // QElapsedTimer::restart returns the milliseconds since the last start, so the first tick
        // measures from start().
        QObject::connect(&ticker, &QTimer::timeout, [this] { longest = std::max(longest, sinceTick.restart()); });
    }
    void start()
    {
        longest = 0;
        sinceTick.start();
        ticker.start();
    }
    // Stopping keeps longest, so it can be read afterwards.
    void stop() { ticker.stop(); }
};

// One page with one object of each kind, the text box selected: for looking at.
void saveShowcase(const TMedia &media, const QString &file)
{
    TfrmMain window;
    window.resize(1400, 900);
    window.show();
    const QString folder = benchFolder(QSize(1240, 1754));
    const QString page = folder + QStringLiteral("showcase.jpg");
    // The showcase page is always 1240 by 1754 and is redrawn on every call.
    writePage(page, QSize(1240, 1754), 1);
    window.AddPages({page}, PageTypeImage, {});
    TImageInfo &record = *window.magazine().page(0);
    const auto add = [&](int type, QRectF box) {
        std::unique_ptr<TEmbeddedInfo> info = CreateEmbeddedInfo(type);
        SetRecordBox(*info, box);
        info->setParent_width(1240);
        info->setParent_height(1754);
        // A reference is taken before ownership moves into Add. Callers can then set the object's
        // fields after it is on the page.
        TEmbeddedInfo &kept = *info;
        record.embeddedInfos().Add(std::move(info), TEmbeddedType(type));
        return &kept;
    };
    add(et_Link, QRectF(80, 120, 520, 160));
    auto *text = static_cast<TTextEmbeddedInfo *>(add(et_Text, QRectF(660, 120, 500, 260)));
    text->setText(QStringLiteral("A text box: Droid Serif, 14 pt, white on blue, bold"));
    text->setFontSize(14);
    text->setBold(true);
    text->setFillBackground(true);
    text->setBackgroundColor(0x8a3c14);
    text->setFontColor(0xffffff);
    static_cast<TImageEmbeddedInfo *>(add(et_Image, QRectF(80, 420, 500, 375)))->setResourceFile(media.picture);
    add(et_Audio, QRectF(660, 460, 500, 120));
    auto *video = static_cast<TVideoEmbeddedInfo *>(add(et_Video, QRectF(80, 900, 500, 375)));
    video->ChoosePreviewImage(media.picture);
    auto *gif = static_cast<TGifEmbeddedInfo *>(add(et_Gif, QRectF(760, 900, 300, 300)));
    gif->setResourceFile(media.gif);
    // The page list is found by its object name. Choosing row 0 opens the page in the editor.
    auto *list = window.findChild<QListView *>(QStringLiteral("iemFiles"));
    list->setCurrentIndex(window.pageModel().index(0));
    // Index 1 is the second object added: the text box.
    window.pageEditor().canvas()->select(1);
    QElapsedTimer settle;
    settle.start();
    // Runs events for half a second, in slices of at most 50 ms, so loading and painting finish
    // before the grab.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.grab().save(file);
    // Clearing the modified flag means closing the window has nothing to ask.
    window.magazine().setModified(false);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home; // the window's data folder must not touch the user's
    // HOME is set before QApplication exists, so folders derived from it fall inside the temporary
    // one.
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Every numeric option shares the value name N and takes its default as text.
    const auto option = [&](const char *name, const char *help, const char *value) {
        parser.addOption({QLatin1String(name), QLatin1String(help), QStringLiteral("N"), QLatin1String(value)});
    };
    option("pages", "Pages of the magazine.", "10");
    option("objects", "Objects per page.", "60");
    option("gifs", "Of them GIF animations.", "10");
    option("drag-steps", "Mouse moves in the drag.", "1000");
    option("switches", "Page switches measured.", "50");
    option("undo-steps", "Steps undone and redone.", "1000");
    parser.addOption(
        {QStringLiteral("size"), QStringLiteral("Page size."), QStringLiteral("WxH"), QStringLiteral("2480x3508")});
    parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Save the window."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("showcase"), QStringLiteral("Only save a page with one object of each kind."),
                      QStringLiteral("FILE")});
    parser.process(app);
    // The value is parsed on each call. Text that is not a number gives 0.
    const auto number = [&](const char *name) { return parser.value(QLatin1String(name)).toInt(); };
    const QStringList wh = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    // "2480x3508" splits into width and height. A missing part gives 0.
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));

    std::printf("pages: %d of %dx%d, %d objects each (%d GIFs), %d cores\n", number("pages"), size.width(),
                size.height(), number("objects"), number("gifs"), QThread::idealThreadCount());
    std::fflush(stdout);
    // Media are made before the showcase branch, so that mode also creates the page pictures for
    // the chosen count.
    const TMedia media = makeMedia(number("pages"), size);
    if (parser.isSet(QStringLiteral("showcase"))) {
        saveShowcase(media, parser.value(QStringLiteral("showcase")));
        return 0;
    }

    TfrmMain window;
    window.resize(1400, 900);
    window.show();
    // Events run once after show so the window is laid out before pages arrive.
    QCoreApplication::processEvents();
    window.AddPages(media.pages, PageTypeImage, {});
    for (TImageInfo *page : window.magazine().pages())
        placeObjects(*page, size, number("objects"), number("gifs"), media);
    // Waits until thumbnail loading is idle, waking at least every 5 ms, so that work does not
    // overlap the measurements.
    while (!window.thumbnailLoader().isIdle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    auto *list = window.findChild<QListView *>(QStringLiteral("iemFiles"));
    TPageCanvas *canvas = window.pageEditor().canvas();
    // repaint paints at once, not later, so a timer around selectPage includes the painting.
    const auto selectPage = [&](int row) {
        list->setCurrentIndex(window.pageModel().index(row));
        canvas->viewport()->repaint();
    };

    // Page switches: from the click on a thumbnail to the painted canvas with all objects.
    selectPage(0);
    QList<double> switches;
    for (int i = 0; i < number("switches"); ++i) {
        QElapsedTimer timer;
        timer.start();
        // Cycles through pages 1, 2 and so on, wrapping to 0. With 10 pages, switch 9 goes back to
        // page 0.
        selectPage((i + 1) % window.magazine().pageCount());
        switches.append(ms(timer.nsecsElapsed()));
        // Events left over run outside the timed span, so they are not charged to the next switch.
        QCoreApplication::processEvents();
    }
    std::sort(switches.begin(), switches.end());
    // After sorting, the upper middle value is the median and the last is the worst.
    std::printf("page switch to painted canvas over %lld switches: median %.1f ms, worst %.1f ms\n",
                qsizetype(switches.size()), switches.at(switches.size() / 2), switches.last());
    std::printf("page picture decoded at %dx%d for a %dx%d view (zoom %.1f %%)\n", canvas->drawnPictureSize().width(),
                canvas->drawnPictureSize().height(), canvas->viewport()->width(), canvas->viewport()->height(),
                canvas->zoom());

    // A drag across the page while the GIFs animate.
    selectPage(0);
    // Objects 0 to gifs-1 are GIFs, so index gifs is the first link.
    const int dragged = number("gifs"); // the first object after the GIFs
    // The drag starts at the centre of that object's box in view coordinates.
    const QPointF start = canvas->toView(QRectF(canvas->itemRect(dragged))).center();
    TStall stall;
    QElapsedTimer step;
    qint64 worstStep = 0;
    long memoryBefore = 0;
    stall.start();
    sendMouse(canvas->viewport(), QEvent::MouseButtonPress, start);
    const int steps = number("drag-steps");
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / steps;
        // At t 0 the offset is (0, 0). The vertical offset grows evenly to 299.7 at the last of
        // 1000 steps, while the sine swings up to 200 pixels to each side.
        const QPointF at = start + QPointF(std::sin(t * 12.57) * 200, t * 300);
        step.start();
        sendMouse(canvas->viewport(), QEvent::MouseMove, at);
        // Only the move and the events due at once are timed as a step. The wait below that paces
        // the mouse is left out.
        QCoreApplication::processEvents(); // paints and GIF frames due now
        worstStep = std::max(worstStep, step.nsecsElapsed());
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 4); // the mouse's pace
        // Memory is sampled after 10 steps, so the baseline already includes what starting the
        // drag allocates.
        if (i == 10)
            memoryBefore = residentKiB();
    }
    sendMouse(canvas->viewport(), QEvent::MouseButtonRelease, start + QPointF(0, 300));
    QCoreApplication::processEvents();
    stall.stop();
    const long memoryAfter = residentKiB();
    std::printf("drag of %d steps: longest event-loop stall %lld ms, worst move-and-paint %.1f ms\n", steps,
                stall.longest, ms(worstStep));
    std::printf("memory over the drag: %ld KiB after 10 steps, %ld KiB at the end (%+ld KiB)\n", memoryBefore,
                memoryAfter, memoryAfter - memoryBefore);

    // Undo and redo: steps made as the editor makes them, each moving one object of the shown
    // page by one pixel; after every undo and redo the events run, so what it changed is painted.
    const int undoSteps = number("undo-steps");
    // Steps go through the editor's own edit path, so each one lands on the magazine's undo stack.
    TPageEdits &edits = window.pageEditor().context().edits;
    TImageInfo *shown = window.magazine().page(0);
    const int objectCount = shown->embeddedInfos().Count();
    for (int i = 0; i < undoSteps; ++i) {
        // Handles cycle through the page's objects. With 60 objects and 1000 steps, the first 40
        // objects move 17 times and the others 16.
        const int handle = i % objectCount;
        // The box is read anew each step, so repeated moves of one object add up.
        const QRectF box = TSetGeometryCommand::GeometryOf(*shown->embeddedInfos().getEmbeddedInfo(handle));
        edits.setBox(shown, handle, box.translated(1, 0));
    }
    QUndoStack *history = window.magazine().undoStack();
    // All steps one after the other (the canvas and the panels follow each one), then the
    // events run once; or the events run after every step, so each change is painted.
    const auto timeSteps = [&](void (QUndoStack::*step)(), bool paintEach) {
        qint64 worst = 0;
        QElapsedTimer all, one;
        all.start();
        for (int i = 0; i < undoSteps; ++i) {
            one.start();
            (history->*step)();
            if (paintEach)
                QCoreApplication::processEvents();
            worst = std::max(worst, one.nsecsElapsed());
        }
        QCoreApplication::processEvents();
        return std::pair{ms(all.nsecsElapsed()), ms(worst)};
    };
    // Undoing every step and then redoing them all ends at the same state, so the painted pass
    // starts where the unpainted one did.
    for (const bool paintEach : {false, true}) {
        const auto [undoAll, undoWorst] = timeSteps(&QUndoStack::undo, paintEach);
        const auto [redoAll, redoWorst] = timeSteps(&QUndoStack::redo, paintEach);
        std::printf("undo of %d steps%s: %.1f ms (worst step %.2f ms); redo: %.1f ms (worst step %.2f ms)\n", undoSteps,
                    paintEach ? ", each painted" : "", undoAll, undoWorst, redoAll, redoWorst);
    }

    if (parser.isSet(QStringLiteral("screenshot")))
        window.grab().save(parser.value(QStringLiteral("screenshot")));
    window.magazine().setModified(false); // nothing to ask at the end of a benchmark
    return 0;
}
