// The maintenance commands without the tool's window: what the index
// rebuild and the version upgrade report, step by step, and what they leave
// in the database, including a table that is missing.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Schema.h"
#include "maint/IndexUjraepites.h"
#include "maint/Verziovaltas.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::maint;
using seged::UzenetTipus;

namespace {

QStringList oszlopok(const data::Kapcsolat& k, const QString& tabla)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return {hiba};
    QStringList out;
    {
        QSqlDatabase d = QSqlDatabase::database("olvas", false);
        out = data::Engine::of(d).columnNames(d, tabla);
    }
    data::bezar("olvas");
    return out;
}

QString ertek(const data::Kapcsolat& k, const QString& sql)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return hiba;
    QString out;
    {
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        out = q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text();
    }
    data::bezar("olvas");
    return out;
}

// Everything a command tells, in order; each message also says whether the
// database was still held when it came.
struct Naplo {
    QStringList sorok;
    int lepesek = 0;

    Visszajelzes visszajelzes(const data::Kapcsolat& k)
    {
        Visszajelzes v;
        v.lepesSzam = [this](int n) { sorok << QStringLiteral("lépések: %1").arg(n); };
        v.lepes = [this] { ++lepesek; };
        v.allapot = [this](const QString& s) { sorok << QStringLiteral("állapot: ") + s; };
        v.uzenet = [this, k](UzenetTipus t, const QString& s) {
            const char* nev[] = {"kérdés", "hiba", "figyelmeztetés", "info"};
            sorok << QStringLiteral("%1%2: %3")
                         .arg(QString::fromUtf8(nev[int(t)]),
                              data::hasznalatban(k) ? QStringLiteral(" (foglalt)") : QString(), s);
        };
        return v;
    }
};

const QString kFigyelmeztetes = QStringLiteral(
    "figyelmeztetés: Az indexek újraépítése nem sikerült minden táblánál; "
    "a hibák okának megszüntetése után futtassa újra.");

} // namespace

class TstKarbantartas : public QObject {
    Q_OBJECT
private slots:
    void rebuildReportsEachTable();
    void upgradeAddsMissingFields_data();
    void upgradeAddsMissingFields();
    void refusedFolderRunsNoStep();
    void stoppedRebuildEndsBetweenTables();
};

// A missing table is told at its own step while the database is held; the
// other tables are rebuilt and the outcome comes after it is let go.
void TstKarbantartas::rebuildReportsEachTable()
{
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    teszt::sqlFuttat(k, {"ALTER TABLE tipus RENAME TO tipus_regi", "DROP INDEX idx_video_azon"});

    Naplo n;
    const IndexUjraepites::Eredmeny e = IndexUjraepites(k).futtat(n.visszajelzes(k));
    QStringList vart{QStringLiteral("lépések: %1").arg(data::schema().size())};
    for (const data::Table& t : data::schema()) {
        vart << "állapot: Index készítés: " + t.name + ".DB";
        if (t.name == "tipus")
            vart << "hiba (foglalt): Ismeretlen hiba: tipus.DB\r\nA tábla hiányzik az adatbázisból.";
    }
    vart << "állapot: Tömörítés" << "állapot: Ellenőrzés" << kFigyelmeztetes;
    QCOMPARE(n.sorok, vart);
    QCOMPARE(n.lepesek, int(data::schema().size()));
    QVERIFY(e.megnyitva);
    QCOMPARE(e.hibasTablak, QStringList{"tipus"});
    QVERIFY(e.gondok.isEmpty());
    QVERIFY(e.tomoritesHiba.isEmpty());
    QVERIFY(!e.kesz());
    QVERIFY(!data::hasznalatban(k));

    // With the table back the run is complete.
    teszt::sqlFuttat(k, {"ALTER TABLE tipus_regi RENAME TO tipus"});
    Naplo ujra;
    QVERIFY(IndexUjraepites(k).futtat(ujra.visszajelzes(k)).kesz());
    QCOMPARE(ujra.sorok.last(), QString("info: Indexek újraépítése kész."));
    QCOMPARE(ujra.sorok.filter("hiba").size(), 0);
}

