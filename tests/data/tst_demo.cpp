// The demo shop: the same contents on every run, never over an existing
// database, and books that add up.
#include "data/Adatbazis.h"
#include "data/Demo.h"
#include "data/Jelszo.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::data;

namespace {

// Generates the demo shop into temporary folders and reads it back over the connection
// "demo_olvas", either as one long text for comparing whole databases or value by value for
// checking the books. The day handed to the generator is fixed, because the contents are built
// around it and the SQL below repeats it as a literal; change both together. tartalom() opens and
// closes the connection itself, while ertek() expects its caller to have it open.
const QDate kMa(2024, 5, 10);

// Every table's rows as text, in key order; the password hash is salted and
// left out.
QString tartalom(const QString& mappa)
{
    QString hiba;
    // On failure the error text takes the place of the contents, so the caller has to make sure it
    // got real rows.
    if (!data::megnyit(mappa, &hiba, "demo_olvas"))
        return hiba;
    QString out;
    {
        QSqlDatabase d = QSqlDatabase::database("demo_olvas");
        for (const QString& tabla : d.tables()) {
            // Tables with this prefix are SQLite's own bookkeeping, not the shop's data.
            if (tabla.startsWith("sqlite_"))
                continue;
            QSqlQuery q(d);
            q.exec(QString("SELECT * FROM %1 ORDER BY rowid").arg(tabla));
            while (q.next()) {
                // One line per row, such as table:first|second|, so a difference in any kept field
                // changes the text.
                out += tabla + ':';
                for (int i = 0; i < q.record().count(); ++i)
                    if (q.record().fieldName(i) != "jelszo")
                        out += q.value(i).toString() + '|';
                out += '\n';
            }
        }
    }
    data::bezar("demo_olvas");
    return out;
}

QVariant ertek(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database("demo_olvas"));
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<hiba>");
    return q.value(0);
}

} // namespace

class TstDemo : public QObject {
    Q_OBJECT
private slots:
    // Runs before the other slots, so the hashing in every demo database made here is cheap.
    void initTestCase() { data::jelszo::useMinimalCost(true); }
    void sameEveryRun();
    void neverOverwrites();
    void booksAddUp();
};

void TstDemo::sameEveryRun()
{
    QTemporaryDir a, b;
    QString hiba;
    QVERIFY2(data::demoLetrehoz(a.filePath("Data"), "titok", kMa, &hiba), qPrintable(hiba));
    QVERIFY2(data::demoLetrehoz(b.filePath("Data"), "titok", kMa, &hiba), qPrintable(hiba));
    const QString ta = tartalom(a.filePath("Data"));
    // Two equal error texts would also pass the comparison below; the length rules that out.
    QVERIFY(ta.size() > 10000);
    QCOMPARE(ta, tartalom(b.filePath("Data")));
}

void TstDemo::neverOverwrites()
{
    QTemporaryDir a;
    QString hiba;
    QVERIFY(data::demoLetrehoz(a.filePath("Data"), "titok", kMa, &hiba));
    const QString elotte = tartalom(a.filePath("Data"));
    // A different day is given on purpose: had the second call rewritten anything, the dates would
    // have moved and the final comparison would show it.
    QVERIFY(!data::demoLetrehoz(a.filePath("Data"), "titok", kMa.addDays(1), &hiba));
    QVERIFY(!hiba.isEmpty());
    QCOMPARE(tartalom(a.filePath("Data")), elotte);
}

void TstDemo::booksAddUp()
{
    QTemporaryDir a;
    QString hiba;
    QVERIFY(data::demoLetrehoz(a.filePath("Data"), "titok", kMa, &hiba));
    // Stays open until the end of the test for ertek(), so tartalom(), which closes the same
    // connection, mustn't be called in between.
    QVERIFY(data::megnyit(a.filePath("Data"), &hiba, "demo_olvas"));
    QVERIFY(ertek("SELECT COUNT(*) FROM video").toInt() >= 200);
    QCOMPARE(ertek("SELECT COUNT(DISTINCT tipus) FROM video").toInt(), 3);
    QCOMPARE(ertek("SELECT vanbelep FROM beallit").toString(), QString("N"));
    // The product stands for three checks: a zero or NULL in any of the fees keeps it from being
    // positive.
    QVERIFY(ertek("SELECT dijnegyed * dijfel * dijev FROM beallit").toDouble() > 0);
    QVERIFY(!ertek("SELECT cim FROM tulajdonos").toString().isEmpty());
    // Every rental kind has a price in every price category.
    QCOMPARE(ertek("SELECT COUNT(*) FROM fiztip f CROSS JOIN arkat a LEFT JOIN fiztip_arkat p "
                   "ON p.fiztip = f.fiztip AND p.arkat = a.arkat WHERE p.ar IS NULL OR p.ar <= 0")
                 .toInt(),
             0);
    // Items out carry the whole rental; some are late, and rentals share numbers.
    QCOMPARE(ertek("SELECT COUNT(*) FROM video WHERE kint = 'I' AND (ugyfel IS NULL OR fiztip IS NULL OR kolcsid IS NULL "
                   "OR dat_kiadva IS NULL OR ido_kiadva IS NULL OR dat_visszakell IS NULL OR ido_visszakell IS NULL "
                   "OR ar IS NULL)")
                 .toInt(),
             0);
    // Dates are year-first text, so a plain comparison finds those before the fixed day.
    QVERIFY(ertek("SELECT COUNT(*) FROM video WHERE kint = 'I' AND dat_visszakell < '2024-05-10'").toInt() >= 2);
    // More items out than different rental numbers means that at least one rental holds several
    // items.
    QVERIFY(ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt()
            > ertek("SELECT COUNT(DISTINCT kolcsid) FROM video WHERE kint = 'I'").toInt());
    QCOMPARE(ertek("SELECT COUNT(*) FROM video WHERE kint = 'N' AND kolcsid <> 0").toInt(), 0);
    // Rental counts match the history.
    QCOMPARE(ertek("SELECT COUNT(*) FROM video v WHERE kolcsonozve <> "
                   "(SELECT COUNT(*) FROM ugyfel_video h WHERE h.video = v.video)")
                 .toInt(),
             0);
    // Some memberships ran out, and every customer name is filled.
    QVERIFY(ertek("SELECT COUNT(*) FROM ugyfel WHERE dijfizetve <= '2024-05-10'").toInt() > 0);
    QCOMPARE(ertek("SELECT COUNT(*) FROM ugyfel WHERE ugyfel_nev IS NULL OR torolve <> 'N'").toInt(), 0);
    // The running balance follows every row; rentals and fees carry their month.
    QCOMPARE(ertek("SELECT COUNT(*) FROM cassa c WHERE ABS(c.penzvan - "
                   "(SELECT SUM(osszeg) FROM cassa k WHERE k.cassa <= c.cassa)) > 0.001")
                 .toInt(),
             0);
    // The period is year and month run together: a row of 2024-05-10 must carry 202405.
    QCOMPARE(ertek("SELECT COUNT(*) FROM cassa WHERE cassatip IN ('B', 'T') AND idoszak <> strftime('%Y%m', datum)")
                 .toInt(),
             0);
    // Both kinds of row must occur, otherwise the check on the months above could pass with
    // nothing to look at.
    QVERIFY(ertek("SELECT COUNT(DISTINCT cassatip) FROM cassa WHERE cassatip IN ('B', 'T')").toInt() == 2);
    data::bezar("demo_olvas");
}

QTEST_MAIN(TstDemo)
#include "tst_demo.moc"
