#pragma once

#include "app/partfile.h"

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <memory>

// A save: the bytes go to a part file beside the target (see TPartFile: stamped with this
// process, owner-only from the first byte), which is flushed to the disk and renamed over the
// target only by CommitSaveFile. Until then, and whenever anything fails, the target stays as
// it was; a kill leaves at most a part file that the next save in that folder removes.
// A target that is a link is saved through: the file it names is replaced.
class TSaveFile : public QIODevice {
public:
    explicit TSaveFile(const QString &target);
    ~TSaveFile() override;

    // The target as given.
    QString fileName() const { return fTarget; }
    // Keeps the saved file owner-only (else it gets the present file's mode, or the umask's).
    // Call before commit.
    void setOwnerOnly(bool ownerOnly) { fOwnerOnly = ownerOnly; }

    // Only WriteOnly (with Text or Truncate) is supported.
    bool open(OpenMode mode) override;
    // Closing without committing discards what was written.
    void close() override;
    bool isSequential() const override { return true; }
    // The part file's descriptor while open.
    int handle() const;
    QFileDevice::FileError error() const { return fError; }
    // Discards what was written; the target stays as it was.
    void cancelWriting();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend bool CommitSaveFile(TSaveFile &file, QString *reason);
    bool flushBuffer();
    bool commit();
    bool failWith(QFileDevice::FileError error, const QString &text);

    QString fTarget;
    bool fOwnerOnly = false;
    QFileDevice::FileError fError = QFileDevice::NoError;
    QByteArray fBuffer;
    std::unique_ptr<TPartFile> fPart;
};

// Writes out what the file holds and puts it in place of its target. False when any write, the
// flush to the disk or the rename failed: the target is then as it was, and *reason (when
// given) says why in plain words ("the disk is full" rather than "Unknown error").
[[nodiscard]] bool CommitSaveFile(TSaveFile &file, QString *reason = nullptr);

// Why writing path failed, in plain words: "the disk is full" when its disk has no room left,
// else the system's own words when there are any.
QString WriteFailureText(const QString &path, const QString &systemText);