void TstKarbantartas::upgradeAddsMissingFields_data()
{
    QTest::addColumn<QStringList>("elokeszites");
    QTest::addColumn<QStringList>("hozzaadva");
    QTest::addColumn<QStringList>("hibasTablak");
    QTest::addColumn<QString>("utolso");
    const QString kesz = QStringLiteral("info: Verzióváltás kész");
    QTest::newRow("régi szerkezet") << QStringList{"ALTER TABLE fiztip DROP COLUMN ora",
                                                    "ALTER TABLE beallit DROP COLUMN elorefizet"}
                                     << QStringList{"fiztip.ora", "beallit.elorefizet"} << QStringList() << kesz;
    QTest::newRow("mai szerkezet") << QStringList() << QStringList() << QStringList() << kesz;
    // The counter settings of this version: added switched off.
    QTest::newRow("pult beállítások nélkül")
        << QStringList{"ALTER TABLE beallit DROP COLUMN ugyfeljelzes", "ALTER TABLE beallit DROP COLUMN lejarttilt",
                       "ALTER TABLE beallit DROP COLUMN kesdijjavasol", "ALTER TABLE beallit DROP COLUMN kesdijturelem",
                       "ALTER TABLE beallit DROP COLUMN olvasovissza"}
        << QStringList{"beallit.ugyfeljelzes", "beallit.lejarttilt", "beallit.kesdijjavasol", "beallit.kesdijturelem",
                       "beallit.olvasovissza"}
        << QStringList() << kesz;
    // The holds: their table made empty, their days at the default.
    QStringList foglalasNelkul{"DROP TABLE foglalas", "ALTER TABLE beallit DROP COLUMN foglalasnap"};
    if (teszt::pgTeszt())
        foglalasNelkul << "DROP FUNCTION foglalas_foglalas_kulcs()"; // the table's key function goes with it
    QTest::newRow("foglalások nélkül") << foglalasNelkul
                                        << QStringList{"foglalas", "beallit.foglalasnap"} << QStringList() << kesz;
    // A hold table of the first version with holds: no closing time yet.
    QTest::newRow("foglalás lezárás nélkül")
        << QStringList{"ALTER TABLE foglalas DROP COLUMN dat_lezar", "ALTER TABLE foglalas DROP COLUMN ido_lezar"}
        << QStringList{"foglalas.dat_lezar", "foglalas.ido_lezar"} << QStringList() << kesz;
    // The other table is still upgraded; the outcome says the run is unfinished.
    QTest::newRow("hiányzó tábla") << QStringList{"DROP TABLE fiztip", "ALTER TABLE beallit DROP COLUMN elorefizet"}
                                    << QStringList{"beallit.elorefizet"} << QStringList{"fiztip"}
                                    << "figyelmeztetés: A verzióváltás nem fejeződött be, az adatbázis a régi "
                                       "szerkezetű maradt; a hiba okának megszüntetése után futtassa újra.";
}

void TstKarbantartas::upgradeAddsMissingFields()
{
    QFETCH(QStringList, elokeszites);
    QFETCH(QStringList, hozzaadva);
    QFETCH(QStringList, hibasTablak);
    QFETCH(QString, utolso);
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    teszt::sqlFuttat(k, elokeszites);

    Naplo n;
    const Verziovaltas::Eredmeny e = Verziovaltas(k).futtat(n.visszajelzes(k));
    QCOMPARE(e.hozzaadva, hozzaadva);
    QCOMPARE(e.hibasTablak, hibasTablak);
    QCOMPARE(e.kesz(), hibasTablak.isEmpty());
    QCOMPARE(n.lepesek, 3);
    QStringList vart{"lépések: 3", "állapot: Mezők ellenőrzése"};
    for (const QString& t : hibasTablak)
        vart << "hiba (foglalt): Ismeretlen hiba: " + t + ".DB\r\nA tábla hiányzik az adatbázisból.";
    vart << utolso;
    QCOMPARE(n.sorok, vart);
    QVERIFY(oszlopok(k, "beallit").contains("elorefizet"));
    QCOMPARE(oszlopok(k, "fiztip").contains("ora"), !hibasTablak.contains("fiztip"));
    if (hibasTablak.isEmpty())
        QCOMPARE(ertek(k, "SELECT ugyfeljelzes || lejarttilt || kesdijjavasol || kesdijturelem || "
                                   "olvasovissza FROM beallit"),
                 QString("NNN0N"));
    if (hibasTablak.isEmpty()) {
        QCOMPARE(ertek(k, "SELECT foglalasnap FROM beallit"), QString("3"));
        QCOMPARE(oszlopok(k, "foglalas").size(), data::table("foglalas")->fields.size());
    }
}

void TstKarbantartas::refusedFolderRunsNoStep()
{
    // An empty folder; on a server, a database that was never made.
    QTemporaryDir ures;
    const data::Kapcsolat k = teszt::pgTeszt() ? teszt::pgKapcsolat(ures.path()) : data::Kapcsolat::sqlite(ures.path());
    const QString vart = k.pg() ? "hiba: Nincs Kazetor adatbázis: " + k.leiras()
                                : QString("hiba: A mappában nincs Kazetor adatbázis:\r\n");
    for (int i = 0; i < 2; ++i) {
        Naplo n;
        const bool megnyitva = i == 0 ? IndexUjraepites(k).futtat(n.visszajelzes(k)).megnyitva
                                      : Verziovaltas(k).futtat(n.visszajelzes(k)).megnyitva;
        QVERIFY(!megnyitva);
        QCOMPARE(n.lepesek, 0);
        QCOMPARE(n.sorok.size(), 1);
        QVERIFY2(n.sorok.first().startsWith(vart), qPrintable(n.sorok.first()));
    }
}

// "Mégsem" is seen between two tables: the run ends there, after the tables
// already done, without compaction or check, and the database is let go.
void TstKarbantartas::stoppedRebuildEndsBetweenTables()
{
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    teszt::sqlFuttat(k, {"DROP INDEX idx_video_azon"});
    Naplo n;
    Visszajelzes v = n.visszajelzes(k);
    int kerdes = 0;
    v.folytat = [&] { return ++kerdes <= 2; };
    const IndexUjraepites::Eredmeny e = IndexUjraepites(k).futtat(v);
    QVERIFY(e.megszakitva);
    QVERIFY(!e.kesz());
    QCOMPARE(n.lepesek, 2);
    QCOMPARE(n.sorok.filter("állapot: Tömörítés").size(), 0);
    QVERIFY(n.sorok.last().startsWith("info: Az indexek újraépítése megszakítva"));
    QVERIFY(!data::hasznalatban(k));
}

QTEST_MAIN(TstKarbantartas)
#include "tst_karbantartas.moc"
