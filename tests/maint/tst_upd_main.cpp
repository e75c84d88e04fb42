// The maintenance tool's window: the data folder from the INI file, the
// index rebuild, the version upgrade, a new data folder, and their refusals
// of bad folders, damaged files and a database in use.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "maint/Upd_Main.h"
#include "seged/Seged.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::maint;

namespace {

// Compared as a whole, so a run that adds any other message besides this one fails.
const QString kKesz = QStringLiteral("Indexek újraépítése kész.");
const QString kHasznalatban = QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:\r\n");

// Runs one query on a connection of its own and returns the first column of the first row. A
// failure comes back as text starting with "megnyitás: " or "hiba: ", so a comparison fails with
// the reason visible; toInt() on such text gives 0.
QVariant ertek(const data::Kapcsolat& k, const QString& sql)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return QStringLiteral("megnyitás: ") + hiba;
    QVariant v;
    {
        // The query lives in an inner block so that it is destroyed before the connection is
        // closed; Qt expects no query to be left on a connection that is being removed.
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        if (q.exec(sql) && q.next())
            v = q.value(0);
        else
            v = QStringLiteral("hiba: ") + q.lastError().text();
    }
    data::bezar("olvas");
    return v;
}

// Each index of the database as "name(field, ...)", table by table.
QStringList indexek(const data::Kapcsolat& k)
{
    // If the database cannot be opened, the error text becomes the only element, which then shows
    // up in the failed comparison.
    QStringList out;
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return {hiba};
    {
        QSqlDatabase d = QSqlDatabase::database("olvas", false);
        // The fields of an index, in order, from the engine's catalogue.
        const QString mezoSql =
            k.pg() ? "SELECT a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                     "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = ANY (x.indkey) "
                     "WHERE i.relname = ? ORDER BY array_position(x.indkey::int2[], a.attnum)"
                   : "SELECT name FROM pragma_index_info(?) ORDER BY seqno";
        // Tables come in schema order and the indexes of each in the order the engine lists them.
        // tervezettIndexek() follows the same order, so the two lists can be compared directly.
        for (const data::Table& t : data::schema())
            for (const QString& nev : data::Engine::of(d).indexNames(d, t.name)) {
                QStringList mezok;
                QSqlQuery q(d);
                q.prepare(mezoSql);
                q.addBindValue(nev);
                q.exec();
                while (q.next())
                    mezok << q.value(0).toString();
                // An entry looks like "video.idx_video_azon(azon)"; several fields are joined by
                // commas in index order, so a wrong field order shows as a difference too.
                out << QStringLiteral("%1.%2(%3)").arg(t.name, nev, mezok.join(','));
            }
    }
    data::bezar("olvas");
    return out;
}

// What the engine's own consistency check finds; empty when sound.
QStringList gondok(const data::Kapcsolat& k)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return {hiba};
    QStringList out;
    {
        QSqlDatabase d = QSqlDatabase::database("olvas", false);
        // A check that could not run must not look like a sound database, so its error text
        // replaces whatever was collected and the list is never empty in that case.
        if (!data::Engine::of(d).checkIntegrity(d, &out, &hiba))
            out = QStringList{hiba};
    }
    data::bezar("olvas");
    return out;
}

// The index list the schema calls for, written in the same form as indexek() so that the two can
// be compared.
QStringList tervezettIndexek()
{
    QStringList out;
    for (const data::Table& t : data::schema()) {
        QStringList nevek;
        for (const data::Index& i : t.indexes)
            nevek << QStringLiteral("%1.%2(%3)").arg(t.name, i.name, i.fields.join(','));
        // Sorts within one table only; sorting the whole list would lose the schema's table order
        // that indexek() keeps.
        nevek.sort();
        out << nevek;
    }
    return out;
}

// Records, with each message, what the status line and progress bar showed.
class AllapotFelvevo final : public Uzenetkezelo {
public:
    // Installs itself as the message handler for its lifetime. The destructor sets none rather
    // than the earlier one, so two recorders must not overlap. The window is held by reference and
    // must outlive the recorder.
    explicit AllapotFelvevo(Tfrm_Upd_Main& w) : m_w(w) { setUzenetkezelo(this); }
    ~AllapotFelvevo() override { setUzenetkezelo(nullptr); }
    bool mutat(UzenetTipus, const QString& szoveg, const QString&, QWidget*) override
    {
        // The label and the bar are read while the message is being shown, because the window
        // clears both once the run is over.
        sorok << QStringLiteral("%1 | %2 | %3").arg(szoveg, m_w.Label2->text()).arg(m_w.ProgressBar1->value());
        return false;
    }
    QStringList sorok;

private:
    Tfrm_Upd_Main& m_w;
};

} // namespace

class TstUpdMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowReadsFolderAndNeverWritesIni();
    void tabOrderAndInstructions();
    void rebuildRestoresDamagedIndexes();
    void rebuildReportsMissingTableAndGoesOn();
    void rebuildNeverClaimsToMendDamagedTable();
    void rebuildMendsOverwrittenIndexPage();
    // Qt Test calls a slot ending in _data to fill the table for the slot of the same name, which
    // then runs once for each row.
    void refusesDatabaseInUse_data();
    void refusesDatabaseInUse();
    void badFolders_data();
    void badFolders();
    void upgrade_data();
    void upgrade();
    void newDataFolder_data();
    void newDataFolder();
    void fajlTorol();
};

// Runs once before the first test, so the setting covers each password the tests create or check.
void TstUpdMain::initTestCase()
{
    data::jelszo::useMinimalCost(true);
}

void TstUpdMain::windowReadsFolderAndNeverWritesIni()
{
    QTemporaryDir program;
    // Has to come before the window is built, since the window takes its folder from here. With no
    // INI file the folder is "Data" under the program folder.
    setProgramMappa(program.path());
    {
        Tfrm_Upd_Main w;
        QCOMPARE(w.Edit1->text(), program.path() + "/Data");
        QCOMPARE(w.windowTitle(), QString("Kazetor program adatbázis karbantartás V1.4.0.59"));
        QVERIFY(w.Edit1->font().bold());
        QCOMPARE(w.ProgressBar1->minimum(), 1);
        QVERIFY(w.Label2->text().isEmpty());
        // A path typed into the window is for this session only: after closing with Button2 there
        // must still be no INI file.
        w.Edit1->setText("/valahol/mashol");
        w.show();
        w.Button2->click();
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!QFile::exists(program.path() + "/Kazetor.ini"));

    // Includes a section and a key that have nothing to do with the folder, and CRLF line ends.
    // The file is opened without text translation, so the comparison at the end is byte for byte.
    const QByteArray ini = "[Alapertek]\r\nBal=5\r\n[Adatbazis]\r\nUtvonal=/adat/bolt\r\n";
    QFile f(program.path() + "/Kazetor.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    {
        Tfrm_Upd_Main w;
        QCOMPARE(w.Edit1->text(), QString("/adat/bolt"));
        w.Edit1->setText("/mashol");
        w.close();
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ini);
}

void TstUpdMain::tabOrderAndInstructions()
{
    QTemporaryDir program;
    setProgramMappa(program.path());
    Tfrm_Upd_Main w;
    QStringList lanc;
    QWidget* x = w.Edit1;
    // Walks the focus ring from Edit1 until it comes round again, keeping the enabled widgets that
    // Tab can reach. The limit of 20 names ends the walk if the ring never leads back to Edit1.
    do {
        if (x->focusPolicy() & Qt::TabFocus && x->isEnabled())
            lanc << x->objectName();
        x = x->nextInFocusChain();
    } while (x != w.Edit1 && lanc.size() < 20);
    QCOMPARE(lanc, QStringList({"Edit1", "Button1", "Button2", "Button3", "btnUjAdatbazis", "btnParadox",
                                "btnVisszaallit", "btnAthelyez"}));
    QCOMPARE(w.Button1->text(), QString("Karbantartás"));
    QCOMPARE(w.Button2->text(), QString("Bezárás"));
    QCOMPARE(w.Button3->text(), QString("Verzióváltás"));
    QVERIFY(w.Memo1->isReadOnly());
    // Accepts either the requested font being marked as fixed pitch or the font the system really
    // chose being so, since the two can differ from one machine to another.
    QVERIFY(w.Memo1->font().fixedPitch() || QFontInfo(w.Memo1->font()).fixedPitch());
    QCOMPARE(w.Memo1->toPlainText().split('\n'),
             QStringList({"Lépések, ha új verziót kíván telepíteni:", "",
                          "1. Ellenőrizze, hogy egyetlen számítógépen se fusson a Kazetor program.",
                          "2. Nyomja meg a verzióváltás gombot a frissítéshez.",
                          "3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához.", "",
                          "Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:", "",
                          "1. Ellenőrizze, hogy egyetlen számítógépen se működjön a Kazetor program.",
                          "2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."}));
}

