// The maintenance tool on a database server: a one-desk shop moved from its
// SQLite file with all its rows, keys continued and the file untouched; the
// index rebuild, the integrity check and the version upgrade on the server;
// and the server's database refused while a desk has it.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Demo.h"
#include "data/Engine.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "data/Szamlalo.h"
#include "maint/Athelyezes.h"
#include "maint/IndexUjraepites.h"
#include "maint/Visszaallitas.h"
#include "data/Archivum.h"
#include "maint/Verziovaltas.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::maint;

namespace {

// Hashes all the bytes of the file, so a changed byte shows even where row counts would agree. A
// file that can't be opened gives an empty array instead of a hash.
QByteArray ujjlenyomat(const QString& fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The first column of the first row as a number. A query that fails or finds no row gives -1, so a
// comparison with an expected count fails instead of reading as 0; an SQL NULL does come back as
// 0. The false keeps Qt from opening a closed connection, so the caller must have opened it.
qint64 szam(const QString& kapcsolat, const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(kapcsolat, false));
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

// The hold rows, one text a row, as both engines write them.
QStringList foglalasSorok(const QString& kapcsolat)
{
    QSqlQuery q(QSqlDatabase::database(kapcsolat, false));
    QStringList sorok;
    // The casts make each engine hand back plain text, so a row reads alike from both, and the
    // ORDER BY lets two lists be compared place by place. A failing query returns its error text
    // as the single row, which then shows up in the comparison.
    if (!q.exec("SELECT foglalas, ugyfel, video_nev, tipus, CAST(dat_foglal AS TEXT), CAST(ido_foglal AS TEXT), "
                "felhasznalo_nev, allapot, video, CAST(dat_felrete AS TEXT), CAST(ido_felrete AS TEXT), "
                "CAST(dat_hatarido AS TEXT), megjegyzes FROM foglalas ORDER BY foglalas"))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList sor;
        // 13 is the number of columns in the SELECT above; a column added there needs this bound
        // raised too. NULL becomes "-" so that it can't be mistaken for an empty text.
        for (int i = 0; i < 13; ++i)
            sor << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString());
        sorok << sor.join('|');
    }
    return sorok;
}

} // namespace

class TstAthelyezes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so the password cost is set before a test
    // makes its database.
    void init()
    {
        KZ_CSAK_PG();
        data::jelszo::useMinimalCost(true);
    }
    void demoShopMovesWhole();
    void maintenanceOnTheServer();
    void restoreOnTheServer();
};

