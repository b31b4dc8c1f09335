#pragma once

#include "model/imageinfo.h"

#include <QString>

#include <memory>

// Page objects for build tests, with geometry in pixels of a page shown width x height.
std::unique_ptr<TLinkEmbeddedInfo> MakeLink(double left, double top, double width, double height, double pageWidth,
                                            double pageHeight, TEmbeddedLinkType type, const QString &dest);
void SetGeometry(TEmbeddedInfo &info, double left, double top, double width, double height, double pageWidth,
                 double pageHeight);

// Writes a picture of the given size and colour (format from the file's extension).
bool WritePicture(const QString &path, int width, int height, Qt::GlobalColor color);
// Writes bytes into a file, creating its folder.
bool WriteBytes(const QString &path, const QByteArray &bytes);