void TstUpdMain::rebuildRestoresDamagedIndexes()
{
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    // Ödön goes in before Anna and with the higher number, so reading the rows in the order they
    // were inserted would not give the name order expected at the end.
    QStringList rontas{
        "INSERT INTO tipus (tipus_nev) VALUES ('VHS'), ('DVD')",
        "INSERT INTO ugyfel (azon, ugyfel_nev) VALUES (2, 'Ödön'), (1, 'Anna')",
        // one index missing, one on the wrong field
        "DROP INDEX idx_video_nev",
        "DROP INDEX idx_ugyfel_azon",
        "CREATE INDEX idx_ugyfel_azon ON ugyfel (telefon)",
    };
    // In the file: one whose contents no longer match what it claims to index.
    if (!k.pg())
        rontas << "PRAGMA writable_schema = ON"
               << "UPDATE sqlite_master SET sql = 'CREATE INDEX idx_tipus_nev ON tipus (tipus)' "
                  "WHERE name = 'idx_tipus_nev'";
    // The writable_schema edit changes only the stored definition: the index still holds tipus_nev
    // values while its text now says tipus. The index exists by name, so only a check of its
    // contents can tell.
    teszt::sqlFuttat(k, rontas);
    // Proves that the damage is really there before the repair; otherwise the empty result after
    // the rebuild would mean nothing.
    if (!k.pg())
        QVERIFY(!gondok(k).isEmpty());

    Tfrm_Upd_Main w;
    // A trailing separator names the same folder.
    w.Edit1->setText(db.mappa() + "/");
    // The first pass repairs, the second runs on a database that is already sound. Both must give
    // the same single message, the same indexes and a window back at rest.
    for (int futas = 0; futas < 2; ++futas) {
        teszt::UzenetFelvevo u;
        w.Button1->click();
        QCOMPARE(u.szovegek(), QStringList{kKesz});
        QCOMPARE(u.uzenetek.first().cim, QString("Üzenet"));
        QCOMPARE(indexek(k), tervezettIndexek());
        QCOMPARE(gondok(k), QStringList());
        QVERIFY(w.Label2->text().isEmpty());
        QCOMPARE(w.ProgressBar1->value(), w.ProgressBar1->minimum());
        // The tool must let go of the database when it is done, or the desk program could not open
        // it.
        QVERIFY(!data::hasznalatban(k));
    }
    // The data is untouched and the name index gives Hungarian order.
    QCOMPARE(ertek(k, "SELECT group_concat(ugyfel_nev, ',') FROM "
                      "(SELECT ugyfel_nev FROM ugyfel ORDER BY ugyfel_nev) AS s").toString(),
             QString("Anna,Ödön"));
}

void TstUpdMain::rebuildReportsMissingTableAndGoesOn()
{
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    // Besides the missing table, an index is dropped from video, so there is something to find
    // restored if the run carries on past the error.
    teszt::sqlFuttat(db.kapcsolat(), {"DROP TABLE tipus", "DROP INDEX idx_video_azon"});
    Tfrm_Upd_Main w;
    w.Edit1->setText(db.mappa());
    AllapotFelvevo u(w);
    w.Button1->click();
    // Reported at its own step (tipus is the eleventh table); no success claimed.
    QCOMPARE(u.sorok, QStringList({
        "Ismeretlen hiba: tipus.DB\r\nA tábla hiányzik az adatbázisból. | Index készítés: tipus.DB | 12",
        "Az indexek újraépítése nem sikerült minden táblánál; a hibák okának megszüntetése után futtassa újra. "
        "| Ellenőrzés | 18",
    }));
    // The tables after it were still rebuilt.
    QVERIFY(indexek(db.kapcsolat()).contains("video.idx_video_azon(azon)"));
}

