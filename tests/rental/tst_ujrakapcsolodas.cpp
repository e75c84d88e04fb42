// The rental desk's writes when the line to the server breaks at their
// COMMIT: the counter asks the server afterwards and tells the operator the
// truth, so a take-back that reached the database is not done twice and a
// rental that did not is not taken for done.
#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kz;
using namespace kz::rental;

class TstUjrakapcsolodas : public QObject {
    Q_OBJECT
private slots:
    // A notice left over from the test before is not this test's.
    void init() { QCoreApplication::sendPostedEvents(); }
    void cleanup() { data::Tranzakcio::valaszHorog() = nullptr; }
    void takeBackWhoseAnswerWasLostIsDoneOnce();
    void rentalCutOffBeforeCommitIsRefusedAndCanBeRepeated();
};

void TstUjrakapcsolodas::takeBackWhoseAnswerWasLostIsDoneOnce()
{
    KZ_CSAK_PG();
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    const int ugyfel = teszt::ugyfel(t, 1, QStringLiteral("Kiss Anna"));
    const int v1 = teszt::video(t, 5);
    const int v2 = teszt::video(t, 6);
    QString hiba;
    KolcsonzesMuvelet k(ugyfel, 0, 1, 24);
    QVERIFY2(k.kezd(v1, &hiba) && k.hozzaad(v2, &hiba) && k.elfogad(false, &hiba), qPrintable(hiba));

    QSignalSpy jelzes(&data::Helyreallitas::egy(), &data::Helyreallitas::helyreallt);
    VisszavetelMuvelet v(ugyfel);
    QVERIFY2(v.betolt(&hiba), qPrintable(hiba));
    QCOMPARE(v.tetelek().size(), 2);
    data::Tranzakcio::valaszHorog() = [&t](QSqlDatabase& d) {
        teszt::munkamenetVege(t, d);
        return false;
    };
    QVERIFY2(v.elfogad(false, &hiba), qPrintable(hiba));
    data::Tranzakcio::valaszHorog() = nullptr;
    QTRY_COMPARE(jelzes.size(), 1);
    QVERIFY(jelzes.at(0).at(1).toString().endsWith("a művelet rögzítve."));
    // Booked once: both items back, one cash row with their total.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
    QCOMPARE(t.ertek("SELECT osszeg FROM cassa").toDouble(), 1000.0);
}

void TstUjrakapcsolodas::rentalCutOffBeforeCommitIsRefusedAndCanBeRepeated()
{
    KZ_CSAK_PG();
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    const int ugyfel = teszt::ugyfel(t, 1, QStringLiteral("Kiss Anna"));
    const int v1 = teszt::video(t, 5);
    QString hiba;
    KolcsonzesMuvelet k(ugyfel, 0, 1, 24);
    QVERIFY2(k.kezd(v1, &hiba), qPrintable(hiba));
    // The session ends after the items are written, before the COMMIT.
    KolcsonzesMuvelet::elfogadHorog() = [&t](int) { teszt::munkamenetVege(t, QSqlDatabase::database(data::kKapcsolat, false)); };
    QVERIFY(!k.elfogad(true, &hiba));
    KolcsonzesMuvelet::elfogadHorog() = nullptr;
    QVERIFY2(hiba.contains(data::kMegszakadt) || hiba.contains("a művelet nem rögzült"), qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 0);
    // The operator accepts again: the connection is back and the rental goes through.
    QVERIFY2(k.elfogad(true, &hiba), qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
}

QTEST_MAIN(TstUjrakapcsolodas)
#include "tst_ujrakapcsolodas.moc"
