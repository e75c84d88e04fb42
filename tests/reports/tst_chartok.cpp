// The two charts: what their queries feed them, how the series are set up,
// the period dialogs, and printing and saving a chart.

#include "common/Teszt.h"
#include "reports/Honap.h"
#include "reports/Idoszak.h"
#include "reports/Nyomtato.h"
#include "reports/chBevKiad.h"
#include "reports/chMegoszlas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QtCharts>

using namespace kz;
using namespace kz::seged;
using namespace kz::reports;

using Ertekek = QList<DiagramErtek>;
// QTest::addColumn and QFETCH carry this list through QVariant, so the type has to be known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(Ertekek)

namespace {

// Rentals for megoszlas(). Customer 3's two rows lie one day outside the span 2026-02-28 to
// 2026-05-31, and customer 1 has rows on both of its ends, so a bound that is off by one day
// changes the counts. Inside the span there are three rows named "Dráma", one "Vígjáték" and three
// without a usable genre.
void kolcsonzesek(const teszt::TesztAdatbazis& db)
{
    // Genres 2 and 3 differ in number but share their name, which tells grouping by name from
    // grouping by number.
    db.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték'), (2, 'Dráma'), (3, 'Dráma')");
    db.exec("INSERT INTO video (video, azon, mufaj, video_nev) VALUES "
            "(1, 1, 1, 'a'), (2, 2, 2, 'b'), (3, 3, 3, 'c'), (4, 4, NULL, 'd'), (5, 5, 9, 'e')");
    // Item 99 was deleted since; item 4 has no genre, item 5 a missing one.
    db.exec("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES "
            "(1, 1, '2026-02-28'), (1, 2, '2026-03-10'), (1, 3, '2026-05-31'), (2, 2, '2026-04-01'),"
            "(2, 4, '2026-04-02'), (2, 99, '2026-04-03'), (2, 5, '2026-04-04'),"
            "(3, 1, '2026-02-27'), (3, 2, '2026-06-01')");
}

// Cash rows for bevetelek() and honapBeker(). The 'K' rows must stay out of the income: 202602
// gives 1500, not 8500, while 202603 adds up 1200 + 3000 = 4200. The rows are not inserted in
// month order, so an ascending result has to come from the query. The row with a NULL idoszak is
// the one behind the blank entry in the month boxes.
void penztar(const teszt::TesztAdatbazis& db)
{
    db.exec("INSERT INTO cassa (cassatip, datum, osszeg, idoszak) VALUES "
            "('B', '2026-03-02', 1200, '202603'), ('T', '2026-03-05', 3000, '202603'),"
            "('B', '2026-01-10', 800, '202601'), ('K', '2026-02-01', 50000, NULL),"
            "('K', '2026-02-02', 7000, '202602'), ('B', '2025-12-30', 400.5, '202512'),"
            "('T', '2026-02-11', 1500, '202602')");
}

// Keeps the order of the slices, so comparing the result checks their sequence as well as their
// texts.
QStringList szeletFeliratok(QPieSeries* s)
{
    QStringList out;
    for (QPieSlice* sz : s->slices())
        out << sz->label();
    return out;
}

} // namespace

class TstChartok : public QObject {
    Q_OBJECT

private slots:
    // Where the target month is shorter, the day falls back to its last one: 31 May less three
    // months would be 31 February, which becomes the 28th, or the 29th in 2024. The last two rows
    // step back over the new year.
    void kezdoNap_data()
    {
        QTest::addColumn<QDate>("ma");
        QTest::addColumn<QDate>("kezdet");
        QTest::newRow("május 31 -> február vége") << QDate(2026, 5, 31) << QDate(2026, 2, 28);
        QTest::newRow("szökőév") << QDate(2024, 5, 31) << QDate(2024, 2, 29);
        QTest::newRow("évforduló") << QDate(2026, 1, 31) << QDate(2025, 10, 31);
        QTest::newRow("közép") << QDate(2026, 3, 15) << QDate(2025, 12, 15);
    }

    void kezdoNap()
    {
        QFETCH(QDate, ma);
        // QTEST looks the expected value up by column name, so the string must match the one given
        // to addColumn.
        QTEST(haromHonappalKorabban(ma), "kezdet");
    }

    void megoszlas_data()
    {
        QTest::addColumn<QDate>("d1");
        QTest::addColumn<QDate>("d2");
        QTest::addColumn<Ertekek>("vart");
        // Genre-less and deleted items share the slice with the empty label;
        // two genres of one name are one slice; both ends count.
        QTest::newRow("három hónap") << QDate(2026, 2, 28) << QDate(2026, 5, 31)
                                     << Ertekek{{"", 3}, {"Dráma", 3}, {"Vígjáték", 1}};
        // With both ends on the same day, that day still counts: only customer 2's rental of item
        // 2 is dated 2026-04-01.
        QTest::newRow("egy nap") << QDate(2026, 4, 1) << QDate(2026, 4, 1) << Ertekek{{"Dráma", 1}};
        QTest::newRow("üres időszak") << QDate(2027, 1, 1) << QDate(2027, 2, 1) << Ertekek{};
        // A reversed span is not an error: the query still has to report success, with an empty
        // list.
        QTest::newRow("fordított") << QDate(2026, 5, 31) << QDate(2026, 2, 28) << Ertekek{};
    }

