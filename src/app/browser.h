#pragma once

#include <QUrl>

// Opens an address in the system's web browser: through the desktop services in the windowed
// program, through the desktop's opener (xdg-open) where there is no GUI application object,
// as in the command line. False when it could not be started.
bool OpenInBrowser(const QUrl &url);
