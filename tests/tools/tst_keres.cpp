// Detailed search: what a search text matches (case, accents, apostrophes,
// LIKE wildcards, genre names, SQL typed as text), the placing of the window
// and the item handed back for the main register.

#include "common/Teszt.h"
#include "reports/Nyomtato.h"
#include "tools/Keres.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace kz;
using namespace kz::seged;
using namespace kz::reports;
using namespace kz::tools;

namespace {

// The rows carry the edge cases the tests rely on: item 3 has torolve 'I', item 4 has a type code
// with no row in tipus, and item 6 has neither title nor text and a genre code missing from mufaj.
// Seven rows go in, a count nincsTalalat checks later.
void tolt(const teszt::TesztAdatbazis& db)
{
    db.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték'), (2, 'Dráma')");
    db.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS'), (2, 'DVD')");
    db.exec("INSERT INTO video (video, azon, tipus, mufaj, video_nev, szoveg, kint, torolve) VALUES "
            "(1, 101, 1, 2, 'ÉJFÉLI JÁRAT', NULL, 'N', 'N'),"
            "(2, 102, 2, 2, 'Rock ''n'' roll', 'zenés', 'I', 'N'),"
            "(3, 103, 1, 1, 'Valami', NULL, 'N', 'I'),"
            "(4, 104, 9, 2, '100% szerelem', 'kalózok a tengeren', 'N', 'N'),"
            "(5, 105, 1, 2, 'x'' OR ''1''=''1', NULL, 'N', 'N'),"
            "(6, 106, 1, 7, NULL, NULL, 'N', 'N'),"
            "(7, 107, 2, 2, '1000 év', NULL, 'N', 'N')");
}

// Titles come back in the model's row order, so comparing the list checks sorting as well as
// matching. rowCount covers only rows already fetched, which is enough for the handful tolt
// inserts.
QStringList talalatok(Tfrm_Keres& f)
{
    QStringList out;
    for (int i = 0; i < f.Qry->rowCount(); ++i)
        out << f.Qry->record(i).value("video_nev").toString();
    return out;
}

} // namespace

// Each test builds its own database and form, so rows and button states don't carry over from one
// to the next. The slots ending in _data supply the rows that QFETCH and QTEST read in the slot of
// the same name.
class TstKeres : public QObject {
    Q_OBJECT

private slots:
    void talalat_data()
    {
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QStringList>("nevek"); // in title order
        // SQLite's built-in LIKE folds case for ASCII letters only, so É against é needs more than
        // the plain operator.
        QTest::newRow("kisbetűs ékezetes, nagybetűs cím") << "éjféli" << QStringList{"ÉJFÉLI JÁRAT"};
        QTest::newRow("aposztróf") << "'n'" << QStringList{"Rock 'n' roll"};
        // Item 3 is the only one with genre 1, and its own title and text don't contain the word,
        // so the hit can come only from the joined genre name.
        QTest::newRow("csak a műfaj neve") << "vígJÁTÉK" << QStringList{"Valami"};
        QTest::newRow("leírásban") << "KALÓZ" << QStringList{"100% szerelem"};
        // The pattern needs a 1 with a 0 somewhere after it: both "100% szerelem" and "1000 év"
        // have that, while item 5's title has no 0.
        QTest::newRow("százalék: bármi") << "1%0" << QStringList{"100% szerelem", "1000 év"};
        QTest::newRow("aláhúzás: egy betű") << "R_CK" << QStringList{"Rock 'n' roll"};
        // The text must match literally inside item 5's title. Were it pasted into the statement,
        // its first quote would close the literal and the rest would become a condition.
        QTest::newRow("SQL szövegként") << "' OR '1'='1" << QStringList{"x' OR '1'='1"};
        // Item 6 drops out because it has nothing to match, while item 3 stays despite its torolve
        // 'I' and item 4 despite its unknown type. É sorts between the digits and R, whereas byte
        // order would put it after x.
        QTest::newRow("üres: minden nem üres tétel")
            << "" << QStringList{"100% szerelem", "1000 év", "ÉJFÉLI JÁRAT", "Rock 'n' roll", "Valami",
                                 "x' OR '1'='1"};
    }

