// The main window: start-up and closing, the INI round trip, geometry,
// the command table, menus, font sizes, column widths, hints, the wheel and
// the outside targets.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Ini.h"
#include "data/PgEngine.h"
#include "shell/ElsoInditas.h"
#include "shell/Main.h"
#include "shell/Nevjegy.h"
#include "shell/Readme.h"
#include "seged/Ora.h"
#include "seged/Seged.h"
#include "items/VideoTabla.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::items;
using namespace kz::shell;

namespace {

// To be called before Tfrm_Main is constructed, since the window takes its settings from the file
// at start. A failed save is recorded as a test failure, but QVERIFY leaves only this helper and
// the caller goes on.
void iniIras(const QString& programMappa, const QList<std::tuple<QString, QString, QString>>& ertekek)
{
    data::IniFajl ini(QDir(programMappa).filePath(data::kIniNev));
    for (const auto& [szakasz, kulcs, ertek] : ertekek)
        ini.writeString(szakasz, kulcs, ertek);
    QVERIFY(ini.save());
}

// Separators are listed as "-", so a single list comparison covers the captions, their order and
// the grouping.
QStringList menuSzovegek(const QList<QAction*>& akciok)
{
    QStringList out;
    for (QAction* a : akciok)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Each test sets itself up in the same order: database, INI file, clock if needed, message
// recorder and last the window, whose constructor already reads the settings and may show
// messages. Locals are destroyed in reverse, so the window goes before the database it uses.
class TstMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startupOpensRegisterAndSetsTitleAndRights();
    void missingDataFolderFallsBackAndIsWrittenAtClose();
    void missingArchiveFolderIsToldAndKept();
    void folderWithoutDatabaseOffersTheFirstStart();
    void unusableDatabaseIsLeftAsItWas_data();
    void unusableDatabaseIsLeftAsItWas();
    void geometryFromIni_data();
    void geometryFromIni();
    void closingWritesEveryKey();
    void closingAsksForArchive_data();
    void closingAsksForArchive();
    void stoppedRunWritesNothing();
    void commandTable_data();
    void commandTable();
    void menusAndBars();
    void fontSizeLimits_data();
    void fontSizeLimits();
    void columnWidths();
    void hintGoesToStatusBar();
    void wheelMovesFocusedGridOneRow();
    void outsideTargets();
    void adminRightRefusal();
    void aboutAndInformationWindows();
};

void TstMain::initTestCase()
{
    // Set once for all tests; only QLocale objects created from here on take it up.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

void TstMain::startupOpensRegisterAndSetsTitleAndRights()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // The data is changed before the window exists, because the title and the shop settings are
    // read at start.
    t.exec("UPDATE tulajdonos SET tulajdonos = 'Mozi Bolt'");
    // With 'N' no login is asked for, so no dialog handler is needed, and the operator gets both
    // rights.
    t.exec("UPDATE beallit SET vanbelep = 'N', dijnegyed = 1500, elorefizet = 'I'");
    // Inserted with code 3 ahead of code 1, so "Alien" in the first row shows that the table is
    // sorted by code and not by insertion.
    t.exec("INSERT INTO video (azon, video_nev, kint) VALUES (3, 'Cápa', 'N'), (1, 'Alien', 'N')");
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QCOMPARE(w.objectName(), QString("frm_Main"));
    QCOMPARE(w.windowTitle(), QString("Kazetor: [Mozi Bolt]"));
    QVERIFY(data::munkamenet().rendszergazda);
    QVERIFY(data::munkamenet().torzsszerkeszt);
    QVERIFY(data::bolt().elorefizet);
    QCOMPARE(data::bolt().dijnegyed, 1500.0);
    QVERIFY(w.Tbl->nyitva());
    QCOMPARE(w.Tbl->rowCount(), 2);
    QCOMPARE(w.Tbl->data(w.Tbl->index(0, VideoTabla::OCim)).toString(), QString("Alien"));
    w.show();
    QCOMPARE(w.StatusPanel[2]->text(), QString("Sorrend: kód"));
    QCOMPARE(w.Panel1->text(), QString("Kazetor"));
    // An ordinary start, with nothing missing, must not show a message.
    QVERIFY(u.uzenetek.isEmpty());
}

void TstMain::missingDataFolderFallsBackAndIsWrittenAtClose()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // The folder "/torolt" is named but never created.
    iniIras(t.programMappa(), {{"Adatbazis", "Utvonal", t.programMappa() + "/torolt"}});
    teszt::UzenetFelvevo u;
    {
        // The block ends the window's life before the INI file is read back.
        Tfrm_Main w;
        // The message is recorded during construction, before anything is shown or clicked.
        QCOMPARE(u.szovegek(), QStringList{"Nem létező adatbázis mappa, alapértelmezés visszaállítva."});
        QCOMPARE(u.uzenetek.first().cim, QString("Hiba"));
        // At this point the default folder is in force in memory; close() below is what takes it
        // to the file.
        QCOMPARE(data::ini().Utvonal, t.mappa());
        QVERIFY(w.Tbl->nyitva());
        w.close();
    }
    // Opened afresh, so the value comes from the file and not from the settings in memory.
    const data::IniFajl ini(QDir(t.programMappa()).filePath(data::kIniNev));
    QCOMPARE(ini.readString("Adatbazis", "Utvonal", {}), t.mappa());
}