// Here the rows themselves are destroyed, not just an index, so rebuilding cannot help. The tool
// has to say so instead of reporting success.
void TstUpdMain::rebuildNeverClaimsToMendDamagedTable()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    // Rows on many pages of their own, each overwritten: more damage than
    // a message box can list.
    const int elotte = ertek(db.kapcsolat(), "PRAGMA page_count").toInt();
    teszt::sqlFuttat(db.mappa(), {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                                  "INSERT INTO cassa (cassatip, osszeg, idoszak) SELECT 'B', i, '202405' FROM n"});
    const int meret = ertek(db.kapcsolat(), "PRAGMA page_size").toInt();
    const int lapok = ertek(db.kapcsolat(), "PRAGMA page_count").toInt();
    // The inserts must have added more than 20 pages, so that there are enough findings to
    // overflow the message. It also catches a failed query, which would leave 0 in one of the
    // numbers.
    QVERIFY2(meret > 0 && lapok > elotte + 20, qPrintable(QString("%1 %2").arg(elotte).arg(lapok)));
    {
        // Overwrite the headers of the table's new pages.
        QFile f(data::adatbazisFajl(db.mappa()));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Starts after the pages that existed before the inserts, so the schema stays readable and
        // the database still opens.
        for (int i = elotte + 1; i <= lapok; ++i) {
            // SQLite numbers its pages from 1, so page i starts at (i - 1) * meret; with pages of
            // 4096 bytes page 3 starts at byte 8192.
            QVERIFY(f.seek(qint64(i - 1) * meret));
            // Overwrites the start of the page, where SQLite keeps the page type; 0xff is not a
            // valid type, so the page cannot be read as part of a table.
            f.write(QByteArray(40, char(0xff)));
        }
    }
    Tfrm_Upd_Main w;
    w.Edit1->setText(db.mappa());
    teszt::UzenetFelvevo u;
    w.Button1->click();
    QVERIFY(!u.szovegek().contains(kKesz));
    QVERIFY(!u.uzenetek.isEmpty());
    QVERIFY2(u.uzenetek.last().szoveg.startsWith("Az adatbázis sérült, az indexek újraépítése nem javította meg:\r\n"),
             qPrintable(u.szovegek().join(" / ")));
    // A box that fits a screen: the first lines, then how many more.
    const QStringList sorok = u.uzenetek.last().szoveg.split("\r\n");
    // One heading line, ten lines of findings and the closing line with the number left out make
    // 12.
    QCOMPARE(sorok.size(), 12);
    QVERIFY2(QRegularExpression("^… és még \\d+ sor$").match(sorok.last()).hasMatch(), qPrintable(sorok.last()));
    QVERIFY(w.Label2->text().isEmpty());
    QVERIFY(!data::hasznalatban(db.mappa()));
}

// The damage the rebuild is for: an index page overwritten on disk. Such an
// index cannot even be dropped the usual way.
void TstUpdMain::rebuildMendsOverwrittenIndexPage()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    QStringList sorok;
    // Names run against the order of insertion: i = 0 gives "Film 299" and i = 299 gives "Film
    // 000". The zero padding to three digits makes text order the same as number order.
    for (int i = 0; i < 300; ++i)
        sorok << QStringLiteral("INSERT INTO video (video_nev, azon) VALUES ('Film %1', %2)").arg(299 - i, 3, 10, QChar('0')).arg(i);
    teszt::sqlFuttat(db.mappa(), sorok);
    const int lap = ertek(db.kapcsolat(), "SELECT rootpage FROM sqlite_master WHERE name = 'idx_video_nev'").toInt();
    const int meret = ertek(db.kapcsolat(), "PRAGMA page_size").toInt();
    // Page 1 holds the SQLite file header and the schema, so an index can never have its root
    // there. A failed query gives 0 and is stopped here too, before anything is overwritten.
    QVERIFY(lap > 1 && meret > 0);
    {
        QFile f(data::adatbazisFajl(db.mappa()));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(lap - 1) * meret));
        // The whole root page is replaced, so not even the page header is left to read the index
        // by.
        f.write(QByteArray(meret, char(0x5a)));
    }
    QVERIFY(ertek(db.kapcsolat(), "PRAGMA integrity_check").toString() != "ok");

    Tfrm_Upd_Main w;
    w.Edit1->setText(db.mappa());
    teszt::UzenetFelvevo u;
    w.Button1->click();
    QCOMPARE(u.szovegek(), QStringList{kKesz});
    QCOMPARE(ertek(db.kapcsolat(), "PRAGMA integrity_check").toString(), QString("ok"));
    QCOMPARE(indexek(db.kapcsolat()), tervezettIndexek());
    QCOMPARE(ertek(db.kapcsolat(), "SELECT count(*) FROM video").toInt(), 300);
    // INDEXED BY makes SQLite use this very index or fail. The smallest name is "Film 000", which
    // was stored with azon 299; reading in insertion order would give 0 instead.
    QCOMPARE(ertek(db.kapcsolat(), "SELECT azon FROM video INDEXED BY idx_video_nev ORDER BY video_nev LIMIT 1").toInt(),
             299);
}