// Builds a shop in SQLite, moves it, then opens source and target side by side as "forras" and
// "cel", so that the same query can be put to both. Most expected values come from the source
// itself; the hold rows are also checked against literal texts.
void TstAthelyezes::demoShopMovesWhole()
{
    QTemporaryDir tmp;
    const QString mappa = tmp.filePath("Data");
    QString hiba;
    QVERIFY2(data::demoLetrehoz(mappa, "titok", QDate(2026, 12, 1), &hiba), qPrintable(hiba));
    // Holds in every state, with gaps in their keys; "any medium" kept empty.
    teszt::sqlFuttat(mappa, {
        "INSERT INTO foglalas (foglalas, ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
        "video, megjegyzes) VALUES (5, 1, 'A keresztapa', NULL, '2026-11-20', '10:15:00', 'admin', 'V', 0, "
        "'Telefonon kérte, délután hívjuk')",
        "INSERT INTO foglalas (foglalas, ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
        "video, dat_felrete, ido_felrete, dat_hatarido) VALUES (7, 2, 'Ponyvaregény', 2, '2026-11-21', '11:00:00', "
        "'admin', 'F', 3, '2026-11-28', '09:30:00', '2026-12-01')",
        "INSERT INTO foglalas (foglalas, ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
        "video, dat_felrete, ido_felrete, dat_hatarido) VALUES (8, 3, 'Ponyvaregény', 1, '2026-11-01', '08:00:00', "
        "'admin', 'E', 4, '2026-11-02', '12:00:00', '2026-11-05')",
        "INSERT INTO foglalas (foglalas, ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
        "video) VALUES (9, 4, 'Alien', 1, '2026-10-10', '17:45:00', 'admin', 'T', 6)",
        "INSERT INTO foglalas (foglalas, ugyfel, video_nev, tipus, dat_foglal, ido_foglal, felhasznalo_nev, allapot, "
        "video) VALUES (12, 1, 'Alien', NULL, '2026-10-11', '09:00:00', 'admin', 'L', 0)",
    });
    // Taken after the last insert and before the move, so that the move is the one step between
    // the two fingerprints.
    const QByteArray elotte = ujjlenyomat(data::adatbazisFajl(mappa));
    const data::Kapcsolat cel = teszt::pgKapcsolat(mappa);

    teszt::UzenetFelvevo u;
    const Athelyezes::Eredmeny e = Athelyezes(mappa, cel).futtat();
    QVERIFY2(e.ok, qPrintable(e.hiba));
    // One entry for each table of the schema, so a table left out by the move is noticed even if
    // it had no rows.
    QCOMPARE(e.tablak.size(), data::schema().size());
    // Compared before the source is opened again below, so nothing that opening does to the file
    // can be blamed on the move.
    QCOMPARE(ujjlenyomat(data::adatbazisFajl(mappa)), elotte);

    QVERIFY2(data::megnyit(mappa, &hiba, "forras"), qPrintable(hiba));
    QVERIFY2(data::megnyit(cel, &hiba, "cel"), qPrintable(hiba));
    for (const auto& t : e.tablak) {
        // The reported count is held against both databases: agreement with the target alone would
        // not show rows lost while reading the source.
        QCOMPARE(szam("cel", "SELECT COUNT(*) FROM " + t.first), t.second);
        QCOMPARE(szam("forras", "SELECT COUNT(*) FROM " + t.first), t.second);
    }
    // Keeps the comparisons from passing on an empty shop, where 0 equals 0.
    QVERIFY(szam("cel", "SELECT COUNT(*) FROM video") > 100);
    // A sum and a filtered count catch altered values that plain row counts miss.
    QCOMPARE(szam("cel", "SELECT SUM(osszeg) FROM cassa"), szam("forras", "SELECT SUM(osszeg) FROM cassa"));
    QCOMPARE(szam("cel", "SELECT COUNT(*) FROM video WHERE kint = 'I'"),
             szam("forras", "SELECT COUNT(*) FROM video WHERE kint = 'I'"));
    // New keys follow the moved ones.
    QSqlQuery q(QSqlDatabase::database("cel", false));
    QVariant kulcs;
    // The unusual azon marks this row, which is looked for again after the refused second move.
    QVERIFY(data::beszur(q, "video", {"azon", "video_nev"}, {999999, "Új film"}, &kulcs));
    QVERIFY(kulcs.toLongLong() > szam("forras", "SELECT MAX(video) FROM video"));
    // Read from the source and checked against literals first; comparing the two sides alone would
    // pass if both were read wrongly in the same way.
    const QStringList foglalasok = foglalasSorok("forras");
    QCOMPARE(foglalasok.size(), 5);
    QCOMPARE(foglalasok.first(), QString("5|1|A keresztapa|-|2026-11-20|10:15:00|admin|V|0|-|-|-|"
                                         "Telefonon kérte, délután hívjuk"));
    QCOMPARE(foglalasok.at(1), QString("7|2|Ponyvaregény|2|2026-11-21|11:00:00|admin|F|3|2026-11-28|09:30:00|"
                                       "2026-12-01|-"));
    QCOMPARE(foglalasSorok("cel"), foglalasok);
    QVERIFY(data::beszur(q, "foglalas", {"ugyfel", "video_nev", "allapot"}, {2, "Alien", "V"}, &kulcs));
    // The moved keys are 5, 7, 8, 9 and 12. A counter set from the number of rows would hand out
    // 6, and later run into 7.
    QVERIFY2(kulcs.toLongLong() > 12, qPrintable(kulcs.toString()));
    // The query is let go before its connection closes, since Qt wants no live query on a
    // connection that is being removed.
    q = QSqlQuery();
    data::bezar("cel");
    data::bezar("forras");

    // A second move onto the same database is refused, and changes nothing.
    const Athelyezes::Eredmeny masodik = Athelyezes(mappa, cel).futtat();
    QVERIFY(!masodik.ok);
    QVERIFY2(masodik.hiba.contains("már vannak táblák"), qPrintable(masodik.hiba));
    QVERIFY2(data::megnyit(cel, &hiba, "cel"), qPrintable(hiba));
    // The row was added after the first move, so finding it once proves that the second one
    // neither emptied nor refilled the table.
    QCOMPARE(szam("cel", "SELECT COUNT(*) FROM video WHERE azon = 999999"), 1);
    data::bezar("cel");
    // The temporary folder cleans up after itself, but the database on the server would stay.
    teszt::pgEldob(cel);
}

