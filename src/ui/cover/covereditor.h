#pragma once

#include "model/custominfo.h"
#include "model/projectsettings.h"

#include <QObject>
#include <QString>

#include <functional>

class TMagazine;

// Where the cover settings tab reads the magazine's project settings and sends its edits. Every
// edit is a step on the magazine's undo stack, so it can be undone and marks the magazine
// modified; keystrokes into one field (one merge key) make one step.
class TCoverEditor : public QObject {
    Q_OBJECT
public:
    using TValues = TProjectSettings;

    explicit TCoverEditor(TMagazine &magazine, QObject *parent = nullptr);

    const TValues &values() const;
    // Changes the values through change, when that changes anything.
    void edit(const std::function<void(TValues &)> &change, const QString &mergeKey = {});

    const TCustomInfoList &customProperties() const;
    void setCustomProperties(const TCustomInfoList &properties);

signals:
    // The values changed from outside the tab (a project load, undo, the build wizard); the
    // tab refills.
    void valuesReplaced();

private:
    void changedElsewhere();

    TMagazine &fMagazine;
    bool fEditing = false; // the tab's own edit: its fields are not refilled
};
