#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

class QIODevice;

enum TXmlOpenMode { xhm_write_file = 0, xhm_read_file = 1 };

// Per element (by its node's address), its attribute names in the order they were added.
using TXmlAttributeOrder = QHash<const void *, QStringList>;

// The one way XML files are read and written. Element values are CDATA sections.
// Nodes are DOM elements; a missing node is a null QDomElement. Attributes are written in the
// order they were added (those read from a file after them, by name).
//
// Reading first passes the bytes through a streaming check that refuses entity
// declarations, nesting deeper than MaxDepth and values longer than MaxValueLength, so a
// hostile file costs milliseconds instead of gigabytes; files above MaxFileBytes are not read.
// Failures raise TAppError naming the file, the element and the reason.
class TXmlHelper {
public:
    static constexpr int MaxDepth = 256;
    // Far above what any file of this tool holds, far below what would exhaust memory.
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;
    static constexpr int MaxValueLength = 1 << 20;

    // Write mode: a new empty document, no root yet. Read mode: loads and parses filePath.
    TXmlHelper(const QString &filePath, TXmlOpenMode mode);
    // Read mode over bytes already in memory (a zip entry, a test buffer).
    // sourceName only names the data in error texts.
    explicit TXmlHelper(const QByteArray &xml, const QString &sourceName = QStringLiteral("XML data"));
    // Write mode: saves to the remembered path unless Save/SaveToFile already ran.
    // Errors there cannot be reported, so callers that care call Save() themselves.
    // Nothing is written while an exception is unwinding the stack.
    ~TXmlHelper();

    TXmlHelper(const TXmlHelper &) = delete;
    TXmlHelper &operator=(const TXmlHelper &) = delete;

    // Writes to the remembered path.
    void Save();
    // Files saved from now on are readable by their owner only, from their first byte on.
    void setOwnerOnly(bool ownerOnly) { fOwnerOnly = ownerOnly; }
    // Writes the whole document: a complete file or the old one untouched.
    void SaveToFile(const QString &filePath);
    void SaveToDevice(QIODevice &device) const;
    QByteArray toByteArray() const;

    QDomElement CreateRoot(const QString &rootKey);
    QDomElement RootNode() const { return fXmlRoot; }
    const QString &filePath() const { return fFilePath; }
    TXmlOpenMode mode() const { return fMode; }

    QDomElement AddEmptyNodeToRoot(const QString &nodeKey);
    void AddNodeWithValueToRoot(const QString &nodeKey, const QString &value);
    void AddAttributeToRoot(const QString &attrKey, const QString &value);
    QDomElement AddEmptyNode(QDomElement node, const QString &nodeKey);
    // The value loses every "<![CDATA[" and "]]>" (any case) and becomes one CDATA section.
    QDomElement AddNodeWithValue(QDomElement node, const QString &nodeKey, const QString &value);
    // Stored unchanged; a "]]>" inside is split across sections on writing and read back whole.
    void AddValue(QDomElement node, const QString &value);
    void ChangeValue(QDomElement node, const QString &value);
    void AddAttribute(QDomElement node, const QString &attrKey, const QString &value);
    void AddAttribute(QDomElement node, const QString &attrKey, qint64 value);

    // Text of the leading text/CDATA children of node joined; empty when there are none.
    static QString getValue(const QDomElement &node);
    static QString getAttribute(const QDomElement &node, const QString &attrNode, const QString &defaultValue = {});
    static int ChildCount(const QDomElement &node, const QString &nodeName);
    int ChildCountOfRoot(const QString &nodeName) const { return ChildCount(fXmlRoot, nodeName); }
    static QDomElement getChild(const QDomElement &node, const QString &nodeName, int index);
    QDomElement getChildOfRoot(const QString &nodeName, int index) const { return getChild(fXmlRoot, nodeName, index); }
    static QString getValueOfChild(const QDomElement &node, const QString &nodeName);

    // The cleaning AddNodeWithValue applies.
    static QString CleanValue(const QString &value);
    // Throws TAppError when xml declares entities, nests deeper than MaxDepth, holds a value
    // longer than MaxValueLength or is not well-formed.
    static void CheckSafe(const QByteArray &xml, const QString &sourceName);

private:
    void parse(const QByteArray &xml, const QString &sourceName);

    QDomDocument fXmlDoc;
    QDomElement fXmlRoot;
    TXmlAttributeOrder fAttributeOrder;
    QString fFilePath;
    TXmlOpenMode fMode;
    bool fSaved = false;
    bool fOwnerOnly = false;
    int fUncaughtOnCreate = 0;
};
