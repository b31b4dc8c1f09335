/*
 * Stores the custom properties as XML: a customs root holding one property element per entry, with
 * key and value attributes, read back in document order.
 */
#include "model/custommanager.h"

#include "app/folders.h"
#include "xml/xmlhelper.h"

#include <QFileInfo>

QString TCustomManager::DefaultFileName()
{
    return DataFolder() + QStringLiteral("custom.xml");
}

TCustomContent TCustomManager::LoadFromSingleFile(const QString &fileName)
{
    const QString path = fileName.isEmpty() ? DefaultFileName() : fileName;
    TCustomContent content;
    // A missing path, or a path naming a folder, gives an empty content without opening the XML
    // reader.
    if (!QFileInfo(path).isFile())
        return content;
    // Only direct property children of the root are read; other elements are skipped.
    TXmlHelper xml(path, xhm_read_file);
    // The root's own name is not examined.
    for (QDomElement property = xml.RootNode().firstChildElement(QStringLiteral("property")); !property.isNull();
         property = property.nextSiblingElement(QStringLiteral("property")))
        content.Add({TXmlHelper::getAttribute(property, QStringLiteral("key")),
                     TXmlHelper::getAttribute(property, QStringLiteral("value"))});
    return content;
}

void TCustomManager::SaveToSingleFile(const TCustomContent &customContent, const QString &fileName)
{
    if (customContent.Count() == 0)
        return;
    const QString path = fileName.isEmpty() ? DefaultFileName() : fileName;
    TXmlHelper xml(path, xhm_write_file);
    xml.CreateRoot(QStringLiteral("customs"));
    // Entries are written in list order, duplicate keys included.
    for (const TCustomInfo &custom : customContent.list()) {
        QDomElement property = xml.AddEmptyNodeToRoot(QStringLiteral("property"));
        xml.AddAttribute(property, QStringLiteral("key"), custom.key);
        xml.AddAttribute(property, QStringLiteral("value"), custom.value);
    }
    xml.Save();
}