    void talalat()
    {
        QFETCH(QString, szoveg);
        // The database is declared before the form because locals are destroyed in reverse order,
        // so the form goes first.
        teszt::TesztAdatbazis db;
        tolt(db);
        teszt::UzenetFelvevo uz;
        Tfrm_Keres f;
        f.Edit1->setText(szoveg);
        f.Button1Click();
        QVERIFY2(uz.uzenetek.isEmpty(), qPrintable(uz.szovegek().join('|')));
        QTEST(talalatok(f), "nevek");
        QCOMPARE(f.PageControl1->currentWidget(), f.ts2);
        QVERIFY(f.Button3->isEnabled());
        QVERIFY(f.Button5->isEnabled());
        // A successful search leaves the first row current, so the chosen item is that row's video
        // value.
        QCOMPARE(f.kivalasztott(), f.Qry->record(0).value("video").toInt());
        // Only code, title and type show.
        QStringList oszlopok;
        for (int i = 0; i < f.Qry->columnCount(); ++i)
            if (!f.DBGrid1->isColumnHidden(i))
                oszlopok << f.Qry->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(oszlopok, (QStringList{"kód", "név", "típus"}));
    }

    void nincsTalalat_data()
    {
        QTest::addColumn<QString>("szoveg");
        QTest::newRow("ismeretlen") << "zzz";
        QTest::newRow("utasítás") << "'); DELETE FROM video; --";
    }

    void nincsTalalat()
    {
        QFETCH(QString, szoveg);
        teszt::TesztAdatbazis db;
        tolt(db);
        teszt::UzenetFelvevo uz;
        Tfrm_Keres f;
        QVERIFY(!f.Button3->isEnabled());
        QVERIFY(!f.Button5->isEnabled());
        f.Edit1->setText(szoveg);
        f.Button1Click();
        QCOMPARE(uz.szovegek(), QStringList{"Nincs ilyen sor, keresés sikertelen"});
        QCOMPARE(uz.uzenetek.first().tipus, UzenetTipus::Hiba);
        QCOMPARE(f.PageControl1->currentWidget(), f.ts1);
        QCOMPARE(f.Edit1->text(), szoveg);
        QVERIFY(!f.Button3->isEnabled());
        // The DELETE typed as search text must not have run: the seven rows from tolt are still
        // there.
        QCOMPARE(db.ertek("SELECT COUNT(*) FROM video").toInt(), 7);

        // After a search that found rows, the buttons stay enabled.
        f.Edit1->setText("valami");
        f.Button1Click();
        f.Edit1->setText(szoveg);
        f.Button1Click();
        QVERIFY(f.Button3->isEnabled());
        QVERIFY(f.Button5->isEnabled());
        QCOMPARE(f.Qry->rowCount(), 0);
        // The buttons are enabled here with an empty result, so kivalasztott has to answer 0 when
        // there is no row.
        QCOMPARE(f.kivalasztott(), 0);
    }

    // The window sits 25 pixels inside the main window's bottom right corner;
    // "Megvan" hands the chosen item to the caller, "Bezár" hands nothing.
    void megvan_data()
    {
        QTest::addColumn<QString>("gomb");
        QTest::addColumn<int>("video");
        // Typing "rock" finds item 2 alone, hence the 2; -1 stands for the callback not being
        // called.
        QTest::newRow("Megvan") << "Button3" << 2;
        QTest::newRow("Bezár") << "Button4" << -1;
    }