// The dropped index is the one thing for the upgrade to find, and the single row shows that the
// data outlives both commands.
void TstAthelyezes::maintenanceOnTheServer()
{
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    const data::Kapcsolat& k = t.kapcsolat();
    teszt::sqlFuttat(k, {"DROP INDEX idx_video_ugyfel", "INSERT INTO video (azon, video_nev) VALUES (1, 'Alma')"});

    // Refused while a desk has the database.
    QString hiba;
    // This session stays open through the block below; it is what both commands must run into.
    QVERIFY(data::megnyit(k, &hiba));
    {
        QStringList uzenetek;
        Visszajelzes v;
        v.uzenet = [&uzenetek](seged::UzenetTipus, const QString& s) { uzenetek << s; };
        QVERIFY(!IndexUjraepites(k).futtat(v).megnyitva);
        QVERIFY(!Verziovaltas(k).futtat(v).megnyitva);
        // One message from each refused command, so neither went on to report any work.
        QCOMPARE(uzenetek.size(), 2);
        for (const QString& s : std::as_const(uzenetek))
            QVERIFY2(s.contains(k.leiras()), qPrintable(s));
    }
    data::bezar();

    teszt::UzenetFelvevo u;
    // The server lets go of the desk's session a moment after it closed.
    QTRY_VERIFY(!data::hasznalatban(k));
    const Verziovaltas::Eredmeny v = Verziovaltas(k).futtat();
    QVERIFY(v.kesz());
    // The whole list is compared: the dropped index must be named as table.index, and nothing else
    // may be added.
    QCOMPARE(v.hozzaadva, QStringList{"video.idx_video_ugyfel"});
    const IndexUjraepites::Eredmeny r = IndexUjraepites(k).futtat();
    QVERIFY2(r.kesz(), qPrintable(r.gondok.join("; ") + r.hibasTablak.join("; ") + r.tomoritesHiba));
    QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
    QVERIFY(data::Engine::of(t.db()).indexNames(t.db(), "video").contains("idx_video_ugyfel"));
    QCOMPARE(t.ertek("SELECT video_nev FROM video WHERE azon = 1").toString(), QString("Alma"));
}

// The archive of a server's database restored in its place: the database in
// use stays untouched until the restored one proved whole, then steps aside
// under a dated name.
void TstAthelyezes::restoreOnTheServer()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const data::Kapcsolat& k = t.kapcsolat();
    t.exec("INSERT INTO video (azon, video_nev) VALUES (1, 'Archivált')");
    QTemporaryDir tmp;
    const QString zip = tmp.filePath("mentes.zip");
    // The archive call gets no connection, just the target path, so it must run while the shop's
    // database is open.
    QCOMPARE(data::adatbazisArchival(zip).eredmeny, data::ArchivEredmeny::Kesz);
    // From here the two states can be told apart: 'Archivált' is in the zip, 'Később' in the live
    // database.
    t.exec("UPDATE video SET video_nev = 'Később'");

    QStringList uzenetek;
    Visszajelzes v;
    v.uzenet = [&uzenetek](seged::UzenetTipus, const QString& s) { uzenetek << s; };
    // Refused while a desk has it; nothing changes.
    QVERIFY(!Visszaallitas(k, zip).futtat(v).kesz);
    QVERIFY2(uzenetek.value(0).startsWith("Az adatbázist egy program használja"), qPrintable(uzenetek.value(0)));
    data::bezar();
    QTRY_VERIFY(!data::hasznalatban(k));

    // The set-aside name is made from the clock. Held at 10:00:00 on 15 December 2026, it must end
    // in _20261215_100000.
    teszt::OraRogzit ora(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)));
    uzenetek.clear();
    const Visszaallitas::Eredmeny r = Visszaallitas(k, zip).futtat(v);
    QVERIFY2(r.kesz, qPrintable(uzenetek.join("\n")));
    QCOMPARE(r.elozo, k.adatbazis + "_20261215_100000");
    QString hiba;
    QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT video_nev FROM video WHERE azon = 1").toString(), QString("Archivált"));
    QVariant kulcs;
    QSqlQuery q(t.db());
    // The 2 given here is azon, not the key. The archive held key 1, so the restored counter must
    // continue with 2; one that started over would collide with the archived row.
    QVERIFY(data::beszur(q, "video", {"azon"}, {2}, &kulcs));
    QCOMPARE(kulcs.toInt(), 2);
    q = QSqlQuery();
    // A copy of the same connection data with another database name reaches the database that
    // stepped aside.
    data::Kapcsolat elozo = k;
    elozo.adatbazis = r.elozo;
    QVERIFY2(data::megnyit(elozo, &hiba, "elozo"), qPrintable(hiba));
    // The later name shows that the live state was kept, not a second copy of the archive.
    QCOMPARE(szam("elozo", "SELECT COUNT(*) FROM video WHERE video_nev = 'Később'"), 1);
    data::bezar("elozo");
    // This database got its name during the restore, so the test drops it by hand.
    teszt::pgEldob(elozo);
}

QTEST_MAIN(TstAthelyezes)
#include "tst_athelyezes.moc"
