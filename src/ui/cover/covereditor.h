#pragma once

#include "model/custominfo.h"

#include <QObject>
#include <QString>

#include <functional>

class TMagazine;
class TUser;

// Where the cover settings tab reads the project's values and sends its edits. Every edit
// marks the magazine modified; keystrokes into one field (one merge key) count as one edit.
class TCoverEditor : public QObject {
    Q_OBJECT
public:
    using TValues = TUser;

    TCoverEditor(TMagazine &magazine, TUser &user, QObject *parent = nullptr);

    const TValues &values() const { return fUser; }
    // Changes the values through change, when that changes anything.
    void edit(const std::function<void(TValues &)> &change, const QString &mergeKey = {});

    const TCustomInfoList &customProperties() const;
    void setCustomProperties(const TCustomInfoList &properties);

signals:
    // The values changed from outside the tab (a project load, undo); the tab refills.
    void valuesReplaced();

private:
    TMagazine &fMagazine;
    TUser &fUser;
};
