// The free SQL window: which texts run as queries, the run, error and
// command paths, the selection, lazy results, .sql files and the export.

#include "common/Teszt.h"
#include "data/Cp1250.h"
#include "tools/SQL.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <Qsci/qsciscintilla.h>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::tools;

class TstSql : public QObject {
    Q_OBJECT

private slots:
    void lekerdezes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("select");
        QTest::newRow("kisbetűs, előtte szóköz és sortörés") << "  \r\n\n  select * from video" << true;
        QTest::newRow("nagybetűs") << "SELECT 1" << true;
        QTest::newRow("UPDATE") << "UPDATE video SET ar = 1" << false;
        QTest::newRow("megjegyzéssel kezdődik") << "-- lista\nSELECT 1" << false;
        QTest::newRow("zárójel") << "(SELECT 1)" << false;
        QTest::newRow("WITH") << "WITH x AS (SELECT 1) SELECT * FROM x" << false;
        QTest::newRow("üres") << "" << false;
    }

    void lekerdezes()
    {
        QFETCH(QString, sql);
        QTEST(lekerdezesE(sql), "select");
    }

    // Menus, tool bar and editor menu list the commands in their order.
    void parancsok()
    {
        teszt::TesztAdatbazis db;
        Tfrm_SQL f;
        auto szovegek = [](const QList<QAction*>& lista) {
            QStringList out;
            for (QAction* a : lista)
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return out;
        };
        QStringList menuk;
        for (QAction* m : f.findChild<QMenuBar*>()->actions())
            menuk << m->text() + ": " + szovegek(m->menu()->actions()).join(", ");
        QCOMPARE(menuk, (QStringList{
                            "Fájl: Új SQL, SQL megnyitása, SQL mentése, -, Export, -, Bezár",
                            "Szerkesztés: Kivág, Másol, Beilleszt, -, Mindet kijelöl",
                            "SQL: SQL lekérdezés"}));
        QCOMPARE(szovegek(f.findChild<QToolBar*>()->actions()).join(", "),
                 "Új SQL, SQL megnyitása, SQL mentése, -, Export, -, SQL lekérdezés, -, Kivág, Másol, "
                 "Beilleszt, -, Bezár");
        QCOMPARE(szovegek(f.findChild<QMenu*>("PopupMenu1")->actions()).join(", "),
                 "SQL lekérdezés, -, Új SQL, SQL megnyitása, SQL mentése, -, Kivág, Másol, Beilleszt, "
                 "Mindet kijelöl");
        QCOMPARE(szovegek(f.findChild<QMenu*>("PopupMenu2")->actions()).join(", "), "Másol, Export");
        QCOMPARE(f.aFuttat->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(f.aExport->shortcut(), QKeySequence("Ctrl+E"));
    }

    // A query opens on the result page with 64-pixel columns; a command ends
    // with the completion message; an error names the engine's text and
    // closes what was open.
    void futtatas()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        db.exec("INSERT INTO video (video, azon, video_nev, ar) VALUES (1, 10, 'Egy', 100), (2, 20, 'Kettő', 200)");
        Tfrm_SQL f;
        QCOMPARE(f.windowTitle(), "SQL lekérdezés");
        QVERIFY(!f.aExport->isEnabled());

        f.Memo1->setText("\n   select azon, video_nev, ar from video order by azon");
        f.aFuttat->trigger();
        QVERIFY(uz.uzenetek.isEmpty());
        QVERIFY(f.nyitva());
        QVERIFY(f.aExport->isEnabled());
        QCOMPARE(f.Pg1->currentWidget(), f.tsEredmeny);
        QCOMPARE(f.Qry->rowCount(), 2);
        QCOMPARE(f.Qry->columnCount(), 3);
        QCOMPARE(f.Qry->index(1, 1).data().toString(), "Kettő");
        QCOMPARE(f.DBGrid1->columnWidth(0), 64);
        for (int i = 1; i < 3; ++i)
            QVERIFY(f.DBGrid1->columnWidth(i) >= 64);

        f.Pg1->setCurrentWidget(f.tsSQL);
        f.Memo1->setText("UPDATE video SET ar = ar * 2");
        f.aFuttat->trigger();
        QCOMPARE(uz.szovegek(), QStringList{"SQL futtatás kész."});
        QCOMPARE(uz.uzenetek.last().tipus, UzenetTipus::Info);
        QVERIFY(!f.nyitva());
        QVERIFY(!f.aExport->isEnabled());
        QCOMPARE(f.Qry->rowCount(), 0);
        QCOMPARE(db.ertek("SELECT SUM(ar) FROM video").toDouble(), 600.0);

        // After a good query, a failing one closes the result.
        f.Memo1->setText("SELECT * FROM video");
        f.aFuttat->trigger();
        QVERIFY(f.nyitva());
        f.Pg1->setCurrentWidget(f.tsSQL);
        f.Memo1->setText("SELECT * FROM nincsilyen");
        f.aFuttat->trigger();
        QCOMPARE(uz.uzenetek.size(), 2);
        QCOMPARE(uz.uzenetek.last().tipus, UzenetTipus::Hiba);
        // The engine's own words, as it says them.
        const QString nincs = teszt::pgTeszt() ? "ERROR:  relation \"nincsilyen\" does not exist"
                                               : "no such table: nincsilyen";
        QVERIFY2(uz.uzenetek.last().szoveg.startsWith("SQL hiba:\n" + nincs), qPrintable(uz.uzenetek.last().szoveg));
        QVERIFY(!f.nyitva());
        QVERIFY(!f.aExport->isEnabled());
        QCOMPARE(f.Pg1->currentWidget(), f.tsSQL);
        QCOMPARE(f.Memo1->text(), "SELECT * FROM nincsilyen");

        f.Memo1->setText("DELETE FROM nincsilyen");
        f.aFuttat->trigger();
        QCOMPARE(uz.uzenetek.size(), 3);
        QVERIFY(uz.uzenetek.last().szoveg.startsWith("SQL hiba:\n"));

        // An empty editor runs nothing and says so.
        f.Memo1->setText("  \n");
        f.aFuttat->trigger();
        QCOMPARE(uz.uzenetek.size(), 4);
        QCOMPARE(uz.uzenetek.last().tipus, UzenetTipus::Hiba);
        QCOMPARE(uz.uzenetek.last().szoveg, "SQL hiba:\nÜres SQL utasítás.");
    }

    // Result columns are 64 pixels at least, as wide as their title and the
    // fetched rows need, and never wider than 300.
    void eredmenyOszlopok()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        db.exec("INSERT INTO video (video, azon, video_nev, szoveg) VALUES "
                "(1, 1, 'Az élet értelme és a nagy kaland', '" + QString(255, 'W') + "')");
        Tfrm_SQL f;
        f.Memo1->setText("SELECT azon, video_nev, szoveg, 1 AS egy_nagyon_hosszu_oszlopnev FROM video");
        f.aFuttat->trigger();
        QVERIFY(f.nyitva());
        QHeaderView* h = f.DBGrid1->horizontalHeader();
        auto* nezet = static_cast<QAbstractItemView*>(f.DBGrid1);
        QCOMPARE(f.DBGrid1->columnWidth(0), 64);
        for (int i : {1, 3}) {
            QVERIFY(f.DBGrid1->columnWidth(i) >= nezet->sizeHintForColumn(i));
            QVERIFY(f.DBGrid1->columnWidth(i) >= h->sectionSizeHint(i));
        }
        QCOMPARE(f.DBGrid1->columnWidth(2), 300);
    }

    // With a selection only the selected text runs.
    void kijeloles()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        db.exec("INSERT INTO video (video, azon) VALUES (1, 1)");
        Tfrm_SQL f;
        f.Memo1->setText("UPDATE video SET azon = 5;\nUPDATE video SET azon = 9;");
        f.Memo1->setSelection(0, 0, 0, 26);
        f.aFuttat->trigger();
        QCOMPARE(uz.szovegek(), QStringList{"SQL futtatás kész."});
        QCOMPARE(db.ertek("SELECT azon FROM video").toInt(), 5);
    }

    // A large result is read as the grid needs it, not all at once; the
    // program's own statements meanwhile do not break it off, and the export
    // writes every row.
    void nagyEredmenyLustan()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                "INSERT INTO ugyfel_video (ugyfel, video) SELECT i, i FROM n");
        Tfrm_SQL f;
        f.Memo1->setText("SELECT * FROM ugyfel_video");
        f.aFuttat->trigger();
        QVERIFY(f.nyitva());
        QVERIFY(f.Qry->rowCount() > 0);
        QVERIFY(f.Qry->rowCount() < 1000);
        QVERIFY(f.Qry->canFetchMore());

        const int elso = f.Qry->rowCount();
        QCOMPARE(db.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 200000);
        f.Qry->fetchMore();
        QVERIFY(f.Qry->rowCount() > elso);
        QVERIFY(f.Qry->rowCount() < 1000);
        QVERIFY(f.Qry->canFetchMore());

        const QString fajl = db.programMappa() + "/nagy.csv";
        pv.valaszok << fajl;
        f.aExport->trigger();
        QFile ki(fajl);
        QVERIFY(ki.open(QIODevice::ReadOnly));
        const QByteArray tartalom = ki.readAll();
        QCOMPARE(tartalom.count('\n'), 200001);
        QVERIFY(tartalom.startsWith("ugyfel_video|ugyfel|video|datum|\r\n1|1|1||\r\n"));
        QVERIFY(tartalom.endsWith("\r\n200000|200000|200000||\r\n"));
        QVERIFY(uz.uzenetek.isEmpty());
    }

    // Rows that break off after the first screen are an error: the grid
    // tells it, and the export writes no file that lacks rows.
    void megszakadtEredmeny()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO ugyfel_video (ugyfel, video) SELECT i, i FROM n");
        // A value the engine cannot compute, in the 900th row.
        const QString hibas = teszt::pgTeszt()
                                  ? "CAST(CASE WHEN ugyfel = 900 THEN 'x' ELSE '1' END AS integer)"
                                  : "abs(CASE WHEN ugyfel = 900 THEN -9223372036854775807 - 1 ELSE 1 END)";
        Tfrm_SQL f;
        f.Memo1->setText("SELECT ugyfel, " + hibas + " AS h FROM ugyfel_video");
        const QString fajl = db.programMappa() + "/hibas.csv";
        auto hibak = [&uz] {
            for (const teszt::Uzenet& u : std::as_const(uz.uzenetek))
                if (u.tipus != UzenetTipus::Hiba)
                    return false;
            return !uz.uzenetek.isEmpty();
        };

        // The export before the grid came to the row.
        f.aFuttat->trigger();
        QVERIFY(f.nyitva());
        QVERIFY(f.Qry->canFetchMore());
        pv.valaszok << fajl;
        f.aExport->trigger();
        QVERIFY(!QFile::exists(fajl));
        QTRY_VERIFY(hibak());

        // The grid reads up to the row, and says so once.
        uz.uzenetek.clear();
        f.Pg1->setCurrentWidget(f.tsSQL);
        f.aFuttat->trigger();
        while (f.Qry->canFetchMore())
            f.Qry->fetchMore();
        QCOMPARE(f.Qry->rowCount(), 899);
        QVERIFY(f.nyitva());
        QTRY_COMPARE(uz.uzenetek.size(), 1);
        QTest::qWait(20);
        QCOMPARE(uz.uzenetek.size(), 1);
        QCOMPARE(uz.uzenetek.first().tipus, UzenetTipus::Hiba);
        QVERIFY2(uz.uzenetek.first().szoveg.startsWith("SQL hiba:\n"), qPrintable(uz.uzenetek.first().szoveg));
        // The export afterwards says it again, and writes nothing.
        pv.valaszok << fajl;
        f.aExport->trigger();
        QVERIFY(!QFile::exists(fajl));
        QCOMPARE(uz.uzenetek.size(), 2);
        QCOMPARE(uz.uzenetek.last().szoveg, uz.uzenetek.first().szoveg);

        // A failure in the first rows is the statement's: told once, nothing opens.
        uz.uzenetek.clear();
        f.Pg1->setCurrentWidget(f.tsSQL);
        f.Memo1->setText("SELECT ugyfel, " + QString(hibas).replace("900", "2") + " AS h FROM ugyfel_video");
        f.aFuttat->trigger();
        QVERIFY(!f.nyitva());
        QCOMPARE(f.Qry->rowCount(), 0);
        QCOMPARE(f.Pg1->currentWidget(), f.tsSQL);
        QTest::qWait(20);
        QCOMPARE(uz.uzenetek.size(), 1);
        QVERIFY2(uz.uzenetek.first().szoveg.startsWith("SQL hiba:\n"), qPrintable(uz.uzenetek.first().szoveg));
    }

    // The edit commands work on the editor only while its page shows.
    void szerkesztesCsakAzSqlOldalon()
    {
        teszt::TesztAdatbazis db;
        Tfrm_SQL f;
        f.Memo1->setText("SELECT 1");
        f.Pg1->setCurrentWidget(f.tsEredmeny);
        f.aMindet->trigger();
        QVERIFY(!f.Memo1->hasSelectedText());
        f.Pg1->setCurrentWidget(f.tsSQL);
        f.aMindet->trigger();
        QCOMPARE(f.Memo1->selectedText(), "SELECT 1");
    }

    // Saving writes Windows-1250 text with CR LF; the name is proposed again
    // and "Új SQL" keeps it; opening reads the lines back.
    void sqlFajlok()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        const QString mappa = db.programMappa() + "/SQL";
        QVERIFY(QDir().mkpath(mappa));
        Tfrm_SQL f;
        f.Memo1->setText("SELECT video_nev\nFROM video -- árvíztűrő");
        pv.valaszok << mappa + "/lista";
        f.aMentExecute();
        QCOMPARE(pv.kerdesek.last().cim, "SQL mentése");
        QCOMPARE(pv.kerdesek.last().javaslat, mappa);
        QFile ki(mappa + "/lista.sql");
        QVERIFY(ki.open(QIODevice::ReadOnly));
        QCOMPARE(ki.readAll(), data::cp1250::encode("SELECT video_nev\r\nFROM video -- árvíztűrő\r\n"));
        ki.close();

        f.aUjExecute();
        QVERIFY(f.Memo1->text().isEmpty());
        pv.valaszok << "";
        f.aMentExecute();
        QCOMPARE(pv.kerdesek.last().javaslat, mappa + "/lista.sql");

        pv.valaszok << mappa + "/lista.sql";
        f.aMegnyitExecute();
        QCOMPARE(pv.kerdesek.last().cim, "SQL megnyitás");
        QCOMPARE(pv.kerdesek.last().szuro, "SQL állományok (*.sql)");
        QCOMPARE(f.Memo1->text(), "SELECT video_nev\r\nFROM video -- árvíztűrő\r\n");
        QVERIFY(uz.uzenetek.isEmpty());
    }

    // The first export proposes "Zemb4_exp.csv", the next one the file
    // chosen before; field names head the "|"-separated lines.
    void export_()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        Tfrm_SQL f;
        f.Memo1->setText("SELECT 1 AS a, 'x' AS b");
        f.aFuttat->trigger();
        QVERIFY(f.aExport->isEnabled());
        const QString fajl = db.programMappa() + "/ki.csv";
        pv.valaszok << fajl << "";
        f.aExport->trigger();
        QCOMPARE(pv.kerdesek.last().javaslat, "Zemb4_exp.csv");
        QCOMPARE(pv.kerdesek.last().szuro, "CSV állományok (*.csv)");
        QFile ki(fajl);
        QVERIFY(ki.open(QIODevice::ReadOnly));
        QCOMPARE(ki.readAll(), QByteArray("a|b|\r\n1|x|\r\n"));
        f.aExport->trigger();
        QCOMPARE(pv.kerdesek.last().javaslat, fajl);
        QVERIFY(uz.uzenetek.isEmpty());
    }
};

QTEST_MAIN(TstSql)
#include "tst_sql.moc"
