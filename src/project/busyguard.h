#pragma once

#include "project/magazine.h"

// The magazine is busy for the lifetime of the guard, whatever happens: the commands that would
// swap it stay off.
class TBusyGuard {
public:
    explicit TBusyGuard(TMagazine &magazine) : fMagazine(magazine) { fMagazine.setBusy(true); }
    ~TBusyGuard() { fMagazine.setBusy(false); }
    TBusyGuard(const TBusyGuard &) = delete;
    TBusyGuard &operator=(const TBusyGuard &) = delete;

private:
    TMagazine &fMagazine;
};
