#pragma once

#include "model/custominfo.h"

#include <QObject>
#include <QString>

#include <functional>

class TMagazine;
class TUser;

// Where the cover settings tab reads the project's values and sends its edits. Every edit is a
// step on the magazine's undo stack, so it can be undone and marks the magazine modified;
// keystrokes into one field (one merge key) make one step. The settings record, which the
// project file and the build read, follows the magazine's value.
class TCoverEditor : public QObject {
    Q_OBJECT
public:
    using TValues = TUser;

    TCoverEditor(TMagazine &magazine, TUser &user, QObject *parent = nullptr);

    const TValues &values() const { return fUser; }
    // Changes the values through change, when that changes anything.
    void edit(const std::function<void(TValues &)> &change, const QString &mergeKey = {});
    // Takes the settings record's project values as the magazine's present ones (after a load
    // or a new magazine, which start a new history); not a step.
    void adoptSettings();

    const TCustomInfoList &customProperties() const;
    void setCustomProperties(const TCustomInfoList &properties);

signals:
    // The values changed from outside the tab (a project load, undo); the tab refills.
    void valuesReplaced();

private:
    void settingsChanged();

    TMagazine &fMagazine;
    TUser &fUser;
    bool fEditing = false; // the tab's own edit: its fields are not refilled
};
