#pragma once

#include <QWidget>

class QPlainTextEdit;
class TEditorContext;
class TImageInfo;

// "Text for search": the text by which the reader's search finds a page made from a picture.
class TSearchTextPanel : public QWidget {
    Q_OBJECT
public:
    TSearchTextPanel(TEditorContext &context, QWidget *parent = nullptr);

    // Shows page's search text (nullptr: none).
    void showPage(TImageInfo *page);
    // Whether the tab is offered for page: only pages made from picture files.
    static bool appliesTo(const TImageInfo *page);

private:
    void pageChanged(TImageInfo *page);

    TEditorContext &fContext;
    TImageInfo *fPage = nullptr;
    QPlainTextEdit *mmoSearchText;
    bool fTyping = false;
};
