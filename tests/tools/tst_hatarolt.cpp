// Delimited export: both file formats byte for byte, the dialog's choices,
// stopping a running export, and the error paths.
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/TomegesOlvasas.h"
#include "reports/Jelentes.h"
#include "seged/ModellMezo.h"
#include "reports/rptLista.h"
#include "seged/TagdijFizet.h"
#include "csv/Hatarolt.h"
#include "common/Teszt.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::csv;
using namespace kz::reports;

namespace {

// Gives a marker text when the file can't be opened, so a missing file can't pass for an empty
// one: the comparison with the expected bytes fails and prints the marker.
QByteArray olvas(const QString& fajl)
{
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs fájl>");
}

// The caller owns the model. The tests declare it before the dialog, which takes a bare pointer,
// so the dialog is destroyed first.
std::unique_ptr<QSqlQueryModel> modell(const QString& sql)
{
    auto m = std::make_unique<QSqlQueryModel>();
    m->setQuery(sql, data::db());
    return m;
}

// Runs the dialog's export to the end.
void exportal(Tfrm_Hatarolt& f)
{
    // The spy has to be in place before the click: an export that ends while click() is still
    // running would emit its signal with nobody listening, and a later wait would time out.
    QSignalSpy vege(&f, &Tfrm_Hatarolt::exportVege);
    f.Button1->click();
    // An export that is refused or done by the time click() returns is no longer running, so there
    // is nothing to wait for. Otherwise wait() runs the event loop for up to 20 seconds, which
    // also lets the export go on. A QVERIFY that fails here leaves this helper alone; the calling
    // test goes on to its own checks.
    if (f.fut())
        QVERIFY(vege.wait(20000));
}

} // namespace

// The tests share one database and one temporary folder. Several of them count on the two video
// rows from initTestCase() being the whole table, so a test that adds rows to video must delete
// them again before it ends. Functions ending in _data supply the rows that the function of the
// same name reads with QFETCH.
class TstHatarolt : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> m_db;
    // Files stay here from one test to the next, so a test needs names of its own. teleLemez()
    // fails if anything whose name starts with "tele" is left in the folder by another test.
    QTemporaryDir m_tmp;

    // Builds the path without creating anything. It uses forward slashes, hence the
    // toNativeSeparators() calls where a test compares with a path the program shows.
    QString fajl(const QString& nev) const { return m_tmp.filePath(nev); }

