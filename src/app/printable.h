#pragma once

#include <QString>

// A text from outside (an entry name, a value from a file) made fit for a message line:
// control and direction characters shown as "\xNN" / "\uNNNN", so a name cannot split or
// reorder the line, and cut to maxLength characters with "..." after the cut.
QString PrintableText(const QString &text, int maxLength = 200);
