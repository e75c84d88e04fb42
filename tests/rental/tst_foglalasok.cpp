// The holds list: its rows by filter (queue places, phones, the name
// order, expired holds with their closing time), cancelling through the
// window, the expiry command's report, print and export.
#include "common/Teszt.h"
#include "csv/Hatarolt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Cp1250.h"
#include "reports/Nyomtato.h"
#include "rental/Foglalasok.h"
#include "seged/RacsSeged.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::rental;
namespace o = kz::rental::foglalasOszlop;

namespace {

// The moment the cancel and expiry tests fix the clock at. The deadline 2026.05.23 in their
// expected messages is three days after it, and 18:30 comes back as the closing time of holds
// closed there.
const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));
const QString kCim = QStringLiteral("A keresztapa");

using teszt::ugyfel;
using teszt::video;

// A hold as the desk leaves it; "" for an empty date. `mikor` and `lezar`
// are "yyyy-MM-dd HH:mm". Its key.
int foglalas(teszt::TesztAdatbazis& t, int u, const QString& cim, int tipus, const QString& mikor,
             const QString& allapot, int v = 0, const QString& hatarido = {}, const QString& lezar = {})
{
    // Gives a piece of SQL, not a value: NULL without quotes for an empty text, otherwise the text
    // in apostrophes. It goes straight into the statement, so pass plain dates and times without
    // an apostrophe in them.
    auto szoveg = [](const QString& s) { return s.isEmpty() ? QString("NULL") : "'" + s + "'"; };
    // The question marks are bound in column order, while %1 to %5 are pasted in as text.
    // "2026-05-17 10:00" splits into the date "2026-05-17" and, with ":00" added, the time
    // "10:00:00". A type of 0 is stored as NULL, which the list shows as "bármelyik".
    t.exec(QString("INSERT INTO foglalas (ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
                   "video, dat_hatarido, dat_lezar, ido_lezar) VALUES (?, ?, NULLIF(?, 0), '%1', '%2', 'pult1', ?, ?, "
                   "%3, %4, %5)")
               .arg(mikor.left(10), mikor.mid(11) + ":00", szoveg(hatarido), szoveg(lezar.left(10)),
                    szoveg(lezar.isEmpty() ? QString() : lezar.mid(11) + ":00")),
           {u, cim, tipus, allapot, v});
    // The highest key is the new row's as long as keys grow and nobody else inserts in between,
    // which holds while a fixture is being filled.
    return t.ertek("SELECT MAX(foglalas) FROM foglalas").toInt();
}

// Overwrites both numbers at once; "" is stored as an empty text, not as NULL.
void telefon(teszt::TesztAdatbazis& t, int u, const QString& telefon, const QString& mobil)
{
    t.exec("UPDATE ugyfel SET telefon = ?, mobil = ? WHERE ugyfel = ?", {telefon, mobil, u});
}

// The visible texts of a row: állapot|sorszám|film|hordozó|ügyfél|telefon|
// mobil|foglalva|rögzítette|kód|határidő|lejárt.
QString sorSzoveg(const FoglalasModell& m, int sor)
{
    // The order of the columns below is the order of the fields in every expected row text of this
    // file, so the two must change together.
    QStringList l;
    for (int c : {o::Allapot, o::Sorszam, o::VideoNev, o::Tipus, o::UgyfelNev, o::Telefon, o::Mobil, o::DatFoglal,
                  o::Felhasznalo, o::Azon, o::DatHatarido, o::DatLezar})
        l << m.data(m.index(sor, c)).toString();
    // Twelve fields give eleven bars. An empty field leaves two bars side by side, and a hold that
    // is not closed ends with a bar.
    return l.join('|');
}

// Keeps the model's row order, so comparing the result with a list checks sorting and row count
// along with the texts.
QStringList sorok(const FoglalasModell& m)
{
    QStringList l;
    for (int r = 0; r < m.rowCount(); ++r)
        l << sorSzoveg(m, r);
    return l;
}

// The row of the customer's hold in the window's list.
int sorNevvel(const FoglalasModell& m, const QString& nev)
{
    // The first match wins, so the caller needs customers with one hold each in the list. The -1
    // for no match is also how a test sees that a hold has left the list.
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.ertek(r, o::UgyfelNev).toString() == nev)
            return r;
    return -1;
}

