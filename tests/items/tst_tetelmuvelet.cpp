// The item register's commands without any window: the next code, the copy,
// the delete and the editor's store, each checked against the rows it leaves.
#include "common/Teszt.h"
#include "items/TetelMuvelet.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace kz;
using namespace kz::items;

namespace {

// The copied source: every field the copy carries and the ones it must not.
int forras(const teszt::TesztAdatbazis& t)
{
    // The fields a copy must not carry hold values a fresh copy never has: kint and torolve 'I'
    // against 'N', kolcsonozve 5 against 0, and a filled beszar, dat_selejt and ugyfel against
    // NULL. Any of them leaking into the copy changes its text in sor(). dat_besz stays unset, so
    // a date in the copy cannot come from here.
    t.exec("INSERT INTO video (azon, tipus, arkat, mufaj, video_nev, szoveg, beszar, dat_selejt, kint, torolve, "
           "kolcsonozve, ugyfel) VALUES (9, 1, 2, 3, 'Minta', 'sz', 999, '2021-01-01', 'I', 'I', 5, 4)");
    // The largest key is the new row's, as the tests call this before they add any other item.
    return t.ertek("SELECT MAX(video) FROM video").toInt();
}

// One row as a single text, so that one comparison covers all the listed columns. Joining with ||
// gives NULL as soon as one part is NULL, hence the '-' for each missing value. The row of
// forras() reads "9|123|Minta|sz|II|-|5|999.02021-01-014", where the last part is beszar,
// dat_selejt and ugyfel run together.
QString sor(const teszt::TesztAdatbazis& t, int video)
{
    return t.ertek(QString("SELECT IFNULL(azon, '-') || '|' || IFNULL(tipus, '-') || IFNULL(arkat, '-') "
                           "|| IFNULL(mufaj, '-') || '|' || IFNULL(video_nev, '-') || '|' || IFNULL(szoveg, '-') "
                           "|| '|' || IFNULL(kint, '-') || IFNULL(torolve, '-') || '|' || IFNULL(dat_besz, '-') "
                           "|| '|' || IFNULL(kolcsonozve, '-') || '|' || IFNULL(beszar, '-') "
                           "|| IFNULL(dat_selejt, '-') || IFNULL(ugyfel, '-') FROM video WHERE video = %1")
                       .arg(video))
        .toString();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Every test opens a database of its own, so none depends on the order they run
// in.
class TstTetelMuvelet : public QObject {
    Q_OBJECT
private slots:
    void nextCode_data();
    void nextCode();
    void copy_data();
    void copy();
    void deleteItem_data();
    void deleteItem();
    void deleteSeesItemRentedMeanwhile();
    void storeNewAndExisting();
    void storeRefusesWhatIsNoField_data();
    void storeRefusesWhatIsNoField();
    void failedReadGivesErrorNotNumber();
};

void TstTetelMuvelet::nextCode_data()
{
    // A list of codes in the order they are inserted; NULL goes into the statement bare and so
    // becomes an SQL NULL.
    QTest::addColumn<QString>("azonok");
    QTest::addColumn<qint64>("kovetkezo");
    QTest::newRow("empty register") << "" << qint64(1);
    // One more than the last inserted code would give 8 here, and a count of the items would give
    // 4.
    QTest::newRow("largest + 1, not the last") << "5,41,7" << qint64(42);
    QTest::newRow("items without a code") << "NULL,NULL" << qint64(1);
    // The result no longer fits an int, which is why the expected code is a qint64.
    QTest::newRow("beyond 32 bits") << "2147483647" << qint64(2147483648);
}

void TstTetelMuvelet::nextCode()
{
    QFETCH(QString, azonok);
    QFETCH(qint64, kovetkezo);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Skipping empty parts makes the empty text insert nothing, instead of one broken statement.
    for (const QString& a : azonok.split(',', Qt::SkipEmptyParts))
        t.exec(QString("INSERT INTO video (azon) VALUES (%1)").arg(a));
    QString hiba;
    QCOMPARE(TetelMuvelet().kovetkezoAzon(&hiba), kovetkezo);
    QVERIFY(hiba.isEmpty());
}

void TstTetelMuvelet::copy_data()
{
    QTest::addColumn<int>("honnan"); // 1: the source item, 0: none, -1: an item deleted meanwhile
    QTest::addColumn<double>("beirt");
    QTest::addColumn<QString>("vart"); // the new row, empty when refused
    // What follows the code in sor(): the five copied fields, then the values of a fresh item,
    // with dat_besz the day the clock is set to in copy().
    const QString minta = "|123|Minta|sz|NN|2024-05-10|0|---";
    QTest::newRow("copies the five fields") << 1 << 10.0 << "10" + minta;
    // This row and the next are needed together: rounding halves up would give 13 and 14, cutting
    // the fraction 12 and 13. Only rounding halves to even gives 12 and 14.
    QTest::newRow("12,5 to the even 12") << 1 << 12.5 << "12" + minta;
    QTest::newRow("13,5 to the even 14") << 1 << 13.5 << "14" + minta;
    QTest::newRow("negative code") << 1 << -3.0 << "-3" + minta;
    // Without a source the copy still makes a row, with the five fields left NULL.
    QTest::newRow("no current item") << 0 << 1.0 << "1|---|-|-|NN|2024-05-10|0|---";
    QTest::newRow("current item gone") << -1 << 1.0 << "1|---|-|-|NN|2024-05-10|0|---";
    // One more than the largest int, so the code is refused rather than wrapped to a negative one.
    QTest::newRow("beyond 32 bits") << 1 << 2147483648.0 << "";
    QTest::newRow("not a number") << 1 << std::numeric_limits<double>::quiet_NaN() << "";
}

void TstTetelMuvelet::copy()
{
    QFETCH(int, honnan);
    QFETCH(double, beirt);
    QFETCH(QString, vart);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const int minta = forras(t);
    const QString eredeti = sor(t, minta);
    // The source is the only row, so its key plus 100 belongs to no item.
    const int v = honnan > 0 ? minta : honnan < 0 ? minta + 100 : 0;
    QString hiba;
    const int uj = TetelMuvelet().masol(v, beirt, &hiba);
    // Checked ahead of the branch, so the source must stay as it was after a refusal as well as
    // after a copy.
    QCOMPARE(sor(t, minta), eredeti);
    if (vart.isEmpty()) {
        QCOMPARE(uj, 0);
        QCOMPARE(hiba, QString("Nem megfelelő érték."));
        QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 1);
        return;
    }
    QVERIFY2(uj, qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT MAX(video) FROM video").toInt(), uj);
    QCOMPARE(sor(t, uj), vart);
}

void TstTetelMuvelet::deleteItem_data()
{
    QTest::addColumn<QVariant>("kint");
    QTest::addColumn<int>("kinel"); // 0: nobody, 1: Kiss Anna, -1: a customer who is gone
    QTest::addColumn<QString>("elutasitas"); // empty: deleted
    // Codes appear padded to five digits: item 5 as 00005, customer 2 as 00002.
    const QString lead = "A tétel nem törölhető, mert ki van kölcsönözve.\nTétel: 00005 Cápa\nÜgyfél, akinél van: ";
    QTest::newRow("in the shop") << QVariant("N") << 0 << "";
    // A null QVariant is bound as SQL NULL; an item without any mark counts as not rented out and
    // can be deleted.
    QTest::newRow("no mark") << QVariant(QMetaType(QMetaType::QString)) << 0 << "";
    QTest::newRow("out") << QVariant("I") << 1 << lead + "00002 Kiss Anna\nElőbb vegye vissza a tételt.";
    QTest::newRow("out to a customer who is gone")
        << QVariant("I") << -1 << lead + "ismeretlen ügyfél\nElőbb vegye vissza a tételt.";
}

void TstTetelMuvelet::deleteItem()
{
    QFETCH(QVariant, kint);
    QFETCH(int, kinel);
    QFETCH(QString, elutasitas);
    teszt::TesztAdatbazis t;
    const int anna = teszt::ugyfel(t, 2, "Kiss Anna");
    const int masik = teszt::video(t, 1, "Első");
    // For -1 the item points to a key no customer has. It is still out, so the delete must refuse
    // it even though there is no name to show.
    t.exec("INSERT INTO video (azon, video_nev, kint, ugyfel) VALUES (5, 'Cápa', ?, ?)",
           {kint, kinel > 0 ? anna : kinel < 0 ? anna + 100 : 0});
    const int v = t.ertek("SELECT MAX(video) FROM video").toInt();
    // A past rental of the very item to be deleted, so that a delete reaching into the history
    // would show.
    t.exec("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, '2024-01-01')", {anna, v});
    QString hiba;
    // The return value and the message go together: true leaves hiba empty, false fills it.
    QCOMPARE(TetelMuvelet().torol(v, &hiba), elutasitas.isEmpty());
    QCOMPARE(hiba, elutasitas);
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM video WHERE video = %1").arg(v)).toInt(),
             elutasitas.isEmpty() ? 0 : 1);
    // The other item and the history stay either way.
    QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM video WHERE video = %1").arg(masik)).toInt(), 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 1);
    // An item that is gone already: nothing to delete, nothing refused.
    if (elutasitas.isEmpty())
        QVERIFY(TetelMuvelet().torol(v, &hiba));
}

void TstTetelMuvelet::deleteSeesItemRentedMeanwhile()
{
    teszt::TesztAdatbazis t;
    const int anna = teszt::ugyfel(t, 2, "Kiss Anna");
    const int v = teszt::video(t, 5, "Cápa");
    // Another counter rents the item while this one deletes it: the delete
    // waits for that rental and refuses, it does not drop the rented item.
    teszt::MasikPultKiad masikPult(t, v, anna);
    QVERIFY(masikPult.ok());
    QString hiba;
    QVERIFY(!TetelMuvelet().torol(v, &hiba));
    // The item was created without naming a customer, so the refusal can name her only if it reads
    // the row after the other counter's rental.
    QVERIFY2(hiba.contains("Ügyfél, akinél van: 00002 Kiss Anna"), qPrintable(hiba));
    QCOMPARE(masikPult.vege(), 0);
    QCOMPARE(t.ertek(QString("SELECT kint FROM video WHERE video = %1").arg(v)).toString(), QString("I"));
}

void TstTetelMuvelet::storeNewAndExisting()
{
    teszt::TesztAdatbazis t;
    const int minta = forras(t);
    TetelMuvelet m;
    QString hiba;

    // A new item: the key of its row, the fields given, nothing else.
    const int uj = m.ment(0,
                          {{"azon", 42}, {"video_nev", "Cápa"}, {"tipus", 2}, {"beszar", 2490.5},
                           {"kint", "N"}, {"torolve", "N"}, {"dat_besz", "2024-05-10"},
                           {"szoveg", QVariant(QMetaType(QMetaType::QString))}},
                          &hiba);
    // A failed store returns 0, so this comparison catches both an error and a key that is not
    // new.
    QVERIFY2(uj > minta, qPrintable(hiba));
    // Fields not given stay NULL: kolcsonozve is '-' here, while masol() sets it to 0.
    QCOMPARE(sor(t, uj), QString("42|2--|Cápa|-|NN|2024-05-10|-|2490.5--"));

    // An existing item: the fields given change, the others stay.
    const QString elotte = sor(t, minta);
    // A null value is a change too: arkat goes from 2 to NULL, which turns "123" into "1-3", while
    // a field left out of the map keeps its value.
    QCOMPARE(m.ment(minta, {{"azon", 8}, {"arkat", QVariant(QMetaType(QMetaType::Int))}, {"video_nev", "Más"}},
                    &hiba),
             minta);
    QCOMPARE(sor(t, minta), QString("8|1-3|Más|sz|II|-|5|999.02021-01-014"));
    QVERIFY(elotte != sor(t, minta));
    // Nothing changed: nothing written, the same key.
    QCOMPARE(m.ment(minta, {}, &hiba), minta);
    QCOMPARE(sor(t, minta), QString("8|1-3|Más|sz|II|-|5|999.02021-01-014"));
    // The source and the one new item: storing under an existing key added no row.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 2);
}

void TstTetelMuvelet::storeRefusesWhatIsNoField_data()
{
    // A switch, not a key: 1 stands for the source item, 0 for a new one.
    QTest::addColumn<int>("video");
    QTest::addColumn<QString>("mezo");
    QTest::newRow("no such column") << 1 << "nincs";
    // A real column, yet refused: a store must not move a row to another key.
    QTest::newRow("the key") << 1 << "video";
    // Placed in an UPDATE as it stands, this would read as two assignments, the first setting azon
    // to 0. It has to be refused as a name that is no column.
    QTest::newRow("SQL in a name") << 1 << "azon = 0, video_nev";
    QTest::newRow("new row, no such column") << 0 << "nincs";
}

void TstTetelMuvelet::storeRefusesWhatIsNoField()
{
    QFETCH(int, video);
    QFETCH(QString, mezo);
    teszt::TesztAdatbazis t;
    const int minta = forras(t);
    const QString elotte = sor(t, minta);
    QString hiba;
    // A valid field goes along with the bad one, so the checks below show that the whole store is
    // refused, not just the bad field.
    QCOMPARE(TetelMuvelet().ment(video ? minta : 0, {{"video_nev", "X"}, {mezo, 1}}, &hiba), 0);
    QVERIFY(!hiba.isEmpty());
    QCOMPARE(sor(t, minta), elotte);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 1);
}

