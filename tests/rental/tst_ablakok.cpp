// The rental desk's windows and printed documents, driven as an operator
// would: the rental and take-back dialogs, the item chooser, the customer
// register and editor, the cash book, the history and the reports.
#include "common/Teszt.h"
#include "data/Beall.h"
#include "reports/Nyomtato.h"
#include "rental/Cassa.h"
#include "rental/Kolcsonzes.h"
#include "rental/Penztar.h"
#include "rental/KolcsonzesMuvelet.h"
#include "seged/RacsSeged.h"
#include "rental/Tortenet.h"
#include "rental/TorzsUgyfel.h"
#include "rental/TorzsUgyfel_Szerkeszt.h"
#include "rental/VideoValaszt.h"
#include "rental/VisszaVesz.h"
#include "rental/rptCassa.h"
#include "rental/rptKolcsonzes.h"
#include "rental/rptTortenet.h"
#include "seged/ModellMezo.h"
#include "seged/Inp.h"
#include "seged/TagdijFizet.h"
#include "csv/Hatarolt.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::csv;
using namespace kz::reports;
using namespace kz::rental;

namespace {

// The fixed clock used by the tests that hold an OraRogzit. Dates in their data are chosen around
// it: 2026-05-19 is yesterday and overdue, 2026-05-20 is today, 2026-05-21 is tomorrow. Moving
// this constant means moving those dates and the expected texts with it.
const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));

using teszt::arak;
using teszt::ugyfel;
using teszt::video;

// Gives the single value of a query as text, so one comparison can check several columns or rows
// that the SQL has joined together. Some tests have a local variable of the same name, which hides
// this function in that scope.
QString sor(teszt::TesztAdatbazis& t, const QString& sql) { return t.ertek(sql).toString(); }

using teszt::ablakban;

// Answers the number prompt with `szoveg` (empty: cancel).
void szamotIr(const QString& szoveg)
{
    // The handler is only set up here and runs when the prompt opens, so szamotIr has to be called
    // before the action that asks for the number. By then this function has returned, which is why
    // the text is captured by value.
    ablakban<Tfrm_Inp>([szoveg](Tfrm_Inp* d) {
        if (szoveg.isEmpty()) {
            d->reject();
            return;
        }
        d->Edit1->setText(szoveg);
        d->aElfogadExecute();
    });
}

// Reads one column from top to bottom as the display text, in the current row order of the model.
// Comparing the whole list therefore checks formatting, sorting and the number of rows at once.
QStringList oszlop(QAbstractItemModel* m, int c)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->data(m->index(r, c)).toString();
    return l;
}

} // namespace

// Qt Test runs each private slot as a test, except the set-up slots and the _data slots, which
// feed rows to the slot of the same name. Each test builds its own TesztAdatbazis, so ids and
// counts start afresh. Modal windows block their caller, so the pattern throughout is to register
// a handler with ablakban first and then call the Show function or trigger the action that opens
// the window; the handler must also close it, or the call would not return.
class TstAblakok : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rentalDialogPricesAndAccept();
    void rentalDialogCancelLeavesNothing();
    void rentalDialogShowsFailedCancelAndPriceRead();
    void chooserSearch_data();
    void chooserSearch();
    void chooserNoMatchAcceptsNothing();
    void customerChooserNoMatchAcceptsNothing();
    void customerNameSearch_data();
    void customerNameSearch();
    void customerCodeKeptOnEdit();
    void customerListEmptyFirst();
    void takeBackDialog();
    void customerSearchAndMarks();
    void customerNewEditDelete();
    void customerNewNeedsReadableCode();
    void customerSelectMode();
    void customerFeePayment();
    void postalCodeLookUp();
    void cashBookWindow();
    void cashReportListsWhatWindowLists();
    void historyWindowAndReport();
    void rentalSlip();
    void gridsFitTitlesAndWindow();
};

// Runs once, before the first test. The default locale is taken over by locale objects created
// later, so it has to be set before a window exists.
void TstAblakok::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

// Runs before each test and before each data row. Settings and session are global, and tests
// change them (prepayment, the fee, the administrator flag), so they are put back here; without
// this the result of a test would depend on which one ran before it. Tests start as an
// administrator unless they say otherwise.
void TstAblakok::init()
{
    data::iniBeallit({});
    data::boltBeallit({});
    data::Munkamenet m;
    m.rendszergazda = true;
    data::munkamenetBeallit(m);
}

// Follows a prepaid rental from the first item to the printed slip. One item has a price and one
// has none, so the test shows that a missing price is marked in the dialog, counts as zero in the
// sum and does not stop the rental.
void TstAblakok::rentalDialogPricesAndAccept()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    teszt::UzenetFelvevo u;
    reports::NyomtatoFelvevo ny;
    arak(t);
    // With elorefizet the money is booked when the rental is accepted, and with autonyom the slip
    // is printed without a preview. Both are checked at the end of the test.
    teszt::boltModosit([](data::BoltBeallitas& b) {
        b.elorefizet = true;
        b.autonyom = true;
    });
    const int uf = ugyfel(t, 1, "Kiss Anna");
    const int a = video(t, 3, "Alien");
    const int b = video(t, 4, "Kopp-kopp", 3, 1); // no price for kind 1 / category 3
    video(t, 5, "Kontakt", 2, 1);
    // The dialog opens on a rental that already has its first item. kezd writes that item to the
    // database, and ShowKolcsonzes is later called with the same customer, rental number and
    // payment type, so it finds the item there.
    rental::KolcsonzesMuvelet kezdet(uf, 1, 1, 24);
    QVERIFY(kezdet.kezd(a, nullptr));

    ablakban<Tfrm_Kolcsonzes>([&](Tfrm_Kolcsonzes* d) {
        QCOMPARE(d->lblNev->text(), QString("  Kiss Anna"));
        QCOMPARE(d->lblFizetendo->text(), QString("500"));
        // Add "Kopp-kopp" through the chooser, by name.
        ablakban<Tfrm_VideoValaszt>([](Tfrm_VideoValaszt* v) {
            // The search starts out by code, so it is switched to names first. "KOP" needs its
            // third letter: "Kontakt" also begins with "Ko". Return then accepts the row found and
            // closes the chooser.
            v->kereso->aKeresNev->trigger();
            QTest::keyClicks(v->kereso->Edit1, "KOP");
            QTest::keyClick(v->kereso->Edit1, Qt::Key_Return);
        });
        d->aUj->trigger();
        QCOMPARE(oszlop(d->Tbl, 1), (QStringList{"Alien", "Kopp-kopp"}));
        QCOMPARE(oszlop(d->Tbl, 2), (QStringList{"500", "0 (nincs ár)"}));
        // The row without a price has to stand out by colour as well as by its text.
        QVERIFY(d->Tbl->item(1, 0)->background().color() != d->Tbl->item(0, 0)->background().color());
        // 500 for Alien plus 0 for the item without a price.
        QCOMPARE(d->lblFizetendo->text(), QString("500"));
        d->aElfogad->trigger();
    });
    QVERIFY(ShowKolcsonzes(uf, 1, 1, 24, "Kiss Anna"));
    // The inner select does the ordering, because group_concat takes the rows as they come. Each
    // row is joined as id, state and price: with ids 1 and 2 the expected text is "1I500.0 2I0.0",
    // where 'I' means the item is out and the missing price is stored as 0.
    QCOMPARE(sor(t, "SELECT group_concat(x, ' ') FROM (SELECT video || kint || ifnull(ar, '') AS x FROM video "
                    "WHERE kolcsid = 1 ORDER BY video) AS s"),
             QString("%1I500.0 %2I0.0").arg(a).arg(b));
    QCOMPARE(t.ertek("SELECT osszeg FROM cassa").toDouble(), 500.0);
    // The slip went to the printer, with what was stored.
    QCOMPARE(ny.nyomtatott.size(), 1);
    QVERIFY(ny.elonezett.isEmpty());
    const QStringList szovegek = ny.nyomtatott[0].oldalak[0].szovegek();
    QVERIFY(szovegek.contains("Kopp-kopp"));
    QVERIFY(szovegek.contains("Kiss Anna"));
    QVERIFY(u.uzenetek.isEmpty());
}

