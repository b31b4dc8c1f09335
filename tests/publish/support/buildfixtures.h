#pragma once

#include <QString>

// What a build in a test needs: the program folder of the build tree, tmpFolder (made) as the
// temporary folder, its "cache" as the user's cache folder, the message catalogue and a Java runtime.
void PrepareBuildEnvironment(const QString &tmpFolder);
// A keystore at path with one key (alias: the file name without extension in lower case), key
// and keystore under password. True when it was made.
bool MakeBuildKeystore(const QString &path, const QString &password);
