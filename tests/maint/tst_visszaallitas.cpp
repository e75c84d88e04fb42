// Restore from an archive: the archive's rows come back and the replaced
// database stays beside them under a dated name; an archive without a
// database, a damaged or foreign database and a database in use are refused
// and leave the folder's database as it was. The tool's button runs it.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/HunSqlite.h"
#include "maint/Upd_Main.h"
#include "maint/Visszaallitas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

using namespace kz;
using namespace kz::maint;
using seged::UzenetTipus;

namespace {

const QDateTime kMost(QDate(2024, 5, 10), QTime(12, 30, 15));
const QString kElozo = QStringLiteral("kazetor_20240510_123015.db");

QByteArray tartalom(const QString& fajl)
{
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
}

QString nevek(const data::Kapcsolat& k)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return hiba;
    QString out;
    {
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        if (q.exec("SELECT group_concat(video_nev, ',') FROM (SELECT video_nev FROM video ORDER BY azon) AS s") && q.next())
            out = q.value(0).toString();
    }
    data::bezar("olvas");
    return out;
}

// A database with the item "Archivált", archived into `zip`, then changed
// to "Később" and let go by the program.
void archivalt(const teszt::TesztAdatbazis& t, const QString& zip)
{
    QVERIFY(t.ok());
    t.exec("INSERT INTO video (azon, video_nev) VALUES (1, 'Archivált')");
    QCOMPARE(data::adatbazisArchival(zip).eredmeny, data::ArchivEredmeny::Kesz);
    t.exec("UPDATE video SET video_nev = 'Később'");
    t.exec("INSERT INTO video (azon, video_nev) VALUES (2, 'Új')");
    data::bezar();
}

struct Naplo {
    QList<teszt::Uzenet> uzenetek;
    Visszajelzes visszajelzes()
    {
        Visszajelzes v;
        v.uzenet = [this](UzenetTipus tipus, const QString& szoveg) { uzenetek << teszt::Uzenet{tipus, szoveg, {}}; };
        return v;
    }
};

// The name order of an older program: bytes, upper case before lower case.
int bajtRend(void*, int la, const void* a, int lb, const void* b)
{
    const int m = std::memcmp(a, b, size_t(std::min(la, lb)));
    return m ? m : la - lb;
}

QString nevek(const QString& mappa) { return nevek(data::Kapcsolat::sqlite(mappa)); }

// What a restore may leave beside the database: temporary files in the data
// folder, on a server the databases named after it.
QStringList maradek(const data::Kapcsolat& k)
{
    if (!k.pg())
        return QDir(k.mappa).entryList({"*.visszaallitas.*", "kazetor_*.db"}, QDir::Files);
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return {hiba};
    QStringList out;
    {
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        q.prepare("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname");
        q.addBindValue(QString(k.adatbazis).replace("_", "\\_") + "\\_%");
        if (!q.exec())
            out << q.lastError().text();
        while (q.next())
            out << q.value(0).toString();
    }
    data::bezar("olvas");
    return out;
}

// The replaced database of a restore at kMost.
data::Kapcsolat elozo(const data::Kapcsolat& k)
{
    data::Kapcsolat e = k;
    e.adatbazis = k.adatbazis + "_20240510_123015";
    return e;
}

// The archive member of the database.
QString tag(data::Motor m) { return data::Engine::of(m).backupName(); }

} // namespace

class TstVisszaallitas : public QObject {
    Q_OBJECT
private slots:
    void restoresTheArchive();
    void previousCopyHoldsWhatABrokenOffProgramLeftInTheLog();
    void restoresAnArchiveOfTheOrderBefore();
    void refusals_data();
    void refusals();
    void button();
};

void TstVisszaallitas::restoresTheArchive()
{
    teszt::TesztAdatbazis t;
    const data::Kapcsolat& k = t.kapcsolat();
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    teszt::OraRogzit ora(kMost);
    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(k, zip).futtat(n.visszajelzes());
    QVERIFY(r.kesz);
    QCOMPARE(nevek(k), QString("Archivált"));
    QCOMPARE(n.uzenetek.size(), 1);
    QCOMPARE(n.uzenetek.first().tipus, UzenetTipus::Info);
    // The replaced database, whole, beside it.
    if (k.pg()) {
        QCOMPARE(r.elozo, elozo(k).adatbazis);
        QCOMPARE(nevek(elozo(k)), QString("Később,Új"));
        QCOMPARE(maradek(k), QStringList{r.elozo});
        QCOMPARE(n.uzenetek.first().szoveg,
                 "Az adatbázis visszaállítása kész.\r\nAz előző adatbázis a kiszolgálón:\r\n" + r.elozo);
        teszt::pgEldob(elozo(k));
        return;
    }
    QCOMPARE(r.elozo, QDir(t.mappa()).filePath(kElozo));
    QTemporaryDir regi;
    QVERIFY(QFile::copy(r.elozo, data::adatbazisFajl(regi.path())));
    QCOMPARE(nevek(regi.path()), QString("Később,Új"));
    QCOMPARE(maradek(k), QStringList{kElozo});
    QCOMPARE(n.uzenetek.first().szoveg, "Az adatbázis visszaállítása kész.\r\nAz előző adatbázis másolata:\r\n"
                                            + QDir::toNativeSeparators(r.elozo));
}

