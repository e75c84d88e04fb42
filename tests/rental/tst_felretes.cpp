// What the counter sees of holds: the take-back telling the operator which
// copies to put aside for whom (and which set-aside holds expired), the
// shelf slip, and the customer's alert strip.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "reports/Nyomtato.h"
#include "rental/Foglalas.h"
#include "rental/Kolcsonzes.h"
#include "rental/UgyfelFigyelmeztetes.h"
#include "rental/VisszaVesz.h"
#include "seged/Ora.h"

#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::rental;

namespace {

const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));
const QDateTime kKorabban(QDate(2026, 5, 10), QTime(9, 0, 0));

// The shop of every test: Nagy Béla has 00123 and 00124 out, 00200 is in;
// Kiss Anna has both phones, Tóth Ede none.
struct Bolt {
    int nagy = 0, kiss = 0, toth = 0;
    int csillagok = 0, amelie = 0, matrix = 0;

    explicit Bolt(const teszt::TesztAdatbazis& t)
    {
        teszt::arak(t);
        nagy = teszt::ugyfel(t, 1, "Nagy Béla");
        kiss = teszt::ugyfel(t, 2, "Kiss Anna", "2026-12-31");
        toth = teszt::ugyfel(t, 3, "Tóth Ede");
        t.exec("UPDATE ugyfel SET telefon = '06-1-234-5678', mobil = '06-30-123-4567' WHERE ugyfel = ?", {kiss});
        csillagok = teszt::video(t, 123, "Csillagok háborúja");
        amelie = teszt::video(t, 124, "Amélie");
        matrix = teszt::video(t, 200, "Mátrix");
        for (int v : {csillagok, amelie})
            t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 7, dat_kiadva = '2026-05-19', "
                   "ido_kiadva = '10:00:00', dat_visszakell = '2026-05-21', ido_visszakell = '10:00:00' "
                   "WHERE video = ?",
                   {nagy, v});
    }

    // A hold placed ten days ago; set aside at once on `felrete` (a copy in the shop).
    void foglal(int ugyfel, const QString& cim, int felrete = 0) const
    {
        teszt::OraRogzit o(kKorabban);
        int kulcs = 0;
        QString hiba;
        QVERIFY2(rental::foglal({ugyfel, cim, 0, {}}, &kulcs, nullptr, &hiba), qPrintable(hiba));
        if (felrete)
            QVERIFY2(felreteszMost(kulcs, felrete, 3, nullptr, &hiba), qPrintable(hiba));
    }
};

const QString kKissBlokk = "Kiss Anna – telefon: 06-1-234-5678, mobil: 06-30-123-4567\n"
                           "Átvételi határidő: 2026.05.23";

} // namespace

class TstFelretes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void takeBackTellsWhatToPutAside_data();
    void takeBackTellsWhatToPutAside();
    void alertStripShowsSetAsideHolds_data();
    void alertStripShowsSetAsideHolds();
};

void TstFelretes::init()
{
    teszt::boltModosit([](data::BoltBeallitas& b) {
        b.foglalasnap = 3;
        b.elorefizet = true;
    });
}

void TstFelretes::takeBackTellsWhatToPutAside_data()
{
    // Holds before the take-back: "KC" Kiss Anna waits for Csillagok háborúja,
    // "TA" Tóth Ede for Amélie, "TM" Tóth Ede's Mátrix set aside (deadline
    // 05.13, expired by now), "KM" Kiss Anna waits for Mátrix.
    QTest::addColumn<QStringList>("foglalasok");
    QTest::addColumn<bool>("nyomtat"); // the answer to the slip question
    QTest::addColumn<int>("tipus");    // the box shown; -1: none
    QTest::addColumn<QString>("uzenet");
    const int kerdes = int(seged::UzenetTipus::Kerdes), info = int(seged::UzenetTipus::Info);
    const QString egyKerdes = "\n\nNyomtasson cédulát a félretett tételhez?";
    const QString tobbKerdes = "\n\nNyomtasson cédulát a félretett tételekhez?";
    const QString lejartFej = "Lejárt foglalások (nem vitték el határidőre):\n\n"
                              "00200 Mátrix – Tóth Ede, átvételi határidő: 2026.05.13\n";

    QTest::newRow("no hold: no box") << QStringList() << false << -1 << QString();
    QTest::newRow("one copy set aside")
        << QStringList{"KC"} << false << kerdes
        << "Tegye félre foglalásra:\n\n00123 Csillagok háborúja\n" + kKissBlokk + egyKerdes;
    QTest::newRow("two copies, slip printed")
        << QStringList{"KC", "TA"} << true << kerdes
        << "Tegye félre foglalásra:\n\n00123 Csillagok háborúja\n" + kKissBlokk
               + "\n\n00124 Amélie\nTóth Ede – nincs megadott telefonszám\nÁtvételi határidő: 2026.05.23"
               + tobbKerdes;
    QTest::newRow("expired, copy back to the shelf")
        << QStringList{"TM"} << false << info << lejartFej + "A tétel visszakerül a polcra.";
    QTest::newRow("expired, copy to the next hold")
        << QStringList{"TM", "KM"} << false << kerdes
        << "Tegye félre foglalásra:\n\n00200 Mátrix\n" + kKissBlokk + "\n\n" + lejartFej
               + "A tétel (00200) a következő foglalásé, lásd fent." + egyKerdes;
}