// Cancelling has to release both kinds of item: the one put on the rental before the dialog opened
// and the one added in it.
void TstAblakok::rentalDialogCancelLeavesNothing()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    arak(t);
    const int uf = ugyfel(t, 1, "Kiss Anna");
    const int a = video(t, 3, "Alien");
    video(t, 4, "Brazil");
    rental::KolcsonzesMuvelet kezdet(uf, 1, 1, 24);
    QVERIFY(kezdet.kezd(a, nullptr));
    ablakban<Tfrm_Kolcsonzes>([](Tfrm_Kolcsonzes* d) {
        ablakban<Tfrm_VideoValaszt>([](Tfrm_VideoValaszt* v) {
            QTest::keyClicks(v->kereso->Edit1, "4");
            v->aElfogad->trigger();
        });
        d->aUj->trigger();
        QCOMPARE(d->Tbl->rowCount(), 2);
        d->aMegsem->trigger();
    });
    QVERIFY(!ShowKolcsonzes(uf, 1, 1, 24, "Kiss Anna"));
    // COALESCE is needed because joining a NULL makes the whole text NULL, and group_concat would
    // then leave the row out unnoticed. "N00-" reads as: in the shop, rental 0, customer 0 or
    // none, no payment type.
    QCOMPARE(sor(t, "SELECT group_concat(x, ' ') FROM (SELECT kint || kolcsid || COALESCE(ugyfel, 0) || "
                    "COALESCE(CAST(fiztip AS TEXT), '-') AS x FROM video ORDER BY video) AS s"),
             QString("N00- N00-"));
}

// Two database failures in one dialog: the price table cannot be read when it opens, and the
// release of the items is refused when it is cancelled. Each has to reach the operator as its own
// message, and the items must stay on the rental.
void TstAblakok::rentalDialogShowsFailedCancelAndPriceRead()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    arak(t);
    const int uf = ugyfel(t, 1, "Kiss Anna");
    const int a = video(t, 3, "Alien");
    rental::KolcsonzesMuvelet kezdet(uf, 1, 1, 24);
    QVERIFY(kezdet.kezd(a, nullptr));
    // Both faults are put in after kezd, which has to write kolcsid itself and would otherwise
    // fail before the dialog is reached.
    teszt::tiltas(t, "tilt", "BEFORE UPDATE OF kolcsid ON video", "tilos");
    t.exec("ALTER TABLE fiztip_arkat RENAME TO regi_arak");
    // The sum is copied out and compared after the dialog has closed. A failed QCOMPARE returns
    // only from the handler it stands in, so comparing inside would skip the cancel that follows.
    QString fizetendo;
    ablakban<Tfrm_Kolcsonzes>([&](Tfrm_Kolcsonzes* d) {
        fizetendo = d->lblFizetendo->text();
        d->aMegsem->trigger();
    });
    QVERIFY(!ShowKolcsonzes(uf, 1, 1, 24, "Kiss Anna"));
    // An unread price is no "0": the sum is unknown and the operator is told.
    QCOMPARE(fizetendo, QString("?"));
    // The order is fixed: the price error comes while the dialog is being filled, the failed
    // cancel after it.
    QCOMPARE(u.uzenetek.size(), 2);
    QCOMPARE(u.uzenetek[0].cim, QString("Hiba"));
    QVERIFY2(u.uzenetek[0].szoveg.contains("fiztip_arkat"), qPrintable(u.uzenetek[0].szoveg));
    QCOMPARE(u.uzenetek[1].cim, QString("Hiba"));
    // The database's refusal follows as the engine words it.
    const QString elutasitas = teszt::pgTeszt() ? "ERROR:  tilos" : "tilos";
    QVERIFY2(u.uzenetek[1].szoveg.startsWith("A kölcsönzés visszavonása nem sikerült, a tételek a kölcsönzésben "
                                             "maradtak.\nAz adatbázisba írás nem sikerült: " + elutasitas),
             qPrintable(u.uzenetek[1].szoveg));
    // Nothing was released: the item is still 'N' but carries rental 1, the customer and payment
    // type 1, exactly as kezd left it.
    QCOMPARE(sor(t, "SELECT kint || kolcsid || ugyfel || fiztip FROM video"), "N1" + QString::number(uf) + "1");
}

// Each row gives the search mode, the keys typed and the title that must be current afterwards.
// Eight digits are read as a label, that is seven digits of code and one last digit: 00000123 is
// 0000012 and 3, so code 12, while 00001236 is 0000123 and 6, so code 123. Seven digits or fewer
// are the code itself, so 0000123 is 123.
void TstAblakok::chooserSearch_data()
{
    QTest::addColumn<bool>("nevre");
    QTest::addColumn<QString>("gepel");
    QTest::addColumn<QString>("talalt"); // title of the current row
    QTest::newRow("code exact") << false << "12" << "Brazil";
    QTest::newRow("code has no prefix match: no move") << false << "1" << "Brazil";
    QTest::newRow("letters dropped by code") << false << "a1b2" << "Brazil";
    QTest::newRow("name any case") << true << "ÉLE" << "Életem";
    QTest::newRow("name shared accent") << true << "ele" << "Életem";
    QTest::newRow("label of 12 is not code 123") << false << "00000123" << "Brazil";
    QTest::newRow("label of 123") << false << "00001236" << "Életem";
    QTest::newRow("seven digits are the code") << false << "0000123" << "Életem";
}