void TstUpdMain::refusesDatabaseInUse_data()
{
    QTest::addColumn<QString>("gomb");
    QTest::addColumn<bool>("asztal");
    QTest::addColumn<QString>("uzenet");
    for (const bool asztal : {true, false}) {
        // The desk program holds the file lock; another program may reach
        // the file through SQLite alone, in the middle of a write.
        const QString ki = asztal ? "asztali program" : "más SQLite program";
        // Each button has its own wording for a database in use, and the row holds only the fixed
        // beginning. The test adds the file path or the server's description.
        QTest::newRow(qPrintable("karbantartás, " + ki)) << "Button1" << asztal << kHasznalatban;
        QTest::newRow(qPrintable("verzióváltás, " + ki))
            << "Button3" << asztal << "Az adatbázist egy másik program használja: ";
    }
}

void TstUpdMain::refusesDatabaseInUse()
{
    QFETCH(QString, gomb);
    QFETCH(bool, asztal);
    QFETCH(QString, uzenet);
    // Another program reaching the file through SQLite alone.
    if (!asztal)
        KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    // One fault for each button: the rebuild would bring back the index and the version upgrade
    // would bring back the column. If both are still missing afterwards, neither button did any
    // work.
    teszt::sqlFuttat(k, {"DROP INDEX idx_video_nev", "ALTER TABLE fiztip DROP COLUMN ora"});
    QSqlDatabase d;
    if (asztal) {
        QString hiba;
        QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
        d = data::db();
    } else {
        QString hiba;
        QVERIFY2(data::fajlMegnyit(data::adatbazisFajl(db.mappa()), &hiba, "masik"), qPrintable(hiba));
        d = QSqlDatabase::database("masik", false);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, before any row is written, and holds
        // it until the COMMIT at the end of the test.
        QVERIFY(QSqlQuery(d).exec("BEGIN IMMEDIATE"));
    }
    {
        Tfrm_Upd_Main w;
        w.Edit1->setText(db.mappa());
        teszt::UzenetFelvevo u;
        w.findChild<QPushButton*>(gomb)->click();
        // The whole list is compared, so the refusal must be the only message, with no success
        // text or second error after it.
        QCOMPARE(u.szovegek(),
                 QStringList{uzenet + (k.pg() ? k.leiras() : QDir::toNativeSeparators(data::adatbazisFajl(db.mappa())))});
        QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
        QVERIFY(w.Label2->text().isEmpty());
    }
    // Nothing changed, and the other program's connection still works.
    QVERIFY(!data::Engine::of(d).indexNames(d, "video").contains("idx_video_nev"));
    QVERIFY(!data::Engine::of(d).columnNames(d, "fiztip").contains("ora"));
    QVERIFY(QSqlQuery(d).exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS')"));
    if (!asztal) {
        QVERIFY(QSqlQuery(d).exec("COMMIT"));
        // Qt wants the connection closed and the last handle to it gone before removeDatabase,
        // hence the empty QSqlDatabase assigned in between.
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase("masik");
    }
}

void TstUpdMain::badFolders_data()
{
    QTest::addColumn<QString>("gomb");
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QString>("uzenetKezdete");
    const QStringList gombok = {"Button1", "Button3"};
    // Both buttons must refuse the same three cases with the same texts, which makes six rows.
    for (const QString& g : gombok) {
        QTest::newRow(qPrintable(g + " nincs mappa")) << g << "nincs" << "Nem létező adatbázis mappa.";
        QTest::newRow(qPrintable(g + " üres mappa")) << g << "ures" << "A mappában nincs Kazetor adatbázis:\r\n";
        QTest::newRow(qPrintable(g + " nem adatbázis")) << g << "szemet"
                                                        << "Az adatbázis fájl sérült, vagy nem Kazetor adatbázis:\r\n";
    }
}

void TstUpdMain::badFolders()
{
    QFETCH(QString, gomb);
    QFETCH(QString, eset);
    QFETCH(QString, uzenetKezdete);
    QTemporaryDir program;
    setProgramMappa(program.path());
    const QString mappa = program.path() + "/Data";
    // Long enough to fill more than the 100-byte header of a SQLite file, so it is refused for its
    // contents and not for being empty or too short.
    const QByteArray szemet = QByteArray("Ez nem adatbázis, csak szöveg.\n").repeated(200);
    if (eset != "nincs")
        QVERIFY(QDir().mkpath(mappa));
    if (eset == "szemet") {
        // The file object ends with this block, which closes the file and gets the text onto the
        // disk before the button is pressed.
        QFile f(data::adatbazisFajl(mappa));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(szemet);
    }
    // No INI file is written, so the window falls back to "Data" under the program folder, the
    // same path as mappa.
    Tfrm_Upd_Main w;
    teszt::UzenetFelvevo u;
    w.findChild<QPushButton*>(gomb)->click();
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
    QVERIFY2(u.uzenetek.first().szoveg.startsWith(uzenetKezdete), qPrintable(u.uzenetek.first().szoveg));
    QVERIFY(w.Label2->text().isEmpty());
    // Nothing was created or changed.
    QCOMPARE(QFileInfo::exists(mappa), eset != "nincs");
    QStringList vart;
    // Only the file planted above may be there. Hidden files are listed as well, so a leftover
    // lock or journal file would fail the comparison; a missing folder gives an empty list.
    if (eset == "szemet")
        vart << data::kFajlNev;
    QCOMPARE(QDir(mappa).entryList(QDir::Files | QDir::Hidden), vart);
    if (eset == "szemet") {
        QFile f(data::adatbazisFajl(mappa));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), szemet);
    }
    QVERIFY(!data::hasznalatban(mappa));
}

