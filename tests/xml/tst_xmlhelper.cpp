/*
 * Tests the XML helper as both writer and reader. It checks that written values and attributes
 * read back as given, with CDATA markers and control characters handled as each row states, and
 * that attributes keep the order they were added in. It also checks child lookup by name and
 * index. Hostile or broken input (entity expansion, deep nesting, oversized values) must raise
 * TAppError with a short message naming the file and the reason. The file tests cover the
 * destructor saving on a normal exit but not during unwinding, errors naming the path, saving into
 * a device node, and a failed save leaving the previous file intact.
 */
#include "app/apperror.h"
#include "xml/xmlhelper.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
// Reads back what a helper wrote, through the same reading path files take.
QByteArray written(const TXmlHelper &xml)
{
    return xml.toByteArray();
}

// Builds depth nested a elements; depth 2 gives <a><a></a></a>. The reserve allows 3 bytes per
// opening tag and 4 per closing tag, plus slack.
QByteArray nested(int depth)
{
    QByteArray xml;
    xml.reserve(depth * 7 + 32);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

// Nine entity levels, each defined as ten references to the level below. lol1 is ten references to
// lol, so lol9 expands to 10^9 copies of lol from only a few hundred bytes of text.
QByteArray billionLaughs()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        xml += QStringLiteral("<!ENTITY lol%1 \"%2\">\n")
                   .arg(i)
                   .arg(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)).repeated(10))
                   .toUtf8();
    xml += "]>\n<lolz>&lol9;</lolz>";
    return xml;
}

// A single 10000-character entity referenced 60000 times: no nesting, yet 600 million characters
// once expanded.
QByteArray repeatedBigEntity()
{
    QByteArray xml = "<!DOCTYPE r [<!ENTITY big \"" + QByteArray(10000, 'x') + "\">]><r>";
    xml += QByteArray("&big;").repeated(60000);
    xml += "</r>";
    return xml;
}
} // namespace

