// Grid print: the 575-unit column arithmetic, captions, alignment, wrapping,
// the total's place and the frame with an empty grid.
#include "seged/ModellMezo.h"
#include "reports/Nyomtato.h"
#include "reports/rptGridPrint.h"
#include "common/Teszt.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace kz;
using namespace kz::seged;
using namespace kz::reports;
using namespace kz::reports;

namespace {

// Converts grid units to page coordinates. Expected positions below read as 10 + n * u, the 10
// being the page margin.
constexpr double u = kGridEgyseg;

// A grid with its own model. The model is declared before the view, so the view is destroyed first
// and never outlives the model it shows. `feliratok` needs an entry for each one in `mezok`, since
// both are indexed by the same column.
struct Racs {
    QStandardItemModel model;
    QTableView grid;
    Racs(const QStringList& mezok, const QStringList& feliratok, const QList<QStringList>& sorok)
    {
        // The columns must exist before their headers are set: the model refuses header data for a
        // section it does not have.
        model.setColumnCount(int(mezok.size()));
        for (int c = 0; c < mezok.size(); ++c) {
            model.setHeaderData(c, Qt::Horizontal, feliratok[c]);
            // The header holds two names, the visible caption and the field name under its own
            // role. Tests ask for a total by the field name, not the caption.
            model.setHeaderData(c, Qt::Horizontal, mezok[c], MezoNevSzerep);
        }
        for (const QStringList& s : sorok) {
            QList<QStandardItem*> elemek;
            for (const QString& t : s)
                elemek << new QStandardItem(t);
            model.appendRow(elemek);
        }
        grid.setModel(&model);
        grid.resize(600, 300);
    }
};

// Finds the first element whose whole text equals `s`, with its top at `felett` or lower; a
// partial match does not count. The pointer leads into the page's own list, so the page must
// outlive it.
const Elem* elem(const Oldal& o, const QString& s, double felett = 0)
{
    for (const Elem& e : o.elemek)
        if (e.szoveg == s && e.hely.top() >= felett)
            return &e;
    return nullptr;
}

} // namespace

class TstRptGridPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> m_db;

