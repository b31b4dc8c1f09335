#pragma once

#include <QString>
#include <QStringList>

class QObject;

// Window texts from "Language/<file>.lng" beside the program (UTF-16 LE). Each line is
// "control.property=value", "window.property=value" or "property=value"; controls are found
// by object name and properties by Qt property name, both ignoring case. Besides the Qt
// properties, "items" (combo boxes, list widgets), "headerLabels" (tree and table widgets),
// "lines" (plain-text edits) and "tabText" (a page of a tab widget) are understood.

// Applies the window's text file; an empty fileName means the file of the window's class.
// Throws TAppError when an integer property gets a value that is not an integer; the lines
// after it are then not applied.
bool LocalizeForm(QObject *form, const QString &fileName = {});

// Sets one property of component from its text form. Unknown properties and kinds are ignored.
void SetLocalizedProperty(QObject *component, const QString &propertyName, const QString &value);

// The text file name of a window class ("TfrmMain" -> "uMain.lng"); empty when it has none.
QString LocalizationFileName(const char *className);

// The lines of a UTF-16 LE text file (byte order mark skipped; CR LF, LF or CR end a line).
QStringList ReadUtf16Lines(const QString &path);
