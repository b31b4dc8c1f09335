/*
 * Edits one page's search text in a plain-text memo, writing each change through the editor's
 * edits and following changes made elsewhere. showPage fills the memo with fPage cleared, so the
 * textChanged handler writes nothing. fTyping marks the panel's own write, so pageChanged doesn't
 * refill the memo while the person types.
 */
#include "ui/panels/searchtextpanel.h"

#include "app/paths.h"
#include "model/imageinfo.h"
#include "project/magazine.h"
#include "ui/panels/editorcontext.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

TSearchTextPanel::TSearchTextPanel(TEditorContext &context, QWidget *parent)
    : QWidget(parent), fContext(context), mmoSearchText(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("pnlSearchText"));
    mmoSearchText->setObjectName(QStringLiteral("mmoSearchText"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mmoSearchText);
    connect(mmoSearchText, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmoSearchText->toPlainText();
        // Text equal to the stored text is skipped as well, so a refill that changes nothing
        // records no step.
        if (!fPage || text == fPage->searchText())
            return;
        const QScopedValueRollback<bool> typing(fTyping, true);
        fContext.edits.setSearchText(fPage, text);
    });
    connect(&context.edits.magazine(), &TMagazine::pageChanged, this, &TSearchTextPanel::pageChanged);
    // A page removed or released while shown is let go of at once.
    connect(&context.edits.magazine(), &TMagazine::pageListChanged, this, [this] {
        // indexOf below 0 means the page is no longer in the magazine.
        if (fPage && fContext.edits.magazine().indexOf(fPage) < 0)
            showPage(nullptr);
    });
}

bool TSearchTextPanel::appliesTo(const TImageInfo *page)
{
    // Only image-type pages whose file extension isn't ".pdf" qualify; nullptr gives false.
    return page && page->resourceType() == PageTypeImage
           && FileExtension(page->resourceFile()) != QLatin1String(".pdf");
}

void TSearchTextPanel::showPage(TImageInfo *page)
{
    fPage = nullptr; // filling is not typing
    mmoSearchText->setPlainText(page ? page->searchText() : QString());
    fPage = page;
}

void TSearchTextPanel::pageChanged(TImageInfo *page)
{
    // The memo is refilled only for the shown page, not during the panel's own write, and only
    // when the stored text differs from the memo.
    if (page == fPage && page && !fTyping && mmoSearchText->toPlainText() != page->searchText())
        showPage(page);
}