// Titles whose byte order is not the name order: "Ábel" comes first in
// Hungarian. Holds of every state; a fulfilled one placed earliest, which
// must not count in the queue.
void listaFixture(teszt::TesztAdatbazis& t)
{
    teszt::arak(t);
    const int anna = ugyfel(t, 1, "Kovács Anna");
    const int bela = ugyfel(t, 2, "Nagy Béla");
    const int cili = ugyfel(t, 3, "Szabó Cecília");
    const int denes = ugyfel(t, 4, "Tóth Dénes");
    // Anna has both numbers, Béla an empty mobile and Cecília none set, which covers the filled
    // and the empty phone fields.
    telefon(t, anna, "62 555 111", "30 555 222");
    telefon(t, bela, "62 555 333", "");
    const int abel = video(t, 7, "Ábel", 1, 1);
    const int zorro = video(t, 8, "Zorró", 1, 2);
    foglalas(t, denes, "Alma", 0, "2026-05-01 08:00", "T", 0, {}, "2026-05-02 10:00");
    foglalas(t, anna, "Alma", 1, "2026-05-17 10:00", "V");
    // Second in the queue for "Alma": Anna's VHS hold of the day before counts against a hold for
    // any medium, the fulfilled one above does not.
    foglalas(t, bela, "Alma", 0, "2026-05-18 09:00", "V");
    foglalas(t, cili, "Alma", 2, "2026-05-18 09:00", "V"); // same moment, later key
    foglalas(t, anna, "Ábel", 0, "2026-05-10 12:00", "F", abel, "2026-05-22");
    foglalas(t, bela, "Zorró", 2, "2026-05-01 08:00", "E", zorro, "2026-05-12", "2026-05-13 09:15");
    foglalas(t, cili, "Zorró", 0, "2026-05-02 08:00", "L", 0, {}, "2026-05-03 11:00");
}

QByteArray olvas(const QString& fajl)
{
    // A file that cannot be opened gives a marker text instead of empty bytes, so the comparison
    // that follows fails with a visible reason.
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs fájl>");
}

} // namespace

// Each test fills a database of its own, and the window tests open a window of their own, so the
// order of the tests does not matter. The slots ending in _data supply the rows for the slot of
// the same name.
class TstFoglalasok : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsByFilter_data();
    void listsByFilter();
    void cancelThroughWindow_data();
    void cancelThroughWindow();
    void expiryCommandReports();
    void printAndExport();
    void followsAnotherCounter();
};

// Qt Test calls this before each test function and again before each data row, so process-wide
// settings and the session left by one run do not reach the next.
void TstFoglalasok::init()
{
    data::iniBeallit({});
    data::boltBeallit({});
    data::Munkamenet m;
    m.felhasznalo_nev = "pult1";
    data::munkamenetBeallit(m);
}

void TstFoglalasok::listsByFilter_data()
{
    // The filter travels as a plain int and is cast back to FoglalasSzuro in the test.
    QTest::addColumn<int>("szuro");
    QTest::addColumn<QStringList>("vart");
    const QString felretett = "félretéve||Ábel|bármelyik|Kovács Anna|62 555 111|30 555 222|2026.05.10 12:00|pult1|00007|"
                              "2026.05.22|";
    // Shared by the open and the waiting filter, so both must give the same queue places and the
    // same order.
    const QStringList varo{"várakozik|1|Alma|VHS|Kovács Anna|62 555 111|30 555 222|2026.05.17 10:00|pult1|||",
                           "várakozik|2|Alma|bármelyik|Nagy Béla|62 555 333||2026.05.18 09:00|pult1|||",
                           // The VHS hold before it takes no DVD; the hold for any medium does.
                           "várakozik|2|Alma|DVD|Szabó Cecília|||2026.05.18 09:00|pult1|||"};
    // Set aside and waiting holds together; the fulfilled, expired and cancelled ones of the
    // fixture must stay out.
    QTest::newRow("mind nyitott") << int(FoglalasSzuro::Nyitott) << QStringList{felretett} + varo;
    QTest::newRow("várakozó") << int(FoglalasSzuro::Varakozo) << varo;
    QTest::newRow("félretett") << int(FoglalasSzuro::Felretett) << QStringList{felretett};
    // Cecília's cancelled hold for "Zorró" has a closing time too, but must not appear among the
    // expired ones.
    QTest::newRow("lejárt") << int(FoglalasSzuro::Lejart)
                            << QStringList{"lejárt||Zorró|DVD|Nagy Béla|62 555 333||2026.05.01 08:00|pult1|00008|"
                                           "2026.05.12|2026.05.13 09:15"};
}

