// The item register: the window over `video` (order, NULL keys, filter,
// sliding and jumping), the search box, the sort modes, the item commands and
// the overdue colouring.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "seged/Kepek.h"
#include "seged/Inp.h"
#include "shell/Main.h"
#include "seged/Ora.h"
#include "items/Szerkeszt.h"
#include "items/VideoTabla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::items;
using namespace kz::shell;

namespace {

// Codes and titles are variants so that a row can carry an SQL NULL, which the register sorts
// first. The flag is a plain string: "I" is out, "N" is in, and "" stores an empty flag that is
// neither.
struct Tetel {
    QVariant azon;
    QVariant nev;
    QString kint;
};

// Inserts the items in order; their `video` keys are 1, 2, ...
void tetelek(const QList<Tetel>& lista)
{
    // One transaction for the whole list keeps the larger fixtures, up to 5000 rows, quick to load
    // and makes them appear at once.
    data::Tranzakcio tr;
    QSqlQuery q(data::db());
    q.prepare("INSERT INTO video (azon, video_nev, kint, torolve) VALUES (?, ?, ?, 'N')");
    for (const Tetel& t : lista) {
        q.addBindValue(t.azon);
        q.addBindValue(t.nev);
        q.addBindValue(t.kint);
        // A failed check here returns from this helper alone. The test is marked as failed, but
        // the calling test function still runs on.
        QVERIFY2(q.exec(), "insert");
    }
    QVERIFY(tr.commit());
}

// Reads the title of the current item from the database rather than from the grid, so a test
// compares against what is stored. An item with a NULL title and no current item both give an
// empty string.
QString aktualisCim(const Tfrm_Main& w)
{
    QSqlQuery q(data::db());
    q.prepare("SELECT video_nev FROM video WHERE video = ?");
    q.addBindValue(w.aktualisVideo());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// The expected order, read in one plain query without the window logic under test. `rend` is
// pasted into the SQL, so it must be a column name. The second key `video` makes the order total:
// without it, items sharing a code or title could come in varying order and the comparisons would
// be unstable.
QList<int> vart(const QString& rend, bool szuro)
{
    QList<int> out;
    QSqlQuery q(data::db());
    // The register's order: by the key, empty keys first, then by `video`.
    q.exec(QString("SELECT video FROM video %1 ORDER BY %2 NULLS FIRST, video")
               .arg(szuro ? "WHERE kint = 'I'" : "", rend));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The keys of the rows loaded at the moment, top to bottom. This is a slice of the order that
// changes whenever the table slides, so callers read it again after each move.
QList<int> ablak(const VideoTabla& t)
{
    QList<int> out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.video(i);
    return out;
}

using teszt::vanSzin;

} // namespace

// Qt Test pairs each `_data` slot with the test of the same name and runs that test once per row.
// Each test opens a database of its own and fills it, so the tests share no items and may run in
// any order or alone; the default locale set in initTestCase is the one thing they have in common.
class TstRegister : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowWalksTheWholeOrder_data();
    void windowWalksTheWholeOrder();
    void countsLeaveTheWindowFree();
    void positionEstimatedFromASample_data();
    void positionEstimatedFromASample();
    void scrollBarTakesTheEstimateAtOnce();
    void gridKeysCrossTheWindowEdges();
    void codeSearch_data();
    void codeSearch();
    void seekReadsAboutAScreen_data();
    void seekReadsAboutAScreen();
    void codeBoxTakesDigitsOnly();
    void titleSearch_data();
    void titleSearch();
    void accentedTitleSearch_data();
    void accentedTitleSearch();
    void digraphTitleSearch_data();
    void digraphTitleSearch();
    void titleSearchFirstOfNamesakes_data();
    void titleSearchFirstOfNamesakes();
    void purchasePriceMustBeANumber_data();
    void purchasePriceMustBeANumber();
    void sortSwitch();
    void filterToggle();
    void newItemCancelAndOk();
    void unreadableCodeIsNoProposal_data();
    void unreadableCodeIsNoProposal();
    void commandKeysReachCommandsFromSearchBox();
    void editItemWithLookups();
    void escapeCancelsFromEveryBox_data();
    void escapeCancelsFromEveryBox();
    void copyItem_data();
    void copyItem();
    void deleteItem_data();
    void deleteItem();
    void overdueMarks_data();
    void overdueMarks();
    void overdueColoursWhenPainted();
    void cellsDrawnAsTheStyleDrawsThem();
};

namespace {

// The register's two orders, each with and without the "out only" filter.
void rendekEsSzurok()
{
    // Both tests that use these rows fetch the columns by these names: `cim` picks the title order
    // instead of the code order, `szuro` switches the filter on. The four rows matter because each
    // pairing needs its own ORDER BY and WHERE.
    QTest::addColumn<bool>("cim");
    QTest::addColumn<bool>("szuro");
    QTest::newRow("code") << false << false;
    QTest::newRow("code, out only") << false << true;
    QTest::newRow("title") << true << false;
    QTest::newRow("title, out only") << true << true;
}

} // namespace

void TstRegister::initTestCase()
{
    // The tests type decimal commas, such as "2490,5" and "12,5", and compare a date in the short
    // local format. With the locale of the machine their results would vary.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

void TstRegister::windowWalksTheWholeOrder_data()
{
    rendekEsSzurok();
}

void TstRegister::windowWalksTheWholeOrder()
{
    QFETCH(bool, cim);
    QFETCH(bool, szuro);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Duplicate codes and titles, empty ones, accents and case.
    QRandomGenerator r(7);
    // Ten words with three suffixes make at most 30 titles for 400 rows, and the codes are drawn
    // from 0 to 149, so ties are certain in both orders. The fixed seed gives the same rows in
    // each run, so a failure can be repeated.
    const QStringList szavak{"alma", "Álom", "ALFA", "öböl", "Ostor", "zebra", "Ének", "eper", "űr", "Uborka"};
    QList<Tetel> lista;
    for (int i = 0; i < 400; ++i) {
        // Roughly one code in ten is NULL, and one title in twelve below. Several NULLs in a row
        // test the step from one empty key to the next, where an SQL comparison with NULL would
        // match nothing.
        const QVariant azon = r.bounded(10) == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(r.bounded(150));
        const QVariant nev = r.bounded(12) == 0 ? QVariant(QMetaType(QMetaType::QString))
                                                : QVariant(szavak.at(r.bounded(szavak.size())) + QString::number(r.bounded(3)));
        lista.append({azon, nev, r.bounded(3) == 0 ? "I" : "N"});
    }
    tetelek(lista);
    const QList<int> sorrend = vart(cim ? "video_nev" : "azon", szuro);
    // Guards the fixture: the walk below proves little unless the order is clearly longer than the
    // small window. With the filter about a third of the 400 rows remain, some 133.
    QVERIFY(sorrend.size() > 50);

    VideoTabla tbl;
    tbl.setDarab(23);
    tbl.setSorrend(cim ? VideoTabla::Cim : VideoTabla::Kod);
    tbl.setSzuro(szuro);
    QVERIFY(tbl.nyit());
    // The total may be an estimate until the exact count has run, so pontosit() has to come before
    // the comparison.
    tbl.pontosit();
    QCOMPARE(tbl.osszes(), qint64(sorrend.size()));

    // Forward by keyset from the first screen.
    QList<int> elore = ablak(tbl);
    // elore() returns how many rows it added at the bottom, and 0 at the end of the order. Rows
    // may leave at the top meanwhile, so only the last n are new: with 30 rows loaded and n = 10
    // these are rows 20 to 29. A skipped or repeated item at a seam would show in the comparison
    // below.
    while (const int n = tbl.elore())
        elore += ablak(tbl).mid(tbl.rowCount() - n);
    QCOMPARE(elore, sorrend);
    // Sliding has to keep the start position in step with the rows dropped at the top. At the end,
    // start plus loaded rows must give exactly the total, for example 377 + 23 = 400.
    QCOMPARE(tbl.kezdoPozicio() + tbl.rowCount(), qint64(sorrend.size()));

    // Backward from the last screen.
    tbl.utolso();
    QList<int> hatra = ablak(tbl);
    // The mirror of the forward walk: hatra() adds its n rows at the top, so the first n are new
    // and go in front of those gathered so far.
    while (const int n = tbl.hatra())
        hatra = ablak(tbl).mid(0, n) + hatra;
    QCOMPARE(hatra, sorrend);

    // Around any item, and straight to any position.
    for (int i : {0, 1, int(sorrend.size()) / 2, int(sorrend.size()) - 1}) {
        // After horgony() the item may stand in whichever row suits the window, so the start is
        // derived from it: if item 66 of the order lies in row 11, the window must begin at 55. At
        // both ends of the order the window cannot be centred, which is why 0 and the last index
        // are tried too.
        QVERIFY(tbl.horgony(sorrend.at(i)));
        const int sor = tbl.sorOf(sorrend.at(i));
        tbl.pontosit();
        const qint64 kezdo = tbl.kezdoPozicio();
        QCOMPARE(kezdo, qint64(i - sor));
        QCOMPARE(ablak(tbl), sorrend.mid(int(kezdo), tbl.rowCount()));
        // Unlike horgony(), ugrik() takes a position instead of a key and puts that item in row 0.
        // The start is then known at once, without another pontosit().
        tbl.ugrik(i);
        QCOMPARE(tbl.video(0), sorrend.at(i));
        QCOMPARE(tbl.kezdoPozicio(), qint64(i));
    }
    if (szuro) {
        // An item that is in has no place in the filtered order, so anchoring on it must report
        // failure instead of showing some neighbour.
        const int bent = t.ertek("SELECT MIN(video) FROM video WHERE kint = 'N'").toInt();
        QVERIFY(!tbl.horgony(bent));
    }
}

void TstRegister::countsLeaveTheWindowFree()
{
    // Another session holds the item table, as a long write or a server
    // under load would: the counts wait for it, the register does not.
    KZ_CSAK_PG();
    teszt::TesztAdatbazis t;
    QList<Tetel> lista;
    for (int i = 0; i < 200; ++i)
        lista.append({i + 1, QString("Film %1").arg(i, 3, 10, QChar('0')), "N"});
    tetelek(lista);
    VideoTabla tbl;
    QVERIFY(tbl.nyit());
    // The codes run from 1 to 200, so code 100 has 99 items before it. That is the position
    // expected at the end.
    const int kozep = t.ertek("SELECT video FROM video WHERE azon = 100").toInt();
    QVERIFY(tbl.horgony(kozep));
    QString hiba;
    QVERIFY2(data::masodikKapcsolat("zar", &hiba), qPrintable(hiba));
    {
        // The inner block ends the life of this connection handle before bezar() closes the
        // connection by name; Qt wants no QSqlDatabase object left in use at that point.
        QSqlDatabase z = QSqlDatabase::database("zar");
        QVERIFY(z.transaction());
        // ACCESS EXCLUSIVE conflicts even with a plain SELECT, so a count sent from the main
        // connection has to wait until the commit below. If osszes() or kezdoPozicio() waited for
        // its count, this test would hang here, since the lock is released by the same thread.
        QVERIFY(QSqlQuery(z).exec("LOCK TABLE video IN ACCESS EXCLUSIVE MODE"));
        // An estimate and an unknown position at once, never a failed count
        // read as none.
        QVERIFY(tbl.osszes() >= tbl.rowCount());
        // -1 stands for a position not known yet. It must stay distinct from 0, which would claim
        // that the window starts at the first item.
        QCOMPARE(tbl.kezdoPozicio(), qint64(-1));
        QVERIFY(!tbl.pozicioIsmert());
        QVERIFY(z.commit());
    }
    data::bezar("zar");
    // With the lock gone the delayed counts can finish. QTRY_VERIFY keeps the event loop running
    // meanwhile, so their results can be delivered.
    QTRY_VERIFY(tbl.pozicioIsmert());
    QCOMPARE(tbl.osszes(), qint64(200));
    QCOMPARE(tbl.kezdoPozicio() + tbl.sorOf(kozep), qint64(99));
}

void TstRegister::positionEstimatedFromASample_data()
{
    rendekEsSzurok();
}

void TstRegister::positionEstimatedFromASample()
{
    // After a seek the position is estimated at once from a sample of the
    // order's keys, without an exact count; once the table has grown much
    // the estimate comes from a new sample.
    QFETCH(bool, cim);
    QFETCH(bool, szuro);
    teszt::TesztAdatbazis t;
    // Codes and titles in another order than the keys, some empty.
    auto sorozat = [](int tol, int ig) {
        // Multiplying by 7919 modulo the prime 20011 scatters the codes without repeating one: i =
        // 1, 2, 3 give 7919, 15838 and 3746. Titles use another factor, so the two orders differ
        // from each other and from the key order. Padding to five digits makes the text order
        // equal the numeric one. Each 500th row, from 7 on, has neither code nor title.
        QList<Tetel> lista;
        for (int i = tol; i < ig; ++i) {
            const bool ures = i % 500 == 7;
            lista.append({ures ? QVariant(QMetaType(QMetaType::Int)) : QVariant((i * 7919) % 20011),
                          ures ? QVariant(QMetaType(QMetaType::QString))
                               : QVariant(QString("Film %1").arg((i * 3571) % 20011, 5, 10, QChar('0'))),
                          i % 3 == 0 ? "I" : "N"});
        }
        return lista;
    };
    tetelek(sorozat(0, 5000));
    VideoTabla tbl;
    tbl.setSorrend(cim ? VideoTabla::Cim : VideoTabla::Kod);
    tbl.setSzuro(szuro);
    QVERIFY(tbl.nyit());
    // The checks begin after an estimate has been asked for once and pontosit() has run. The
    // growth step below repeats this pair before its own checks.
    tbl.kezdoBecsles();
    tbl.pontosit();
    auto becslesJo = [&](const char* mikor) {
        // The order is read anew at each call because the second call comes after the table has
        // grown. The three places tried are a tenth, a half and nine tenths of the way through.
        const QList<int> sorrend = vart(cim ? "video_nev" : "azon", szuro);
        for (int i : {int(sorrend.size()) / 10, int(sorrend.size()) / 2, int(sorrend.size()) * 9 / 10}) {
            QVERIFY(tbl.horgony(sorrend.at(i)));
            const qint64 becsles = tbl.kezdoBecsles();
            // This check gives the test its meaning: if the exact position were already known, a
            // good number would say nothing about the estimate.
            QVERIFY2(!tbl.pozicioIsmert(), mikor);
            QVERIFY2(becsles >= 0, mikor);
            const qint64 hely = becsles + tbl.sorOf(sorrend.at(i));
            // The allowed error is 4 percent of the order: 200 places for 5000 items, 66 for the
            // 1667 that are out. The window start is estimated, so the item's row is added before
            // comparing it with its true index.
            QVERIFY2(qAbs(hely - i) <= sorrend.size() / 25,
                     qPrintable(QString("%1: %2 for %3 of %4").arg(mikor).arg(hely).arg(i).arg(sorrend.size())));
        }
    };
    becslesJo("first sample");
    // Half as many again, all before the old ones in the order.
    QList<Tetel> uj = sorozat(5000, 7500);
    // Negative codes and titles beginning with "A " sort before the old non-empty ones, while
    // empty keys stay empty. Without the filter an old item moves back by about 2500 places, far
    // beyond the 300 allowed for 7500 items, so an estimate from the first sample would fail.
    for (Tetel& e : uj) {
        if (!e.azon.isNull())
            e.azon = -e.azon.toInt();
        if (!e.nev.isNull())
            e.nev = "A " + e.nev.toString();
    }
    tetelek(uj);
    // The rows were inserted past the table object, which has to be told before it can count and
    // sample again.
    tbl.ervenytelenit();
    tbl.pontosit();
    tbl.kezdoBecsles();
    tbl.pontosit();
    becslesJo("after growth");
}

void TstRegister::scrollBarTakesTheEstimateAtOnce()
{
    teszt::TesztAdatbazis t;
    QList<Tetel> lista;
    for (int i = 0; i < 5000; ++i)
        lista.append({i + 1, QString("Film %1").arg(i), "N"});
    tetelek(lista);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    w.resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Finishes the counting left over from opening the window, so that the state checked after
    // typing comes from the seek alone.
    w.Tbl->pontosit();
    QCoreApplication::processEvents();
    // Right after the seek, before the exact position is even asked for.
    w.Edit1->setText("4000");
    QCoreApplication::processEvents();
    QVERIFY(!w.Tbl->pozicioIsmert());
    // The outer bar gives the place of the top visible row in the whole order; the grid's own bar
    // gives its row within the loaded window. With the outer bar at 3990, the current row 25 and
    // the inner bar at 16, the item is at 3990 + 25 - 16 = 3999, which is right for code 4000.
    const int hely = w.Gorgeto->value() + w.DBGrid1->currentIndex().row() - w.DBGrid1->verticalScrollBar()->value();
    QVERIFY2(qAbs(hely - 3999) <= 100, qPrintable(QString::number(hely)));
}

void TstRegister::gridKeysCrossTheWindowEdges()
{
    teszt::TesztAdatbazis t;
    QList<Tetel> lista;
    // The codes fall as the keys rise, so the item inserted last comes first in the register. A
    // mix-up of key order and code order would then show at once.
    for (int i = 0; i < 300; ++i)
        lista.append({300 - i, QString("Film %1").arg(i), "N"});
    tetelek(lista);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // The small size must be set before nyit() loads the rows. It makes the 120 steps down and 50
    // steps up run over the edges of the loaded window several times.
    w.Tbl->setDarab(20);
    w.Tbl->nyit();
    w.show();
    w.DBGrid1->setFocus();
    w.DBGrid1->aktival(0);
    const QList<int> sorrend = vart("azon", false);
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
    // Starting at place 0, 120 presses must end at place 120. A press lost or doubled while the
    // window slides would shift the result, and the way back checks the same upwards: 120 - 50 =
    // 70.
    QCOMPARE(w.aktualisVideo(), sorrend.at(120));
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(w.DBGrid1, Qt::Key_Up);
    QCOMPARE(w.aktualisVideo(), sorrend.at(70));
    QTest::keyClick(w.DBGrid1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.aktualisVideo(), sorrend.last());
    QTest::keyClick(w.DBGrid1, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.aktualisVideo(), sorrend.first());
    // The scroll bar speaks of the whole table once the loop is idle.
    QTRY_COMPARE(w.Gorgeto->maximum() + w.Gorgeto->pageStep() >= 300, true);
    QVERIFY(w.lokal(sorrend.at(250)));
    QTRY_VERIFY(w.Gorgeto->value() > 150);
    // Dragging the scroll bar goes straight to that place of the order.
    w.Gorgeto->setSliderDown(true);
    // Moving the slider while it is held down and then releasing it imitates a drag with the
    // mouse. The item at place 40 must become current, and the bar must still stand at 40 once the
    // position has been worked out again.
    w.Gorgeto->setSliderPosition(40);
    w.Gorgeto->setSliderDown(false);
    QCOMPARE(w.aktualisVideo(), sorrend.at(40));
    QTRY_COMPARE(w.Gorgeto->value(), 40);
}

void TstRegister::codeSearch_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<bool>("szuro");
    QTest::addColumn<QString>("cim");
    // In code order the items are E (5), A and B (7), C (12), F (123) and D (1234567). E is
    // current when the window opens, so E is also the answer wherever nothing is found.
    QTest::newRow("exact code, first of two") << "7" << false << "A";
    QTest::newRow("out only") << "7" << true << "B";
    QTest::newRow("item in while filtered: stays") << "5" << true << "B";
    QTest::newRow("no such code: stays") << "99" << false << "E";
    QTest::newRow("prefix is not a match") << "1" << false << "E";
    // An EAN-8 weighs its first seven digits 3, 1, 3, 1, 3, 1, 3. For 1234567 the sum is 3 + 2 + 9
    // + 4 + 15 + 6 + 21 = 60, so the check digit is 0 and the code is the first seven digits. With
    // a final 1 the check fails, and the eight digits are looked up as a code that does not exist.
    QTest::newRow("EAN-8 of a label") << "12345670" << false << "D";
    QTest::newRow("wrong check digit") << "12345671" << false << "E";
    // For 0000012 the weighted sum is 1 + 6 = 7, so 3 is the right check digit. The text is
    // therefore a label of code 12, and item F with code 123 must not be found.
    QTest::newRow("EAN-8 of a short code") << "00000123" << false << "C";
    QTest::newRow("label of 123") << "00001236" << false << "F";
    QTest::newRow("seven digits are the code") << "0000123" << false << "F";
    // The check digit of 0000012 is 3, not 4, so this is read as the plain code 124. No item has
    // it and the current one stays.
    QTest::newRow("eight digits, no label: the code") << "00000124" << false << "E";
}

void TstRegister::codeSearch()
{
    QFETCH(QString, szoveg);
    QFETCH(bool, szuro);
    QFETCH(QString, cim);
    teszt::TesztAdatbazis t;
    tetelek({{5, "E", "N"}, {7, "A", "N"}, {7, "B", "I"}, {12, "C", "I"}, {1234567, "D", "N"}, {123, "F", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    if (szuro)
        w.aSzur->trigger();
    // Setting the text runs the search within the call, so the result can be compared on the next
    // line. The filter has to be switched on before this.
    w.Edit1->setText(szoveg);
    QCOMPARE(aktualisCim(w), cim);
}

void TstRegister::seekReadsAboutAScreen_data()
{
    // `hely` is the place in the order counted from 0, and the expected key is one more. Titles
    // are typed with a small first letter, so ignoring case is tested as well.
    QTest::addColumn<bool>("cim");
    QTest::addColumn<int>("hely");
    QTest::addColumn<QString>("beirt");
    QTest::addColumn<bool>("ketjegyu"); // titles with a long stretch of a digraph prefix below the found one
    for (bool cim : {false, true})
        for (int hely : {0, 1000, 1999})
            QTest::newRow(qPrintable(QString("%1 %2").arg(cim ? "title" : "code").arg(hely)))
                << cim << hely
                << (cim ? QString("film %1").arg(hely + 1, 4, 10, QChar('0')) : QString::number(hely + 1)) << false;
    // "Öreg sZív" (s and z two letters) sorts below every "Öreg sziget",
    // and those below "Öreg szív".
    QTest::newRow("title, digraph") << true << 1500 << "Öreg szív" << true;
    // The first 1500 titles are "Öreg sziget ..." and the rest "Öreg szív ...", so the bare prefix
    // must land on place 1500, the title numbered 1501. Reading through the long stretch below it
    // would break the limit on rows read.
    QTest::newRow("title, digraph in capitals") << true << 1500 << "ÖREG SZÍV" << true;
    QTest::newRow("title, digraph, last") << true << 1999 << "öreg szív 2000" << true;
}

void TstRegister::seekReadsAboutAScreen()
{
    QFETCH(bool, cim);
    QFETCH(int, hely);
    QFETCH(QString, beirt);
    QFETCH(bool, ketjegyu);
    teszt::TesztAdatbazis t;
    QList<Tetel> lista;
    // Key, code and padded number in the title rise together, so the item at place n has key n + 1
    // in both sort modes and one expected value serves both.
    for (int i = 0; i < 2000; ++i)
        lista.append({i + 1,
                      QString(!ketjegyu ? "Film %1" : i < 1500 ? "Öreg sziget %1" : "Öreg szív %1")
                          .arg(i + 1, 4, 10, QChar('0')),
                      "N"});
    tetelek(lista);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    w.resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (cim)
        w.aKeres2->trigger();
    QCoreApplication::processEvents();
    w.Edit1->setText(beirt);
    QCOMPARE(w.aktualisVideo(), hely + 1);
    QCoreApplication::processEvents();
    // The found row shows, the screen is full, and little more than it is read.
    const int kepernyo = w.Tbl->kepernyo();
    QVERIFY(kepernyo > 5);
    // keresOlvasott() tells how many rows the title search went through. Keeping it within one
    // screen proves that the search seeks in the order and does not scan up to the title.
    if (cim)
        QVERIFY2(w.Tbl->keresOlvasott() <= kepernyo, qPrintable(QString::number(w.Tbl->keresOlvasott())));
    const QRect hol = w.DBGrid1->visualRect(w.DBGrid1->currentIndex());
    QVERIFY(w.DBGrid1->viewport()->rect().contains(hol));
    // The lower bound means no blank space below the rows, the upper one that a seek does not load
    // far beyond the screen. With 20 rows on a screen, 20 to 42 may be loaded.
    QVERIFY(w.Tbl->rowCount() >= kepernyo);
    QVERIFY2(w.Tbl->rowCount() <= 2 * kepernyo + 2, qPrintable(QString::number(w.Tbl->rowCount())));
    // Moving on reads the rows beyond as they are needed.
    w.DBGrid1->setFocus();
    for (int i = 0; i < 2 * kepernyo; ++i)
        QTest::keyClick(w.DBGrid1, Qt::Key_Down);
    // The presses stop at the ends of the order, hence the limits. With a screen of 20 and a start
    // at place 0, 40 steps down reach key 41 and 80 steps up stop at 1; from the last item the way
    // down stays at 2000 and the way up ends at 1920.
    QCOMPARE(w.aktualisVideo(), qMin(2000, hely + 1 + 2 * kepernyo));
    for (int i = 0; i < 4 * kepernyo; ++i)
        QTest::keyClick(w.DBGrid1, Qt::Key_Up);
    QCOMPARE(w.aktualisVideo(), qMax(1, qMin(2000, hely + 1 + 2 * kepernyo) - 4 * kepernyo));
    // The scroll bar tells the place in the whole order once typing pauses.
    QTRY_COMPARE(w.Gorgeto->maximum() + w.Gorgeto->pageStep() >= 2000, true);
}

void TstRegister::codeBoxTakesDigitsOnly()
{
    teszt::TesztAdatbazis t;
    // Code 0 exists here so that the pasted letters further down have an item to land on. Két
    // titles with h serve the last step: á sorts with a, so "Három" comes before "Hét".
    tetelek({{3, "Három", "N"}, {0, "Nulla", "N"}, {7, "Hét", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    QTest::keyClicks(w.Edit1, "a7b");
    // Letters are dropped as keys, one by one, so the digit between them still gets in and starts
    // a search. setText() below goes round the keyboard, which is why pasted text needs a rule of
    // its own.
    QCOMPARE(w.Edit1->text(), QString("7"));
    QCOMPARE(aktualisCim(w), QString("Hét"));
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    QCOMPARE(w.Edit1->text(), QString());
    // Pasted letters read as code 0.
    w.Edit1->setText("abc");
    QCOMPARE(aktualisCim(w), QString("Nulla"));
    // In title mode every key goes in.
    w.aKeres2->trigger();
    QTest::keyClicks(w.Edit1, "h");
    QCOMPARE(w.Edit1->text(), QString("h"));
    QCOMPARE(aktualisCim(w), QString("Három"));
}

void TstRegister::titleSearch_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<bool>("szuro");
    QTest::addColumn<QString>("cim");
    QTest::newRow("prefix") << "al" << false << "alfa";
    // In title order the named items are alfa, Alma, álom, Barack, ostor, Öböl. "ál" passes over
    // the first two, which match apart from the accent, because a title that really carries the
    // accent wins.
    QTest::newRow("typed accent honoured") << "ál" << false << "álom";
    // No title begins with "álf" as typed, so the search falls back to comparing without accents
    // and finds "alfa".
    QTest::newRow("accent shared when no title carries it") << "álf" << false << "alfa";
    QTest::newRow("case ignored") << "ALM" << false << "Alma";
    QTest::newRow("accented capital") << "ÁLO" << false << "álom";
    QTest::newRow("ö is a letter of its own") << "ö" << false << "Öböl";
    QTest::newRow("o before ö") << "o" << false << "ostor";
    QTest::newRow("whole title") << "barack" << false << "Barack";
    QTest::newRow("no match: stays") << "x" << false << "Barack";
    // Only "álom" is out. The choice between accented and plain matches has to be made within the
    // filtered items; otherwise "alfa" would win and then not be in the list.
    QTest::newRow("out only") << "al" << true << "álom";
}

void TstRegister::titleSearch()
{
    QFETCH(QString, szoveg);
    QFETCH(bool, szuro);
    QFETCH(QString, cim);
    teszt::TesztAdatbazis t;
    tetelek({{1, "Barack", "N"}, {2, "álom", "I"}, {3, "Alma", "N"}, {4, "Öböl", "N"}, {5, "alfa", "N"},
             {6, "ostor", "N"}, {7, QVariant(), "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.aKeres2->trigger();
    if (szuro)
        w.aSzur->trigger();
    // Starts from "Barack", so that a search without a match visibly leaves the current item
    // alone. With the filter on, "Barack" is not listed and this call changes nothing that the
    // case depends on.
    w.lokal(1);
    w.Edit1->setText(szoveg);
    QCOMPARE(aktualisCim(w), cim);
}

void TstRegister::accentedTitleSearch_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<QString>("cim");
    // The order is Arany, Árpád, Arra, árvíz, Ozora, Ödön, Zsák. Titles with and without the
    // accent are mixed, so the first match that ignores accents and the first that honours them
    // are different items.
    QTest::newRow("accent typed") << "Ár" << "Árpád";
    QTest::newRow("accent typed, small") << "ár" << "Árpád";
    QTest::newRow("no accent typed") << "ar" << "Arany";
    QTest::newRow("accent typed, later title") << "árv" << "árvíz";
    QTest::newRow("plain letters after the accented") << "Arr" << "Arra";
    QTest::newRow("none carries it: shared accent") << "Arp" << "Árpád";
    QTest::newRow("none carries it, capital") << "ÁRR" << "Arra";
    QTest::newRow("ö typed") << "Ö" << "Ödön";
    QTest::newRow("o typed") << "o" << "Ozora";
    // ő and ö count as the same letter with a different accent, while o is another letter. So "ő"
    // may fall back to "Ödön" but not to "Ozora".
    QTest::newRow("ő typed: ö shares it") << "ő" << "Ödön";
    QTest::newRow("nothing: stays") << "Áx" << "Zsák";
}

void TstRegister::accentedTitleSearch()
{
    QFETCH(QString, szoveg);
    QFETCH(QString, cim);
    teszt::TesztAdatbazis t;
    tetelek({{1, "Zsák", "N"}, {2, "Árpád", "N"}, {3, "Arany", "N"}, {4, "árvíz", "N"}, {5, "Ozora", "N"},
             {6, "Arra", "N"}, {7, "Ödön", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.aKeres2->trigger();
    // "Zsák" is the last title and no other case here expects it, so the search has to move away
    // from it to pass.
    w.lokal(1);
    w.Edit1->setText(szoveg);
    QCOMPARE(aktualisCim(w), cim);
}

void TstRegister::digraphTitleSearch_data()
{
    // In title order: Cukor, Czakó, Csillag, Csó, Dobos, Dzéta, Dzsungel,
    // meccs (mecs-cs), mecset, Sas, Szabó.
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<QString>("cim");
    // Hungarian sorts cs, dz, dzs and sz as letters of their own, after c, d, dz and s. "Czakó" is
    // c followed by z, so it stands before "Csillag", and "c" has to find "Cukor" as the first of
    // the plain c titles.
    QTest::newRow("c: the c's come before the cs's") << "c" << "Cukor";
    QTest::newRow("cs") << "cs" << "Csillag";
    QTest::newRow("cs, capitals") << "CS" << "Csillag";
    QTest::newRow("cs, later title") << "csó" << "Csó";
    QTest::newRow("d") << "d" << "Dobos";
    QTest::newRow("dz") << "dz" << "Dzéta";
    QTest::newRow("dzs") << "dzs" << "Dzsungel";
    // "meccs" is sorted as m, e, cs, cs and so comes before "mecset", which is m, e, cs, e, t. It
    // lies within the range of "mecs" but does not begin with those four characters, so the search
    // must check the text as well as the sort order.
    QTest::newRow("mecs: meccs lies among them") << "mecs" << "mecset";
    QTest::newRow("mecc") << "mecc" << "meccs";
    QTest::newRow("s before sz") << "s" << "Sas";
    QTest::newRow("sz") << "sz" << "Szabó";
}

void TstRegister::digraphTitleSearch()
{
    QFETCH(QString, szoveg);
    QFETCH(QString, cim);
    teszt::TesztAdatbazis t;
    tetelek({{1, "Szabó", "N"}, {2, "Csó", "N"}, {3, "Dzsungel", "N"}, {4, "mecset", "N"}, {5, "Cukor", "N"},
             {6, "Dobos", "N"}, {7, "meccs", "N"}, {8, "Csillag", "N"}, {9, "Sas", "N"}, {10, "Dzéta", "N"},
             {11, "Czakó", "N"}});
    // Many titles that do not begin with "mecs" lie before "mecset": the
    // seek reads on through them.
    QList<Tetel> meccsek;
    // With the plain "meccs" this puts 61 titles between the start of the "mecs" range and
    // "mecset", more than one short read would cover.
    for (int i = 0; i < 60; ++i)
        meccsek.append({100 + i, QString("meccs %1").arg(i, 2, 10, QChar('0')), "N"});
    tetelek(meccsek);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.aKeres2->trigger();
    w.lokal(1);
    w.Edit1->setText(szoveg);
    QCOMPARE(aktualisCim(w), cim);
}

void TstRegister::titleSearchFirstOfNamesakes_data()
{
    // Twenty of each title: the register's first of them is the lowest key
    // (the filter's: the lowest out), wherever the name index lists it.
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<bool>("szuro");
    QTest::addColumn<int>("video");
    // Keys 2 to 21 are "Barack" and 22 to 41 "Bárány". Those divisible by 3 are out in the first
    // group, those divisible by 4 in the second, so the first ones out are 3 and 24.
    QTest::newRow("prefix") << "bar" << false << 2;
    QTest::newRow("whole title") << "Barack" << false << 2;
    QTest::newRow("out only") << "bar" << true << 3;
    QTest::newRow("typed accent") << "bár" << false << 22;
    QTest::newRow("typed accent, out only") << "bár" << true << 24;
}

void TstRegister::titleSearchFirstOfNamesakes()
{
    QFETCH(QString, szoveg);
    QFETCH(bool, szuro);
    QFETCH(int, video);
    teszt::TesztAdatbazis t;
    QList<Tetel> lista{{1, "Alma", "N"}};
    for (int v = 2; v <= 21; ++v)
        lista.append({v, "Barack", v % 3 == 0 ? "I" : "N"});
    for (int v = 22; v <= 41; ++v)
        lista.append({v, "Bárány", v % 4 == 0 ? "I" : "N"});
    tetelek(lista);
    // The lower halves renamed and named back: a server that lists equal
    // keys in the order their rows were written now lists them last.
    QVERIFY(t.exec("UPDATE video SET video_nev = 'x' WHERE video BETWEEN 2 AND 11 OR video BETWEEN 22 AND 31"));
    QVERIFY(t.exec("UPDATE video SET video_nev = 'Barack' WHERE video BETWEEN 2 AND 11"));
    QVERIFY(t.exec("UPDATE video SET video_nev = 'Bárány' WHERE video BETWEEN 22 AND 31"));
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.aKeres2->trigger();
    if (szuro)
        w.aSzur->trigger();
    w.lokal(1);
    w.Edit1->setText(szoveg);
    QCOMPARE(w.aktualisVideo(), video);
}

void TstRegister::purchasePriceMustBeANumber_data()
{
    QTest::addColumn<QString>("beirt");
    QTest::addColumn<QString>("tarolt"); // empty: refused, nothing stored
    // `tarolt` is the price as the query turns it into text, so a whole number reads "1500.0" and
    // a missing price reads "NULL".
    QTest::newRow("decimal comma") << "2750,5" << "2750.5";
    QTest::newRow("blanks between groups") << " 1 500 " << "1500.0";
    QTest::newRow("empty box stores no price") << "" << "NULL";
    // The comma is the decimal separator, so a point is refused outright. Reading it as 1.5 or as
    // 1500 would store a price the user may not have meant.
    QTest::newRow("point is no decimal separator") << "1.500" << "";
    QTest::newRow("letters after digits") << "12a" << "";
    QTest::newRow("letters only") << "abc" << "";
}

void TstRegister::purchasePriceMustBeANumber()
{
    QFETCH(QString, beirt);
    QFETCH(QString, tarolt);
    teszt::TesztAdatbazis t;
    tetelek({{7, "Szindbád", "N"}});
    // A price is stored beforehand so the outcomes can be told apart: a refused entry leaves 800,
    // an emptied box turns it into NULL.
    t.exec("UPDATE video SET beszar = 800");
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    bool nyitvaMaradt = false;
    // The handler has to be set up before the action is triggered: the dialog is modal, and
    // trigger() does not return until it has closed.
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        // The title is changed along with the price, so a refused price also shows that no other
        // field of the record was saved.
        f->DBEdit2->setText("Más");
        f->DBEdit5->setText(beirt);
        f->btnOK->click();
        // A dialog still visible after OK means that the entry was refused. It must then be
        // rejected here, or its modal loop would go on and the test would hang.
        nyitvaMaradt = f->isVisible();
        if (nyitvaMaradt)
            f->reject();
    });
    w.aSzerkeszt->trigger();
    const QString sor = t.ertek("SELECT video_nev || '|' || ifnull(beszar, 'NULL') FROM video").toString();
    if (tarolt.isEmpty()) {
        QVERIFY(nyitvaMaradt);
        QCOMPARE(u.szovegek(), QStringList{"Nem megfelelő érték."});
        QCOMPARE(sor, QString("Szindbád|800.0"));
    } else {
        QVERIFY(!nyitvaMaradt);
        QVERIFY(u.uzenetek.isEmpty());
        QCOMPARE(sor, "Más|" + tarolt);
    }
}

void TstRegister::sortSwitch()
{
    teszt::TesztAdatbazis t;
    tetelek({{1, "Zorro", "N"}, {2, "Alien", "N"}, {3, "Macskafogó", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    QCOMPARE(w.Tbl->sorrend(), VideoTabla::Kod);
    QCOMPARE(aktualisCim(w), QString("Zorro"));
    w.Edit1->setText("3");
    QCOMPARE(aktualisCim(w), QString("Macskafogó"));
    // The box held text: emptying it searches the new mode with nothing.
    w.aKeres2->trigger();
    QVERIFY(w.aKeres2->isChecked() && !w.aKeres1->isChecked());
    QCOMPARE(w.StatusPanel[2]->text(), QString("Sorrend: cím"));
    QCOMPARE(w.Edit1->text(), QString());
    // By title the order is Alien, Macskafogó, Zorro, so key 2 leads. Because the box held text,
    // the current item moves to that first row; further down the box is empty and the item keeps
    // its place.
    QCOMPARE(w.Tbl->video(0), 2);
    QCOMPARE(aktualisCim(w), QString("Alien"));
    // An empty box: the current item stays current in the new order.
    w.lokal(3);
    w.aKeres1->trigger();
    QCOMPARE(w.StatusPanel[2]->text(), QString("Sorrend: kód"));
    QCOMPARE(w.Tbl->video(0), 1);
    QCOMPARE(aktualisCim(w), QString("Macskafogó"));
}

void TstRegister::filterToggle()
{
    teszt::TesztAdatbazis t;
    // The third item has an empty flag. The filter asks for exactly 'I', so this item is hidden by
    // it, although its icon shows it as out, as overdueMarks checks.
    tetelek({{1, "Bent", "N"}, {2, "Kint", "I"}, {3, "Üres", ""}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.aSzur->trigger();
    QVERIFY(w.aSzur->isChecked());
    QCOMPARE(ablak(*w.Tbl), (QList<int>{2}));
    QVERIFY(!w.lokal(1));
    w.aSzur->trigger();
    QVERIFY(!w.aSzur->isChecked());
    QCOMPARE(ablak(*w.Tbl), (QList<int>{1, 2, 3}));
    // Key 2 was current under the filter and must stay so when the full list returns, although it
    // is no longer in the first row.
    QCOMPARE(aktualisCim(w), QString("Kint"));
    // A change made by another window shows after frissit, on the same item.
    QVERIFY(t.exec("UPDATE video SET video_nev = 'Visszahozva', kint = 'N' WHERE video = 2"));
    t.exec("INSERT INTO video (azon, video_nev, kint) VALUES (4, 'Negyedik', 'I')");
    w.frissit();
    QCOMPARE(w.aktualisVideo(), 2);
    QCOMPARE(w.Tbl->data(w.Tbl->index(w.DBGrid1->currentIndex().row(), VideoTabla::OCim)).toString(),
             QString("Visszahozva"));
    w.Tbl->pontosit();
    QCOMPARE(w.Tbl->osszes(), qint64(4));
}

void TstRegister::newItemCancelAndOk()
{
    teszt::TesztAdatbazis t;
    // The fixed clock sets the acquisition date that the editor fills in, 2024-05-10, which is
    // checked both in the box and in the stored row.
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QString javaslat;
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Szerkesztés"));
        javaslat = f->DBEdit1->text();
        f->DBEdit2->setText("Eldobott");
        f->btnMegsem->click();
    });
    w.aUj->trigger();
    QCOMPARE(javaslat, QString("1"));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 0);

    tetelek({{41, "Régi", "N"}});
    // The item was inserted past the window, so the register has to be read again. The code
    // proposed next is then 42, one above 41; in the empty table it was 1.
    w.frissit();
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        javaslat = f->DBEdit1->text();
        QVERIFY(!f->DBCheckBox1->isChecked());
        QCOMPARE(f->DBEdit4->text(), QLocale().toString(QDate(2024, 5, 10), QLocale::ShortFormat));
        f->DBEdit2->setText("Cápa");
        f->DBEdit5->setText("2490,5");
        f->btnOK->click();
    });
    w.aUj->trigger();
    QCOMPARE(javaslat, QString("42"));
    // The two flags are joined without a separator, so "NN" means neither out nor deleted. A new
    // item stores NULL in `kolcsonozve`, while a copied one gets 0, as copyItem shows.
    QCOMPARE(t.ertek("SELECT azon || '|' || video_nev || '|' || kint || torolve || '|' || dat_besz || '|' || beszar "
                     "|| '|' || IFNULL(kolcsonozve, 'null') FROM video WHERE video_nev = 'Cápa'")
                 .toString(),
             QString("42|Cápa|NN|2024-05-10|2490.5|null"));
    QCOMPARE(aktualisCim(w), QString("Cápa"));
}

void TstRegister::unreadableCodeIsNoProposal_data()
{
    QTest::addColumn<QString>("akcio");
    QTest::newRow("new item") << "aUj";
    QTest::newRow("copy") << "aUjMasol";
}

void TstRegister::unreadableCodeIsNoProposal()
{
    QFETCH(QString, akcio);
    teszt::TesztAdatbazis t;
    tetelek({{41, "Régi", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // The table goes after the window has opened, so it is the query for the next code that fails
    // when the action runs.
    t.exec("DROP TABLE video");
    // Neither the editor nor the prompt may open with a made-up code.
    bool megnyilt = false;
    QTimer figyelo; // dies with the test, so it cannot meet a later test's dialog
    figyelo.setInterval(10);
    QObject::connect(&figyelo, &QTimer::timeout, [&] {
        // No dialog is expected here, so a timer watches for one. If one does open, rejecting it
        // lets trigger() return, and the test fails in the check below instead of hanging.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            megnyilt = true;
            d->reject();
        }
    });
    figyelo.start();
    QAction* a = w.findChild<QAction*>(akcio);
    QVERIFY(a);
    a->trigger();
    QVERIFY(!megnyilt);
    // One error message and no more, and it must name the table, which shows that the database's
    // own reason reaches the user.
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
    QVERIFY2(u.uzenetek.first().szoveg.contains("video"), qPrintable(u.uzenetek.first().szoveg));
}

void TstRegister::commandKeysReachCommandsFromSearchBox()
{
    teszt::TesztAdatbazis t;
    tetelek({{1, "Első", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    // Shortcuts reach the actions of the active window, and the focus arrives through events,
    // hence the wait below before the first key is sent.
    QApplication::setActiveWindow(&w);
    w.Edit1->setFocus();
    QTRY_VERIFY(w.Edit1->hasFocus());
    bool megnyilt = false;
    teszt::modalisan([&](QWidget* d) {
        megnyilt = qobject_cast<Tfrm_Szerkeszt*>(d) != nullptr;
        static_cast<QDialog*>(d)->reject();
    });
    QTest::keyClick(w.Edit1, Qt::Key_Insert);
    QVERIFY(megnyilt);
    // The offscreen platform gives the focus back only when asked.
    QApplication::setActiveWindow(&w);
    w.Edit1->setFocus();
    // A line edit may use Ctrl+Delete for its own text. The question about deleting the row proves
    // that the command of the window takes precedence; it is also the one message so far, so
    // opening the editor gave none.
    QTest::keyClick(w.Edit1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(u.szovegek(), QStringList{"Valóban töröljem a sort?"});
    QTest::keyClick(w.Edit1, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w.aSzur->isChecked());
}

void TstRegister::editItemWithLookups()
{
    teszt::TesztAdatbazis t;
    t.exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS'), ('DVD')");
    t.exec("INSERT INTO mufaj (mufaj_nev) VALUES ('dráma')");
    tetelek({{7, "Szindbád", "I"}});
    t.exec("UPDATE video SET tipus = 1, arkat = 9, dat_besz = '2020-01-02'"); // no price category 9
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        QCOMPARE(f->DBEdit1->text(), QString("7"));
        QCOMPARE(f->DBLookupComboBox1->currentText(), QString("VHS"));
        // A category that does not exist and a genre that is NULL both show as an empty selection.
        // Saving must still keep the 9 of the first one, because the user did not touch that box;
        // the stored row below confirms it.
        QCOMPARE(f->DBLookupComboBox2->currentIndex(), -1);
        QCOMPARE(f->DBLookupComboBox3->currentIndex(), -1);
        QVERIFY(f->DBCheckBox1->isChecked());
        QVERIFY(f->DBEdit4->isReadOnly());
        f->DBLookupComboBox1->setCurrentIndex(f->DBLookupComboBox1->findText("DVD"));
        f->DBLookupComboBox3->setCurrentIndex(f->DBLookupComboBox3->findText("dráma"));
        f->DBEdit1->setText("8");
        f->btnOK->click();
    });
    w.aSzerkeszt->trigger();
    QCOMPARE(t.ertek("SELECT azon || '|' || tipus || '|' || arkat || '|' || mufaj || '|' || kint || '|' || dat_besz "
                     "FROM video").toString(),
             QString("8|2|9|1|I|2020-01-02"));
    // The grid shows the name that belongs to the stored type 2, so the saved row has been read
    // again together with its lookup.
    QCOMPARE(w.Tbl->data(w.Tbl->index(0, VideoTabla::OTipus)).toString(), QString("DVD"));
    // Cancel discards every change.
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        f->DBEdit2->setText("Más");
        f->reject();
    });
    w.aSzerkeszt->trigger();
    QCOMPARE(t.ertek("SELECT video_nev FROM video").toString(), QString("Szindbád"));
}

void TstRegister::escapeCancelsFromEveryBox_data()
{
    QTest::addColumn<QString>("doboz");
    for (const char* d : {"DBEdit1", "DBEdit2", "DBLookupComboBox1", "DBEdit3", "DBEdit5"})
        QTest::newRow(d) << d;
}

void TstRegister::escapeCancelsFromEveryBox()
{
    QFETCH(QString, doboz);
    teszt::TesztAdatbazis t;
    t.exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS'), ('DVD')");
    tetelek({{7, "Szindbád", "N"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    bool bezarult = false;
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Szerkeszt*>(d);
        // Three fields are changed first, so the cancel has something to discard. The test then
        // runs once for each kind of box, since an editor or a combo box could keep Escape for
        // itself.
        f->DBEdit1->setText("8");
        f->DBEdit2->setText("Más");
        f->DBLookupComboBox1->setCurrentIndex(1);
        QWidget* w = f->findChild<QWidget*>(doboz);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        bezarult = !f->isVisible();
        if (!bezarult)
            f->reject();
    });
    w.aSzerkeszt->trigger();
    QVERIFY(bezarult);
    // Code 7, the old title and a NULL type, shown as "-", together prove that none of the three
    // changes was stored.
    QCOMPARE(t.ertek("SELECT azon || video_nev || IFNULL(tipus, '-') FROM video").toString(), QString("7Szindbád-"));
}

void TstRegister::copyItem_data()
{
    QTest::addColumn<QString>("beirt");
    QTest::addColumn<int>("azon");
    // A half is rounded to the even neighbour: 12,5 gives 12 and 13,5 gives 14. The two cases are
    // needed together, because rounding up would give 13 for the first and cutting off 13 for the
    // second.
    QTest::newRow("12,5 to the even 12") << "12,5" << 12;
    QTest::newRow("13,5 to the even 14") << "13,5" << 14;
    QTest::newRow("the proposal") << "" << 10;
    // The number is far above 2147483647, the limit of a 32-bit code. -1 marks a refused entry in
    // this table; an empty text leaves the proposal, 9 + 1 = 10.
    QTest::newRow("beyond 32 bits: refused") << "99999999999" << -1;
}

void TstRegister::copyItem()
{
    QFETCH(QString, beirt);
    QFETCH(int, azon);
    teszt::TesztAdatbazis t;
    tetelek({{9, "Minta", "I"}});
    // Fills the copied and the uncopied fields with values that differ from their defaults, so
    // that a field treated the wrong way shows in the comparison below.
    t.exec("UPDATE video SET tipus = 1, arkat = 2, mufaj = 3, szoveg = 'sz', beszar = 999, dat_selejt = '2021-01-01', "
           "kolcsonozve = 5, ugyfel = 4");
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QString javaslat;
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Inp*>(d);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Azonosító"));
        QCOMPARE(f->Label1->text(), QString("Add meg az azonosítót"));
        javaslat = f->Edit1->text();
        if (!beirt.isEmpty())
            f->Edit1->setText(beirt);
        f->aElfogadExecute();
    });
    w.aUjMasol->trigger();
    QCOMPARE(javaslat, QString("10"));
    if (azon < 0) {
        QCOMPARE(u.szovegek(), QStringList{"Nem megfelelő érték."});
        QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 1);
        return;
    }
    // Type, price category, genre, title and text are taken over. The copy counts as in and not
    // deleted, gets today's date and a rental count of 0, and starts without purchase price,
    // scrapping date and customer, which the three dashes stand for.
    QCOMPARE(t.ertek("SELECT CAST(tipus AS TEXT) || arkat || mufaj || '|' || video_nev || '|' || szoveg || '|' || kint "
                     "|| torolve || '|' || dat_besz || '|' || kolcsonozve || '|' || IFNULL(beszar, '-') "
                     "|| IFNULL(dat_selejt, '-') || IFNULL(ugyfel, '-') FROM video WHERE video = 2")
                 .toString(),
             QString("123|Minta|sz|NN|2024-05-10|0|---"));
    QCOMPARE(t.ertek("SELECT azon FROM video WHERE video = 2").toInt(), azon);
    QCOMPARE(w.aktualisVideo(), 2);

    // Cancelling the prompt adds nothing.
    teszt::modalisan([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w.aUjMasol->trigger();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video").toInt(), 2);
}

void TstRegister::deleteItem_data()
{
    QTest::addColumn<bool>("igen");
    QTest::addColumn<QString>("kint");
    QTest::addColumn<QString>("elutasitas"); // the message after the question, empty when deleted or kept
    QTest::newRow("yes") << true << "N" << "";
    QTest::newRow("no") << false << "N" << "";
    // The item is out but has no customer, so the message names an unknown one. The code in it is
    // padded to five digits, 2 becoming 00002.
    QTest::newRow("yes, but the item is out")
        << true << "I"
        << "A tétel nem törölhető, mert ki van kölcsönözve.\nTétel: 00002 Második\n"
           "Ügyfél, akinél van: ismeretlen ügyfél\nElőbb vegye vissza a tételt.";
}

void TstRegister::deleteItem()
{
    QFETCH(bool, igen);
    QFETCH(QString, kint);
    QFETCH(QString, elutasitas);
    teszt::TesztAdatbazis t;
    tetelek({{1, "Első", "N"}, {2, "Második", kint}, {3, "Harmadik", "N"}});
    teszt::UzenetFelvevo u;
    // The answer is queued before the action runs, because the recorder replies to the question in
    // place of the user.
    u.valaszok << igen;
    Tfrm_Main w;
    QVERIFY(w.lokal(2));
    w.aTorol->trigger();
    // The question comes first even for an item that is out; the refusal follows as a second
    // message after the yes.
    QCOMPARE(u.uzenetek.size(), elutasitas.isEmpty() ? 1 : 2);
    QCOMPARE(u.uzenetek.first().szoveg, QString("Valóban töröljem a sort?"));
    QCOMPARE(u.uzenetek.first().cim, QString("Megerősítés"));
    if (!elutasitas.isEmpty()) {
        QCOMPARE(u.uzenetek.last().szoveg, elutasitas);
        QCOMPARE(u.uzenetek.last().tipus, UzenetTipus::Hiba);
    }
    const bool torolve = igen && elutasitas.isEmpty();
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE video = 2").toInt(), torolve ? 0 : 1);
    // After a deletion the next item in the order, "Harmadik", becomes current. If the user
    // declines or the deletion is refused, the item keeps its place.
    QCOMPARE(aktualisCim(w), torolve ? QString("Harmadik") : QString("Második"));
}

void TstRegister::overdueMarks_data()
{
    QTest::addColumn<QString>("kint");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("ido");
    QTest::addColumn<QTime>("most");
    QTest::addColumn<bool>("lejart");
    QTest::addColumn<int>("kep");
    // An item becomes overdue when the clock has passed the due moment, date and time taken
    // together: at 13:59 it is not, at 14:00:01 it is. "due yesterday" shows that the date
    // outweighs a later time of day, 23:00 against 00:00.
    QTest::newRow("due 14:00, at 13:59") << "I" << "2024-05-10" << "14:00:00" << QTime(13, 59) << false << 14;
    QTest::newRow("due 14:00, at 14:00:01") << "I" << "2024-05-10" << "14:00:00" << QTime(14, 0, 1) << true << 14;
    QTest::newRow("due yesterday") << "I" << "2024-05-09" << "23:00:00" << QTime(0, 0) << true << 14;
    QTest::newRow("due tomorrow") << "I" << "2024-05-11" << "08:00:00" << QTime(23, 0) << false << 14;
    QTest::newRow("no due date") << "I" << "" << "" << QTime(12, 0) << false << 14;
    QTest::newRow("in the shop") << "N" << "2024-05-01" << "10:00:00" << QTime(12, 0) << false << 57;
    // The due date has long passed, yet the item is not overdue: that mark needs the flag to be
    // exactly "I", while the icon treats whatever is not "N" as out.
    QTest::newRow("empty flag shows as out") << "" << "2024-05-01" << "10:00:00" << QTime(12, 0) << false << 14;
}

void TstRegister::overdueMarks()
{
    QFETCH(QString, kint);
    QFETCH(QString, datum);
    QFETCH(QString, ido);
    QFETCH(QTime, most);
    QFETCH(bool, lejart);
    QFETCH(int, kep);
    teszt::TesztAdatbazis t;
    tetelek({{1, "Film", kint}});
    QSqlQuery q(data::db());
    q.prepare("UPDATE video SET dat_visszakell = ?, ido_visszakell = ?");
    q.addBindValue(datum.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(datum));
    q.addBindValue(ido.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ido));
    QVERIFY(q.exec());
    VideoTabla tbl;
    QVERIFY(tbl.nyit());
    // The clock is fixed after the rows have been loaded. The mark must therefore be worked out
    // when data() is called and not be stored with the row.
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), most));
    QCOMPARE(tbl.data(tbl.index(0, VideoTabla::OCim), VideoTabla::LejartSzerep).toBool(), lejart);
    const QIcon ikon = tbl.data(tbl.index(0, VideoTabla::OKint), Qt::DecorationRole).value<QIcon>();
    // Copies of a QIcon share their cache key, so this compares the identity of the picture
    // without comparing pixels.
    QCOMPARE(ikon.cacheKey(), ImageList1(kep).cacheKey());
}

void TstRegister::overdueColoursWhenPainted()
{
    teszt::TesztAdatbazis t;
    tetelek({{1, "Késő", "I"}, {2, "Időben", "I"}});
    t.exec("UPDATE video SET dat_visszakell = '2024-05-10', ido_visszakell = '14:00:00'");
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    w.resize(900, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto sorKep = [&](int sor) {
        // Takes a fresh picture at each call, which makes the grid paint again with the clock as
        // it stands. The rectangle runs from the code column to the title column of the row, so
        // colours elsewhere in the grid do not count.
        const QImage kep = w.DBGrid1->viewport()->grab().toImage();
        QRect r = w.DBGrid1->visualRect(w.Tbl->index(sor, VideoTabla::OCim));
        r.setLeft(w.DBGrid1->visualRect(w.Tbl->index(sor, VideoTabla::OAzon)).left());
        return std::make_pair(kep, r);
    };
    const QColor piros(255, 0, 0), sarga(255, 255, 0);
    // Row 1 is selected and row 0 is not. Both fall due at the same moment, so the two ways of
    // marking an overdue row, red and yellow, can be checked in one picture.
    w.DBGrid1->aktival(1);
    {
        // The block limits the life of this fixed clock, so the next one can be set without the
        // two overlapping.
        teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(13, 59)));
        auto [kep, r] = sorKep(0);
        QVERIFY(!vanSzin(kep, r, piros));
    }
    {
        // The same rows, a minute later: the next paint colours them.
        teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(14, 0, 30)));
        auto [kep, r] = sorKep(0);
        QVERIFY(vanSzin(kep, r, piros));
        auto [kep1, r1] = sorKep(1);
        QVERIFY(vanSzin(kep1, r1, sarga));
        QVERIFY(!vanSzin(kep1, r1, piros));
    }
}

void TstRegister::cellsDrawnAsTheStyleDrawsThem()
{
    // The grid draws its cells itself where the style would draw them in the
    // common way; a proxy over the same style makes it leave every cell to
    // the style, and the two pictures must not differ in a pixel.
    teszt::TesztAdatbazis t;
    // The rows vary what a cell may have to draw: accents, a title too long for its column, an
    // empty title and a six-digit code. In code order the row with index 3 is "Késő", which is out
    // and is selected below.
    tetelek({{1, "Alien", "N"},
             {2, "Árvíztűrő tükörfúrógép", "I"},
             {3, "Egy nagyon hosszú cím, amely sehogyan sem fér ki az oszlopába, így kipontozva látszik", "I"},
             {4, "Késő", "I"},
             {5, "Öt", "N"},
             {123456, QVariant(QMetaType(QMetaType::QString)), "N"}});
    const int vevo = teszt::ugyfel(t, 1, "Kiss Anna");
    // The three items that are out get the same due moment, an hour before the clock fixed below,
    // so selected and unselected overdue rows appear together.
    t.exec("UPDATE video SET dat_kiadva = '2024-05-09', ido_kiadva = '09:30:00', dat_visszakell = '2024-05-10', "
           "ido_visszakell = '14:00:00', ugyfel = ?, kolcsonozve = 12 WHERE kint = 'I'",
           {vevo});
    t.exec("INSERT INTO foglalas (ugyfel, video_nev, tipus, allapot, video, dat_hatarido) "
           "SELECT ?, video_nev, 0, 'F', video, '2024-05-12' FROM video WHERE azon = 5",
           {vevo});
    teszt::UzenetFelvevo u;
    // The clock stands still for both pictures. Otherwise a change of time between them could
    // alter the marking and be taken for a drawing difference.
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 10), QTime(15, 0)));
    // Declared before the window so that it is destroyed after it: setStyle() does not take
    // ownership, and the grid must not be left with a deleted style.
    std::unique_ptr<QStyle> proxy(new QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))));
    Tfrm_Main w;
    w.show();
    w.resize(900, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The proxy wraps Fusion, so the comparison makes sense only if the grid uses that style
    // itself; under another one the test is skipped.
    if (w.DBGrid1->style()->name() != QLatin1String("fusion"))
        QSKIP("the grid draws its own cells under the Fusion style");
    // A selected overdue row beside unselected ones; the focus on a title.
    w.DBGrid1->aktival(3);
    w.DBGrid1->setCurrentIndex(w.Tbl->index(3, VideoTabla::OCim));
    QApplication::processEvents();
    const QImage sajat = w.DBGrid1->viewport()->grab().toImage();
    w.DBGrid1->setStyle(proxy.get());
    // Lets the repaint and layout work caused by the new style finish before the second picture is
    // taken.
    QApplication::processEvents();
    const QImage stilus = w.DBGrid1->viewport()->grab().toImage();
    QCOMPARE(sajat.size(), stilus.size());
    QVERIFY(sajat == stilus);
    // Returns the grid to the application's style while the proxy still exists.
    w.DBGrid1->setStyle(nullptr);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file and has no header.
QTEST_MAIN(TstRegister)
#include "tst_register.moc"
