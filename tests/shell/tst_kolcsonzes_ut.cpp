// The road of a rental through the main window, as the operator walks it:
// F3 on an item, the customer and rental kind choosers, the rental dialog
// with a second item, "Elfogad"; later F4, a surcharge, "Elfogad". Checks the
// rows written (items, history, cash book with its running balance), the
// slip on the printer and the register after each step; then the take-back
// of two rentals of one customer, and the bad input of the road.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "masterdata/Torzs.h"
#include "reports/Nyomtato.h"
#include "rental/Kolcsonzes.h"
#include "rental/KolcsonzesMuvelet.h"
#include "seged/RacsSeged.h"
#include "rental/TorzsUgyfel.h"
#include "rental/VideoValaszt.h"
#include "rental/VisszaVesz.h"
#include "seged/Inp.h"
#include "shell/Main.h"
#include "items/VideoTabla.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::reports;
using namespace kz::masterdata;
using namespace kz::items;
using namespace kz::rental;
using namespace kz::shell;

namespace {

// The clock is pinned to these two moments, so stored dates and times can be compared as literal
// text. Renting at 18:30 for 24 hours makes an item due at 18:30 the next day; the take-back at
// 20:00 that day is an hour and a half past it.
const QDateTime kKiadas(QDate(2026, 5, 20), QTime(18, 30, 0));
const QDateTime kVissza(QDate(2026, 5, 21), QTime(20, 0, 0)); // both items late by then

// Holds the database keys of the rows bolt() inserts, not the codes the operator types. Alien is
// reached in the register with lokal(b.alien), but in a chooser by its code 11; the codes are 12
// for Cápa, 13 for Dűne, and 7 and 8 for the customers.
struct Bolt {
    int alien = 0, capa = 0, dune = 0; // items
    int anna = 0, bela = 0;            // customers
};

// Inserts one row and returns its key, read back as the highest value of the key column, which
// carries the name of its table. That is the new row only while keys rise and nobody else inserts
// between the two statements.
int beszur(teszt::TesztAdatbazis& t, const QString& sql, const QString& tabla)
{
    t.exec(sql);
    return t.ertek(QString("SELECT MAX(%1) FROM %1").arg(tabla)).toInt();
}

// Two price categories priced for the 24-hour kind, three items in the
// shop, two customers and a cash book holding 1000.
Bolt bolt(teszt::TesztAdatbazis& t, bool elorefizet, bool autonyom)
{
    Bolt b;
    // The settings have to be in the table before Tfrm_Main is built: the tests call bolt() first
    // and then expect data::bolt() to show these values. Logging in is switched off so that no
    // login stands before the register.
    t.exec(QString("UPDATE beallit SET vanbelep = 'N', elorefizet = '%1', autonyom = '%2', "
                   "kolcsszoveg = 'Köszönjük, hogy nálunk kölcsönzött!'")
               .arg(elorefizet ? "I" : "N", autonyom ? "I" : "N"));
    t.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS'), (2, 'DVD')");
    t.exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új'), (2, 'Régi')");
    // For kind 1 an item of category 1 costs 500 and one of category 2 costs 300. Alien and Dűne
    // are therefore 500 each and Cápa 300, the source of sums such as 800 and 1300 in the tests.
    t.exec("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (1, 1, 500), (1, 2, 300)");
    // The chained arg() calls fill code, type, price category and name in that order. All three
    // items start in the shop, with no customer and rental number 0.
    const QString v = "INSERT INTO video (azon, tipus, arkat, video_nev, kint, torolve, kolcsid, ugyfel) "
                      "VALUES (%1, %2, %3, '%4', 'N', 'N', 0, 0)";
    b.alien = beszur(t, v.arg(11).arg(2).arg(1).arg("Alien"), "video");
    b.capa = beszur(t, v.arg(12).arg(1).arg(2).arg("Cápa"), "video");
    b.dune = beszur(t, v.arg(13).arg(1).arg(1).arg("Dűne"), "video");
    const QString u = "INSERT INTO ugyfel (azon, ugyfel_nev, torolve, dijfizetve, cim_irsz, cim_varos, cim_cim) "
                      "VALUES (%1, '%2', 'N', '2026-12-31', '1011', 'Budapest', 'Fő utca 1.')";
    b.anna = beszur(t, u.arg(7).arg("Kiss Anna"), "ugyfel");
    b.bela = beszur(t, u.arg(8).arg("Nagy Béla"), "ugyfel");
    // The opening balance that later cash rows build on. It has no customer and no period, so
    // cassaSorok() shows it with two spaces after the date and a space at its end.
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-01', 1000, 1000)");
    return b;
}

using teszt::ablakban;
using teszt::ablakok;

// The customer register in select mode: the customer by code, Enter.
void ugyfelValaszt(int azon, std::function<void()> utana = {})
{
    // The handler must be set up before the action that opens the chooser, because the action runs
    // its dialogs before it returns. `utana` is called ahead of the keys so that the handler of
    // the next dialog is waiting by the time Return accepts this one.
    ablakban<Tfrm_TorzsUgyfel>([azon, utana](Tfrm_TorzsUgyfel* d) {
        QVERIFY(d->aElfogad->isVisible());
        if (utana)
            utana();
        QTest::keyClicks(d->kereso->Edit1, QString::number(azon));
        QTest::keyClick(d->kereso->Edit1, Qt::Key_Return);
    });
}

// The rental kind list in select mode: the kind, "Elfogad".
void fiztipValaszt(int fiztip, std::function<void()> utana = {})
{
    // Same order as in ugyfelValaszt(): first the handler of the following dialog, then the
    // choice, since accepting lets the rental go on to that dialog.
    ablakban<Tfrm_Torzs>([fiztip, utana](Tfrm_Torzs* d) {
        if (utana)
            utana();
        d->lokal(fiztip);
        d->aElfogadExecute();
    });
}

// The item chooser: the item by code, Enter.
void tetelValaszt(int azon)
{
    // Takes the item's code, not its key: 12 picks Cápa. Call it before triggering `aUj`, which
    // opens the chooser.
    ablakban<Tfrm_VideoValaszt>([azon](Tfrm_VideoValaszt* d) {
        QTest::keyClicks(d->kereso->Edit1, QString::number(azon));
        QTest::keyClick(d->kereso->Edit1, Qt::Key_Return);
    });
}

// F3 on `video`: customer `azon`, the 24-hour kind, then `parbeszed` on the
// rental dialog.
void kolcsonoz(Tfrm_Main& w, int video, int azon, std::function<void(Tfrm_Kolcsonzes*)> parbeszed)
{
    // A failed check here leaves only this helper, and the calling test runs on. A caller that
    // depends on the rental dialog having been reached has to check that itself, as
    // rentAndTakeBack() does with `lattam`.
    QVERIFY(w.lokal(video));
    // The handlers are nested in the order the dialogs appear: the customer handler sets up the
    // one for the kind, which sets up the one for the rental dialog. Only the first is waiting
    // when F3 is triggered.
    ugyfelValaszt(azon, [parbeszed] { fiztipValaszt(1, [parbeszed] { ablakban<Tfrm_Kolcsonzes>(parbeszed); }); });
    w.aKolcsonoz->trigger();
}

// Collects one column from top to bottom as display text, so a comparison covers the rows, their
// number and their order at once. An empty model gives an empty list.
QStringList racsOszlop(QAbstractItemModel* m, int c)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->data(m->index(r, c)).toString();
    return l;
}

