// The banded engine: page breaks, page head and foot on every page, groups,
// wrapping texts, the summary, label columns and the page frame.
#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QtTest>

using namespace kz::reports;

namespace {

// Builds n rows whose kod runs from 1 to n, so a printed number tells which row it came from. With
// csoportMeret left at 0 each row gets tipus 0 and the division is not reached.
TablaAdat sorok(int n, int csoportMeret = 0)
{
    TablaAdat t({QStringLiteral("kod"), QStringLiteral("tipus"), QStringLiteral("nev")});
    for (int i = 0; i < n; ++i)
        t.hozzaad({i + 1, csoportMeret ? i / csoportMeret : 0, QStringLiteral("tétel %1").arg(i + 1)});
    return t;
}

// The common layout of most tests here: a 20 mm head, a 10 mm foot and 5 mm rows that print kod.
// The page break figures below are worked out from these heights, so changing one shifts the
// expected pages. It is returned by value, so a test can alter its own copy.
Jelentes lista()
{
    Jelentes j;
    j.cim = QStringLiteral("Próba");
    j.nyomtatva = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    j.oldalFej.magassag = 20;
    j.oldalFej.felirat(QRectF(0, 0, 100, 6), QStringLiteral("FEJ"));
    j.oldalLab.magassag = 10;
    // An expression rather than a fixed text, since the page number is known only while the pages
    // are being laid out. It counts from 1.
    j.oldalLab.kifejezes(QRectF(0, 0, 50, 5), [](const Kornyezet& k) { return QStringLiteral("oldal: %1").arg(k.oldal); });
    j.reszlet.magassag = 5;
    j.reszlet.mezo(QRectF(0, 0, 20, 5), QStringLiteral("kod"));
    return j;
}

} // namespace

class TstJelentes : public QObject {
    Q_OBJECT
private slots:
    void lapokraTordel_data()
    {
        QTest::addColumn<int>("sorokSzama");
        QTest::addColumn<int>("oldalak");
        // 297 - 20 margins - 20 head - 10 foot = 247 mm: 49 lines of 5 mm a page.
        QTest::newRow("üres") << 0 << 1;
        // The row before this one shows that an empty table still gives one page, with its head
        // and foot but no rows.
        QTest::newRow("egy") << 1 << 1;
        QTest::newRow("tele") << 49 << 1;
        QTest::newRow("átcsordul") << 50 << 2;
        // 49 + 49 rows fill two pages and the remaining 22 go on the third.
        QTest::newRow("három") << 120 << 3;
    }
    void lapokraTordel()
    {
        QFETCH(int, sorokSzama);
        QFETCH(int, oldalak);
        const Dokumentum d = lista().tordel(sorok(sorokSzama));
        QCOMPARE(d.oldalak.size(), oldalak);
        // Counts the elements between head and foot, that is from 10 + 20 = 30 mm to 297 - 10 - 10
        // = 277 mm. Summed over the pages they must equal the number of rows, so a row lost or
        // printed twice at a page break shows up.
        int reszletek = 0;
        for (int i = 0; i < d.oldalak.size(); ++i) {
            const Oldal& o = d.oldalak[i];
            // Head on every page at the top margin, foot at the bottom margin.
            const Elem* fej = o.szoveg(QStringLiteral("FEJ"));
            QVERIFY(fej);
            QCOMPARE(fej->hely.top(), 10.0);
            const Elem* lab = o.szoveg(QStringLiteral("oldal: %1").arg(i + 1));
            QVERIFY(lab);
            QCOMPARE(lab->hely.top(), 297.0 - 10 - 10);
            for (const Elem& e : o.elemek)
                if (e.hely.top() >= 30 && e.hely.top() < 277) {
                    // The small allowance absorbs rounding when the row positions are added up. On
                    // a full page the 49th row ends at 30 + 49 * 5 = 275 mm.
                    QVERIFY(e.hely.bottom() <= 277.0 + 1e-9);
                    ++reszletek;
                }
        }
        QCOMPARE(reszletek, sorokSzama);
    }

