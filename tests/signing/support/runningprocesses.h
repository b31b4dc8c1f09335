#pragma once

#include <QStringList>

// How many running processes have every one of the words among their arguments: a test's own
// keystore path tells its processes from those of tests running beside it.
int RunningProcessesWith(const QStringList &words);