// Drives the chooser without running it as a modal dialog: nyit loads the list, show makes it
// visible, and the keys go straight to the search box.
void TstAblakok::chooserSearch()
{
    QFETCH(bool, nevre);
    QFETCH(QString, gepel);
    QFETCH(QString, talalt);
    teszt::TesztAdatbazis t;
    arak(t);
    video(t, 5, "Alien");
    video(t, 12, "Brazil");
    video(t, 123, "Életem");
    // Type 9 is not among the types, which must keep this item out of the list.
    video(t, 7, "Nincs típus", 1, 9);
    // Code 5 is marked as out after it was entered; code 6 with the same title is then added and
    // stays available. The three rows left are codes 6, 12 and 123.
    t.exec("UPDATE video SET kint = 'I' WHERE azon = 5");
    video(t, 6, "Alien");
    Tfrm_VideoValaszt v;
    QVERIFY(v.nyit(nullptr));
    QCOMPARE(v.Qry->rowCount(), 3); // not the one out, not the one without a type
    v.show();
    if (nevre)
        v.kereso->aKeresNev->trigger();
    // The keys arrive one by one, so the search runs on each partial text as well, as it does for
    // an operator or a label reader.
    QTest::keyClicks(v.kereso->Edit1, gepel);
    QCOMPARE(v.Qry->data(v.Qry->index(v.DBGrid1->currentIndex().row(), 2)).toString(), talalt);
}

namespace {

// The search box shows a text that found nothing in red.
bool piros(QLineEdit* e)
{
    // Looks at a single pixel, six from the right edge at half height. The text starts at the
    // left, so short texts leave this spot showing pure background; a text that fills the box
    // could put a letter there and spoil the answer.
    const QColor c = e->grab().toImage().pixelColor(e->width() - 6, e->height() / 2);
    // A strong red alone is not enough, since white has it too; green and blue must be clearly
    // lower. White (255, 255, 255) fails on green, while a light red such as (255, 120, 120)
    // passes.
    return c.red() > 200 && c.green() < 170 && c.blue() < 170;
}

} // namespace

// While the typed text matches nothing, neither Return nor the accept action may take the row that
// happens to be current, or the operator would rent out the wrong item. A new match or a row
// picked in the grid lifts the block.
void TstAblakok::chooserNoMatchAcceptsNothing()
{
    teszt::TesztAdatbazis t;
    arak(t);
    video(t, 9, "Kilenc");
    const int v12 = video(t, 12, "Tizenkettő");
    ablakban<Tfrm_VideoValaszt>([](Tfrm_VideoValaszt* v) {
        QTest::keyClicks(v->kereso->Edit1, "999");
        QVERIFY(piros(v->kereso->Edit1));
        // Both ways of accepting are tried, and the window has to stay open after both.
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Return);
        v->aElfogad->trigger();
        QVERIFY(v->isVisible());
        // Typing on to a code that is there accepts it.
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Backspace);
        // Two of the three nines are now gone and "9" is left, which is a real code. The next keys
        // turn it into "912", which again matches nothing.
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Backspace);
        QTest::keyClicks(v->kereso->Edit1, "12"); // 912: none
        QVERIFY(piros(v->kereso->Edit1));
        // An empty box is not a failed search, so the red has to go.
        v->kereso->Edit1->clear();
        QVERIFY(!piros(v->kereso->Edit1));
        QTest::keyClicks(v->kereso->Edit1, "12");
        QVERIFY(!piros(v->kereso->Edit1));
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Return);
    });
    QCOMPARE(ShowVideoValaszt(-1), v12);

    // The chooser returns the database id, not the code, so the id belonging to code 9 is looked
    // up for the comparison.
    const int v9 = t.ertek("SELECT video FROM video WHERE azon = 9").toInt();
    ablakban<Tfrm_VideoValaszt>([v9](Tfrm_VideoValaszt* v) {
        QTest::keyClicks(v->kereso->Edit1, "99");
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Return);
        QVERIFY(v->isVisible());
        // A row clicked in the grid is picked: Enter takes it.
        const int sor = seged::sorErtekkel(v->Qry, 0, v9);
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the table view itself.
        QTest::mouseClick(v->DBGrid1->viewport(), Qt::LeftButton, {},
                          v->DBGrid1->visualRect(v->Qry->index(sor, 1)).center());
        QVERIFY(!piros(v->kereso->Edit1));
        QTest::keyClick(v->kereso->Edit1, Qt::Key_Return);
    });
    QCOMPARE(ShowVideoValaszt(-1), v9);
}

// The same rule as in the item chooser, for the customer window in select mode: a search without a
// match blocks accepting in both the code and the name order until the operator picks a row.
void TstAblakok::customerChooserNoMatchAcceptsNothing()
{
    teszt::TesztAdatbazis t;
    const int u9 = ugyfel(t, 9, "Kilenc");
    const int u10 = ugyfel(t, 10, "Tíz");
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* f) {
        QTest::keyClicks(f->kereso->Edit1, "999");
        QVERIFY(piros(f->kereso->Edit1));
        QTest::keyClick(f->kereso->Edit1, Qt::Key_Return);
        f->aElfogad->trigger();
        QVERIFY(f->isVisible());
        f->kereso->aKeresNev->trigger();
        // "T" moves to Tíz, and "Tx" then finds nothing. In name order Kilenc stands above Tíz, so
        // one step up in the grid reaches Kilenc, which is why the window must return u9.
        QTest::keyClicks(f->kereso->Edit1, "Tx");
        QVERIFY(piros(f->kereso->Edit1));
        QTest::keyClick(f->kereso->Edit1, Qt::Key_Return);
        QVERIFY(f->isVisible());
        // Moving in the grid picks a row.
        f->DBGrid1->setFocus();
        QTest::keyClick(f->DBGrid1, Qt::Key_Up);
        QVERIFY(!piros(f->kereso->Edit1));
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(ShowTorzsUgyfel(-1, true), u9);
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* f) {
        // "101" matches nothing, but removing the last digit leaves "10", a code that exists.
        // Return must therefore work again without touching the grid.
        QTest::keyClicks(f->kereso->Edit1, "101");
        QTest::keyClick(f->kereso->Edit1, Qt::Key_Backspace);
        QTest::keyClick(f->kereso->Edit1, Qt::Key_Return);
    });
    QCOMPARE(ShowTorzsUgyfel(-1, true), u10);
}

// A letter typed with an accent finds only names that have it, so "ö" passes over Ozora. A plain
// letter prefers plain names, as "ar" finds Arany and "O" finds Ozora, and falls back to accented
// ones only when there is no plain match, as "Arp" does with Árpád.
void TstAblakok::customerNameSearch_data()
{
    QTest::addColumn<QString>("gepel");
    QTest::addColumn<QString>("talalt");
    QTest::newRow("accent typed") << "Ár" << "Árpád";
    QTest::newRow("accent typed, later name") << "árv" << "árvíz";
    QTest::newRow("no accent typed") << "ar" << "Arany";
    QTest::newRow("none carries it: shared accent") << "Arp" << "Árpád";
    QTest::newRow("ö typed") << "ö" << "Ödön";
    QTest::newRow("O typed") << "O" << "Ozora";
}