    // Checks the query first, then a window built from the queried data. megoszlasAdat() gets no
    // database argument, so the test database must be set up and filled before it is called.
    void megoszlas()
    {
        QFETCH(QDate, d1);
        QFETCH(QDate, d2);
        QFETCH(Ertekek, vart);
        teszt::TesztAdatbazis db;
        kolcsonzesek(db);
        Ertekek adat;
        QString hiba;
        QVERIFY2(megoszlasAdat(d1, d2, &adat, &hiba), qPrintable(hiba));
        QCOMPARE(adat, vart);

        Tfrm_chMegoszlas f(adat);
        QCOMPARE(f.windowTitle(), "Kölcsönzések megoszlása műfajok szerint");
        QChart* c = f.chart();
        // Holds for the empty periods too: the chart then has one series without slices.
        QCOMPARE(c->series().size(), 1);
        auto* s = qobject_cast<QPieSeries*>(c->series().first());
        QVERIFY(s);
        QStringList feliratok;
        for (const DiagramErtek& e : vart)
            feliratok << e.felirat;
        QCOMPARE(szeletFeliratok(s), feliratok);
        // Slice i belongs to row i of the data; the chart must not sort or merge anything again.
        for (int i = 0; i < vart.size(); ++i) {
            QCOMPARE(s->slices().at(i)->value(), vart.at(i).ertek);
            QVERIFY(s->slices().at(i)->isLabelVisible());
        }
        QVERIFY(c->title().isEmpty());
        QVERIFY(c->legend()->isVisible());
        QVERIFY(c->axes().isEmpty());
    }

    void bevetelek_data()
    {
        QTest::addColumn<QString>("tol");
        QTest::addColumn<QString>("ig");
        QTest::addColumn<Ertekek>("vart");
        // Only rental and fee rows, summed per month, months ascending.
        QTest::newRow("minden") << "" << "202612"
                                << Ertekek{{"202512", 400.5}, {"202601", 800}, {"202602", 1500}, {"202603", 4200}};
        QTest::newRow("két vég benne") << "202601" << "202602" << Ertekek{{"202601", 800}, {"202602", 1500}};
        // The expected row fits bounds compared as text: "2026" is a prefix of "202601" and sorts
        // before it, so no month of 2026 gets in, while "202512" lies between "202501" and "2026".
        QTest::newRow("csupasz év: előtte ér véget") << "202501" << "2026" << Ertekek{{"202512", 400.5}};
        QTest::newRow("nincs bevétel") << "203001" << "203012" << Ertekek{};
    }

    void bevetelek()
    {
        QFETCH(QString, tol);
        QFETCH(QString, ig);
        QFETCH(Ertekek, vart);
        teszt::TesztAdatbazis db;
        penztar(db);
        Ertekek adat;
        QString hiba;
        QVERIFY2(bevKiadAdat(tol, ig, &adat, &hiba), qPrintable(hiba));
        QCOMPARE(adat, vart);

        Tfrm_chBevKiad f(adat);
        QCOMPARE(f.windowTitle(), "Bevételek alakulása");
        QChart* c = f.chart();
        QCOMPARE(c->series().size(), 1);
        auto* s = qobject_cast<QBarSeries*>(c->series().first());
        QVERIFY(s);
        // All months share one bar set, so a bar is tied to its month only by position: value i
        // must go with category i on the axis.
        QCOMPARE(s->barSets().size(), 1);
        QBarSet* b = s->barSets().first();
        // mentesNyomtatas() looks for this same red in the saved picture, so a new bar colour has
        // to be changed in both tests.
        QCOMPARE(b->color(), QColor(Qt::red));
        QCOMPARE(b->count(), vart.size());
        QStringList honapok;
        for (int i = 0; i < vart.size(); ++i) {
            QCOMPARE(b->at(i), vart.at(i).ertek);
            honapok << vart.at(i).felirat;
        }
        // value(0) gives a null pointer when there is no horizontal axis, so the next check fails
        // cleanly instead of indexing an empty list.
        auto* x = qobject_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        QCOMPARE(x->categories(), honapok);
        QVERIFY(s->isLabelsVisible());
        QCOMPARE(s->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);
        QVERIFY(!c->legend()->isVisible());
        QVERIFY(c->title().isEmpty());
    }