// An archive folder on a drive not there today is still the setting: the
// operator is told, and the INI keeps it.
void TstMain::missingArchiveFolderIsToldAndKept()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const QString nincs = t.programMappa() + "/pendrive/Archiv";
    const QDate ma(2024, 5, 31);
    // The clock stands on the very day given as the last archive, so no days have passed and
    // closing does not bring up the archive question.
    teszt::OraRogzit ora(QDateTime(ma, QTime(10, 0)));
    iniIras(t.programMappa(), {{"Archiv", "MentesUtvonal", nincs}, {"Archiv", "MentesDatum", data::rovidDatum(ma)}});
    teszt::UzenetFelvevo u;
    {
        Tfrm_Main w;
        QCOMPARE(u.szovegek(), QStringList{"Nem létező archiválási mappa: " + QDir::toNativeSeparators(nincs)
                                           + "\r\nHelyette az alapértelmezett mappa: "
                                           + QDir::toNativeSeparators(t.programMappa() + "/Archiv")
                                           + "\r\nA beállítás megmarad; a Beállítások ablakban módosítható."});
        QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Figyelmeztetes);
        // The running program uses the default folder while the file keeps the one that cannot be
        // reached; the last check of the test reads it back. Writing the value in use at closing
        // would lose the operator's setting.
        QCOMPARE(data::ini().MentesUtvonal, t.programMappa() + "/Archiv");
        w.close();
    }
    const data::IniFajl ini(QDir(t.programMappa()).filePath(data::kIniNev));
    QCOMPARE(ini.readString("Archiv", "MentesUtvonal", {}), nincs);
}

// (A shop on a server has no file in the folder: a database the server
// does not have is an error, see unusableDatabaseIsLeftAsItWas.)
void TstMain::folderWithoutDatabaseOffersTheFirstStart()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    // The folder has to exist: a missing one would lead to the fallback tested in
    // missingDataFolderFallsBackAndIsWrittenAtClose() instead of the first-start window.
    QDir(t.programMappa()).mkdir("Ures");
    iniIras(t.programMappa(), {{"Adatbazis", "Utvonal", t.programMappa() + "/Ures"}});
    teszt::UzenetFelvevo u;
    QString felirat;
    // Set up before the main window, because the first-start window opens while that one is being
    // constructed.
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
        QVERIFY(f);
        // The label is copied out, since the window is no longer available after the click closes
        // it.
        felirat = f->Label1->text();
        f->btnMegsem->click();
    });
    {
        Tfrm_Main w;
        // Cancelling is no error: no message, but the run is stopped, has no rights and no open
        // table.
        QVERIFY(u.uzenetek.isEmpty());
        QVERIFY(w.leallitva());
        QVERIFY(!data::munkamenet().rendszergazda);
        QVERIFY(!w.Tbl->nyitva());
        w.close();
    }
    QVERIFY(felirat.contains(QDir::toNativeSeparators(t.programMappa() + "/Ures")));
    // Cancelled: the INI file is as it was.
    const data::IniFajl ini(QDir(t.programMappa()).filePath(data::kIniNev));
    QCOMPARE(ini.readString("Adatbazis", "Utvonal", {}), t.programMappa() + "/Ures");
}

void TstMain::unusableDatabaseIsLeftAsItWas_data()
{
    // Not always the contents of a file: "tabla" and "nincs" are markers that make the test
    // prepare a foreign table or nothing at all.
    QTest::addColumn<QByteArray>("tartalom");
    QTest::newRow("empty file") << QByteArray();
    // 20 bytes in UTF-8 repeated 300 times give 6000 bytes, well over the 100 bytes of an SQLite
    // header, so the file cannot be turned down merely for being short.
    QTest::newRow("not a database") << QByteArray("Ez nem adatbázis.\r\n").repeated(300);
    QTest::newRow("tables missing") << QByteArray("tabla");
    // A server that has no database of the name.
    QTest::newRow("no database on the server") << QByteArray("nincs");
}