void TstUpdMain::upgrade_data()
{
    QTest::addColumn<QStringList>("elokeszites");
    QTest::addColumn<QString>("fiztipOra");
    QTest::addColumn<QString>("beallitElore");

    // An old fiztip has no ora column. After the upgrade rows 1, 2 and 3 get 24, 4 and 8, while
    // row 5 has no default and stays null, written as "-" in "1:24,2:4,3:8,5:-".
    const QStringList regiFiztip = {
        "DELETE FROM fiztip",
        "ALTER TABLE fiztip DROP COLUMN ora",
        "INSERT INTO fiztip (fiztip, fiztip_nev) VALUES (1, 'Nap'), (2, 'Négy'), (3, 'Nyolc'), (5, 'Hét')",
    };
    // The 'I' disappears with the column, and a second row is added. The expected "N,N" shows that
    // each row gets the default when the column is created again.
    const QStringList regiBeallit = {
        "UPDATE beallit SET elorefizet = 'I'",
        "ALTER TABLE beallit DROP COLUMN elorefizet",
        "INSERT INTO beallit (vanbelep) VALUES ('N')",
    };
    QTest::newRow("régi szerkezet") << (regiFiztip + regiBeallit) << "1:24,2:4,3:8,5:-" << "N,N";
    // beallit already has its column here, so the 'I' must survive: defaults go only into a column
    // that the upgrade itself adds.
    QTest::newRow("csak fiztip régi") << regiFiztip + QStringList{"UPDATE beallit SET elorefizet = 'I'"}
                                      << "1:24,2:4,3:8,5:-" << "I";
    // The reverse case: ora exists and its 48 is kept, although a newly added column would have
    // received 24 for the same row.
    QTest::newRow("csak beallit régi") << regiBeallit + QStringList{"UPDATE fiztip SET ora = 48 WHERE fiztip = 1"}
                                       << "1:48,2:4,3:8" << "N,N";
    // Nothing is missing, so both values that differ from the defaults must come through
    // unchanged.
    QTest::newRow("mai szerkezet") << QStringList{"UPDATE beallit SET elorefizet = 'I'",
                                                  "UPDATE fiztip SET ora = 48 WHERE fiztip = 1"}
                                   << "1:48,2:4,3:8" << "I";
    // A name without quotes has no case of its own on the server.
    QTest::newRow("ORA nagybetűvel")
        << (teszt::pgTeszt() ? QStringList() : QStringList{"ALTER TABLE fiztip RENAME COLUMN ora TO ORA"})
               + QStringList{"UPDATE fiztip SET ORA = 2 WHERE fiztip = 1"}
        << "1:2,2:4,3:8" << "N";
    // The defaults only fill rows that exist. Rows 1 to 3 are not created, and row 4 keeps its
    // null.
    QTest::newRow("fiztip 1-3 nélkül")
        << QStringList{"DELETE FROM fiztip", "ALTER TABLE fiztip DROP COLUMN ora",
                       "INSERT INTO fiztip (fiztip, fiztip_nev) VALUES (4, 'Hétvége')"}
        << "4:-" << "N";
}