// `kint` of the register's current row as the register holds it.
QString aktualisKint(Tfrm_Main& w)
{
    // Leaves the current row where it is, so it can show where the register stands after a rental
    // or take-back. "?" means that there is no current row.
    const QModelIndex i = w.DBGrid1->currentIndex();
    return i.isValid() ? w.Tbl->data(w.Tbl->index(i.row(), VideoTabla::OKint), VideoTabla::KintSzerep).toString()
                       : QString("?");
}

// Unlike aktualisKint() this moves the register to `video` first. Checks on where the program
// itself left the current row must come before any call of it. "?" means the item was not found.
QString kint(Tfrm_Main& w, int video)
{
    if (!w.lokal(video))
        return "?";
    return w.Tbl->data(w.Tbl->index(w.DBGrid1->currentIndex().row(), VideoTabla::OKint), VideoTabla::KintSzerep)
        .toString();
}

// Reads a single value as text; queries that return several rows are folded into one string in SQL
// before they come here.
QString sor(teszt::TesztAdatbazis& t, const QString& sql) { return t.ertek(sql).toString(); }

// One NULL operand would turn the whole concatenation into NULL, so the columns that may be empty
// go through IFNULL and show as nothing between two bars. An item never rented reads
// "N|0|0|||||||". The first three columns are not wrapped and must hold a value.
QString videoSor(teszt::TesztAdatbazis& t, int video)
{
    // kint|ugyfel|kolcsid|fiztip|kolcsonozve|dat_kiadva|ido_kiadva|dat_visszakell|ido_visszakell|ar
    return sor(t, QString("SELECT kint || '|' || ugyfel || '|' || kolcsid || '|' || IFNULL(fiztip, '') || '|' || "
                          "IFNULL(kolcsonozve, '') || '|' || IFNULL(dat_kiadva, '') || '|' || IFNULL(ido_kiadva, '') "
                          "|| '|' || IFNULL(dat_visszakell, '') || '|' || IFNULL(ido_visszakell, '') || '|' || "
                          "IFNULL(ar, '') FROM video WHERE video = %1")
                          .arg(video));
}

