// The counter additions a shop can switch on: the customer's alert and the
// refusal of an expired member at renting out, the late-fee proposal and the
// scanned returns at taking back.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Vonalkod.h"
#include "rental/KesedelmiDij.h"
#include "rental/Kolcsonzes.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/UgyfelFigyelmeztetes.h"
#include "rental/VisszaVesz.h"
#include "rental/VisszavetelMuvelet.h"
#include "seged/Ora.h"
#include "seged/RacsSeged.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QStandardItemModel>
#include <QTest>

using namespace kz;
using namespace kz::rental;

namespace {

// Rentals start here; rental kind 1 (24 hours) is due the next day at 18:30.
const QDateTime kKiadva(QDate(2026, 5, 20), QTime(18, 30, 0));
// Exactly one 24-hour period after kKiadva. The expected fees below count from this moment, so the
// two constants must move together.
const QDateTime kHatarido(QDate(2026, 5, 21), QTime(18, 30, 0));

using J = VisszavetelTetel::Javaslat;

// Rents `videok` to `ugyfel` with rental kind `fiztip` at `mikor`.
void kolcsonoz(int ugyfel, int kolcsid, int fiztip, int ora, const QList<int>& videok,
               const QDateTime& mikor = kKiadva, bool elorefizet = false)
{
    // The clock stays fixed for the whole helper, because the due moment follows from the time of
    // renting out. The pin ends with the function, so callers set their own time for the return.
    teszt::OraRogzit o(mikor);
    KolcsonzesMuvelet k(ugyfel, kolcsid, fiztip, ora);
    // A failed check in here leaves the helper only; the calling test runs on, with the failure
    // already recorded.
    for (int v : videok)
        QVERIFY(k.hozzaad(v, nullptr));
    QString hiba;
    QVERIFY2(k.elfogad(elorefizet, &hiba), qPrintable(hiba));
}

// Builds the label text a scanner would deliver for an item code. The code is padded to seven
// digits and the check digit is appended: 13 becomes 0000013, and the EAN-8 sum 1*1 + 3*3 = 10
// gives check digit 0, so 00000130.
QString ean8(int kod)
{
    const QString het = QStringLiteral("%1").arg(kod, 7, 10, QLatin1Char('0'));
    return het + QString::number(data::ean8Ellenorzo(het));
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once for
// every row. The tests that need a database create their own, so no row sees what an earlier one
// rented or booked.
class TstPult : public QObject {
    Q_OBJECT
private slots:
    void lateFeePeriods_data();
    void lateFeePeriods();
    void lateFeeProposalAndBooking_data();
    void lateFeeProposalAndBooking();
    void proposalInTheTakeBackGrid();
    void scannedReturns_data();
    void scannedReturns();
    void scannedReturnAsksBeforeLeavingItemsOut();
    void customerAlertAndRefusal_data();
    void customerAlertAndRefusal();
};

// The rule behind the rows: nothing is charged up to and including the due moment plus the grace;
// after that every period begun counts, measured from the due moment itself.
void TstPult::lateFeePeriods_data()
{
    QTest::addColumn<QDateTime>("hatarido");
    QTest::addColumn<QDateTime>("vissza");
    QTest::addColumn<int>("ora");
    QTest::addColumn<int>("turelem");
    QTest::addColumn<int>("idoszak");
    const QDateTime h = kHatarido;
    QTest::newRow("just before due") << h << h.addSecs(-60) << 24 << 0 << 0;
    QTest::newRow("exactly at due") << h << h << 24 << 0 << 0;
    // A period counts from its first second, so without grace a single second already costs one.
    QTest::newRow("one second past, no grace") << h << h.addSecs(1) << 24 << 0 << 1;
    QTest::newRow("within the grace") << h << h.addSecs(15 * 60) << 24 << 15 << 0;
    QTest::newRow("one minute past the grace") << h << h.addSecs(16 * 60) << 24 << 15 << 1;
    QTest::newRow("end of the first period") << h << h.addSecs(24 * 3600) << 24 << 15 << 1;
    // The grace only decides whether a fee is due and is not taken off the lateness. At 24 hours 1
    // minute two periods have begun; subtracting the 15 minutes first would give one.
    QTest::newRow("second period begun") << h << h.addSecs(24 * 3600 + 60) << 24 << 15 << 2;
    QTest::newRow("several periods") << h << h.addSecs(71 * 3600) << 24 << 0 << 3;
    // Nine hours are two full four-hour periods and one begun, so three.
    QTest::newRow("four-hour periods") << h << h.addSecs(9 * 3600) << 4 << 0 << 3;
    // With a period length of zero there is nothing to divide the lateness by; the answer must be
    // 0 periods.
    QTest::newRow("kind without hours") << h << h.addSecs(9 * 3600) << 0 << 0 << 0;
    // A default QDateTime is invalid and stands for an item without a due moment, which can never
    // be late.
    QTest::newRow("no due moment") << QDateTime() << h.addDays(2) << 24 << 0 << 0;
}

void TstPult::lateFeePeriods()
{
    QFETCH(QDateTime, hatarido);
    QFETCH(QDateTime, vissza);
    QFETCH(int, ora);
    QFETCH(int, turelem);
    QFETCH(int, idoszak);
    QCOMPARE(kesedelmiIdoszak(hatarido, vissza, ora, turelem), idoszak);
    // A due day without a time is due at its end, as the register's late rule says.
    QCOMPARE(esedekesseg(QDate(2026, 5, 21), QTime()), QDateTime(QDate(2026, 5, 22), QTime(0, 0)));
}

// Each row describes one return and three results: the state of the proposal, the surcharge on the
// item and the amount of the new cash row. A konyvelt of 0 still expects a row; a negative one
// expects none.
void TstPult::lateFeeProposalAndBooking_data()
{
    QTest::addColumn<int>("arkat");
    QTest::addColumn<int>("percMulva"); // minutes after the due moment
    QTest::addColumn<int>("turelem");
    QTest::addColumn<double>("beirt");  // surcharge typed after the proposal (0: none)
    QTest::addColumn<bool>("elvet");    // the operator removes the proposal
    QTest::addColumn<bool>("elorefizet");
    QTest::addColumn<int>("javaslat");  // J
    QTest::addColumn<double>("potdij");
    QTest::addColumn<double>("konyvelt"); // the "B" row; -1: none
    // The states travel as plain ints so that they fit an int column; the test converts the item's
    // state the same way before comparing.
    const int nincs = int(J::Nincs), javasolt = int(J::Javasolt), nincsAr = int(J::NincsAr), elvetve = int(J::Elvetve);
    // Category 1 costs 500 for rental kind 1; category 3 has no price.
    QTest::newRow("just before due") << 1 << -1 << 15 << 0.0 << false << false << nincs << 0.0 << 500.0;
    QTest::newRow("within the grace") << 1 << 15 << 15 << 0.0 << false << false << nincs << 0.0 << 500.0;
    QTest::newRow("one minute past the grace") << 1 << 16 << 15 << 0.0 << false << false << javasolt << 500.0 << 1000.0;
    // 49 hours late is two full days and one hour, so three periods: 3 * 500 = 1500, and 2000
    // together with the rental's own 500.
    QTest::newRow("several periods") << 1 << 49 * 60 << 15 << 0.0 << false << false << javasolt << 1500.0 << 2000.0;
    QTest::newRow("no price: marked, nothing proposed") << 3 << 120 << 0 << 0.0 << false << false << nincsAr << 0.0 << 0.0;
    // A typed surcharge is added to the proposal and does not replace it: 500 - 100 = 400, so 900
    // is booked with the rental. The state stays "proposed".
    QTest::newRow("negative typed surcharge afterwards") << 1 << 16 << 15 << -100.0 << false << false << javasolt << 400.0
                                                         << 900.0;
    QTest::newRow("proposal removed") << 1 << 16 << 15 << 0.0 << true << false << elvetve << 0.0 << 500.0;
    // The rental's 500 was booked when it was rented out, so the return books the fee alone.
    QTest::newRow("paid in advance: the fee is booked") << 1 << 16 << 15 << 0.0 << false << true << javasolt << 500.0
                                                        << 500.0;
    QTest::newRow("paid in advance, no fee: nothing booked") << 1 << -1 << 15 << 0.0 << false << true << nincs << 0.0
                                                             << -1.0;
}

// Plays one return from renting out to the cash book. The order matters: the items are loaded
// before a fee can be proposed on them, and the typed surcharge and the removal act on that
// proposal.
void TstPult::lateFeeProposalAndBooking()
{
    QFETCH(int, arkat);
    QFETCH(int, percMulva);
    QFETCH(int, turelem);
    QFETCH(double, beirt);
    QFETCH(bool, elvet);
    QFETCH(bool, elorefizet);
    QFETCH(int, javaslat);
    QFETCH(double, potdij);
    QFETCH(double, konyvelt);
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    const int u = teszt::ugyfel(t, "Kiss Anna");
    const int v = teszt::video(t, 1, {}, arkat);
    kolcsonoz(u, 1, 1, 24, {v}, kKiadva, elorefizet);
    // Counted after the rental, so that the row of a payment in advance is not taken for one made
    // by the return.
    const int cassaElotte = t.ertek("SELECT COUNT(*) FROM cassa").toInt();
    // Read before the return, because accepting it adds the surcharge to this same column.
    const double ar = t.ertek(QString("SELECT ar FROM video WHERE video = %1").arg(v)).toDouble();

    // Moves the clock to the return: percMulva 16 means 18:46 on the due day, -1 means 18:29.
    teszt::OraRogzit o(kHatarido.addSecs(qint64(percMulva) * 60));
    VisszavetelMuvelet m(u);
    QVERIFY(m.betolt());
    QString hiba;
    QVERIFY2(m.javasol(seged::ora::most(), turelem, &hiba), qPrintable(hiba));
    if (beirt != 0)
        m.potdij(0, beirt);
    if (elvet)
        m.javaslatElvet(0);
    QCOMPARE(int(m.tetelek().at(0).javaslat), javaslat);
    QCOMPARE(m.tetelek().at(0).potdijOsszesen(), potdij);
    // The sum covers price and surcharge even when the rental was paid in advance; leaving out the
    // paid part happens only in the booking, checked further down.
    QCOMPARE(m.fizetendo(), ar + potdij);
    QVERIFY2(m.elfogad(elorefizet, &hiba), qPrintable(hiba));

    // What was shown is what is stored and booked.
    QCOMPARE(t.ertek(QString("SELECT ar FROM video WHERE video = %1").arg(v)).toDouble(), ar + potdij);
    const int ujSor = t.ertek("SELECT COUNT(*) FROM cassa").toInt() - cassaElotte;
    // Price and fee go into one common row, never one each.
    QCOMPARE(ujSor, konyvelt < 0 ? 0 : 1);
    if (konyvelt >= 0) {
        QCOMPARE(t.ertek("SELECT cassatip FROM cassa ORDER BY cassa DESC LIMIT 1").toString(), QString("B"));
        QCOMPARE(t.ertek("SELECT osszeg FROM cassa ORDER BY cassa DESC LIMIT 1").toDouble(), konyvelt);
    }
}

// The grid shows the proposal in its own column, marked; the price column
// keeps the rental's price; removing the proposal takes it out of the sum.
void TstPult::proposalInTheTakeBackGrid()
{
    // Two overdue items, one with a price and one without, show both texts of the proposal column.
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    teszt::arak(t);
    const int uf = teszt::ugyfel(t, "Kiss Anna");
    const int a = teszt::video(t, 11, {}, 1), b = teszt::video(t, 12, {}, 3);
    kolcsonoz(uf, 1, 1, 24, {a, b});
    teszt::OraRogzit o(kHatarido.addSecs(3600));
    // The last three arguments switch on the fee proposal, set its grace to 15 minutes and leave
    // the scan box off.
    Tfrm_VisszaVesz d(uf, "Kiss Anna", nullptr, true, 15, false);
    QString hiba;
    QVERIFY2(d.betolt(&hiba), qPrintable(hiba));
    d.frissit();
    QCOMPARE(d.Tbl->columnCount(), 6);
    QCOMPARE(d.Tbl->horizontalHeaderItem(5)->text(), QString("pótdíj"));
    QCOMPARE(d.Tbl->item(0, 4)->text(), QString("500"));
    QCOMPARE(d.Tbl->item(0, 5)->text(), QString("500 (javasolt)"));
    QCOMPARE(d.Tbl->item(1, 5)->text(), QString("nincs ár"));
    // 500 for the first rental plus its proposed 500; the item without a price adds nothing.
    QCOMPARE(d.fizetendo(), 1000.0);
    QVERIFY(d.aJavaslatElvet);
    // The removal works on the grid's current row, so the row has to be chosen first.
    seged::sorraAll(d.DBGrid1, 0);
    d.aJavaslatElvetExecute();
    QCOMPARE(d.Tbl->item(0, 5)->text(), QString());
    QCOMPARE(d.fizetendo(), 500.0);
    QVERIFY(u.uzenetek.isEmpty());

    // Off, the grid is the plain take-back's.
    Tfrm_VisszaVesz ki(uf, "Kiss Anna");
    // The first dialog never accepted anything, so both items are still out and can be loaded
    // again here.
    QVERIFY(ki.betolt(&hiba));
    ki.frissit();
    QCOMPARE(ki.Tbl->columnCount(), 5);
    QVERIFY(!ki.aJavaslatElvet && !ki.kereso);
    QCOMPARE(ki.fizetendo(), 500.0);
}

void TstPult::scannedReturns_data()
{
    QTest::addColumn<QStringList>("beirt");    // codes typed or scanned, in order
    // Runs parallel to beirt: the test reads both with the same index, so the two lists must be
    // equally long.
    QTest::addColumn<QList<int>>("talalt");    // the index each one ticked (-1: none)
    QTest::addColumn<QList<int>>("vissza");    // codes taken back
    QTest::addColumn<int>("marad");
    QTest::newRow("nothing ticked: every item") << QStringList() << QList<int>() << QList<int>{11, 12, 13} << 0;
    QTest::newRow("one typed") << QStringList{"12"} << QList<int>{1} << QList<int>{12} << 2;
    QTest::newRow("label scan") << QStringList{ean8(13)} << QList<int>{2} << QList<int>{13} << 2;
    // A second scan of 13 finds index 2 again and leaves the tick set; it does not toggle it. The
    // items come back in list order, 11 before 13, not in the order scanned.
    QTest::newRow("two, one twice") << QStringList{"13", ean8(11), "13"} << QList<int>{2, 0, 2} << QList<int>{11, 13} << 1;
    // An unknown code leaves no tick behind, so the return falls back to the case without ticks
    // and takes every item.
    QTest::newRow("unknown code ticks nothing") << QStringList{"99"} << QList<int>{-1} << QList<int>{11, 12, 13} << 0;
    QTest::newRow("all ticked") << QStringList{"11", "12", "13"} << QList<int>{0, 1, 2} << QList<int>{11, 12, 13} << 0;
}

void TstPult::scannedReturns()
{
    QFETCH(QStringList, beirt);
    QFETCH(QList<int>, talalt);
    QFETCH(QList<int>, vissza);
    QFETCH(int, marad);
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    const int u = teszt::ugyfel(t, "Kiss Anna");
    const int a = teszt::video(t, 11, {}, 1), b = teszt::video(t, 12, {}, 2), c = teszt::video(t, 13, {}, 1);
    kolcsonoz(u, 1, 1, 24, {a, b, c});
    // Keeps each item's state as one string, joined by commas, so that the items left out can
    // later be compared column by column in one go.
    const QString elotte = t.ertek("SELECT group_concat(x, ',') FROM (SELECT azon || kint || ugyfel || kolcsid || "
                                   "dat_visszakell || ido_visszakell || ar AS x FROM video ORDER BY video) AS s")
                               .toString();

    // One hour after renting out nothing is late, so the sums contain rental prices alone.
    teszt::OraRogzit o(kKiadva.addSecs(3600));
    VisszavetelMuvelet m(u);
    QVERIFY(m.betolt());
    for (int i = 0; i < beirt.size(); ++i)
        QCOMPARE(m.kodraJelol(beirt[i]), talalt[i]);
    // Starts at a value that is no valid count, so the check below fails if the call does not fill
    // it.
    int maradt = -1;
    QList<int> kodok;
    for (const VisszavetelTetel& tt : m.visszaveendo(&maradt))
        kodok << tt.azon;
    QCOMPARE(kodok, vissza);
    QCOMPARE(maradt, marad);
    double osszeg = 0;
    for (const VisszavetelTetel& tt : m.visszaveendo())
        osszeg += tt.fizetendo();
    // The amount payable must follow the ticks: it equals the sum over the items going back, not
    // over everything that is out.
    QCOMPARE(m.fizetendo(), osszeg);
    QString hiba;
    QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));

