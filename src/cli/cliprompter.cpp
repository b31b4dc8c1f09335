/*
 * Answers without input: Yes under --yes, otherwise No while recording the question. Text prompts
 * always get nullopt.
 */
#include "cli/cliprompter.h"

#include <QTextStream>

TPrompter::Answer TCliPrompter::ask(const QString &question, Buttons)
{
    if (fAnswerYes)
        return Answer::Yes;
    fRefused.append(question);
    return Answer::No;
}

std::optional<QString> TCliPrompter::askText(const QString &, const QString &, bool)
{
    return std::nullopt;
}

void TCliPrompter::tell(const QString &text, Kind)
{
    QTextStream(stderr) << text << '\n';
}