private slots:
    void initTestCase()
    {
        // The expected bytes are in Hungarian form, such as 2,5 and 2024. 03. 05., so the test
        // sets the locale itself and doesn't depend on the machine's setting.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_db = std::make_unique<teszt::TesztAdatbazis>();
        // The first row carries what can upset a delimited file: accents, a semicolon and quotes
        // inside the title. The second is mostly NULL. Their keys and codes run in opposite order
        // (1 has code 12, 2 has code 7), so the order of the output shows whether it was sorted by
        // key or by code.
        QVERIFY(m_db->exec("INSERT INTO video (video, azon, video_nev, ar, dat_kiadva, ido_kiadva) VALUES "
                           "(1, 12, 'Árvíztűrő; \"tükör\"', 1500, '2024-03-05', '09:05:00'),"
                           "(2, 7, NULL, 2.5, NULL, NULL)"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void parbeszedFajlFormatum_data()
    {
        // The two numbers are button ids in the dialog's groups. For the separator 0 is a
        // semicolon, 1 a tab, 2 a comma; for the quote 0 is a double quote, 1 an apostrophe, 2
        // none.
        QTest::addColumn<int>("hatarolo");
        QTest::addColumn<int>("idezo");
        // In the expected bytes the d of "kód" is written \x64, because a plain d after \xF3 would
        // be read as a further digit of the hex escape. The separator follows the last field too,
        // and a quote inside a text is not doubled.
        QTest::addColumn<QByteArray>("vart");
        // Windows-1250 bytes: Á=C1 í=ED ű=FB ő=F5 ü=FC ö=F6 ó=F3
        QTest::newRow("; és idézőjel")
            << 0 << 0
            << QByteArray("\"k\xF3\x64\";\"video_nev\";\"\xE1r\";\"dat_kiadva\";\"ido_kiadva\";\r\n"
                          "\"12\";\"\xC1rv\xEDzt\xFBr\xF5; \"t\xFCk\xF6r\"\";\"1500\";\"2024. 03. 05.\";\"9:05:00\";\r\n"
                          "\"7\";\"\";\"2,5\";\"\";\"\";\r\n");
        // With the apostrophe as the quote, the double quotes of the title are ordinary characters
        // and stay as they are.
        QTest::newRow("tab és aposztróf")
            << 1 << 1
            << QByteArray("'k\xF3\x64'\t'video_nev'\t'\xE1r'\t'dat_kiadva'\t'ido_kiadva'\t\r\n"
                          "'12'\t'\xC1rv\xEDzt\xFBr\xF5; \"t\xFCk\xF6r\"'\t'1500'\t'2024. 03. 05.'\t'9:05:00'\t\r\n"
                          "'7'\t''\t'2,5'\t''\t''\t\r\n");
        // Decimal commas are written unchanged here, so the second row has one comma more than the
        // header: 7,,2,5,,, holds the code, an empty title, the price 2,5, an empty date and an
        // empty time.
        QTest::newRow("vessző és semmi")
            << 2 << 2
            << QByteArray("k\xF3\x64,video_nev,\xE1r,dat_kiadva,ido_kiadva,\r\n"
                          "12,\xC1rv\xEDzt\xFBr\xF5; \"t\xFCk\xF6r\",1500,2024. 03. 05.,9:05:00,\r\n"
                          "7,,2,5,,,\r\n");
    }
    void parbeszedFajlFormatum()
    {
        QFETCH(int, hatarolo);
        QFETCH(int, idezo);
        QFETCH(QByteArray, vart);
        auto m = modell("SELECT azon, video_nev, ar, dat_kiadva, ido_kiadva FROM video ORDER BY video");
        // Labels are set for columns 0 and 2 alone. The header line must show the label where
        // there is one and the field name elsewhere, which is why "kód" and "video_nev" stand side
        // by side in the expected text.
        m->setHeaderData(0, Qt::Horizontal, QStringLiteral("kód"));
        m->setHeaderData(2, Qt::Horizontal, QStringLiteral("ár"));
        // Has to exist before the export starts, as it collects the messages that the test
        // compares afterwards.
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        f.Edit1->setText(fajl("ki.csv"));
        f.Hatarolo->button(hatarolo)->setChecked(true);
        f.Idezo->button(idezo)->setChecked(true);
        exportal(f);
        QCOMPARE(olvas(fajl("ki.csv")), vart);
        QCOMPARE(uzenetek.szovegek(), QStringList{fajl("ki.csv") + " file export kész."});
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Info);
        // After the run the stop button is disabled again and the bar is back at its start, so the
        // dialog is ready for another export.
        QVERIFY(!f.Button3->isEnabled());
        QCOMPARE(f.ProgressBar1->value(), 0);
    }

    void mezoValasztasEsKulonlegesEsetek_data()
    {
        // These cases run with the default semicolon and without quotes, which makes an empty
        // field visible as two separators next to each other.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("kivesz"); // fields unticked
        QTest::addColumn<QByteArray>("vart");
        // NULL becomes an empty field that keeps its separator: 12, NULL, abc gives 12;;abc;
        QTest::newRow("üres mező") << "SELECT 12 AS a, NULL AS b, 'abc' AS c" << QStringList()
                                   << QByteArray("a;b;c;\r\n12;;abc;\r\n");
        // Unticking b removes it together with its separator, from the header as well as from the
        // row, so a;c; and 12;abc; remain.
        QTest::newRow("kivett mező") << "SELECT 12 AS a, NULL AS b, 'abc' AS c" << QStringList{"b"}
                                     << QByteArray("a;c;\r\n12;abc;\r\n");
        // With no field ticked the lines are still written, just empty: one for the header and one
        // for each of the two rows make three CR LF pairs.
        QTest::newRow("semmi bejelölve") << "SELECT 1 AS a UNION ALL SELECT 2" << QStringList{"a"}
                                         << QByteArray("\r\n\r\n\r\n");
        // A result without rows still gets its header line.
        QTest::newRow("üres adathalmaz") << "SELECT azon, video_nev FROM video WHERE 1 = 0" << QStringList()
                                         << QByteArray("azon;video_nev;\r\n");
        // Binary content is replaced by the word BLOB, while the number beside it is formatted as
        // usual, 1.5 as 1,5.
        QTest::newRow("BLOB") << "SELECT x'0001' AS kep, 1.5 AS n" << QStringList()
                              << QByteArray("kep;n;\r\nBLOB;1,5;\r\n");
    }
    void mezoValasztasEsKulonlegesEsetek()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, kivesz);
        QFETCH(QByteArray, vart);
        // Of the rows above, the BLOB one alone contains x', so the others run on either engine.
        if (teszt::pgTeszt() && sql.contains("x'"))
            QSKIP("a bináris literál az SQLite-é");
        auto m = modell(sql);
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        // The list must offer one entry per column, ticked from the start. Entries are then
        // unticked by their text, which is the field name here as no labels are set.
        QCOMPARE(f.CheckListBox1->count(), m->columnCount());
        for (int i = 0; i < f.CheckListBox1->count(); ++i) {
            QListWidgetItem* e = f.CheckListBox1->item(i);
            QCOMPARE(e->checkState(), Qt::Checked);
            if (kivesz.contains(e->text()))
                e->setCheckState(Qt::Unchecked);
        }
        f.Edit1->setText(fajl("k.csv"));
        f.Idezo->button(2)->setChecked(true);
        exportal(f);
        QCOMPARE(olvas(fajl("k.csv")), vart);
        QCOMPARE(uzenetek.szovegek().size(), 1);
    }

    // Exports one statement twice, into ut0.csv and ut1.csv, and compares the two files first with
    // each other and then with the expected text. The second step is needed because two equally
    // wrong files would pass the first.
    void lekerdezesEsModellUgyanazt()
    {
        // A plain query model is read again through its statement (bound
        // values included); any other model through its cells. Both give
        // the same bytes.
        class SajatModell : public QSqlQueryModel {};
        // The union has eight rows. The bound 99 adds the last of them and the other bound 99
        // filters it out, so seven reach the file. The numbers cover a negative fraction, a tiny
        // value, many digits, a large power of ten, a whole number stored as a fraction, and zero.
        const QString sql = QStringLiteral(
            "SELECT n, 'Győr 東' AS t, '2024-03-05' AS dat_kiadva, '09:05:00' AS ido_kiadva, NULL AS u FROM ("
            "SELECT 2.5 AS n UNION ALL SELECT -0.125 UNION ALL SELECT 0.00001 UNION ALL SELECT 123456789012.75 "
            "UNION ALL SELECT 1e20 UNION ALL SELECT -3.0 UNION ALL SELECT 0.0 UNION ALL SELECT :kimarad) AS s "
            "WHERE n IS DISTINCT FROM :szuro ORDER BY n");
        QByteArray tartalom[2];
        for (int i = 0; i < 2; ++i) {
            // Pass 0 uses the plain class and pass 1 the empty subclass. Nothing but the run-time
            // type differs between them, and that is what sends the export down one way or the
            // other.
            std::unique_ptr<QSqlQueryModel> m(i == 0 ? new QSqlQueryModel : new SajatModell);
            QSqlQuery q(data::db());
            QVERIFY(q.prepare(sql));
            q.bindValue(QStringLiteral(":kimarad"), 99);
            q.bindValue(QStringLiteral(":szuro"), 99);
            QVERIFY(q.exec());
            // The query is moved into the model after it has run, so the bound values travel with
            // it.
            m->setQuery(std::move(q));
            teszt::UzenetFelvevo uzenetek;
            Tfrm_Hatarolt f(m.get());
            f.Edit1->setText(fajl(QStringLiteral("ut%1.csv").arg(i)));
            f.Idezo->button(2)->setChecked(true);
            exportal(f);
            tartalom[i] = olvas(fajl(QStringLiteral("ut%1.csv").arg(i)));
            QCOMPARE(uzenetek.uzenetek.size(), 1);
            // The message's second line starts with the number of replaced characters. Each of the
            // seven rows holds one character that Windows-1250 lacks, hence 7.
            QVERIFY(uzenetek.uzenetek[0].szoveg.contains("\n7 "));
        }
        QCOMPARE(tartalom[0], tartalom[1]);
        const QList<QByteArray> sorok = tartalom[0].split('\n');
        // A header and seven rows, all ending in a line feed, split into eight pieces plus an
        // empty one after the last line end.
        QCOMPARE(sorok.size(), 9);
        // The smallest number sorts first and -3.0 is written without decimals. The CR remains at
        // the end because the split was at LF, and the two semicolons before it enclose the NULL
        // field.
        QCOMPARE(sorok[1], QByteArray("-3;Gy\xF5r ?;2024. 03. 05.;9:05:00;;\r"));
        // The leading line end and the "Gy" of the next field pin the number to a whole field.
        // Without them "0;" would also be found at the end of a longer number.
        for (const char* n : {"-0,125;", "0;", "1E-05;", "2,5;", "123456789012,75;", "1E+20;"})
            QVERIFY2(tartalom[0].contains("\n" + QByteArray(n) + "Gy"), n);
    }

    void kenyesErtekekMindketUton()
    {
        // Texts holding the separators of a row stream (tab, line ends),
        // backslashes, a text that reads like a null mark, empty and null
        // values, negative and fractional numbers, dates and times: the
        // statement's own run and the model's cells give the same bytes, the
        // same on either engine.
        QSqlQuery q(data::db());
        QVERIFY(q.prepare("INSERT INTO video (video, azon, video_nev, szoveg, ar, dat_kiadva, ido_kiadva) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Set up before the first insert, so the added rows go away even when a check below fails
        // and returns early. Other tests expect to find just the two base rows in video.
        const auto torol = qScopeGuard([this] { m_db->exec("DELETE FROM video WHERE video > 500"); });
        // An invalid QVariant is bound as NULL, unlike the empty text in row 503, so the test
        // stores both kinds.
        const QVariant semmi;
        const QVariantList sorok[] = {
            {501, 1, "tab\there", "back\\slash\\", -12.5, "2024-03-05", "09:05:00"},
            {502, -2, "két\nsor\r\nvége", "\\N", 0.1, semmi, semmi},
            {503, 3, "\"idéző\" ő/ű 東 🎬", "", semmi, "1999-12-31", "23:59:59"},
            {504, 4, semmi, "\\t nem tab \\\\\\", 123456.25, "2024-02-29", "00:00:01"},
        };
        // One prepared statement serves all rows. Every list has exactly seven values, so no value
        // from the row before stays bound.
        for (const QVariantList& sor : sorok) {
            for (int i = 0; i < sor.size(); ++i)
                q.bindValue(i, sor[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // Line ends inside a text are copied as they are, so row 502 covers three lines of the
        // file. Its \N stays a two-character text, while the empty text and the NULL price of row
        // 503 both come out as empty fields. Hours lose their leading zero: 09:05:00 becomes
        // 9:05:00.
        const QByteArray vart("video;azon;video_nev;szoveg;ar;dat_kiadva;ido_kiadva;\r\n"
                              "501;1;tab\there;back\\slash\\;-12,5;2024. 03. 05.;9:05:00;\r\n"
                              "502;-2;k\xE9t\nsor\r\nv\xE9ge;\\N;0,1;;;\r\n"
                              "503;3;\"id\xE9z\xF5\" \xF5/\xFB ? ?;;;1999. 12. 31.;23:59:59;\r\n"
                              "504;4;;\\t nem tab \\\\\\;123456,25;2024. 02. 29.;0:00:01;\r\n");
        const QString sql = QStringLiteral("SELECT video, azon, video_nev, szoveg, ar, dat_kiadva, ido_kiadva "
                                           "FROM video WHERE video > 500 ORDER BY video");
        class SajatModell : public QSqlQueryModel {};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<QSqlQueryModel> m(i == 0 ? new QSqlQueryModel : new SajatModell);
            m->setQuery(sql, data::db());
            teszt::UzenetFelvevo uzenetek;
            Tfrm_Hatarolt f(m.get());
            f.Edit1->setText(fajl(QStringLiteral("kenyes%1.csv").arg(i)));
            f.Idezo->button(2)->setChecked(true);
            exportal(f);
            QCOMPARE(olvas(fajl(QStringLiteral("kenyes%1.csv").arg(i))), vart);
            // A character the code page lacks is one question mark, counted.
            QCOMPARE(uzenetek.uzenetek.size(), 1);
            // Two characters were replaced, 東 and 🎬. The second takes two UTF-16 units in a
            // QString but must count as one and give one question mark.
            QVERIFY2(uzenetek.uzenetek[0].szoveg.contains("\n2 "), qPrintable(uzenetek.uzenetek[0].szoveg));
        }
        if (!teszt::pgTeszt()) {
            // The rows came through the engine's bulk read on the shared
            // connection, not a fallback to the row-by-row query.
            QVERIFY(data::Engine::of(data::db()).bulkReader(data::db(), sql) != nullptr);
        } else {
            // The statement's run on the server is its bulk output, not a
            // fallback to the row-by-row query.
            QString hiba;
            // On the server the bulk reader is asked for on a second, named connection, which has
            // to be opened first and is closed again below.
            QVERIFY2(data::masodikKapcsolat(QStringLiteral("kenyes"), &hiba), qPrintable(hiba));
            // The false tells Qt to hand back the connection as it is and not to try opening it.
            const QSqlDatabase d = QSqlDatabase::database(QStringLiteral("kenyes"), false);
            QVERIFY(data::Engine::of(d).bulkReader(d, sql) != nullptr);
            data::bezar(QStringLiteral("kenyes"));
        }
    }

    // ő exists in Windows-1250 and survives as F5, while 東 and 京 become one question mark each.
    // The export still counts as done, with the number 2 on the second line of its message.
    void nemKodolhatoKarakter()
    {
        auto m = modell("SELECT 'Győr 東京' AS v");
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        f.Edit1->setText(fajl("kodlap.csv"));
        f.Idezo->button(2)->setChecked(true);
        exportal(f);
        QCOMPARE(olvas(fajl("kodlap.csv")), QByteArray("v;\r\nGy\xF5r ??;\r\n"));
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QVERIFY(uzenetek.uzenetek[0].szoveg.startsWith(fajl("kodlap.csv") + " file export kész.\n2 "));
    }

    void hibak_data()
    {
        QTest::addColumn<QString>("cel");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("nincs név") << "" << "Nincs filenév megadva.";
        // The program's own words first; a failed run leaves the bar at its start.
        const QString nincs = QDir::toNativeSeparators(fajl("nincs/ilyen/mappa/x"));
        // The path in nincs stops before the extension, so the text and the workbook case can
        // share it. Messages show it with the platform's own separators.
        QTest::newRow("nincs mappa") << "nincs/ilyen/mappa/x.csv" << "Hiba: " + nincs + ".csv: a mappa nem létezik.";
        QTest::newRow("nincs mappa, munkafüzet")
            << "nincs/ilyen/mappa/x.xlsx" << "Hiba: " + nincs + ".xlsx: a mappa nem létezik.";
        // hibak() creates the target itself when the name starts with "vedett", so these rows
        // depend on that prefix.
        QTest::newRow("csak olvasható")
            << "vedett.csv" << "Hiba: " + QDir::toNativeSeparators(fajl("vedett.csv")) + ": a fájl nem írható.";
        QTest::newRow("csak olvasható munkafüzet")
            << "vedett.xlsx" << "Hiba: " + QDir::toNativeSeparators(fajl("vedett.xlsx")) + ": a fájl nem írható.";
        // This name is matched in hibak() too, which creates a folder where the export wants to
        // write its file.
        QTest::newRow("mappa a fájl helyén")
            << "mappa" << "Hiba: " + QDir::toNativeSeparators(fajl("mappa")) + ": a fájl nem írható.";
    }
    // Prepares the obstacle, exports, and expects exactly one error message. Then it checks that
    // nothing was damaged or left behind, and that the same dialog can export to a good path right
    // afterwards.
    void hibak()
    {
        QFETCH(QString, cel);
        QFETCH(QString, uzenet);
        // An empty name must stay empty: fajl() would turn it into a path in the temporary folder,
        // and the case of a missing file name would not be reached.
        const QString ut = cel.isEmpty() ? QString() : fajl(cel);
        if (cel.startsWith("vedett")) {
            QFile v(ut);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("eredeti");
            v.close();
            // Write permission is taken away after the content is in place. The text "eredeti"
            // shows later whether a failed export touched the file.
            QVERIFY(v.setPermissions(QFile::ReadOwner | QFile::ReadUser));
        }
        if (cel == "mappa")
            QVERIFY(QDir(m_tmp.path()).mkpath("mappa"));
        auto m = modell("SELECT azon FROM video ORDER BY video");
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        f.Edit1->setText(ut);
        exportal(f);
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Hiba);
        QCOMPARE(uzenetek.uzenetek[0].szoveg, uzenet);
        if (cel.startsWith("vedett")) {
            QCOMPARE(olvas(ut), QByteArray("eredeti"));
            // Write permission is given back because some platforms don't delete a read-only file,
            // and m_tmp removes its folder at the end.
            QFile(ut).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // Nothing left behind; the dialog and the model still work.
        QCOMPARE(QDir(m_tmp.path()).entryList({"*.csv.*", "*.tmp", ".*.xlsx"}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(f.ProgressBar1->value(), 0);
        QVERIFY(!f.Button3->isEnabled());
        // The failed run must leave the model usable, with both rows still there.
        QCOMPARE(m->rowCount(), 2);
        f.Edit1->setText(fajl("utana.csv"));
        exportal(f);
        // This dialog keeps its default choices, semicolon and double quotes, so the second export
        // shows them in the file.
        QCOMPARE(olvas(fajl("utana.csv")), QByteArray("\"azon\";\r\n\"12\";\r\n\"7\";\r\n"));
    }

    void teleLemez_data()
    {
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("mondat");
        // The expected sentence ends with CR LF because the library's own error text follows on
        // the next line. Its words vary, so teleLemez() checks just that something is there.
        QTest::newRow("szöveg") << "tele.csv" << ": a fájl nem írható.\r\n";
        QTest::newRow("munkafüzet") << "tele.xlsx" << ": a munkafüzet nem írható.\r\n";
    }
    void teleLemez()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, nev);
        QFETCH(QString, mondat);
        // A file size limit makes writes fail the way a full disk does.
        auto m = modell("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
                        "SELECT i, 'hosszabb szöveg a sorban' AS t FROM s");
        // The query gives 5000 rows of a 24-character text, about 120,000 characters in plain
        // form, far above the 4096 bytes allowed below.
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        f.Edit1->setText(fajl(nev));
        // By default this signal ends the process when a write passes the size limit. Ignored, it
        // lets the write fail with an error that the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit eredeti{};
        getrlimit(RLIMIT_FSIZE, &eredeti);
        rlimit kicsi = eredeti;
        // Lowering the soft limit alone lets the process raise it again afterwards; the hard limit
        // can't be raised back without privileges.
        kicsi.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &kicsi), 0);
        exportal(f);
        // Restored before the first check, because a failing QCOMPARE returns at once and the
        // tests after it would run with the tiny limit.
        setrlimit(RLIMIT_FSIZE, &eredeti);
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Hiba);
        // The program's sentence, then the library's words.
        const QString eleje = "Hiba: " + QDir::toNativeSeparators(fajl(nev)) + mondat;
        // The size comparison makes sure that some text follows the program's sentence.
        QVERIFY2(uzenetek.uzenetek[0].szoveg.startsWith(eleje) && uzenetek.uzenetek[0].szoveg.size() > eleje.size(),
                 qPrintable(uzenetek.uzenetek[0].szoveg));
        QCOMPARE(f.ProgressBar1->value(), 0);
        // No partly written file stays behind, under any name.
        QCOMPARE(QDir(m_tmp.path()).entryList({"tele*", ".tele*"}, QDir::Files | QDir::Hidden), QStringList());
#else
        QSKIP("needs a file size limit");
#endif
    }

    // Stops a large export at its first progress signal and expects a file that ends with a whole
    // row, at exactly the count that signal reported.
    void megallitEsKetszeriInditas()
    {
        QVERIFY(m_db->exec("CREATE TABLE sok (n INTEGER)"));
        // 300000 rows keep the export running long enough for a progress signal to arrive well
        // before the end.
        QVERIFY(m_db->exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300000) "
                           "INSERT INTO sok SELECT i FROM s"));
        auto m = modell("SELECT n FROM sok ORDER BY n");
        teszt::UzenetFelvevo uzenetek;
        Tfrm_Hatarolt f(m.get());
        f.Edit1->setText(fajl("megallit.csv"));
        f.Idezo->button(2)->setChecked(true);
        // -1 means not stopped yet. It later holds the number of rows done, and it makes the
        // handler ignore further signals.
        int megallitva = -1;
        connect(&f, &Tfrm_Hatarolt::haladas, &f, [&](int kesz) {
            if (megallitva >= 0)
                return;
            QVERIFY(f.Button3->isEnabled());
            f.Button1->click(); // a second start while running does nothing
            // The count is saved before the stop button is clicked, so a signal sent during that
            // click finds the handler already finished with its work.
            megallitva = kesz;
            f.Button3->click();
        });
        exportal(f);
        QVERIFY(megallitva > 0 && megallitva < 300000);
        QByteArray vart("n;\r\n");
        // If the signal said 1000, the file must hold the header and the numbers 1 to 1000, with
        // no row after them and no half line.
        for (int i = 1; i <= megallitva; ++i)
            vart += QByteArray::number(i) + ";\r\n";
        QCOMPARE(olvas(fajl("megallit.csv")), vart);
        // A stopped export gives the same message as a complete one, and the rows written so far
        // are kept.
        QCOMPARE(uzenetek.szovegek(), QStringList{fajl("megallit.csv") + " file export kész."});
        QVERIFY(!f.Button3->isEnabled());
    }

    void tallozas()
    {
        auto m = modell("SELECT 1 AS a");
        teszt::ParbeszedValasz parbeszed;
        // The answer is queued before the browse button is clicked, so the file dialog takes it
        // without a user. The questions asked are recorded for the checks below.
        parbeszed.valaszok << fajl("valasztott.csv");
        Tfrm_Hatarolt f(m.get());
        QCOMPARE(f.windowTitle(), QStringLiteral("Határolt szöveg export"));
        QCOMPARE(f.Hatarolo->checkedId(), 0);
        QCOMPARE(f.Idezo->checkedId(), 0);
        QCOMPARE(f.Idezo->button(0)->text(), QStringLiteral("Idézőjel (\")"));
        f.Edit1->setText("Video.csv");
        if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) { // for a look at the window
            f.show();
            f.grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/hatarolt.png"));
        }
        f.SpeedButton1->click();
        QCOMPARE(parbeszed.kerdesek.size(), 1);
        // The name already in the edit box is what the file dialog suggests.
        QCOMPARE(parbeszed.kerdesek[0].javaslat, QStringLiteral("Video.csv"));
        QCOMPARE(parbeszed.kerdesek[0].kiterjesztes, QStringLiteral("csv"));
        QCOMPARE(f.Edit1->text(), QDir::toNativeSeparators(fajl("valasztott.csv")));
    }

    void listaCsvValasztasa()
    {
        // The list's CSV choice opens this dialog with the list's rows.
        teszt::UzenetFelvevo uzenetek;
        QString javaslat;
        bool hatarolt = false;
        // The handler must be handed over before PrintRptLista() is called, because that call
        // doesn't return until its windows are closed.
        teszt::modalisan([&](QWidget* w) {
            auto* valaszto = qobject_cast<Tfrm_TagdijFizet*>(w);
            QVERIFY(valaszto);
            // The second handler is set inside the first, ahead of accept(), as accepting the
            // choice is what brings up the export dialog.
            teszt::modalisan([&](QWidget* w2) {
                auto* f = qobject_cast<Tfrm_Hatarolt*>(w2);
                // A QVERIFY inside the handler leaves just the handler. This flag lets the test
                // itself fail if the export dialog did not appear.
                hatarolt = f != nullptr;
                QVERIFY(f);
                // The suggested name is read before the next line overwrites it.
                javaslat = f->Edit1->text();
                f->Edit1->setText(fajl("lista.csv"));
                f->Idezo->button(2)->setChecked(true);
                exportal(*f);
                // Without this click the export dialog would stay open and PrintRptLista() would
                // not return.
                f->Button2->click();
            });
            valaszto->setItemIndex(2);
            valaszto->accept();
        });
        PrintRptLista();
        QVERIFY(hatarolt);
        QCOMPARE(javaslat, QStringLiteral("Lista nyomtatás.csv"));
        const QList<QByteArray> sorok = olvas(fajl("lista.csv")).split('\n');
        QCOMPARE(sorok.size(), 4); // header, two items, nothing after the last CR LF
        QVERIFY(sorok[0].startsWith("video;azon;tipus;tipus_nev;arkat;arkat_nev;video_nev;"));
        QVERIFY(sorok[1].startsWith("2;7;"));
        // The item has no type or subcategory, so four empty fields stand between its code and its
        // title: the first of the five semicolons closes the 12.
        QVERIFY(sorok[2].startsWith("1;12;;;;;\xC1rv\xEDzt"));
        QCOMPARE(uzenetek.szovegek(), QStringList{fajl("lista.csv") + " file export kész."});
    }

    void lekerdezesExport()
    {
        auto m = modell("SELECT 1 AS a, 'x' AS b");
        m->setHeaderData(0, Qt::Horizontal, QStringLiteral("címke")); // field names, not labels
        // This export runs without the dialog. The separator is the caller's text, it follows the
        // last field as well, and the values are not quoted.
        QVERIFY(LekerdezesExport(m.get(), fajl("sql.txt"), "|"));
        QCOMPARE(olvas(fajl("sql.txt")), QByteArray("a|b|\r\n1|x|\r\n"));
        auto ures = modell("SELECT 1 AS a WHERE 1 = 0");
        QVERIFY(LekerdezesExport(ures.get(), fajl("ures.txt"), "|"));
        QCOMPARE(olvas(fajl("ures.txt")), QByteArray("a|\r\n"));

        teszt::UzenetFelvevo uzenetek;
        // The folder doesn't exist, so the call returns false, shows one error and leaves no file.
        QVERIFY(!LekerdezesExport(m.get(), fajl("nincs/sql.txt"), "|"));
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Hiba);
        QVERIFY(uzenetek.uzenetek[0].szoveg.startsWith("File megnyitási hiba\r\n"));
        QVERIFY(!QFile::exists(fajl("nincs/sql.txt")));
    }

    void videoModellCimkekkel()
    {
        // The caller takes ownership of the model. The second argument asks for labels and title
        // order here; the first, when true as further below, leaves neither of the two base rows
        // in the model.
        std::unique_ptr<QSqlQueryModel> m(videoExportModell(false, true));
        QCOMPARE(m->rowCount(), 2);
        // The field name stays available under the label: column 1 is still "azon" although its
        // header reads "kód". A column without a label shows its field name.
        QCOMPARE(seged::modellMezoNev(m.get(), 1), QStringLiteral("azon"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("kód"));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("video"));
        QCOMPARE(m->columnCount(), 28);
        // Title order puts the item without a title first.
        QCOMPARE(m->data(m->index(0, 1)).toInt(), 7);
        std::unique_ptr<QSqlQueryModel> kint(videoExportModell(true, false));
        QCOMPARE(kint->rowCount(), 0);
    }

    void videoExportEgyMenetben()
    {
        // The register's export reads each row once, as it writes it: no
        // count first, no rows fetched into the model before. The program's
        // connection stays free for other statements between the pieces.
        const int n = 20000;
        // Adds keys 101 to 20100 with codes 1001 to 21000, so they sort after the two base items
        // and can be deleted by key afterwards.
        QVERIFY(m_db->exec(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                          "INSERT INTO video (video, azon, video_nev) SELECT 100 + i, 1000 + i, "
                                          "'Film ' || i FROM s")
                               .arg(n)));
        struct Nyom {
            int sorok = 0;
            QStringList utasitasok;
        } nyom;
        sqlite3* kezelo = nullptr;
        if (!teszt::pgTeszt()) {
            const QVariant h = data::db().driver()->handle();
            // The variant holds an sqlite3 pointer, and data() gives the address of that stored
            // pointer, so it is cast to a pointer to a pointer and followed once.
            kezelo = *static_cast<sqlite3* const*>(h.data());
            // SQLite calls this when a statement starts and for each row a statement yields. The
            // lambda captures nothing, as the C interface takes a plain function pointer; nyom
            // reaches it through the context argument.
            sqlite3_trace_v2(
                kezelo, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
                [](unsigned tipus, void* c, void* stmt, void*) {
                    auto* ny = static_cast<Nyom*>(c);
                    if (tipus == SQLITE_TRACE_ROW)
                        ++ny->sorok;
                    else
                        ny->utasitasok << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
                    return 0;
                },
                &nyom);
        }
        teszt::UzenetFelvevo uzenetek;
        int kozbenMas = 0;
        {
            // The inner block destroys the dialog and the model before tracing ends and the added
            // rows are deleted, so neither still holds the table open by then.
            std::unique_ptr<QSqlQueryModel> m(videoExportModell(false, false));
            Tfrm_Hatarolt f(m.get());
            f.Edit1->setText(fajl("video.csv"));
            connect(&f, &Tfrm_Hatarolt::haladas, &f, [&] {
                // Signals that come once the export is no longer running don't count, because the
                // number is to show statements that ran between two pieces of it.
                if (!f.fut())
                    return;
                QSqlQuery q(data::db());
                if (q.exec(QStringLiteral("SELECT video_nev FROM video WHERE video = 1")) && q.next())
                    ++kozbenMas;
            });
            exportal(f);
        }
        // Switched off before the DELETE, so the clean-up is not recorded, and before nyom goes
        // out of scope, as the callback writes into it.
        if (kezelo)
            sqlite3_trace_v2(kezelo, 0, nullptr, nullptr);
        QVERIFY(m_db->exec("DELETE FROM video WHERE video > 100"));
        QCOMPARE(uzenetek.szovegek(), QStringList{fajl("video.csv") + " file export kész."});
        const QList<QByteArray> sorok = olvas(fajl("video.csv")).split('\n');
        // With n = 20000 that makes 20004 pieces: the header, 20002 rows and the empty piece after
        // the last line end.
        QCOMPARE(sorok.size(), n + 2 + 2); // header, the rows, nothing after the last CR LF
        QVERIFY(sorok[1].startsWith("\"2\";\"7\";")); // by code
        QVERIFY(sorok[2].startsWith("\"1\";\"12\";"));
        // Index 0 is the header, so the last of the n + 2 rows is at n + 2. It has the key 20100
        // and the code 21000.
        QVERIFY(sorok[n + 2].startsWith(QStringLiteral("\"%1\";\"%2\";").arg(100 + n).arg(1000 + n).toLatin1()));
        QVERIFY(kozbenMas > 0);
        if (kezelo) {
            // Each statement run in between yields one row. With five of them the total must be
            // 20007; a row read twice, or a count made first, would push it higher.
            QCOMPARE(nyom.sorok, n + 2 + kozbenMas);
            for (const QString& u : std::as_const(nyom.utasitasok))
                QVERIFY2(!u.contains(QStringLiteral("COUNT("), Qt::CaseInsensitive), qPrintable(u));
        }
    }
};

// The dialogs under test are widgets and need the application object that this macro creates. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TstHatarolt)
#include "tst_hatarolt.moc"
