// The message catalogue and the window-text files: the first byte chooses which reader.
// Window texts are applied to a small form holding every kind of control they address.
#include "fuzzsupport.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "ui/localize.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzTarget(argc, argv);
    return 0;
}

namespace {

// Builds a parentless form named frmFuzz, with one child of each control kind under a fixed name
// and a tab widget whose first page is named. It then applies the file to the form. The children
// are parented to the form, so all of them are destroyed when the function returns.
void applyWindowTexts(const QString &fileName)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmFuzz"));
    auto named = [&form](QWidget *widget, const char *name) {
        widget->setParent(&form);
        widget->setObjectName(QLatin1String(name));
    };
    named(new QLabel, "lblName");
    auto *combo = new QComboBox;
    named(combo, "cbbKind");
    named(new QListWidget, "lvItems");
    auto *tree = new QTreeWidget;
    named(tree, "tvList");
    named(new QPlainTextEdit, "mmoText");
    named(new QSpinBox, "edtNumber");
    auto *tabs = new QTabWidget;
    named(tabs, "pcPages");
    tabs->addTab(new QWidget, QStringLiteral("a"));
    tabs->addTab(new QWidget, QStringLiteral("b"));
    tabs->widget(0)->setObjectName(QStringLiteral("tsFirst"));
    // Only TAppError is caught, so a refused file ends the input normally, while any other
    // exception passes out to the fuzzer.
    try {
        LocalizeForm(&form, fileName);
    } catch (const TAppError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // An odd first byte feeds the message catalogue reader; an even one feeds the window-text
    // reader.
    if (data[0] & 1) {
        const QString path = WriteInput(QStringLiteral("program/Language/English.lng"), data + 1, size - 1);
        QStringList table;
        (void)LoadMessages(table, 255, path, QStringLiteral("Strings"));
    } else {
        (void)WriteInput(QStringLiteral("program/Language/uFuzz.lng"), data + 1, size - 1);
        // The file was written into program/Language, under the folder QUIRELL_PROGRAM_DIR points
        // to, and is passed here by its bare file name.
        applyWindowTexts(QStringLiteral("uFuzz.lng"));
    }
    return 0;
}
