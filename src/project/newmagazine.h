#pragma once

#include <QString>

struct TProjectSettings;

// The name a magazine has until the user gives it one.
extern const QString NewMagazineName;

// The values a new magazine starts with, the same for the window's "New magazine" and the
// command line's new projects, so that a new project builds as it is: the name, the package
// prefix and a newly generated package name, version 1 "1.0" and the program's default cover.
// Icons are left as they are: a blank icon builds with the reader template's own. Nothing is saved.
void SetNewMagazineDefaults(TProjectSettings &settings);