    // Taken back: in the shop; the others exactly as they were.
    const QStringList elotteSorok = elotte.split(',');
    for (int kod : {11, 12, 13}) {
        const QString most = t.ertek(QString("SELECT azon || kint || ugyfel || kolcsid || dat_visszakell || "
                                             "ido_visszakell || ar FROM video WHERE azon = %1").arg(kod)).toString();
        if (vissza.contains(kod)) {
            // N for in the shop, 0 for no customer.
            QCOMPARE(t.ertek(QString("SELECT kint || ugyfel FROM video WHERE azon = %1").arg(kod)).toString(),
                     QString("N0"));
        } else {
            QVERIFY(elotteSorok.contains(most));
        }
    }
    // Nothing was paid in advance, so the newest cash row holds the full sum of the returned
    // items.
    QCOMPARE(t.ertek("SELECT osszeg FROM cassa ORDER BY cassa DESC LIMIT 1").toDouble(), osszeg);
}

// Ticks one item by scan and one by hand, then accepts twice: the answer no must leave the
// database untouched, the answer yes takes back the ticked items alone.
void TstPult::scannedReturnAsksBeforeLeavingItemsOut()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    teszt::arak(t);
    const int uf = teszt::ugyfel(t, "Kiss Anna");
    const int a = teszt::video(t, 11, {}, 1), b = teszt::video(t, 12, {}, 1), c = teszt::video(t, 13, {}, 1);
    kolcsonoz(uf, 1, 1, 24, {a, b, c});
    teszt::OraRogzit o(kKiadva.addSecs(3600));
    Tfrm_VisszaVesz d(uf, "Kiss Anna", nullptr, false, 0, true);
    QString hiba;
    QVERIFY2(d.betolt(&hiba), qPrintable(hiba));
    d.frissit();
    QVERIFY(d.kereso);
    // A scanner types the label and Enter into the search box.
    d.kereso->Edit1->setText(ean8(12));
    // Called directly in place of the Enter key, with the text the box holds at that moment.
    d.kodBeirva(d.kereso->Edit1->text());
    QCOMPARE(d.Tbl->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(d.DBGrid1->currentIndex().row(), 1);
    // The box must be empty again, or the next scan would be appended to this code.
    QVERIFY(d.kereso->Edit1->text().isEmpty());
    QCOMPARE(d.fizetendo(), 500.0);
    // A tick set by hand counts the same.
    d.Tbl->item(2, 0)->setCheckState(Qt::Checked);
    // The tick alone has to refresh the label; no frissit call comes between. Two items at 500
    // make 1 000.
    QCOMPARE(d.lblFizetendo->text().trimmed(), QString("1 000"));

    // The replies are set beforehand, since the question is asked and answered inside
    // aElfogadExecute.
    u.valaszok = {false};
    d.aElfogadExecute();
    QCOMPARE(u.uzenetek.size(), 1);
    QVERIFY2(u.uzenetek[0].szoveg.contains("2 tétel jön vissza, 1 tétel kint marad"), qPrintable(u.uzenetek[0].szoveg));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 3);

    u.valaszok = {true};
    d.aElfogadExecute();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(t.ertek("SELECT group_concat(azon, ',') FROM video WHERE kint = 'I'").toString(), QString("11"));
}

