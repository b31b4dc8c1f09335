#pragma once

#include "import/translate.h"

#include <QThread>

#include <atomic>

class TPrompter;

// Runs one PDF conversion on a worker thread. The password is asked on the thread that made
// this object (the window's), through the prompter, while the worker waits for the answer.
// Progress arrives as a queued signal; the result is read after finished().
class TTranslateThread : public QThread {
    Q_OBJECT
public:
    TTranslateThread(TTranslateParams params, TPrompter *prompter, QObject *parent = nullptr);
    ~TTranslateThread() override;

    // Stops the conversion from any thread: the gs processes it started end, the pages written
    // so far stay.
    void cancel();
    bool isCancelled() const { return fCancel.load(); }
    // Valid once the thread has finished.
    const TTranslateResult &result() const { return fResult; }

signals:
    void progress(int pagesDone, int pageTotal);

protected:
    void run() override;

private:
    std::optional<QString> askPassword(const QString &caption, const QString &text);

    TTranslateParams fParams;
    TPrompter *fPrompter;
    std::atomic_bool fCancel{false};
    TTranslateResult fResult;
};
