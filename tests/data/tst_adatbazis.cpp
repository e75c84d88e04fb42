// The database of a data folder: schema, initial contents, Hungarian name
// order, accent-aware UPPER and LIKE, and the in-use marks.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/HunRend.h"
#include "data/Jelszo.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;

// Checks a freshly created database from three sides: its structure against the description in
// code, its rows, and the Hungarian text rules that queries lean on. Each database test builds its
// own TesztAdatbazis, so no slot depends on what another one wrote. The comparison rules are
// checked twice, as plain functions on string pairs and through SQL on stored names. Some checks
// step aside or retry because the same tests can also run against a server.
class TstAdatbazis : public QObject {
    Q_OBJECT
private slots:
    void schemaMatchesDescription();
    void initialContents();
    void refusesExistingDatabaseAndMissingFolder();
    void autoincrementAndDateOrder();
    void hungarianNameOrder();
    void hungarianCompare_data();
    void hungarianCompare();
    void upperAndLikeHandleAccents();
    void inUseMarks();
};

void TstAdatbazis::schemaMatchesDescription()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const auto& e = data::Engine::of(t.db());
    // A table added to or dropped from the description needs this number changed too; the loop
    // below would follow the new list without noticing.
    QCOMPARE(data::schema().size(), 17);
    for (const data::Table& tbl : data::schema()) {
        QStringList want;
        for (const data::Field& f : tbl.fields)
            want << f.name;
        QCOMPARE(e.columnNames(t.db(), tbl.name), want);
        QStringList idx;
        for (const data::Index& i : tbl.indexes)
            idx << i.name;
        // Columns are compared in the order of the description, but indexes only by name: sorting
        // this side takes the order of declaration out of the comparison.
        idx.sort();
        QCOMPARE(e.indexNames(t.db(), tbl.name), idx);
    }
}

void TstAdatbazis::initialContents()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM beallit").toInt(), 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM tulajdonos").toInt(), 1);
    // Each row becomes a pair such as 1:24, and the pairs are joined with commas, so one string
    // pins both the number of rows and their values.
    QCOMPARE(t.ertek("SELECT group_concat(fiztip || ':' || ora, ',') FROM fiztip").toString(),
             QString("1:24,2:4,3:8"));
    QCOMPARE(t.ertek("SELECT group_concat(cassatip, '') FROM (SELECT cassatip FROM cassatip ORDER BY 1) AS s").toString(),
             QString("BT"));
    // Both flags must be 'I': joined they give "II", while one missing right would give another
    // text.
    QCOMPARE(t.ertek("SELECT rendszergazda || torzsszerkeszt FROM felhasznalo WHERE felhasznalo='rendszergazda'")
                 .toString(),
             QString("II"));
    // The stored value can't be compared with a fixed text, so it is first recognised as a hash
    // and then verified. The second verify differs only in the case of one letter and must fail.
    const QString stored = t.ertek("SELECT jelszo FROM felhasznalo").toString();
    QVERIFY(data::jelszo::isHash(stored));
    QVERIFY(data::jelszo::verify(stored, "titok"));
    QVERIFY(!data::jelszo::verify(stored, "Titok"));
    QVERIFY(t.ertek("SELECT COUNT(*) FROM irsz").toInt() > 100);
    QCOMPARE(t.ertek("SELECT varos FROM irsz WHERE irsz = '6720'").toString(), QString("Szeged"));
}

void TstAdatbazis::refusesExistingDatabaseAndMissingFolder()
{
    // With false the database exists but isn't open in this program, which is the state that
    // letrehoz has to refuse.
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    QString hiba;
    QVERIFY(!data::letrehoz(t.kapcsolat(), "x", &hiba));
    QVERIFY2(hiba.contains("már van"), qPrintable(hiba));
    QVERIFY(!data::megnyit(t.programMappa() + "/nincs", &hiba));
    QVERIFY(!hiba.isEmpty());
    // A folder without a database is not silently given an empty one.
    QVERIFY(!data::megnyit(t.programMappa(), &hiba));
    // SQLite by default creates a missing file when it opens one, so a refusal alone isn't enough:
    // the folder must still be without kazetor.db.
    QVERIFY(!QFile::exists(t.programMappa() + "/kazetor.db"));
}

