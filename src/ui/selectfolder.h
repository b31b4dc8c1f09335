#pragma once

#include <QString>

#include <functional>

class QWidget;

// Shows the folder browser with the folder chosen last time during this run preselected.
// True and the chosen folder (no trailing separator) when confirmed; false and "" otherwise.
// Either way the result becomes the remembered folder, so cancelling forgets it.
// The value passed in folder is not a starting point; root is unused (empty at every use).
bool SelectFolder(const QString &title, const QString &root, QString &folder);

// The browser itself: returns the chosen folder or "" when cancelled. Tests put a script here.
using TFolderChooser = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
void SetFolderChooser(TFolderChooser chooser);