// Joins the whole cash book in key order, the fields of a row parted by spaces and the rows by
// ";". Comparing the full text also catches a row too many, which a look at the last row would
// miss.
QString cassaSorok(teszt::TesztAdatbazis& t)
{
    return sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT cassatip || ' ' || datum || ' ' || "
                  "IFNULL(ugyfel, '') || ' ' || IFNULL(osszeg, '') || ' ' || IFNULL(penzvan, '') || ' ' || "
                  "IFNULL(idoszak, '') AS x FROM cassa ORDER BY cassa) AS s");
}

} // namespace

// Each test builds its own database, shop and main window, so the tests do not depend on one
// another's rows or order. The dialog counter `ablakok` is shared by all of them and is set to 0
// at the start of each.
class TstKolcsonzesUt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rentAndTakeBack_data();
    void rentAndTakeBack();
    void takeBackTwoRentalsWithRemoval();
    void badInput_data();
    void badInput();
    void emptiedRental_data();
    void emptiedRental();
    void itemInAnotherOpenRentalRefusedBeforeChoosers();
    void rentalRefusedWhenNumberCannotBeRead();
};

void TstKolcsonzesUt::initTestCase()
{
    // Pins the default locale, so that text formatted with it, such as a sum with grouped
    // thousands, does not change with the machine the test runs on.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

namespace {

// The four shops: paid at return or in advance, with or without the slip.
void fizetesEsSlip()
{
    // Shared by rentAndTakeBack and emptiedRental. The column names must stay equal to the
    // variable names in their QFETCH lines, which look the values up by name.
    QTest::addColumn<bool>("elorefizet");
    QTest::addColumn<bool>("autonyom");
    QTest::newRow("paid at return, no slip") << false << false;
    QTest::newRow("paid at return, slip") << false << true;
    QTest::newRow("paid in advance, no slip") << true << false;
    QTest::newRow("paid in advance, slip") << true << true;
}

} // namespace

void TstKolcsonzesUt::rentAndTakeBack_data() { fizetesEsSlip(); }

void TstKolcsonzesUt::rentAndTakeBack()
{
    QFETCH(bool, elorefizet);
    QFETCH(bool, autonyom);
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t, elorefizet, autonyom);
    // The kind itself is not inserted by bolt() but comes with the test database. The due time of
    // 18:30 on the next day holds only if it lasts 24 hours, so this is checked before anything is
    // built on it.
    QCOMPARE(t.ertek("SELECT ora FROM fiztip WHERE fiztip = 1").toInt(), 24);
    // The recorders for messages and for printing are created before the window, so that they are
    // in place for whatever it reports or prints, and they outlive it.
    teszt::UzenetFelvevo u;
    reports::NyomtatoFelvevo p;
    Tfrm_Main w;
    QCOMPARE(data::bolt().elorefizet, elorefizet);
    QCOMPARE(data::bolt().autonyom, autonyom);

    // Renting out: Alien from the register, Cápa added in the dialog.
    {
        // The fixed time holds for this block only; the take-back further down sets its own, later
        // one.
        teszt::OraRogzit ora(kKiadas);
        bool lattam = false;
        kolcsonoz(w, b.alien, 7, [&](Tfrm_Kolcsonzes* d) {
            QCOMPARE(d->windowTitle(), QString("Kölcsönzés"));
            QCOMPARE(d->lblNev->text(), QString("  Kiss Anna"));
            QCOMPARE(racsOszlop(d->Tbl, 1), QStringList{"Alien"});
            QCOMPARE(d->lblFizetendo->text(), QString("500"));
            // The chooser's handler has to be ready before `aUj` is triggered. Adding Cápa raises
            // the sum from 500 to 500 + 300 = 800, and the codes 11 and 12 appear padded to five
            // digits.
            tetelValaszt(12);
            d->aUj->trigger();
            QCOMPARE(racsOszlop(d->Tbl, 0), (QStringList{"00011", "00012"}));
            QCOMPARE(d->lblFizetendo->text(), QString("800"));
            if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the dialog
                d->grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/kolcsonzes.png");
            lattam = true;
            d->aElfogad->trigger();
        });
        // Checks inside the handler end only the handler when they fail, and a dialog that never
        // opened would run none of them. The flag proves that the handler got as far as accepting.
        QVERIFY(lattam);
    }
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('|')));
    // The register was read again: its current row, the first item, is out.
    QCOMPARE(w.aktualisVideo(), b.alien);
    QCOMPARE(aktualisKint(w), QString("I"));
    const QString anna = QString::number(b.anna);
    // Both items share the customer, rental number 1 and the due time 24 hours after the start,
    // while each keeps its own price, 500 and 300.
    QCOMPARE(videoSor(t, b.alien), "I|" + anna + "|1|1|1|2026-05-20|18:30:00|2026-05-21|18:30:00|500.0");
    QCOMPARE(videoSor(t, b.capa), "I|" + anna + "|1|1|1|2026-05-20|18:30:00|2026-05-21|18:30:00|300.0");
    QCOMPARE(videoSor(t, b.dune), QString("N|0|0|||||||"));
    // The history gets one row for each item, in the order they were added to the rental, dated
    // with the day of renting out.
    QCOMPARE(sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT ugyfel || ' ' || video || ' ' || datum AS x "
                    "FROM ugyfel_video ORDER BY ugyfel_video) AS s"),
             QString("%1 %2 2026-05-20;%1 %3 2026-05-20").arg(b.anna).arg(b.alien).arg(b.capa));
    const QString nyito = "B 2026-05-01  1000.0 1000.0 ";
    // Expected only when the shop is paid in advance: 500 + 300 = 800 is booked at once and lifts
    // the cash in hand from 1000 to 1800. Paid at return, the opening row stays alone until the
    // take-back.
    const QString kiadasSor = QString(";B 2026-05-20 %1 800.0 1800.0 202605").arg(b.anna);
    QCOMPARE(cassaSorok(t), nyito + (elorefizet ? kiadasSor : QString()));
    // The register shows the items out.
    QCOMPARE(kint(w, b.alien), QString("I"));
    QCOMPARE(kint(w, b.capa), QString("I"));

    QCOMPARE(p.elonezett.size(), 0);
    QCOMPARE(p.nyomtatott.size(), autonyom ? 1 : 0);
    if (autonyom) {
        const reports::Dokumentum& slip = p.nyomtatott.first();
        QCOMPARE(slip.cim, QString("Kölcsönzés"));
        QCOMPARE(slip.oldalak.size(), 1);
        const QStringList szovegek = slip.oldalak.first().szovegek();
        for (const char* s : {"Kiss Anna", "1011 Budapest, Fő utca 1.", "Alien", "Cápa", "Köszönjük, hogy nálunk kölcsönzött!",
                              "átvétel igazolása", "qrKolcsonzes"})
            QVERIFY2(szovegek.contains(QString::fromUtf8(s)), s);
        // Lower type id first: Cápa (VHS) before Alien (DVD).
        QVERIFY(szovegek.indexOf("Cápa") < szovegek.indexOf("Alien"));
        if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the slip
            QVERIFY(reports::pdfbe(slip, qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/kolcsonzes.pdf"));
    }

    // Taking back a day later, both late, a surcharge of 150 on Alien.
    {
        teszt::OraRogzit ora(kVissza);
        // The take-back starts from the second item of the rental, yet the dialog is expected to
        // list both, because it gathers what the customer has out and not just the row F4 was
        // pressed on.
        QVERIFY(w.lokal(b.capa));
        bool lattam = false;
        ablakban<Tfrm_VisszaVesz>([&](Tfrm_VisszaVesz* d) {
            QCOMPARE(d->windowTitle(), QString("Visszavétel"));
            QCOMPARE(d->lblNev->text(), QString("  Kiss Anna"));
            QCOMPARE(racsOszlop(d->Tbl, 1), (QStringList{"Alien", "Cápa"}));
            QCOMPARE(d->lblFizetendo->text(), QString("800"));
            // The cast gives null if the grid has another delegate, so the pointer is tested
            // before the rows are asked. Both rows must be painted as late, being due at 18:30
            // with the clock at 20:00.
            auto* festo = dynamic_cast<seged::PirosSorDelegalt*>(d->DBGrid1->itemDelegate());
            QVERIFY(festo && festo->piros(0) && festo->piros(1));
            // The surcharge goes to the current row, so Alien is selected first. Its stored price
            // becomes 500 + 150 = 650, Cápa stays at 300 and the payable sum grows from 800 to
            // 950.
            d->DBGrid1->setCurrentIndex(d->Tbl->index(0, 0));
            ablakban<Tfrm_Inp>([](Tfrm_Inp* i) {
                QCOMPARE(i->windowTitle(), QString("Pótdíj"));
                QCOMPARE(i->Label1->text(), QString("Add meg a pótdíj összegét"));
                i->Edit1->setText("150");
                i->aElfogadExecute();
            });
            d->aPotdij->trigger();
            QCOMPARE(d->lblFizetendo->text(), QString("950"));
            if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the dialog
                d->grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/visszavetel.png");
            lattam = true;
            d->aElfogad->trigger();
        });
        w.aVisszavesz->trigger();
        QVERIFY(lattam);
    }
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('|')));
    // Has to be read before the kint() calls below, which move the register. The current row is
    // still the one F4 was pressed on.
    QCOMPARE(w.aktualisVideo(), b.capa);
    QCOMPARE(aktualisKint(w), QString("N"));
    // Taking back clears the customer, the rental number, the kind and both the start and due
    // times. The rental count stays at 1 and the price keeps the amount charged last, surcharge
    // included.
    QCOMPARE(videoSor(t, b.alien), QString("N|0|0||1|||||650.0"));
    QCOMPARE(videoSor(t, b.capa), QString("N|0|0||1|||||300.0"));
    QCOMPARE(sor(t, QString("SELECT dat_vissza || ' ' || ido_vissza FROM video WHERE video = %1").arg(b.alien)),
             QString("2026-05-21 20:00:00"));
    // Paid at return: the payable sum; paid in advance: the surcharge. Either
    // way the cash in hand ends at 1950.
    const QString visszaSor = elorefizet ? QString(";B 2026-05-21 %1 150.0 1950.0 202605").arg(b.anna)
                                         : QString(";B 2026-05-21 %1 950.0 1950.0 202605").arg(b.anna);
    // Paid at return leaves two rows, 1000 and then 950, giving 1950. Paid in advance leaves
    // three: 1000, then 800 for 1800, then 150 for 1950.
    QCOMPARE(cassaSorok(t), nyito + (elorefizet ? kiadasSor : QString()) + visszaSor);
    QCOMPARE(kint(w, b.alien), QString("N"));
    QCOMPARE(kint(w, b.capa), QString("N"));
    // The count is the same as after renting out: the take-back adds no slip of its own.
    QCOMPARE(p.nyomtatott.size(), autonyom ? 1 : 0);
    QCOMPARE(ablakok, 6); // customer, kind, rental, item; take-back, surcharge
    w.close();
}

