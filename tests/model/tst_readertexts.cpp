#include "model/readertexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The program writes the reader's interface texts into cover.xml and shows their English in the
// cover tab; the reader falls back to its own English. Both sides must name the same texts the
// same way, or a translation lands under a key the reader never reads.
class TestReaderTexts : public QObject {
    Q_OBJECT

    // The reader's englishTexts table, key by key in its order.
    static QList<std::pair<QString, QString>> readerEnglish()
    {
        QFile file(QStringLiteral(QUIRELL_SOURCE_DIR "/reader/web/texts.js"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString source = QString::fromUtf8(file.readAll());
        const qsizetype start = source.indexOf(QLatin1String("export const englishTexts"));
        const qsizetype end = source.indexOf(QLatin1String("});"), start);
        if (start < 0 || end < 0)
            return {};
        static const QRegularExpression entry(QStringLiteral("^\\s*(\\w+): '((?:[^'\\\\]|\\\\.)*)',?$"),
                                              QRegularExpression::MultilineOption);
        QList<std::pair<QString, QString>> texts;
        auto it = entry.globalMatch(source.mid(start, end - start));
        while (it.hasNext()) {
            const auto match = it.next();
            texts.append({match.captured(1), match.captured(2).replace(QLatin1String("\\'"), QLatin1String("'"))});
        }
        return texts;
    }

private slots:
    void sameTextsAsTheReader()
    {
        const auto reader = readerEnglish();
        QCOMPARE(reader.size(), qsizetype(ReaderTextCount));
        for (int i = 0; i < ReaderTextCount; ++i) {
            const TReaderText &text = ReaderTexts()[i];
            QCOMPARE(reader[i].first, text.element.toString());
            QCOMPARE(reader[i].second, text.english.toString());
        }
    }

    void eachTextOnce()
    {
        QSet<QString> elements;
        for (const TReaderText &text : ReaderTexts()) {
            elements.insert(text.element.toString());
            QVERIFY(ReaderText(text.field).element == text.element);
        }
        QCOMPARE(elements.size(), qsizetype(ReaderTextCount));
    }
};

QTEST_GUILESS_MAIN(TestReaderTexts)
#include "tst_readertexts.moc"