void TstPult::customerAlertAndRefusal_data()
{
    QTest::addColumn<QString>("dijfizetve");
    QTest::addColumn<QList<int>>("orakMulvaEsedekes"); // each item out, due this many hours from now
    QTest::addColumn<bool>("lejart");
    QTest::addColumn<int>("kint");
    QTest::addColumn<int>("kesik");
    QTest::addColumn<QString>("szoveg");
    const QString ervenyes = "2026-12-31";
    QTest::newRow("nothing to say") << ervenyes << QList<int>() << false << 0 << 0 << QString();
    QTest::newRow("membership expired") << "2026-05-01" << QList<int>() << true << 0 << 0
                                        << QString("Lejárt tagság: 2026.05.01 óta");
    // The day of expiry already counts as expired: the date equals the test's current day, 22 May.
    QTest::newRow("expires today") << "2026-05-22" << QList<int>() << true << 0 << 0
                                   << QString("Lejárt tagság: 2026.05.22 óta");
    QTest::newRow("never paid") << QString() << QList<int>() << true << 0 << 0
                                << QString("Lejárt tagság: tagdíjat még nem fizetett");
    QTest::newRow("items out, none late") << ervenyes << QList<int>{5, 20} << false << 2 << 0
                                          << QString("Kint lévő tételek: 2 db");
    // Three items are out, two of them late. The longest delay is named, 26 hours as 1 day 2
    // hours, whatever the order of the items.
    QTest::newRow("items overdue, the longest said")
        << ervenyes << QList<int>{-3, -26, 5} << false << 3 << 2
        << QString("Kint lévő tételek: 3 db\nKésésben: 2 db, a leghosszabb 1 nap 2 óra késésben");
    QTest::newRow("all three") << "2026-04-30" << QList<int>{-1} << true << 1 << 1
                               << QString("Lejárt tagság: 2026.04.30 óta\nKint lévő tételek: 1 db\n"
                                          "Késésben: 1 db, a leghosszabb 1 óra késésben");
}