private slots:
    void initTestCase()
    {
        // The Hungarian locale writes decimals with a comma, the form the expected total "1750,5"
        // has.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(m_db->exec("UPDATE tulajdonos SET tulajdonos='Videó Bolt', varos='Győr', cim='Fő u. 1.', telefon='1'"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Widths scale by a fixed 575/600 and round to the nearest unit, whatever the columns add up
    // to: 100 pixels give 95.83, so 96. Each column starts 4 units after the previous one ends,
    // and a hidden one still takes its gap: 0, 96 + 4 = 100, 100 + 192 + 4 = 296, 296 + 0 + 4 =
    // 300.
    void oszlopSzamitas_data()
    {
        QTest::addColumn<QList<int>>("pixelek"); // -1: hidden
        QTest::addColumn<QList<int>>("egysegek");
        QTest::addColumn<QList<int>>("bal");
        QTest::newRow("egy teljes") << QList<int>{600} << QList<int>{575} << QList<int>{0};
        QTest::newRow("kerekítés és rejtett") << QList<int>{100, 200, -1, 150} << QList<int>{96, 192, 0, 144}
                                              << QList<int>{0, 100, 296, 300};
        QTest::newRow("kilóg") << QList<int>{400, 400} << QList<int>{383, 383} << QList<int>{0, 387};
    }
    void oszlopSzamitas()
    {
        QFETCH(QList<int>, pixelek);
        QFETCH(QList<int>, egysegek);
        QFETCH(QList<int>, bal);
        QStringList mezok, feliratok, sor;
        for (int i = 0; i < pixelek.size(); ++i) {
            mezok << QStringLiteral("m%1").arg(i);
            feliratok << QStringLiteral("F%1").arg(i);
            sor << QStringLiteral("v%1").arg(i);
        }
        Racs r(mezok, feliratok, {sor});
        for (int i = 0; i < pixelek.size(); ++i) {
            if (pixelek[i] < 0)
                r.grid.setColumnHidden(i, true);
            else
                r.grid.setColumnWidth(i, pixelek[i]);
        }
        const TqrGridPrint rep(gridLeiras(&r.grid), QStringLiteral("Ügyfelek"), 8, {});
        QCOMPARE(rep.szelessegek(), egysegek);
        // The page is copied because the laid-out document is a temporary, and the pointers from
        // elem() are used through the loop.
        const Oldal o = rep.tordel().oldalak[0];
        for (int i = 0; i < pixelek.size(); ++i) {
            const Elem* f = elem(o, feliratok[i]);
            const double szel = 190.0;
            // A hidden column, or one that would start at or past the right margin, must leave no
            // caption at all.
            if (bal[i] * u >= szel || egysegek[i] == 0) {
                QVERIFY(!f);
                continue;
            }
            QVERIFY2(f, qPrintable(feliratok[i]));
            QVERIFY(f->betu.dolt);
            QCOMPARE(f->betu.meret, 8.0);
            QCOMPARE(f->hely.left(), 10 + bal[i] * u);
            QCOMPARE(f->hely.top(), 10 + 72 * u);
            // Past the right margin the column is cut off.
            QCOMPARE(f->hely.width(), std::min(egysegek[i] * u, szel - bal[i] * u));
            const Elem* v = elem(o, sor[i]);
            QCOMPARE(v->hely.left(), f->hely.left());
            QCOMPARE(v->hely.width(), f->hely.width());
        }
    }

    void sorrendIgazitasTordeles()
    {
        Racs r({"nev", "osszeg"}, {"Név", "Összeg"},
               {{"Kiss Éva, akinek a neve hosszan folytatódik több sorba", "1500"}, {"Nagy Ádám", "250,5"}});
        // The alignment is set on the header only, yet both the caption and the values below it
        // are expected to follow it.
        r.model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        r.grid.setColumnWidth(0, 100);
        r.grid.setColumnWidth(1, 100);
        // Moving a section changes only the visual order; the model's column numbers stay. Összeg
        // therefore starts at the margin, and Név after its 96 units and the gap of 4.
        r.grid.horizontalHeader()->moveSection(1, 0); // the grid shows Összeg first
        const Dokumentum d = TqrGridPrint(gridLeiras(&r.grid), "Ügyfelek", 10, {}).tordel();
        if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the page
            pdfbe(d, qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/grid.pdf"));
        const Oldal o = d.oldalak[0];
        QCOMPARE(elem(o, "Összeg")->hely.left(), 10.0);
        QVERIFY(elem(o, "Összeg")->igazitas & Qt::AlignRight);
        QVERIFY(elem(o, "1500")->igazitas & Qt::AlignRight);
        QCOMPARE(elem(o, "Név")->hely.left(), 10 + 100 * u);
        QCOMPARE(elem(o, "Nagy Ádám")->betu.meret, 10.0);
        // The long name wraps; the next line starts below it.
        const Elem* hosszu = elem(o, "Kiss Éva, akinek a neve hosszan folytatódik több sorba");
        QVERIFY(hosszu->tordel);
        QVERIFY(hosszu->hely.height() > 13 * u * 1.5);
        QVERIFY(elem(o, "Nagy Ádám")->hely.top() > hosszu->hely.bottom());
        QVERIFY(!elem(o, "Összesen"));
    }

    // A total stands under its own column, here after 96 + 4 units. A hidden field has no column
    // to stand under, so its sum, 1 + 2 = 3, is expected at 251 units instead.
    void osszegHelye_data()
    {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<double>("bal");
        QTest::addColumn<QString>("osszeg");
        QTest::newRow("oszlop alatt") << "osszeg" << 10 + 100 * u << "1750,5";
        QTest::newRow("nem látszó mező") << "rejtett" << 10 + 251 * u << "3";
    }
    void osszegHelye()
    {
        QFETCH(QString, mezo);
        QFETCH(double, bal);
        QFETCH(QString, osszeg);
        Racs r({"nev", "osszeg", "rejtett"}, {"Név", "Összeg", "R"}, {{"a", "1500", "1"}, {"b", "250.5", "2"}});
        r.grid.setColumnWidth(0, 100);
        r.grid.setColumnWidth(1, 100);
        r.grid.setColumnHidden(2, true);
        // The recorder must exist before the print call to catch the document. With `true` it
        // arrives in `nyomtatott`, with `false` in `elonezett`.
        NyomtatoFelvevo felvevo;
        PrintRptGridPrint(&r.grid, true, "Ügyfelek", 8, mezo, {});
        QCOMPARE(felvevo.nyomtatott.size(), 1);
        const Oldal& o = felvevo.nyomtatott[0].oldalak[0];
        const Elem* ossz = elem(o, "Összesen");
        QVERIFY(ossz && ossz->betu.felkover);
        const Elem* t = elem(o, osszeg);
        QVERIFY(t);
        QVERIFY(t->betu.felkover);
        QVERIFY(t->igazitas & Qt::AlignRight);
        QCOMPARE(t->hely.left(), bal);
        // The sum shares a line with its label, even when its field is hidden.
        QCOMPARE(t->hely.top(), ossz->hely.top());
    }

    // With no rows there is still one full page: title, owner's data, captions and foot.
    void uresRacsFejjelLabbal()
    {
        Racs r({"nev"}, {"Név"}, {});
        r.grid.setColumnWidth(0, 300);
        NyomtatoFelvevo felvevo;
        PrintRptGridPrint(&r.grid, false, "Ügyfelek", 8, {}, {});
        QCOMPARE(felvevo.elonezett.size(), 1);
        const Dokumentum& d = felvevo.elonezett[0];
        QCOMPARE(d.oldalak.size(), 1);
        const Oldal& o = d.oldalak[0];
        for (const char* s : {"Ügyfelek", "Videó Bolt", "Győr", "Fő u. 1.", "Név", "Kazetor", "oldal: 1",
                              "qrGridPrint"})
            QVERIFY2(elem(o, s), s);
        // The owner's phone was set to "1" in initTestCase. The page number does not disturb this
        // check, since "oldal: 1" is not equal to "1".
        QVERIFY(!elem(o, "1")); // no phone in this head
        QCOMPARE(elem(o, "Ügyfelek")->betu.meret, 14.0);
    }

    // The two long texts behave differently: the title's box widens past 55% of the 190 wide print
    // area, while the subtitle keeps its fixed 225 units. Neither wraps.
    void hosszuCimEsAlcim()
    {
        Racs r({"nev"}, {"Név"}, {{"x"}});
        const QString cim(60, QLatin1Char('W'));
        const QString alcim(80, QLatin1Char('W'));
        const Oldal o = TqrGridPrint(gridLeiras(&r.grid), cim, 8, alcim).tordel().oldalak[0];
        const Elem* c = elem(o, cim);
        QVERIFY(c->hely.width() > 190 * 0.55); // grows to the right, on one line
        QVERIFY(!c->tordel);
        const Elem* a = elem(o, alcim);
        QCOMPARE(a->hely.width(), 225 * u);
        QCOMPARE(a->betu.meret, 9.0);
        QVERIFY(!a->tordel);
    }
};

QTEST_MAIN(TstRptGridPrint)
#include "tst_rptgridprint.moc"
