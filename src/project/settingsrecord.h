#pragma once

#include <QMetaObject>

class TMagazine;
class TUser;

// Ties the settings record to the open magazine for the window's lifetime: the magazine starts
// with the record's last project settings, and from then on the record takes the magazine's
// after every change (an edit, its undo or redo, a load, a new magazine). So the settings file
// keeps the last project's values, and a project file is read over them, as it always was.
QMetaObject::Connection FollowProjectSettings(TMagazine &magazine, TUser &record);