// A desk that died after its commit leaves the commit in the write-ahead
// log only; the copy of the replaced database must hold it.
void TstVisszaallitas::previousCopyHoldsWhatABrokenOffProgramLeftInTheLog()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t;
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    const QByteArray fajl = QFile::encodeName(data::adatbazisFajl(t.mappa()));
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(fajl.constData(), &db) != SQLITE_OK || data::hun::sqliteRegister(db) != SQLITE_OK
            || sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; INSERT INTO video (azon, video_nev) VALUES (3, 'Utolsó')",
                            nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            _exit(2);
        _exit(0); // no close: the log is not folded back into the file
    }
    int allapot = 0;
    QCOMPARE(waitpid(pid, &allapot, 0), pid);
    QCOMPARE(WEXITSTATUS(allapot), 0);
    QVERIFY(QFileInfo(QString::fromLocal8Bit(fajl) + "-wal").size() > 0);

    teszt::OraRogzit ora(kMost);
    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(t.mappa(), zip).futtat(n.visszajelzes());
    QVERIFY(r.kesz);
    QCOMPARE(nevek(t.mappa()), QString("Archivált"));
    QTemporaryDir regi;
    QVERIFY(QFile::copy(r.elozo, data::adatbazisFajl(regi.path())));
    QCOMPARE(nevek(regi.path()), QString("Később,Új,Utolsó"));
}

void TstVisszaallitas::restoresAnArchiveOfTheOrderBefore()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    QTemporaryDir tmp;
    const QString regi = tmp.filePath(data::kFajlNev);
    QVERIFY(QFile::copy(data::adatbazisFajl(t.mappa()), regi));
    {
        // Its name index in byte order and no mark of the order.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(regi).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_create_collation(db, "HU", SQLITE_UTF8, nullptr, bajtRend), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "INSERT INTO video (azon, video_nev) VALUES (1, 'cukor'), (2, 'Csillag'), (3, 'Cukor'), "
                              "(4, 'Alma'); PRAGMA user_version = 0",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    const QString zip = tmp.filePath("regi.zip");
    QCOMPARE(data::zipKeszit({{data::kFajlNev, regi}}, zip, nullptr), data::ArchivEredmeny::Kesz);
    teszt::OraRogzit ora(kMost);
    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(t.mappa(), zip).futtat(n.visszajelzes());
    QVERIFY2(r.kesz, qPrintable(n.uzenetek.isEmpty() ? QString() : n.uzenetek.first().szoveg));
    QString hiba;
    QVERIFY2(data::megnyit(t.mappa(), &hiba, "olvas"), qPrintable(hiba));
    QStringList allapot;
    {
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        for (const char* sql : {"PRAGMA integrity_check", "PRAGMA user_version",
                                "SELECT group_concat(video_nev, ',') FROM (SELECT video_nev FROM video "
                                "INDEXED BY idx_video_nev ORDER BY video_nev)"})
            allapot << (q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text());
    }
    data::bezar("olvas");
    QCOMPARE(allapot, (QStringList{"ok", QString::number(data::hun::sqliteOrderMark()), "Alma,cukor,Cukor,Csillag"}));
}

void TstVisszaallitas::refusals_data()
{
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QString>("elotag");
    QTest::newRow("no database in the archive")
        << "nincsdb"
        << "Az archívumban nincs Kazetor adatbázis ("
               + tag(teszt::pgTeszt() ? data::Motor::PostgreSQL : data::Motor::SQLite) + "):\r\n";
    QTest::newRow("not a ZIP file") << "nemzip" << "Az állomány nem olvasható ZIP archívum:\r\n";
    QTest::newRow("damaged database")
        << "serult" << "Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:\r\n";
    QTest::newRow("another program's database")
        << "idegen" << "Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:\r\n";
    QTest::newRow("open in the desk program") << "nyitva" << "Az adatbázist egy program használja";
    // A program that reaches the file through SQLite alone, mid-write.
    QTest::newRow("written by another program") << "iro" << "Az adatbázist egy program használja";
}