void TstMain::unusableDatabaseIsLeftAsItWas()
{
    QFETCH(QByteArray, tartalom);
    // A missing database is an error only on a server; for a file the empty folder leads to the
    // first-start window, which has its own test.
    if (tartalom == "nincs" && !teszt::pgTeszt())
        QSKIP("a kiszolgálóra vonatkozik; az üres mappát az első indítás kínálja");
    // Rows with real file contents make sense only for SQLite. "tabla" is the one row that runs on
    // both kinds of database.
    if (tartalom != "tabla" && tartalom != "nincs")
        KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    // A folder apart from that of the test database, so the program is pointed at the prepared one
    // only.
    const QString mappa = t.programMappa() + "/Hibas";
    QVERIFY(QDir().mkpath(mappa));
    // The window opens with one error (`szoveg` when given) and without the
    // database; commands that need it fail without a crash.
    auto adatbazisNelkul = [](const teszt::UzenetFelvevo& u, const QString& szoveg = {}) {
        // The error has to come from the constructor; exactly one is allowed, counted before any
        // command is tried.
        Tfrm_Main w;
        QCOMPARE(u.uzenetek.size(), 1);
        QCOMPARE(u.uzenetek.first().cim, QString("Hiba"));
        if (!szoveg.isEmpty())
            QCOMPARE(u.uzenetek.first().szoveg, szoveg);
        QVERIFY(!data::munkamenet().rendszergazda);
        QVERIFY(!w.Tbl->nyitva());
        w.show();
        // These commands work on the current row or the table, neither of which exists here. What
        // matters is that they return; the messages they may give are not counted.
        w.aUjMasol->trigger();
        w.Edit1->setText("12");
        w.aSzur->trigger();
        w.close();
    };
    // On a server the database is prepared and compared through SQL, and this branch returns at
    // its end. Below it the same is done with the bytes of a file.
    if (t.kapcsolat().pg()) {
        // The INI names another database of the server.
        const data::Kapcsolat masik = teszt::pgKapcsolat(mappa);
        // Drops the other database on each way out, including the early return of a failed
        // QVERIFY. It refers to `masik` and so must be declared after it.
        const auto eldob = qScopeGuard([&masik] { teszt::pgEldob(masik); });
        const QStringList tablak = tartalom == "tabla" ? QStringList{"jegyzet: megőrizendő"} : QStringList();
        // Sent over the connection of the test database, because one cannot connect to a database
        // that is yet to be created.
        if (tartalom == "tabla")
            teszt::sqlFuttat(t.kapcsolat(), {"CREATE DATABASE " + masik.adatbazis});
        // A snapshot as a list of texts: first the number of databases with that name, then
        // "table: text of its first row" for each table. For "tabla" it is "1" and "jegyzet:
        // megőrizendő", for "nincs" just "0".
        auto allapot = [&] {
            // The server's databases of that name, and the tables of each.
            QStringList out;
            // pg_database lists the databases of the whole server, so it can be asked from here
            // even when the other one does not exist.
            QSqlDatabase d = data::PgEngine::addConnection(t.kapcsolat(), "allapot");
            if (d.open()) {
                QSqlQuery q(d);
                q.prepare("SELECT count(*) FROM pg_database WHERE datname = ?");
                q.addBindValue(masik.adatbazis);
                // On a failed query the error text takes the place of the number, so the
                // comparison fails and shows the reason.
                out << (q.exec() && q.next() ? q.value(0).toString() : q.lastError().text());
            }
            // The handle must be let go before removeDatabase(), which warns about a connection
            // still in use. The queries went with the block above, and the name "allapot" is then
            // free for the second connection.
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase("allapot");
            d = data::PgEngine::addConnection(masik, "allapot");
            // When the database does not exist, open() fails and no table lines are added.
            if (d.open()) {
                QSqlQuery q(d);
                q.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
                while (q.next()) {
                    QSqlQuery s(d);
                    s.exec("SELECT szoveg FROM " + q.value(0).toString());
                    out << q.value(0).toString() + ": " + (s.next() ? s.value(0).toString() : QString());
                }
            }
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase("allapot");
            return out;
        };
        if (tartalom == "tabla") {
            QSqlDatabase d = data::PgEngine::addConnection(masik, "idegen");
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec("CREATE TABLE jegyzet (szoveg TEXT)"));
            QVERIFY(q.exec("INSERT INTO jegyzet VALUES ('megőrizendő')"));
            // The query and the handle share this block, so both are emptied by hand, the query
            // first, before the connection is removed.
            q = QSqlQuery();
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase("idegen");
        }
        const QStringList elotte = allapot();
        // Makes sure that the preparation worked, before the same snapshot is used as the measure
        // for what the program left.
        QCOMPARE(elotte, QStringList{tartalom == "tabla" ? "1" : "0"} + tablak);
        iniIras(t.programMappa(), {{"Adatbazis", "Utvonal", mappa}, {"Adatbazis", "Nev", masik.adatbazis}});
        teszt::UzenetFelvevo u;
        adatbazisNelkul(u, "Nincs Kazetor adatbázis: " + masik.leiras());
        // The failed start must neither create the missing database nor add tables of its own to
        // the foreign one.
        QCOMPARE(allapot(), elotte);
        return;
    }
    const QString fajl = data::adatbazisFajl(mappa);
    if (tartalom == "tabla") {
        // A database of another program: a table, none of ours.
        {
            // The inner block destroys the query and the handle, so that removeDatabase() after it
            // finds the connection unused.
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "idegen");
            d.setDatabaseName(fajl);
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec("CREATE TABLE jegyzet (szoveg TEXT)"));
            QVERIFY(q.exec("INSERT INTO jegyzet VALUES ('megőrizendő')"));
            d.close();
        }
        QSqlDatabase::removeDatabase("idegen");
    } else {
        // Leaving the branch destroys the QFile, which closes it and flushes the bytes before they
        // are read back below.
        QFile f(fajl);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tartalom);
    }
    QFile eredeti(fajl);
    QVERIFY(eredeti.open(QIODevice::ReadOnly));
    // The whole file is kept and compared byte for byte, so even a header written by merely
    // opening the database would show.
    const QByteArray elotte = eredeti.readAll();
    eredeti.close();

    iniIras(t.programMappa(), {{"Adatbazis", "Utvonal", mappa}});
    teszt::UzenetFelvevo u;
    adatbazisNelkul(u);
    // A check that fails inside the lambda returns from the lambda only, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QFile utana(fajl);
    QVERIFY(utana.open(QIODevice::ReadOnly));
    QCOMPARE(utana.readAll(), elotte);
    // The INI file written above must also survive a start that failed.
    QVERIFY(QFileInfo::exists(QDir(t.programMappa()).filePath(data::kIniNev)));
}

