#include "ui/cover/covereditor.h"

#include "project/commands/projectsettingscommand.h"
#include "project/magazine.h"
#include "settings/user.h"

#include <QScopedValueRollback>

TCoverEditor::TCoverEditor(TMagazine &magazine, TUser &user, QObject *parent)
    : QObject(parent), fMagazine(magazine), fUser(user)
{
    connect(&fMagazine, &TMagazine::projectSettingsChanged, this, &TCoverEditor::settingsChanged);
    connect(&fMagazine, &TMagazine::customPropertiesChanged, this, [this] {
        if (!fEditing)
            emit valuesReplaced();
    });
}

void TCoverEditor::adoptSettings()
{
    const TProjectSettings present(fUser);
    if (!(present == fMagazine.projectSettings())) {
        const QScopedValueRollback<bool> editing(fEditing, true);
        fMagazine.setProjectSettings(present);
    }
}

void TCoverEditor::edit(const std::function<void(TValues &)> &change, const QString &mergeKey)
{
    adoptSettings();
    TUser changed = fUser;
    change(changed);
    const TProjectSettings after(changed);
    if (after == fMagazine.projectSettings())
        return;
    const QScopedValueRollback<bool> editing(fEditing, true);
    fMagazine.push(new TSetProjectSettingsCommand(fMagazine, after, mergeKey));
}

void TCoverEditor::settingsChanged()
{
    static_cast<TProjectSettings &>(fUser) = fMagazine.projectSettings();
    if (!fEditing)
        emit valuesReplaced();
}

const TCustomInfoList &TCoverEditor::customProperties() const
{
    return fMagazine.customProperties();
}

void TCoverEditor::setCustomProperties(const TCustomInfoList &properties)
{
    if (properties == fMagazine.customProperties())
        return;
    const QScopedValueRollback<bool> editing(fEditing, true);
    fMagazine.push(new TSetCustomPropertiesCommand(fMagazine, properties));
}