void TstAblakok::customerNameSearch()
{
    QFETCH(QString, gepel);
    QFETCH(QString, talalt);
    teszt::TesztAdatbazis t;
    // The names go in unsorted, so a right answer cannot come from the order of entry.
    for (const char* n : {"Ozora", "árvíz", "Ödön", "Árpád", "Arany"})
        ugyfel(t, QString::fromUtf8(n));
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    f.show();
    f.kereso->aKeresNev->trigger();
    f.kereso->Edit1->setText(gepel);
    const int nev = f.Tbl->fieldIndex("ugyfel_nev");
    QCOMPARE(f.Tbl->data(f.Tbl->index(f.DBGrid1->currentIndex().row(), nev)).toString(), talalt);
}

// Saving an unrelated field must leave the customer code as it was: a code longer than five digits
// must not be cut, and a missing code must stay NULL and not turn into 0.
void TstAblakok::customerCodeKeptOnEdit()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    ugyfel(t, 123456, "Nagy Ferenc");
    // Inserted by hand to leave azon NULL, as a customer without a code.
    t.exec("INSERT INTO ugyfel (ugyfel_nev, torolve, dijfizetve) VALUES ('Kód nélkül', 'N', '2026-01-01')");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    for (int sor = 0; sor < 2; ++sor) {
        // The current row decides which customer the edit action opens, so it is set before each
        // edit.
        seged::sorraAll(f.DBGrid1, sor);
        ablakban<Tfrm_TorzsUgyfel_Szerkeszt>([](Tfrm_TorzsUgyfel_Szerkeszt* d) {
            d->DBEdit5->setText("Fő utca 2.");
            d->btnOK->click();
        });
        f.aSzerkeszt->trigger();
    }
    // NULL codes are shown as 'üres', which tells them apart from a stored 0. Rows are in order of
    // id, so the customer with the six-digit code comes first.
    QCOMPARE(sor(t, "SELECT group_concat(x, ';') FROM (SELECT COALESCE(CAST(azon AS TEXT), 'üres') || '/' || cim_cim "
                    "AS x FROM ugyfel ORDER BY ugyfel) AS s"),
             QString("123456/Fő utca 2.;üres/Fő utca 2."));
    // A code typed is stored, also above five digits.
    seged::sorraAll(f.DBGrid1, 1);
    ablakban<Tfrm_TorzsUgyfel_Szerkeszt>([](Tfrm_TorzsUgyfel_Szerkeszt* d) {
        d->DBEdit2->setValue(2000000);
        d->btnOK->click();
    });
    f.aSzerkeszt->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel WHERE azon = 2000000").toInt(), 1);
}

// Customers of old data without a name or a code come first in either
// order, as in the item register; customers of one code in the order they
// were entered.
void TstAblakok::customerListEmptyFirst()
{
    // The four customers cover a full record, one without a code, one without a name and one that
    // shares code 2 with the first. They are entered out of order, so both sortings have something
    // to do.
    teszt::TesztAdatbazis t;
    ugyfel(t, 2, "Béla");
    t.exec("INSERT INTO ugyfel (ugyfel_nev, torolve) VALUES ('Anna', 'N')");
    t.exec("INSERT INTO ugyfel (azon, torolve) VALUES (1, 'N')");
    ugyfel(t, 2, "Ádám");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    const int nev = f.Tbl->fieldIndex("ugyfel_nev");
    // Ádám comes before Anna because the accent does not count as a separate letter: "ad" sorts
    // before "an".
    QCOMPARE(oszlop(f.Tbl, nev), (QStringList{"", "Ádám", "Anna", "Béla"}));
    f.kereso->aKeresKod->trigger();
    // Codes are shown padded to five digits, and a missing code stays empty instead of becoming
    // 00000.
    QCOMPARE(oszlop(f.Tbl, f.Tbl->fieldIndex("azon")), (QStringList{"", "00001", "00002", "00002"}));
    // Béla was entered before Ádám, and that decides between them under the shared code 2,
    // although the name order has them the other way round.
    QCOMPARE(oszlop(f.Tbl, nev), (QStringList{"Anna", "", "Béla", "Ádám"}));
}

// Takes back items from two rentals of one customer in a single dialog, first cancelled and then
// accepted. Payment is due on return here, so the cash booked must equal the sum shown when the
// dialog is accepted.
void TstAblakok::takeBackDialog()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    teszt::UzenetFelvevo u;
    arak(t);
    teszt::boltModosit([](data::BoltBeallitas& b) { b.elorefizet = false; });
    const int uf = ugyfel(t, 1, "Kiss Anna");
    const int a = video(t, 3, "Alien"), b = video(t, 4, "Brazil"), c = video(t, 5, "Cobra");
    // Alien and Brazil go on rental 1 and Cobra on rental 2. Each is accepted on its own, without
    // prepayment, at 500.
    for (auto [v, kid] : {std::pair{a, 1}, std::pair{b, 1}, std::pair{c, 2}}) {
        rental::KolcsonzesMuvelet k(uf, kid, 1, 24);
        QVERIFY(k.hozzaad(v, nullptr) && k.elfogad(false, nullptr));
    }
    // The due date is moved to the day before the fixed clock, which makes Brazil the one overdue
    // row.
    t.exec(QString("UPDATE video SET dat_visszakell = '2026-05-19' WHERE video = %1").arg(b));

    // Cancelled: surcharges and removals leave nothing behind.
    ablakban<Tfrm_VisszaVesz>([&](Tfrm_VisszaVesz* d) {
        QCOMPARE(d->Tbl->rowCount(), 3);
        QCOMPARE(d->lblFizetendo->text(), QString("1 500"));
        // The answer to the prompt is set up before the action, since triggering it opens the
        // prompt and waits for it.
        szamotIr("100");
        d->aPotdij->trigger();
        d->aTorol->trigger();
        d->aMegsem->trigger();
    });
    QVERIFY(!ShowVisszaVesz(uf, "Kiss Anna"));
    // Prices are still 500 and all three are still out, so the surcharge was held only in the
    // dialog.
    QCOMPARE(sor(t, "SELECT group_concat(x, ' ') FROM (SELECT kint || ifnull(ar, '') AS x FROM video "
                    "ORDER BY video) AS s"),
             QString("I500.0 I500.0 I500.0"));

    ablakban<Tfrm_VisszaVesz>([&](Tfrm_VisszaVesz* d) {
        // Brazil, due yesterday, is the overdue row.
        auto* del = dynamic_cast<seged::PirosSorDelegalt*>(d->DBGrid1->itemDelegate());
        QVERIFY(del);
        QCOMPARE(QList<bool>({del->piros(0), del->piros(1), del->piros(2)}), (QList<bool>{false, true, false}));
        seged::sorraAll(d->DBGrid1, 0);
        szamotIr("100");
        d->aPotdij->trigger();
        szamotIr("100");
        d->aPotdij->trigger();
        // Surcharges add up: 500 + 100 + 100 = 700 for Alien, and the sum goes from 1500 to 1700.
        QCOMPARE(d->Tbl->item(0, 4)->text(), QString("700"));
        QCOMPARE(d->lblFizetendo->text(), QString("1 700"));
        szamotIr(""); // a cancelled prompt changes nothing
        d->aPotdij->trigger();
        seged::sorraAll(d->DBGrid1, 2);
        // Taking the row out of the list leaves the item with the customer and out of the sum:
        // 1700 - 500 = 1200.
        d->aTorol->trigger(); // the customer keeps Cobra
        QCOMPARE(d->lblFizetendo->text(), QString("1 200"));
        d->aElfogad->trigger();
    });
    QVERIFY(ShowVisszaVesz(uf, "Kiss Anna"));
    // Alien is back with its raised price, Brazil is back at 500, and Cobra is untouched and still
    // out.
    QCOMPARE(sor(t, "SELECT group_concat(x, ' ') FROM (SELECT kint || ifnull(ar, '') AS x FROM video "
                    "ORDER BY video) AS s"),
             QString("N700.0 N500.0 I500.0"));
    QCOMPARE(t.ertek("SELECT osszeg FROM cassa").toDouble(), 1200.0);
    QVERIFY(u.uzenetek.isEmpty());
}

