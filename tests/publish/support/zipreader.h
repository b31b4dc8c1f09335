#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Reads back an archive the build wrote: each entry's compression method (ZIP_CM_*) and content.
struct TZipEntries {
    bool ok = false;
    QMap<QString, int> methods;
    QMap<QString, QByteArray> contents;
};
TZipEntries ReadZip(const QString &path);
