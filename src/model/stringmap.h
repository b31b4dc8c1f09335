#pragma once

#include <QStringList>

// A small string map in insertion order (used by the device bridge).
class TStringMap {
public:
    // Exact, case-sensitive lookup; empty when absent.
    QString Get(const QString &key) const;
    bool Exists(const QString &key) const { return !Get(key).isEmpty(); }
    // An empty value is ignored. An existing key gets the new value, otherwise key and
    // value are appended.
    void Put(const QString &key, const QString &value);
    const QStringList &Keys() const { return keyList; }
    void Clear();

private:
    QStringList keyList;
    QStringList valueList;
};
