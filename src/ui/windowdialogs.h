#pragma once

#include <QString>

class QWidget;

// The file and name dialogs of the project commands. The windows use the standard ones;
// tests answer with scripted values through the same commands.
class TWindowDialogs {
public:
    virtual ~TWindowDialogs() = default;
    // A file to open, or empty when cancelled. filter is in Qt form ("XML Documents(*.xml)").
    virtual QString openFile(QWidget *parent, const QString &startFolder, const QString &filter,
                             const QString &defaultSuffix) = 0;
    // A file to write, or empty when cancelled. The caller asks about replacing it.
    virtual QString saveFile(QWidget *parent, const QString &startFolder, const QString &proposedName,
                             const QString &filter, const QString &defaultSuffix) = 0;
    // The one-line input dialog asking for a name; empty when cancelled.
    virtual QString inputName(QWidget *parent, const QString &showcaption, const QString &value) = 0;
};

class TStandardDialogs : public TWindowDialogs {
public:
    QString openFile(QWidget *parent, const QString &startFolder, const QString &filter,
                     const QString &defaultSuffix) override;
    QString saveFile(QWidget *parent, const QString &startFolder, const QString &proposedName, const QString &filter,
                     const QString &defaultSuffix) override;
    QString inputName(QWidget *parent, const QString &showcaption, const QString &value) override;
};
