#pragma once

#include <QString>
#include <QUrl>

// The one way the program opens something outside itself, for the windows and the command line
// (the core asks through its prompter instead).

// Opens an address in the system's web browser: through the desktop services in the windowed
// program, through the desktop's opener (xdg-open) where there is no GUI application object,
// as in the command line. False when it could not be started.
bool OpenInBrowser(const QUrl &url);

// Opens a web address, or a local file or folder, with the desktop's handler. A target with a
// scheme of two or more letters is an address ("C:" is a drive); anything else a local path.
bool OpenLink(const QString &target);
