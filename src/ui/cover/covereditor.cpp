#include "ui/cover/covereditor.h"

#include "project/magazine.h"
#include "settings/user.h"

TCoverEditor::TCoverEditor(TMagazine &magazine, TUser &user, QObject *parent)
    : QObject(parent), fMagazine(magazine), fUser(user)
{
}

void TCoverEditor::edit(const std::function<void(TValues &)> &change, const QString &mergeKey)
{
    Q_UNUSED(mergeKey)
    change(fUser);
    // A change that is lost at close without a question is worse than one question too many.
    fMagazine.markModified();
}

const TCustomInfoList &TCoverEditor::customProperties() const
{
    return fMagazine.customProperties();
}

void TCoverEditor::setCustomProperties(const TCustomInfoList &properties)
{
    if (properties == fMagazine.customProperties())
        return;
    fMagazine.setCustomProperties(properties);
    fMagazine.markModified();
}
