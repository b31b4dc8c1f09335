/*
 * Writes and reads magazine packages as ZIP archives through libzip. WriteZipArchive builds a new
 * archive in a part file beside the target and adds each entry from a file or from a memory
 * buffer. libzip does the real packing inside zip_close, where TFollowWriting's callbacks report
 * progress and poll the cancel flag, and only a complete archive is placed over the target.
 * TZipReader opens an archive with a consistency check, entries() screens every entry and returns
 * the accepted ones, and extract() inflates one accepted entry into a new file while counting its
 * bytes against the size it claims. Each failure becomes a TAppError naming the package.
 */
#include "project/packagezip.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/paths.h"
#include "app/printable.h"
#include "app/partfile.h"
#include "app/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <zip.h>

#include <sys/stat.h>

namespace {
// Only four codes get words of their own; any other code is loaded into a zip_error_t just to
// fetch libzip's text, which is released again before returning.
QString zipErrorText(int code)
{
    // libzip's own words name its internals; these say what it means for the package.
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("it is not a magazine package (not a ZIP archive)");
    case ZIP_ER_INCONS:
        return QStringLiteral("it is damaged: its table of contents does not match its entries");
    case ZIP_ER_NOENT:
        return QStringLiteral("the file does not exist");
    case ZIP_ER_EXISTS:
        return QStringLiteral("a file of that name is in the way");
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Pictures, sounds, videos and PDFs are compressed already; deflating them again only costs time.
bool isCompressedMedia(const QString &name)
{
    // Built once, on the first call; the lookup key is the extension as FileExtension returns it.
    static const QSet<QString> stored{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".gif"), QStringLiteral(".mp3"),  QStringLiteral(".mp4"),
                                      QStringLiteral(".3gp"), QStringLiteral(".wma"),  QStringLiteral(".pdf")};
    return stored.contains(FileExtension(name));
}

void failWrite(const QString &zipPath, const QString &reason)
{
    throw TAppError(QStringLiteral("The package \"%1\" cannot be written: %2").arg(zipPath, reason));
}

// libzip writes the entries out only when the archive is closed: it reports how far it is and
// asks whether to go on through callbacks, which find the steps here. It lives until the
// archive is closed or discarded.
struct TFollowWriting {
    // A reference: the steps must stay alive until the archive is closed or discarded, which holds
    // because WriteZipArchive takes them by reference and finishes with the archive before it
    // returns.
    const TZipWriteSteps &steps;
    // The total number of entries, used to turn libzip's fraction into an entry count.
    int entryCount;

    void attachTo(zip_t *archive)
    {
        // Callbacks are registered only for the steps given, and 0.001 asks libzip to report at
        // each thousandth of progress. The state pointer is this object, so it must keep its
        // address until the archive is closed or discarded.
        if (steps.progress)
            zip_register_progress_callback_with_state(
                archive, 0.001,
                [](zip_t *, double fraction, void *state) {
                    const auto *self = static_cast<TFollowWriting *>(state);
                    // A fraction of 0.5 with 40 entries reports 20 of 40; the count is truncated,
                    // so all 40 show only when the fraction reaches 1.
                    self->steps.progress(int(fraction * self->entryCount), self->entryCount);
                },
                nullptr, this);
        if (steps.cancelled)
            zip_register_cancel_callback_with_state(
                archive,
                [](zip_t *, void *state) {
                    // A nonzero return makes libzip abort the close; WriteZipArchive then reads
                    // the flag again to tell a Cancel from other failures.
                    return static_cast<TFollowWriting *>(state)->steps.cancelled->load() ? 1 : 0;
                },
                nullptr, this);
    }
};
} // namespace

