/*
 * Stands in for the user in tests. It records each question and message and gives back scripted
 * answers.
 */
#pragma once

#include "app/prompter.h"

#include <QStringList>

// Answers questions from a script and records what was asked and told.
class TScriptedPrompter : public TPrompter {
public:
    explicit TScriptedPrompter(QList<Answer> answers = {}) : fAnswers(std::move(answers)) {}

    // Logs the question, then returns the next scripted answer. Once the script runs out, it
    // answers No every time.
    Answer ask(const QString &question, Buttons) override
    {
        questions.append(question);
        return fAnswers.isEmpty() ? Answer::No : fAnswers.takeFirst();
    }
    // Always declines to give text.
    std::optional<QString> askText(const QString &, const QString &, bool) override { return std::nullopt; }
    void tell(const QString &text, Kind) override { told.append(text); }

    QStringList questions;
    QStringList told;

private:
    QList<Answer> fAnswers;
};