void TstKolcsonzesUt::takeBackTwoRentalsWithRemoval()
{
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t, false, false);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // One fixed time serves the whole test, so nothing is late and the sums are made up of the
    // rental prices alone.
    teszt::OraRogzit ora(kKiadas);
    kolcsonoz(w, b.alien, 7, [](Tfrm_Kolcsonzes* d) { d->aElfogad->trigger(); });
    kolcsonoz(w, b.dune, 7, [&](Tfrm_Kolcsonzes* d) {
        tetelValaszt(12);
        d->aUj->trigger();
        d->aElfogad->trigger();
    });
    // The two rentals get numbers 1 and 2 although the customer is the same. Rows come in key
    // order, so Cápa, added to the second rental, stands before Dűne.
    QCOMPARE(sor(t, "SELECT GROUP_CONCAT(x, ' ') FROM (SELECT video || ':' || kolcsid AS x FROM video "
                    "ORDER BY video) AS s"),
             QString("%1:1 %2:2 %3:2").arg(b.alien).arg(b.capa).arg(b.dune));

    // F4 on an item of the second rental lists the first rental's item too;
    // Cápa is kept by the customer.
    QVERIFY(w.lokal(b.dune));
    ablakban<Tfrm_VisszaVesz>([&](Tfrm_VisszaVesz* d) {
        // The list covers both rentals: 500 + 300 + 500 = 1300. Removing row 1, Cápa, takes its
        // 300 off the sum and leaves 1000 to pay.
        QCOMPARE(racsOszlop(d->Tbl, 1), (QStringList{"Alien", "Cápa", "Dűne"}));
        QCOMPARE(d->lblFizetendo->text(), QString("1 300"));
        d->DBGrid1->setCurrentIndex(d->Tbl->index(1, 0));
        d->aTorol->trigger();
        QCOMPARE(racsOszlop(d->Tbl, 1), (QStringList{"Alien", "Dűne"}));
        QCOMPARE(d->lblFizetendo->text(), QString("1 000"));
        d->aElfogad->trigger();
    });
    w.aVisszavesz->trigger();
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('|')));
    // Removing an item from the list only leaves it out of this take-back: Cápa stays out with the
    // same customer and rental number 2, while the other two are back in the shop.
    QCOMPARE(sor(t, "SELECT GROUP_CONCAT(x, ' ') FROM (SELECT kint || ugyfel || ':' || kolcsid AS x FROM video "
                    "ORDER BY video) AS s"),
             QString("N0:0 I%1:2 N0:0").arg(b.anna));
    QCOMPARE(sor(t, "SELECT IFNULL(osszeg, '') || ' ' || IFNULL(penzvan, '') FROM cassa ORDER BY cassa DESC LIMIT 1"),
             QString("1000.0 2000.0"));

    // The kept item comes back alone later.
    QVERIFY(w.lokal(b.capa));
    ablakban<Tfrm_VisszaVesz>([](Tfrm_VisszaVesz* d) {
        QCOMPARE(racsOszlop(d->Tbl, 1), QStringList{"Cápa"});
        d->aElfogad->trigger();
    });
    w.aVisszavesz->trigger();
    // Nothing may remain out or tied to a customer. The cash in hand has gone from 1000 to 2000
    // with the first take-back and to 2300 with Cápa's 300.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I' OR ugyfel <> 0").toInt(), 0);
    QCOMPARE(sor(t, "SELECT IFNULL(osszeg, '') || ' ' || IFNULL(penzvan, '') FROM cassa ORDER BY cassa DESC LIMIT 1"),
             QString("300.0 2300.0"));
    // First rental: customer, kind and rental dialog. Second: the same three and the item chooser.
    // Then one dialog for each of the two take-backs.
    QCOMPARE(ablakok, 3 + 4 + 1 + 1);
    w.close();
}

