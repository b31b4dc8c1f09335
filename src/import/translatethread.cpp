#include "import/translatethread.h"

#include "app/prompter.h"

#include <QCoreApplication>

TTranslateThread::TTranslateThread(TTranslateParams params, TPrompter *prompter, QObject *parent)
    : QThread(parent), fParams(std::move(params)), fPrompter(prompter)
{
}

TTranslateThread::~TTranslateThread()
{
    cancel();
    // A password question may be queued for this (the owner's) thread while the worker waits on
    // it; serving it (it returns at once once cancelled) lets the worker end.
    while (!wait(20))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TTranslateThread::cancel()
{
    fCancel.store(true);
}

void TTranslateThread::run()
{
    TTranslateHooks hooks;
    hooks.cancel = &fCancel;
    hooks.progress = [this](int done, int total) { emit progress(done, total); };
    if (fPrompter)
        hooks.askPassword = [this](const QString &caption, const QString &text) { return askPassword(caption, text); };
    fResult = TranslatePdf(fParams, hooks);
}

std::optional<QString> TTranslateThread::askPassword(const QString &caption, const QString &text)
{
    std::optional<QString> answer;
    const auto ask = [&] {
        if (!fCancel.load())
            answer = fPrompter->askText(caption, text, true);
    };
    if (QThread::currentThread() == thread())
        ask();
    else
        QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
    return answer;
}