    void csoportokEsOsszegzes()
    {
        Jelentes j = lista();
        Csoport c = Csoport::mezore(QStringLiteral("tipus"));
        c.fej.magassag = 5;
        c.fej.kifejezes(QRectF(0, 0, 50, 5), [](const Kornyezet& k) { return QStringLiteral("FEJ ") + k.szoveg(QStringLiteral("tipus")); });
        c.lab.magassag = 5;
        // The group foot is printed when the next row already has another tipus, yet it must still
        // show the type and count of the group it closes: "LÁB 1: 3", not the 2 that follows.
        c.lab.kifejezes(QRectF(0, 0, 50, 5), [](const Kornyezet& k) {
            return QStringLiteral("LÁB %1: %2").arg(k.szoveg(QStringLiteral("tipus"))).arg(k.csoportDarab);
        });
        j.csoportok << c;
        j.osszegzes.magassag = 5;
        j.osszegzes.kifejezes(QRectF(0, 0, 50, 5), [](const Kornyezet& k) { return QStringLiteral("ÖSSZ %1").arg(k.darab); });
        TablaAdat t({QStringLiteral("kod"), QStringLiteral("tipus")});
        // Type 1 comes back after type 2 and must open a new group counted from the start, with 2
        // rows and not 5: groups follow changes in the row order and do not gather equal values.
        // The summary still counts all 6 rows.
        for (int tip : {1, 1, 1, 2, 1, 1})
            t.hozzaad({t.sorok() + 1, tip});
        const Dokumentum d = j.tordel(t);
        QCOMPARE(d.oldalak.size(), 1);
        const QStringList v = d.oldalak[0].szovegek();
        // Cuts off the first and last texts, which are the page head and the page foot; what is
        // left is the body in printing order.
        QCOMPARE(v.mid(1, v.size() - 2),
                 (QStringList{"FEJ 1", "1", "2", "3", "LÁB 1: 3", "FEJ 2", "4", "LÁB 2: 1", "FEJ 1", "5", "6",
                              "LÁB 1: 2", "ÖSSZ 6"}));
    }

    void csoportFejAzElsoSoraval_data()
    {
        QTest::addColumn<int>("elsoCsoport");
        QTest::addColumn<int>("fejOldala");
        // 247 mm of body: the first group's head and rows end at 5 + n * 5 mm.
        QTest::newRow("fej és sor is elfér") << 46 << 0;
        // After the first group 247 - (5 + 47 * 5) = 7 mm are left: enough for the 5 mm head but
        // not for its first row as well, so both move to the next page. With 46 rows 12 mm are
        // left and the 10 mm fit. fejOldala is a page index counted from 0.
        QTest::newRow("csak a fej férne el") << 47 << 1;
    }
    void csoportFejAzElsoSoraval()
    {
        QFETCH(int, elsoCsoport);
        QFETCH(int, fejOldala);
        Jelentes j = lista();
        Csoport c = Csoport::mezore(QStringLiteral("tipus"));
        c.fej.magassag = 5;
        c.fej.kifejezes(QRectF(0, 0, 50, 5), [](const Kornyezet& k) { return QStringLiteral("FEJ ") + k.szoveg(QStringLiteral("tipus")); });
        j.csoportok << c;
        TablaAdat t({QStringLiteral("kod"), QStringLiteral("tipus")});
        for (int i = 0; i < elsoCsoport + 3; ++i)
            t.hozzaad({i + 1, i < elsoCsoport ? 0 : 1});
        const Dokumentum d = j.tordel(t);
        // The kod of the second group's first row, which must be on the same page as its head.
        const QString elsoSor = QString::number(elsoCsoport + 1);
        QVERIFY(d.oldalak[fejOldala].szoveg(QStringLiteral("FEJ 1")));
        QVERIFY(d.oldalak[fejOldala].szoveg(elsoSor));
        // A head never stands last on its page.
        for (const Oldal& o : d.oldalak) {
            // The last text is the page foot, so the one before it is the last in the body. The
            // page head also starts with "FEJ", so a page without any rows would fail here too.
            const QStringList v = o.szovegek();
            QVERIFY2(!v.at(v.size() - 2).startsWith(QStringLiteral("FEJ")), qPrintable(v.join(',')));
        }
    }