void TstMain::geometryFromIni_data()
{
    QTest::addColumn<bool>("teljes");
    QTest::newRow("saved place") << false;
    QTest::newRow("whole work area") << true;
}

void TstMain::geometryFromIni()
{
    QFETCH(bool, teljes);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Both rows carry the same saved place and size. With "TeljesKep" on they have to be ignored
    // in favour of the work area.
    iniIras(t.programMappa(), {{"Alapertek", "TeljesKep", teljes ? "1" : "0"},
                               {"Alapertek", "Bal", "100"},
                               {"Alapertek", "Felul", "50"},
                               {"Alapertek", "Szeles", "800"},
                               {"Alapertek", "Magas", "600"}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    if (teljes) {
        // The frame (title bar and borders included) takes the work area, so
        // the status bar is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The expected frame starts at the corner of the screen and reaches the far edges of the
        // work area: with an area at (0, 30) of 1920 by 1050 it is 1920 wide and 30 + 1050 = 1080
        // high.
        const QRect munka = w.screen()->availableGeometry();
        // Retried for a while, because the window system may apply the size only after the window
        // has appeared.
        QTRY_COMPARE(w.frameGeometry(), QRect(0, 0, munka.x() + munka.width(), munka.y() + munka.height()));
        QVERIFY(w.frameGeometry().contains(w.mapToGlobal(w.StatusBar1->geometry().bottomRight())));
    } else {
        // In Qt pos() counts from the outer frame while size() leaves the frame out, so the saved
        // place means the frame and the saved size the inside.
        QCOMPARE(w.pos(), QPoint(100, 50));
        QCOMPARE(w.size(), QSize(800, 600));
    }
}

void TstMain::closingWritesEveryKey()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Without the whole-screen setting the window's own place and size are what gets saved.
    // "Egyeb/Marad" is a key the program does not know, and writing the file must not drop it.
    iniIras(t.programMappa(), {{"Alapertek", "TeljesKep", "0"}, {"Egyeb", "Marad", "igen"}});
    // A fixed day makes the default archive date predictable: ten days before 31 May is 21 May.
    teszt::OraRogzit ora(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
    teszt::UzenetFelvevo u;
    {
        Tfrm_Main w;
        w.show();
        // Place, size, font and the bar code switch are all changed during the run, so the values
        // found later cannot be those from the start.
        w.move(120, 70);
        w.resize(900, 650);
        w.aBetumeretNovel->trigger();
        // Changes the setting in memory only; the "0" read back below shows that closing wrote it
        // out.
        teszt::iniModosit([](data::IniErtekek& e) { e.VK_Kazetor = false; });
        w.close();
    }
    QVERIFY(u.uzenetek.size() == 1); // the archive question of the 10-day default
    const data::IniFajl ini(QDir(t.programMappa()).filePath(data::kIniNev));
    QCOMPARE(ini.readString("Adatbazis", "Utvonal", {}), t.mappa());
    QCOMPARE(ini.readString("Alapertek", "TeljesKep", {}), QString("0"));
    QCOMPARE(ini.readString("Archiv", "MentesUtvonal", {}), t.programMappa() + "/Archiv");
    // The INI gave no date, so the ten-day default, 21 May, is what gets written.
    QCOMPARE(ini.readDate("Archiv", "MentesDatum", {}), QDate(2024, 5, 21));
    // One step up from 8.
    QCOMPARE(ini.readString("Alapertek", "Betumeret", {}), QString("9"));
    QCOMPARE(ini.readString("Vonalkod", "VK_Kazetor", {}), QString("0"));
    QCOMPARE(ini.readString("Alapertek", "Bal", {}), QString("120"));
    QCOMPARE(ini.readString("Alapertek", "Felul", {}), QString("70"));
    QCOMPARE(ini.readString("Alapertek", "Szeles", {}), QString("900"));
    QCOMPARE(ini.readString("Alapertek", "Magas", {}), QString("650"));
    QCOMPARE(ini.readString("Egyeb", "Marad", {}), QString("igen"));
}

void TstMain::closingAsksForArchive_data()
{
    QTest::addColumn<int>("napja");
    QTest::addColumn<bool>("kerdez");
    // The limit itself: the question comes from the fifth day on, and four days are still silent.
    QTest::newRow("5 days") << 5 << true;
    QTest::newRow("4 days") << 4 << false;
    QTest::newRow("today") << 0 << false;
}

void TstMain::closingAsksForArchive()
{
    QFETCH(int, napja);
    QFETCH(bool, kerdez);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // Five days back from 1 March 2024 is 25 February, because of the leap day; the count thus
    // runs across the end of a month.
    const QDate ma(2024, 3, 1);
    // Written with data::rovidDatum(), so the date stands in the file in the program's own form.
    iniIras(t.programMappa(), {{"Archiv", "MentesDatum", data::rovidDatum(ma.addDays(-napja))}});
    // The window must find the clock already fixed; otherwise the days would be counted from the
    // real date.
    teszt::OraRogzit ora(QDateTime(ma, QTime(18, 0)));
    teszt::UzenetFelvevo u;
    {
        Tfrm_Main w;
        w.close();
        // Closing the window closes the database too, and does so before the window is destroyed
        // at the end of the block.
        QVERIFY(!data::nyitva());
    }
    if (kerdez) {
        QCOMPARE(u.uzenetek.size(), 1);
        QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Kerdes);
        QCOMPARE(u.uzenetek.first().szoveg,
                 QString("Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?"));
        QCOMPARE(u.uzenetek.first().cim, QString("Kérdés"));
    } else {
        QVERIFY(u.uzenetek.isEmpty());
    }
}

void TstMain::stoppedRunWritesNothing()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // (On a server the INI names it already.)
    const QString ini = QDir(t.programMappa()).filePath(data::kIniNev);
    QFile f(ini);
    // The marker "<nincs>" tells a missing file from an empty one, so a file newly created by the
    // run would show as a difference.
    const QByteArray elotte = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
    // Closed so that the same QFile can be opened again at the end; on a file that did not open
    // this does nothing.
    f.close();
    teszt::UzenetFelvevo u;
    {
        Tfrm_Main w;
        // The database is in order and the start succeeded, so only this stop can be the reason
        // why nothing is written.
        w.Leallit();
        QVERIFY(w.leallitva());
        w.close();
    }
    // Not even the archive question comes up, though with no archive date given an ordinary
    // closing asks it, as in closingWritesEveryKey().
    QVERIFY(u.uzenetek.isEmpty());
    QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>"), elotte);
}