void TstFoglalasok::listsByFilter()
{
    QFETCH(int, szuro);
    QFETCH(QStringList, vart);
    teszt::TesztAdatbazis t;
    listaFixture(t);
    FoglalasModell m;
    QString hiba;
    QVERIFY2(m.olvas(FoglalasSzuro(szuro), &hiba), qPrintable(hiba));
    QCOMPARE(sorok(m), vart);
}

void TstFoglalasok::cancelThroughWindow_data()
{
    QTest::addColumn<QString>("kie");       // the customer whose hold is cancelled
    QTest::addColumn<bool>("varakozo");     // Nagy Béla waits for the title
    QTest::addColumn<bool>("igen");         // the answer to the question
    QTest::addColumn<QStringList>("uzenetek");
    QTest::addColumn<QString>("annaAllapot"); // state/copy of Anna's hold afterwards
    const QString kerdes = "Valóban lemondja Kovács Anna foglalását erre a filmre: " + kCim + "?";
    // Answering no leaves the hold set aside with its copy. The 1 after the slash stands for the
    // copy and is replaced with its real key in the test.
    QTest::newRow("nem") << "Kovács Anna" << true << false << QStringList{kerdes} << "F/1";
    // With Béla waiting, the freed copy passes to him at once, so a second message names him, his
    // phone and his new deadline. Anna's cancelled hold keeps its copy number.
    QTest::newRow("félretett, a következőé")
        << "Kovács Anna" << true << true
        << QStringList{kerdes, "Tegye félre foglalásra:\n\n00001 A keresztapa\nNagy Béla – telefon: 62 555 333\n"
                               "Átvételi határidő: 2026.05.23\n\nNyomtasson cédulát a félretett tételhez?"}
        << "L/1";
    // Nobody waits for the title, so the message sends the copy back to the shelf and no slip is
    // offered.
    QTest::newRow("félretett, a polcra")
        << "Kovács Anna" << false << true
        << QStringList{kerdes, "00001 A keresztapa: a félretett tétel visszatehető a polcra."} << "L/1";
    // A waiting hold has no copy to free: the question is the sole message, and Anna's hold stays
    // as it was.
    QTest::newRow("várakozó") << "Nagy Béla" << true << true
                              << QStringList{"Valóban lemondja Nagy Béla foglalását erre a filmre: " + kCim + "?"}
                              << "F/1";
    // Refused with the reason, nothing asked.
    QTest::newRow("lejárt") << "Szabó Cecília" << false << true
                            << QStringList{"A foglalás már nem él, nem mondható le."} << "F/1";
}

