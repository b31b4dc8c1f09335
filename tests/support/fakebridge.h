#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program folder whose Tools/adb is the stand-in bridge, made the program folder for the
// test's lifetime. The scenario files hold what the bridge prints for each command.
class TFakeBridge {
public:
    TFakeBridge();
    ~TFakeBridge();

    QString programFolder() const;
    QString scenarioFile(const QString &name) const;
    // What the bridge prints for a command ("devices.txt", "install.txt", …) and its exit code.
    void answer(const QString &file, const QString &text, int exitCode = 0);
    void answerProperties(const QString &serial, const QString &text);
    // The argument lists the bridge was called with, one per call.
    QStringList calls() const;

private:
    QTemporaryDir fDir;
    QByteArray fPreviousProgramDir;
};

// The lines a real bridge prints for "devices", each given as "SERIAL\tSTATE".
QString DevicesOutput(const QStringList &lines);
// "[key]: [value]" lines as "shell getprop" prints them.
QString PropertiesOutput(const QString &brand, const QString &model, const QString &release);