void TstMain::commandTable_data()
{
    QTest::addColumn<QString>("nev");
    QTest::addColumn<QString>("kategoria");
    QTest::addColumn<QString>("felirat");
    QTest::addColumn<QKeySequence>("billentyu");
    // The row takes its name from the action, so a failure names the command. Left out, the key is
    // an empty sequence, and the test then demands that the action have no shortcut.
    auto sor = [](const char* n, const char* k, const char* f, QKeySequence b = {}) {
        QTest::newRow(n) << QString(n) << QString::fromUtf8(k) << QString::fromUtf8(f) << b;
    };
    sor("aUj", "Rekordok", "Új sor", QKeySequence(Qt::Key_Insert));
    sor("aUjMasol", "Rekordok", "Új sor másolással", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    sor("aSzerkeszt", "Rekordok", "Szerkesztés", QKeySequence(Qt::Key_F2));
    sor("aTorol", "Rekordok", "Törlés", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    sor("aKeres", "Rekordok", "Keresés", QKeySequence(Qt::CTRL | Qt::Key_F));
    sor("aKeresReszletes", "Rekordok", "Részletes keresés", QKeySequence(Qt::CTRL | Qt::Key_T));
    sor("aNyomtat", "Rekordok", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P));
    sor("aExcelbe", "Rekordok", "Excelbe", QKeySequence(Qt::CTRL | Qt::Key_E));
    sor("aTortenet", "Rekordok", "Történet", QKeySequence(Qt::Key_F8));
    sor("aImport", "Rekordok", "Tételek importja");
    sor("aBezar", "Rekordok", "Kilépés a programból");
    sor("aFelhasznalo", "Rendszer", "Felhasználók");
    sor("aSQL", "Rendszer", "Szabad lekérdezés");
    sor("aArchival", "Rendszer", "Adatbázis archiválás");
    sor("aBeallit", "Rendszer", "Beállítások");
    sor("aSugo", "Súgó", "Súgó", QKeySequence(Qt::Key_F1));
    sor("aFontos", "Súgó", "Fontos információk");
    sor("aLevel", "Súgó", "Levélküldés Kelmornak");
    sor("aHonlap", "Súgó", "Kelmor honlapja");
    sor("aUjdonsag", "Súgó", "Újdonságok az Interneten");
    sor("aNevjegy", "Súgó", "Névjegy", QKeySequence(Qt::ALT | Qt::Key_F1));
    sor("aBetumeretNovel", "Nézet", "Betűméret növelés", QKeySequence(Qt::CTRL | Qt::Key_F12));
    sor("aBetumeretCsokkent", "Nézet", "Betűméret csökkentés", QKeySequence(Qt::SHIFT | Qt::Key_F12));
    sor("aKolcsonoz", "Kölcsönzés", "Kölcsönöz", QKeySequence(Qt::Key_F3));
    sor("aVisszavesz", "Kölcsönzés", "Visszavesz", QKeySequence(Qt::Key_F4));
    sor("aFoglalas", "Kölcsönzés", "Foglalás");
    sor("aKassza", "Kölcsönzés", "Kassza");
    sor("aFoglalasok", "Kölcsönzés", "Foglalások");
    sor("aUgyfelek", "Törzsadatok", "Ügyfelek");
    sor("aKasszaTip", "Törzsadatok", "Kassza típusok");
    sor("aTipusok", "Törzsadatok", "Típusok");
    sor("aArkat", "Törzsadatok", "Árkategóriák");
    sor("aMufaj", "Törzsadatok", "Műfajok");
    sor("aTorzsFiztip", "Törzsadatok", "Kölcsönzési idők");
    sor("aArBeallit", "Törzsadatok", "Árak beállítása");
    sor("aVKod", "Eszközök", "Vonalkód nyomtatás");
    sor("aNyomKiadva", "Nyomtatások", "Kiadott tételek");
    sor("aNyomKiadLejart", "Nyomtatások", "Kiadott, és lejárt tételek");
    sor("aNyomBentlevo", "Nyomtatások", "Bentlévő tételek");
    sor("aNyomOsszesKolcs", "Nyomtatások", "Összes tétel kölcsönzések száma szerint");
    sor("aNyomKesedelmes", "Nyomtatások", "Késedelmes ügyfelek");
    // Shares Ctrl+P with aNyomtat. Qt treats a key held by two active actions as ambiguous and
    // triggers neither, which is why commandTable() wants this one kept out of the window's
    // actions.
    sor("aNyomTeljes", "Nyomtatások", "Teljes lista", QKeySequence(Qt::CTRL | Qt::Key_P));
    sor("aChMegoszlas", "Nyomtatások", "Kölcsönzések megoszlása műfaj szerint");
    sor("aChBevKiad", "Nyomtatások", "Bevételek alakulása");
    // The two search modes and the filter carry no category, and the test expects the property to
    // be empty for them.
    sor("aKeres1", "", "Keresés azonosítóra");
    sor("aKeres2", "", "Keresés címre");
    sor("aSzur", "", "Szűrés - csak kintlévő", QKeySequence(Qt::CTRL | Qt::Key_S));
}

void TstMain::commandTable()
{
    QFETCH(QString, nev);
    QFETCH(QString, kategoria);
    QFETCH(QString, felirat);
    QFETCH(QKeySequence, billentyu);
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // Found by its object name, so renaming an action breaks this lookup even if the member and
    // the caption stay.
    auto* a = w.findChild<QAction*>(nev);
    QVERIFY(a);
    QCOMPARE(a->text(), felirat);
    // The status tip repeats the caption; hintGoesToStatusBar() relies on that when it expects the
    // caption in the status bar.
    QCOMPARE(a->statusTip(), felirat);
    QCOMPARE(a->toolTip(), felirat);
    QCOMPARE(a->shortcut(), billentyu);
    QCOMPARE(a->property("kategoria").toString(), kategoria);
    // Only the full list's duplicate Ctrl+P stays out of the window's shortcuts.
    QCOMPARE(w.actions().contains(a), nev != "aNyomTeljes");
}

void TstMain::menusAndBars()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QStringList fomenu;
    for (QAction* m : w.menuBar()->actions())
        fomenu << m->text();
    // This has to hold before the loop below, which reaches the menus by position.
    QCOMPARE(fomenu, (QStringList{"Rekordok", "Törzsadatok", "Kölcsönzés", "Eszközök", "Nyomtatások", "Rendszer", "Súgó"}));
    // In the same order as the main menu above: the first list belongs to "Rekordok", the last one
    // to "Súgó". Adding or moving a menu means changing both lists.
    const QList<QStringList> elvart{
        {"Új sor", "Szerkesztés", "Törlés", "-", "Nyomtat", "Excelbe", "-", "Tételek importja", "-", "Kilépés a programból"},
        {"Ügyfelek", "-", "Kassza típusok", "-", "Típusok", "Árkategóriák", "Műfajok", "-", "Kölcsönzési idők",
         "Árak beállítása"},
        {"Kölcsönöz", "Visszavesz", "Foglalás", "-", "Kassza", "Foglalások", "-", "Történet"},
        {"Vonalkód nyomtatás"},
        {"Nyomtat", "Kiadott tételek", "Kiadott, és lejárt tételek", "Bentlévő tételek",
         "Összes tétel kölcsönzések száma szerint", "Késedelmes ügyfelek", "-", "Kölcsönzések megoszlása műfaj szerint", "Bevételek alakulása"},
        {"Felhasználók", "-", "Szabad lekérdezés", "Adatbázis archiválás", "-", "Beállítások"},
        {"Súgó", "-", "Fontos információk", "Levélküldés Kelmornak", "Kelmor honlapja", "Újdonságok az Interneten", "-",
         "Névjegy"}};
    for (int i = 0; i < elvart.size(); ++i)
        QCOMPARE(menuSzovegek(w.menuBar()->actions().at(i)->menu()->actions()), elvart.at(i));

    QCOMPARE(menuSzovegek(w.ToolBar1->actions()),
             (QStringList{"Ügyfelek", "-", "Betűméret növelés", "Betűméret csökkentés", "-", "Beállítások",
                          "Adatbázis archiválás", "-", "Súgó", "Fontos információk", "Újdonságok az Interneten", "-",
                          "Kilépés a programból"}));
    QCOMPARE(menuSzovegek(w.PopupMenu2->actions()),
             (QStringList{"Kölcsönöz", "Visszavesz", "Foglalás", "-", "Új sor", "Új sor másolással", "Szerkesztés",
                          "Törlés", "-", "Történet", "-", "Keresés", "Részletes keresés", "Szűrés - csak kintlévő"}));
    QCOMPARE(menuSzovegek(w.PopupMenu1->actions()), (QStringList{"Keresés azonosítóra", "Keresés címre"}));
    QCOMPARE(menuSzovegek(w.PopupMenu3->actions()), (QStringList{"Új sor", "Új sor másolással"}));
    // Tool bar 2: the search box first, then the two drop-down buttons with their menus.
    QCOMPARE(w.ToolBar2->widgetForAction(w.ToolBar2->actions().first()), static_cast<QWidget*>(w.Edit1));
    QCOMPARE(w.Edit1->width(), 121);
    // Describes the buttons as text, with "▾" for one that has a drop-down menu. The search box is
    // neither a separator nor a tool button and adds nothing, so the list begins with the
    // separator after it.
    QStringList gombok;
    for (QAction* a : w.ToolBar2->actions()) {
        QWidget* wg = w.ToolBar2->widgetForAction(a);
        if (a->isSeparator())
            gombok << "-";
        else if (auto* b = qobject_cast<QToolButton*>(wg))
            gombok << b->defaultAction()->text() + (b->menu() ? "▾" : "");
    }
    QCOMPARE(gombok, (QStringList{"-", "Keresés▾", "Részletes keresés", "Szűrés - csak kintlévő", "-", "Új sor▾",
                                  "Szerkesztés", "Törlés", "-", "Kölcsönöz", "Visszavesz", "-", "Történet"}));
    // Searching by code is the mode chosen at start, and the filter starts switched off.
    QVERIFY(w.aKeres1->isChecked() && w.aKeres2->isCheckable() && w.aSzur->isCheckable() && !w.aSzur->isChecked());
}