// Covers the customer list as a register: hidden records, both search orders, the membership
// marks, the filter for expired members, and the print and export of the list.
void TstAblakok::customerSearchAndMarks()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    ugyfel(t, 12, "Zord Zoltán", "2026-05-21");   // valid until tomorrow
    ugyfel(t, 123, "Kovács Éva", "2026-05-20");   // expires today
    ugyfel(t, 12, "Ádám Béla", "2025-01-01");     // same code, expired
    // Marked as deleted, so it must not appear in the list.
    t.exec("INSERT INTO ugyfel (azon, ugyfel_nev, torolve) VALUES (7, 'Rejtett', 'I')");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    f.show();
    const int nev = f.Tbl->fieldIndex("ugyfel_nev");
    QCOMPARE(oszlop(f.Tbl, nev), (QStringList{"Ádám Béla", "Kovács Éva", "Zord Zoltán"}));
    // Built with false, the window only maintains customers, so there is no accept action to see;
    // customerSelectMode checks the opposite case.
    QVERIFY(!f.aElfogad->isVisible());
    auto aktualisNev = [&] { return f.Tbl->data(f.Tbl->index(f.DBGrid1->currentIndex().row(), nev)).toString(); };

    // In the code search the box takes digits only, so the letter is dropped as it is typed.
    QTest::keyClicks(f.kereso->Edit1, "12x");
    QCOMPARE(f.kereso->Edit1->text(), QString("12"));
    f.kereso->aKeresKod->trigger(); // the code order: two customers with 12, the first in code order
    QTest::keyClicks(f.kereso->Edit1, "12");
    QCOMPARE(f.Tbl->data(f.Tbl->index(f.DBGrid1->currentIndex().row(), f.Tbl->fieldIndex("azon"))).toString(),
             QString("00012"));
    f.kereso->aKeresNev->trigger();
    // Changing the search order empties the box, since a code typed before makes no sense as a
    // name.
    QVERIFY(f.kereso->Edit1->text().isEmpty());
    QTest::keyClicks(f.kereso->Edit1, "ko");
    QCOMPARE(aktualisNev(), QString("Kovács Éva"));

    // Marks: only the one paid until tomorrow is valid; the filter lists the others.
    auto jelek = [&] {
        // Icons cannot be compared directly, so both are drawn at 16 pixels and their images
        // compared. The result has one sign per row, "+" for a valid membership and "x" for the
        // rest.
        QStringList l;
        for (int r = 0; r < f.Tbl->rowCount(); ++r) {
            const QIcon i = f.Tbl->data(f.Tbl->index(r, 0), Qt::DecorationRole).value<QIcon>();
            l << (i.pixmap(16).toImage() == seged::tagsagJel(true).pixmap(16).toImage() ? "+" : "x");
        }
        return l.join("");
    };
    f.kereso->aKeresNev->trigger();
    // In name order: Ádám Béla expired in 2025, Kovács Éva expires today, Zord Zoltán is paid
    // until tomorrow. The day of expiry already counts as not valid.
    QCOMPARE(jelek(), QString("xx+"));
    // The mark is an icon only; the cell has no text of its own.
    QCOMPARE(f.Tbl->data(f.Tbl->index(0, 0)).toString(), QString());
    // The action is a toggle: the first trigger leaves only the customers without a valid
    // membership, the second brings all three back.
    f.aSzur->trigger();
    QCOMPARE(oszlop(f.Tbl, nev), (QStringList{"Ádám Béla", "Kovács Éva"}));
    f.aSzur->trigger();
    QCOMPARE(f.Tbl->rowCount(), 3);

    // Print and export go over the list as shown.
    reports::NyomtatoFelvevo ny;
    f.aNyomtatKep->trigger();
    QCOMPARE(ny.elonezett.size(), 1);
    QVERIFY(ny.elonezett[0].oldalak[0].szovegek().contains("Ügyfelek"));
    QVERIFY(ny.elonezett[0].oldalak[0].szovegek().contains("Kovács Éva"));
    QString fajl;
    ablakban<Tfrm_Hatarolt>([&](Tfrm_Hatarolt* d) {
        fajl = d->Edit1->text();
        d->Button2->click();
    });
    f.aExcelbe->trigger();
    QCOMPARE(fajl, QString("ugyfelek.csv"));
    QCOMPARE(f.Tbl->headerData(0, Qt::Horizontal).toString(), QString("!"));
}