class TestXmlHelper : public QObject {
    Q_OBJECT
private slots:
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("cleaned");
        QTest::addColumn<QString>("expected");
        // With cleaned true the value goes through AddNodeWithValueToRoot, with false through
        // AddValue; expected is what must read back.
        QTest::newRow("plain") << "Hello <b>&amp;</b>" << true << "Hello <b>&amp;</b>";
        QTest::newRow("empty") << "" << true << "";
        // The cleaning path removes CDATA end markers, and start markers in any letter case, from
        // the value. AddValue keeps them and they still read back intact.
        QTest::newRow("end marker cleaned") << "a]]>b" << true << "ab";
        QTest::newRow("start marker any case") << "x<![cdata[y<![CDATA[z" << true << "xyz";
        QTest::newRow("end marker kept by AddValue") << "a]]>b]]>" << false << "a]]>b]]>";
        QTest::newRow("start marker kept by AddValue") << "<![CDATA[q" << false << "<![CDATA[q";
        QTest::newRow("unicode") << QString::fromUtf8("Ärger – 漢字 😀") << true << QString::fromUtf8("Ärger – 漢字 😀");
        // Characters 0x01 and 0x1f are not allowed in XML 1.0 text, so even AddValue drops them.
        QTest::newRow("control characters dropped") << QString("a\x01"
                                                               "b\x1f"
                                                               "c")
                                                    << false << "abc";
        QTest::newRow("line breaks") << "one\ntwo" << true << "one\ntwo";
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, value);
        QFETCH(bool, cleaned);
        QFETCH(QString, expected);
        TXmlHelper out(QString(), xhm_write_file);
        out.CreateRoot("project");
        if (cleaned) {
            out.AddNodeWithValueToRoot("v", value);
        } else {
            QDomElement v = out.AddEmptyNodeToRoot("v");
            out.AddValue(v, value);
        }
        // The reading constructor parses exactly the bytes the writer produced.
        TXmlHelper in(written(out));
        QCOMPARE(in.RootNode().tagName(), QString("project"));
        QCOMPARE(TXmlHelper::getValueOfChild(in.RootNode(), "v"), expected);
    }

    void writesDeclarationAndCdata()
    {
        TXmlHelper out(QString(), xhm_write_file);
        out.CreateRoot("Configs");
        out.AddNodeWithValueToRoot("name", "x");
        out.AddNodeWithValueToRoot("empty", "");
        const QByteArray bytes = written(out);
        // Values are written as CDATA sections, an empty value as an empty section, after a UTF-8
        // declaration.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        QVERIFY(bytes.contains("<name><![CDATA[x]]></name>"));
        QVERIFY(bytes.contains("<empty><![CDATA[]]></empty>"));
    }

    void changeValueReplacesChildren()
    {
        TXmlHelper out(QString(), xhm_write_file);
        out.CreateRoot("r");
        QDomElement v = out.AddEmptyNodeToRoot("v");
        out.AddValue(v, "old");
        out.AddEmptyNode(v, "inner");
        // ChangeValue removes every existing child, both the old text and the inner element,
        // before writing the new value. The end marker in it still survives the round trip.
        out.ChangeValue(v, "new]]>");
        TXmlHelper in(written(out));
        QDomElement back = in.getChildOfRoot("v", 0);
        QCOMPARE(TXmlHelper::getValue(back), QString("new]]>"));
        QCOMPARE(TXmlHelper::ChildCount(back, "inner"), 0);
    }

    void attributes()
    {
        TXmlHelper out(QString(), xhm_write_file);
        out.CreateRoot("r");
        out.AddAttributeToRoot("name", "a \"quoted\" <value>");
        out.AddAttributeToRoot("blank", "");
        out.AddAttribute(out.RootNode(), "count", qint64(-42));
        TXmlHelper in(written(out));
        const QDomElement root = in.RootNode();
        QCOMPARE(TXmlHelper::getAttribute(root, "name"), QString("a \"quoted\" <value>"));
        QCOMPARE(TXmlHelper::getAttribute(root, "count", "0"), QString("-42"));
        // An empty attribute is present and wins over the default; only a missing attribute or a
        // null element gives the default.
        QCOMPARE(TXmlHelper::getAttribute(root, "blank", "100"), QString(""));
        QCOMPARE(TXmlHelper::getAttribute(root, "missing", "100"), QString("100"));
        QCOMPARE(TXmlHelper::getAttribute(QDomElement(), "missing", "7"), QString("7"));
    }

    // Files come out byte for byte the same from every run: the DOM's attribute hash does not.
    void attributesKeepTheOrderTheyWereAddedIn()
    {
        const QStringList names{"zeta", "alpha", "mid", "beta", "omega", "gamma", "delta", "kappa", "epsilon", "eta"};
        TXmlHelper out(QString(), xhm_write_file);
        out.CreateRoot("r");
        QDomElement child = out.AddEmptyNodeToRoot("c");
        QStringList expected;
        for (const QString &name : names) {
            out.AddAttributeToRoot(name, name.toUpper());
            out.AddAttribute(child, name, qint64(name.size()));
            expected << QStringLiteral("%1=\"%2\"").arg(name, name.toUpper());
        }
        // Setting an existing attribute again keeps its second place, so expected[1] is replaced
        // in place.
        out.AddAttributeToRoot("alpha", "again"); // a new value keeps its place
        expected[1] = QStringLiteral("alpha=\"again\"");
        const QByteArray xml = written(out);
        QVERIFY2(xml.contains("<r " + expected.join(' ').toUtf8() + ">"), xml.constData());
        // Integer attributes keep the added order too; the values are the name lengths, so zeta 4,
        // alpha 5, mid 3.
        QVERIFY2(xml.contains("<c zeta=\"4\" alpha=\"5\" mid=\"3\""), xml.constData());
    }

    void attributesReadFromAFileComeOutByName()
    {
        // Attributes read from parsed text come out sorted by name, whatever order the input had.
        TXmlHelper in(QByteArray("<r c=\"3\" a=\"1\" e=\"5\" b=\"2\" d=\"4\"/>"));
        QVERIFY2(written(in).contains("<r a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\"/>"), written(in).constData());
    }

    void childLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expectedId"); // empty: no child
        // Indices count only children with that name. Image 2 is the third image, id 4, though it
        // is the fourth child. Out-of-range or negative indices give a null element, whose id
        // reads as empty.
        QTest::newRow("first image") << "image" << 0 << "1";
        QTest::newRow("third image is fourth child") << "image" << 2 << "4";
        QTest::newRow("beyond the images") << "image" << 3 << "";
        QTest::newRow("index beyond all children") << "image" << 4 << "";
        QTest::newRow("negative index") << "image" << -1 << "";
        QTest::newRow("other") << "other" << 0 << "2";
        QTest::newRow("names are case-sensitive") << "Image" << 0 << "";
    }
    void childLookup()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, expectedId);
        TXmlHelper in(QByteArray("<r><image id='1'/><other id='2'/><image id='3'/><image id='4'/></r>"));
        const QDomElement child = in.getChildOfRoot(name, index);
        QCOMPARE(child.isNull(), expectedId.isEmpty());
        QCOMPARE(TXmlHelper::getAttribute(child, "id"), expectedId);
    }

    void childCountAndFirstValue()
    {
        TXmlHelper in(QByteArray("<r><v><![CDATA[first]]></v><v>second</v><x/><v/></r>"));
        // Three v children, and names are case-sensitive. The first v's value reads the same
        // whether it is CDATA or plain text, and an empty v reads as an empty string.
        QCOMPARE(in.ChildCountOfRoot("v"), 3);
        QCOMPARE(in.ChildCountOfRoot("V"), 0);
        QCOMPARE(TXmlHelper::getValueOfChild(in.RootNode(), "v"), QString("first"));
        QCOMPARE(TXmlHelper::getValueOfChild(in.RootNode(), "missing"), QString());
        QCOMPARE(TXmlHelper::getValue(in.getChildOfRoot("v", 2)), QString());
    }

    void hostileOrBrokenInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("reason");
        // Each row must be refused with a TAppError whose text names input.xml and contains the
        // row's reason.
        QTest::newRow("billion laughs") << billionLaughs() << "entities";
        QTest::newRow("one big entity repeated") << repeatedBigEntity() << "entities";
        QTest::newRow("parameter entity") << QByteArray("<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>") << "entities";
        QTest::newRow("external entity") << QByteArray(
            "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>")
                                         << "entities";
        // Both a very deep nest and one only slightly deeper than what is accepted must be refused
        // for depth.
        QTest::newRow("200000 levels deep") << nested(200000) << "deeper";
        QTest::newRow("257 levels deep") << nested(257) << "deeper";
        QTest::newRow("not closed") << QByteArray("<r><a></r>") << "well-formed";
        QTest::newRow("empty") << QByteArray() << "well-formed";
        QTest::newRow("undeclared entity") << QByteArray("<r>&nope;</r>") << "well-formed";
        QTest::newRow("a value of 2 M characters") << "<r>\n<v>" + QByteArray(2 << 20, 'x') + "</v></r>"
                                                   << "longer than 1048576 characters in element \"v\" at line 2";
        // Two 600000-character CDATA sections in one element add up to 1200000, over the limit
        // even though each is under it.
        QTest::newRow("a value in many CDATA sections")
            << "<r><v>" + QByteArray("<![CDATA[").append(QByteArray(600000, 'c')).append("]]>").repeated(2) + "</v></r>"
            << "in element \"v\"";
        QTest::newRow("an attribute of 2 M characters") << "<r>\n\n<v a=\"" + QByteArray(2 << 20, 'y') + "\"/></r>"
                                                        << "in attribute \"a\" of element \"v\" at line 3";
    }
    void hostileOrBrokenInputIsRefused()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, reason);
        try {
            TXmlHelper in(xml, "input.xml");
            QFAIL("accepted");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains("input.xml") && e.text().contains(reason), qPrintable(e.text().left(600)));
            // The message must stay under 600 characters, so a huge value is never copied into it
            // whole.
            QVERIFY2(e.text().size() < 600, "the message echoes the whole value");
        }
    }

    void acceptsDoctypeWithoutEntitiesAndDepthLimit()
    {
        // A doctype without entity declarations is allowed, and nesting exactly MaxDepth deep is
        // accepted.
        TXmlHelper withDoctype(QByteArray("<?xml version=\"1.0\"?><!DOCTYPE project><project><a/></project>"));
        QCOMPARE(withDoctype.ChildCountOfRoot("a"), 1);
        TXmlHelper deep(nested(TXmlHelper::MaxDepth));
        QCOMPARE(deep.RootNode().tagName(), QString("a"));
    }

    void fileLifeCycle()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.xml");
        {
            TXmlHelper out(path, xhm_write_file);
            out.CreateRoot("project");
            out.AddNodeWithValueToRoot("name", "saved by the destructor");
        }
        TXmlHelper in(path, xhm_read_file);
        QCOMPARE(TXmlHelper::getValueOfChild(in.RootNode(), "name"), QString("saved by the destructor"));
    }

    void nothingWrittenWhileUnwinding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("half.xml");
        // The exception leaves the block while the helper is alive; its destructor must not write
        // the half-built document.
        try {
            TXmlHelper out(path, xhm_write_file);
            out.CreateRoot("project");
            throw TAppError("stop");
        } catch (const TAppError &) {
        }
        QVERIFY(!QFile::exists(path));
    }

    void failuresNameTheFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.xml");
        // Reading a missing file throws. Saving into a missing folder throws with the path in the
        // text. An element name containing a space throws at once.
        QVERIFY_THROWS_EXCEPTION(TAppError, TXmlHelper(missing, xhm_read_file));
        TXmlHelper out(dir.filePath("no/such/folder/x.xml"), xhm_write_file);
        out.CreateRoot("r");
        try {
            out.Save();
            QFAIL("saved into a missing folder");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains("no/such/folder/x.xml"), qPrintable(e.text()));
        }
        QVERIFY_THROWS_EXCEPTION(TAppError, out.AddEmptyNodeToRoot("bad name"));
    }

    // Saving onto a device writes into it; QSaveFile alone would replace the device by a file.
    void savingToADeviceKeepsTheDevice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("null");
        // Creates a character device node at the path; without the rights that mknod needs, the
        // test is skipped.
        if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs more rights");
        TXmlHelper out(path, xhm_write_file);
        out.CreateRoot("r");
        out.Save();
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        // After the save the path must still be a character device, not a regular file.
        QVERIFY(S_ISCHR(info.st_mode));
    }

    // A write that fails half way (here: the file size limit, as on a full disk) keeps the old file.
    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.xml");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<old/>");
        old.close();
        TXmlHelper out(path, xhm_write_file);
        out.CreateRoot("new");
        out.AddNodeWithValueToRoot("big", QString(200000, QChar('x')));

        // The file size limit is lowered to 4096 bytes, below the 200000-character value. SIGXFSZ
        // is ignored so the oversized write fails with an error instead of ending the process.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 4096;
        auto previous = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        bool raised = false;
        try {
            out.Save();
        } catch (const TAppError &e) {
            raised = e.text().contains(path);
        }
        // The limit and the signal handler are restored before any check, so a failing check
        // cannot leave them changed.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);

        QVERIFY(raised);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("<old/>"));
        // Only keep.xml remains: no temporary file from the failed save is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.xml"});
    }
};

QTEST_GUILESS_MAIN(TestXmlHelper)
#include "tst_xmlhelper.moc"
