/*
 * Makes a built page's objects displayable. For each existing object it clamps the box into its
 * parent size, the transparency value into 0..100, and numeric page links into 1..pageCount. Each
 * corrected value is written back and reported through warn with the page and the 1-based object
 * number.
 */
#include "publish/objectbounds.h"

#include "model/imageinfo.h"

#include <algorithm>

namespace {
// Keeps the span [start, start + size] inside [0, whole]; a page of no size keeps all.
bool clampSpan(double &start, double &size, double whole)
{
    const double oldStart = start;
    const double oldSize = size;
    // For example, start -20 and size 50 on a whole of 100 keeps size 50 and moves start to 0, and
    // min(50, 100) leaves the size at 50. Start 90 and size 30 keeps the start and cuts the size
    // to 10.
    size = std::max(0.0, size);
    if (whole > 0) {
        start = std::clamp(start, 0.0, whole);
        size = std::min(size, whole - start);
    }
    // Comparing against the originals tells the caller whether there is anything to warn about.
    return start != oldStart || size != oldSize;
}
} // namespace

void ClampToWhatTheReaderShows(TImageInfo &built, int pageNumber, int pageCount,
                               const std::function<void(const QString &)> &warn)
{
    TEmbeddedInfos &objects = built.embeddedInfos();
    for (int index = 0; index < objects.Count(); ++index) {
        if (!objects.Exists(index))
            continue; // deleted: never shown
        TEmbeddedInfo &object = *objects.get<TEmbeddedInfo>(index);
        const QString where = QStringLiteral("Page %1, object %2: ").arg(pageNumber).arg(index + 1);
        double left = object.left(), width = object.width(), top = object.top(), height = object.height();
        const bool moved =
            clampSpan(left, width, object.parent_width()) | clampSpan(top, height, object.parent_height());
        if (moved) {
            object.setLeft(left);
            object.setWidth(width);
            object.setTop(top);
            object.setHeight(height);
            warn(where + QStringLiteral("its place lay outside the page and was brought inside."));
        }
        // For example, 150 becomes 100 and -5 becomes 0, each with a warning that names both
        // values.
        if (const int opacity = std::clamp(object.transparency(), 0, 100); opacity != object.transparency()) {
            warn(where + QStringLiteral("its opacity %1 was set to %2.").arg(object.transparency()).arg(opacity));
            object.setTransparency(opacity);
        }
        if (objects.getEmbeddedType(index) != et_Link)
            continue;
        auto &link = static_cast<TLinkEmbeddedInfo &>(object);
        bool number = false;
        // Destinations that do not parse as a number are left as they are.
        const qlonglong target = link.linkDest().trimmed().toLongLong(&number);
        if (link.linkType() == elk_page && number && (target < 1 || target > pageCount)) {
            // max(1, pageCount) keeps the range valid when pageCount is 0. A target of 0 becomes
            // 1, and 999999 in a 12-page magazine becomes 12.
            const int kept = int(std::clamp<qlonglong>(target, 1, std::max(1, pageCount)));
            warn(where
                 + QStringLiteral("its link to page %1 leads to page %2, the magazine has %3 pages.")
                       .arg(target)
                       .arg(kept)
                       .arg(pageCount));
            link.setLinkDest(QString::number(kept));
        }
    }
}