void TstUpdMain::upgrade()
{
    QFETCH(QStringList, elokeszites);
    QFETCH(QString, fiztipOra);
    QFETCH(QString, beallitElore);
    teszt::TesztAdatbazis db(false);
    QVERIFY(db.ok());
    const data::Kapcsolat& k = db.kapcsolat();
    teszt::sqlFuttat(k, elokeszites);

    Tfrm_Upd_Main w;
    w.Edit1->setText(db.mappa());
    {
        // Kept in its own block so that this recorder is gone before the next one is installed;
        // its destructor would otherwise remove the newer handler.
        AllapotFelvevo a(w);
        w.Button3->click();
        // Every table checked when the completion is shown.
        QCOMPARE(a.sorok, QStringList{"Verzióváltás kész | Mezők ellenőrzése | 3"});
    }
    // Run again, on the folder with a trailing separator: nothing changes.
    teszt::UzenetFelvevo u;
    // After the second run the window must be back at rest, with an empty label and the bar at its
    // minimum, and the database released.
    w.Edit1->setText(db.mappa() + "/");
    w.Button3->click();
    QCOMPARE(u.szovegek(), QStringList{"Verzióváltás kész"});
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Info);
    QVERIFY(w.Label2->text().isEmpty());
    QCOMPARE(w.ProgressBar1->value(), w.ProgressBar1->minimum());
    QVERIFY(!data::hasznalatban(k));

    // The rows are sorted in the inner query and joined into one string such as "1:24,2:4"; ifnull
    // turns a missing value into "-" because joining with a null would lose the whole entry.
    QCOMPARE(ertek(k, "SELECT group_concat(fiztip || ':' || ifnull(ora, '-'), ',') FROM "
                      "(SELECT * FROM fiztip ORDER BY fiztip) AS s").toString(),
             fiztipOra);
    QCOMPARE(ertek(k, "SELECT group_concat(ifnull(elorefizet, '-'), ',') FROM "
                      "(SELECT * FROM beallit ORDER BY beallit) AS s").toString(),
             beallitElore);
    // The upgraded database is what the desk program expects.
    QStringList mezok;
    for (const data::Field& f : data::table("fiztip")->fields)
        mezok << f.name;
    QString hiba;
    QVERIFY(data::megnyit(k, &hiba, "olvas"));
    QSqlDatabase d = QSqlDatabase::database("olvas", false);
    // Joined names compare the order of the columns as well as their presence. They are put in
    // lower case because one row of the test data renames the column to ORA.
    QCOMPARE(data::Engine::of(d).columnNames(d, "fiztip").join(',').toLower(), mezok.join(','));
    // The handle has to be dropped before the connection it refers to is closed.
    d = QSqlDatabase();
    data::bezar("olvas");
}

void TstUpdMain::newDataFolder_data()
{
    QTest::addColumn<QString>("jelszo");
    QTest::addColumn<QString>("ujra");
    QTest::addColumn<QString>("uzenet");
    QTest::newRow("egyező") << "Titok-42" << "Titok-42" << "Az új adatbázis elkészült:\r\n";
    // The two passwords differ only in the case of the first letter, so a comparison that ignores
    // case would fail this row.
    QTest::newRow("eltérő") << "Titok-42" << "titok-42" << "A két jelszó nem egyezik; az adatbázis nem jött létre.";
    QTest::newRow("üres") << "" << "" << "A jelszó nem lehet üres; az adatbázis nem jött létre.";
}

