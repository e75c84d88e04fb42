// The code-table editors and the price matrix, driven through their list
// windows and edit dialogs as an operator would.

#include "common/Teszt.h"

#include "data/Beall.h"
#include "masterdata/MezoDelegalt.h"
#include "masterdata/Torzs.h"
#include "masterdata/TorzsArkat.h"
#include "masterdata/TorzsArkat_Fiztip.h"
#include "masterdata/TorzsCassatip.h"
#include "masterdata/TorzsFizTip.h"
#include "masterdata/TorzsModell.h"
#include "masterdata/TorzsMufaj.h"
#include "masterdata/TorzsTipus.h"
#include "masterdata/Torzs_Szerkeszt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::masterdata;

namespace {

using ListaFv = std::function<void(Tfrm_Torzs*)>;
using SzerkesztoFv = std::function<void(Tfrm_Torzs_Szerkeszt*)>;

// Acts on the list window that `nyit` opens; returns what `nyit` returned.
template <class F>
auto listaban(F nyit, ListaFv f)
{
    // The handler is handed over before nyit() runs, because the list is modal: nyit() comes back
    // only after the window has closed, too late to act on it.
    teszt::modalisan([f](QWidget* w) {
        auto* lista = qobject_cast<Tfrm_Torzs*>(w);
        // A failed check returns only from the lambda it stands in, so the code after the window
        // call still runs in the test function.
        QVERIFY(lista);
        f(lista);
        // A list that f has already closed, for instance by accepting a row, is left alone.
        // Otherwise it is closed here so that nyit() can return, and the caller sees the result of
        // a plain close.
        if (lista->isVisible())
            lista->aBezar->trigger();
    });
    // The result type is deduced from this line, so the lambda passed as nyit must return a value.
    // Callers whose function answers through reference parameters return 0 for this reason.
    return nyit();
}

// Runs `a` of the list and acts on the edit dialog it opens.
void szerkesztoben(QAction* a, SzerkesztoFv f)
{
    // This nests inside listaban: the handler for the dialog is set while the handler for the list
    // is still running. It too has to come before the trigger that opens the dialog.
    teszt::modalisan([f](QWidget* w) {
        auto* d = qobject_cast<Tfrm_Torzs_Szerkeszt*>(w);
        QVERIFY(d);
        f(d);
        // A dialog still open after f is cancelled. A test that only fills in fields therefore
        // tests "Mégsem", while one that wants the row stored must click btnOK itself.
        if (d->isVisible())
            d->btnMegsem->click();
    });
    // Returns only when the dialog has closed, so the lines after a szerkesztoben call can check
    // the table and the list straight away.
    a->trigger();
}

// Types `ertek` into the control of `mezo` ("Bevétel"/"Kiadás" for the
// direction, a name for a drop-down).
void beir(Tfrm_Torzs_Szerkeszt* d, const QString& mezo, const QString& ertek)
{
    // Controls are found by field name, not by position or label. The kind of control then decides
    // how the text is entered.
    QWidget* w = d->vezerlo(mezo);
    QVERIFY2(w, qPrintable(mezo));
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(ertek);
        // setText() emits textChanged but not textEdited, which Qt keeps for changes made by the
        // user. It is emitted by hand so that code listening for typing reacts as it would to an
        // operator.
        emit le->textEdited(ertek);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // findText() gives -1 for a name not in the list, and setting index -1 clears the
        // selection. The check below turns that into a failure that names the text.
        cb->setCurrentIndex(cb->findText(ertek));
        QVERIFY2(cb->currentIndex() >= 0, qPrintable(ertek));
    } else if (auto* irany = qobject_cast<IranyCsoport*>(w)) {
        // Income is 1 and expense -1, the same numbers the szorzo column holds. Other text gives
        // 0.
        irany->setErtek(ertek == QStringLiteral("Bevétel") ? 1 : ertek == QStringLiteral("Kiadás") ? -1 : 0);
    }
}

// "mezo=érték" pairs typed in order.
void kitolt(Tfrm_Torzs_Szerkeszt* d, const QStringList& ertekek)
{
    // Only the first '=' separates, since the second section runs to the end of the string:
    // "ora=1,5" gives field "ora" and value "1,5", and a value may itself contain '='. A pair
    // without '=' enters an empty value.
    for (const QString& p : ertekek)
        beir(d, p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
}

// Reads the field from the list's current row, which shows where a search or a start key has
// landed. With no current row the answer is an empty string, so the record is not read with a
// negative index.
QString aktualisNev(Tfrm_Torzs* f, const QString& mezo)
{
    const int sor = f->aktualisSor();
    return sor < 0 ? QString() : f->Tbl->record(sor).value(mezo).toString();
}

// Turns the tag of a data row into the table description, because test data columns here carry
// plain strings. A tag that matches none of the comparisons gets the description of the price
// matrix.
const TorzsLeiras& leirasNev(const QString& nev)
{
    if (nev == QLatin1String("TorzsTipus"))
        return TorzsTipusLeiras();
    if (nev == QLatin1String("TorzsMufaj"))
        return TorzsMufajLeiras();
    if (nev == QLatin1String("TorzsArkat"))
        return TorzsArkatLeiras();
    if (nev == QLatin1String("TorzsFizTip"))
        return TorzsFizTipLeiras();
    if (nev == QLatin1String("TorzsCassatip"))
        return TorzsCassatipLeiras();
    return TorzsArkat_FiztipLeiras();
}

} // namespace