void TstMain::fontSizeLimits_data()
{
    QTest::addColumn<int>("kezdo");
    QTest::addColumn<bool>("novel");
    QTest::addColumn<int>("utana");
    // 22 and 8 are the ends of the range: a step beyond them changes nothing.
    QTest::newRow("22 up stays") << 22 << true << 22;
    QTest::newRow("8 down stays") << 8 << false << 8;
    QTest::newRow("10 up") << 10 << true << 11;
    QTest::newRow("10 down") << 10 << false << 9;
    // A size above the range is taken from the file as it is. Stepping down goes by one from
    // there, to 29, and does not jump to 22.
    QTest::newRow("30 from the file steps down") << 30 << false << 29;
}

void TstMain::fontSizeLimits()
{
    QFETCH(int, kezdo);
    QFETCH(bool, novel);
    QFETCH(int, utana);
    teszt::TesztAdatbazis t;
    iniIras(t.programMappa(), {{"Alapertek", "Betumeret", QString::number(kezdo)}});
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // The size from the file must already be on the grid before any command is used.
    QCOMPARE(w.DBGrid1->font().pointSize(), kezdo);
    (novel ? w.aBetumeretNovel : w.aBetumeretCsokkent)->trigger();
    // The step has to reach both the setting, which is what gets saved, and the font on screen.
    QCOMPARE(data::ini().Betumeret, utana);
    QCOMPARE(w.DBGrid1->font().pointSize(), utana);
}

