/*
 * Reads passwords for the commands either from an option value in one of four forms or typed on
 * the controlling terminal with echo off. ReadPasswordOption decodes the forms, PromptPassword
 * asks on /dev/tty, and PasswordFromOption chooses between them, asking twice when confirmation is
 * wanted. Every failure is a TAppError naming the option or prompt.
 */
#include "cli/passwordoption.h"

#include "app/apperror.h"

#include <QFile>

#include <iostream>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Strips any run of trailing CR and LF characters; for example "abc\r\n" becomes "abc".
QString withoutLineEnd(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// Keeps only the text before the first LF; with no LF the whole buffer is used.
QString firstLine(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return withoutLineEnd(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
}

// Closes the terminal and switches echo back on whatever way the prompt ends.
class TTerminalGuard {
public:
    explicit TTerminalGuard(int fd) : fFd(fd) {}
    // Restores the saved terminal settings only if echoOff succeeded, then closes the descriptor
    // it owns. Both happen on return and on exception.
    ~TTerminalGuard()
    {
        if (fEchoOff)
            tcsetattr(fFd, TCSAFLUSH, &fSaved);
        close(fFd);
    }
    // If the settings cannot be read, echo stays on and the destructor has nothing to restore.
    void echoOff()
    {
        if (tcgetattr(fFd, &fSaved) != 0)
            return;
        termios silent = fSaved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        fEchoOff = tcsetattr(fFd, TCSAFLUSH, &silent) == 0;
    }

private:
    int fFd;
    termios fSaved{};
    bool fEchoOff = false;
};

// write may take fewer bytes than asked, so it loops on the remainder; on an error or a zero
// return it stops without reporting.
void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}
} // namespace

// Checks the forms in this order: pass:, env:, file:, the exact word stdin. Anything else throws.
// Example: "pass:abc" gives "abc", and "env:" with no name is refused. A variable that is set but
// empty gives an empty password.
QString ReadPasswordOption(const QString &option, const QString &value)
{
    if (value.startsWith(QLatin1String("pass:")))
        return value.mid(5);
    if (value.startsWith(QLatin1String("env:"))) {
        const QString name = value.mid(4);
        if (name.isEmpty() || !qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            throw TAppError(QStringLiteral("%1: environment variable \"%2\" is not set.").arg(option, name));
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    }
    if (value.startsWith(QLatin1String("file:"))) {
        QFile file(value.mid(5));
        if (!file.open(QIODevice::ReadOnly))
            throw TAppError(
                QStringLiteral("%1: cannot read \"%2\": %3").arg(option, file.fileName(), file.errorString()));
        // Reads only the first line of the file, without its line ending; an empty file gives an
        // empty password.
        return firstLine(file.readLine());
    }
    if (value == QLatin1String("stdin")) {
        // Each use takes the next line of stdin, so two options both given as stdin read
        // consecutive lines.
        std::string line;
        if (!std::getline(std::cin, line))
            throw TAppError(QStringLiteral("%1: no line left on standard input.").arg(option));
        return withoutLineEnd(QString::fromStdString(line));
    }
    throw TAppError(QStringLiteral("%1: give the password as env:NAME, file:PATH, stdin or pass:TEXT.").arg(option));
}

QString PromptPassword(const QString &prompt)
{
    // Opening /dev/tty rather than stdin lets the prompt work while stdin is piped. O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw TAppError(
            QStringLiteral("%1 There is no terminal to ask on; give the password as an option.").arg(prompt));
    TTerminalGuard terminal(fd);
    writeAll(fd, prompt.toLocal8Bit() + ' ');
    // Echo is switched off only after the prompt is written, so the prompt itself still shows.
    terminal.echoOff();
    QByteArray typed;
    char c = 0;
    // Reads one byte at a time until LF, end of input or error. The Enter key is not echoed, so a
    // newline is written afterwards.
    while (read(fd, &c, 1) == 1 && c != '\n')
        typed.append(c);
    writeAll(fd, "\n");
    // Decoded with the local 8-bit encoding; a trailing CR, as from some terminals, is stripped.
    return withoutLineEnd(QString::fromLocal8Bit(typed));
}

// A given value is used as it stands, without confirmation; confirm applies only to typed
// passwords, and the second prompt must match exactly.
QString PasswordFromOption(const QString &option, const std::optional<QString> &value, const QString &prompt,
                           bool confirm)
{
    if (value)
        return ReadPasswordOption(option, *value);
    const QString password = PromptPassword(prompt);
    if (confirm && PromptPassword(QStringLiteral("Again:")) != password)
        throw TAppError(QStringLiteral("%1: the two passwords differ.").arg(option));
    return password;
}