void WriteZipArchive(const QString &zipPath, const QList<TZipEntrySource> &entries, const TZipWriteSteps &steps)
{
    // Refused before any part file exists, so nothing is left behind.
    if (!IsReplaceableFile(zipPath))
        failWrite(zipPath, QStringLiteral("it is not a regular file."));
    // Built in a part file beside the package (libzip's own temporary file adds to its name),
    // which a kill leaves for the next run to remove, and renamed over the package when
    // complete, which replaces a link rather than what it points to.
    TPartFile partFile(zipPath);
    if (!partFile.isValid())
        failWrite(zipPath, partFile.errorString());
    // From here on only the part file's path is used: libzip opens the file itself with
    // ZIP_TRUNCATE, so this handle is closed first.
    partFile.closeHandle();
    const QString part = partFile.path();
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        failWrite(zipPath, zipErrorText(code));
    // follow lives in this frame until the function returns, past zip_close or zip_discard, as the
    // registered callbacks need.
    TFollowWriting follow{steps, int(entries.size())};
    follow.attachTo(archive);
    // Every failure after the open goes through here: zip_discard drops the archive and the
    // entries added so far without writing them, then the TAppError is thrown.
    auto discard = [&](const QString &reason) {
        zip_discard(archive);
        failWrite(zipPath, reason);
    };
    for (const TZipEntrySource &entry : entries) {
        zip_source_t *source = nullptr;
        if (entry.sourcePath.isEmpty()) {
            // The buffer outlives zip_close: entries is held by the caller until we return.
            source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        } else {
            // Checked up front so that the message names the missing source path.
            if (!QFileInfo(entry.sourcePath).isFile())
                discard(QStringLiteral("%1 does not exist").arg(entry.sourcePath));
            // A start of 0 and a length of -1 take the whole file.
            source = zip_source_file(archive, QFile::encodeName(entry.sourcePath).constData(), 0, -1);
        }
        if (!source)
            discard(QString::fromUtf8(zip_strerror(archive)));
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // When zip_file_add fails, the source still belongs to the caller and must be freed here;
        // on success the archive owns it.
        if (index < 0) {
            zip_source_free(source);
            discard(QString::fromUtf8(zip_strerror(archive)));
        }
        // Media that are already compressed are stored as they are; every other entry is deflated.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 isCompressedMedia(entry.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // zip_close does all the packing; when it fails the archive stays open and has to be
    // discarded.
    if (zip_close(archive) != 0) {
        // A set cancel flag means the failure came from the cancel callback, so the caller's
        // cancelledText is thrown instead of libzip's reason.
        if (steps.cancelled && *steps.cancelled) {
            zip_discard(archive);
            throw TAppError(steps.cancelledText);
        }
        discard(QString::fromUtf8(zip_strerror(archive)));
    }
    if (steps.beforePlacing)
        steps.beforePlacing(); // the part file goes with what it throws
    // place moves the part file over zipPath with the mode that DefaultFileMode gives for zipPath.
    if (!partFile.place(DefaultFileMode(zipPath)))
        failWrite(zipPath, WriteFailureText(zipPath, partFile.errorString()));
}

TZipReader::TZipReader(const QString &zipPath) : fPath(zipPath)
{
    int code = 0;
    // ZIP_RDONLY never writes back; ZIP_CHECKCONS makes libzip compare the central directory with
    // the entries, failing with ZIP_ER_INCONS, which is reported as damage.
    fArchive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!fArchive)
        fail(zipErrorText(code));
}

TZipReader::~TZipReader()
{
    // zip_discard rather than zip_close, because a read-only archive has nothing to write back.
    if (fArchive)
        zip_discard(fArchive);
}

void TZipReader::fail(const QString &reason) const
{
    throw TAppError(QStringLiteral("The package \"%1\" cannot be read: %2").arg(fPath, reason));
}

// The checks run in order and the first match gives the reason: "..\a" is refused for its
// backslash, and "C:x" for naming a drive.
QString TZipReader::refusedNameReason(const QString &rawName)
{
    if (rawName.isEmpty())
        return QStringLiteral("an entry has no name");
    if (rawName.contains(QLatin1Char('\\')))
        return QStringLiteral("the entry name \"%1\" contains a backslash").arg(PrintableText(rawName));
    if (rawName.startsWith(QLatin1Char('/')))
        return QStringLiteral("the entry name \"%1\" is an absolute path").arg(PrintableText(rawName));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(rawName).hasMatch())
        return QStringLiteral("the entry name \"%1\" names a drive").arg(PrintableText(rawName));
    // Only a whole part equal to ".." is refused, so "a/..b" passes and "a/../b" does not.
    for (const QString &part : rawName.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return QStringLiteral("the entry name \"%1\" leads out of its folder").arg(PrintableText(rawName));
    // Characters below 0x20 include NUL, tab and newline.
    for (QChar c : rawName)
        if (c.unicode() < 0x20)
            return QStringLiteral("the entry name \"%1\" contains control characters").arg(PrintableText(rawName));
    return {};
}