void TstMain::columnWidths()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    w.resize(1067, 600);
    // The window system may carry out the resize with a delay, so the widths are read only once
    // the window has its final width.
    QTRY_COMPARE(w.width(), 1067);
    QCOMPARE(w.DBGrid1->columnWidth(VideoTabla::OKint), 18);
    QCOMPARE(w.DBGrid1->columnWidth(VideoTabla::OAzon), 50);
    QCOMPARE(w.DBGrid1->columnWidth(VideoTabla::OCim), 230);
    QCOMPARE(w.DBGrid1->columnWidth(VideoTabla::OIdoKi), 80);
    QCOMPARE(w.DBGrid1->columnWidth(VideoTabla::OUgyfel), 110);
    QStringList cimek;
    // Read from the model by column number, so the list also fixes the order of the columns.
    for (int c = 0; c < VideoTabla::OszlopSzam; ++c)
        cimek << w.Tbl->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(cimek, (QStringList{"!", "kód", "cím", "típus", "árkat.", "kiadva", "idő.k", "vissza kell", "idő.vk",
                                 "ügyfél", "kölcs."}));
}

void TstMain::hintGoesToStatusBar()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // Qt sends this event when the pointer rests on a menu item or tool button; sending it by hand
    // spares the test the mouse movement.
    QStatusTipEvent e(w.aKolcsonoz->statusTip());
    QApplication::sendEvent(&w, &e);
    QCOMPARE(w.StatusPanel[1]->text(), QString("Kölcsönöz"));
    // The braces matter: with parentheses around QString() the line would declare a function
    // instead of an object.
    QStatusTipEvent ures{QString()};
    // An empty tip, as sent when the pointer leaves, must clear the panel and not keep the last
    // hint.
    QApplication::sendEvent(&w, &ures);
    QCOMPARE(w.StatusPanel[1]->text(), QString());
}