    void idoszakBeker()
    {
        QDate a(2026, 2, 28), b(2026, 5, 31);
        // The handler is handed over before IdoszakBeker() is called, because that call returns
        // only after the handler has closed the dialog.
        teszt::modalisan([](QWidget* w) {
            auto* f = qobject_cast<Tfrm_Idoszak*>(w);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), "Időszak megadása");
            QCOMPARE(f->eAlso->date(), QDate(2026, 2, 28));
            QCOMPARE(f->eFelso->date(), QDate(2026, 5, 31));
            f->eAlso->setDate(QDate(2026, 1, 1));
            f->findChild<QPushButton*>("btnMegsem")->click();
        });
        QVERIFY(!IdoszakBeker(a, b));
        // The lower date was edited before the cancel, so this shows that the caller's variable is
        // written only on OK.
        QCOMPARE(a, QDate(2026, 2, 28));
        teszt::modalisan([](QWidget* w) {
            auto* f = qobject_cast<Tfrm_Idoszak*>(w);
            f->eAlso->setDate(QDate(2026, 1, 1));
            f->findChild<QPushButton*>("btnOK")->click();
        });
        QVERIFY(IdoszakBeker(a, b));
        QCOMPARE(a, QDate(2026, 1, 1));
        QCOMPARE(b, QDate(2026, 5, 31));
    }

    // The boxes list every month (a blank first when hand-booked rows have
    // none) and start at the first and the last; typed text is returned.
    void honapBeker()
    {
        teszt::TesztAdatbazis db;
        penztar(db);
        // Neither value is among the months, and the boxes still open at the first and last entry,
        // so the incoming texts do not choose the selection.
        QString tol = "x", ig = "y";
        teszt::modalisan([](QWidget* w) {
            auto* f = qobject_cast<Tfrm_Honap*>(w);
            QVERIFY(f);
            // The blank and four months: 202602 is on two rows, a 'K' and a 'T', but is listed
            // once.
            QCOMPARE(f->cbTol->count(), 5);
            QCOMPARE(f->cbTol->itemText(0), "");
            QCOMPARE(f->cbIg->itemText(4), "202603");
            QCOMPARE(f->cbTol->currentText(), "");
            QCOMPARE(f->cbIg->currentText(), "202603");
            f->cbTol->setEditText("202602");
            f->findChild<QPushButton*>("btnOK")->click();
        });
        QVERIFY(HonapBeker(tol, ig));
        QCOMPARE(tol, "202602");
        QCOMPARE(ig, "202603");

        teszt::modalisan([](QWidget* w) { w->findChild<QPushButton*>("btnMegsem")->click(); });
        QVERIFY(!HonapBeker(tol, ig));
        QCOMPARE(tol, "202602");
    }

    // "Mentés" writes a Windows bitmap on white; "Nyomtat" sends one
    // landscape page with the chart.
    void mentesNyomtatas()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        reports::NyomtatoFelvevo ny;
        Tfrm_chBevKiad f(Ertekek{{"202601", 800}, {"202602", 1500}});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        const QString fajl = db.programMappa() + "/grafikon";
        // Answers for the two clicks on the save button: a path for the first, and an empty one,
        // meaning cancel, for the second. The path has no extension; the file is expected under
        // the name with ".bmp" added.
        pv.valaszok << fajl << "";
        f.btnMentes->click();
        QCOMPARE(pv.kerdesek.first().szuro, "Bitmap file-ok (*.bmp)");
        QFile bmp(fajl + ".bmp");
        QVERIFY(bmp.open(QIODevice::ReadOnly));
        // A Windows bitmap starts with the bytes "BM", so another image format under this name
        // would fail here.
        QCOMPARE(bmp.read(2), QByteArray("BM"));
        bmp.close();
        const QImage k(fajl + ".bmp", "BMP");
        QVERIFY(!k.isNull());
        QCOMPARE(k.pixelColor(1, 1), QColor(Qt::white));
        bool piros = false;
        // Looks at every second pixel in both directions and stops at the first pure red one; that
        // is enough to find a filled bar and shows that the chart itself was drawn, not just a
        // white page.
        for (int y = 0; y < k.height() && !piros; y += 2)
            for (int x = 0; x < k.width() && !piros; x += 2)
                piros = k.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(piros);
        f.btnMentes->click(); // cancelled: nothing happens
        // Covers both clicks: neither the successful save nor the cancelled one may show a
        // message.
        QVERIFY(uz.uzenetek.isEmpty());

        f.btnNyomtat->click();
        QCOMPARE(ny.nyomtatott.size(), 1);
        const reports::Dokumentum& d = ny.nyomtatott.first();
        QCOMPARE(d.irany, QPageLayout::Landscape);
        QCOMPARE(d.oldalak.size(), 1);
        QCOMPARE(d.oldalak.first().elemek.size(), 1);
        const reports::Elem& e = d.oldalak.first().elemek.first();
        QCOMPARE(e.tipus, reports::ElemTipus::Kep);
        QVERIFY(e.kep.width() > e.kep.height());
        // In millimetres: a landscape A4 page is 297 wide, so the picture has to fill most of the
        // width.
        QVERIFY(e.hely.width() > 250);
    }
};

QTEST_MAIN(TstChartok)
#include "tst_chartok.moc"
