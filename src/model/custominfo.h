#pragma once

#include <QList>
#include <QString>

// One custom property shown on the reader's Author screen. Keys need not be unique.
struct TCustomInfo {
    QString key;
    QString value;
    bool operator==(const TCustomInfo &) const = default;
};

using TCustomInfoList = QList<TCustomInfo>;

class TCustomContent {
public:
    TCustomContent() = default;
    explicit TCustomContent(TCustomInfoList list) : customList(std::move(list)) {}

    void Add(const TCustomInfo &custom) { customList.append(custom); }
    void Clear() { customList.clear(); }
    int Count() const { return int(customList.size()); }
    // Copies entry index into custom when it exists; otherwise custom stays as it was.
    void getCustomInfo(int index, TCustomInfo &custom) const;
    const TCustomInfoList &list() const { return customList; }

private:
    TCustomInfoList customList;
};
