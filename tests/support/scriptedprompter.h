#pragma once

#include "app/prompter.h"

#include <QList>
#include <QStringList>

#include <optional>

// Answers questions from a script and records what was asked (questions and text prompts, in
// order) and what was told.
class TScriptedPrompter : public TPrompter {
public:
    explicit TScriptedPrompter(QList<Answer> scripted = {}, Answer outOfAnswers = Answer::Cancel)
        : answers(std::move(scripted)), fOutOfAnswers(outOfAnswers)
    {
    }

    QList<Answer> answers;
    QList<std::optional<QString>> textAnswers; // taken in order; nullopt = Cancel
    QStringList asked;
    QStringList told;

    Answer ask(const QString &question, Buttons) override
    {
        asked.append(question);
        return answers.isEmpty() ? fOutOfAnswers : answers.takeFirst();
    }
    std::optional<QString> askText(const QString &caption, const QString &prompt, bool) override
    {
        asked.append(caption + QLatin1Char('|') + prompt);
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }
    void tell(const QString &text, Kind) override { told.append(text); }

private:
    Answer fOutOfAnswers;
};
