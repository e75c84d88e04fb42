// Item import: field conversions, the fixed values of new rows, the failure
// rule, line ends and file encodings, and the window around it.

#include "common/Teszt.h"
#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/TomegesBeszuras.h"
#include "seged/Seged.h"
#include "tools/SQL.h"
#include "tools/TetelImport.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QSqlQuery>
#include <QTest>

#include <Qsci/qsciscintilla.h>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::tools;

// Item lines a transaction carries in the tests that cross batches.
constexpr int kTesztKoteg = 1000;

// Tests that store rows make a TesztAdatbazis of their own, so row counts start from zero and the
// order of the tests doesn't matter. Most feed a text to TetelImport::importal() and read the
// video table back; the last ones go through the window.
class TstImport : public QObject {
    Q_OBJECT

    static int tetelek(const teszt::TesztAdatbazis& db)
    {
        // Counts the whole table, so it equals the number of imported items as long as the test
        // added none in another way.
        return db.ertek(QStringLiteral("SELECT COUNT(*) FROM video")).toInt();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

    void mezok_data()
    {
        // The input line has its fields in this order: code, type, subcategory, title, text, genre
        // and purchase price. The columns from the second on hold the values expected in the
        // table.
        QTest::addColumn<QString>("sor");
        QTest::addColumn<int>("azon");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<int>("arkat");
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<int>("mufaj");
        QTest::addColumn<double>("beszar");
        // Spaces around a field are dropped, for numbers and texts alike, and the semicolon after
        // the last field adds nothing.
        QTest::newRow("teljes") << " 1009 ; 2;3;  Macskafogó ;rajzfilm;4;2500;" << 1009 << 2 << 3
                                << "Macskafogó" << "rajzfilm" << 4 << 2500.0;
        // An empty line is not skipped: it becomes an item with zeros and empty texts.
        QTest::newRow("üres sor") << "" << 0 << 0 << 0 << "" << "" << 0 << 0.0;
        // Fields missing from the end of a line count as 0 or empty text.
        QTest::newRow("három mező") << "12;1;2" << 12 << 1 << 2 << "" << "" << 0 << 0.0;
        // The space between the thousands is dropped and the comma is the decimal sign, so 2
        // 000,50 is stored as 2000.5. The next case shows that a point works as well.
        QTest::newRow("ár szóközzel, vesszővel") << "1;1;1;A;;1;2 000,50" << 1 << 1 << 1 << "A" << "" << 1
                                                << 2000.5;
        QTest::newRow("ár ponttal") << "1;1;1;A;;1;2000.5" << 1 << 1 << 1 << "A" << "" << 1 << 2000.5;
        // What can't be read as a number becomes 0 and doesn't stop the import. This covers 1,5 in
        // a whole-number field, which is not rounded to 1 or 2.
        QTest::newRow("betűk számok helyén") << "x1;a;1,5;B;;z;sok" << 0 << 0 << 0 << "B" << "" << 0 << 0.0;
        // Quotes have no special meaning in the input; they are stored as part of the title.
        QTest::newRow("idézőjel marad") << "5;1;1;\"Idézett\";;1;;" << 5 << 1 << 1 << "\"Idézett\"" << ""
                                        << 1 << 0.0;
        // Whatever follows the seventh field is ignored.
        QTest::newRow("további mezők") << "6;1;1;C;D;2;10;nyolc;kilenc" << 6 << 1 << 1 << "C" << "D" << 2
                                       << 10.0;
        // The line is split at its semicolons like any other: the title is x'), the text is DROP
        // TABLE video, the genre reads as 0 from the two dashes, and the price is 1. The stored
        // values must match the input to the letter.
        QTest::newRow("SQL szöveg csak szöveg") << "7;1;1;x'); DROP TABLE video; --;1;"
                                                << 7 << 1 << 1 << "x')" << "DROP TABLE video" << 0 << 1.0;
        // Longer than either column takes. The title is cut to 100 characters and the text to 255,
        // and the item is still imported.
        const QString hosszu(100000, QLatin1Char('h'));
        QTest::newRow("100 000 betűs cím és szöveg") << "8;1;1;" + hosszu + ";" + hosszu + ";1;" << 8 << 1 << 1
                                                  << QString(100, QLatin1Char('h'))
                                                  << QString(255, QLatin1Char('h')) << 1 << 0.0;
    }

    void mezok()
    {
        QFETCH(QString, sor);
        teszt::TesztAdatbazis db;
        QVERIFY(db.ok());
        // The first line is skipped as the header, whatever it holds. The 9;9 after the tested
        // line proves that reading goes on, and it has no line end, so the last line must count
        // without one. That makes two items.
        const ImportEredmeny e = TetelImport(db.db()).importal("fejléc;bármi\r\n" + sor + "\r\n9;9");
        QVERIFY2(e.ok, qPrintable(e.hiba));
        QCOMPARE(e.beirt, 2);
        QSqlQuery q(db.db());
        // Sorted by key, the item from the tested line comes first, as it was inserted first.
        QVERIFY(q.exec("SELECT azon, tipus, arkat, video_nev, szoveg, mufaj, beszar FROM video ORDER BY video"));
        QVERIFY(q.next());
        QTEST(q.value(0).toInt(), "azon");
        QTEST(q.value(1).toInt(), "tipus");
        QTEST(q.value(2).toInt(), "arkat");
        QTEST(q.value(3).toString(), "nev");
        QTEST(q.value(4).toString(), "szoveg");
        QTEST(q.value(5).toInt(), "mufaj");
        QTEST(q.value(6).toDouble(), "beszar");
        // The table must still be there after the case whose title looks like SQL.
        QVERIFY(db.ertek("SELECT COUNT(*) FROM sqlite_master WHERE name='video'").toInt() == 1);
    }

    // Numbers read in place give exactly what SzovegEgesz and SzovegValos
    // give, also for the forms they read the general way.
    void szamMezok_data()
    {
        // No expected values are listed, as szamMezok() works them out with the general functions.
        // The forms include both edges of a 32-bit integer, one step past the upper edge, repeated
        // signs, a lone comma at either end and an exponent.
        QTest::addColumn<QString>("mezo");
        for (const char* m : {"12", "-5", "+7", "007", "-0", "2147483647", "2147483648", "-2147483648",
                              "99999999999999999999", "1,5", "1.5", "2 000,50", "12,", ",5", "1,2,3", "1e3",
                              "0x10", "- 5", "--5", "\t42 ", "3,14159265358979323846", "-0,000001"})
            QTest::newRow(m) << QString::fromUtf8(m);
        // Digits outside ASCII, which a check for the characters 0 to 9 alone would not recognise.
        QTest::newRow("arab számjegyek") << QStringLiteral("\u0661\u0662");
    }

    void szamMezok()
    {
        QFETCH(QString, mezo);
        teszt::TesztAdatbazis db;
        // The same form goes into the four whole-number fields and the price at once; the title
        // and the text between them are fixed.
        const QString sor = QStringList{mezo, mezo, mezo, "c", "", mezo, mezo}.join(';');
        QVERIFY(TetelImport(db.db()).importal("h\n" + sor).ok);
        QSqlQuery q(db.db());
        QVERIFY(q.exec("SELECT azon, tipus, arkat, mufaj, beszar FROM video"));
        QVERIFY(q.next());
        // Results are compared with what SzovegEgesz and SzovegValos return, so a change in those
        // functions changes what is expected here too.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(q.value(i).toInt(), SzovegEgesz(mezo));
        QCOMPARE(q.value(4).toDouble(), SzovegValos(mezo));
    }

    void ujSorRogzitettErtekei()
    {
        teszt::TesztAdatbazis db;
        // The clock is fixed before the import, since the purchase date of a new item comes from
        // the current day.
        teszt::OraRogzit ora(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        QVERIFY(TetelImport(db.db()).importal("h\n1;1;1;A;;1;1").ok);
        QSqlQuery q(db.db());
        QVERIFY(q.exec("SELECT kint, torolve, dat_besz, kolcsonozve, kolcsid, ugyfel, ar, dat_kiadva FROM video"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "N");
        QCOMPARE(q.value(1).toString(), "N");
        QCOMPARE(q.value(2).toString(), "2026-05-31");
        QCOMPARE(q.value(3).toInt(), 0);
        QCOMPARE(q.value(4).toInt(), 0);
        // The customer, the price and the release date stay NULL, which is not the same as 0 or
        // empty. The amount in the line goes to beszar and leaves ar alone.
        QVERIFY(q.value(5).isNull());
        QVERIFY(q.value(6).isNull());
        QVERIFY(q.value(7).isNull());
    }

    void semmiNemKerulBe_data()
    {
        QTest::addColumn<QString>("szoveg");
        QTest::newRow("üres") << "";
        QTest::newRow("csak fejléc") << "kód;tipus;arkat;cím;szöveg;mufaj;beszar;";
        QTest::newRow("fejléc sorvéggel") << "kód;tipus\r\n";
        // Without a line end the whole text is the first line, thus the header, however long it
        // is.
        QTest::newRow("sorvég nélküli hosszú sor") << QString(100000, QLatin1Char('x'));
    }

    void semmiNemKerulBe()
    {
        QFETCH(QString, szoveg);
        teszt::TesztAdatbazis db;
        const ImportEredmeny e = TetelImport(db.db()).importal(szoveg);
        // Having nothing to import is a success with zero items, not an error.
        QVERIFY(e.ok);
        QCOMPARE(e.beirt, 0);
        QCOMPARE(tetelek(db), 0);
    }

    // The code is not a unique key: a second import of the same text adds the items again and
    // updates nothing. Four codes, 1009 to 1012, then stand in eight rows.
    void ketszerImportalvaKetszerKerulBe()
    {
        teszt::TesztAdatbazis db;
        const QString szoveg = Tfrm_TetelImport::mintaAdat();
        QCOMPARE(TetelImport(db.db()).importal(szoveg).beirt, 4);
        QCOMPARE(TetelImport(db.db()).importal(szoveg).beirt, 4);
        QCOMPARE(db.ertek("SELECT COUNT(DISTINCT azon) FROM video").toInt(), 4);
        QCOMPARE(db.ertek("SELECT MIN(azon) || '-' || MAX(azon) FROM video").toString(), "1009-1012");
        QCOMPARE(tetelek(db), 8);
    }

    // A row the database refuses stops the import: the rows before it stay,
    // the rest is not imported; also when the row is deep in a later batch.
    void hibasSorElottiekMaradnak_data()
    {
        // Positions are chosen around the limits where rows are grouped. With kTesztKoteg at 1000,
        // row 1300 of 1600 lies inside the second transaction, and row 1001 of 2010 is the first
        // of it.
        QTest::addColumn<int>("sorokSzama");
        QTest::addColumn<int>("hibas"); // 1-based item row
        QTest::newRow("első") << 5 << 1;
        QTest::newRow("harmadik") << 5 << 3;
        // Row 30 of 200 fails with good rows before and after it in the same group, so the 29
        // before it must be kept although they were sent together.
        QTest::newRow("egy utasítás sorai között") << 200 << 30;
        QTest::newRow("második köteg közepén") << kTesztKoteg + 600 << kTesztKoteg + 300;
        QTest::newRow("köteg első sora") << kTesztKoteg * 2 + 10 << kTesztKoteg + 1;
    }

    void hibasSorElottiekMaradnak()
    {
        QFETCH(int, sorokSzama);
        QFETCH(int, hibas);
        teszt::TesztAdatbazis db;
        // A trigger refuses the one row titled HIBA, so the failure comes from the database itself
        // and its message must reach the user.
        teszt::tiltas(db, "tiltas", "BEFORE INSERT ON video WHEN NEW.video_nev = 'HIBA'", "tiltott tétel");
        QString szoveg = QStringLiteral("fejléc\n");
        for (int i = 1; i <= sorokSzama; ++i)
            szoveg += QStringLiteral("%1;1;1;%2;;1;100\n").arg(i).arg(i == hibas ? "HIBA" : "Cím");
        // The batch size is passed in, so that the row numbers above fall where the cases need
        // them.
        const ImportEredmeny e = TetelImport(db.db(), kTesztKoteg).importal(szoveg);
        QVERIFY(!e.ok);
        QVERIFY2(e.hiba.contains("tiltott tétel"), qPrintable(e.hiba));
        QCOMPARE(e.hibasSor, hibas + 1);
        QCOMPARE(e.beirt, hibas - 1);
        QCOMPARE(tetelek(db), hibas - 1);
        // The codes are the row numbers, so this and the count together prove that exactly rows 1
        // to hibas - 1 are stored. COALESCE gives 0 when the very first row fails and the table is
        // empty.
        QCOMPARE(db.ertek("SELECT COALESCE(MAX(azon), 0) FROM video").toInt(), hibas - 1);
        // Nothing is left half-done: the next write works.
        QVERIFY(db.exec("INSERT INTO video (azon) VALUES (1)"));
    }

    // Texts that mean something to a bulk load's own format (separators,
    // line ends, escapes, its null and end marks) are stored as they are,
    // by the bulk writer and by the import; accents too.
    void kulonlegesSzovegek_data()
    {
        // None of the texts holds a semicolon, which would split the field in the import half of
        // the test.
        QTest::addColumn<QString>("szoveg");
        QTest::newRow("tab") << "A\tB";
        QTest::newRow("visszaper") << "C:\\filmek\\új\\";
        QTest::newRow("null jel") << "\\N";
        QTest::newRow("vége jel") << "\\.";
        QTest::newRow("idézőjelek") << "\"Idézett\" 'cím' és ''két''";
        QTest::newRow("ékezetek") << "Árvíztűrő tükörfúrógép ŐŰőű";
        QTest::newRow("pontosvessző nélkül minden egyben") << "a\\tb\t\\\\N\"'";
        // This text and the next contain line ends, so they are tried with the bulk writer alone.
        QTest::newRow("sorvég") << "első sor\nmásodik\r\nharmadik";
        QTest::newRow("kocsi vissza") << "a\rb";
    }

    // Writes the text first through the bulk writer directly, then through the import, and reads
    // it back both times.
    void kulonlegesSzovegek()
    {
        QFETCH(QString, szoveg);
        teszt::TesztAdatbazis db;
        {
            // Several rows in one statement: the engine's bulk path.
            data::TomegesBeszuras b(db.db(), "video", {"azon", "video_nev", "szoveg"}, "?, ?, ?", 3);
            QVERIFY2(b.ok(), qPrintable(b.hiba()));
            for (int i = 0; i < 3; ++i) {
                // Values are set by row and field index, both from 0, and nothing is written until
                // vegrehajt().
                b.egesz(i, 0, i + 1);
                b.szoveg(i, 1, szoveg);
                // A null QString in the middle row must be stored as NULL. Between two rows that
                // may hold the text \N, this shows that the two are kept apart.
                b.szoveg(i, 2, i == 1 ? QString() : szoveg);
            }
            QVERIFY2(b.vegrehajt(), qPrintable(b.hiba()));
        }
        QSqlQuery q(db.db());
        QVERIFY(q.exec("SELECT video_nev, szoveg FROM video ORDER BY azon"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), szoveg);
            QCOMPARE(q.value(1).isNull(), i == 1);
            if (i != 1)
                QCOMPARE(q.value(1).toString(), szoveg);
        }
        if (szoveg.contains('\n') || szoveg.contains('\r'))
            return; // a line end ends the import's line
        QVERIFY(db.exec("DELETE FROM video"));
        const QString sor = QStringLiteral("7;1;1;%1;%1;1;1\n").arg(szoveg);
        // The line is repeated three times so that the import, too, has several rows to write
        // together.
        QCOMPARE(TetelImport(db.db()).importal("h\n" + sor + sor + sor).beirt, 3);
        QVERIFY(q.exec("SELECT video_nev, szoveg FROM video"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), szoveg);
            QCOMPARE(q.value(1).toString(), szoveg);
        }
    }

    // After a large import the title index is whole and the item keys go on:
    // a new item on this or another counter gets a key of its own.
    void kulcsokEsIndexImportUtan()
    {
        teszt::TesztAdatbazis db;
        // One item exists beforehand, so the import has to continue the keys of a table that is
        // already in use.
        const int elozo = teszt::video(db, 1);
        QString szoveg = QStringLiteral("fejléc\n");
        // The size follows the engine's own rows per statement: three full statements' worth and
        // 1500 more, so that a partly filled one can come last as well.
        const int n = 3 * data::TomegesBeszuras::sorokEgyszerre(db.db()) + 1500;
        for (int i = 1; i <= n; ++i)
            szoveg += QStringLiteral("%1;1;1;Cím %2;;1;100\n").arg(i).arg(n - i, 5, 10, QLatin1Char('0'));
        const ImportEredmeny e = TetelImport(db.db()).importal(szoveg);
        QVERIFY2(e.ok, qPrintable(e.hiba));
        QCOMPARE(e.beirt, n);
        // This insert goes through another connection, standing for a second counter, and the next
        // one through the importing connection. Negative codes tell both apart from the imported
        // items.
        teszt::sqlFuttat(db.kapcsolat(), {"INSERT INTO video (azon, video_nev) VALUES (-1, 'Másik pult')"});
        QVERIFY(db.exec("INSERT INTO video (azon, video_nev) VALUES (-2, 'Ez a pult')"));
        // The earlier item, the n imported ones and the two new ones must all have different keys.
        QCOMPARE(db.ertek("SELECT COUNT(DISTINCT video) FROM video").toInt(), n + 3);
        // The first new key must follow the highest imported key directly, without a gap.
        QCOMPARE(db.ertek("SELECT MIN(video) FROM video WHERE azon < 0").toInt(),
                 db.ertek(QStringLiteral("SELECT MAX(video) FROM video WHERE azon > 0 AND video <> %1").arg(elozo)).toInt() + 1);
        // The title index must be in place again once the import is over.
        QVERIFY(data::Engine::of(db.db()).indexNames(db.db(), "video").contains("idx_video_nev"));
        // Looks up a title from the middle of the range in sorted order; the two items added by
        // hand sort after it.
        QCOMPARE(db.ertek("SELECT video_nev FROM video WHERE video_nev >= 'Cím 00010' ORDER BY video_nev LIMIT 1").toString(),
                 "Cím 00010");
    }

    // A load's larger page cache lasts while the load does: the connection
    // is left as it was found, and one already set larger is not shrunk.
    void betoltesMunkaterulete()
    {
        KZ_CSAK_SQLITE();
        teszt::TesztAdatbazis db;
        auto cache = [&db] { return db.ertek("PRAGMA cache_size").toLongLong(); };
        const qint64 alap = cache();
        {
            const data::NagyBetoltes b(db.db());
            // SQLite reads a negative cache size as kibibytes and a positive one as pages, so this
            // is 64 MiB.
            QCOMPARE(cache(), -64 * 1024);
        }
        // The setting lasts as long as the NagyBetoltes object; the end of the block puts the
        // earlier value back.
        QCOMPARE(cache(), alap);
        QString szoveg = QStringLiteral("fejléc\n");
        for (int i = 1; i <= 1500; ++i)
            szoveg += QStringLiteral("%1;1;1;Cím %1;;1;100\n").arg(i);
        // An ordinary import must leave the connection's setting alone in the same way.
        QCOMPARE(TetelImport(db.db()).importal(szoveg).beirt, 1500);
        QCOMPARE(cache(), alap);
        QVERIFY(db.exec("PRAGMA cache_size = 100000")); // pages: more than the load asks for
        {
            const data::NagyBetoltes b(db.db());
            // With pages of 4096 bytes, 100000 of them are about 390 MiB, more than the 64 MiB of
            // a load, so the value is kept both during and after it.
            QCOMPARE(cache(), 100000);
        }
        QCOMPARE(cache(), 100000);
    }

    // A large import puts back the indexes it set aside, and no others.
    void hianyzoIndexNemKeletkezik()
    {
        teszt::TesztAdatbazis db;
        // The index is missing before the import begins, so restoring a fixed list of indexes
        // instead of those found would wrongly create it.
        QVERIFY(db.exec("DROP INDEX idx_video_nev"));
        QString szoveg = QStringLiteral("fejléc\n");
        for (int i = 1; i <= 3000; ++i)
            szoveg += QStringLiteral("%1;1;1;Cím %1;;1;100\n").arg(i);
        QCOMPARE(TetelImport(db.db()).importal(szoveg).beirt, 3000);
        const QStringList indexek = data::Engine::of(db.db()).indexNames(db.db(), "video");
        // The dropped index must stay away, while the one on the code, which existed before, must
        // be there.
        QVERIFY(!indexek.contains("idx_video_nev"));
        QVERIFY(indexek.contains("idx_video_azon"));
    }

    // Right after a large import into an empty shop the register's estimate
    // counts the new rows, and the title has the planner's figures.
    void becslesImportUtan()
    {
        KZ_CSAK_PG();
        teszt::TesztAdatbazis db;
        QString szoveg = QStringLiteral("fejléc\n");
        for (int i = 1; i <= 3000; ++i)
            szoveg += QStringLiteral("%1;1;1;Cím %1;;1;100\n").arg(i);
        QCOMPARE(TetelImport(db.db()).importal(szoveg).beirt, 3000);
        // The estimate comes from the server's stored figures and not from counting, so it can be
        // right this soon only if they were refreshed after the load.
        QCOMPARE(db.ertek(data::Engine::of(db.db()).estimatedRows("video")).toInt(), 3000);
        // PostgreSQL lists a column in pg_stats once the table has been analysed, so one row here
        // means that this has happened.
        QCOMPARE(db.ertek("SELECT COUNT(*) FROM pg_stats WHERE tablename = 'video' AND attname = 'video_nev'").toInt(), 1);
    }

    void sorvegek_data()
    {
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<QStringList>("sorok");
        // CR LF counts as one line end, not two.
        QTest::newRow("CR LF") << "a\r\nb\r\nc" << QStringList{"a", "b", "c"};
        // A line end at the close of the text adds no empty line after it.
        QTest::newRow("LF, záró sorvég") << "a\nb\n" << QStringList{"a", "b"};
        // A lone CR ends a line too, so two of them in a row enclose an empty one.
        QTest::newRow("CR") << "a\rb\r\rc" << QStringList{"a", "b", "", "c"};
        QTest::newRow("vegyes") << "a\r\n\nb\rc\r\n" << QStringList{"a", "", "b", "c"};
        // Just the last line end is dropped; the empty line before it is kept and would be
        // imported as an item.
        QTest::newRow("üres sor a végén") << "a\n\n" << QStringList{"a", ""};
    }

    void sorvegek()
    {
        QFETCH(QString, szoveg);
        QTEST(TetelImport::sorok(szoveg), "sorok");
    }

    void kodolas_data()
    {
        QTest::addColumn<QByteArray>("bajtok");
        // The letters ő and ű are two bytes in UTF-8 and one in Windows-1250, so a wrong guess of
        // the encoding shows at once.
        const QString minta = QStringLiteral("kód;cím\r\n1;Őrült nők ütője\r\n");
        QTest::newRow("Windows-1250") << data::cp1250::encode(minta);
        QTest::newRow("UTF-8") << minta.toUtf8();
        QTest::newRow("UTF-8 BOM-mal") << QByteArray("\xEF\xBB\xBF") + minta.toUtf8();
    }

    void kodolas()
    {
        QFETCH(QByteArray, bajtok);
        // All three byte forms must give the same text, and the byte order mark must not end up in
        // the first header field.
        QCOMPARE(fajlSzoveg(bajtok), QStringLiteral("kód;cím\r\n1;Őrült nők ütője\r\n"));
        QVERIFY(!binaris(bajtok));
    }

    void vezerloKarakter_data()
    {
        QTest::addColumn<QByteArray>("bajtok");
        QTest::addColumn<int>("sor"); // of the first control character, 0: none
        // Tab, CR and LF are below 0x20 but normal in a text file, so they don't count.
        QTest::newRow("tab, CR, LF") << QByteArray("a\tb;c\r\nd;e\n\rf") << 0;
        // In Windows-1250 these bytes are letters and the euro sign, although some other code
        // pages have control codes there.
        QTest::newRow("Windows-1250 letters 0x80-0x9F") << QByteArray("\x8A\x9A\x8E\x9E;\x80\r\n") << 0;
        // UTF-8 uses the same range inside letters: Ő is C5 90. The check must not take the 90 for
        // a control character.
        QTest::newRow("UTF-8 letters") << QStringLiteral("Őrült nők ütője\n").toUtf8() << 0;
        QTest::newRow("escape on line 3") << QByteArray("fej\r\n1;a\r\n2;\x1b[31mb\r\n") << 3;
        QTest::newRow("DOS end of file") << QByteArray("fej\r\n1;a\r\n\x1a") << 3;
        QTest::newRow("form feed") << QByteArray("\f") << 1;
        // DEL is 0x7F, above the other control codes of ASCII, and has to be caught separately
        // from them.
        QTest::newRow("DEL") << QByteArray("a\nb\x7f") << 2;
    }

    void vezerloKarakter()
    {
        QFETCH(QByteArray, bajtok);
        QTEST(vezerloKarakterSora(bajtok), "sor");
    }

    // A file loaded into the window: text in either code page (the status
    // line says when it was read as Windows-1250), or refused when it holds
    // control characters; a refused file leaves the editor and the status
    // line as they were.
    void fajlBetoltes_data()
    {
        QTest::addColumn<QByteArray>("bajtok");
        QTest::addColumn<QString>("elutasitas"); // the message's first line; empty: loaded
        QTest::addColumn<QString>("allapot");    // the status line after it
        const QString minta = QStringLiteral("kód;cím\r\n1;Őrült nők ütője\r\n");
        const QString elozo = QStringLiteral("előző");
        // A UTF-8 file clears the status line: the "előző" set by the test must be gone, not
        // merely unchanged.
        QTest::newRow("UTF-8") << minta.toUtf8() << "" << "";
        QTest::newRow("Windows-1250") << data::cp1250::encode(minta) << ""
                                      << "A file nem UTF-8 kódolású, ezért Windows-1250 (közép-európai) kódolással "
                                         "lett beolvasva.";
        // For a refused file the expected status is the earlier text, as nothing in the window may
        // change.
        QTest::newRow("escape in a title")
            << QByteArray("fej\r\n1;1;1;\x1b[31mPiros\r\n")
            << "A kiválasztott file nem szöveges állomány, a(z) 2. sorában vezérlőkarakter van:" << elozo;
        // The length is given because a NUL would otherwise end the array early: 11 bytes up to
        // the title and 5 from there make 16. The message names no line in this case.
        QTest::newRow("NUL") << QByteArray("fej\r\n1;1;1;a\0b\r\n", 16)
                             << "A kiválasztott file nem szöveges állomány:" << elozo;
        // 200 KB of random bytes, none of them NUL.
        QByteArray szemet(200 * 1024, '\0');
        // A fixed seed gives the same bytes on every run.
        QRandomGenerator r(19);
        for (char& c : szemet)
            c = char(1 + r.bounded(255));
        // The expected text stops before the line number, which depends on the random bytes.
        QTest::newRow("random bytes without NUL") << szemet << "A kiválasztott file nem szöveges állomány, a(z) "
                                                  << elozo;
    }

    void fajlBetoltes()
    {
        QFETCH(QByteArray, bajtok);
        QFETCH(QString, elutasitas);
        QFETCH(QString, allapot);
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        Tfrm_TetelImport f;
        // A known text is put in the status line first, so the test can tell a cleared line from
        // an untouched one.
        f.StatusBar1->showMessage("előző");
        const QString fajl = db.programMappa() + "/tetelek.csv";
        QFile out(fajl);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bajtok);
        out.close();
        const QString elotte = f.SynEdit1->text();
        // The answer to the file dialog must be queued before the browse handler runs and asks for
        // it.
        pv.valaszok << fajl;
        f.BitBtn1Click();
        QCOMPARE(f.StatusBar1->currentMessage(), allapot);
        if (elutasitas.isEmpty()) {
            QVERIFY(uz.uzenetek.isEmpty());
            // value(1) is the line after the header and gives an empty text when there is none, so
            // a failed load shows as a difference and not as a crash.
            QCOMPARE(TetelImport::sorok(f.SynEdit1->text()).value(1), QString("1;Őrült nők ütője"));
            return;
        }
        QCOMPARE(uz.uzenetek.size(), 1);
        QCOMPARE(uz.uzenetek.first().tipus, UzenetTipus::Hiba);
        QVERIFY2(uz.uzenetek.first().szoveg.startsWith(elutasitas), qPrintable(uz.uzenetek.first().szoveg));
        // The message ends with the path on a line of its own, after a colon.
        QVERIFY(uz.uzenetek.first().szoveg.endsWith(":\n" + fajl));
        QCOMPARE(f.SynEdit1->text(), elotte);
        // A refused file must not leave its name in the edit box, where it would seem to belong to
        // the text in the editor.
        QVERIFY(f.Edit1->text().isEmpty());
    }