// Runs the code-table windows against a real test database that is rebuilt for each test and each
// data row, so no test depends on rows left by another. A test usually opens a list through
// listaban, works its edit dialog through szerkesztoben, and then compares the stored rows by SQL
// and the messages caught by UzenetFelvevo. Besides the database, the tests share the session,
// whose editing right is set again before each one.
class TstTorzs : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> db;

private slots:
    // Set once for the whole run, before any window exists. Prices are typed with a decimal comma,
    // as in "250,5", and names are expected in Hungarian order.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void init()
    {
        // The new database already holds rows that the tests count on: rental kinds 1 "Egy nap", 2
        // "Négy óra" and 3 "Nyolc óra", and the cassa letters B and T. Only the tables filled
        // below start without the needed rows.
        db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(db->ok());
        // The right lives in the session, not in the database, so a fresh database does not bring
        // it back. cassatipJogNelkul switches it off, and this line restores it for the next test.
        teszt::munkamenetModosit([](data::Munkamenet& m) { m.torzsszerkeszt = true; });
        QVERIFY(db->exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS'), (2, 'DVD')"));
        // The ids deliberately differ from name order: "Akció" has id 2 but sorts first. The
        // lower-case accented name shows whether sorting and searching ignore case and accents.
        QVERIFY(db->exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték'), (2, 'Akció'), "
                         "(3, 'Dráma'), (4, 'ébredés')"));
        QVERIFY(db->exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új film'), (2, 'Régi film')"));
        // Only kinds 1 and 2 with category 1 have a price. The pair (3, 2) is free for the new-row
        // test, and (1, 1) is taken for the duplicate-key test.
        QVERIFY(db->exec("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (1, 1, 500), (2, 1, 300)"));
    }
    void cleanup() { db.reset(); }

    // A new row posted by OK, an edit undone by "Mégsem", a delete confirmed.
    void ujSzerkesztTorol_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("uj");      // typed into the new row
        QTest::addColumn<QString>("ellenorzes");  // SQL giving 1 when the row is stored as meant
        QTest::addColumn<QString>("modositott");  // "mezo=érték" changed and then cancelled
        // The new id is expected to follow the largest one: 1 and 2 exist, so the row gets 3. The
        // test cancels one new row before posting, so a cancelled row must not use up a number.
        QTest::newRow("típus") << "TorzsTipus" << QStringList{"tipus_nev=Blu-ray"}
                               << "SELECT COUNT(*) FROM tipus WHERE tipus_nev = 'Blu-ray' AND tipus = 3"
                               << "tipus_nev=Más";
        QTest::newRow("műfaj") << "TorzsMufaj" << QStringList{"mufaj_nev=Horror"}
                               << "SELECT COUNT(*) FROM mufaj WHERE mufaj_nev = 'Horror' AND mufaj = 5"
                               << "mufaj_nev=Más";
        QTest::newRow("árkategória") << "TorzsArkat" << QStringList{"arkat_nev=Akciós"}
                                     << "SELECT COUNT(*) FROM arkat WHERE arkat_nev = 'Akciós'"
                                     << "arkat_nev=Más";
        // The cancelled change is to ora, which the check query also compares with 72. Had "ora=1"
        // been stored, the query would give 0.
        QTest::newRow("kölcsönzési idő")
            << "TorzsFizTip" << QStringList{"fiztip_nev=Hétvége", "ora=72"}
            << "SELECT COUNT(*) FROM fiztip WHERE fiztip_nev = 'Hétvége' AND ora = 72 AND fiztip = 4"
            << "ora=1";
        // The key letter is typed as "k" and must be stored as "K". The direction goes in as a
        // word and is stored as -1.
        QTest::newRow("cassa típus: kis betű nagy lesz")
            << "TorzsCassatip" << QStringList{"cassatip=k", "cassatip_nev=Kiadás", "szorzo=Kiadás"}
            << "SELECT COUNT(*) FROM cassatip WHERE cassatip = 'K' AND cassatip_nev = 'Kiadás' AND szorzo = -1"
            << "cassatip_nev=Más";
        // A direction that was never chosen is stored as NULL, not as 0.
        QTest::newRow("cassa típus irány nélkül")
            << "TorzsCassatip" << QStringList{"cassatip=X", "cassatip_nev=Egyéb"}
            << "SELECT COUNT(*) FROM cassatip WHERE cassatip = 'X' AND szorzo IS NULL" << "cassatip_nev=Más";
        // The key has two parts, chosen by name in drop-downs but stored as codes: "Nyolc óra" is
        // 3 and "Régi film" is 2. The typed 250,5 must arrive in the table as 250.5.
        QTest::newRow("ár")
            << "TorzsArkat_Fiztip" << QStringList{"fiztip=Nyolc óra", "arkat=Régi film", "ar=250,5"}
            << "SELECT COUNT(*) FROM fiztip_arkat WHERE fiztip = 3 AND arkat = 2 AND ar = 250.5" << "ar=999";
    }
    void ujSzerkesztTorol()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, uj);
        QFETCH(QString, ellenorzes);
        QFETCH(QString, modositott);
        const TorzsLeiras& l = leirasNev(tag);
        const QString tabla = l.tabla;
        // One query serves every table: it strings together the last described field of all rows,
        // ordered by the first two columns by position. Equal strings before and after mean that
        // no row with such a value was added, lost or changed.
        const QString elotte = QStringLiteral("SELECT group_concat(%1) FROM (SELECT * FROM %2 ORDER BY 1, 2) AS s")
                                   .arg(l.mezok.last().mezo, tabla);
        const QVariant eredetiAllapot = db->ertek(elotte);

        teszt::UzenetFelvevo uzenet;
        // One "yes" is prepared for the delete question. The message count at the end shows that
        // adding, editing and cancelling asked nothing.
        uzenet.valaszok = {true};
        // The empty start key and the false flag open the list for browsing, not for choosing,
        // which is why the accept action must be hidden.
        const TorzsValasz v = listaban([&] { return TorzsFuttat(l, QVariant(), false, nullptr); },
                                       [&](Tfrm_Torzs* f) {
            QVERIFY(!f->aElfogad->isVisible());
            // "Mégsem" on a new row leaves nothing behind.
            szerkesztoben(f->aUj, [&](Tfrm_Torzs_Szerkeszt* d) { kitolt(d, uj); });
            QCOMPARE(db->ertek(elotte), eredetiAllapot);
            QCOMPARE(db->ertek(ellenorzes).toInt(), 0);

            // The same input as in the cancelled round, now confirmed. OK closes the dialog only
            // when the row could be posted, so a hidden dialog is part of the result.
            szerkesztoben(f->aUj, [&](Tfrm_Torzs_Szerkeszt* d) {
                kitolt(d, uj);
                d->btnOK->click();
                QVERIFY(!d->isVisible());
            });
            QCOMPARE(db->ertek(ellenorzes).toInt(), 1);
            // The posted row is the current one.
            const QVariantList ujKulcs = f->Tbl->kulcs(f->aktualisSor());
            // The edit and the delete below act on the current row, so they hit the new row only
            // if the list has moved to it, wherever its name sorts.
            QCOMPARE(f->Tbl->utolsoKulcs(), ujKulcs);

            // An edit left with "Mégsem" restores the old values, in the table and the list.
            szerkesztoben(f->aSzerkeszt, [&](Tfrm_Torzs_Szerkeszt* d) { kitolt(d, {modositott}); });
            QCOMPARE(db->ertek(ellenorzes).toInt(), 1);
            // A cancelled edit must also leave no pending change in the model, which a query on
            // the database alone would not show.
            QCOMPARE(f->Tbl->isDirty(), false);

            f->aTorol->trigger();
            QCOMPARE(db->ertek(ellenorzes).toInt(), 0);
        });
        // The list was closed, not accepted, so the answer must say so even though rows were
        // edited in it.
        QVERIFY(!v.elfogadva);
        QCOMPARE(db->ertek(elotte), eredetiAllapot);
        QCOMPARE(uzenet.uzenetek.size(), 1);
        QCOMPARE(uzenet.uzenetek[0].szoveg, QStringLiteral("Valóban töröljem a sort?"));
        QCOMPARE(uzenet.uzenetek[0].cim, QStringLiteral("Megerősítés"));
    }

    void torlesNemValasszal()
    {
        teszt::UzenetFelvevo uzenet;
        // The prepared answer is "no". The list starts on key 1, so the question concerns the row
        // that is counted afterwards.
        uzenet.valaszok = {false};
        listaban([] { return ShowTorzsTipus(1, false); }, [](Tfrm_Torzs* f) { f->aTorol->trigger(); });
        QCOMPARE(db->ertek("SELECT COUNT(*) FROM tipus WHERE tipus = 1").toInt(), 1);
        QCOMPARE(uzenet.szovegek(), QStringList{"Valóban töröljem a sort?"});
    }

    // Wrong input: the error text, the dialog stays open, nothing is written.
    void hibasAdat_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("ertekek");
        QTest::addColumn<QString>("uzenet");
        const QString elo = QStringLiteral("Hiányos, vagy hibás adatmegadás\n");
        // A key violation has a text of its own after the common first line. It is the same for a
        // one-letter key and for the two-part key of the price matrix.
        const QString kulcs = elo + QStringLiteral("Kulcsmegsértés: ilyen kulcsú sor már van a táblában.");
        QTest::newRow("óra betűvel") << "TorzsFizTip" << QStringList{"fiztip_nev=Hét", "ora=egy"}
                                     << elo + "A(z) „óra” mezőbe csak egész szám írható.";
        // "1,5" is a proper Hungarian number, but hours take whole numbers only, so the message is
        // the same as for letters.
        QTest::newRow("óra törttel") << "TorzsFizTip" << QStringList{"fiztip_nev=Hét", "ora=1,5"}
                                     << elo + "A(z) „óra” mezőbe csak egész szám írható.";
        // Digits only, yet beyond the 2147483647 that a 32-bit int can hold. It gets the "too
        // large" text instead of the one about whole numbers.
        QTest::newRow("óra túl nagy") << "TorzsFizTip" << QStringList{"fiztip_nev=Hét", "ora=99999999999"}
                                      << elo + "A(z) „óra” túl nagy szám.";
        QTest::newRow("negatív óra") << "TorzsFizTip" << QStringList{"fiztip_nev=Hét", "ora=-3"}
                                     << elo + "A(z) „óra” nem lehet negatív.";
        // The typed "b" becomes "B" before the key is compared, and "B" is already in the table. A
        // check on the letter as typed would miss the clash.
        QTest::newRow("meglévő jel") << "TorzsCassatip" << QStringList{"cassatip=b", "cassatip_nev=Másik"} << kulcs;
        QTest::newRow("üres jel") << "TorzsCassatip" << QStringList{"cassatip_nev=Névtelen"}
                                  << elo + "A(z) „jel” nem lehet üres.";
        // "Egy nap" with "Új film" is the pair (1, 1), which already has the price 500. The
        // refusal must not overwrite it with 700.
        QTest::newRow("meglévő ár") << "TorzsArkat_Fiztip"
                                    << QStringList{"fiztip=Egy nap", "arkat=Új film", "ar=700"} << kulcs;
        QTest::newRow("ár betűvel") << "TorzsArkat_Fiztip"
                                    << QStringList{"fiztip=Nyolc óra", "arkat=Új film", "ar=sok"}
                                    << elo + "A(z) „ár” mezőbe csak szám írható.";
        QTest::newRow("ár kategória nélkül") << "TorzsArkat_Fiztip" << QStringList{"fiztip=Nyolc óra", "ar=100"}
                                             << elo + "A(z) „árkategória” nincs kiválasztva.";
    }
    void hibasAdat()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, ertekek);
        QFETCH(QString, uzenet);
        const TorzsLeiras& l = leirasNev(tag);
        // Each value quoted, NULL apart from any text.
        const QString idezve =
            QStringLiteral("CASE WHEN %1 IS NULL THEN 'NULL' ELSE '''' || CAST(%1 AS TEXT) || '''' END");
        // In SQL, joining text with NULL gives NULL, and group_concat skips NULLs, so a bare NULL
        // would make its row vanish from the snapshot. With the quoting, values 2 and 4 give
        // '2''4', while a missing second value gives '2'NULL.
        const QString tartalom = QStringLiteral("SELECT group_concat(x, '|') FROM (SELECT %1 || %2 AS x "
                                                "FROM %3 ORDER BY 1) AS s")
                                     .arg(idezve.arg(l.mezok[0].mezo), idezve.arg(l.mezok.last().mezo), l.tabla);
        const QVariant elotte = db->ertek(tartalom);
        teszt::UzenetFelvevo felvevo;
        listaban([&] { return TorzsFuttat(l, QVariant(), false, nullptr); }, [&](Tfrm_Torzs* f) {
            szerkesztoben(f->aUj, [&](Tfrm_Torzs_Szerkeszt* d) {
                kitolt(d, ertekek);
                // The error message is caught by felvevo, so no message window stands in the way
                // and the dialog can be checked at once. szerkesztoben cancels the dialog after
                // the second try.
                d->btnOK->click();
                QVERIFY(d->isVisible());
                d->btnOK->click(); // a second try gives the same answer
                QVERIFY(d->isVisible());
            });
        });
        // Two equal texts show that the first refusal left the dialog's state as it was. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(felvevo.szovegek(), (QStringList{uzenet, uzenet}));
        QCOMPARE(db->ertek(tartalom), elotte);
    }

    // A row the database itself refuses: the message ends with the
    // database's own text, the dialog stays open, nothing is stored.
    void adatbazisElutasitja()
    {
        // The name typed below is valid by the dialog's own rules, as ujSzerkesztTorol shows, so
        // only the trigger can refuse it. This tests the path of an error that comes back from the
        // insert.
        teszt::tiltas(*db, "tiltas", "BEFORE INSERT ON mufaj", "tiltott műfaj");
        teszt::UzenetFelvevo felvevo;
        listaban([] { return ShowTorzsMufaj(-1, false); }, [](Tfrm_Torzs* f) {
            szerkesztoben(f->aUj, [](Tfrm_Torzs_Szerkeszt* d) {
                kitolt(d, {"mufaj_nev=Horror"});
                d->btnOK->click();
                QVERIFY(d->isVisible());
            });
            // Checked after the dialog was cancelled: the refused row must not linger in the list
            // as an unsaved fifth line.
            QCOMPARE(f->Tbl->rowCount(), 4);
        });
        QCOMPARE(felvevo.uzenetek.size(), 1);
        const QString szoveg = felvevo.uzenetek[0].szoveg;
        // Only the beginning and the trigger's text are compared, since the database may put words
        // of its own around that text.
        QVERIFY2(szoveg.startsWith(QStringLiteral("Hiányos, vagy hibás adatmegadás\n")), qPrintable(szoveg));
        QVERIFY2(szoveg.contains(QStringLiteral("tiltott műfaj")), qPrintable(szoveg));
        QCOMPARE(db->ertek("SELECT COUNT(*) FROM mufaj").toInt(), 4);
    }

    // Enter on the direction radio moves on like Tab; it does not press OK.
    void enterAzIranyon()
    {
        teszt::UzenetFelvevo felvevo;
        listaban([] { QString jel; ShowTorzsCassatip(QString(), false, jel); return 0; }, [](Tfrm_Torzs* f) {
            szerkesztoben(f->aUj, [](Tfrm_Torzs_Szerkeszt* d) {
                auto* irany = qobject_cast<IranyCsoport*>(d->vezerlo("szorzo"));
                QVERIFY(irany);
                irany->Bevetel->setFocus();
                // Makes sure the radio really had the focus before the key is sent. Without this,
                // the later check that the focus is elsewhere could pass without Enter having done
                // anything.
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(irany->Bevetel));
                QTest::keyClick(irany->Bevetel, Qt::Key_Return);
                QVERIFY(d->isVisible());
                QVERIFY(QApplication::focusWidget() != irany->Bevetel);
            });
        });
        // The form is still empty, so pressing OK would have brought the message about the missing
        // letter. No message means that Enter did not reach the button.
        QVERIFY(felvevo.uzenetek.isEmpty());
        QCOMPARE(db->ertek("SELECT COUNT(*) FROM cassatip").toInt(), 2);
    }

    // A wrong value corrected in the open dialog is then stored.
    void javitasUtanRogzit()
    {
        teszt::UzenetFelvevo felvevo;
        listaban([] { return ShowTorzsFizTip(-1, false); }, [&](Tfrm_Torzs* f) {
            // The start key -1 puts the list on its first row by name, "Egy nap" with id 1, which
            // is the row read back at the end.
            szerkesztoben(f->aSzerkeszt, [&](Tfrm_Torzs_Szerkeszt* d) {
                kitolt(d, {"ora=x"});
                d->btnOK->click();
                QVERIFY(d->isVisible());
                kitolt(d, {"ora=36"});
                d->btnOK->click();
                QVERIFY(!d->isVisible());
            });
        });
        // One message for two clicks on OK: the refused "x" gave it, and the corrected 36 went
        // through silently.
        QCOMPARE(felvevo.uzenetek.size(), 1);
        QCOMPARE(db->ertek("SELECT ora FROM fiztip WHERE fiztip = 1").toInt(), 36);
    }

    // Select mode: the accepted row's key, 0 in an empty list, -1 otherwise.
    void valasztas_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kezdo");
        QTest::addColumn<bool>("elfogad");
        QTest::addColumn<bool>("urit");
        QTest::addColumn<int>("vart");
        QTest::newRow("típus a kezdő soron") << "TorzsTipus" << 2 << true << false << 2;
        // Name order puts "DVD" first.
        QTest::newRow("ismeretlen kezdő: első sor") << "TorzsTipus" << 99 << true << false << 2;
        // By name "Akció" comes first, and its id is 2, so the result tells name order from id
        // order.
        QTest::newRow("műfaj, -1: első a sorrendben") << "TorzsMufaj" << -1 << true << false << 2;
        QTest::newRow("árkategória") << "TorzsArkat" << 1 << true << false << 1;
        QTest::newRow("kölcsönzési idő") << "TorzsFizTip" << 3 << true << false << 3;
        QTest::newRow("bezárva") << "TorzsMufaj" << 3 << false << false << -1;
        // Accepting with no row gives 0, while closing gives -1, so a caller can tell "nothing to
        // choose" from "cancelled".
        QTest::newRow("üres listában elfogad") << "TorzsArkat" << -1 << true << true << 0;
        QTest::newRow("üres lista bezárva") << "TorzsTipus" << -1 << false << true << -1;
    }
    void valasztas()
    {
        QFETCH(QString, tag);
        QFETCH(int, kezdo);
        QFETCH(bool, elfogad);
        QFETCH(bool, urit);
        QFETCH(int, vart);
        const TorzsLeiras& l = leirasNev(tag);
        // The table is emptied before the window opens, so the list is empty from the start.
        if (urit)
            QVERIFY(db->exec("DELETE FROM " + l.tabla));
        auto nyit = [&] {
            if (tag == QLatin1String("TorzsTipus"))
                return ShowTorzsTipus(kezdo, true);
            if (tag == QLatin1String("TorzsMufaj"))
                return ShowTorzsMufaj(kezdo, true);
            if (tag == QLatin1String("TorzsArkat"))
                return ShowTorzsArkat(kezdo, true);
            return ShowTorzsFizTip(kezdo, true);
        };
        // The accept action has to be enabled even when the list is empty, because the row that
        // expects 0 triggers it there. Rows with elfogad false do nothing here and let listaban
        // close the window.
        const int r = listaban(nyit, [&](Tfrm_Torzs* f) {
            QVERIFY(f->aElfogad->isVisible() && f->aElfogad->isEnabled());
            QVERIFY(f->Edit1);
            if (elfogad)
                f->aElfogad->trigger();
        });
        QCOMPARE(r, vart);
    }

    // In the edit dialog Enter moves to the next field and Esc is "Mégsem",
    // also from inside a bound edit; nothing typed is stored.
    void billentyuk()
    {
        // Joins name and hours of each kind, giving pieces such as "Négy óra4", in id order. Both
        // fields typed below are covered by the comparison.
        const QString fiztipek =
            QStringLiteral("SELECT group_concat(x) FROM (SELECT fiztip_nev || ora AS x FROM fiztip ORDER BY fiztip) AS s");
        const QVariant elotte = db->ertek(fiztipek);
        listaban([] { return ShowTorzsFizTip(-1, false); }, [](Tfrm_Torzs* f) {
            szerkesztoben(f->aUj, [](Tfrm_Torzs_Szerkeszt* d) {
                QWidget* nev = d->vezerlo("fiztip_nev");
                // The first field has the focus as soon as the dialog opens, so an operator can
                // type at once.
                QCOMPARE(QApplication::focusWidget(), nev);
                QTest::keyClicks(nev, "Ket nap");
                QTest::keyClick(nev, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), d->vezerlo("ora"));
                QVERIFY(d->isVisible());
                QTest::keyClicks(d->vezerlo("ora"), "48");
                // Both fields hold valid values by now, so an Esc treated as OK would have stored
                // a fourth kind. The row count and the query below would show it.
                QTest::keyClick(d->vezerlo("ora"), Qt::Key_Escape);
                QVERIFY(!d->isVisible());
                QCOMPARE(d->result(), int(QDialog::Rejected));
            });
            QCOMPARE(f->Tbl->rowCount(), 3);
        });
        QCOMPARE(db->ertek(fiztipek), elotte);
    }

    void duplaKattintas()
    {
        // Sends a single click first, as a real double click does, so the row becomes current
        // before the double click arrives. In name order row 0 is "DVD" and row 1 is "VHS", so
        // clicking row 1 must give id 1.
        auto dupla = [](Tfrm_Torzs* f, int sor) {
            const QRect r = f->DBGrid1->visualRect(f->Tbl->index(sor, f->Tbl->fieldIndex("tipus_nev")));
            QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        };
        // Select mode: the row clicked is accepted.
        QCOMPARE(listaban([] { return ShowTorzsTipus(-1, true); }, [&](Tfrm_Torzs* f) { dupla(f, 1); }), 1);
        // Browse mode: the row clicked is edited.
        QString szerkesztett;
        listaban([] { return ShowTorzsTipus(-1, false); }, [&](Tfrm_Torzs* f) {
            // szerkesztoben cannot be used here, since it opens the dialog by triggering an
            // action, and here the double click must open it. The handler again has to be set
            // before the click.
            teszt::modalisan([&](QWidget* w) {
                szerkesztett = qobject_cast<QLineEdit*>(qobject_cast<Tfrm_Torzs_Szerkeszt*>(w)->vezerlo("tipus_nev"))->text();
                static_cast<QDialog*>(w)->reject();
            });
            dupla(f, 1);
        });
        QCOMPARE(szerkesztett, QStringLiteral("VHS"));
    }

    void fizTipOra()
    {
        QVERIFY(db->exec("INSERT INTO fiztip (fiztip, fiztip_nev, ora) VALUES (7, NULL, NULL)"));
        QString nev = "régi";
        // Values that no row holds, so it shows whether a call has written to them. After a close
        // they must still be there.
        int ora = 99;
        // Closed: the out values stay.
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(2, true, nev, ora); }, [](Tfrm_Torzs*) {}), -1);
        QCOMPARE(nev, QStringLiteral("régi"));
        QCOMPARE(ora, 99);
        auto elfogad = [](Tfrm_Torzs* f) { f->aElfogad->trigger(); };
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(2, true, nev, ora); }, elfogad), 2);
        QCOMPARE(nev, QStringLiteral("Négy óra"));
        QCOMPARE(ora, 4);
        // Empty name and hours read as empty and 0.
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(7, true, nev, ora); }, elfogad), 7);
        // QString() compares equal to any empty string, so this checks that "Négy óra" from the
        // call before was overwritten.
        QCOMPARE(nev, QString());
        QCOMPARE(ora, 0);
    }

    void cassatipSzorzo()
    {
        QVERIFY(db->exec("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES ('K', 'Kiadás', -1), "
                         "('N', 'Nincs irány', NULL)"));
        auto elfogad = [](Tfrm_Torzs* f) { f->aElfogad->trigger(); };
        // Start values that differ from every expected result, so an assignment left out by the
        // called function would be noticed.
        int szorzo = 5;
        QString jel = "?";
        listaban([&] { ShowTorzsCassatipSzorzo("K", true, szorzo, jel); return 0; }, elfogad);
        QCOMPARE(jel, QStringLiteral("K"));
        QCOMPARE(szorzo, -1);
        listaban([&] { ShowTorzsCassatipSzorzo("N", true, szorzo, jel); return 0; }, elfogad);
        QCOMPARE(jel, QStringLiteral("N"));
        // NULL in the table reaches the caller as 0. The previous call left -1 here, so the 0 must
        // have been written by this one.
        QCOMPARE(szorzo, 0);
        // Closed: empty letter, multiplier untouched. An unknown letter starts on the first row.
        szorzo = 5;
        // "Q" is not in the table, and the list falls back to its first row, B. Closing it must
        // not hand B to the caller: the letter comes back empty.
        listaban([&] { ShowTorzsCassatipSzorzo("Q", true, szorzo, jel); return 0; }, [](Tfrm_Torzs* f) {
            QCOMPARE(aktualisNev(f, "cassatip"), QStringLiteral("B"));
            QVERIFY(!f->Edit1);
        });
        QCOMPARE(jel, QString());
        QCOMPARE(szorzo, 5);
        // Accepting in an empty list gives the empty letter.
        QVERIFY(db->exec("DELETE FROM cassatip"));
        // Set to a letter that is not empty, so that the empty result can only come from the call.
        jel = "?";
        listaban([&] { ShowTorzsCassatip("", true, jel); return 0; }, elfogad);
        QCOMPARE(jel, QString());
    }

    void cassatipJogNelkul()
    {
        teszt::munkamenetModosit([](data::Munkamenet& m) { m.torzsszerkeszt = false; });
        teszt::UzenetFelvevo felvevo;
        // A "yes" is ready on purpose: if the delete command did ask its question, the row would
        // go and the count below would show it.
        felvevo.valaszok = {true};
        QString jel;
        listaban([&] { ShowTorzsCassatip("T", true, jel); return 0; }, [](Tfrm_Torzs* f) {
            // Each command refuses at once: no dialog opens, no question is asked.
            f->aUj->trigger();
            f->aSzerkeszt->trigger();
            f->aTorol->trigger();
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(f));
            // The right covers editing only. Choosing a row still works without it and returns the
            // letter the list started on.
            f->aElfogad->trigger();
        });
        const QString nincs = QStringLiteral("Nincs jogosultság a művelethez.");
        QCOMPARE(felvevo.szovegek(), (QStringList{nincs, nincs, nincs}));
        QCOMPARE(jel, QStringLiteral("T"));
        QCOMPARE(db->ertek("SELECT COUNT(*) FROM cassatip").toInt(), 2);
        // The other code tables need no right.
        felvevo.uzenetek.clear();
        // The session still lacks the right, yet this delete goes through. The "yes" prepared
        // above answers the question, since the refused commands asked none.
        listaban([] { return ShowTorzsTipus(1, false); }, [](Tfrm_Torzs* f) { f->aTorol->trigger(); });
        QCOMPARE(felvevo.szovegek(), QStringList{"Valóban töröljem a sort?"});
        QCOMPARE(db->ertek("SELECT COUNT(*) FROM tipus WHERE tipus = 1").toInt(), 0);
    }

    void kereses()
    {
        listaban([] { return ShowTorzsMufaj(-1, true); }, [](Tfrm_Torzs* f) {
            // Hungarian order, case ignored: é with e.
            QStringList sorrend;
            for (int i = 0; i < f->Tbl->rowCount(); ++i)
                sorrend << f->Tbl->record(i).value("mufaj_nev").toString();
            QCOMPARE(sorrend, (QStringList{"Akció", "Dráma", "ébredés", "Vígjáték"}));
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Akció"));
            // The search matches the beginning of the name and ignores case, so "v" finds
            // "Vígjáték".
            f->Edit1->setText("v");
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Vígjáték"));
            // Text that matches nothing leaves the current row where the last match put it.
            f->Edit1->setText("xyz");
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Vígjáték"));
            // Plain capitals find a lower-case accented name, because no name starts with an
            // unaccented "ebr".
            f->Edit1->setText("EBR");
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("ébredés"));
            f->Edit1->setText("dr");
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Dráma"));
            // An empty box means no search, and the list goes back to its first row.
            f->Edit1->clear();
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Akció"));
        });
    }

    // A typed name that found nothing is painted red and Enter accepts
    // nothing, as in the other choosers; a row picked in the grid or a
    // cleared box may be accepted again.
    void nincsTalalatNemFogad()
    {
        // The box shows a text that found nothing in red.
        auto piros = [](QLineEdit* e) {
            // Renders the box and takes one pixel near its right edge at mid height, where a short
            // text does not reach, so the background is measured. White has green and blue at 255
            // and fails the limits below 170.
            const QColor c = e->grab().toImage().pixelColor(e->width() - 6, e->height() / 2);
            return c.red() > 200 && c.green() < 170 && c.blue() < 170;
        };
        QString nev;
        int ora = 0;
        auto nemFogad = [&](Tfrm_Torzs* f) {
            // Typed key by key: "Ny" moves to "Nyolc óra", then the x finds nothing and the row
            // stays. The current row is thus a real one, and accepting it must still be refused.
            QTest::keyClicks(f->Edit1, "Nyx");
            QVERIFY(piros(f->Edit1));
            QCOMPARE(aktualisNev(f, "fiztip_nev"), QStringLiteral("Nyolc óra"));
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            QVERIFY(f->isVisible());
            // The action is tried as well as Enter, because a button or menu reaches it without
            // passing through the search box.
            f->aElfogad->trigger();
            QVERIFY(f->isVisible());
        };
        // The row clicked is taken.
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(-1, true, nev, ora); }, [&](Tfrm_Torzs* f) {
                     nemFogad(f);
                     // Names sort as "Egy nap", "Négy óra", "Nyolc óra", so row 1 is id 2 with 4
                     // hours. The click counts as a choice of its own and clears the red, although
                     // the box still has the focus on the next key.
                     const QRect r = f->DBGrid1->visualRect(f->Tbl->index(1, f->Tbl->fieldIndex("fiztip_nev")));
                     QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
                     QVERIFY(!piros(f->Edit1));
                     QTest::keyClick(f->Edit1, Qt::Key_Return);
                 }),
                 2);
        QCOMPARE(ora, 4);
        // Typing back to a name that is there, then a cleared box.
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(-1, true, nev, ora); }, [&](Tfrm_Torzs* f) {
                     nemFogad(f);
                     // Removing the x leaves "Ny", which matches "Nyolc óra" again: id 3, 8 hours.
                     QTest::keyClick(f->Edit1, Qt::Key_Backspace);
                     QVERIFY(!piros(f->Edit1));
                     QTest::keyClick(f->Edit1, Qt::Key_Return);
                 }),
                 3);
        QCOMPARE(ora, 8);
        QCOMPARE(listaban([&] { return ShowTorzsFizTipOra(-1, true, nev, ora); }, [&](Tfrm_Torzs* f) {
                     nemFogad(f);
                     f->Edit1->clear();
                     QVERIFY(!piros(f->Edit1));
                     QCOMPARE(aktualisNev(f, "fiztip_nev"), QStringLiteral("Egy nap"));
                     QTest::keyClick(f->Edit1, Qt::Key_Return);
                 }),
                 1);
    }

    // A row of old data without a name comes first, as in the item register.
    void uresNevElol()
    {
        QVERIFY(db->exec("INSERT INTO mufaj (mufaj) VALUES (5)"));
        listaban([] { return ShowTorzsMufaj(-1, true); }, [](Tfrm_Torzs* f) {
            QStringList sorrend;
            for (int i = 0; i < f->Tbl->rowCount(); ++i)
                sorrend << f->Tbl->record(i).value("mufaj_nev").toString();
            QCOMPARE(sorrend, (QStringList{"", "Akció", "Dráma", "ébredés", "Vígjáték"}));
            // With start key -1 the nameless row is the current one, as it is first in the list.
            // It is checked by key because its name reads as an empty string.
            QCOMPARE(f->Tbl->kulcs(f->aktualisSor()), QVariantList{5});
            f->Edit1->setText("dr");
            QCOMPARE(aktualisNev(f, "mufaj_nev"), QStringLiteral("Dráma"));
        });
    }

    // Typed accents are meant; the plain letter stands in only when no name
    // carries them.
    void keresesEkezettel_data()
    {
        QTest::addColumn<QString>("gepel");
        QTest::addColumn<QString>("talalt");
        // Two names begin with "ár" in some case, "Árpád" and "árvíz", and the first in name order
        // wins. "Arany" stands before both but lacks the typed accent, so it is passed over.
        QTest::newRow("ékezet gépelve") << "Ár" << "Árpád";
        QTest::newRow("ékezet gépelve, későbbi név") << "árv" << "árvíz";
        QTest::newRow("ékezet nélkül") << "ar" << "Arany";
        // No name starts with a plain "arp", so the accented "Árpád" is taken instead. With "ar"
        // that does not happen, because "Arany" fits exactly.
        QTest::newRow("nincs ékezetes: közös betű") << "ARP" << "Árpád";
        // O and ö follow the same rule: each finds the name with its own letter, although both
        // names are in the list.
        QTest::newRow("ö") << "Ö" << "Ödön";
        QTest::newRow("o") << "o" << "Ozora";
    }
    void keresesEkezettel()
    {
        QFETCH(QString, gepel);
        QFETCH(QString, talalt);
        QVERIFY(db->exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (3, 'Ozora'), (4, 'árvíz'), (5, 'Ödön'), "
                         "(6, 'Árpád'), (7, 'Arany')"));
        listaban([] { return ShowTorzsTipus(-1, true); }, [&](Tfrm_Torzs* f) {
            f->Edit1->setText(gepel);
            QCOMPARE(aktualisNev(f, "tipus_nev"), talalt);
        });
    }

    // The price matrix lists by rental kind id, then category id, whatever the
    // names; a row whose code is gone shows an empty name.
    void arakSorrendje()
    {
        QVERIFY(db->exec("DELETE FROM fiztip_arkat"));
        // Inserted out of order, so the expected order has to come from the list. Kind 9 does not
        // exist in fiztip, which gives the row without a kind name.
        QVERIFY(db->exec("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (3, 1, 10), (1, 2, 20), "
                         "(1, 1, 30), (9, 1, 40)"));
        listaban([] { ShowTorzsArkat_Fiztip(); return 0; }, [](Tfrm_Torzs* f) {
            QVERIFY(!f->aElfogad->isVisible());
            QVERIFY(!f->Edit1);
            QStringList sorok;
            for (int i = 0; i < f->Tbl->rowCount(); ++i) {
                QStringList cellak;
                // The display data of a cell is read, not the record, because the list shows names
                // where the table holds codes.
                for (const char* m : {"fiztip", "arkat", "ar"})
                    cellak << f->Tbl->index(i, f->Tbl->fieldIndex(m)).data().toString();
                sorok << cellak.join('/');
            }
            // The keys run (1,1), (1,2), (3,1), (9,1). By name "Régi film" would come before "Új
            // film", so this order shows that ids decide.
            QCOMPARE(sorok, (QStringList{"Egy nap/Új film/30", "Egy nap/Régi film/20", "Nyolc óra/Új film/10",
                                         "/Új film/40"}));
            // Changing the kind moves the row to its new place.
            f->lokal(QVariant());
            szerkesztoben(f->aSzerkeszt, [](Tfrm_Torzs_Szerkeszt* d) {
                kitolt(d, {"fiztip=Négy óra"});
                d->btnOK->click();
            });
            // The first row's key changes from (1,1) to (2,1), which belongs between (1,2) and
            // (3,1). The row moves from index 0 to 1, and the list stays on it.
            QCOMPARE(f->aktualisSor(), 1);
            QCOMPARE(f->Tbl->kulcs(1), (QVariantList{2, 1}));
        });
        // The price 30 under the new key shows that the same row was changed, with its other field
        // kept.
        QCOMPARE(db->ertek("SELECT ar FROM fiztip_arkat WHERE fiztip = 2 AND arkat = 1").toInt(), 30);
    }
};

// Supplies main() with an application object, which the windows need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TstTorzs)
#include "tst_torzs.moc"