void TstVisszaallitas::refusals()
{
    QFETCH(QString, eset);
    QFETCH(QString, elotag);
    if (eset == "iro")
        KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t;
    const data::Kapcsolat& k = t.kapcsolat();
    QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    teszt::OraRogzit ora(kMost);
    QTemporaryDir tmp;
    auto zipbe = [&](const QString& fajl, const QByteArray& adat) {
        QFile f(tmp.filePath("be"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(adat);
        f.close();
        zip = tmp.filePath("rossz.zip");
        QCOMPARE(data::zipKeszit({{fajl, f.fileName()}}, zip, nullptr), data::ArchivEredmeny::Kesz);
    };
    sqlite3* iro = nullptr;
    if (eset == "nincsdb") {
        zipbe("jegyzet.txt", "x");
    } else if (eset == "nemzip") {
        zip = tmp.filePath("nem.zip");
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nem ZIP");
    } else if (eset == "serult") {
        // The archive's own database with its second half overwritten.
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QCOMPARE(data::zipTagKibont(zip, tag(k.motor), &b, nullptr), data::KibontEredmeny::Kesz);
        QByteArray adat = b.data();
        adat.replace(adat.size() / 2, adat.size() / 4, QByteArray(adat.size() / 4, '\x5a'));
        zipbe(tag(k.motor), adat);
    } else if (eset == "idegen") {
        // A database of the engine's kind with only a table of that name.
        if (k.pg()) {
            const data::Kapcsolat idegen = teszt::pgKapcsolat(tmp.path());
            const data::Engine& e = data::Engine::of(k.motor);
            QString hiba;
            QVERIFY2(e.createEmpty(idegen, "idegen", &hiba), qPrintable(hiba));
            QVERIFY(QSqlQuery(QSqlDatabase::database("idegen", false)).exec("CREATE TABLE video (video INTEGER)"));
            data::bezar("idegen");
            QVERIFY2(data::megnyit(idegen, &hiba, "idegen"), qPrintable(hiba));
            QVERIFY2(e.backup(QSqlDatabase::database("idegen", false), tmp.filePath("idegen.db"), &hiba),
                     qPrintable(hiba));
            data::bezar("idegen");
            teszt::pgEldob(idegen);
        } else {
            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(tmp.filePath("idegen.db")).constData(), &h), SQLITE_OK);
            sqlite3_exec(h, "CREATE TABLE video (video INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        zipbe(tag(k.motor), tartalom(tmp.filePath("idegen.db")));
    } else if (eset == "nyitva") {
        QString hiba;
        QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
    } else if (eset == "iro") {
        QCOMPARE(sqlite3_open(QFile::encodeName(data::adatbazisFajl(t.mappa())).constData(), &iro), SQLITE_OK);
        QCOMPARE(data::hun::sqliteRegister(iro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(iro, "BEGIN IMMEDIATE; DELETE FROM video", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const QByteArray elotte = tartalom(data::adatbazisFajl(t.mappa()));

    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(k, zip).futtat(n.visszajelzes());
    if (iro) {
        sqlite3_exec(iro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(iro);
    }
    data::bezar();
    QVERIFY(!r.kesz);
    QCOMPARE(n.uzenetek.size(), 1);
    QCOMPARE(n.uzenetek.first().tipus, UzenetTipus::Hiba);
    QVERIFY2(n.uzenetek.first().szoveg.startsWith(elotag), qPrintable(n.uzenetek.first().szoveg));
    QCOMPARE(tartalom(data::adatbazisFajl(t.mappa())), elotte);
    QTRY_VERIFY(!data::hasznalatban(k));
    QCOMPARE(nevek(k), QString("Később,Új"));
    QCOMPARE(maradek(k), QStringList());
}

void TstVisszaallitas::button()
{
    teszt::TesztAdatbazis t;
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    teszt::OraRogzit ora(kMost);
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    p.valaszok << zip;
    Tfrm_Upd_Main w;
    w.Edit1->setText(t.mappa() + "/");
    QCOMPARE(w.btnVisszaallit->text(), QString("Visszaállítás archívumból"));
    w.btnVisszaallit->click();
    const auto eldob = qScopeGuard([&t] {
        if (t.kapcsolat().pg())
            teszt::pgEldob(elozo(t.kapcsolat()));
    });
    QCOMPARE(p.kerdesek.size(), 1);
    QCOMPARE(p.kerdesek.first().cim, QString("Visszaállítás archívumból"));
    QCOMPARE(p.kerdesek.first().szuro, QString("ZIP archívumok (*.zip)"));
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Info);
    QCOMPARE(nevek(t.kapcsolat()), QString("Archivált"));
    // Cancelling the dialog does nothing.
    w.btnVisszaallit->click();
    QCOMPARE(p.kerdesek.size(), 2);
    QCOMPARE(u.uzenetek.size(), 1);
}

QTEST_MAIN(TstVisszaallitas)
#include "tst_visszaallitas.moc"