void TstUpdMain::newDataFolder()
{
    QFETCH(QString, jelszo);
    QFETCH(QString, ujra);
    QFETCH(QString, uzenet);
    QTemporaryDir program;
    setProgramMappa(program.path());
    // Neither "Uj" nor "Data" exists yet, so the tool has to create both levels itself.
    const QString mappa = program.path() + "/Uj/Data";
    // On a server, a database of the server that is not there yet.
    const data::Kapcsolat k = teszt::pgTeszt() ? teszt::pgKapcsolat(mappa) : data::Kapcsolat::sqlite(mappa);
    // A failing QVERIFY returns from the function at once; the guard still drops the server
    // database then. It refers to k, which is declared earlier and so outlives it.
    const auto eldob = qScopeGuard([&k] {
        if (k.pg())
            teszt::pgEldob(k);
    });
    // The window gets the server connection from the INI file, so the file must be written before
    // the window is built.
    if (k.pg())
        QVERIFY(teszt::iniKapcsolat(program.path(), k));
    Tfrm_Upd_Main w;
    w.Edit1->setText(mappa);
    teszt::UzenetFelvevo u;
    auto valaszol = [](const QString& szoveg) {
        return [szoveg](QWidget* dlg) {
            dlg->findChild<QLineEdit*>("Edit")->setText(szoveg);
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
        };
    };
    teszt::modalisan([&](QWidget* dlg) {
        // An empty password is refused straight after the first dialog. A handler for the second
        // would then be left waiting for a dialog that never opens.
        if (!jelszo.isEmpty())
            teszt::modalisan(valaszol(ujra));
        valaszol(jelszo)(dlg);
    });
    w.btnUjAdatbazis->click();
    QCOMPARE(u.uzenetek.size(), 1);
    QVERIFY2(u.uzenetek.first().szoveg.startsWith(uzenet), qPrintable(u.uzenetek.first().szoveg));
    // Whether a database should exist is derived from the expected message: only the success text
    // starts with "Az új". The refused rows check that nothing was created and stop there.
    const bool letrejott = uzenet.startsWith("Az új");
    QCOMPARE(data::Engine::of(k.motor).exists(k), letrejott);
    if (!letrejott)
        return;
    // Only a hash is stored, so the typed password is checked against it with verify and not by
    // comparing text.
    const QString hash = ertek(k, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'rendszergazda'").toString();
    QVERIFY(data::jelszo::verify(hash, jelszo));
    QCOMPARE(ertek(k, "SELECT COUNT(*) FROM fiztip").toInt(), 3);
    // The password typed here guards the shop: the desk asks for a login.
    QCOMPARE(ertek(k, "SELECT vanbelep FROM beallit").toString(), QString("I"));

    // A folder (a server) that holds a database is refused before any question.
    u.uzenetek.clear();
    // No handler is armed this time, so a password dialog would stay open unanswered; the refusal
    // has to come before it.
    w.btnUjAdatbazis->click();
    QCOMPARE(u.szovegek(), QStringList{k.pg() ? "A kiszolgálón már van Kazetor adatbázis:\r\n" + k.leiras()
                                              : "A mappában már van adatbázis:\r\n"
                                                    + QDir::toNativeSeparators(data::adatbazisFajl(mappa))});
}

void TstUpdMain::fajlTorol()
{
    QTemporaryDir dir;
    const QString fajl = dir.filePath("arkat.PX");
    QFile f(fajl);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    teszt::UzenetFelvevo u;
    QVERIFY(FajlTorol(fajl));
    QVERIFY(!QFile::exists(fajl));
    // A file that is not there counts as deleted: the call succeeds and adds no message.
    QVERIFY(FajlTorol(fajl)); // already gone
    // Something that cannot be deleted as a file.
    const QString mappa = dir.filePath("video.XG0");
    // A folder with something in it cannot be removed by a file delete, which gives a failure that
    // does not depend on permissions or on another program.
    QVERIFY(QDir().mkpath(mappa + "/benne"));
    QVERIFY(!FajlTorol(mappa));
    // Exactly one message for the three calls: the two successful ones say nothing, and the failed
    // one names the path with the system's own separators.
    QCOMPARE(u.szovegek(), QStringList{kHasznalatban + QDir::toNativeSeparators(mappa)});
    QCOMPARE(u.uzenetek.first().cim, QString("Hiba"));
}

QTEST_MAIN(TstUpdMain)
#include "tst_upd_main.moc"
