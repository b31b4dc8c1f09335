#pragma once

#include "app/prompter.h"

#include <QStringList>

// Answers the core's questions from a command-line flag: with --yes every question is
// answered Yes, without it No. The questions answered No are kept so the command can
// report them and end with a failure.
class TCliPrompter : public TPrompter {
public:
    explicit TCliPrompter(bool answerYes) : fAnswerYes(answerYes) {}

    Answer ask(const QString &question, Buttons buttons) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, bool secret) override;
    // Information goes to standard error; standard output stays for results.
    void tell(const QString &text, Kind kind) override;

    const QStringList &refusedQuestions() const { return fRefused; }

private:
    bool fAnswerYes;
    QStringList fRefused;
};
