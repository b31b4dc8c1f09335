/*
 * Undo steps for the whole project settings and for the custom property list, each holding full
 * before and after copies. EditProjectSettings changes a copy of the settings and pushes it only
 * when it differs.
 */
#include "project/commands/projectsettingscommand.h"

#include "project/commands/commandids.h"
#include "project/magazine.h"

// The before value is read when the command is built, so it must be built before the magazine's
// settings change.
TSetProjectSettingsCommand::TSetProjectSettingsCommand(TMagazine &magazine, const TProjectSettings &settings,
                                                       const QString &mergeKey, QUndoCommand *parent)
    : QUndoCommand(QStringLiteral("Project settings"), parent),
      fMagazine(magazine),
      fBefore(magazine.projectSettings()),
      fAfter(settings),
      fMergeKey(mergeKey)
{
}

int TSetProjectSettingsCommand::id() const
{
    return fMergeKey.isEmpty() ? -1 : CommandIdProjectSettings;
}

bool TSetProjectSettingsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TSetProjectSettingsCommand *>(other);
    if (next->fMergeKey != fMergeKey)
        return false;
    fAfter = next->fAfter;
    // Keystrokes that bring a field back to its value before the first one make the merged step
    // obsolete, so it leaves the history.
    setObsolete(fAfter == fBefore);
    return true;
}

void TSetProjectSettingsCommand::redo()
{
    fMagazine.setProjectSettings(fAfter);
}

void TSetProjectSettingsCommand::undo()
{
    fMagazine.setProjectSettings(fBefore);
}

bool EditProjectSettings(TMagazine &magazine, const std::function<void(TProjectSettings &)> &change,
                         const QString &mergeKey)
{
    TProjectSettings after = magazine.projectSettings();
    change(after);
    // An unchanged result pushes nothing, so the history gets no empty step.
    if (after == magazine.projectSettings())
        return false;
    magazine.push(new TSetProjectSettingsCommand(magazine, after, mergeKey));
    return true;
}

TSetCustomPropertiesCommand::TSetCustomPropertiesCommand(TMagazine &magazine, const TCustomInfoList &properties,
                                                         QUndoCommand *parent)
    : QUndoCommand(QStringLiteral("Custom properties"), parent),
      fMagazine(magazine),
      fBefore(magazine.customProperties()),
      fAfter(properties)
{
}

void TSetCustomPropertiesCommand::redo()
{
    fMagazine.setCustomProperties(fAfter);
}

void TSetCustomPropertiesCommand::undo()
{
    fMagazine.setCustomProperties(fBefore);
}