void TstFoglalasok::cancelThroughWindow()
{
    QFETCH(QString, kie);
    QFETCH(bool, varakozo);
    QFETCH(bool, igen);
    QFETCH(QStringList, uzenetek);
    QFETCH(QString, annaAllapot);
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    // Fixed before the window exists, so the deadline and the closing time can be compared
    // exactly.
    teszt::OraRogzit ora(kMost);
    const int anna = ugyfel(t, 1, "Kovács Anna");
    const int bela = ugyfel(t, 2, "Nagy Béla");
    const int cili = ugyfel(t, 3, "Szabó Cecília");
    telefon(t, bela, "62 555 333", "");
    const int v = video(t, 1, kCim);
    const int masik = video(t, 2, "Másik film");
    // The deadline is the day after the fixed date, so this hold is still alive when it is
    // cancelled.
    const int annae = foglalas(t, anna, kCim, 0, "2026-05-15 10:00", "F", v, "2026-05-21");
    const int belae = varakozo ? foglalas(t, bela, kCim, 0, "2026-05-16 10:00", "V") : 0;
    // Expired, and on another title, so it plays no part in the queue for the title under test.
    const int cilie = foglalas(t, cili, "Másik film", 0, "2026-05-01 10:00", "E", masik, "2026-05-05", "2026-05-06 10:00");
    const QMap<QString, int> kulcsok{{"Kovács Anna", annae}, {"Nagy Béla", belae}, {"Szabó Cecília", cilie}};

    Tfrm_Foglalasok f;
    // A closed hold is missing from the list the window opens with; the filter has to be switched
    // before its row can be found.
    if (kie == "Szabó Cecília")
        f.szur(FoglalasSzuro::Lejart);
    QVERIFY(f.nyit(nullptr));
    const int sor = sorNevvel(*f.Qry, kie);
    QVERIFY(sor >= 0);
    // The cancel action works on the grid's current row, so this must come before the trigger.
    f.DBGrid1->setCurrentIndex(f.Qry->index(sor, o::VideoNev));
    // Must exist before the action runs: it records the messages and gives the queued answer. In
    // the "lejárt" row that answer stays unused, because nothing is asked.
    teszt::UzenetFelvevo u;
    u.valaszok << igen;
    f.aLemond->trigger();
    QCOMPARE(u.szovegek(), uzenetek);

    // Reads state and copy from the database, not from the list, so it shows what was really
    // saved. A hold without a copy reads as "V/0".
    auto allapot = [&t](int kulcs) {
        return t.ertek(QString("SELECT allapot || '/' || COALESCE(video, 0) FROM foglalas WHERE foglalas = %1").arg(kulcs))
            .toString();
    };
    // Puts the real copy key in place of the 1 from the data row, so "L/1" becomes "L/" and the
    // key of the copy.
    QCOMPARE(allapot(annae), annaAllapot.replace("/1", "/" + QString::number(v)));
    // Saying yes is not enough: the expired hold is refused whatever the answer.
    const bool lemondva = igen && kie != "Szabó Cecília";
    const int kulcs = kulcsok.value(kie);
    if (kulcs != annae)
        QCOMPARE(allapot(kulcs).left(1), QString(lemondva ? "L" : kie == "Szabó Cecília" ? "E" : "V"));
    // The closing time is the moment of the cancel.
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM foglalas WHERE allapot = 'L' AND dat_lezar = '2026-05-20' "
                             "AND ido_lezar = '18:30:00'"))
                 .toInt(),
             lemondva ? 1 : 0);
    // The next in the queue gets the very copy that Anna's hold gave up.
    if (varakozo && kie == "Kovács Anna" && igen)
        QCOMPARE(allapot(belae), QString("F/%1").arg(v));
    // The list shows what is left.
    QCOMPARE(sorNevvel(*f.Qry, kie) >= 0, !lemondva);
}

