#pragma once

#include <QString>

#include <memory>

class QWidget;

// The window start-up shows and runs until it closes.
std::unique_ptr<QWidget> createMainWindow();
// Opens file in the window once it is shown, as "Load magazine" or, for a package, "Import
// magazine" would (the desktop's "open with").
void openProjectAtStart(QWidget &window, const QString &file);
