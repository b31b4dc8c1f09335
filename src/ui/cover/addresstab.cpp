/*
 * One tab class serves both address tabs. Each is given a pointer to the TProjectSettings field it
 * edits and the TPhonePreview setter that shows it. Typing updates the preview and records the
 * change through the editor, while fill copies the stored value back with signals blocked.
 */
#include "ui/cover/addresstab.h"

#include "ui/cover/covereditor.h"
#include "ui/cover/phonepreview.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

TAddressTab::TAddressTab(const char *objectName, const QString &caption, const char *editName,
                         QString TProjectSettings::*field, TShow show, TCoverEditor &editor, TPhonePreview &preview,
                         QWidget *parent)
    : TCoverTab(editor, preview, parent), fField(field), fShow(show)
{
    setObjectName(QLatin1String(objectName));
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QLatin1String(editName));
    auto *form = new QFormLayout(this);
    form->addRow(caption, fEdit);
    // editName is captured as a pointer; the factories pass string literals, which outlive the
    // tab. It is also the key passed to edit.
    connect(fEdit, &QLineEdit::textChanged, this, [this, editName](const QString &text) {
        (fPreview.*fShow)(text);
        fEditor.edit([this, text](TProjectSettings &v) { v.*fField = text; }, QLatin1String(editName));
    });
}

void TAddressTab::fill()
{
    // Blocked so that loading does not go through edit as a user change; the preview is updated by
    // hand instead.
    const QSignalBlocker block(fEdit);
    fEdit->setText(fEditor.values().*fField);
    (fPreview.*fShow)(fEdit->text());
}

TAddressTab *MakeBlogTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent)
{
    return new TAddressTab("tsBlog", TAddressTab::tr("Url:"), "edtBlogUrl", &TProjectSettings::blog_url,
                           &TPhonePreview::setBlogUrl, editor, preview, parent);
}

TAddressTab *MakeContactTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent)
{
    return new TAddressTab("tsContact", TAddressTab::tr("Email:"), "edtContactEmail", &TProjectSettings::contact_email,
                           &TPhonePreview::setContactEmail, editor, preview, parent);
}