void TstAdatbazis::autoincrementAndDateOrder()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.exec("INSERT INTO tipus (tipus_nev) VALUES ('DVD')"));
    QVERIFY(t.exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS')"));
    // The highest key is deleted on purpose. Without AUTOINCREMENT SQLite would give the next row
    // MAX + 1, here 2 again; the expected 3 shows that the deleted key stays retired.
    QVERIFY(t.exec("DELETE FROM tipus WHERE tipus = 2"));
    QVERIFY(t.exec("INSERT INTO tipus (tipus_nev) VALUES ('Blu-ray')"));
    // Keys are never reused, as with the autoincrement fields of old.
    QCOMPARE(t.ertek("SELECT MAX(tipus) FROM tipus").toInt(), 3);
    // The rows go in out of order. Year-first dates sort by time even as text, so December 2025
    // must come out before January 2026.
    QVERIFY(t.exec("INSERT INTO cassa (datum) VALUES ('2026-12-09'), ('2026-01-10'), ('2025-12-31')"));
    QCOMPARE(t.ertek("SELECT group_concat(datum, ' ') FROM (SELECT datum FROM cassa ORDER BY datum) AS s").toString(),
             QString("2025-12-31 2026-01-10 2026-12-09"));
}

void TstAdatbazis::hungarianNameOrder()
{
    teszt::TesztAdatbazis t;
    for (const char* n : {"Öregek", "ablak", "Zsák", "Óriás", "Ábel", "Orsó", "ügy", "Utas", "alma", "Őz", "Éva", "Emil"}) {
        QSqlQuery q(t.db());
        q.prepare("INSERT INTO mufaj (mufaj_nev) VALUES (?)");
        q.addBindValue(QString::fromUtf8(n));
        QVERIFY(q.exec());
    }
    const QString order = t.ertek("SELECT group_concat(mufaj_nev, ',') FROM (SELECT mufaj_nev FROM mufaj ORDER BY mufaj_nev) AS s")
                              .toString();
    // Ábel precedes ablak because á counts as a, b equals b, and e comes before l. Óriás precedes
    // Orsó the same way, by i before s. Ö and ő form a letter of their own after every o, as ü
    // does after u.
    QCOMPARE(order, QString::fromUtf8("Ábel,ablak,alma,Emil,Éva,Óriás,Orsó,Öregek,Őz,Utas,ügy,Zsák"));
    // The named index serves that order.
    if (teszt::pgTeszt())
        return; // the server's planner takes a sort for a table this small
    QSqlQuery plan(t.db());
    // Column 3 of SQLite's plan holds the readable step. It names the index only if the index has
    // the same collation as the ORDER BY; otherwise the rows would be sorted separately.
    QVERIFY(plan.exec("EXPLAIN QUERY PLAN SELECT mufaj FROM mufaj ORDER BY mufaj_nev"));
    QVERIFY(plan.next());
    QVERIFY2(plan.value(3).toString().contains("idx_mufaj_nev"), qPrintable(plan.value(3).toString()));
}

void TstAdatbazis::hungarianCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("case ignored first") << "alma" << "ALMB" << -1;
    QTest::newRow("á with a") << "ár" << "as" << -1;
    // Accents within one letter group count only once the base letters are all equal. In the row
    // above, r against s has already decided before á against a is looked at.
    QTest::newRow("accent breaks tie") << "ar" << "ár" << -1;
    QTest::newRow("ö after o") << "oz" << "öa" << -1;
    // ö and ő are one letter here, so b against a decides and the first text is the later one.
    QTest::newRow("ő with ö") << "öb" << "őa" << 1;
    QTest::newRow("ü after u") << "uz" << "üa" << -1;
    QTest::newRow("prefix first") << "Ab" << "abc" << -1;
    QTest::newRow("equal") << "Kő" << "Kő" << 0;
    QTest::newRow("digits before letters") << "9" << "a" << -1;
    QTest::newRow("shared start, accent after") << "Almás pite" << "Almás Pité" << -1;
    QTest::newRow("shared start, one longer") << "Álmos" << "Álmoskönyv" << -1;
    QTest::newRow("shared start, differing accent") << "Kőszív" << "Kószív" << 1;
}

