#pragma once

#include <QString>
#include <QStringList>

// Where an installed Ghostscript is. A location is a root folder whose "bin" subfolder holds
// the console program. Root folders are returned without trailing separator.

// The places the automatic search looks at; tests inject their own trees.
struct TGsSearchPlaces {
    QStringList pathFolders; // the folders of PATH, in order
    QStringList scanBases;   // folders holding a "gs" folder of versions, in order

    static TGsSearchPlaces system(); // PATH, then /usr/local, /opt, /usr
};

// Automatic search: the first "gs" on PATH whose folder is a "bin" folder gives the folder above
// it; otherwise the highest version found by ScanGhostscriptFolder over the scan bases.
// Empty when nothing is found.
[[nodiscard]] QString FindGhostscript(const TGsSearchPlaces &places = TGsSearchPlaces::system());

// base + "gs/" + the version folder with the highest number (gs10.00 beats gs9.05; names
// that are not numbers count as 0 and are never chosen), or empty.
[[nodiscard]] QString ScanGhostscriptFolder(const QString &base);

// Name of the console program in root + "/bin/": "gswin32c.exe", "gswin64c.exe" or "gs",
// in that order, or empty when none is there.
[[nodiscard]] QString GsExecutableIn(const QString &root);

// The Ghostscript root the conversion uses: the folder set by hand when gsPathType is not 0,
// otherwise the automatic search.
[[nodiscard]] QString GhostscriptRoot(int gsPathType, const QString &gsPath,
                                      const TGsSearchPlaces &places = TGsSearchPlaces::system());
