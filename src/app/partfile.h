#pragma once

#include "app/scratch.h"

#include <QString>

#include <memory>

// A file made beside its destination under a name that carries this process's stamp
// (".NAME.quirell-<pid>-<start>-XXXXXX.part"), owner-only from its first byte, and moved over
// the destination only when complete. A kill leaves at most such a file, which the next part
// file in that folder removes because its owner is gone.
class TPartFile {
public:
    // Creates the part file beside destination (O_EXCL, mode 0600) after removing the part
    // files of ended processes there. isValid() says whether it worked.
    explicit TPartFile(const QString &destination);
    // Removes the part file unless it was placed.
    ~TPartFile();
    TPartFile(const TPartFile &) = delete;
    TPartFile &operator=(const TPartFile &) = delete;

    [[nodiscard]] bool isValid() const { return fHandle >= 0 || fClosed; }
    // The system's words for why creating or placing failed.
    QString errorString() const { return fError; }
    // The system error number behind errorString().
    int errorCode() const { return fErrorCode; }
    QString path() const { return fPath; }
    QString destination() const { return fDestination; }
    // The open file, for writing; -1 once closed.
    int handle() const { return fHandle; }
    // Closes the handle, for a program that writes the part file by its name.
    void closeHandle();

    // Flushes the part file to the disk, gives it mode, and renames it over the destination
    // (a link there is replaced, not followed). False with errorString() on failure; the part
    // file is then removed and the destination is as it was.
    [[nodiscard]] bool place(unsigned mode);
    // Removes the part file now.
    void discard();

private:
    bool fail(int error);

    QString fDestination;
    QString fPath;
    QString fError;
    int fErrorCode = 0;
    int fHandle = -1;
    bool fClosed = false;
    std::unique_ptr<TScratchGuard> fGuard;
};

// The mode a new version of destination gets: the present file's mode when there is one,
// else what the process's umask leaves of 0666.
unsigned DefaultFileMode(const QString &destination);

// Removes the part files (and the temporary files made from their names) directly in folder
// whose owner process has ended. Nothing else in the folder is touched. Returns how many went.
int RemoveStalePartFiles(const QString &folder);
