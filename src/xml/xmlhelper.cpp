/*
 * Reads XML into a QDomDocument and writes it back out. Reading goes through parse: the bytes
 * first pass CheckSafe, a streaming pass under TXmlGuard, and only then reach the DOM parser, so
 * an entity-laden or overdeep file is refused before any tree is built. Writing builds the tree
 * through the Add methods, which check names and record attribute order in fAttributeOrder.
 * SaveToDevice then walks the tree with QXmlStreamWriter, cleaning text and ordering attributes.
 * SaveToFile stores the finished bytes, and a write-mode helper's destructor saves once more
 * unless a save to its own path already ran.
 */
#include "xml/xmlhelper.h"

#include "app/apperror.h"
#include "app/savefile.h"
#include "xml/xmlguard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <exception>

namespace {

bool isXmlChar(char32_t c)
{
    // These are the character ranges XML 1.0 allows; tab, line feed and carriage return are the
    // only ones below 0x20.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML 1.0 cannot carry (control characters, lone surrogates) would make the
// written file unreadable, so they are dropped on the way out.
QString xmlSafe(const QString &text)
{
    bool clean = true;
    // A first pass finds out whether anything must go, so clean text is returned as is without a
    // copy; "a\x01b" comes back as "ab".
    for (char32_t c : text.toUcs4()) {
        if (!isXmlChar(c)) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4())
        if (isXmlChar(c))
            result += QString::fromUcs4(&c, 1);
    return result;
}

bool isNameStart(QChar c)
{
    // Any character above 0x7F counts as a name character, so non-ASCII names pass without finer
    // checks.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':') || c.unicode() > 0x7F;
}

bool isValidName(const QString &name)
{
    // Later characters may also be digits, '-' or '.', so "a-1.b" passes and "1a" or "-a" do not.
    if (name.isEmpty() || !isNameStart(name.front()))
        return false;
    for (QChar c : name)
        if (!isNameStart(c) && !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    return true;
}

void requireName(const QString &name)
{
    if (!isValidName(name))
        throw TAppError(QStringLiteral("\"%1\" is not a valid XML name.").arg(name));
}

// A DOM node's identity for as long as its document lives: QDomNode copies share one node.
struct TXmlNodeKey : private QDomNode {
    // Deriving from QDomNode gives access to its protected impl pointer through a member pointer.
    // Every copy of one node shares that pointer, so it serves as a hash key for the node while
    // the document holds it.
    static const void *of(const QDomNode &node) { return node.*(&TXmlNodeKey::impl); }
};

// The DOM keeps attributes in a hash whose order changes from run to run; the names in the
// order they were added are kept here, so files come out the same every time.
void writeAttributes(QXmlStreamWriter &w, const QDomElement &e, const QStringList &added)
{
    // Example: added holds "b", "a" and the element has a, c and z; this writes b, a, then the
    // rest sorted, c, z. A recorded name the element no longer has is skipped.
    QStringList names;
    for (const QString &name : added)
        if (e.hasAttribute(name))
            names.append(name);
    QStringList others; // attributes read from a file
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QString name = attrs.item(i).toAttr().name();
        if (!names.contains(name))
            others.append(name);
    }
    others.sort();
    for (const QString &name : names + others)
        w.writeAttribute(name, xmlSafe(e.attribute(name)));
}

void writeNode(QXmlStreamWriter &w, const QDomNode &node, const TXmlAttributeOrder &order)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement e = node.toElement();
        w.writeStartElement(e.tagName());
        // An element with no recorded order gets an empty list from value, so all its attributes
        // come out sorted by name.
        writeAttributes(w, e, order.value(TXmlNodeKey::of(e)));
        for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(w, child, order);
        w.writeEndElement();
        break;
    }
    case QDomNode::CDATASectionNode:
        w.writeCDATA(xmlSafe(node.nodeValue()));
        break;
    case QDomNode::TextNode:
        w.writeCharacters(xmlSafe(node.nodeValue()));
        break;
    case QDomNode::CommentNode:
        // Comment text may not hold "--", so each such pair is broken apart.
        w.writeComment(xmlSafe(node.nodeValue()).replace(QLatin1String("--"), QLatin1String("- -")));
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        // The xml declaration is skipped because SaveToDevice writes its own first. Without this,
        // the declaration the write-mode constructor puts in the tree would appear twice.
        if (pi.target().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
            w.writeProcessingInstruction(pi.target(), pi.data());
        break;
    }
    // Any other node kind is left out of the output.
    default:
        break;
    }
}

} // namespace

