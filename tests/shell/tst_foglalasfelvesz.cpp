// Placing a hold at the counter: "Foglalás" from the item register's current
// row (customer chosen as for a rental) and from the customer register (title
// looked up as typed); the refusals keep the dialog open; a copy in the shop
// can be set aside at once.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "rental/Foglalas.h"
#include "rental/FoglalasFelvesz.h"
#include "rental/TorzsUgyfel.h"
#include "seged/RacsSeged.h"
#include "seged/Uzenet.h"
#include "shell/Main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

using namespace kz;
using namespace kz::rental;
using namespace kz::shell;

namespace {

// The clock of every test that places a hold is pinned to this moment, so the rows below can name
// 2026-05-20 as the hold's date and count the deadline from it.
const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));

// Holds the keys the helpers returned, not the numbers 11, 12, 7 and 8 given to them; the tests
// look up rows and build the expected hold rows with these keys.
struct Bolt {
    int keresztapa = 0; // DVD, out
    int capa = 0;       // VHS, in the shop
    int anna = 0, bela = 0;
};

// Two media, "A keresztapa" on DVD (out) and "Cápa" on VHS (in the shop),
// two customers; no login, and the operator's name for the hold's row.
Bolt bolt(teszt::TesztAdatbazis& t)
{
    t.exec("UPDATE beallit SET vanbelep = 'N'");
    teszt::arak(t);
    Bolt b;
    b.keresztapa = teszt::video(t, 11, "A keresztapa", 1, 2);
    // A title with no copy in the shop gets no offer to set one aside, so the tests on this item
    // can expect no message at all.
    t.exec("UPDATE video SET kint = 'I' WHERE video = ?", {b.keresztapa});
    b.capa = teszt::video(t, 12, "Cápa", 1, 1);
    b.anna = teszt::ugyfel(t, 7, "Kiss Anna");
    b.bela = teszt::ugyfel(t, 8, "Nagy Béla");
    return b;
}

// Gives the session the operator name that ends up in the hold's row. Tests that build a main
// window call it after the window, the others before they open a dialog.
void pultos()
{
    teszt::munkamenetModosit([](data::Munkamenet& m) { m.felhasznalo_nev = "pult1"; });
}

using teszt::ablakban;
using teszt::ablakok;

// The holds as rows: "ugyfel (key)|video_nev|tipus|allapot|video|dat_hatarido|megjegyzes|felhasznalo_nev|dat_foglal"
QStringList foglalasok(teszt::TesztAdatbazis& t)
{
    // Sorted by key so that the order is fixed when there are several holds.
    QSqlQuery q(t.db());
    q.exec("SELECT ugyfel, video_nev, tipus, allapot, video, dat_hatarido, megjegyzes, felhasznalo_nev, dat_foglal "
           "FROM foglalas ORDER BY foglalas");
    QStringList l;
    while (q.next()) {
        QStringList s;
        // The bound 9 must follow the number of selected columns. NULL is written as "-" and an
        // empty text as nothing, so "|-||pult1|" means no deadline but an empty, non-NULL note.
        for (int i = 0; i < 9; ++i)
            s << (q.value(i).isNull() ? "-" : q.value(i).toString());
        l << s.join('|');
    }
    return l;
}

} // namespace

// The _data slots supply the rows, and QtTest runs the slot of the same name once for each of them
// on a new database.
class TstFoglalasFelvesz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void fromItemRegister_data();
    void fromItemRegister();
    void fromCustomerRegisterWithTitleLookup();
    void titleLookup();
    void refusalsKeepDialogOpen_data();
    void refusalsKeepDialogOpen();
    void copyInShopOffered_data();
    void copyInShopOffered();
};

void TstFoglalasFelvesz::fromItemRegister_data()
{
    // The second column is the expected row without the customer's key, which is known only once
    // the shop has been filled. "DVD" is stored as 2, "bármelyik" as NULL and so shown as "-".
    QTest::addColumn<QString>("tipus"); // the medium chosen in the dialog
    QTest::addColumn<QString>("sor");
    QTest::newRow("ez a hordozó") << "DVD" << "|A keresztapa|2|V|0|-|hétvégére|pult1|2026-05-20";
    QTest::newRow("bármelyik") << "bármelyik" << "|A keresztapa|-|V|0|-|hétvégére|pult1|2026-05-20";
}

