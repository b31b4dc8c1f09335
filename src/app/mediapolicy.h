#pragma once

#include <QString>

// What a package or an APK may carry. A project can name any path, and a project from
// someone else is hostile: only regular files go out, never the system's live files
// (/proc, /sys, /dev, also when reached through a link), and a picture must be a picture.

// Why path may not be packed, or empty when it may (or does not exist): it must be a regular
// file, and neither the path nor where its links lead may lie under /proc, /sys or /dev.
QString MediaRefusal(const QString &path);

// True when the picture reader recognises path's content as a picture with a size.
bool IsDecodablePicture(const QString &path);

// True when path (cleaned, links not followed) lies inside folder.
bool IsInsideFolder(const QString &path, const QString &folder);
