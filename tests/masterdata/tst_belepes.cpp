// The login check without its dialog: exact name and password, the rights
// it hands back, the one-time clear-text password, and the failures that
// come with a message to show.
#include "common/Teszt.h"
#include "data/Beall.h"
#include "data/Jelszo.h"
#include "masterdata/Belepes.h"

#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::masterdata;

namespace {

const QString kErvenytelen = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

void felhasznalo(const teszt::TesztAdatbazis& db, const QString& nev, const QString& tarolt, const QString& jogok)
{
    db.exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt) "
            "VALUES (?, ?, ?, ?, ?)",
            {nev, "Teljes " + nev, tarolt, jogok.left(1), jogok.mid(1, 1)});
}

QString tarolt(const teszt::TesztAdatbazis& db, const QString& nev)
{
    return db.ertek(QStringLiteral("SELECT jelszo FROM felhasznalo WHERE felhasznalo = '%1'").arg(nev)).toString();
}

} // namespace

class TstBelepes : public QObject {
    Q_OBJECT
private slots:
    void ellenorzes_data();
    void ellenorzes();
    void tisztaSzovegEgyszer();
};

void TstBelepes::ellenorzes_data()
{
    QTest::addColumn<QStringList>("elokeszites");
    QTest::addColumn<QString>("tilt");    // when a write is refused (teszt::tiltas); empty: never
    QTest::addColumn<QString>("nev");
    QTest::addColumn<QString>("jelszo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("jogok");   // rendszergazda, torzsszerkeszt as I/N
    QTest::addColumn<QString>("uzenet");  // how the message begins; empty: none
    // "Hiba: " followed by the engine's text, which holds what follows it here.
    QTest::newRow("csak törzsadat") << QStringList() << "" << "Pista" << "Jelszo1" << true << "NI" << "";
    QTest::newRow("mindkét jog") << QStringList() << "" << "Admin" << "A" << true << "II" << "";
    QTest::newRow("csak I ad jogot") << QStringList() << "" << "Kis" << "k" << true << "NN" << "";
    QTest::newRow("név más betűmérettel") << QStringList() << "" << "pista" << "Jelszo1" << false << "NN" << kErvenytelen;
    QTest::newRow("jelszó más betűmérettel") << QStringList() << "" << "Pista" << "jelszo1" << false << "NN"
                                             << kErvenytelen;
    QTest::newRow("ismeretlen") << QStringList() << "" << "Jóska" << "Jelszo1" << false << "NN" << kErvenytelen;
    QTest::newRow("üres") << QStringList() << "" << "" << "" << false << "NN" << kErvenytelen;
    // The hash of a clear-text password cannot be stored: in, with the reason.
    QTest::newRow("az új hash nem írható")
        << QStringList() << "BEFORE UPDATE ON felhasznalo" << "Régi" << "Abc" << true << "IN" << "Hiba: tilos";
    QTest::newRow("a tábla nem olvasható") << QStringList{"DROP TABLE felhasznalo"} << "" << "Pista" << "Jelszo1" << false
                                            << "NN" << "Hiba: ";
}

void TstBelepes::ellenorzes()
{
    QFETCH(QStringList, elokeszites);
    QFETCH(QString, tilt);
    QFETCH(QString, nev);
    QFETCH(QString, jelszo);
    QFETCH(bool, ok);
    QFETCH(QString, jogok);
    QFETCH(QString, uzenet);
    teszt::TesztAdatbazis db;
    QVERIFY(db.ok());
    felhasznalo(db, "Pista", data::jelszo::hash("Jelszo1"), "NI");
    felhasznalo(db, "Admin", data::jelszo::hash("A"), "II");
    felhasznalo(db, "Kis", data::jelszo::hash("k"), "in");
    felhasznalo(db, "Régi", "Abc", "IN");
    for (const QString& s : elokeszites)
        QVERIFY(db.exec(s));
    if (!tilt.isEmpty())
        teszt::tiltas(db, "tilt", tilt, "tilos");

    const BelepesEredmeny e = belepes(nev, jelszo);
    QCOMPARE(e.ok, ok);
    QCOMPARE(QString(e.rendszergazda ? "I" : "N") + (e.torzsszerkeszt ? "I" : "N"), jogok);
    QCOMPARE(e.felhasznaloNev, ok ? "Teljes " + nev : QString());
    if (uzenet.startsWith("Hiba: "))
        QVERIFY2(e.uzenet.startsWith("Hiba: ") && e.uzenet.contains(uzenet.mid(6)), qPrintable(e.uzenet));
    else
        QVERIFY2(uzenet.isEmpty() ? e.uzenet.isEmpty() : e.uzenet.startsWith(uzenet), qPrintable(e.uzenet));

    data::Munkamenet elozo;
    elozo.felhasznalo_nev = "előző";
    data::munkamenetBeallit(elozo);
    e.alkalmaz();
    const data::Munkamenet& b = data::munkamenet();
    QCOMPARE(QString(b.rendszergazda ? "I" : "N") + (b.torzsszerkeszt ? "I" : "N"), jogok);
    QCOMPARE(b.felhasznalo_nev, e.felhasznaloNev);
}

// A password an older database kept as typed works once exactly as typed,
// and is a hash from then on; the stored hash typed as the password is no
// way in.
void TstBelepes::tisztaSzovegEgyszer()
{
    teszt::TesztAdatbazis db;
    QVERIFY(db.ok());
    felhasznalo(db, "Régi", "Abc", "IN");
    QCOMPARE(belepes("Régi", "abc").uzenet, kErvenytelen);
    QCOMPARE(tarolt(db, "Régi"), QString("Abc"));
    const BelepesEredmeny e = belepes("Régi", "Abc");
    QVERIFY(e.ok);
    QVERIFY(e.uzenet.isEmpty());
    const QString hash = tarolt(db, "Régi");
    QVERIFY(data::jelszo::isHash(hash));
    QVERIFY(data::jelszo::verify(hash, "Abc"));
    QVERIFY(belepes("Régi", "Abc").ok);
    QVERIFY(!belepes("Régi", hash).ok);
    QCOMPARE(tarolt(db, "Régi"), hash);
}

QTEST_MAIN(TstBelepes)
#include "tst_belepes.moc"