void TstTetelMuvelet::failedReadGivesErrorNotNumber()
{
    teszt::TesztAdatbazis t;
    // With the table gone every statement on it fails, which drives each command into its error
    // path.
    t.exec("DROP TABLE video");
    TetelMuvelet m;
    QString hiba;
    // 0 is the sign of failure; an empty register gives 1, so the two cannot be confused.
    QCOMPARE(m.kovetkezoAzon(&hiba), qint64(0));
    QVERIFY2(hiba.contains("video"), qPrintable(hiba));
    // Cleared before each call, so that a message left by the previous command cannot pass for
    // this one's.
    hiba.clear();
    QCOMPARE(m.masol(0, 1, &hiba), 0);
    QVERIFY(!hiba.isEmpty());
    hiba.clear();
    // An item that is merely gone makes torol() return true, so a failed read must not be taken
    // for a missing row.
    QVERIFY(!m.torol(1, &hiba));
    QVERIFY(!hiba.isEmpty());
    hiba.clear();
    QCOMPARE(m.ment(0, {{"azon", 1}}, &hiba), 0);
    QVERIFY(!hiba.isEmpty());
    hiba.clear();
    // Key 0 above takes the path of a new row, key 1 that of an existing one; both must report the
    // failure.
    QCOMPARE(m.ment(1, {{"azon", 1}}, &hiba), 0);
    QVERIFY(!hiba.isEmpty());
}

QTEST_MAIN(TstTetelMuvelet)
#include "tst_tetelmuvelet.moc"
