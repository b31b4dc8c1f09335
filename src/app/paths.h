#pragma once

#include <QString>

// Path and file-name rules. Paths may use "/" or "\" (projects made on Windows still load).

// The part after the last "/" or "\".
QString FileNamePart(const QString &path);
// File name without folder and without its last extension: "C:\a\b.c.pdf" gives "b.c".
QString FileBaseName(const QString &path);
// Lower-cased extension with its dot, or empty when the name has none.
QString FileExtension(const QString &path);

// Extensions the picture reader takes, and the few a web view shows.
extern const QString ImageExtensions;
extern const QString WebImageExtensions;

// True when the extension (dot included) occurs anywhere in ImageExtensions; ".jp" therefore counts.
bool IsImageFile(const QString &path);
bool IsWebImage(const QString &path);

// Characters refused in file names, and the subset refused in folder paths.
extern const QString InvalidFileNameChars;
extern const QString InvalidFolderChars;
QString RemoveInvalidFileNameChars(const QString &text);

// Placeholder pictures beside the program, drawn for video objects.
QString VideoPlaceholderImage();
QString PlayButtonImage();
