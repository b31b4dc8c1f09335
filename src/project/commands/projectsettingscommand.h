#pragma once

#include "model/custominfo.h"
#include "model/projectsettings.h"

#include <QUndoCommand>

#include <functional>

class TMagazine;

// Replaces the open magazine's project settings. Consecutive commands with the same non-empty
// merge key (the keystrokes of one field) merge into one step.
class TSetProjectSettingsCommand : public QUndoCommand {
public:
    TSetProjectSettingsCommand(TMagazine &magazine, const TProjectSettings &settings, const QString &mergeKey = {},
                               QUndoCommand *parent = nullptr);
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    TMagazine &fMagazine;
    TProjectSettings fBefore;
    TProjectSettings fAfter;
    QString fMergeKey;
};

// Applies change to a copy of the magazine's project settings and pushes the result as one step,
// when it differs from the present value. Returns whether a step was pushed.
bool EditProjectSettings(TMagazine &magazine, const std::function<void(TProjectSettings &)> &change,
                         const QString &mergeKey = {});

// Replaces the magazine's custom key/value properties.
class TSetCustomPropertiesCommand : public QUndoCommand {
public:
    TSetCustomPropertiesCommand(TMagazine &magazine, const TCustomInfoList &properties, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TMagazine &fMagazine;
    TCustomInfoList fBefore;
    TCustomInfoList fAfter;
};
