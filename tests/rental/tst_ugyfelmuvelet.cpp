// The customer delete without its window: refused while the customer has
// items out, also when another counter rents to the customer meanwhile.
#include "common/Teszt.h"
#include "rental/UgyfelMuvelet.h"

#include <QTest>

using namespace kz;
using namespace kz::rental;

class TstUgyfelMuvelet : public QObject {
    Q_OBJECT
private slots:
    void deleteCustomer_data();
    void deleteCustomer();
    void deleteSeesRentalMeanwhile();
};

void TstUgyfelMuvelet::deleteCustomer_data()
{
    QTest::addColumn<int>("kint"); // items out to the customer
    QTest::addColumn<QString>("elutasitas"); // empty: deleted
    const QString lead = "Az ügyfél nem törölhető, mert tételek vannak nála kölcsönben.\n"
                         "Ügyfél: 00002 Kiss Anna\nNála lévő tételek:\n";
    const QString vege = "\nElőbb vegye vissza a tételeket.";
    QTest::newRow("nothing out") << 0 << "";
    QTest::newRow("two items out") << 2 << lead + "00001 Film 1\n00002 Film 2" + vege;
    QStringList tiz;
    for (int i = 1; i <= 10; ++i)
        tiz << QString("%1 Film %2").arg(i, 5, 10, QChar('0')).arg(i);
    // The list stops at ten lines, so the message box stays on the screen.
    QTest::newRow("twelve items out") << 12 << lead + tiz.join('\n') + "\n… és még 2 tétel" + vege;
}

void TstUgyfelMuvelet::deleteCustomer()
{
    QFETCH(int, kint);
    QFETCH(QString, elutasitas);
    teszt::TesztAdatbazis t;
    const int anna = teszt::ugyfel(t, 2, "Kiss Anna");
    const int bela = teszt::ugyfel(t, 3, "Nagy Béla");
    for (int i = 1; i <= kint; ++i)
        t.exec("UPDATE video SET kint = 'I', ugyfel = ? WHERE video = ?", {anna, teszt::video(t, i)});
    // Another customer's item out and a returned one of hers do not count.
    t.exec("UPDATE video SET kint = 'I', ugyfel = ? WHERE video = ?", {bela, teszt::video(t, 50)});
    const int vissza = teszt::video(t, 51);
    t.exec("UPDATE video SET ugyfel = ? WHERE video = ?", {anna, vissza});
    t.exec("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, '2024-01-01')", {anna, vissza});
    QString hiba;
    QCOMPARE(ugyfelTorol(anna, &hiba), elutasitas.isEmpty());
    QCOMPARE(hiba, elutasitas);
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM ugyfel WHERE ugyfel = %1").arg(anna)).toInt(),
             elutasitas.isEmpty() ? 0 : 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel").toInt(), elutasitas.isEmpty() ? 1 : 2);
    // Items and history stay as they were.
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM video WHERE kint = 'I' AND ugyfel = %1").arg(anna)).toInt(), kint);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 1);
}

void TstUgyfelMuvelet::deleteSeesRentalMeanwhile()
{
    teszt::TesztAdatbazis t;
    const int anna = teszt::ugyfel(t, 2, "Kiss Anna");
    const int v = teszt::video(t, 5, "Cápa");
    // Another counter rents to her while this one deletes her: the delete
    // waits for that rental and refuses, it leaves no tape out to nobody.
    teszt::MasikPultKiad masikPult(t, v, anna);
    QVERIFY(masikPult.ok());
    QString hiba;
    QVERIFY(!ugyfelTorol(anna, &hiba));
    QVERIFY2(hiba.contains("Nála lévő tételek:\n00005 Cápa\n"), qPrintable(hiba));
    QCOMPARE(masikPult.vege(), 0);
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM ugyfel WHERE ugyfel = %1").arg(anna)).toInt(), 1);
}

QTEST_MAIN(TstUgyfelMuvelet)
#include "tst_ugyfelmuvelet.moc"
