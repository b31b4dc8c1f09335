#pragma once

#include <QString>

#include <functional>

class QWidget;
class TBackgroundJob;
class TMagazine;
class TPrompter;

// Where a job of a window runs: over that window, on its magazine, telling through its prompter.
struct TJobWindow {
    QWidget *window;
    TMagazine &magazine;
    TPrompter &prompter;
};

// Runs job on its worker while the window's events go on. The magazine is busy meanwhile, so
// the commands that would swap it are off. A window-modal dialog with label, the job's progress
// and a Cancel shows when the job takes more than half a second. Then apply puts the result in
// place on this thread, still busy. A failure, the job's or apply's, is told through the
// prompter; a Cancel is not. True when the job was done and applied.
bool RunWindowJob(const TJobWindow &where, TBackgroundJob &job, const QString &label,
                  const std::function<void()> &apply);
