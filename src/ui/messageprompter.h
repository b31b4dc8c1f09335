#pragma once

#include "app/prompter.h"

class QWidget;

// Answers the core's questions with message boxes captioned with the application title.
class TMessageBoxPrompter : public TPrompter {
public:
    explicit TMessageBoxPrompter(QWidget *parent = nullptr) : fParent(parent) {}

    Answer ask(const QString &question, Buttons buttons) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, bool secret) override;
    void tell(const QString &text, Kind kind) override;

private:
    QWidget *fParent;
};

// The caption of every message box.
inline constexpr char16_t ApplicationTitle[] = u"Quirell";
