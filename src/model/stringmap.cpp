#include "model/stringmap.h"

QString TStringMap::Get(const QString &key) const
{
    const qsizetype at = keyList.indexOf(key);
    return at < 0 ? QString() : valueList.at(at);
}

void TStringMap::Put(const QString &key, const QString &value)
{
    if (value.isEmpty())
        return;
    if (Exists(key)) {
        // The replaced position is found without regard to case, as the device bridge expects.
        for (qsizetype at = 0; at < keyList.size(); ++at) {
            if (keyList[at].compare(key, Qt::CaseInsensitive) == 0) {
                valueList[at] = value;
                break;
            }
        }
        return;
    }
    keyList.append(key);
    valueList.append(value);
}

void TStringMap::Clear()
{
    keyList.clear();
    valueList.clear();
}
