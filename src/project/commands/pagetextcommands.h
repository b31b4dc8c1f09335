#pragma once

#include <QString>
#include <QUndoCommand>

class TImageInfo;
class TMagazine;

// Sets a page's audio file (empty removes it). Consecutive commands on the same page with
// the same non-empty merge key (the keystrokes of a typed path) merge into one step.
class TSetPageAudioCommand : public QUndoCommand {
public:
    TSetPageAudioCommand(TMagazine &magazine, TImageInfo *page, const QString &audioFile,
                         const QString &mergeKey = {}, QUndoCommand *parent = nullptr);
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { apply(fAfter); }
    void undo() override { apply(fBefore); }

private:
    void apply(const QString &value);

    TMagazine &fMagazine;
    TImageInfo *fPage;
    QString fBefore;
    QString fAfter;
    QString fMergeKey;
};

// Sets a page's search text; consecutive edits of the same page's text merge into one step.
class TSetSearchTextCommand : public QUndoCommand {
public:
    TSetSearchTextCommand(TMagazine &magazine, TImageInfo *page, const QString &searchText,
                          QUndoCommand *parent = nullptr);
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { apply(fAfter); }
    void undo() override { apply(fBefore); }

private:
    void apply(const QString &value);

    TMagazine &fMagazine;
    TImageInfo *fPage;
    QString fBefore;
    QString fAfter;
};
