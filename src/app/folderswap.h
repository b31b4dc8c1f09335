#pragma once

#include <QString>

// Puts the folder source in the place of target in one step where the file system allows
// (an atomic exchange), otherwise by two renames with the old folder set aside under a name
// RemoveStaleScratch puts back after a kill. Afterwards source holds the old target (or
// nothing when there was none); the caller removes it. Throws TAppError; target is then
// unchanged.
void SwapFolderIn(const QString &source, const QString &target);