QList<TZipEntryInfo> TZipReader::entries(qint64 maxTotalBytes, int maxEntries) const
{
    const zip_int64_t count = zip_get_num_entries(fArchive, 0);
    // A negative count from libzip is refused in the same way as too many entries.
    if (count < 0 || count > maxEntries)
        fail(QStringLiteral("it holds more than %1 entries").arg(maxEntries));
    QList<TZipEntryInfo> result;
    QSet<QString> names;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // ZIP_FL_ENC_GUESS lets libzip decode names that lack the UTF-8 flag, and the name comes
        // back as UTF-8 either way.
        if (zip_stat_index(fArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0)
            fail(QString::fromUtf8(zip_strerror(fArchive)));
        const QString rawName = QString::fromUtf8(stat.name);
        const QString reason = refusedNameReason(rawName);
        if (!reason.isEmpty())
            fail(reason);

        // The upper 16 bits of Unix external attributes hold the file mode, and S_ISLNK on them
        // finds a symbolic link. Entries made on other systems, or whose attributes cannot be
        // read, pass this check.
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(fArchive, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xffff))
            fail(QStringLiteral("the entry \"%1\" is a link").arg(PrintableText(rawName)));
        // Encryption is tested only when libzip marks the method as known.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            fail(QStringLiteral("the entry \"%1\" is encrypted").arg(PrintableText(rawName)));
        // A folder entry has already passed the name, link and encryption checks above before it
        // is skipped.
        if (rawName.endsWith(QLatin1Char('/')))
            continue; // a folder: the package is flat

        // Only the part after the last separator is kept, so "img/a.png" unpacks as "a.png"; that
        // is why two entries in different folders with one file name clash below.
        const QString name = FileNamePart(rawName);
        if (name.isEmpty() || name == QLatin1String("."))
            fail(QStringLiteral("the entry name \"%1\" has no file name").arg(PrintableText(rawName)));
        if (names.contains(name))
            fail(QStringLiteral("two entries are named \"%1\"").arg(PrintableText(name)));
        names.insert(name);

        // A size that libzip does not report counts as -1 and is refused.
        const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : -1;
        // Compared as size > max - total rather than total + size > max, so the sum cannot
        // overflow: with a limit of 100 and a total of 70, a 31-byte entry fails and a 30-byte one
        // passes.
        if (size < 0 || size > maxTotalBytes - total)
            fail(QStringLiteral("its entries would unpack to more than %1 bytes").arg(maxTotalBytes));
        total += size;
        // index keeps the archive's own numbering, which skipped folders leave with gaps.
        result.append({qint64(i), name, size});
    }
    return result;
}

void TZipReader::extract(const TZipEntryInfo &entry, const QString &folder) const
{
    // The index must come from entries() of this same reader.
    zip_file_t *in = zip_fopen_index(fArchive, zip_uint64_t(entry.index), 0);
    if (!in)
        fail(QString::fromUtf8(zip_strerror(fArchive)));
    // Closes the entry on every way out, including the throws of fail.
    auto closeIn = qScopeGuard([&] { zip_fclose(in); });

    QFile out(QDir(folder).filePath(entry.name));
    // NewOnly fails when the file already exists, so extraction never overwrites anything in
    // folder.
    if (!out.open(QIODevice::NewOnly))
        fail(QStringLiteral("%1 cannot be created: %2").arg(out.fileName(), out.errorString()));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        // Ask for one byte more than the entry may still hold, to notice an entry that lies.
        const qint64 wanted = std::min<qint64>(buffer.size(), entry.size - written + 1);
        const zip_int64_t got = zip_fread(in, buffer.data(), zip_uint64_t(wanted));
        if (got < 0)
            fail(QStringLiteral("the entry \"%1\" is damaged: %2")
                     .arg(entry.name, QString::fromUtf8(zip_file_strerror(in))));
        if (got == 0)
            break;
        // Stops at the claimed size, so inflating never writes more than entries() counted against
        // the limits.
        if (written + got > entry.size)
            fail(QStringLiteral("the entry \"%1\" unpacks to more than the %2 bytes it claims")
                     .arg(entry.name)
                     .arg(entry.size));
        if (out.write(buffer.constData(), got) != got)
            fail(QStringLiteral("%1 cannot be written: %2").arg(out.fileName(), out.errorString()));
        written += got;
    }
    // A short entry is refused as well, so the unpacked size matches what entries() reported and
    // RequireFreeSpace counted.
    if (written != entry.size)
        fail(QStringLiteral("the entry \"%1\" is shorter than it claims").arg(entry.name));
    // flush pushes Qt's buffer to the file; out is closed when it goes out of scope.
    if (!out.flush())
        fail(QStringLiteral("%1 cannot be written: %2").arg(out.fileName(), out.errorString()));
}