    // The window: sample text, file browse, a refused binary file and the
    // message of a stopped import.
    void ablak()
    {
        teszt::TesztAdatbazis db;
        teszt::UzenetFelvevo uz;
        teszt::ParbeszedValasz pv;
        int frissitve = 0;
        Tfrm_TetelImport f;
        // Set before the import is triggered. The window calls it after storing items, once per
        // import and not once per item: four items give 1.
        f.frissult = [&] { ++frissitve; };
        QCOMPARE(f.windowTitle(), "Cikktörzs frissítés");
        QVERIFY(f.SynEdit1->text().startsWith("kód;tipus;arkat;cím;szöveg;mufaj;beszar;"));
        QVERIFY(f.Edit1->text().isEmpty());

        // Imports the sample text the window opens with, which holds four items. Success brings no
        // message.
        f.aImport->trigger();
        QCOMPARE(tetelek(db), 4);
        QCOMPARE(frissitve, 1);
        QVERIFY(uz.uzenetek.isEmpty());

        // A file in Windows-1250 replaces the editor's text.
        const QString csv = db.programMappa() + "/tetelek.csv";
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Written in Windows-1250, so the accented title also tests the conversion on its way from
        // the file through the editor into the table.
        out.write(data::cp1250::encode("fej\r\n2001;1;1;Éjféli járat;;1;990\r\n"));
        out.close();
        pv.valaszok << csv;
        f.BitBtn1Click();
        QCOMPARE(pv.kerdesek.last().cim, "Cikktörzs import");
        QCOMPARE(f.Edit1->text(), csv);
        QCOMPARE(TetelImport::sorok(f.SynEdit1->text()).value(1), "2001;1;1;Éjféli járat;;1;990");
        f.aImport->trigger();
        // The import takes the text from the editor, so this shows that the loaded file replaced
        // the sample there.
        QCOMPARE(db.ertek("SELECT video_nev FROM video WHERE azon = 2001").toString(), "Éjféli járat");

        // A binary file is refused and the editor keeps its text.
        const QString bin = db.programMappa() + "/kep.csv";
        QFile b(bin);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // The start of a PNG file, which contains NUL bytes, hence the explicit length of 16.
        b.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        b.close();
        pv.valaszok << bin;
        const QString elotte = f.SynEdit1->text();
        f.BitBtn1Click();
        QCOMPARE(f.SynEdit1->text(), elotte);
        QCOMPARE(uz.uzenetek.size(), 1);
        QCOMPARE(uz.uzenetek.last().tipus, UzenetTipus::Hiba);

        // A refused row: the error names the row and the number stored.
        teszt::tiltas(db, "tiltas", "BEFORE INSERT ON video WHEN NEW.azon = 3", "zárolva");
        f.SynEdit1->setText("h\n1;1;1;a\n2;1;1;b\n3;1;1;c\n4;1;1;d\n");
        f.aImport->trigger();
        QCOMPARE(uz.uzenetek.size(), 2);
        QVERIFY(uz.uzenetek.last().szoveg.startsWith("zárolva"));
        QVERIFY(uz.uzenetek.last().szoveg.contains("4. sor"));
        QVERIFY(uz.uzenetek.last().szoveg.endsWith("betöltött tételek: 2."));
        // Four sample items, one from the file and the two before the refused row; the row after
        // it must not be there.
        QCOMPARE(tetelek(db), 4 + 1 + 2);
    }
};

// The window needs the application object that this macro creates. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstImport)
#include "tst_import.moc"