void TstKolcsonzesUt::badInput_data()
{
    // `eset` picks the branch that badInput() walks through, so a new row needs a branch with
    // exactly the same text. A row without one would do nothing, and would still pass if it
    // expects no message and no dialog.
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QStringList>("uzenetek");
    QTest::addColumn<int>("parbeszedek"); // dialogs the case walks through
    QTest::newRow("F3 on an item that is out") << "kint" << QStringList{"Ez a tétel már kölcsönözve lett"} << 0;
    QTest::newRow("F4 on an item in the shop") << "bent" << QStringList{"Ez a tétel még nincs kiadva"} << 0;
    QTest::newRow("customer chooser closed") << "ugyfel-bezar" << QStringList{} << 1;
    QTest::newRow("customer chooser accepted empty") << "ugyfel-ures" << QStringList{} << 1;
    QTest::newRow("rental kind chooser closed") << "fiztip-bezar" << QStringList{} << 2;
    // The shop's "Lejárt tagsággal nem kölcsönözhet": refused before the rental kind is asked.
    QTest::newRow("expired member refused")
        << "lejart-tilt"
        << QStringList{"Az ügyfél tagsága 2026.05.01 óta lejárt.\nLejárt tagsággal nem kölcsönözhet: előbb fizesse be "
                       "a tagdíjat."}
        << 1;
    QTest::newRow("rental cancelled") << "megsem" << QStringList{} << 4;
    QTest::newRow("surcharge not a number, take-back cancelled")
        << "potdij-rossz" << QStringList{"Nem megfelelő érték."} << 2;
    QTest::newRow("empty take-back list") << "ures-visszavetel" << QStringList{} << 1;
    QTest::newRow("empty register") << "ures-register" << QStringList{} << 0;
}

