#pragma once

#include "ui/editor/pageedits.h"

#include <QColor>

#include <functional>

class QWidget;
class TPrompter;
class TWindowDialogs;

// What the canvas's panels share: the way they change the magazine, and the dialogs and
// questions they show (scripted ones in tests).
struct TEditorContext {
    explicit TEditorContext(TMagazine &magazine) : edits(magazine) {}

    TPageEdits edits;
    TWindowDialogs *dialogs = nullptr;
    TPrompter *prompter = nullptr;
    // The colour dialog, preset with the current colour; returns it unchanged on Cancel.
    std::function<QColor(QWidget *parent, const QColor &current)> chooseColor;
    // The multi-line text dialog; the edited text, or empty on Cancel.
    std::function<QString(QWidget *parent, const QString &text)> inputText;
    // Set while a property page writes its own change, so its fields are not refilled.
    bool panelEditing = false;
};
