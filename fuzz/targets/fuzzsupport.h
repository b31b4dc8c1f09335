#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every target needs before its first input: an application object on the offscreen
// platform, and HOME, the data folder and the program folder inside one private scratch folder,
// so nothing a target writes lands outside it.
void StartFuzzTarget(int *argc, char ***argv);

// The scratch folder (ends in "/").
QString Scratch();

// Writes the input to a file of the scratch folder and returns its path.
QString WriteInput(const QString &name, const uint8_t *data, size_t size);