void TstMain::wheelMovesFocusedGridOneRow()
{
    teszt::TesztAdatbazis t;
    // Three rows leave room for two steps down and one back up.
    t.exec("INSERT INTO video (azon, video_nev, kint) VALUES (1, 'a', 'N'), (2, 'b', 'N'), (3, 'c', 'N')");
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.DBGrid1->setFocus();
    // focusWidget() gives a result only while a window of the program is active. Activation may
    // take a few events, hence the retry in the next check.
    QApplication::setActiveWindow(&w);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DBGrid1));
    // The video of the starting row, kept to show at the end that the current record moved along
    // with the selection.
    const int elso = w.aktualisVideo();
    // Sends one turn of the wheel to the viewport, the part of the grid that gets the mouse
    // events. Qt counts 120 for a notch, negative towards the user, which here means down.
    auto kerek = [&](int dy) {
        const QPointF p(20, 20);
        QWheelEvent e(p, w.DBGrid1->viewport()->mapToGlobal(p), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.DBGrid1->viewport(), &e);
    };
    // The selection goes from row 0 to 1, then 2, then back to 1. Each notch moves one row, where
    // Qt's own handling would scroll the view and leave the current row.
    kerek(-120);
    QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
    kerek(-120);
    QCOMPARE(w.DBGrid1->currentIndex().row(), 2);
    kerek(120);
    QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
    QVERIFY(w.aktualisVideo() != elso);
}

void TstMain::outsideTargets()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    QList<QUrl> celok;
    // Takes the place of the real launcher, so no browser, mail program or file is opened and the
    // targets are only collected.
    setKulsoIndito([&](const QUrl& url) { celok << url; });
    {
        Tfrm_Main w;
        w.aSugo->trigger();
        w.aUjdonsag->trigger();
        w.aHonlap->trigger();
        w.aLevel->trigger();
    }
    // Given back before `celok` goes out of scope, since the lambda refers to it, and so that
    // later tests do not use it.
    setKulsoIndito({});
    // Also guards the at() calls below, which need four entries; these stand in the order of the
    // triggers.
    QCOMPARE(celok.size(), 4);
    QCOMPARE(celok.at(0), QUrl::fromLocalFile(t.programMappa() + "/Help/index.htm"));
    QCOMPARE(celok.at(1), QUrl::fromLocalFile(t.programMappa() + "/Ujdonsag.exe"));
    // For the web page and the letter only the kind of target is checked, so an address can change
    // without breaking the test.
    QCOMPARE(celok.at(2).scheme(), QString("https"));
    QCOMPARE(celok.at(3).scheme(), QString("mailto"));
    QVERIFY(celok.at(3).query().contains("subject="));
}

void TstMain::adminRightRefusal()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // jogosult() both answers and reports: with the right it is silent, without it it shows the
    // refusal itself, so a caller need not add a message.
    QVERIFY(w.jogosult());
    QVERIFY(u.uzenetek.isEmpty());
    // Changed while the window is open: the right is looked up at each call, not remembered from
    // the start.
    teszt::munkamenetModosit([](data::Munkamenet& m) { m.rendszergazda = false; });
    QVERIFY(!w.jogosult());
    QCOMPARE(u.szovegek(), QStringList{"Nincs jogosultság a művelethez."});
    QCOMPARE(u.uzenetek.first().cim, QString("Hiba"));
}


void TstMain::aboutAndInformationWindows()
{
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    // The handlers copy out what they see, because the dialogs are gone by the time the triggers
    // return and the checks run.
    QString cim, termek;
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Nevjegy*>(d);
        QVERIFY(f);
        cim = f->windowTitle();
        termek = f->ProductName->text();
        // Closes the dialog, without which the trigger below would not return.
        f->btnOK->click();
    });
    w.aNevjegy->trigger();
    QCOMPARE(cim, QString("Névjegy"));
    // Name and version stand in one label, separated by a line break; a change of the version has
    // to be followed here.
    QCOMPARE(termek, QString("Kazetor\nV1.4.0.59"));
    QString szoveg;
    bool csakOlvas = false;
    QString betu;
    // A second handler for the second window; `cim` is overwritten by it, so the title of the
    // first had to be checked before.
    teszt::modalisan([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_Readme*>(d);
        QVERIFY(f);
        cim = f->windowTitle();
        szoveg = f->Memo1->toPlainText();
        csakOlvas = f->Memo1->isReadOnly();
        betu = f->Memo1->font().family();
        f->reject();
    });
    w.aFontos->trigger();
    QCOMPARE(cim, QString("Fontos információk"));
    // `csakOlvas` starts as false and `szoveg` as empty, so these checks fail if the window never
    // opened.
    QVERIFY(csakOlvas);
    QCOMPARE(betu, QString("Courier New"));
    // The information text must name the administrator's account, in quotation marks.
    QVERIFY(szoveg.contains("\"rendszergazda\""));
    // Several counters work on one shop through a PostgreSQL server.
    QVERIFY(szoveg.contains("Több pulthoz az adatbázis egy PostgreSQL kiszolgálóra kerül"));
    QVERIFY(!szoveg.contains("nem támogatott"));
}

// Provides main() and the QApplication that the windows need; the .moc include below it belongs to
// the Q_OBJECT class defined in this source.
QTEST_MAIN(TstMain)
#include "tst_main.moc"
