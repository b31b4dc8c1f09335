#pragma once

#include <QString>

class QMainWindow;
class QSplitter;

// Window size, position and splitter between runs, kept in the data folder beside the
// settings (the settings file holds the project's values only).
QString WindowStateFile();
void RestoreWindowState(QMainWindow *window, QSplitter *splitter, const QString &file = WindowStateFile());
// Written to a temporary file and renamed, so a failed write keeps the previous state.
bool SaveWindowState(const QMainWindow *window, const QSplitter *splitter, const QString &file = WindowStateFile());
