// Restore from an archive: the archive's rows come back and the replaced
// database stays beside them under a dated name; an archive without a
// database, a damaged or foreign database and a database in use are refused
// and leave the folder's database as it was. The tool's button runs it.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/HunSqlite.h"
#include "data/PgEngine.h"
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

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kz;
using namespace kz::maint;
using seged::UzenetTipus;

namespace {

// The moment the tests give to OraRogzit before they restore. kElozo spells the same moment as
// year, month, day, an underscore, then hour, minute, second: 2024-05-10 12:30:15 becomes
// 20240510_123015. The suffix in elozo() repeats it, so the three must change together.
const QDateTime kMost(QDate(2024, 5, 10), QTime(12, 30, 15));
const QString kElozo = QStringLiteral("kazetor_20240510_123015.db");

// A file that cannot be opened gives a marker, which tells it apart from an empty file. The
// marker's leading '<' is also what the callers of atalakitott() look for.
QByteArray tartalom(const QString& fajl)
{
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
}

// Item names in key order, joined by commas. When the database does not open, the error text comes
// back in their place, so a failed comparison shows the reason.
QString nevek(const data::Kapcsolat& k)
{
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return hiba;
    QString out;
    {
        // The inner block ends the query and the database handle before bezar() closes the
        // connection; Qt wants neither alive when a connection is removed. The `false` keeps
        // database() from opening the connection by itself.
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        // The subquery fixes the order in which the names are joined. The alias is for PostgreSQL,
        // where older servers demand one on a subquery in FROM.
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
    // The archive is made between two states, and the tests tell them apart by the names:
    // "Archivált" is the archive's content, "Később,Új" that of the database to be replaced.
    QCOMPARE(data::adatbazisArchival(zip).eredmeny, data::ArchivEredmeny::Kesz);
    t.exec("UPDATE video SET video_nev = 'Később'");
    t.exec("INSERT INTO video (azon, video_nev) VALUES (2, 'Új')");
    // A connection left open here would make the restore refuse, as the "nyitva" row of refusals()
    // shows.
    data::bezar();
}

// Collects the messages of one restore. The callback holds a pointer to this object, so the object
// must outlive the run and must not be moved or copied in between.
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
    // The common length is compared first, and on a tie the shorter name comes first. 'Csillag'
    // and 'Cukor' both come before 'cukor', as 'C' is 0x43 and 'c' 0x63. The lengths are needed
    // because SQLite does not promise a closing zero byte.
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
    // An error becomes an element of the list, so a comparison with the expected names fails and
    // prints it.
    QString hiba;
    if (!data::megnyit(k, &hiba, "olvas"))
        return {hiba};
    QStringList out;
    {
        QSqlQuery q(QSqlDatabase::database("olvas", false));
        q.prepare("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname");
        // In LIKE a bare underscore matches any character, so each one is escaped: a database a_b
        // gives the pattern a\_b\_%. The database itself, having no further underscore and suffix,
        // is not listed. The name is copied first because replace() changes the string in place.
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
    // Only the database's name differs; the server and the folder stay those of `k`. A file
    // database has its previous copy under kElozo instead.
    data::Kapcsolat e = k;
    e.adatbazis = k.adatbazis + "_20240510_123015";
    return e;
}

// The archive member of the database.
QString tag(data::Motor m) { return data::Engine::of(m).backupName(); }

// The archive member of a database of `k`'s engine changed by `sqlok`: a
// copy of the database in the archive `zip`, or an empty one without it.
QByteArray atalakitott(const data::Kapcsolat& k, const QString& zip, const QStringList& sqlok)
{
    // All the work is done on a scratch database that goes away on return. Failures come back as
    // text that begins with '<', so a caller must test for that before it packs the bytes; a
    // SQLite file begins with the letter S.
    QTemporaryDir tmp;
    const QString nev = "atalakit";
    QString hiba;
    // Stops at the first statement that fails and returns its error with the statement; an empty
    // string means that all of them ran.
    auto futtat = [&] {
        QSqlQuery q(QSqlDatabase::database(nev, false));
        for (const QString& sql : sqlok)
            if (!q.exec(sql))
                return q.lastError().text() + ": " + sql;
        return QString();
    };
    if (!k.pg()) {
        const QString fajl = tmp.filePath(data::kFajlNev);
        // Without an archive no file is put here, and the statements start on a new, empty
        // database.
        if (!zip.isEmpty()) {
            QFile ki(fajl);
            if (!ki.open(QIODevice::WriteOnly) || data::zipTagKibont(zip, tag(k.motor), &ki, &hiba) != data::KibontEredmeny::Kesz)
                return "<nincs kibontva> " + hiba.toUtf8();
        }
        if (data::fajlMegnyit(fajl, &hiba, nev))
            hiba = futtat();
        // Closed before the bytes are read, so that what the statements wrote is in the file
        // itself and not in a log beside it.
        data::bezar(nev);
        return hiba.isEmpty() ? tartalom(fajl) : "<hiba> " + hiba.toUtf8();
    }
    // The cast holds because the file engine has returned above.
    const auto& pg = static_cast<const data::PgEngine&>(data::Engine::of(k.motor));
    const data::Kapcsolat m = teszt::pgKapcsolat(tmp.path());
    // Set before the database is created, so that every return below drops it, a half-restored one
    // too.
    const auto eldob = qScopeGuard([&] { teszt::pgEldob(m); });
    if (!pg.createEmpty(m, nev, &hiba))
        return "<hiba> " + hiba.toUtf8();
    if (!zip.isEmpty()) {
        // The empty database only has to exist for the dump to be restored into it; the connection
        // is given up for that time and opened again under the same name.
        data::bezar(nev);
        QFile dump(tmp.filePath("be.pgdump"));
        if (!dump.open(QIODevice::WriteOnly) || data::zipTagKibont(zip, tag(k.motor), &dump, &hiba) != data::KibontEredmeny::Kesz)
            return "<nincs kibontva> " + hiba.toUtf8();
        // restore() reads the dump by its name, so the buffered bytes must be on the disk by then.
        dump.close();
        if (!pg.restore(m, dump.fileName(), &hiba) || !data::megnyit(m, &hiba, nev))
            return "<hiba> " + hiba.toUtf8();
    }
    hiba = futtat();
    data::bezar(nev);
    // The copy is taken on a connection of the program's own.
    const QString ki = tmp.filePath("ki.pgdump");
    if (hiba.isEmpty() && data::megnyit(m, &hiba, nev))
        pg.backup(QSqlDatabase::database(nev, false), ki, &hiba);
    data::bezar(nev);
    // A dump that was not written reads as "<nincs>", which the callers catch by the same first
    // character.
    return hiba.isEmpty() ? tartalom(ki) : "<hiba> " + hiba.toUtf8();
}

// Appends the lowest `bajt` bytes of the value, the lowest first, as ZIP stores its numbers: 45 in
// two bytes is 2D 00, and 0x04034b50 in four is 50 4B 03 04, "PK" and two more. Higher bytes are
// dropped without a word, and `bajt` may be 8 at most.
void le(QByteArray& b, quint64 ertek, int bajt)
{
    for (int i = 0; i < bajt; ++i)
        b += char((ertek >> (8 * i)) & 0xff);
}

// A ZIP file written byte by byte, for what no archiver makes: each member
// holds `adat` as it is, and says it unpacks to `meret` bytes (in ZIP64
// fields when that does not fit 32 bits); the checksums are not filled in.
struct KezzelTag {
    QByteArray nev;
    QByteArray adat;
    quint64 meret;
};
void kezzelZip(const QString& fajl, const QList<KezzelTag>& tagok)
{
    // The two parts grow side by side: the local headers with their data, and the central
    // directory that points back at them. The directory is written after all the members.
    QByteArray helyi, kozponti;
    for (const KezzelTag& t : tagok) {
        // The limit itself counts as large, since 0xFFFFFFFF in a 32-bit size field is the sign
        // that the real size is in the ZIP64 field.
        const bool nagy = t.meret >= 0xFFFFFFFFu;
        // A member larger than what it holds is compressed (an empty
        // Deflate stream); otherwise it is stored.
        const int modszer = quint64(t.adat.size()) == t.meret ? 0 : 8;
        QByteArray extra;
        if (nagy) {
            // The ZIP64 field: its id 1, the length 16 of what follows, then the unpacked size and
            // the packed size, in that order. Both are given, so both 32-bit fields below must
            // carry the sign.
            le(extra, 1, 2);
            le(extra, 16, 2);
            le(extra, t.meret, 8);
            le(extra, quint64(t.adat.size()), 8);
        }
        const quint64 meret32 = nagy ? 0xFFFFFFFFu : t.meret;
        const quint64 tomor32 = nagy ? 0xFFFFFFFFu : quint64(t.adat.size());
        // Taken before this member is appended, so it is where its local header will start: 0 for
        // the first one, and for the second the full length of the first with its header.
        const quint64 eltolas = quint64(helyi.size());
        // From "version needed" to the extra field's length, the local and
        // the central header say the same.
        const auto kozos = [&](QByteArray& b) {
            // Version 4.5, the one that brought ZIP64; no flags; the method; time 0 and date 0x21,
            // which is 1 January 1980 (month 1 shifted by 5, plus day 1); an empty checksum; the
            // packed and then the unpacked size; the lengths of the name and the extra field.
            le(b, 45, 2);
            le(b, 0, 2);
            le(b, modszer, 2);
            le(b, 0, 2);
            le(b, 0x21, 2);
            le(b, 0, 4);
            le(b, tomor32, 4);
            le(b, meret32, 4);
            le(b, quint64(t.nev.size()), 2);
            le(b, quint64(extra.size()), 2);
        };
        le(helyi, 0x04034b50, 4);
        kozos(helyi);
        helyi += t.nev + extra + t.adat;
        le(kozponti, 0x02014b50, 4);
        // The version that made the file is in the central header only, ahead of the shared
        // fields.
        le(kozponti, 45, 2);
        kozos(kozponti);
        // No comment, first disk, no inner and no outer attributes; then the offset of the local
        // header.
        le(kozponti, 0, 2);
        le(kozponti, 0, 2);
        le(kozponti, 0, 2);
        le(kozponti, 0, 4);
        le(kozponti, eltolas, 4);
        kozponti += t.nev + extra;
    }
    // The closing record: two disk numbers, the member count on this disk and in all, the length
    // of the directory and its start, which is the length of the local part, and no comment. Its
    // fields hold real lengths, so even a member that claims 2^40 bytes needs no ZIP64 closing
    // record.
    QByteArray vege;
    le(vege, 0x06054b50, 4);
    le(vege, 0, 2);
    le(vege, 0, 2);
    le(vege, quint64(tagok.size()), 2);
    le(vege, quint64(tagok.size()), 2);
    le(vege, quint64(kozponti.size()), 4);
    le(vege, quint64(helyi.size()), 4);
    le(vege, 0, 2);
    QFile f(fajl);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(helyi + kozponti + vege);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows of the one
// it is named after. Each test builds a database and an archive of its own, so none relies on
// another having run.
class TstVisszaallitas : public QObject {
    Q_OBJECT
private slots:
    void restoresTheArchive();
    void previousCopyHoldsWhatABrokenOffProgramLeftInTheLog();
    void restoresAnArchiveOfTheOrderBefore();
    void restoresAnArchiveOfTheOlderStructure();
    void keepsTheModeAndGroupOfTheReplacedFile_data();
    void keepsTheModeAndGroupOfTheReplacedFile();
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
    // The clock must stand still before the restore starts, because the name of the replaced
    // database is made from it.
    teszt::OraRogzit ora(kMost);
    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(k, zip).futtat(n.visszajelzes());
    QVERIFY(r.kesz);
    QCOMPARE(nevek(k), QString("Archivált"));
    QCOMPARE(n.uzenetek.size(), 1);
    QCOMPARE(n.uzenetek.first().tipus, UzenetTipus::Info);
    // The replaced database, whole, beside it.
    if (k.pg()) {
        // On a server `elozo` is the name of a database; with a file database, further down, it is
        // the full path of the copy.
        QCOMPARE(r.elozo, elozo(k).adatbazis);
        QCOMPARE(nevek(elozo(k)), QString("Később,Új"));
        QCOMPARE(maradek(k), QStringList{r.elozo});
        QCOMPARE(n.uzenetek.first().szoveg,
                 "Az adatbázis visszaállítása kész.\r\nAz előző adatbázis a kiszolgálón:\r\n" + r.elozo);
        // The replaced database is a separate one on the server and would stay there after the
        // test.
        teszt::pgEldob(elozo(k));
        return;
    }
    QCOMPARE(r.elozo, QDir(t.mappa()).filePath(kElozo));
    QTemporaryDir regi;
    // nevek() opens a folder, not a file, so the dated copy is put into a folder of its own under
    // the usual file name.
    QVERIFY(QFile::copy(r.elozo, data::adatbazisFajl(regi.path())));
    QCOMPARE(nevek(regi.path()), QString("Később,Új"));
    // Just the dated copy: no temporary file of the restore may be left in the folder.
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
    // The dying desk is a real process: a connection closed in this one would fold the log back
    // into the file and leave nothing to test.
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    // The child leaves by _exit on both ways, so that it runs none of the exit handlers and test
    // output it inherited; its exit code tells the parent whether the insert was committed.
    if (pid == 0) {
        sqlite3* db = nullptr;
        // The program's own SQLite additions are registered first, because the insert must also
        // maintain the index on the names. With the automatic checkpoint off, the commit stays in
        // the log.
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
    // Checks the test's own premise: with an empty log, a plain copy of the file would pass as
    // well.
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
        // The byte order is registered under the name the schema uses, so SQLite builds the index
        // in the old order without noticing: Alma, Csillag, Cukor, cukor.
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
        // integrity_check compares the index with the table, the second value is the mark of the
        // order, and INDEXED BY forces the names to be read through the index. In Hungarian "cs"
        // is a letter after "c", so Csillag moves behind both forms of cukor; an index left as it
        // was could not give this order.
        for (const char* sql : {"PRAGMA integrity_check", "PRAGMA user_version",
                                "SELECT group_concat(video_nev, ',') FROM (SELECT video_nev FROM video "
                                "INDEXED BY idx_video_nev ORDER BY video_nev)"})
            allapot << (q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text());
    }
    data::bezar("olvas");
    QCOMPARE(allapot, (QStringList{"ok", QString::number(data::hun::sqliteOrderMark()), "Alma,cukor,Cukor,Csillag"}));
}

// What the version upgrade adds may be missing: such an archive comes back,
// and the operator is told to run the upgrade.
void TstVisszaallitas::restoresAnArchiveOfTheOlderStructure()
{
    teszt::TesztAdatbazis t;
    const data::Kapcsolat& k = t.kapcsolat();
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    // A guard and not a last line, because a failed check returns from the test at once.
    const auto eldob = qScopeGuard([&k] {
        if (k.pg())
            teszt::pgEldob(elozo(k));
    });
    QTemporaryDir tmp;
    const QString regi = tmp.filePath("regi.zip");
    {
        // Before the holds there was neither their table nor their setting.
        QStringList sqlok{"ALTER TABLE fiztip DROP COLUMN ora", "DROP INDEX idx_video_ugyfel", "DROP TABLE foglalas"};
        for (const char* mezo : {"elorefizet", "ugyfeljelzes", "lejarttilt", "kesdijjavasol", "kesdijturelem", "olvasovissza",
                                 "foglalasnap"})
            sqlok << QString("ALTER TABLE beallit DROP COLUMN ") + mezo;
        // Dropping a table takes its triggers along but not the function they call. The function
        // goes after the table, since PostgreSQL refuses to drop one that a trigger still uses.
        if (k.pg())
            sqlok << "DROP FUNCTION foglalas_foglalas_kulcs()";
        const QByteArray adat = atalakitott(k, zip, sqlok);
        QVERIFY2(!adat.startsWith('<'), adat.constData());
        QFile f(tmp.filePath(tag(k.motor)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(adat);
        // zipKeszit() reads the file by its name, so it has to be complete on the disk.
        f.close();
        QCOMPARE(data::zipKeszit({{tag(k.motor), f.fileName()}}, regi, nullptr), data::ArchivEredmeny::Kesz);
    }
    teszt::OraRogzit ora(kMost);
    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(k, regi).futtat(n.visszajelzes());
    QVERIFY2(r.kesz, qPrintable(n.uzenetek.isEmpty() ? QString() : n.uzenetek.first().szoveg));
    QCOMPARE(nevek(k), QString("Archivált"));
    QCOMPARE(n.uzenetek.size(), 1);
    QCOMPARE(n.uzenetek.first().tipus, UzenetTipus::Info);
    // The advice is the end of the one success message, not a second message and not an error.
    QVERIFY2(n.uzenetek.first().szoveg.endsWith(
                 "\r\nAz adatbázis a korábbi változat szerkezetét őrzi: futtassa a \"Verzióváltás\" parancsot."),
             qPrintable(n.uzenetek.first().szoveg));
}

// A shared data folder: the other users keep the access they had.
void TstVisszaallitas::keepsTheModeAndGroupOfTheReplacedFile_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<bool>("masikCsoport");
    QTest::newRow("group may write") << 0664 << true;
    QTest::newRow("group may read") << 0640 << false;
}

void TstVisszaallitas::keepsTheModeAndGroupOfTheReplacedFile()
{
    KZ_CSAK_SQLITE();
    QFETCH(int, mod);
    QFETCH(bool, masikCsoport);
    teszt::TesztAdatbazis t;
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    const QByteArray fajl = QFile::encodeName(data::adatbazisFajl(t.mappa()));
    struct stat st {};
    QCOMPARE(::stat(fajl.constData(), &st), 0);
    // Another group is only the administrator's to give.
    const gid_t csoport = masikCsoport && ::geteuid() == 0 ? st.st_gid + 100 : st.st_gid;
    // An owner of -1 leaves the owner alone. Run by root, the group becomes another one (0 turns
    // into 100, say); otherwise it is set to what it already was, which any owner may do.
    QCOMPARE(::chown(fajl.constData(), uid_t(-1), csoport), 0);
    QCOMPARE(::chmod(fajl.constData(), mode_t(mod)), 0);
    teszt::OraRogzit ora(kMost);
    Naplo n;
    QVERIFY(Visszaallitas(t.mappa(), zip).futtat(n.visszajelzes()).kesz);
    QCOMPARE(nevek(t.mappa()), QString("Archivált"));
    // Asked again by path, which now leads to the restored file. `st` is overwritten here, so the
    // expected group was kept in `csoport`.
    QCOMPARE(::stat(fajl.constData(), &st), 0);
    // The mask drops the file type, which st_mode holds above the permission bits.
    QCOMPARE(int(st.st_mode & 07777), mod);
    QCOMPARE(st.st_gid, csoport);
}

void TstVisszaallitas::refusals_data()
{
    // `eset` picks the branch in refusals(). A name that no branch knows would leave the good
    // archive in place, the restore would succeed, and the row would fail.
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QString>("elotag");
    // Lines the message must hold: what is wrong, named.
    QTest::addColumn<QStringList>("reszletek");
    // The rows are made for the engine under test, since the messages name its archive member.
    const bool pg = teszt::pgTeszt();
    const QString tagNev = tag(pg ? data::Motor::PostgreSQL : data::Motor::SQLite);
    const QString idegen = "Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:\r\n";
    QTest::newRow("no database in the archive")
        << "nincsdb" << "Az archívumban nincs Kazetor adatbázis (" + tagNev + "):\r\n" << QStringList();
    QTest::newRow("not a ZIP file") << "nemzip" << "Az állomány nem olvasható ZIP archívum:\r\n" << QStringList();
    // libzip's words come after the program's own.
    QTest::newRow("two members of one name")
        << "ketnevu" << "Az állomány nem olvasható ZIP archívum:\r\n"
        << QStringList{"\r\nAz archívumban több fájl is ugyanazon a néven szerepel.\r\nFile already exists"};
    // Told from what the member says it holds, before a byte is unpacked.
    QTest::newRow("larger than the free space")
        << "bomba" << "Nincs elég szabad hely az archívum kibontásához:\r\n"
        << QStringList{"\r\nA(z) " + tagNev + " kibontva 1048576 MB, a szabad hely csak "};
    QTest::newRow("damaged database") << "serult" << idegen << QStringList();
    QTest::newRow("another program's database") << "idegen" << idegen << QStringList();
    // All the tables are there by name, but hardly a column; the list of missing ones must be cut
    // short and say how many more there are.
    QTest::newRow("every table with one column of its own")
        << "egymezos" << idegen
        << QStringList{"\r\nHiányzó mezők: arkat.arkat, arkat.arkat_nev, beallit.beallit, beallit.vanbelep, ",
                       "… és még "};
    QTest::newRow("a column dropped and a trigger that deletes customers")
        << "trigger" << idegen << QStringList{"\r\nHiányzó mezők: ugyfel.szigszam\r\n", "\r\nIdegen triggerek: torol (video)"};
    QTest::newRow("a view") << "nezet" << idegen << QStringList{"\r\nIdegen nézetek: adosok"};
    if (pg)
        // A key function of the schema's name doing something else, and a
        // foreign key that deletes items with their customer.
        QTest::newRow("the server's own code changed")
            << "sajatkod" << idegen
            << QStringList{"\r\nIdegen függvények: ugyfel_ugyfel_kulcs", "\r\nIdegen megszorítások: kolcsonzo (video)"};
    QTest::newRow("open in the desk program") << "nyitva" << "Az adatbázist egy program használja" << QStringList();
    // A program that reaches the file through SQLite alone, mid-write.
    QTest::newRow("written by another program") << "iro" << "Az adatbázist egy program használja" << QStringList();
}

void TstVisszaallitas::refusals()
{
    QFETCH(QString, eset);
    QFETCH(QString, elotag);
    QFETCH(QStringList, reszletek);
    // The row is there for both engines, but a bare sqlite3 handle can only reach a file.
    if (eset == "iro")
        KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t;
    const data::Kapcsolat& k = t.kapcsolat();
    QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    teszt::OraRogzit ora(kMost);
    QTemporaryDir tmp;
    // Packs the bytes as a single member and turns `zip` to the new archive. The "nyitva" and
    // "iro" cases do not call it: their archive stays good, so the refusal can only come from the
    // database being in use.
    auto zipbe = [&](const QString& fajl, const QByteArray& adat) {
        QVERIFY2(!adat.startsWith('<'), adat.constData());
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
    } else if (eset == "ketnevu") {
        zip = tmp.filePath("ketnevu.zip");
        // The sizes are the true lengths, 3 and 5, so both members are stored uncompressed and the
        // repeated name is what is wrong with the archive.
        kezzelZip(zip, {{tag(k.motor).toUtf8(), "egy", 3}, {tag(k.motor).toUtf8(), "ketto", 5}});
    } else if (eset == "bomba") {
        zip = tmp.filePath("bomba.zip");
        // Two bytes that claim 2^40, which is 1048576 MB, the figure the message must name. The
        // length 2 is given because the second byte is zero and would otherwise end the array.
        kezzelZip(zip, {{tag(k.motor).toUtf8(), QByteArray("\x03\x00", 2), quint64(1) << 40}});
    } else if (eset == "serult") {
        // The archive's own database, with many pages of items, its second
        // half overwritten: more damage than a message box can list.
        QByteArray adat = atalakitott(k, zip,
                                      {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                       "INSERT INTO video (azon, video_nev, szoveg) "
                                       "SELECT i + 10, 'Film ' || i, 'egy hosszabb leírás a sor mellé' FROM n"});
        // A quarter of the length is replaced from the middle on by as many bytes, so the size
        // stays: of 400000 bytes, 200000 to 299999 change. The start of the file is untouched and
        // still looks like a database of the engine.
        adat.replace(adat.size() / 2, adat.size() / 4, QByteArray(adat.size() / 4, '\x5a'));
        zipbe(tag(k.motor), adat);
    } else if (eset == "idegen") {
        // A database of the engine's kind with only a table of that name.
        zipbe(tag(k.motor), atalakitott(k, {}, {"CREATE TABLE video (video INTEGER)"}));
    } else if (eset == "egymezos") {
        QStringList sqlok;
        for (const data::Table& tabla : data::schema())
            sqlok << "CREATE TABLE " + tabla.name + " (sajat INTEGER)";
        zipbe(tag(k.motor), atalakitott(k, {}, sqlok));
    } else if (eset == "trigger") {
        // Two faults in one archive: the message must name both the missing column and the
        // trigger.
        QStringList sqlok{"ALTER TABLE ugyfel DROP COLUMN szigszam"};
        if (k.pg())
            sqlok << "CREATE FUNCTION torol() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN DELETE FROM ugyfel; "
                     "RETURN NEW; END $$"
                  << "CREATE TRIGGER torol AFTER INSERT ON video FOR EACH ROW EXECUTE FUNCTION torol()";
        else
            sqlok << "CREATE TRIGGER torol AFTER INSERT ON video BEGIN DELETE FROM ugyfel; END";
        zipbe(tag(k.motor), atalakitott(k, zip, sqlok));
    } else if (eset == "nezet") {
        zipbe(tag(k.motor), atalakitott(k, zip, {"CREATE VIEW adosok AS SELECT ugyfel_nev FROM ugyfel"}));
    } else if (eset == "sajatkod") {
        // The function keeps the name the schema expects, so a comparison of names alone would let
        // it through; its body has to be looked at.
        zipbe(tag(k.motor),
              atalakitott(k, zip,
                          {"CREATE OR REPLACE FUNCTION ugyfel_ugyfel_kulcs() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN DELETE FROM video; RETURN NEW; END $$",
                           "ALTER TABLE video ADD CONSTRAINT kolcsonzo FOREIGN KEY (ugyfel) REFERENCES ugyfel "
                           "ON DELETE CASCADE"}));
    } else if (eset == "nyitva") {
        QString hiba;
        // The program's own connection stays open during the restore and is closed only after it.
        QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
    } else if (eset == "iro") {
        QCOMPARE(sqlite3_open(QFile::encodeName(data::adatbazisFajl(t.mappa())).constData(), &iro), SQLITE_OK);
        QCOMPARE(data::hun::sqliteRegister(iro), SQLITE_OK);
        // IMMEDIATE takes the write lock at once, and the deletion stays uncommitted: the restore
        // meets a writer in the middle of its work.
        QCOMPARE(sqlite3_exec(iro, "BEGIN IMMEDIATE; DELETE FROM video", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Taken after the case is set up and right before the run, so the comparison below shows what
    // the restore did and nothing else.
    const QByteArray elotte = tartalom(data::adatbazisFajl(t.mappa()));

    Naplo n;
    const Visszaallitas::Eredmeny r = Visszaallitas(k, zip).futtat(n.visszajelzes());
    if (iro) {
        // Undone and closed before the first check: a failed check returns at once and would leave
        // the lock, and nevek() below expects both items again.
        sqlite3_exec(iro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(iro);
    }
    data::bezar();
    QVERIFY(!r.kesz);
    QCOMPARE(n.uzenetek.size(), 1);
    QCOMPARE(n.uzenetek.first().tipus, UzenetTipus::Hiba);
    const QString& szoveg = n.uzenetek.first().szoveg;
    QVERIFY2(szoveg.startsWith(elotag), qPrintable(szoveg));
    for (const QString& r : reszletek)
        QVERIFY2(szoveg.contains(r), qPrintable(szoveg));
    // A box that fits a screen.
    QVERIFY2(szoveg.count('\n') <= 15, qPrintable(szoveg));
    QCOMPARE(tartalom(data::adatbazisFajl(t.mappa())), elotte);
    // Tried repeatedly, because a server may go on listing a session for a moment after it was
    // closed.
    QTRY_VERIFY(!data::hasznalatban(k));
    QCOMPARE(nevek(k), QString("Később,Új"));
    // A refusal leaves neither a temporary file nor a dated copy, or on a server no such database.
    QCOMPARE(maradek(k), QStringList());
}

void TstVisszaallitas::button()
{
    teszt::TesztAdatbazis t;
    const QString zip = t.programMappa() + "/mentes.zip";
    archivalt(t, zip);
    teszt::OraRogzit ora(kMost);
    // The recorder and the prepared answer must be in place before the click, which runs the whole
    // restore before it returns.
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    p.valaszok << zip;
    Tfrm_Upd_Main w;
    // The folder is given with a closing slash, which the tool must accept.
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
    // The single prepared answer was used up by the first click, so the second dialog counts as
    // cancelled: it was asked, but no new message followed.
    QCOMPARE(p.kerdesek.size(), 2);
    QCOMPARE(u.uzenetek.size(), 1);
}

QTEST_MAIN(TstVisszaallitas)
#include "tst_visszaallitas.moc"
