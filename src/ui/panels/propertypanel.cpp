/*
 * Base of the property pages. fill records which object on which page is shown and has the
 * subclass copy its values into the controls while fFilling is set. The helpers look that object
 * up, run a file dialog and convert page numbers between stored and shown form.
 */
#include "ui/panels/propertypanel.h"

#include "app/paths.h"
#include "model/imageinfo.h"
#include "ui/windowdialogs.h"

#include <QFileInfo>

const QString HintAddress = QStringLiteral("https://www.example.com/");

TPropertyPanel::TPropertyPanel(TEditorContext &context, QWidget *parent) : QWidget(parent), fContext(context)
{
}

void TPropertyPanel::fill(TImageInfo *page, int handle)
{
    fPage = page;
    fHandle = handle;
    if (const TEmbeddedInfo *info = object()) {
        // While fFilling is true, edit() returns at once, so control signals raised by fillFrom
        // record no step.
        fFilling = true;
        fillFrom(*info);
        fFilling = false;
    }
}

const TEmbeddedInfo *TPropertyPanel::object() const
{
    // The handle is looked up on every call, so an object no longer on the page gives nullptr.
    if (!fPage || !fPage->embeddedInfos().Exists(fHandle))
        return nullptr;
    return fPage->embeddedInfos().getEmbeddedInfo(fHandle);
}

QString TPropertyPanel::chooseFile(QString &remembered, const QString &filter)
{
    if (!fContext.dialogs)
        return {};
    const QString start = remembered.isEmpty() ? QString() : QFileInfo(remembered).absolutePath();
    const QString file = fContext.dialogs->openFile(this, start, filter, {});
    if (!file.isEmpty())
        remembered = file;
    return file;
}

QString TPropertyPanel::pageNumberText(const QString &destination)
{
    bool whole = false;
    const int index = destination.trimmed().toInt(&whole);
    // Stored destinations count from 0: "4" is shown as "5". Text that isn't a whole number shows
    // as empty.
    return whole ? QString::number(index + 1) : QString();
}

std::optional<QString> TPropertyPanel::destinationOf(const QString &typed)
{
    bool whole = false;
    const int number = typed.trimmed().toInt(&whole);
    if (!whole)
        return std::nullopt;
    // The reverse of pageNumberText: typed "5" is stored as "4".
    return QString::number(number - 1);
}