// Checks the same facts in three places: the values read, the strip in the rental dialog and the
// refusal. The time is passed in as an argument throughout, so no clock is pinned.
void TstPult::customerAlertAndRefusal()
{
    QFETCH(QString, dijfizetve);
    QFETCH(QList<int>, orakMulvaEsedekes);
    QFETCH(bool, lejart);
    QFETCH(int, kint);
    QFETCH(int, kesik);
    QFETCH(QString, szoveg);
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    const QDateTime most(QDate(2026, 5, 22), QTime(12, 0, 0));
    // Inserted directly to control dijfizetve; an empty string in the row becomes NULL, which
    // means never paid.
    t.exec("INSERT INTO ugyfel (azon, ugyfel_nev, torolve, dijfizetve) VALUES (1, 'Kiss Anna', 'N', ?)",
           {dijfizetve.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(dijfizetve)});
    // The highest key belongs to the row just inserted, so it must be read before the second
    // customer is added.
    const int u = t.ertek("SELECT MAX(ugyfel) FROM ugyfel").toInt();
    const int masik = teszt::ugyfel(t, 2, "Más");
    int azon = 0;
    for (int ora : orakMulvaEsedekes) {
        const QDateTime h = most.addSecs(qint64(ora) * 3600);
        const int v = teszt::video(t, ++azon);
        // Writes the rented state straight into the item, so that any due moment can be set
        // without a rental. Date and time are separate columns: -26 hours gives 2026-05-21 and
        // 10:00:00.
        t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 1, dat_visszakell = ?, ido_visszakell = ? "
               "WHERE video = ?",
               {u, h.date().toString(Qt::ISODate), h.time().toString("HH:mm:ss"), v});
    }
    // Another customer's late item says nothing about this one.
    const int v = teszt::video(t, 99);
    // Overdue since January, it would change both counts and the longest delay if the reading did
    // not keep to one customer.
    t.exec("UPDATE video SET kint = 'I', ugyfel = ?, dat_visszakell = '2026-01-01', ido_visszakell = '10:00:00' "
           "WHERE video = ?",
           {masik, v});

    UgyfelFigyelmeztetes f;
    QString hiba;
    QVERIFY2(UgyfelFigyelmeztetes::olvas(u, most, &f, &hiba), qPrintable(hiba));
    QCOMPARE(f.tagsagLejart, lejart);
    QCOMPARE(f.kint, kint);
    QCOMPARE(f.kesik, kesik);
    QCOMPARE(f.szoveg(), szoveg);

    // The strip above the rental's list says the same, and only when there is something to say.
    Tfrm_Kolcsonzes d(u, 5, 1, 24, "Kiss Anna");
    QVERIFY(d.figyelmeztetesMutat(most, &hiba));
    QCOMPARE(d.lblFigyelmeztetes->text(), szoveg);
    // isHidden tells the label's own state; isVisible would be false in any case, as the dialog is
    // never shown.
    QCOMPARE(d.lblFigyelmeztetes->isHidden(), szoveg.isEmpty());

    // The refusal: only with the setting on, and only for an expired member.
    QString uzenet;
    QVERIFY(kolcsonozhet(u, false, most, &uzenet));
    // With the setting on, the answer depends on the membership alone; items out or overdue do not
    // stop a rental.
    QCOMPARE(kolcsonozhet(u, true, most, &uzenet), !lejart);
    if (lejart)
        QVERIFY2(uzenet.contains("Lejárt tagsággal nem kölcsönözhet"), qPrintable(uzenet));
    // A customer number that does not exist is refused, not treated as a valid member.
    QVERIFY(!kolcsonozhet(12345, true, most, &uzenet));
}

// Supplies main with the application object, which the dialogs in these tests need before any
// widget is created.
QTEST_MAIN(TstPult)
#include "tst_pult.moc"
