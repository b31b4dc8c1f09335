#pragma once

#include <QByteArray>

// The line (from 1) of the first byte sequence in bytes that is not UTF-8, or 0 when all
// of it is. The XML reader reports such a fault at line 1 whatever its place.
int FirstNonUtf8Line(const QByteArray &bytes);

// True when an XML document in bytes is to be read as UTF-8: no byte order mark of UTF-16
// and no encoding other than UTF-8 declared.
bool IsUtf8Document(const QByteArray &bytes);
