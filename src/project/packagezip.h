#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// One entry of an archive being written: a file on disk, or bytes in memory when
// sourcePath is empty.
struct TZipEntrySource {
    QString name;
    QString sourcePath;
    QByteArray data;
};

// How a job follows and stops an archive being written.
struct TZipWriteSteps {
    // Entries packed so far, of all: called while the archive is written out.
    std::function<void(int done, int total)> progress;
    // Polled while writing; once set, the write stops and throws TAppError(cancelledText).
    const std::atomic_bool *cancelled = nullptr;
    QString cancelledText;
    // Called when the archive is complete, just before it replaces zipPath; what it throws
    // discards the archive.
    std::function<void()> beforePlacing;
};

// Writes an archive of flat entries. The archive is built beside zipPath and moved into
// place only when complete, so a failure or a Cancel leaves an existing file as it was.
// Throws TAppError.
void WriteZipArchive(const QString &zipPath, const QList<TZipEntrySource> &entries, const TZipWriteSteps &steps = {});

// An entry of an archive that passed the checks: its file name and the size it claims.
struct TZipEntryInfo {
    qint64 index = 0;
    QString name;
    qint64 size = 0;
};

// Reads an archive someone else made. Opening checks the archive's consistency; entries()
// refuses links, encrypted entries, names with "..", a leading "/", a drive or a
// backslash, two entries with one file name, and sizes beyond the limits. Folder parts
// of a name are dropped and folder entries skipped. Extraction counts what it inflates
// and stops at the size each entry claims. Throws TAppError.
class TZipReader {
public:
    explicit TZipReader(const QString &zipPath);
    ~TZipReader();
    TZipReader(const TZipReader &) = delete;
    TZipReader &operator=(const TZipReader &) = delete;

    QList<TZipEntryInfo> entries(qint64 maxTotalBytes, int maxEntries) const;
    // Writes the entry as folder + entry.name (a new file).
    void extract(const TZipEntryInfo &entry, const QString &folder) const;

    // Why a raw entry name is refused, or empty when it is acceptable.
    static QString refusedNameReason(const QString &rawName);

private:
    [[noreturn]] void fail(const QString &reason) const;

    QString fPath;
    struct zip *fArchive = nullptr;
};
