// Windows-1250 text: the byte table against the system's converter, round
// trips of Hungarian text, counted replacements and the UTF-8 detection.
#include "data/Cp1250.h"

#include <QStringDecoder>
#include <QTest>

using namespace kz::data;

// Converts between Windows-1250 bytes and QString both ways and compares the results with known
// text. The system's decoder serves as an independent witness for the upper half of the table, and
// the test is skipped where there is none.
class TstCp1250 : public QObject {
    Q_OBJECT
private slots:
    void tableMatchesSystemConverter()
    {
        QStringDecoder sys("windows-1250");
        if (!sys.isValid())
            QSKIP("no system converter for windows-1250");
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray one(1, char(b));
            const QString mine = cp1250::decode(one);
            // A decoder keeps state between calls, so each byte gets a new one.
            QStringDecoder d("windows-1250");
            const QString theirs = d.decode(one);
            if (mine == QString(QChar(0xFFFD)))
                continue; // bytes without a character
            QCOMPARE(mine, theirs);
        }
    }

    void roundTripAndReplacements()
    {
        const QString hu = QString::fromUtf8("Árvíztűrő tükörfúrógép – „idézet” €");
        int replaced = -1;
        const QByteArray bytes = cp1250::encode(hu, &replaced);
        QCOMPARE(replaced, 0);
        // One byte for each UTF-16 unit, as all these characters are in the code page.
        QCOMPARE(bytes.size(), hu.size());
        QCOMPARE(cp1250::decode(bytes), hu);

        const QByteArray mixed = cp1250::encode(QString::fromUtf8("Jó ☺ 日本 😀"), &replaced);
        QCOMPARE(replaced, 4); // the emoji is one character, one '?'
        QCOMPARE(mixed, QByteArray("J\xF3 ? ?? ?"));
    }

    void detectsUtf8()
    {
        QVERIFY(cp1250::isUtf8(QByteArray("plain")));
        QVERIFY(cp1250::isUtf8(QString::fromUtf8("őz").toUtf8()));
        // F5 can't occur in UTF-8, so the text must be taken for Windows-1250, where it is ő.
        QVERIFY(!cp1250::isUtf8(QByteArray("\xF5z")));
        // The three leading bytes are the UTF-8 mark, which must not appear in the result.
        QCOMPARE(cp1250::decodeAuto(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("őz").toUtf8()),
                 QString::fromUtf8("őz"));
        QCOMPARE(cp1250::decodeAuto(QByteArray("\xF5z")), QString::fromUtf8("őz"));
    }
};

QTEST_GUILESS_MAIN(TstCp1250)
#include "tst_cp1250.moc"
