#pragma once

#include <QString>

// Temporary files and folders carry the stamp of the process that made them
// ("quirell-<pid>-<start time>-"), so that what a killed run left behind can be told from
// what a running one still uses, and removed by the next run.

// This process's stamp.
QString ScratchStamp();
// folder + prefix + ScratchStamp() + "XXXXXX", a template for QTemporaryFile and QTemporaryDir.
QString ScratchTemplate(const QString &folder, const QString &prefix);

// True when name carries the stamp of a process that no longer runs.
bool IsStaleScratch(const QString &name);
// Removes the entries directly in folder whose stamp names an ended process (only those whose
// name starts with prefix, when one is given: for folders the user chose). A folder set aside
// while another took its place ("<prefix>aside-<stamp><name>", see AsideName) is put back when
// nothing took that place. Returns how many entries went.
int RemoveStaleScratch(const QString &folder, const QString &prefix = {});
// RemoveStaleScratch over the folders where this tool keeps its temporary work: the system's
// temporary folder, TempWorkFolder() and the data folder's "Magazines/".
void RemoveStaleScratchEverywhere();
// The name under which name is set aside during a swap: recognised by RemoveStaleScratch.
QString AsideName(const QString &name);

// Registers a path to delete when the process is stopped by a signal; the owner removes it
// in the normal way and the guard unregisters it when it goes.
class TScratchGuard {
public:
    explicit TScratchGuard(const QString &path);
    ~TScratchGuard();
    TScratchGuard(const TScratchGuard &) = delete;
    TScratchGuard &operator=(const TScratchGuard &) = delete;

private:
    QString fPath;
};

// Deletes every registered path now (files and folder trees). Safe from any thread.
void RemoveRegisteredScratch();