void TstKolcsonzesUt::badInput()
{
    QFETCH(QString, eset);
    QFETCH(QStringList, uzenetek);
    QFETCH(int, parbeszedek);
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Paid in advance and with automatic slip, so that a rental wrongly carried through would
    // leave a cash row or a printed page for the checks at the end to find.
    const Bolt b = bolt(t, true, true);
    // Dűne is put out to the other customer under rental 5. It serves the cases that need an item
    // already out: F3 on it, the bad surcharge and the emptied take-back.
    t.exec(QString("UPDATE video SET kint = 'I', ugyfel = %1, kolcsid = 5, fiztip = 1, ar = 500, "
                   "dat_visszakell = '2026-05-21', ido_visszakell = '18:30:00' WHERE video = %2")
               .arg(b.bela)
               .arg(b.dune));
    // These changes belong to the starting state, so they come before the snapshot below and
    // before the window reads the tables.
    if (eset == "ugyfel-ures")
        t.exec("DELETE FROM ugyfel");
    if (eset == "ures-register")
        t.exec("DELETE FROM video");
    if (eset == "lejart-tilt") {
        t.exec("UPDATE beallit SET lejarttilt = 'I'");
        t.exec(QString("UPDATE ugyfel SET dijfizetve = '2026-05-01' WHERE ugyfel = %1").arg(b.anna));
    }
    // Taken after the preparation, so the comparison at the end shows only what the operator's
    // steps changed. With no items left the first part is empty and the cash book alone is
    // compared.
    const QString elotte = sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT video || kint || ugyfel || kolcsid || "
                                  "IFNULL(fiztip, '') || IFNULL(ar, '') AS x FROM video ORDER BY video) AS s")
                           + cassaSorok(t);
    teszt::UzenetFelvevo u;
    reports::NyomtatoFelvevo p;
    Tfrm_Main w;
    teszt::OraRogzit ora(kKiadas);
    // Past the dialogs a case walks through, a refusal opens none.
    teszt::NincsModalis nincs("badInput");

    if (eset == "kint") {
        QVERIFY(w.lokal(b.dune));
        w.aKolcsonoz->trigger();
    } else if (eset == "bent") {
        QVERIFY(w.lokal(b.alien));
        w.aVisszavesz->trigger();
    } else if (eset == "ugyfel-bezar") {
        QVERIFY(w.lokal(b.alien));
        ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* d) { d->aBezar->trigger(); });
        w.aKolcsonoz->trigger();
    } else if (eset == "ugyfel-ures") {
        QVERIFY(w.lokal(b.alien));
        // Accepting with no row to choose counts like closing the chooser: the rental ends without
        // a message, and the kind is not asked.
        ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* d) {
            QCOMPARE(d->Tbl->rowCount(), 0);
            d->aElfogad->trigger();
        });
        w.aKolcsonoz->trigger();
    } else if (eset == "fiztip-bezar") {
        QVERIFY(w.lokal(b.alien));
        ugyfelValaszt(7, [] { ablakban<Tfrm_Torzs>([](Tfrm_Torzs* d) { d->aBezar->trigger(); }); });
        w.aKolcsonoz->trigger();
    } else if (eset == "lejart-tilt") {
        QVERIFY(w.lokal(b.alien));
        // No handler for the kind chooser is passed along, because the refusal has to come right
        // after the customer is chosen.
        ugyfelValaszt(7);
        w.aKolcsonoz->trigger();
    } else if (eset == "megsem") {
        // Two items are in the rental when it is cancelled. Putting an item in already writes to
        // its row, so the comparison at the end proves that cancelling puts both rows back.
        kolcsonoz(w, b.alien, 7, [](Tfrm_Kolcsonzes* d) {
            tetelValaszt(12);
            d->aUj->trigger();
            d->aMegsem->trigger();
        });
    } else if (eset == "potdij-rossz") {
        QVERIFY(w.lokal(b.dune));
        ablakban<Tfrm_VisszaVesz>([](Tfrm_VisszaVesz* d) {
            // The bad text must leave the prompt open with one message, after which it is given
            // up. The sum stays at 500, and the item then removed is still out once the take-back
            // is cancelled.
            ablakban<Tfrm_Inp>([](Tfrm_Inp* i) {
                i->Edit1->setText("1-2");
                i->aElfogadExecute(); // refused inside the prompt
                QVERIFY(i->isVisible());
                i->reject();
            });
            d->aPotdij->trigger();
            QCOMPARE(d->lblFizetendo->text(), QString("500"));
            d->aTorol->trigger();
            d->aMegsem->trigger();
        });
        w.aVisszavesz->trigger();
    } else if (eset == "ures-visszavetel") {
        QVERIFY(w.lokal(b.dune));
        ablakban<Tfrm_VisszaVesz>([](Tfrm_VisszaVesz* d) {
            // After the only item is gone, a second removal and the surcharge must do nothing.
            // Accepting the empty list must not write either: no cash row, and Dűne still out.
            d->aTorol->trigger();
            QCOMPARE(d->Tbl->rowCount(), 0);
            d->aTorol->trigger();
            d->aPotdij->trigger(); // no item: no prompt
            d->aElfogad->trigger();
        });
        w.aVisszavesz->trigger();
    } else if (eset == "ures-register") {
        // With no rows there is no current item, which reads as 0. Both F3 and F4 must then return
        // without a message or a dialog.
        QCOMPARE(w.aktualisVideo(), 0);
        w.aKolcsonoz->trigger();
        w.aVisszavesz->trigger();
    }

    QCOMPARE(ablakok, parbeszedek);
    QCOMPARE(u.szovegek(), uzenetek);
    for (const teszt::Uzenet& m : std::as_const(u.uzenetek))
        QCOMPARE(m.cim, QString("Hiba"));
    const QString utana = sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT video || kint || ugyfel || kolcsid || "
                                 "IFNULL(fiztip, '') || IFNULL(ar, '') AS x FROM video ORDER BY video) AS s")
                          + cassaSorok(t);
    // Every case must end with the items and the cash book as they were. The history and the
    // printer are checked apart, as the snapshot does not cover them.
    QCOMPARE(utana, elotte);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    QVERIFY(p.nyomtatott.isEmpty());
    w.close();
}