void TstAdatbazis::hungarianCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    // Only the sign of the result is laid down, not its size, hence sgn. The UTF-8 form must agree
    // with the QString form; its lengths are in bytes, so "ár" counts 3. Swapping the arguments
    // must turn the sign round.
    QCOMPARE(sgn(data::hun::compare(a, b)), sign);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    QCOMPARE(sgn(data::hun::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), sign);
    QCOMPARE(sgn(data::hun::compare(b, a)), -sign);
}

void TstAdatbazis::upperAndLikeHandleAccents()
{
    teszt::TesztAdatbazis t;
    const QString like = data::Engine::of(t.db()).likeNoCase();
    QCOMPARE(t.ertek("SELECT UPPER('árvíztűrő tükörfúrógép')").toString(), QString("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"));
    QCOMPARE(t.ertek("SELECT LOWER('ŐZ')").toString(), QString("őz"));
    QCOMPARE(t.ertek(QString("SELECT 'Árvíztűrő' %1 '%ÍZT%'").arg(like)).toInt(), 1);
    QCOMPARE(t.ertek(QString("SELECT 'Árvíztűrő' %1 'á_v%'").arg(like)).toInt(), 1);
    // LIKE ignores case but not accents, so á doesn't find A. The startsWith checks below follow
    // the sort order instead, where a and á are the same letter but o and ö are not.
    QCOMPARE(t.ertek(QString("SELECT 'Arvíztűrő' %1 'á%'").arg(like)).toInt(), 0);
    // The '!' makes the first % an ordinary character, and the second stays a wildcard. "50% off"
    // therefore matches while "50 off", which lacks the sign, does not.
    QCOMPARE(t.ertek(QString("SELECT '50% off' %1 '50!%%' ESCAPE '!'").arg(like)).toInt(), 1);
    QCOMPARE(t.ertek(QString("SELECT '50 off' %1 '50!%%' ESCAPE '!'").arg(like)).toInt(), 0);
    QVERIFY(data::hun::startsWith("Ábel és a többiek", "ab"));
    QVERIFY(data::hun::startsWith("alma", "Á"));
    QVERIFY(!data::hun::startsWith("Öreg", "o"));
}

void TstAdatbazis::inUseMarks()
{
    teszt::TesztAdatbazis t(false);
    const data::Kapcsolat& k = t.kapcsolat();
    QString hiba;
    QTRY_VERIFY(!data::hasznalatban(k));
    QVERIFY(data::megnyit(k, &hiba));
    QVERIFY(data::hasznalatban(k));
    // The maintenance tool cannot have it while the desk program has it open.
    QVERIFY(!data::megnyit(k, &hiba, "karbantartas", data::Zar::Kizarolagos));
    QVERIFY2(hiba.contains(k.leiras()), qPrintable(hiba));
    data::bezar();
    // A server notes a closed session a moment later.
    QTRY_VERIFY(!data::hasznalatban(k));
    QVERIFY(data::megnyit(k, &hiba, "karbantartas", data::Zar::Kizarolagos));
    // The exclusive hold works in the other direction as well: an ordinary open is refused until
    // the maintenance connection is closed.
    QVERIFY(!data::megnyit(k, &hiba));
    data::bezar("karbantartas");
    QTRY_VERIFY(data::megnyit(k, &hiba));
}

QTEST_GUILESS_MAIN(TstAdatbazis)
#include "tst_adatbazis.moc"
