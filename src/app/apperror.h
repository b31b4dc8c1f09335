#pragma once

#include <QString>
#include <stdexcept>

// A failure inside an operation. Its text is a (formatted) catalogue message,
// optionally followed by the last lines an outside program printed.
class TAppError : public std::runtime_error {
public:
    explicit TAppError(const QString &text) : std::runtime_error(text.toStdString()), fText(text) {}
    const QString &text() const noexcept { return fText; }

private:
    QString fText;
};