TXmlHelper::TXmlHelper(const QString &filePath, TXmlOpenMode mode)
    : fFilePath(filePath), fMode(mode), fUncaughtOnCreate(std::uncaught_exceptions())
{
    if (mode == xhm_write_file) {
        // The declaration node stays first in the tree, ahead of the root that CreateRoot adds
        // later.
        fXmlDoc.appendChild(fXmlDoc.createProcessingInstruction(QStringLiteral("xml"),
                                                                QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(QStringLiteral("Cannot read the XML file \"%1\": %2").arg(filePath, file.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded; MaxFileBytes >> 20
    // turns the byte limit into the 64 shown.
    if (file.size() > MaxFileBytes)
        throw TAppError(QStringLiteral("The XML file \"%1\" is larger than %2 MB, which is not accepted.")
                            .arg(filePath)
                            .arg(MaxFileBytes >> 20));
    parse(file.readAll(), filePath);
}

TXmlHelper::TXmlHelper(const QByteArray &xml, const QString &sourceName)
    : fMode(xhm_read_file), fUncaughtOnCreate(std::uncaught_exceptions())
{
    parse(xml, sourceName);
}

TXmlHelper::~TXmlHelper()
{
    // Read mode, an earlier save to this path, an empty path and stack unwinding each skip the
    // save.
    if (fMode != xhm_write_file || fSaved || fFilePath.isEmpty() || std::uncaught_exceptions() > fUncaughtOnCreate)
        return;
    try {
        SaveToFile(fFilePath);
    } catch (const TAppError &e) {
        qWarning("%s", qPrintable(e.text()));
    }
}

void TXmlHelper::CheckSafe(const QByteArray &xml, const QString &sourceName)
{
    QXmlStreamReader reader(xml);
    // The DOM parse below also runs without namespace processing, so both passes see the same
    // names.
    reader.setNamespaceProcessing(false);
    TXmlGuard guard(sourceName, MaxDepth, MaxValueLength);
    while (!reader.atEnd())
        guard.check(reader, reader.readNext());
    if (reader.hasError())
        guard.failMalformed(reader);
}

void TXmlHelper::parse(const QByteArray &xml, const QString &sourceName)
{
    // The stream pass comes first, so a file it refuses never reaches setContent and never becomes
    // a tree.
    CheckSafe(xml, sourceName);
    QString message;
    int line = 0;
    int column = 0;
    if (!fXmlDoc.setContent(xml, false, &message, &line, &column))
        throw TAppError(QStringLiteral("\"%1\" is not well-formed XML (line %2, column %3): %4")
                            .arg(sourceName)
                            .arg(line)
                            .arg(column)
                            .arg(message));
    fXmlRoot = fXmlDoc.documentElement();
}

void TXmlHelper::SaveToDevice(QIODevice &device) const
{
    // The declaration is written by hand because the writer's writeStartDocument is never called;
    // the declaration node in the tree is skipped by writeNode.
    device.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    // Each nesting level is indented by one space.
    writer.setAutoFormattingIndent(1);
    for (QDomNode node = fXmlDoc.firstChild(); !node.isNull(); node = node.nextSibling())
        writeNode(writer, node, fAttributeOrder);
    writer.writeEndDocument();
}

QByteArray TXmlHelper::toByteArray() const
{
    // The whole document is built in memory first, so a file is only opened once all its bytes
    // exist.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToDevice(buffer);
    return bytes;
}

void TXmlHelper::SaveToFile(const QString &filePath)
{
    const QByteArray bytes = toByteArray();
    const QFileInfo target(filePath);
    // Anything that exists but is neither a regular file nor a folder is written in place, without
    // a part file.
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or pipe (/dev/null, /dev/stdout): TSaveFile would put a regular file in its place.
        QFile device(filePath);
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size())
            throw TAppError(QStringLiteral("Cannot write the XML file \"%1\": %2").arg(filePath, device.errorString()));
        return;
    }
    // The part file is owner-only from its first byte, so a secret never sits in a file others
    // can read, not even for a moment; an owner-only save keeps that mode.
    TSaveFile file(filePath);
    file.setOwnerOnly(fOwnerOnly);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(QStringLiteral("Cannot write the XML file \"%1\": %2").arg(filePath, file.errorString()));
    // A short write (full disk, size limit) keeps the old file.
    QString reason;
    // A failed write cancels the part file. The || below then skips CommitSaveFile, so the write's
    // own error text is the one reported.
    if (file.write(bytes) != bytes.size()) {
        reason = WriteFailureText(filePath, file.errorString());
        file.cancelWriting();
    }
    if (!reason.isEmpty() || !CommitSaveFile(file, &reason))
        throw TAppError(QStringLiteral("Cannot write the XML file \"%1\": %2").arg(filePath, reason));
    // Only a save to the remembered path stops the destructor's save; saving a copy elsewhere
    // leaves it pending.
    if (filePath == fFilePath)
        fSaved = true;
}

void TXmlHelper::Save()
{
    SaveToFile(fFilePath);
}

QDomElement TXmlHelper::CreateRoot(const QString &rootKey)
{
    requireName(rootKey);
    QDomElement root = fXmlDoc.createElement(rootKey);
    // In write mode the tree has no root until the first call. A later call swaps the new empty
    // element in for the old root and drops everything under it, so the document keeps one root
    // element.
    if (fXmlRoot.isNull())
        fXmlDoc.appendChild(root);
    else
        fXmlDoc.replaceChild(root, fXmlRoot);
    fXmlRoot = root;
    return root;
}

QDomElement TXmlHelper::AddEmptyNodeToRoot(const QString &nodeKey)
{
    return AddEmptyNode(fXmlRoot, nodeKey);
}

void TXmlHelper::AddNodeWithValueToRoot(const QString &nodeKey, const QString &value)
{
    AddNodeWithValue(fXmlRoot, nodeKey, value);
}

void TXmlHelper::AddAttributeToRoot(const QString &attrKey, const QString &value)
{
    AddAttribute(fXmlRoot, attrKey, value);
}

QDomElement TXmlHelper::AddEmptyNode(QDomElement node, const QString &nodeKey)
{
    // The null check comes before the name check, so a missing parent is reported even for a bad
    // name.
    if (node.isNull())
        throw TAppError(
            QStringLiteral("Cannot add the XML element \"%1\": the document has no root yet.").arg(nodeKey));
    requireName(nodeKey);
    QDomElement child = fXmlDoc.createElement(nodeKey);
    node.appendChild(child);
    return child;
}

QString TXmlHelper::CleanValue(const QString &value)
{
    // This works on a copy, and every marker goes whatever its case, so "a]]>b<![cdata[c" becomes
    // "abc".
    return QString(value)
        .remove(QLatin1String("<![CDATA["), Qt::CaseInsensitive)
        .remove(QLatin1String("]]>"), Qt::CaseInsensitive);
}

QDomElement TXmlHelper::AddNodeWithValue(QDomElement node, const QString &nodeKey, const QString &value)
{
    QDomElement child = AddEmptyNode(node, nodeKey);
    AddValue(child, CleanValue(value));
    return child;
}

void TXmlHelper::AddValue(QDomElement node, const QString &value)
{
    // The section is appended, so a second call on the same element adds a second CDATA section
    // after the first.
    node.appendChild(fXmlDoc.createCDATASection(value));
}

void TXmlHelper::ChangeValue(QDomElement node, const QString &value)
{
    // Every child goes, elements included, so the element ends up holding one CDATA section.
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    AddValue(node, value);
}

void TXmlHelper::AddAttribute(QDomElement node, const QString &attrKey, const QString &value)
{
    requireName(attrKey);
    // The name is recorded only the first time, so setting "id" again after "name" keeps id first
    // in the written file.
    if (!node.hasAttribute(attrKey))
        fAttributeOrder[TXmlNodeKey::of(node)].append(attrKey);
    node.setAttribute(attrKey, value);
}

void TXmlHelper::AddAttribute(QDomElement node, const QString &attrKey, qint64 value)
{
    // The number is written in plain decimal, with a minus sign when negative.
    AddAttribute(node, attrKey, QString::number(value));
}

QString TXmlHelper::getValue(const QDomElement &node)
{
    QString value;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The loop stops at the first child that is neither text nor CDATA, so "<a>x<b/>y</a>"
        // gives "x". A null node has no children and gives an empty value.
        if (child.nodeType() != QDomNode::TextNode && child.nodeType() != QDomNode::CDATASectionNode)
            break;
        value += child.nodeValue();
    }
    return value;
}

QString TXmlHelper::getAttribute(const QDomElement &node, const QString &attrNode, const QString &defaultValue)
{
    // An attribute that is present but empty returns "", not defaultValue.
    if (node.isNull() || !node.hasAttribute(attrNode))
        return defaultValue;
    return node.attribute(attrNode);
}

int TXmlHelper::ChildCount(const QDomElement &node, const QString &nodeName)
{
    int count = 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement() && child.nodeName() == nodeName)
            ++count;
    return count;
}

QDomElement TXmlHelper::getChild(const QDomElement &node, const QString &nodeName, int index)
{
    if (index < 0)
        return {};
    int seen = 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // seen is compared before it grows, so index 0 returns the first matching child. An index
        // past the last match gives a null element.
        if (child.isElement() && child.nodeName() == nodeName && seen++ == index)
            return child.toElement();
    }
    return {};
}

QString TXmlHelper::getValueOfChild(const QDomElement &node, const QString &nodeName)
{
    // Without such a child, the null element yields an empty value.
    return getValue(node.firstChildElement(nodeName));
}