// Takes one customer through the whole life of a record: cancelled entry, saved entry, edit,
// refused delete and confirmed delete.
void TstAblakok::customerNewEditDelete()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    teszt::UzenetFelvevo u;
    ugyfel(t, 41, "Első", "2027-01-01");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));

    // A cancelled new customer leaves no row; the next one gets the same code.
    ablakban<Tfrm_TorzsUgyfel_Szerkeszt>([](Tfrm_TorzsUgyfel_Szerkeszt* d) {
        // The code offered is the highest in use plus one, 41 + 1 = 42. The cancelled entry does
        // not use it up, so the second attempt is offered 42 again.
        QCOMPARE(d->DBEdit2->value(), 42);
        QVERIFY(d->DateTimePicker1->isEnabled());
        d->btnMegsem->click();
    });
    f.aUj->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel").toInt(), 1);
    ablakban<Tfrm_TorzsUgyfel_Szerkeszt>([](Tfrm_TorzsUgyfel_Szerkeszt* d) {
        QCOMPARE(d->DBEdit2->value(), 42);
        // The offered date comes from the fixed clock and is stored unchanged with the new
        // customer.
        QCOMPARE(d->DateTimePicker1->date(), QDate(2026, 5, 20));
        d->DBEdit1->setText("Második");
        d->btnOK->click();
    });
    f.aUj->trigger();
    QCOMPARE(sor(t, "SELECT azon || '/' || ugyfel_nev || '/' || dijfizetve || '/' || torolve FROM ugyfel WHERE azon = 42"),
             QString("42/Második/2026-05-20/N"));
    // The list stays on the customer just entered, and the edit and delete that follow rely on
    // that.
    QCOMPARE(f.Tbl->data(f.Tbl->index(f.DBGrid1->currentIndex().row(), f.Tbl->fieldIndex("ugyfel_nev"))).toString(),
             QString("Második"));

    // Editing an existing customer: the expiry date cannot be changed.
    ablakban<Tfrm_TorzsUgyfel_Szerkeszt>([](Tfrm_TorzsUgyfel_Szerkeszt* d) {
        QVERIFY(!d->DateTimePicker1->isEnabled());
        d->DBEdit5->setText("Fő utca 1.");
        d->btnOK->click();
    });
    f.aSzerkeszt->trigger();
    QCOMPARE(sor(t, "SELECT cim_cim || '/' || dijfizetve FROM ugyfel WHERE azon = 42"), QString("Fő utca 1./2026-05-20"));

    // Answers for the next two questions, in order: the first delete is declined and must leave
    // both rows, the second is confirmed.
    u.valaszok = {false, true};
    f.aTorol->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel").toInt(), 2);
    f.aTorol->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel WHERE azon = 42").toInt(), 0);
    QCOMPARE(u.uzenetek.size(), 2);
    QCOMPARE(u.uzenetek[0].szoveg, QString("Valóban töröljem a sort?"));
    QCOMPARE(u.uzenetek[0].cim, QString("Megerősítés"));
}

// If the next free code cannot be read, the editor must not open with a made-up one; the operator
// gets the SQL error instead.
void TstAblakok::customerNewNeedsReadableCode()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    ugyfel(t, 1, "Anna");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    // Renamed only after the list has loaded, so that opening the window works and just the
    // reading of the new code fails.
    t.exec("ALTER TABLE ugyfel RENAME COLUMN azon TO regi_azon");
    // An editor opened anyway is closed here, so the test can report it.
    bool szerkeszto = false;
    // A zero timer fires as soon as an event loop runs. If the editor opens, its own modal loop
    // runs the timer, which closes it and sets the flag; otherwise the test would hang there. If
    // nothing opens, the timer waits for processEvents below, which has to come before the flag is
    // checked and goes out of scope.
    QTimer::singleShot(0, &f, [&szerkeszto] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            szerkeszto = true;
            d->reject();
        }
    });
    f.aUj->trigger();
    QApplication::processEvents();
    QVERIFY(!szerkeszto);
    QCOMPARE(u.uzenetek.size(), 1);
    QVERIFY2(u.uzenetek[0].szoveg.startsWith("SQL hiba:\n") && u.uzenetek[0].szoveg.contains("azon"),
             qPrintable(u.uzenetek[0].szoveg));
    QCOMPARE(f.Tbl->rowCount(), 1);
}

// In select mode the window returns the id of the accepted customer, or -1 when it is closed by
// its close action or by the window frame.
void TstAblakok::customerSelectMode()
{
    teszt::TesztAdatbazis t;
    const int b = ugyfel(t, 2, "Béla");
    ugyfel(t, 1, "Anna");
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* f) {
        QVERIFY(f->aElfogad->isVisible());
        QTest::keyClicks(f->kereso->Edit1, "2");
        QTest::keyClick(f->kereso->Edit1, Qt::Key_Return);
    });
    QCOMPARE(ShowTorzsUgyfel(-1, true), b);
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* f) { f->aBezar->trigger(); });
    QCOMPARE(ShowTorzsUgyfel(-1, true), -1);
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* f) { f->close(); });
    QCOMPARE(ShowTorzsUgyfel(-1, true), -1);
}

// Paying the membership fee has to change three things together: the customer's expiry date, the
// cash book and the row shown in the list. A cancelled payment changes none of them.
void TstAblakok::customerFeePayment()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(QDateTime(QDate(2026, 8, 31), QTime(10, 0)));
    teszt::boltModosit([](data::BoltBeallitas& b) { b.dijfel = 3000; });
    ugyfel(t, 1, "Anna", "2026-01-01");
    const int b = ugyfel(t, 2, "Béla", "2026-09-30");
    Tfrm_TorzsUgyfel f(false);
    QVERIFY(f.nyit(nullptr));
    // The fee is paid for the current row, so the grid is put on Béla first. Anna would otherwise
    // be a possible target.
    QVERIFY(f.lokal(b));
    ablakban<Tfrm_TagdijFizet>([](Tfrm_TagdijFizet* d) { d->btnMegsem->click(); });
    f.aTagdij->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 0);
    ablakban<Tfrm_TagdijFizet>([](Tfrm_TagdijFizet* d) {
        d->setItemIndex(1);
        d->btnOK->click();
    });
    f.aTagdij->trigger();
    // The new date is the last day of February, which has neither the 31st of the day of payment
    // nor the 30th of the old expiry.
    QCOMPARE(sor(t, QString("SELECT dijfizetve FROM ugyfel WHERE ugyfel = %1").arg(b)), QString("2027-02-28"));
    // The period is the year and month of the payment, August 2026, and not that of the old expiry
    // in September.
    QCOMPARE(sor(t, "SELECT cassatip || '/' || ugyfel || '/' || idoszak FROM cassa"), QString("T/%1/202608").arg(b));
    QCOMPARE(t.ertek("SELECT osszeg FROM cassa").toDouble(), 3000.0);
    QCOMPARE(f.aktualis(), b); // still on the customer, with the new date shown
    QCOMPARE(f.Tbl->data(f.Tbl->index(f.DBGrid1->currentIndex().row(), f.Tbl->fieldIndex("dijfizetve"))).toString(),
             QString("2027.02.28"));
}

// Leaving the postal code field fills in the town, but only if the code is known and the town is
// still empty.
void TstAblakok::postalCodeLookUp()
{
    teszt::TesztAdatbazis t;
    // The table is emptied first, so that only the two codes below are known.
    t.exec("DELETE FROM irsz");
    t.exec("INSERT INTO irsz (Id, irsz, varos) VALUES (1, '6720', 'Szeged'), (2, '1011', 'Budapest')");
    ugyfel(t, 1, "Anna");
    QSqlTableModel m(nullptr, t.db());
    m.setTable("ugyfel");
    m.setEditStrategy(QSqlTableModel::OnManualSubmit);
    QVERIFY(m.select());
    Tfrm_TorzsUgyfel_Szerkeszt d(&m, 0, false);
    d.show();
    // The look-up runs when the field loses the focus, and widgets receive focus changes only in
    // an active window. Without this wait the setFocus calls below might do nothing.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.DBEdit3->setFocus();
    d.DBEdit3->setText("6720");
    d.DBEdit5->setFocus();
    QCOMPARE(d.DBEdit4->text(), QString("Szeged"));
    d.DBEdit3->setFocus();
    d.DBEdit3->setText("1011");
    d.DBEdit5->setFocus();
    QCOMPARE(d.DBEdit4->text(), QString("Szeged")); // a town is never overwritten
    // With the town empty an unknown code could show itself; it must leave the field empty.
    d.DBEdit4->clear();
    d.DBEdit3->setFocus();
    d.DBEdit3->setText("9999");
    d.DBEdit5->setFocus();
    QVERIFY(d.DBEdit4->text().isEmpty());
}

