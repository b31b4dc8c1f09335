#pragma once

#include "project/commands/objectcommand.h"

#include <functional>
#include <memory>

// Changes any property of one object: the object is snapshot before and after the edit, and
// redo/undo copy the snapshot back into the live object (which keeps its address and uid).
// Consecutive edits of the same object with the same non-empty merge key (one typed text,
// one spin box) merge into one step.
class TEditObjectCommand : public TObjectCommand {
public:
    using TEdit = std::function<void(TEmbeddedInfo &object)>;

    // edit is applied once, to the after snapshot; an unknown uid makes an empty command.
    TEditObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const TEdit &edit,
                       const QString &text = QStringLiteral("Edit object"), const QString &mergeKey = {},
                       QUndoCommand *parent = nullptr);
    ~TEditObjectCommand() override;

    // The same with the object's own class: Edit<TTextEmbeddedInfo>(…, [](auto &t) { t.setText(…); }).
    template <typename T>
    static TEditObjectCommand *Edit(TMagazine &magazine, TImageInfo *page, TObjectUid uid,
                                    const std::function<void(T &)> &edit,
                                    const QString &text = QStringLiteral("Edit object"), const QString &mergeKey = {})
    {
        return new TEditObjectCommand(
            magazine, page, uid,
            [edit](TEmbeddedInfo &object) {
                if (auto *typed = dynamic_cast<T *>(&object))
                    edit(*typed);
            },
            text, mergeKey);
    }

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    void restore(const TEmbeddedInfo &snapshot);

    int fType;
    std::unique_ptr<TEmbeddedInfo> fBefore;
    std::unique_ptr<TEmbeddedInfo> fAfter;
    QString fMergeKey;
};
