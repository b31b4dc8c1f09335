/*
 * Passes the cover tabs' reads straight to the magazine and sends their writes as undoable edits.
 * fEditing is raised around each write, so the magazine's change signals refill the tabs only for
 * changes made elsewhere.
 */
#include "ui/cover/covereditor.h"

#include "project/commands/projectsettingscommand.h"
#include "project/magazine.h"

#include <QScopedValueRollback>

TCoverEditor::TCoverEditor(TMagazine &magazine, QObject *parent) : QObject(parent), fMagazine(magazine)
{
    connect(&fMagazine, &TMagazine::projectSettingsChanged, this, &TCoverEditor::changedElsewhere);
    connect(&fMagazine, &TMagazine::customPropertiesChanged, this, &TCoverEditor::changedElsewhere);
}

const TCoverEditor::TValues &TCoverEditor::values() const
{
    return fMagazine.projectSettings();
}

void TCoverEditor::edit(const std::function<void(TValues &)> &change, const QString &mergeKey)
{
    // Rolled back when the scope ends, so only the signals raised during this edit are ignored.
    const QScopedValueRollback<bool> editing(fEditing, true);
    EditProjectSettings(fMagazine, change, mergeKey);
}

void TCoverEditor::changedElsewhere()
{
    if (!fEditing)
        emit valuesReplaced();
}

const TCustomInfoList &TCoverEditor::customProperties() const
{
    return fMagazine.customProperties();
}

void TCoverEditor::setCustomProperties(const TCustomInfoList &properties)
{
    // An unchanged list pushes no command, so it adds no undo step.
    if (properties == fMagazine.customProperties())
        return;
    const QScopedValueRollback<bool> editing(fEditing, true);
    fMagazine.push(new TSetCustomPropertiesCommand(fMagazine, properties));
}
