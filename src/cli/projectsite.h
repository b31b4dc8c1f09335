#pragma once

#include <QString>

#include <atomic>

// Writes the reader web site (see publish/readersite.h) of a project file into folder, as the
// preview and the web export share it. Throws TAppError; warnings go to standard error.
// Gives the number of pages.
int WriteProjectSite(const QString &projectFile, const QString &folder, const std::atomic_bool &cancelled);
