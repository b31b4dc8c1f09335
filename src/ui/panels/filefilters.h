#pragma once

#include "import/pagesources.h" // ImageFileFilter, also the object pictures' filter

#include <QString>

// File dialog filters of the media objects and the page audio, in Qt's form.
extern const QString AudioFileFilter;
extern const QString VideoFileFilter;
extern const QString GifFileFilter;