void TstFoglalasFelvesz::fromItemRegister()
{
    QFETCH(QString, tipus);
    QFETCH(QString, sor);
    // The counter outlives a test function, so it is reset for each data row. Checking it at the
    // end matters because the checks inside a handler would be skipped silently if its window
    // never came up.
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t);
    teszt::UzenetFelvevo u;
    teszt::OraRogzit o(kMost);
    Tfrm_Main w;
    pultos();
    // The action takes the title and medium from the register's current row, so the row has to be
    // chosen before the trigger.
    QVERIFY(w.lokal(b.keresztapa));
    // The customer chooser of the rental first, then the dialog offering the
    // item's title and medium.
    ablakban<Tfrm_TorzsUgyfel>([tipus](Tfrm_TorzsUgyfel* c) {
        QVERIFY(c->aElfogad->isVisible());
        QTest::keyClicks(c->kereso->Edit1, "7");
        // The dialog's handler is set up inside the chooser's, before Return is pressed, because
        // accepting the customer is what opens the dialog. The "7" typed above is Kiss Anna's
        // customer number.
        ablakban<Tfrm_FoglalasFelvesz>([tipus](Tfrm_FoglalasFelvesz* d) {
            QCOMPARE(d->windowTitle(), QString("Foglalás"));
            QCOMPARE(d->edtUgyfel->text(), QString("Kiss Anna"));
            QCOMPARE(d->edtCim->text(), QString("A keresztapa"));
            QCOMPARE(d->cmbTipus->currentText(), QString("DVD"));
            QCOMPARE(d->cmbTipus->itemText(0), QString("bármelyik"));
            d->cmbTipus->setCurrentText(tipus);
            d->edtMegjegyzes->setText("hétvégére");
            d->btnOK->click();
        });
        QTest::keyClick(c->kereso->Edit1, Qt::Key_Return);
    });
    // The handlers must be in place by now: both windows are opened and closed before this call
    // returns, and the database is checked only afterwards.
    w.aFoglalas->trigger();
    QCOMPARE(ablakok, 2);
    QCOMPARE(foglalasok(t), QStringList{QString::number(b.anna) + sor});
    // Comparing the joined texts, not a count, makes a failure print the unexpected message.
    QCOMPARE(u.szovegek().join("\n"), QString());
    QVERIFY(w.PopupMenu2->actions().contains(w.aFoglalas));
}

// The customer comes from the register's current row here, so no chooser appears and only one
// window is counted.
void TstFoglalasFelvesz::fromCustomerRegisterWithTitleLookup()
{
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t);
    teszt::video(t, 13, "Csillagok háborúja", 1, 2);
    const int cukor = teszt::video(t, 14, "Cukor", 1, 1);
    // Marked as out for the same reason as in the shop's setup: the hold placed on it must end
    // without a question.
    t.exec("UPDATE video SET kint = 'I' WHERE video = ?", {cukor});
    teszt::video(t, 15, "Cápa", 1, 2); // a second copy: the title once in the list
    teszt::UzenetFelvevo u;
    teszt::OraRogzit o(kMost);
    pultos();
    Tfrm_TorzsUgyfel f(false);
    QString hiba;
    QVERIFY2(f.nyit(&hiba), qPrintable(hiba));
    QVERIFY(f.lokal(b.bela));
    QVERIFY(f.DBGrid1->actions().contains(f.aFoglalas));
    ablakban<Tfrm_FoglalasFelvesz>([](Tfrm_FoglalasFelvesz* d) {
        QCOMPARE(d->edtUgyfel->text(), QString("Nagy Béla"));
        QCOMPARE(d->edtCim->text(), QString());
        QCOMPARE(d->cmbTipus->currentText(), QString("bármelyik"));
        // Hungarian order: cs is a letter of its own after c.
        QTest::keyClicks(d->edtCim, "c");
        QCOMPARE(d->cimLista->stringList(), (QStringList{"Cápa", "Cukor", "Csillagok háborúja"}));
        QTest::keyClicks(d->edtCim, "s");
        QCOMPARE(d->cimLista->stringList(), QStringList{"Csillagok háborúja"});
        QTest::keyClick(d->edtCim, Qt::Key_Backspace);
        // The field now reads "cU", which still finds "Cukor": case is ignored in the lookup.
        QTest::keyClicks(d->edtCim, "U");
        QCOMPARE(d->cimLista->stringList(), QStringList{"Cukor"});
        // Picked from the list, the title is the register's own.
        QAbstractItemView* lista = d->cimKiegeszito->popup();
        QVERIFY(lista->isVisible());
        // Return goes to the popup, not to the edit field, so that the entry is accepted through
        // the completer; "cU" is then replaced by "Cukor".
        lista->setCurrentIndex(lista->model()->index(0, 0));
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(d->edtCim->text(), QString("Cukor"));
        d->btnOK->click();
    });
    f.aFoglalas->trigger();
    QCOMPARE(ablakok, 1);
    QCOMPARE(foglalasok(t), QStringList{QString("%1|Cukor|-|V|0|-||pult1|2026-05-20").arg(b.bela)});
    QCOMPARE(u.szovegek().join("\n"), QString());
}

