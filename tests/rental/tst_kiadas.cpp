// Renting out the register's item without the main window: the refusals
// before anything is written, the choosers asked in their order, and the
// first item's write; the take-back's look at the item.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "rental/Kiadas.h"
#include "rental/KolcsonzesMuvelet.h"

#include <QTest>

using namespace kz;
using namespace kz::rental;

namespace {

const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));

// kint/kolcsid/ugyfel/fiztip of an item.
QString jelek(teszt::TesztAdatbazis& t, int video)
{
    return t
        .ertek(QString("SELECT kint || '/' || COALESCE(kolcsid, 0) || '/' || COALESCE(ugyfel, 0) || '/' || "
                       "COALESCE(CAST(fiztip AS TEXT), '-') FROM video WHERE video = %1")
                   .arg(video))
        .toString();
}

} // namespace

class TstKiadas : public QObject {
    Q_OBJECT
private slots:
    void rentingOut_data();
    void rentingOut();
    void takeBackLook();
};

void TstKiadas::rentingOut_data()
{
    QTest::addColumn<QString>("tetel");     // "bent", "kint", "masikPult", "tiltott" (its write refused)
    QTest::addColumn<QString>("dijfizetve"); // the customer's paid-until day
    QTest::addColumn<bool>("lejartTilt");
    QTest::addColumn<bool>("ugyfelValaszt"); // false: the customer chooser declined
    QTest::addColumn<bool>("fiztipValaszt"); // false: the rental kind chooser declined
    QTest::addColumn<int>("eredmeny");
    QTest::addColumn<QString>("valasztok"); // the choosers asked, in order
    QTest::addColumn<QString>("hiba");

    const QString elso = "2026-12-31", lejart = "2026-01-01";
    QTest::newRow("rented") << "bent" << elso << true << true << true << int(Kiadas::Indult) << "UF" << "";
    QTest::newRow("item out") << "kint" << elso << false << true << true << int(Kiadas::Elutasitva) << ""
                              << "Ez a tétel már kölcsönözve lett";
    QTest::newRow("item in another counter's open rental")
        << "masikPult" << elso << false << true << true << int(Kiadas::Elutasitva) << ""
        << "Ez a tétel egy másik pult nyitott kölcsönzésében van.";
    QTest::newRow("expired member refused") << "bent" << lejart << true << true << true << int(Kiadas::Elutasitva)
                                            << "U" << "Lejárt tagsággal nem kölcsönözhet";
    QTest::newRow("expired member, no refusal set")
        << "bent" << lejart << false << true << true << int(Kiadas::Indult) << "UF" << "";
    QTest::newRow("customer declined") << "bent" << elso << true << false << true << int(Kiadas::Megszakitva) << "U"
                                       << "";
    QTest::newRow("rental kind declined") << "bent" << elso << true << true << false << int(Kiadas::Megszakitva)
                                          << "UF" << "";
    QTest::newRow("first write refused") << "tiltott" << elso << false << true << true << int(Kiadas::NemIndult)
                                         << "UF" << "tiltva";
}

void TstKiadas::rentingOut()
{
    QFETCH(QString, tetel);
    QFETCH(QString, dijfizetve);
    QFETCH(bool, lejartTilt);
    QFETCH(bool, ugyfelValaszt);
    QFETCH(bool, fiztipValaszt);
    QFETCH(int, eredmeny);
    QFETCH(QString, valasztok);
    QFETCH(QString, hiba);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit ora(kMost);
    teszt::arak(t);
    const int u = teszt::ugyfel(t, 1, "Kiss Anna", dijfizetve);
    const int masik = teszt::ugyfel(t, 2, "Más");
    const int v = teszt::video(t, 1);
    if (tetel == "kint")
        t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 1 WHERE video = ?", {masik, v});
    if (tetel == "tiltott")
        teszt::tiltas(t, "kiadas_tiltva", "BEFORE UPDATE OF ugyfel ON video", "tiltva");
    // Another counter, on a connection of its own.
    const QString nev = QStringLiteral("masik");
    QString h;
    QVERIFY2(data::megnyit(t.kapcsolat(), &h, nev), qPrintable(h));
    std::unique_ptr<KolcsonzesMuvelet> masikPult;
    if (tetel == "masikPult") {
        masikPult = std::make_unique<KolcsonzesMuvelet>(masik, 0, 1, 24, QSqlDatabase::database(nev));
        QVERIFY2(masikPult->kezd(v, &h), qPrintable(h));
    }
    const QString elotte = jelek(t, v);

    QString kerdezett;
    Kiadas::Valasztok vv;
    vv.ugyfel = [&] {
        kerdezett += 'U';
        return ugyfelValaszt ? u : -1;
    };
    vv.fiztip = [&](int* orak) {
        kerdezett += 'F';
        *orak = 24;
        return fiztipValaszt ? 1 : -1;
    };
    QString uzenet;
    {
        Kiadas k(v, lejartTilt);
        QCOMPARE(int(k.futtat(vv, &uzenet)), eredmeny);
        QCOMPARE(kerdezett, valasztok);
        if (hiba.isEmpty())
            QVERIFY2(uzenet.isEmpty(), qPrintable(uzenet));
        else
            QVERIFY2(uzenet.contains(hiba), qPrintable(uzenet));
        if (eredmeny == Kiadas::Indult) {
            // The first item carries the customer, the kind and the new number.
            QCOMPARE(k.kolcsid(), 1);
            QCOMPARE(k.ugyfel(), u);
            QCOMPARE(k.fiztip(), 1);
            QCOMPARE(k.ora(), 24);
            QCOMPARE(jelek(t, v), QString("N/1/%1/1").arg(u));
            // The rental stays claimed for the rental dialog to take up.
            QVERIFY(!kiadhato(v, &h, QSqlDatabase::database(nev)));
            QCOMPARE(h, QString("Ez a tétel egy másik pult nyitott kölcsönzésében van."));
        } else {
            QCOMPARE(jelek(t, v), elotte);
        }
    }
    masikPult.reset();
    data::bezar(nev);
}

void TstKiadas::takeBackLook()
{
    teszt::TesztAdatbazis t;
    teszt::arak(t);
    const int u = teszt::ugyfel(t, 1, "Kiss Anna");
    const int bent = teszt::video(t, 1), kint = teszt::video(t, 2);
    t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 1 WHERE video = ?", {u, kint});
    int ugyfel = 0;
    QString hiba;
    QVERIFY2(visszaveheto(kint, &ugyfel, &hiba), qPrintable(hiba));
    QCOMPARE(ugyfel, u);
    QVERIFY(!visszaveheto(bent, &ugyfel, &hiba));
    QCOMPARE(hiba, QString("Ez a tétel még nincs kiadva"));
    // An item deleted meanwhile: nothing to take back, nothing to say.
    QVERIFY(!visszaveheto(9999, &ugyfel, &hiba));
    QVERIFY(hiba.isEmpty());
    // A failed read is said, not taken for an item in the shop.
    QVERIFY(!visszaveheto(kint, &ugyfel, &hiba, QSqlDatabase()));
    QVERIFY2(hiba.startsWith("Az adatbázis olvasása nem sikerült"), qPrintable(hiba));
}

QTEST_MAIN(TstKiadas)
#include "tst_kiadas.moc"