// Covers the cash book window: who may book, the filter for one day and its cancelled prompt, and
// how an expense is signed and carried into the balance.
void TstAblakok::cashBookWindow()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    teszt::UzenetFelvevo u;
    t.exec("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES ('K', 'Kiadás', -1)");
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-19', 12000, 12000)");
    Tfrm_Cassa f;
    QVERIFY(f.nyit(nullptr));
    QCOMPARE(f.Qry->rowCount(), 1);

    // The right is taken away while the window is open, so it must be checked when the action
    // runs. No handler is set up, because the message must come instead of a booking dialog.
    teszt::munkamenetModosit([](data::Munkamenet& m) { m.rendszergazda = false; });
    f.aUj->trigger();
    QCOMPARE(u.szovegek(), QStringList{"Nincs jogosultság a művelethez"});

    // The date prompt cancelled: the toggle goes back off.
    ablakban<QDialog>([](QDialog* d) { d->reject(); });
    f.aSzur->trigger();
    QVERIFY(!f.aSzur->isChecked());
    QCOMPARE(f.Qry->rowCount(), 1);
    // The prompt offers today, 2026-05-20, while the only booking is from the 19th, so the
    // filtered list is empty.
    ablakban<QDialog>([](QDialog* d) { d->accept(); }); // today
    f.aSzur->trigger();
    QVERIFY(f.aSzur->isChecked());
    QCOMPARE(f.Qry->rowCount(), 0);
    // Switching the filter off asks for no date, so no handler is needed here.
    f.aSzur->trigger();
    QCOMPARE(f.Qry->rowCount(), 1);

    // An expense booked by hand is stored negative and shown as such.
    QVERIFY(rental::kezziKonyveles("K", -1, 5000, nullptr));
    QVERIFY(f.nyit(nullptr));
    QCOMPARE(oszlop(f.Qry, 3), (QStringList{"12 000", "-5 000"}));
    QCOMPARE(oszlop(f.Qry, 4), (QStringList{"12 000", "7 000"}));
    QCOMPARE(oszlop(f.Qry, 5), (QStringList{"", ""}));
}