    void tordeltSzovegNoveliASavot()
    {
        Jelentes j = lista();
        // Starts from an empty band, because the row from lista() prints kod and this table has
        // only nev.
        j.reszlet = Sav();
        j.reszlet.magassag = 5;
        j.reszlet.mezo(QRectF(0, 0, 20, 5), QStringLiteral("nev"), Betu(), Qt::AlignLeft | Qt::AlignTop, true);
        j.reszlet.alsoVonal(0, 190);
        TablaAdat t({QStringLiteral("nev")});
        t.hozzaad({QStringLiteral("rövid")});
        t.hozzaad({QStringLiteral("egy nagyon hosszú szöveg, amely több sorba törik a keskeny oszlopban")});
        t.hozzaad({QStringLiteral("utolsó")});
        // Copied out, because the document is a temporary that is gone after this statement;
        // hosszu later points into this copy.
        const Oldal o = j.tordel(t).oldalak[0];
        const Elem* hosszu = nullptr;
        QList<double> vonalak;
        for (const Elem& e : o.elemek) {
            if (e.szoveg.startsWith(QStringLiteral("egy nagyon")))
                hosszu = &e;
            if (e.tipus == ElemTipus::Vonal)
                vonalak << e.hely.top();
        }
        QVERIFY(hosszu);
        QVERIFY(hosszu->tordel);
        // More than twice the 5 mm set for the field, so the text really took several lines and
        // the height was not just rounded up.
        QVERIFY(hosszu->hely.height() > 10);
        QCOMPARE(vonalak.size(), 3);
        // The rule follows the grown band, and the next line starts under it.
        QCOMPARE(vonalak[1], hosszu->hely.bottom());
        QCOMPARE(o.szoveg(QStringLiteral("utolsó"))->hely.top(), hosszu->hely.bottom());
    }

    void cimkekOszloponkent()
    {
        // No page head or foot here, so 297 - 20 = 277 mm are free: 17 labels of 15.6 mm make
        // 265.2 mm and an 18th would not fit. Seven columns of 17 hold 119 labels, which leaves
        // the 120th alone on the second page.
        Jelentes j;
        j.oszlopok = 7;
        j.oszlopSzelesseg = 27;
        j.reszlet.magassag = 15.6;
        j.reszlet.mezo(QRectF(0, 0, 27, 5), QStringLiteral("kod"));
        const Dokumentum d = j.tordel(sorok(120));
        QCOMPARE(d.oldalak.size(), 2);
        const Oldal& o = d.oldalak[0];
        QCOMPARE(o.elemek.size(), 119);
        // Column by column: 17 labels down the first column, then the next.
        QCOMPARE(o.szoveg("17")->hely.topLeft(), QPointF(10, 10 + 16 * 15.6));
        // The 18th label starts the second column: back at the top margin, and 27 mm further
        // right, at 10 + 27 = 37.
        QCOMPARE(o.szoveg("18")->hely.topLeft(), QPointF(37, 10));
        QCOMPARE(o.szoveg("119")->hely.topLeft(), QPointF(10 + 6 * 27, 10 + 16 * 15.6));
        QCOMPARE(d.oldalak[1].szovegek(), QStringList{"120"});
    }

    void keret()
    {
        Keret k;
        k.cim = QStringLiteral("Teljes lista");
        k.azonosito = QStringLiteral("qrLista");
        k.tulaj = {QStringLiteral("Videó Bolt"), QStringLiteral("1/234"), QStringLiteral("Győr"),
                   QStringLiteral("Fő u. 1."), {}};
        Jelentes j;
        j.cim = k.cim;
        // A fixed time, so the printed stamp can be compared as an exact text below.
        j.nyomtatva = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        j.oldalFej = oldalFej(k, j.szelesseg());
        j.oldalLab = oldalLab(k, j.szelesseg());
        // Rows this tall make three of them need a second page: two take 200 mm and a third would
        // pass the 277 mm between the margins even without the frame. That gives two pages on
        // which the frame must be repeated.
        j.reszlet.magassag = 100;
        const Dokumentum d = j.tordel(sorok(3));
        QCOMPARE(d.oldalak.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Oldal& o = d.oldalak[i];
            for (const QString& s : {"Teljes lista", "Videó Bolt", "Győr", "Fő u. 1.", "1/234", "Kazetor",
                                     "2024.03.05 14:07:09", "www.kelmor.hu", "qrLista"})
                QVERIFY2(o.szoveg(s), qPrintable(s));
            QVERIFY(o.szoveg(QStringLiteral("oldal: %1").arg(i + 1)));
            // Title at the left, owner at the right, the foot at the bottom.
            QVERIFY(o.szoveg("Teljes lista")->hely.left() < 20);
            QVERIFY(o.szoveg("Videó Bolt")->igazitas & Qt::AlignRight);
            // The page is 210 mm wide and the margin 10 mm, so the owner's block ends exactly at
            // the right margin. The foot is checked the same way against 297 - 10 = 287 mm.
            QCOMPARE(o.szoveg("Videó Bolt")->hely.right(), 200.0);
            QVERIFY(o.szoveg("qrLista")->hely.bottom() <= 287.0 + 1e-9);
            QVERIFY(o.szoveg("qrLista")->hely.top() > 270);
        }
    }
};

QTEST_MAIN(TstJelentes)
#include "tst_jelentes.moc"
