/*
 * The Author tab edits the author, website and description of the project settings and hosts the
 * custom-properties box. Each edit updates the preview at once and stores its value through
 * fEditor.edit, under a key naming the field. fill loads all three fields with signals blocked and
 * refreshes the preview. The custom list is refilled separately through fillCustomProperties, and
 * setPrompter passes straight through to the box.
 */
#include "ui/cover/authortab.h"

#include "app/text.h"
#include "model/projectsettings.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/customproperties.h"
#include "ui/cover/phonepreview.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

TAuthorTab::TAuthorTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent)
    : TCoverTab(editor, preview, parent)
{
    setObjectName(QStringLiteral("tsAuthor"));
    edtAuthor = new QLineEdit(this);
    edtAuthor->setObjectName(QStringLiteral("edtAuthor"));
    edtWebsite = new QLineEdit(this);
    edtWebsite->setObjectName(QStringLiteral("edtWebsite"));
    mmoDescription = new QPlainTextEdit(this);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setMaximumHeight(80);
    fCustom = new TCustomPropertiesBox(editor, this);

    auto *form = new QFormLayout;
    form->addRow(tr("Author:"), edtAuthor);
    form->addRow(tr("Website:"), edtWebsite);
    form->addRow(tr("Description:"), mmoDescription);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fCustom, 1);

    connect(edtAuthor, &QLineEdit::textChanged, this, [this](const QString &text) {
        fPreview.setAuthor(text);
        fEditor.edit([text](TProjectSettings &v) { v.author = text; }, QStringLiteral("author"));
    });
    connect(edtWebsite, &QLineEdit::textChanged, this, [this](const QString &text) {
        fPreview.setWebsite(text);
        fEditor.edit([text](TProjectSettings &v) { v.website = text; }, QStringLiteral("website"));
    });
    // QPlainTextEdit's textChanged carries no text, so the handler reads it from the widget.
    connect(mmoDescription, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmoDescription->toPlainText();
        fPreview.setDescription(text);
        // Kept with "<br>" for its line breaks, as the project file and the app read it.
        const QString stored = MemoToHtml(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        fEditor.edit([stored](TProjectSettings &v) { v.description = stored; }, QStringLiteral("description"));
    });
}

void TAuthorTab::fill()
{
    const TProjectSettings &values = fEditor.values();
    const QSignalBlocker blockAuthor(edtAuthor);
    const QSignalBlocker blockWebsite(edtWebsite);
    const QSignalBlocker blockDescription(mmoDescription);
    edtAuthor->setText(values.author);
    edtWebsite->setText(values.website);
    mmoDescription->setPlainText(HtmlToMemo(values.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    fPreview.setAuthor(values.author);
    fPreview.setWebsite(values.website);
    // The preview gets the text read back from the editor, the same converted form that typing
    // gives it.
    fPreview.setDescription(mmoDescription->toPlainText());
}

void TAuthorTab::fillCustomProperties()
{
    fCustom->fill();
}

void TAuthorTab::setPrompter(TPrompter *prompter)
{
    fCustom->setPrompter(prompter);
}