void TstFoglalasFelvesz::titleLookup()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Each title takes the next free number, and COALESCE makes it 1 on an empty table. "Cápa" is
    // there twice to show that the lookup lists a title once.
    for (const char* cim : {"Csillag", "Cukor", "Cápa", "Cápa", "Dűne", "Meccs", "Mecsek"})
        teszt::video(t, t.ertek("SELECT COALESCE(MAX(azon), 0) + 1 FROM video").toInt(), cim);
    for (int i = 1; i <= 60; ++i)
        teszt::video(t, 100 + i, QString("Film %1").arg(i, 2, 10, QChar('0')));
    // Only 55 of the 60 films are expected, so the limit has to cut the list. The two-digit
    // numbers keep the text order equal to the numeric one.
    QStringList filmek;
    for (int i = 1; i <= 55; ++i)
        filmek << QString("Film %1").arg(i, 2, 10, QChar('0'));
    // "Öreg sZív" (s and z two letters) sorts below every "Öreg sziget", and
    // those below "Öreg szív".
    {
        // One transaction for the 1102 rows spares a commit for each of them.
        data::Tranzakcio tr(t.db());
        QSqlQuery q(t.db());
        q.prepare("INSERT INTO video (azon, video_nev, kint, torolve) VALUES (?, ?, 'N', 'N')");
        // "Öreg szív" is inserted first but expected second, so insertion order cannot pass for
        // sorting. The 1100 "sziget" titles put a long run of non-matching rows between the two
        // matches.
        QStringList nevek{"Öreg szív", "Öreg sZív"};
        for (int i = 0; i < 1100; ++i)
            nevek << QString("Öreg sziget %1").arg(i, 4, 10, QChar('0'));
        int azon = 1000;
        for (const QString& n : std::as_const(nevek)) {
            q.addBindValue(++azon);
            q.addBindValue(n);
            QVERIFY(q.exec());
        }
        QVERIFY(tr.commit());
    }
    // Each case is a prefix, a limit and the exact list expected. "c" with limit 2 drops
    // "Csillag", "CA" finds "Cápa" despite case and accent, and an empty prefix lists from the
    // start of the register.
    const struct {
        const char* eleje;
        int n;
        QStringList cimek;
    } esetek[] = {
        {"c", 20, {"Cápa", "Cukor", "Csillag"}},
        {"c", 2, {"Cápa", "Cukor"}},
        {"CA", 20, {"Cápa"}},
        {"cs", 20, {"Csillag"}},
        {"mecs", 20, {"Mecsek"}}, // "Meccs" lies among them in the order
        {"x", 20, {}},
        {"", 6, {"Cápa", "Cukor", "Csillag", "Dűne", "Film 01", "Film 02"}},
        {"f", 55, filmek}, // more than one page of the index
        {"öreg szív", 20, {"Öreg sZív", "Öreg szív"}},
    };
    for (const auto& e : esetek) {
        QStringList l;
        QString hiba;
        QVERIFY2(cimekKezdettel(QString::fromUtf8(e.eleje), e.n, &l, &hiba), qPrintable(hiba));
        // On failure this prints the case and what was found, for example "c/2: Cápa, Cukor".
        QVERIFY2(l == e.cimek, qPrintable(QString("%1/%2: %3").arg(QString::fromUtf8(e.eleje)).arg(e.n).arg(l.join(", "))));
    }
}

void TstFoglalasFelvesz::refusalsKeepDialogOpen_data()
{
    QTest::addColumn<QString>("cim");
    QTest::addColumn<QString>("hiba");
    // One letter short of a real title: a prefix is enough for the lookup list but not for placing
    // the hold.
    QTest::newRow("nincs ilyen cím") << "A keresztap" << "Nincs ilyen című film a nyilvántartásban: A keresztap";
    QTest::newRow("üres cím") << "" << "Nincs film kiválasztva.";
    QTest::newRow("már van foglalása")
        << "A keresztapa" << "Az ügyfélnek már van foglalása erre a filmre ezen a hordozón: A keresztapa";
}

