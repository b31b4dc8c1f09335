#pragma once

#include <QString>

#include <functional>

class TImageInfo;

// A project can hold values no reader shows: an object off its page or of negative size, an
// opacity of 2147483647 percent, a link to page 999999. The build's copy of a page gets
// values the reader can show, and each change is told to warn, naming page and object.
// pageNumber counts from 1; pageCount is the magazine's.
void ClampToWhatTheReaderShows(TImageInfo &built, int pageNumber, int pageCount,
                               const std::function<void(const QString &)> &warn);
