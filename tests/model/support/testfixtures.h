#pragma once

// Small generated fixtures and an isolated environment for the model and project tests.

#include "app/messages.h"
#include "model/objectmessages.h"
#include "project/packagemessages.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace fixtures {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

inline QString writePng(const QString &path, int width = 8, int height = 6, QColor color = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

// Qt reads GIFs but cannot write them, so this writes one by hand: a 4-colour palette and
// LZW data kept at 3-bit codes by a clear code before every two pixels. Frame i is filled
// with palette colour i % 4.
inline QString writeGif(const QString &path, int frames, int width = 4, int height = 4)
{
    QByteArray gif("GIF89a");
    auto word = [&](int v) { gif.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    word(width);
    word(height);
    gif.append(char(0xF1)).append('\0').append('\0'); // global table of 4 colours
    const unsigned char palette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    gif.append(reinterpret_cast<const char *>(palette), 12);
    for (int f = 0; f < frames; ++f) {
        gif.append("\x21\xF9\x04\x00", 4);
        word(10);
        gif.append('\0').append('\0');
        gif.append(char(0x2C));
        word(0);
        word(0);
        word(width);
        word(height);
        gif.append('\0');
        gif.append(char(2)); // minimum code size: clear 4, end 5, 3-bit codes
        QList<int> codes;
        const int pixels = width * height;
        for (int p = 0; p < pixels; ++p) {
            if (p % 2 == 0)
                codes.append(4);
            codes.append(f % 4);
        }
        codes.append(5);
        QByteArray data;
        quint32 buffer = 0;
        int bits = 0;
        for (int code : codes) {
            buffer |= quint32(code) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(buffer & 0xff));
                buffer >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0)
            data.append(char(buffer & 0xff));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append('\0');
    }
    gif.append(char(0x3B));
    writeFile(path, gif);
    return path;
}

// Points home, documents, temporary and program folders into one temporary folder, and
// fills the catalogue entries the model and package use when the catalogue lacks them.
class TSandbox {
public:
    TSandbox()
    {
        const QString root = fRoot.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("home"));
        QDir().mkpath(root + QStringLiteral("tmp"));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("home/.config")));
        qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("tmp")));
        qputenv("QUIRELL_PROGRAM_DIR", QFile::encodeName(root + QStringLiteral("program")));
        writePng(root + QStringLiteral("program/Resources/playButton.png"), 30, 30, QColor(0, 0, 255, 128));
        writePng(root + QStringLiteral("program/Resources/videoPlayer.bmp"), 16, 16, Qt::gray);

        const QString catalogue = QStringLiteral(QUIRELL_SOURCE_DIR "/resources/Language/English.lng");
        LoadMessages(Messages, MessageCount - 1, catalogue, QStringLiteral("Strings"));
        fillIfEmpty(PackageMessages::Exported, "The package %s was exported.");
        fillIfEmpty(PackageMessages::PackageExists, "%s exists. Replace it?");
        fillIfEmpty(PackageMessages::FolderExists, "The folder %s exists. Replace it?");
        fillIfEmpty(PackageMessages::Imported, "The package was imported into %s.");
        fillIfEmpty(ObjectMessages::DefaultText, "Text");
    }

    QString path(const QString &relative = {}) const { return fRoot.path() + QLatin1Char('/') + relative; }
    QString dataFolder() const { return path(QStringLiteral("home/Documents/varnu/Quirell/")); }
    QString tempWorkFolder() const { return path(QStringLiteral("tmp/varnu/Quirell/")); }

private:
    static void fillIfEmpty(int n, const char *text)
    {
        if (Messages.value(n).isEmpty())
            Messages[n] = QString::fromLatin1(text);
    }

    QTemporaryDir fRoot;
};

// A mono 16-bit PCM WAV file of a 440 Hz tone, milliseconds long: a real sound a player opens.
inline QString writeWav(const QString &path, int milliseconds)
{
    constexpr int Rate = 8000;
    const int samples = Rate * milliseconds / 1000;
    QByteArray wav;
    const auto number = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.append(char((value >> (8 * i)) & 0xff));
    };
    wav.append("RIFF");
    number(36 + samples * 2, 4);
    wav.append("WAVEfmt ");
    number(16, 4);
    number(1, 2); // PCM
    number(1, 2); // mono
    number(Rate, 4);
    number(Rate * 2, 4);
    number(2, 2);
    number(16, 2);
    wav.append("data");
    number(samples * 2, 4);
    for (int i = 0; i < samples; ++i)
        number(quint16(qint16(8000 * std::sin(2 * M_PI * 440 * i / Rate))), 2);
    writeFile(path, wav);
    return path;
}

} // namespace fixtures