void TstFelretes::takeBackTellsWhatToPutAside()
{
    QFETCH(QStringList, foglalasok);
    QFETCH(bool, nyomtat);
    QFETCH(int, tipus);
    QFETCH(QString, uzenet);
    teszt::TesztAdatbazis t;
    Bolt b(t);
    for (const QString& f : foglalasok) {
        const int ki = f[0] == 'K' ? b.kiss : b.toth;
        if (f == "KC")
            b.foglal(ki, "Csillagok háborúja");
        else if (f == "TA")
            b.foglal(ki, "Amélie");
        else
            b.foglal(ki, "Mátrix", f == "TM" ? b.matrix : 0);
    }

    teszt::OraRogzit ora(kMost);
    teszt::UzenetFelvevo u;
    u.valaszok = {nyomtat};
    reports::NyomtatoFelvevo ny;
    Tfrm_VisszaVesz d(b.nagy, "Nagy Béla");
    QString hiba;
    QVERIFY2(d.betolt(&hiba), qPrintable(hiba));
    d.frissit();
    d.aElfogadExecute();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 0);

    if (tipus < 0) {
        QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('|')));
    } else {
        QCOMPARE(u.uzenetek.size(), 1);
        QCOMPARE(int(u.uzenetek[0].tipus), tipus);
        QCOMPARE(u.uzenetek[0].szoveg, uzenet);
    }
    QCOMPARE(ny.nyomtatott.size(), nyomtat ? 1 : 0);
    if (!nyomtat)
        return;
    // The shelf slip: per copy the customer, the phones, the copy and the deadline.
    const reports::Dokumentum& doc = ny.nyomtatott[0];
    QCOMPARE(doc.cim, QString("Félretett foglalás"));
    QCOMPARE(doc.oldalak.size(), 1);
    const QStringList szovegek = doc.oldalak[0].szovegek();
    for (const QString& s : {"Kiss Anna", "telefon: 06-1-234-5678, mobil: 06-30-123-4567", "00123 Csillagok háborúja",
                             "Tóth Ede", "nincs megadott telefonszám", "00124 Amélie"})
        QVERIFY2(szovegek.contains(s), qPrintable(s + " not in " + szovegek.join('|')));
    QCOMPARE(szovegek.count("2026.05.23"), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cedula.pdf");
    QVERIFY2(reports::pdfbe(doc, pdf, &hiba), qPrintable(hiba));
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TstFelretes::alertStripShowsSetAsideHolds_data()
{
    // Whose holds: "KC" Kiss Anna's Csillagok háborúja set aside (deadline
    // 05.13), "KM" her Mátrix set aside on 05.10 too, "KA" her waiting hold for
    // Amélie, "TC" Tóth Ede's Csillagok set aside.
    QTest::addColumn<QStringList>("foglalasok");
    QTest::addColumn<bool>("kintVan"); // Kiss Anna has an item out
    QTest::addColumn<QString>("szoveg");
    QTest::newRow("set aside") << QStringList{"KM"} << false
                               << QString("Félretett foglalás: 00200 Mátrix, átvételi határidő: 2026.05.13");
    QTest::newRow("waiting only") << QStringList{"KA"} << false << QString();
    QTest::newRow("another customer's") << QStringList{"TC"} << false << QString();
    QTest::newRow("after the items out, each copy")
        << QStringList{"KM", "KC", "KA"} << true
        << QString("Kint lévő tételek: 1 db\n"
                   "Félretett foglalás: 00200 Mátrix, átvételi határidő: 2026.05.13\n"
                   "Félretett foglalás: 00123 Csillagok háborúja, átvételi határidő: 2026.05.13");
}

void TstFelretes::alertStripShowsSetAsideHolds()
{
    QFETCH(QStringList, foglalasok);
    QFETCH(bool, kintVan);
    QFETCH(QString, szoveg);
    teszt::TesztAdatbazis t;
    Bolt b(t);
    // Both copies back in the shop; Amélie stays out (at Nagy Béla or, here, Kiss Anna).
    t.exec("UPDATE video SET kint = 'N', ugyfel = 0, kolcsid = 0 WHERE video = ?", {b.csillagok});
    if (kintVan)
        t.exec("UPDATE video SET ugyfel = ?, dat_visszakell = '2026-05-30' WHERE video = ?", {b.kiss, b.amelie});
    for (const QString& f : foglalasok) {
        if (f == "KM")
            b.foglal(b.kiss, "Mátrix", b.matrix);
        else if (f == "KC")
            b.foglal(b.kiss, "Csillagok háborúja", b.csillagok);
        else if (f == "KA")
            b.foglal(b.kiss, "Amélie");
        else
            b.foglal(b.toth, "Csillagok háborúja", b.csillagok);
    }

    UgyfelFigyelmeztetes f;
    QString hiba;
    QVERIFY2(UgyfelFigyelmeztetes::olvas(b.kiss, kMost, &f, &hiba), qPrintable(hiba));
    QCOMPARE(f.szoveg(), szoveg);
    QCOMPARE(f.figyelmeztet(), false); // a kept copy is news, not a warning

    Tfrm_Kolcsonzes d(b.kiss, 5, 1, 24, "Kiss Anna");
    QVERIFY2(d.figyelmeztetesMutat(kMost, &hiba), qPrintable(hiba));
    QCOMPARE(d.lblFigyelmeztetes->text(), szoveg);
    QCOMPARE(d.lblFigyelmeztetes->isHidden(), szoveg.isEmpty());
}

QTEST_MAIN(TstFelretes)
#include "tst_felretes.moc"