void TstKolcsonzesUt::emptiedRental_data() { fizetesEsSlip(); }

void TstKolcsonzesUt::emptiedRental()
{
    // The operator closes the item chooser, removes the only item (and
    // presses remove once more on the empty list) and accepts: no item
    // changes, paid in advance a "B" row of 0 is booked, and with automatic
    // print a slip without items is printed.
    QFETCH(bool, elorefizet);
    QFETCH(bool, autonyom);
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t, elorefizet, autonyom);
    // The cash book is left out of this snapshot because it does change when the shop is paid in
    // advance; it is compared on its own further down.
    const QString elotte = sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT video || kint || ugyfel || kolcsid || "
                                  "IFNULL(fiztip, '') || IFNULL(ar, '') AS x FROM video ORDER BY video) AS s");
    teszt::UzenetFelvevo u;
    reports::NyomtatoFelvevo p;
    Tfrm_Main w;
    teszt::OraRogzit ora(kKiadas);
    kolcsonoz(w, b.alien, 7, [](Tfrm_Kolcsonzes* d) {
        // Closing the chooser adds nothing, so Alien is still the only item and the first removal
        // empties the list. The chooser counts as the fourth dialog.
        ablakban<Tfrm_VideoValaszt>([](Tfrm_VideoValaszt* v) { v->aBezar->trigger(); });
        d->aUj->trigger();
        d->aTorol->trigger();
        QCOMPARE(d->Tbl->rowCount(), 0);
        QCOMPARE(d->lblFizetendo->text(), QString("0"));
        d->aTorol->trigger(); // nothing left to remove
        d->aElfogad->trigger();
    });
    QCOMPARE(ablakok, 4);
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('|')));
    // Alien's row was written when the rental opened; removing it from the list must have put that
    // back, as accepting an empty list touches no item.
    QCOMPARE(sor(t, "SELECT GROUP_CONCAT(x, ';') FROM (SELECT video || kint || ugyfel || kolcsid || "
                    "IFNULL(fiztip, '') || IFNULL(ar, '') AS x FROM video ORDER BY video) AS s"),
             elotte);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    // The row of 0 leaves the balance where it was, 1000 + 0 = 1000. Paid at return, nothing is
    // booked at this point.
    QCOMPARE(cassaSorok(t), "B 2026-05-01  1000.0 1000.0 "
                                + (elorefizet ? QString(";B 2026-05-20 %1 0.0 1000.0 202605").arg(b.anna) : QString()));
    QCOMPARE(p.nyomtatott.size(), autonyom ? 1 : 0);
    if (autonyom) {
        const QStringList szovegek = p.nyomtatott.first().oldalak.first().szovegek();
        QVERIFY(szovegek.contains("Kölcsönzés"));
        QVERIFY(szovegek.contains("várható összesen"));
        for (const char* nev : {"Alien", "Cápa", "Dűne"})
            QVERIFY2(!szovegek.contains(QString::fromUtf8(nev)), nev);
    }
    w.close();
}