void TstFoglalasok::expiryCommandReports()
{
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    const int anna = ugyfel(t, 1, "Kovács Anna");
    const int bela = ugyfel(t, 2, "Nagy Béla");
    const int cili = ugyfel(t, 3, "Szabó Cecília");
    const int denes = ugyfel(t, 4, "Tóth Dénes");
    telefon(t, bela, "62 555 333", "30 555 444");
    const int v1 = video(t, 1, kCim);
    const int v2 = video(t, 2, "Másik film");
    const int v3 = video(t, 3, "Harmadik");
    // Two days past its deadline, with Béla waiting for the same title: the copy must go on to
    // him.
    foglalas(t, anna, kCim, 0, "2026-05-10 10:00", "F", v1, "2026-05-18");
    const int belae = foglalas(t, bela, kCim, 1, "2026-05-11 10:00", "V");
    // Expired as well, but nobody waits for this title, so its copy goes back to the shelf.
    foglalas(t, cili, "Másik film", 0, "2026-05-10 10:00", "F", v2, "2026-05-19");
    foglalas(t, denes, "Harmadik", 0, "2026-05-10 10:00", "F", v3, "2026-05-20"); // today is still his

    teszt::OraRogzit ora(kMost);
    teszt::UzenetFelvevo u;
    Tfrm_Foglalasok f;
    QVERIFY(f.nyit(nullptr));
    f.aLejartak->trigger();
    // One message carries the whole report: first the copies newly set aside, then the expired
    // holds with what becomes of each copy, and last the question about the slip. Dénes is not in
    // it, as his deadline is today.
    QCOMPARE(u.szovegek(), QStringList{"Tegye félre foglalásra:\n\n"
                                       "00001 A keresztapa\n"
                                       "Nagy Béla – telefon: 62 555 333, mobil: 30 555 444\n"
                                       "Átvételi határidő: 2026.05.23\n"
                                       "\n"
                                       "Lejárt foglalások (nem vitték el határidőre):\n"
                                       "\n"
                                       "00001 A keresztapa – Kovács Anna, átvételi határidő: 2026.05.18\n"
                                       "A tétel (00001) a következő foglalásé, lásd fent.\n"
                                       "\n"
                                       "00002 Másik film – Szabó Cecília, átvételi határidő: 2026.05.19\n"
                                       "A tétel visszakerül a polcra.\n"
                                       "\n"
                                       "Nyomtasson cédulát a félretett tételhez?"});
    QCOMPARE(u.uzenetek.first().tipus, seged::UzenetTipus::Kerdes);
    QCOMPARE(t.ertek(QString("SELECT allapot FROM foglalas WHERE foglalas = %1").arg(belae)).toString(), QString("F"));

    // The list then shows the expired holds and when they expired.
    QCOMPARE(f.cbSzuro->currentText(), QString("Lejárt"));
    // The command has switched the filter itself. Both rows carry the fixed moment as closing
    // time, while the deadline keeps its old date.
    QCOMPARE(sorok(*f.Qry),
             (QStringList{"lejárt||A keresztapa|bármelyik|Kovács Anna|||2026.05.10 10:00|pult1|00001|2026.05.18|"
                          "2026.05.20 18:30",
                          "lejárt||Másik film|bármelyik|Szabó Cecília|||2026.05.10 10:00|pult1|00002|2026.05.19|"
                          "2026.05.20 18:30"}));
    QVERIFY(!f.DBGrid1->isColumnHidden(o::DatLezar));

    // Nothing left to expire: said so.
    u.uzenetek.clear();
    // The two expired holds are closed by now and Dénes still has today, so a second run finds
    // nothing.
    f.aLejartak->trigger();
    QCOMPARE(u.szovegek(), QStringList{"Nincs lejárt félretett foglalás."});
}

void TstFoglalasok::printAndExport()
{
    teszt::TesztAdatbazis t;
    listaFixture(t);
    teszt::UzenetFelvevo u;
    Tfrm_Foglalasok f;
    QVERIFY(f.nyit(nullptr));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the window
        f.grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/foglalasok.png"));

    // Catches the preview, so the pages can be examined as data.
    reports::NyomtatoFelvevo ny;
    f.aNyomtatKep->trigger();
    QCOMPARE(ny.elonezett.size(), 1);
    // A list of separate texts: contains() below wants a whole entry to match, not a part of one.
    const QStringList sz = ny.elonezett[0].oldalak[0].szovegek();
    for (const char* s : {"Foglalások", "Mind nyitott", "Kovács Anna", "62 555 111", "Ábel", "bármelyik", "00007"})
        QVERIFY2(sz.contains(QString::fromUtf8(s)), qPrintable(sz.join("|")));
    QTemporaryDir tmp;
    const QString pdf = qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")
                            ? qEnvironmentVariable("KAZETOR_PDF_MAPPA") + "/foglalasok.pdf"
                            : tmp.filePath("foglalasok.pdf");
    QString hiba;
    QVERIFY2(reports::pdfbe(ny.elonezett[0], pdf, &hiba), qPrintable(hiba));
    // Every PDF begins with these bytes; the marker olvas() gives for an unreadable file fails
    // here too.
    QVERIFY(olvas(pdf).startsWith("%PDF"));

    // The export writes the list as filtered, each value as stored.
    f.szur(FoglalasSzuro::Varakozo);
    const QString fajl = tmp.filePath("foglalasok.csv");
    QString ajanlott;
    // Set up before the export is triggered, because the dialog is modal and has to be operated
    // while the trigger is still running. A failed QVERIFY inside leaves just this lambda, not the
    // test.
    teszt::modalisan([&](QWidget* w) {
        auto* d = qobject_cast<csv::Tfrm_Hatarolt*>(w);
        QVERIFY(d);
        ajanlott = d->Edit1->text();
        d->Edit1->setText(fajl);
        d->Idezo->button(2)->setChecked(true); // no quotes
        // Created before the click, so a signal sent at once is not missed.
        QSignalSpy vege(d, &csv::Tfrm_Hatarolt::exportVege);
        d->Button1->click();
        // An export that has already ended has sent its signal, and waiting for another would run
        // into the timeout.
        if (d->fut())
            QVERIFY(vege.wait(20000));
        d->Button2->click();
    });
    f.aExcelbe->trigger();
    QCOMPARE(ajanlott, QString("foglalasok.csv"));
    const QStringList l = data::cp1250::decode(olvas(fajl)).split("\r\n");
    QCOMPARE(l.size(), 5); // header, three holds, the last line's end
    // Columns without a caption appear under their field name, and each line ends with a
    // separator.
    QCOMPARE(l[0], QString("foglalas;allapot;állapot;sorszám;film;hordozó;ügyfél;telefon;mobil;foglalva;ido_foglal;"
                           "rögzítette;kód;határidő;lejárt;ido_lezar;megjegyzés;video;"));
    QVERIFY2(l[1].contains(";V;várakozik;1;Alma;VHS;Kovács Anna;62 555 111;30 555 222;"), qPrintable(l[1]));
    // Three semicolons after the name: the one closing it, then one for each empty phone field.
    QVERIFY2(l[3].contains(";V;várakozik;2;Alma;DVD;Szabó Cecília;;;"), qPrintable(l[3]));
}