// The last argument chooses between preview (false) and printing (true), so each call ends up in a
// different list of the recorder. The first day has two bookings, the second has none.
void TstAblakok::cashReportListsWhatWindowLists()
{
    teszt::TesztAdatbazis t;
    reports::NyomtatoFelvevo ny;
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES "
           "('B', '2026-05-19', 100, 100), ('T', '2026-05-20', 2500, 2600), ('B', '2026-05-20', 300, 2900)");
    PrintRptCassa(QDate(2026, 5, 20), true, false);
    PrintRptCassa(QDate(2026, 5, 18), true, true);
    QCOMPARE(ny.elonezett.size(), 1);
    QCOMPARE(ny.nyomtatott.size(), 1);
    const QStringList sz = ny.elonezett[0].oldalak[0].szovegek();
    // These are the running balances after each booking of the 20th: 100 + 2500 = 2600, then 2600
    // + 300 = 2900.
    QVERIFY(sz.contains("2 600") && sz.contains("2 900"));
    QVERIFY(!sz.contains("2026.05.19"));
    QVERIFY(sz.contains("Cassa") && sz.contains("Napi cassa") && sz.contains("qrCassa"));
    if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the report
        QVERIFY(reports::pdfbe(ny.elonezett[0], qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/cassa.pdf"));
    // A day with no rows still prints the frame.
    QVERIFY(ny.nyomtatott[0].oldalak[0].szovegek().contains("Napi cassa"));
}

// The same window shows the history of an item (false) or of a customer (true). The test opens
// both on shared data and checks which rows and columns each shows.
void TstAblakok::historyWindowAndReport()
{
    teszt::TesztAdatbazis t;
    reports::NyomtatoFelvevo ny;
    const int a = ugyfel(t, 1, "Anna"), b = ugyfel(t, 2, "Béla");
    const int v = video(t, 1, "Alien"), w = video(t, 2, "Brazil");
    // %1 and %2 are the customers, %3 and %4 the items. Item 999 does not exist, so its row stands
    // for one that was deleted later.
    t.exec(QString("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (%1, %3, '2026-01-02'), "
                   "(%2, %3, '2026-02-03'), (%1, %4, '2026-03-04'), (%1, %3, '2026-04-05'), (%1, 999, '2026-04-06')")
               .arg(a)
               .arg(b)
               .arg(v)
               .arg(w));
    Tfrm_Tortenet f(false, v);
    QVERIFY(f.nyit(nullptr));
    QCOMPARE(f.Label1->text(), QString("   Tétel:   "));
    QCOMPARE(f.lblNev->text(), QString("Alien"));
    // Only the three rentals of Alien, in order of date; Anna appears twice because the history
    // keeps each rental.
    QCOMPARE(oszlop(f.Qry, 2), (QStringList{"Anna", "Béla", "Anna"}));
    QCOMPARE(oszlop(f.Qry, 5), (QStringList{"2026.01.02", "2026.02.03", "2026.04.05"}));
    // For an item the customer's name is shown and the title hidden, since the title would be the
    // same in each row and already stands above the grid.
    QVERIFY(!f.DBGrid1->isColumnHidden(2) && f.DBGrid1->isColumnHidden(4));

    Tfrm_Tortenet g(true, a);
    QVERIFY(g.nyit(nullptr));
    QCOMPARE(g.Label1->text(), QString("  ügyfél   "));
    QCOMPARE(oszlop(g.Qry, 4), (QStringList{"Alien", "Brazil", "Alien", ""})); // a deleted item has no title

    g.aNyomtatKep->trigger();
    QCOMPARE(ny.elonezett.size(), 1);
    const QStringList sz = ny.elonezett[0].oldalak[0].szovegek();
    QVERIFY(sz.contains("Történet") && sz.contains("Kiadott tételek") && sz.contains("qrLista2"));
    QVERIFY(sz.contains("Anna") && sz.contains("Brazil") && sz.contains("tétel"));
    if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the report
        QVERIFY(reports::pdfbe(ny.elonezett[0], qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/tortenet.pdf"));

    for (Tfrm_Tortenet* ablak : {&f, &g}) {
        QString fajl;
        ablakban<Tfrm_Hatarolt>([&](Tfrm_Hatarolt* d) {
            fajl = d->Edit1->text();
            d->Button2->click();
        });
        ablak->aExcelbe->trigger();
        QCOMPARE(fajl, QString("Tortenet.csv"));
    }

    // A customer who never rented: a frame with no rows and no name.
    PrintRptTortenet(true, true, 12345);
    QCOMPARE(ny.nyomtatott.size(), 1);
    QVERIFY(!ny.nyomtatott[0].oldalak[0].szovegek().contains("Alien"));
}

// Checks the data, the page and the layout of the printed slip without opening a window, including
// a missing category, a long note and a rental with no items.
void TstAblakok::rentalSlip()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int uf = ugyfel(t, 1, "Kiss Anna");
    t.exec(QString("UPDATE ugyfel SET cim_irsz = '6720', cim_varos = 'Szeged', cim_cim = 'Fő u. 1.' WHERE ugyfel = %1").arg(uf));
    video(t, 20, "DVD-film", 1, 2);
    video(t, 11, "Tizenegy", 1, 1);
    video(t, 10, "Tíz", 7, 1); // category that does not exist
    rental::KolcsonzesMuvelet k(uf, 1, 1, 24);
    // Counts on a fresh database, where the three items entered above have the ids 1 to 3.
    for (int v = 1; v <= 3; ++v)
        QVERIFY(k.hozzaad(v, nullptr));
    QVERIFY(k.elfogad(false, nullptr));

    TqrKolcsonzes r(1);
    QVERIFY(r.nyit(nullptr));
    QStringList nevek;
    for (int i = 0; i < r.Qry.sorok(); ++i)
        nevek << r.Qry.ertek(i, "video_nev").toString();
    // The items were entered with codes 20, 11 and 10 but come out as 10, 11 and 20, so the slip
    // does not follow the order of entry.
    QCOMPARE(nevek, (QStringList{"Tíz", "Tizenegy", "DVD-film"}));
    // The missing category leaves an empty name; the item itself must still be on the slip.
    QCOMPARE(r.Qry.ertek(0, "arkat_nev").toString(), QString());
    QCOMPARE(r.Qry.ertek(0, "ugyfelcim").toString(), QString("6720 Szeged, Fő u. 1."));
    reports::Dokumentum d = r.dokumentum();
    QCOMPARE(d.meret, QPageSize::A5);
    const QStringList sz = d.oldalak[0].szovegek();
    for (const char* s : {"Kölcsönzés", "Kiss Anna", "várható összesen", "1000", "átvétel igazolása", "qrKolcsonzes"})
        QVERIFY2(sz.contains(QString::fromUtf8(s)), s);

    // A long note wraps and makes the summary taller.
    auto jegyzetMagassag = [&](const QString& jegyzet) {
        // The document is built anew for each note, and the note is then found by its exact text.
        // A note that is not found gives -1, which the check for a positive height catches. The
        // height is read while the document still exists, because the element belongs to it.
        r.kolcsszoveg = jegyzet;
        const reports::Dokumentum dd = r.dokumentum();
        const reports::Elem* e = dd.oldalak[0].szoveg(jegyzet);
        return e ? e->hely.height() : -1.0;
    };
    const double rovid = jegyzetMagassag("Köszönjük!");
    const double hosszu = jegyzetMagassag(QString("A kölcsönzött kazettát visszatekerve kérjük vissza. ").repeated(10));
    QVERIFY(rovid > 0);
    QVERIFY2(hosszu > rovid + 6, qPrintable(QString("%1 %2").arg(rovid).arg(hosszu)));

    // An emptied rental still prints its frame.
    TqrKolcsonzes ures(99);
    QVERIFY(ures.nyit(nullptr));
    QVERIFY(ures.dokumentum().oldalak[0].szovegek().contains("átvétel igazolása"));
}

// Checks that column widths suit the contents: titles and values must not be cut, and the customer
// grid must fill its window exactly.
void TstAblakok::gridsFitTitlesAndWindow()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    arak(t);
    const int uf = ugyfel(t, 1, "Kiss Anna");
    rental::KolcsonzesMuvelet k(uf, 1, 1, 24);
    QVERIFY(k.hozzaad(video(t, 3, "Alien"), nullptr) && k.elfogad(false, nullptr));

    // Take-back: the due date and time columns show their whole titles and dates.
    {
        Tfrm_VisszaVesz d(uf, "Kiss Anna");
        // The dialog is built directly and not through ShowVisszaVesz, so loading the rentals and
        // filling the grid are done by hand, in this order, before the widths are measured.
        QVERIFY(d.muvelet.betolt(nullptr));
        d.frissit();
        d.show();
        QHeaderView* h = d.DBGrid1->horizontalHeader();
        for (int c : {2, 3}) {
            // The section's size hint covers the title, and the text width measured below covers
            // the date or time in the first row; the column must be wide enough for both.
            QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c), qPrintable(d.Tbl->headerData(c, Qt::Horizontal)
                                                                             .toString()));
            QVERIFY(h->sectionSize(c) >= d.DBGrid1->fontMetrics().horizontalAdvance(d.Tbl->item(0, c)->text()));
        }
        QCOMPARE(h->sectionSize(0), 65);
        QCOMPARE(h->sectionSize(1), 181);
    }

    // Customers: a six-digit code and a long street address show in full
    // (as wide as the grid's own cell needs them), the columns fill the
    // grid, and the name column takes the rest.
    {
        const int hosszu = ugyfel(t, 123456, "Dr. Kovács-Szabó Erzsébet");
        t.exec("UPDATE ugyfel SET cim_irsz = '6800', cim_varos = 'Hódmezővásárhely', "
               "cim_cim = 'Kossuth Lajos utca 123. II. em. 4.' WHERE ugyfel = ?",
               {hosszu});
        Tfrm_TorzsUgyfel f(false);
        QVERIFY(f.nyit(nullptr));
        f.show();
        // The columns get their final widths only once the window has been laid out on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the window
            f.grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/ugyfelek.png"));
        QHeaderView* h = f.DBGrid1->horizontalHeader();
        // Retried for a while because resizing may still be in progress. Equal lengths mean
        // neither an empty strip at the right nor a need to scroll sideways.
        QTRY_COMPARE(h->length(), f.DBGrid1->viewport()->width());
        // QTableView makes sizeHintForColumn protected, while it is public in the base class, so
        // the call goes through a base pointer.
        const QAbstractItemView* racs = f.DBGrid1;
        for (const char* mezo : {"azon", "ugyfel_nev", "cim_irsz", "cim_varos", "cim_cim", "dijfizetve"}) {
            const int c = f.Tbl->fieldIndex(mezo);
            const int kell = racs->sizeHintForColumn(c);
            QVERIFY2(h->sectionSize(c) >= kell,
                     qPrintable(QString("%1: %2 < %3").arg(mezo).arg(h->sectionSize(c)).arg(kell)));
            QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c), mezo);
        }
        // The name column must take the space left over by the others, and so come out wider than
        // 163.
        QVERIFY(h->sectionSize(f.Tbl->fieldIndex("ugyfel_nev")) > 163);
    }
}

// Makes the main function with a QApplication, which the widgets need. The class with Q_OBJECT is
// declared in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TstAblakok)
#include "tst_ablakok.moc"