void TstKolcsonzesUt::itemInAnotherOpenRentalRefusedBeforeChoosers()
{
    // Another counter has Alien in its open rental: F3 on it is refused
    // before anything is asked, and the other rental's marks stay.
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t, false, false);
    QString hiba;
    // A second connection to the same database, under its own name, plays the other counter. The
    // program's own connection stays separate from it.
    QVERIFY2(data::megnyit(t.kapcsolat(), &hiba, "masik"), qPrintable(hiba));
    {
        KolcsonzesMuvelet masik(b.bela, 0, 1, 24, QSqlDatabase::database("masik"));
        QVERIFY2(masik.kezd(b.alien, &hiba), qPrintable(hiba));
        // Taken after the other rental has marked the item, so the later comparison shows that the
        // refused F3 neither cleared nor replaced those marks.
        const QString jelek = videoSor(t, b.alien);
        teszt::UzenetFelvevo u;
        Tfrm_Main w;
        QVERIFY(w.lokal(b.alien));
        {
            teszt::NincsModalis nincs("F3");
            w.aKolcsonoz->trigger();
        }
        QCOMPARE(ablakok, 0);
        QCOMPARE(u.szovegek(), QStringList{"Ez a tétel egy másik pult nyitott kölcsönzésében van."});
        QCOMPARE(videoSor(t, b.alien), jelek);
        w.close();
    }
    // The other rental was given this connection, so the block above ends first and destroys it;
    // the connection is closed only when that user is gone.
    data::bezar("masik");
}

void TstKolcsonzesUt::rentalRefusedWhenNumberCannotBeRead()
{
    // The number is taken with the first item's write, after the choosers:
    // when it cannot be read the rental stops there, nothing written.
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t, false, false);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QVERIFY(w.lokal(b.alien));
    // Broken while the rental kind is being chosen.
    ugyfelValaszt(7, [&t] { fiztipValaszt(1, [&t] { t.exec("ALTER TABLE video RENAME COLUMN kolcsid TO kolcsid_x"); }); });
    // From here on any dialog beyond the two already provided for counts as an error, so a rental
    // dialog opened in spite of the failed read would be caught.
    teszt::NincsModalis nincs("a szám olvasása után");
    w.aKolcsonoz->trigger();
    // Waits for the message instead of expecting it at once, since it may arrive only after events
    // have been processed.
    QTRY_COMPARE(u.uzenetek.size(), 1);
    QCOMPARE(ablakok, 2); // the customer and the rental kind, no rental dialog
    QCOMPARE(u.uzenetek.first().cim, QString("Hiba"));
    QVERIFY(u.uzenetek.first().szoveg.contains("kolcsid"));
    // The renamed column rules out videoSor(), which reads `kolcsid`. The customer is read on its
    // own, an empty one counting as 0, and the rental numbers under the new column name.
    QCOMPARE(t.ertek(QString("SELECT COALESCE(ugyfel, 0) FROM video WHERE video = %1").arg(b.alien)).toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kolcsid_x <> 0").toInt(), 0);
}

// Supplies main() with the application object that the widgets need. As the class with Q_OBJECT is
// defined in this source file, its moc output has to be included after it.
QTEST_MAIN(TstKolcsonzesUt)
#include "tst_kolcsonzes_ut.moc"