void TstFoglalasok::followsAnotherCounter()
{
    // Another counter places a hold that sorts first: the open list shows
    // it at once and keeps the operator on the hold he stood on.
    teszt::TesztAdatbazis t;
    listaFixture(t);
    teszt::UzenetFelvevo u;
    Tfrm_Foglalasok f;
    QVERIFY(f.nyit(nullptr));
    f.show();
    // Of the four open holds, row 2 is Béla's for "Alma", after "Ábel" and Anna's.
    seged::sorraAll(f.DBGrid1, 2);
    // The key is remembered rather than the row number, because the new hold on top pushes this
    // one from row 2 to row 3.
    const int allt = f.Qry->ertek(2, o::Foglalas).toInt();
    QString hiba;
    // A second, named connection to the same database plays the other counter.
    QVERIFY2(data::megnyit(t.kapcsolat(), &hiba, "masik_pult"), qPrintable(hiba));
    {
        // The inner block makes the connection handle, the transaction and the query go away
        // before the connection is closed below; Qt wants no handle in use when a connection is
        // removed.
        QSqlDatabase d = QSqlDatabase::database("masik_pult", false);
        data::Tranzakcio tr(d);
        QVERIFY2(tr.ok(), qPrintable(tr.hiba()));
        QSqlQuery q(d);
        QVERIFY2(q.exec("INSERT INTO foglalas (ugyfel, video_nev, dat_foglal, ido_foglal, allapot, video) "
                        "SELECT ugyfel, 'Aba', '2026-05-19', '10:00:00', 'V', 0 FROM ugyfel WHERE azon = 4"),
                 qPrintable(q.lastError().text()));
        // The window reads through another connection, so it can see the new hold only after the
        // commit.
        QVERIFY2(tr.commit(), qPrintable(tr.hiba()));
    }
    data::bezar("masik_pult");
    // Keeps the event loop running until the window has refreshed by itself, four holds plus the
    // new one; the test does not ask for a reload.
    QTRY_COMPARE_WITH_TIMEOUT(f.Qry->rowCount(), 5, 20000);
    QCOMPARE(f.Qry->ertek(0, o::VideoNev).toString(), QString("Aba"));
    QCOMPARE(f.Qry->ertek(seged::aktualisSor(f.DBGrid1), o::Foglalas).toInt(), allt);
    // The refresh must happen silently, without a message to the operator.
    QVERIFY(u.uzenetek.isEmpty());
}

// Creates the application object the widgets need. The include below brings in the moc code for
// the class, which is needed because it is declared in a .cpp file.
QTEST_MAIN(TstFoglalasok)
#include "tst_foglalasok.moc"
