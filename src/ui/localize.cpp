/*
 * Applies translated texts to a window. LocalizeForm picks a .lng file in the program folder's
 * Language directory, reads it as UTF-16 lines, and passes each line to ApplyLine. ApplyLine
 * splits the line into a name, a property and a value. It finds the target object by
 * case-insensitive object name, and SetLocalizedProperty writes the value through Qt's
 * meta-property system, converting it by the property's type. Names that are not Qt properties
 * fall back to SetPseudoProperty. Inside a value, "||" separates list items or lines.
 */
#include "ui/localize.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/text.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

const QString ItemSeparator = QStringLiteral("||");
const QChar Escape(u'\\');
const QString NoQuotes;
const QString Quotes = QStringLiteral("\"");

QStringList Split(const QString &text, const QString &delimiter, const QString &quoteChars)
{
    QStringList pieces;
    SplitText(text, delimiter, pieces, Escape, quoteChars);
    return pieces;
}

QStringList SplitList(const QString &value)
{
    return Split(value, ItemSeparator, Quotes);
}

QString MultiLineText(const QString &value)
{
    // Turns "First||Second" into "First\nSecond" for string properties and tab texts.
    return QString(value).replace(ItemSeparator, QLatin1String("\n"));
}

QTabWidget *OwningTabWidget(QWidget *page)
{
    // A tab page's parent is the tab widget's internal stacked widget, whose parent is the tab
    // widget itself. A page placed anywhere else yields null, and its tabText line is ignored.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// Properties Qt keeps outside its property system; true when name was one of them.
bool SetPseudoProperty(QObject *component, const QString &name, const QString &value)
{
    const auto is = [&name](const char *pseudo) {
        return name.compare(QLatin1String(pseudo), Qt::CaseInsensitive) == 0;
    };
    if (is("items")) {
        if (auto *combo = qobject_cast<QComboBox *>(component)) {
            const int current = combo->currentIndex();
            combo->clear();
            combo->addItems(SplitList(value));
            // The previous index is clamped to the new item count. For example, index 4 with a new
            // list of 3 items becomes 2; an empty list gives -1, which leaves nothing selected.
            combo->setCurrentIndex(qMin(current, combo->count() - 1));
            return true;
        }
        if (auto *list = qobject_cast<QListWidget *>(component)) {
            list->clear();
            list->addItems(SplitList(value));
            return true;
        }
    }
    if (is("headerLabels")) {
        if (auto *tree = qobject_cast<QTreeWidget *>(component)) {
            tree->setHeaderLabels(SplitList(value));
            return true;
        }
        if (auto *table = qobject_cast<QTableWidget *>(component)) {
            table->setHorizontalHeaderLabels(SplitList(value));
            return true;
        }
    }
    if (is("lines")) {
        if (auto *memo = qobject_cast<QPlainTextEdit *>(component)) {
            memo->setPlainText(SplitList(value).join(QLatin1Char('\n')));
            return true;
        }
    }
    if (is("tabText")) {
        auto *page = qobject_cast<QWidget *>(component);
        if (QTabWidget *tabs = page ? OwningTabWidget(page) : nullptr) {
            tabs->setTabText(tabs->indexOf(page), MultiLineText(value));
            return true;
        }
    }
    // The caller ignores this result, so an unknown name has no effect.
    return false;
}

QObject *FindComponent(QObject *form, const QString &name)
{
    // The search reaches children at every depth. If two objects share a name, the first one
    // findChildren returns is used.
    const auto children = form->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void ApplyLine(QObject *form, const QString &line)
{
    // Every piece after the first is joined back with "=", so "lblTitle.text=a=b" gives key
    // "lblTitle.text" and value "a=b". The value is not trimmed. A line without "=", such as a
    // blank one, is skipped.
    const QStringList pieces = Split(line, QStringLiteral("="), NoQuotes);
    if (pieces.size() < 2)
        return;
    const QString key = pieces.first().trimmed();
    QString value = pieces.at(1);
    for (qsizetype i = 2; i < pieces.size(); ++i)
        value += QLatin1Char('=') + pieces.at(i);

    const QStringList names = Split(key, QStringLiteral("."), Quotes);
    // A key without a dot, such as "windowTitle", gives one name, and the call below sets that
    // property on the window itself.
    if (names.size() != 2) {
        // A key with dots inside (x.y.Caption) names no property of the window, so nothing happens.
        SetLocalizedProperty(form, key, value);
        return;
    }
    const QString componentName = names.at(0).trimmed();
    const QString propertyName = names.at(1).trimmed();
    // An empty component name (".windowTitle") or the window's own name targets the window. An
    // unknown component gives null, and the line is skipped.
    QObject *target = componentName.isEmpty() || componentName.compare(form->objectName(), Qt::CaseInsensitive) == 0
                          ? form
                          : FindComponent(form, componentName);
    if (target && !propertyName.isEmpty())
        SetLocalizedProperty(target, propertyName, value);
}

} // namespace

QString LocalizationFileName(const char *className)
{
    static const QHash<QByteArray, QString> files = {
        {"TfrmMain", QStringLiteral("uMain.lng")},
        {"TfrmPublish", QStringLiteral("uFrmPublish.lng")},
        {"TfrmSelectPDF", QStringLiteral("uFrmSelectPDF.lng")},
        {"TfrmGsPath", QStringLiteral("uFrmGsPath.lng")},
        {"TfrmSetAndroidSDK", QStringLiteral("uFrmSetAndroidSDK.lng")},
    };
    // An unlisted class gives an empty name, and LocalizeForm then applies nothing.
    return files.value(QByteArray(className));
}

QStringList ReadUtf16Lines(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields no lines, which applies nothing rather than failing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // An odd trailing byte is dropped so the rest forms whole 16-bit units: 7 bytes become 6,
    // which is 3 characters.
    bytes.truncate(bytes.size() & ~qsizetype(1));
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF is replaced first, so "a\r\nb" gives two lines and not three. A trailing newline
    // leaves an empty last line, which ApplyLine skips.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

bool LocalizeForm(QObject *form, const QString &fileName)
{
    // className is the most-derived class of the object, so a subclass of a listed window finds no
    // file unless fileName is given.
    const QString name = fileName.isEmpty() ? LocalizationFileName(form->metaObject()->className()) : fileName;
    // Every return path gives true; a missing name or file is not an error. The only failure is a
    // TAppError thrown while lines are applied.
    if (name.isEmpty())
        return true;
    const QString path = ProgramFolder() + QStringLiteral("Language/") + name;
    if (!QFile::exists(path))
        return true;
    const QStringList lines = ReadUtf16Lines(path);
    for (const QString &line : lines)
        ApplyLine(form, line);
    return true;
}

void SetLocalizedProperty(QObject *component, const QString &propertyName, const QString &value)
{
    const QMetaObject *meta = component->metaObject();
    int index = -1;
    // propertyCount includes inherited properties, and the first case-insensitive match stops the
    // search.
    for (int i = 0; i < meta->propertyCount() && index < 0; ++i) {
        if (QString::fromLatin1(meta->property(i).name()).compare(propertyName, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0) {
        SetPseudoProperty(component, propertyName, value);
        return;
    }
    const QMetaProperty property = meta->property(index);
    // The value is checked before writability, so a bad number for a read-only integer
    // ("Width=abc") still stops the file as it does for any integer property.
    switch (property.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        bool ok = false;
        // Surrounding spaces are trimmed first, so "  42 " gives 42. QMetaProperty::write converts
        // the qlonglong to the property's own integer type.
        const qlonglong number = value.trimmed().toLongLong(&ok);
        if (!ok)
            throw TAppError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        if (property.isWritable())
            property.write(component, QVariant(number));
        break;
    }
    case QMetaType::QString:
        if (property.isWritable())
            property.write(component, MultiLineText(value));
        break;
    case QMetaType::QStringList:
        // "a||b" becomes a list of two strings.
        if (property.isWritable())
            property.write(component, SplitList(value));
        break;
    default:
        break; // truth values, enumerations, fractions, fonts...: not translated
    }
}
