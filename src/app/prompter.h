#pragma once

#include <QString>
#include <optional>

// How the core asks the person a question. The windows answer with message boxes,
// the command line with its flags, the tests with scripted answers.
class TPrompter {
public:
    enum class Buttons { YesNo, YesNoCancel, OkCancel };
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Kind { Information, Warning, Error };

    virtual ~TPrompter() = default;
    virtual Answer ask(const QString &question, Buttons buttons) = 0;
    // A line of text (e.g. a PDF password); nullopt when the person cancels.
    virtual std::optional<QString> askText(const QString &caption, const QString &prompt, bool secret) = 0;
    virtual void tell(const QString &text, Kind kind) = 0;
};