void TstFoglalasFelvesz::refusalsKeepDialogOpen()
{
    QFETCH(QString, cim);
    QFETCH(QString, hiba);
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t);
    teszt::OraRogzit o(kMost);
    pultos();
    // Neither this hold nor the dialog opened below is given a medium, so the two meet on the same
    // title and medium, as the third data row needs.
    UjFoglalas elozo;
    elozo.ugyfel = b.anna;
    elozo.videoNev = "A keresztapa";
    QString h;
    QVERIFY2(foglal(elozo, nullptr, nullptr, &h), qPrintable(h));
    // Taken after the first hold is placed, so the comparison at the end shows that the refused
    // one added or changed nothing.
    const QStringList elotte = foglalasok(t);
    teszt::UzenetFelvevo u;
    ablakban<Tfrm_FoglalasFelvesz>([cim, hiba, &u](Tfrm_FoglalasFelvesz* d) {
        d->edtCim->setText(cim);
        d->btnOK->click();
        QCOMPARE(u.szovegek(), QStringList{hiba});
        QCOMPARE(u.uzenetek.first().tipus, seged::UzenetTipus::Hiba);
        // The dialog must survive the refusal; the test then cancels it itself, since the call
        // that opened it returns only after it closes, and with false.
        QVERIFY(d->isVisible());
        d->btnMegsem->click();
    });
    QVERIFY(!ShowFoglalasFelvesz(b.anna));
    QCOMPARE(ablakok, 1);
    QCOMPARE(foglalasok(t), elotte);
}

void TstFoglalasFelvesz::copyInShopOffered_data()
{
    QTest::addColumn<bool>("felretesz");
    QTest::addColumn<QString>("sor");
    // %1 stands for the key of the copy set aside. The waiting hold has 0 there and no deadline.
    QTest::newRow("igen: félreteszi") << true << "|Cápa|1|F|%1|2026-05-25||pult1|2026-05-20";
    QTest::newRow("nem: várakozik") << false << "|Cápa|1|V|0|-||pult1|2026-05-20";
}

void TstFoglalasFelvesz::copyInShopOffered()
{
    QFETCH(bool, felretesz);
    QFETCH(QString, sor);
    ablakok = 0;
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Bolt b = bolt(t);
    teszt::OraRogzit o(kMost);
    Tfrm_Main w;
    pultos();
    // Five days from 20 May gives the 2026-05-25 of the expected row and the 2026.05.25 of the
    // message.
    teszt::boltModosit([](data::BoltBeallitas& s) { s.foglalasnap = 5; });
    teszt::UzenetFelvevo u;
    // Queued before the trigger; it answers the first question, whether to set the copy aside now.
    u.valaszok << felretesz;
    QVERIFY(w.lokal(b.capa));
    ablakban<Tfrm_TorzsUgyfel>([](Tfrm_TorzsUgyfel* c) {
        ablakban<Tfrm_FoglalasFelvesz>([](Tfrm_FoglalasFelvesz* d) {
            QCOMPARE(d->cmbTipus->currentText(), QString("VHS"));
            d->btnOK->click();
        });
        QTest::keyClicks(c->kereso->Edit1, "7");
        QTest::keyClick(c->kereso->Edit1, Qt::Key_Return);
    });
    w.aFoglalas->trigger();
    QCOMPARE(ablakok, 2);
    // arg() is applied only to the row that has a %1, as Qt warns when there is no marker to
    // replace.
    QCOMPARE(foglalasok(t), QStringList{QString::number(b.anna) + (felretesz ? sor.arg(b.capa) : sor)});
    QStringList elvart{"A foglalás rögzítve.\nA film egy példánya most bent van a boltban: 00012 Cápa\n"
                       "Félretegyem most az ügyfélnek?"};
    // The second question, about printing a slip, follows only when the copy was set aside. After
    // a "no" the first message is also the last, so both type checks below look at the same one.
    if (felretesz)
        elvart << "Tegye félre foglalásra:\n\n00012 Cápa\nKiss Anna – nincs megadott telefonszám\n"
                  "Átvételi határidő: 2026.05.25\n\nNyomtasson cédulát a félretett tételhez?";
    QCOMPARE(u.szovegek(), elvart);
    QCOMPARE(u.uzenetek.first().tipus, seged::UzenetTipus::Kerdes);
    QCOMPARE(u.uzenetek.last().tipus, seged::UzenetTipus::Kerdes);
}

// Supplies main() with the QApplication that the widgets need.
QTEST_MAIN(TstFoglalasFelvesz)
#include "tst_foglalasfelvesz.moc"