    void megvan()
    {
        QFETCH(QString, gomb);
        teszt::TesztAdatbazis db;
        tolt(db);
        QWidget fo;
        fo.setGeometry(100, 80, 900, 640);
        fo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fo));
        QRect hely;
        // The handler is set up before ShowKeres, which doesn't return until the window closes.
        // The position is copied out inside it, while the window still exists.
        teszt::modalisan([&](QWidget* w) {
            auto* f = qobject_cast<Tfrm_Keres*>(w);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), "Tétel keresése");
            hely = f->frameGeometry();
            QCOMPARE(QApplication::focusWidget(), f->Edit1);
            QTest::keyClicks(f->Edit1, "rock");
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            QCOMPARE(f->PageControl1->currentWidget(), f->ts2);
            f->findChild<QPushButton*>(gomb)->click();
        });
        // A list rather than a single value, so a second call of the callback would fail the
        // comparison too.
        QList<int> kapott;
        ShowKeres(&fo, [&](int v) {
            kapott << v;
            return true;
        });
        QFETCH(int, video);
        QCOMPARE(kapott, video < 0 ? QList<int>{} : QList<int>{video});
        // With a frameless main window the corner is (999, 719), since QRect's right is left +
        // width - 1, and the search window's corner must then be (974, 694).
        QCOMPARE(hely.bottomRight(), fo.frameGeometry().bottomRight() - QPoint(25, 25));
    }

    // "Nyomtat" prints the same items under the search result's heading.
    void nyomtat()
    {
        teszt::TesztAdatbazis db;
        tolt(db);
        teszt::UzenetFelvevo uz;
        reports::NyomtatoFelvevo ny;
        Tfrm_Keres f;
        f.Edit1->setText("'n'");
        f.Button1Click();
        // Set before the click, because the dialog that "Nyomtat" opens blocks until it is
        // accepted.
        teszt::modalisan([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        f.Button5->click();
        QCOMPARE(ny.nyomtatott.size(), 1);
        const QStringList szovegek = ny.nyomtatott.first().oldalak.first().szovegek();
        QVERIFY(szovegek.contains("Keresés eredménye"));
        QVERIFY(szovegek.contains("Rock 'n' roll"));
        QVERIFY(!szovegek.contains("ÉJFÉLI JÁRAT"));
        QVERIFY(uz.uzenetek.isEmpty());
    }

    // A long result: Ctrl+End reaches the last row at the first press, and
    // the code column and the row numbers fit the largest of them.
    void hosszuEredmeny()
    {
        teszt::TesztAdatbazis db;
        db.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS')");
        // 600 rows exceed the 256 that QSqlQueryModel fetches at a time when the driver can't
        // report the result size. Adding 1000 keeps the numbers at four digits, so title order is
        // also numeric order.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                "INSERT INTO video (video, azon, tipus, video_nev, kint, torolve) "
                "SELECT i, 99999 - i, 1, 'Film ' || (1000 + i), 'N', 'N' FROM n");
        teszt::UzenetFelvevo uz;
        Tfrm_Keres f;
        f.show();
        f.Edit1->setText("Film");
        f.Button1Click();
        QVERIFY(uz.uzenetek.isEmpty());
        QTest::keyClick(f.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        // Without the remaining rows being fetched first, the key would stop at the last row
        // loaded so far.
        QCOMPARE(f.DBGrid1->currentIndex().row(), 599);
        QCOMPARE(f.Qry->rowCount(), 600);

        const int kod = f.Qry->record().indexOf("azon");
        // QTableView redeclares sizeHintForColumn as protected, while it is public in
        // QAbstractItemView, so the call goes through the base type.
        auto* nezet = static_cast<QAbstractItemView*>(f.DBGrid1);
        QVERIFY(f.DBGrid1->columnWidth(kod) >= nezet->sizeHintForColumn(kod));
        QVERIFY(f.DBGrid1->columnWidth(kod) >= f.DBGrid1->horizontalHeader()->sectionSizeHint(kod));
        QHeaderView* sorok = f.DBGrid1->verticalHeader();
        QVERIFY(sorok->width() >= sorok->fontMetrics().horizontalAdvance("600"));
    }
};

QTEST_MAIN(TstKeres)
#include "tst_keres.moc"
