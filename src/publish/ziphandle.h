#pragma once

#include <zip.h>

#include <memory>

// An archive opened by libzip that is discarded unless the caller closed it (and released it).
struct TZipDiscarder {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipDiscarder>;
