#pragma once

#include <QString>

#include <optional>

// Password options of quirell-cli, in the forms of the Android signing tools:
//   env:NAME   the value of environment variable NAME
//   file:PATH  the first line of the file
//   stdin      the next line of standard input (several options may each take a line)
//   pass:TEXT  the text itself (visible to every user of the machine while the program runs)
// Throws TAppError for an unknown form or a source that cannot be read.
QString ReadPasswordOption(const QString &option, const QString &value);

// The password given by the option, or, when it was not given, asked for on the terminal
// without echo (twice when confirm is set). Throws TAppError when there is no terminal.
QString PasswordFromOption(const QString &option, const std::optional<QString> &value, const QString &prompt,
                           bool confirm = false);

// Asks on the controlling terminal without echoing what is typed.
QString PromptPassword(const QString &prompt);
