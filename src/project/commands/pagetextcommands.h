#pragma once

#include <QString>
#include <QUndoCommand>

class TImageInfo;
class TMagazine;

// Sets one text value of a page. Consecutive commands of one kind on the same page with the same
// non-empty merge key merge into one step (the keystrokes of a typed value).
class TSetPageTextCommand : public QUndoCommand {
public:
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { apply(fAfter); }
    void undo() override { apply(fBefore); }

protected:
    using TSetter = void (TImageInfo::*)(const QString &);
    TSetPageTextCommand(const QString &text, int mergeId, TSetter set, TMagazine &magazine, TImageInfo *page,
                        const QString &before, const QString &after, const QString &mergeKey, QUndoCommand *parent);

private:
    void apply(const QString &value);

    int fMergeId;
    TSetter fSet;
    TMagazine &fMagazine;
    TImageInfo *fPage;
    QString fBefore;
    QString fAfter;
    QString fMergeKey;
};

// Sets a page's audio file (empty removes it); a typed path gives a merge key.
class TSetPageAudioCommand : public TSetPageTextCommand {
public:
    TSetPageAudioCommand(TMagazine &magazine, TImageInfo *page, const QString &audioFile, const QString &mergeKey = {},
                         QUndoCommand *parent = nullptr);
};

// Sets a page's search text; consecutive edits of the same page's text merge into one step.
class TSetSearchTextCommand : public TSetPageTextCommand {
public:
    TSetSearchTextCommand(TMagazine &magazine, TImageInfo *page, const QString &searchText,
                          QUndoCommand *parent = nullptr);
};
