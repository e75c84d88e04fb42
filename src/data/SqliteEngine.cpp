#include "data/SqliteEngine.h"

#include "data/Adatbazis.h"
#include "data/TomegesBeszuras.h"
#include "data/TomegesOlvasas.h"
#include "data/Valtozasok.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QVariant>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kz::data {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// The SQLite handle under a Qt connection of this engine; null when there
// is none.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (db.driverName() != kDriver || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    return h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}

const QString kNoHandle = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");

} // namespace

namespace {

// A shared lock on the database file for as long as a connection is open.
// flock() locks are separate from the POSIX locks SQLite itself takes.
// Connections are opened and closed from more than one thread (counts run
// on a connection of their own), so the tables below are kept under a lock.
QMutex& leiroZar()
{
    static QMutex m;
    return m;
}

QHash<QString, int>& jelzok()
{
    static QHash<QString, int> h;
    return h;
}

QString fajlja(const Kapcsolat& k) { return adatbazisFajl(k.mappa); }

// The file description of each connection that holds its open rentals'
// claims. It stays open until the connection closes: closing a descriptor
// of the database file would drop every POSIX lock SQLite holds on it in
// this process.
struct Foglalo {
    int fd = -1;
    QString fajl;
    bool irhato = true; // else only read locks can be had: enough to see another's claim
};
QHash<QString, Foglalo>& foglalok()
{
    static QHash<QString, Foglalo> h;
    return h;
}

// Where the claims lie in the database file: at 1 TiB, far past the pages of
// any shop's file and away from the bytes SQLite itself locks (at 1 GiB).
constexpr off_t kFoglalasKezdet = off_t(1) << 40;

bool foglalasZar(int fd, int key, short tipus)
{
    struct flock z = {};
    z.l_type = tipus;
    z.l_whence = SEEK_SET;
    z.l_start = kFoglalasKezdet + key;
    z.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &z) == 0;
}

// SQLite's "busy" and "locked" results.
bool foglaltKod(const QSqlError& e)
{
    return e.nativeErrorCode() == QLatin1String("5") || e.nativeErrorCode() == QLatin1String("6")
           || e.text().contains(QLatin1String("database is locked"));
}

} // namespace

bool SqliteEngine::open(const Kapcsolat& k, const QString& nev, Zar zar, bool csakOlvas, QString* hiba) const
{
    const QString fajl = fajlja(k);
    if (!QFileInfo(k.mappa).isDir()) {
        if (hiba)
            *hiba = QStringLiteral("Az adatbázis mappa nem létezik: %1").arg(QDir::toNativeSeparators(k.mappa));
        return false;
    }
    if (!QFileInfo::exists(fajl)) {
        if (hiba)
            *hiba = QStringLiteral("Nincs adatbázis a mappában: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    const int fd = ::open(QFile::encodeName(fajl).constData(), O_RDONLY | O_CLOEXEC);
    const int mod = zar == Zar::Kizarolagos ? LOCK_EX : LOCK_SH;
    if (fd < 0 || ::flock(fd, mod | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        if (hiba)
            *hiba = zar == Zar::Kizarolagos
                        ? QStringLiteral("Az adatbázist egy másik program használja: %1").arg(QDir::toNativeSeparators(fajl))
                        : QStringLiteral("Az adatbázison éppen karbantartás fut: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(driverName(), nev);
    d.setDatabaseName(fajl);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kIrasVarakozasMs)
                        + (csakOlvas ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    QString err;
    if (!d.open()) {
        err = d.lastError().text();
    } else if (!prepareConnection(d, csakOlvas, &err)) {
        d.close();
    }
    if (!d.isOpen()) {
        ::close(fd);
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(nev);
        if (hiba)
            *hiba = err;
        return false;
    }
    QMutexLocker z(&leiroZar());
    jelzok().insert(nev, fd);
    return true;
}

bool SqliteEngine::openFile(const QString& fajl, const QString& nev, bool csakOlvas, QString* hiba)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(kDriver, nev);
    d.setDatabaseName(fajl);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kIrasVarakozasMs)
                        + (csakOlvas ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    QString err;
    if (d.open() && prepareConnection(d, csakOlvas, &err))
        return true;
    if (err.isEmpty())
        err = d.lastError().text();
    d.close();
    if (hiba)
        *hiba = err;
    return false;
}

void SqliteEngine::release(const QString& nev) const
{
    QMutexLocker z(&leiroZar());
    const int fd = jelzok().take(nev);
    if (fd > 0)
        ::close(fd);
    const Foglalo foglalo = foglalok().take(nev);
    if (foglalo.fd >= 0)
        ::close(foglalo.fd);
}

bool SqliteEngine::inUse(const Kapcsolat& k) const
{
    const int fd = ::open(QFile::encodeName(fajlja(k)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool foglalt = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return foglalt;
}

bool SqliteEngine::exists(const Kapcsolat& k) const { return QFileInfo::exists(fajlja(k)); }

bool SqliteEngine::createEmpty(const Kapcsolat& k, const QString& nev, QString* hiba) const
{
    if (!QDir().mkpath(k.mappa)) {
        if (hiba)
            *hiba = QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(k.mappa));
        return false;
    }
    const QString fajl = fajlja(k);
    if (QFileInfo::exists(fajl)) {
        if (hiba)
            *hiba = QStringLiteral("A mappában már van adatbázis: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(driverName(), nev);
    d.setDatabaseName(fajl);
    QString err;
    if (d.open() && prepareConnection(d, false, &err))
        return true;
    if (err.isEmpty())
        err = d.lastError().text();
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(nev);
    discard(k);
    if (hiba)
        *hiba = err;
    return false;
}

QStringList SqliteEngine::files(const Kapcsolat& k) const
{
    const QString fajl = fajlja(k);
    return {fajl, fajl + QStringLiteral("-journal"), fajl + QStringLiteral("-wal"), fajl + QStringLiteral("-shm")};
}

void SqliteEngine::discard(const Kapcsolat& k) const
{
    for (const QString& f : files(k))
        QFile::remove(f);
}

void SqliteEngine::created(QSqlDatabase& db) const
{
    // Marks the new database with the order its name indexes were built in,
    // so that opening it does not rebuild them.
    if (sqlite3* kezelo = sqliteHandle(db))
        hun::sqliteAlign(kezelo);
}

bool SqliteEngine::move(const Kapcsolat& from, const Kapcsolat& to, QString* hiba) const
{
    if (QFile::rename(fajlja(from), fajlja(to)))
        return true;
    if (hiba)
        *hiba = QStringLiteral("A fájl nem helyezhető át: %1").arg(QDir::toNativeSeparators(fajlja(to)));
    return false;
}

bool SqliteEngine::readOnly(const QSqlDatabase& db) const
{
    sqlite3* kezelo = sqliteHandle(db);
    return kezelo && sqlite3_db_readonly(kezelo, "main") == 1;
}

bool SqliteEngine::prepareConnection(QSqlDatabase& db, bool csakOlvas, QString* error)
{
    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        if (error)
            *error = kNoHandle;
        return false;
    }
    if (hun::sqliteRegister(handle) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }
    // Name indexes built in another order are rebuilt; a database where that
    // fails (damaged, busy) still opens, so that the repair can reach it.
    hun::sqliteAlign(handle);
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // Readers never wait for the writer, nor the writer for readers; the
    // mode stays with the file. A read-only file keeps the mode it has.
    // Only a database of this program is switched; any other file (an empty
    // one, one without the tables) is left exactly as it is.
    if (!csakOlvas && sqlite3_db_readonly(handle, "main") != 1
        && q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'video'")) && q.next()
        && q.value(0).toInt() > 0) {
        q.finish();
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return true;
}

bool SqliteEngine::beginWrite(QSqlDatabase& db, QString* hiba, QString* jel) const
{
    // IMMEDIATE takes the write lock at once, so a read-then-append inside the
    // transaction cannot interleave with another program's.
    if (jel)
        jel->clear();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    if (hiba)
        *hiba = message(q.lastError());
    return false;
}

QString SqliteEngine::message(const QSqlError& e) const
{
    if (foglaltKod(e))
        return QStringLiteral("Egy másik pult éppen ír az adatbázisba, és %1 másodperc alatt sem végzett. "
                              "Semmi sem változott; próbálja újra.")
            .arg(kIrasVarakozasMs / 1000);
    return e.text();
}


QString SqliteEngine::columnType(const Field& f) const
{
    switch (f.type) {
    case FieldType::Autoincrement: return QStringLiteral("INTEGER");
    case FieldType::LongInteger: return QStringLiteral("INTEGER");
    case FieldType::Alpha:
        return f.nameOrder ? QStringLiteral("VARCHAR(%1) COLLATE %2").arg(f.size).arg(QLatin1String(kNameCollation))
                           : QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldType::Number: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    }
    return {};
}

QString SqliteEngine::columnDefinition(const Table& t, const Field& f) const
{
    if (f.type == FieldType::Autoincrement)
        return f.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    return Engine::columnDefinition(t, f);
}

QStringList SqliteEngine::columnNames(const QSqlDatabase& db, const QString& table) const
{
    QStringList out;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(table).remove(QLatin1Char('"')))))
        while (q.next())
            out << q.value(1).toString();
    return out;
}

QStringList SqliteEngine::indexNames(const QSqlDatabase& db, const QString& table) const
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                             "AND name NOT LIKE 'sqlite_autoindex%' ORDER BY name"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

bool SqliteEngine::lastSequence(const QSqlDatabase& db, const Table& t, qint64* value, QString* error) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    q.addBindValue(t.name);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    *value = q.next() ? q.value(0).toLongLong() : 0;
    return true;
}

bool SqliteEngine::continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                                    QString* error) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"));
    q.addBindValue(t.name);
    if (q.exec()) {
        q.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        q.addBindValue(t.name);
        q.addBindValue(lastValue);
        if (q.exec())
            return true;
    }
    if (error)
        *error = q.lastError().text();
    return false;
}

bool SqliteEngine::readCatalog(const QSqlDatabase& db, QString* error) const
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool SqliteEngine::checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const
{
    QStringList found;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            found << line;
    }
    if (problems)
        *problems = found;
    return true;
}

QString SqliteEngine::estimatedRows(const QString& table) const
{
    // The span of the row keys, each end one step down the table's tree:
    // exact until rows are deleted, and then a little high.
    return QStringLiteral("SELECT (SELECT MAX(rowid) FROM %1) - (SELECT MIN(rowid) FROM %1) + 1").arg(table);
}

bool SqliteEngine::lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const
{
    if (busy)
        *busy = false;
    QSqlQuery q(db);
    // In exclusive locking mode the lock of the first write transaction is
    // kept until the connection closes.
    const QStringList steps = {QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, waitMs)),
                                 QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"),
                                 QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("COMMIT")};
    for (const QString& sql : steps) {
        if (!q.exec(sql)) {
            const QSqlError e = q.lastError();
            if (busy)
                *busy = e.nativeErrorCode() == QLatin1String("5") || e.nativeErrorCode() == QLatin1String("6");
            if (error)
                *error = e.text();
            q.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
            return false;
        }
    }
    return true;
}

bool SqliteEngine::forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const
{
    // Dropping an index frees its pages by walking them, which fails on a
    // damaged page; removing its definition leaves the pages unused, and
    // VACUUM leaves them out of the rewritten file.
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    if (ok) {
        q.prepare(QStringLiteral("DELETE FROM sqlite_master WHERE type = 'index' AND name = ? AND tbl_name = ?"));
        q.addBindValue(i.name);
        q.addBindValue(t.name);
        ok = q.exec();
    }
    const QString message = q.lastError().text();
    // RESET also reloads the schema, so the connection forgets the index too.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA writable_schema = RESET"));
    if (!ok && error)
        *error = message;
    return ok;
}


QString SqliteEngine::dataFolder(const QSqlDatabase& db) const
{
    return QFileInfo(db.databaseName()).absolutePath();
}

bool SqliteEngine::backup(const QSqlDatabase& db, const QString& target, QString* error) const
{
    sqlite3* source = sqliteHandle(db);
    if (!source) {
        if (error)
            *error = kNoHandle;
        return false;
    }
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
        if (!b) {
            rc = sqlite3_errcode(dest);
        } else {
            // All pages in one step: the source stays read-locked for the
            // whole copy, so a writer cannot slip a commit into the middle.
            // A writer that is just committing holds the file for a moment;
            // the copy waits for it as long as the program's connection would.
            QElapsedTimer waited;
            waited.start();
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < 10000);
            sqlite3_backup_finish(b);
        }
    }
    // The copy is a plain file of its own, without the write-ahead log a
    // reader would otherwise have to create beside it.
    if (rc == SQLITE_DONE)
        sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    QString message;
    if (rc != SQLITE_DONE)
        message = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(dest);
    if (rc == SQLITE_DONE)
        return true;
    if (error)
        *error = message;
    return false;
}

bool SqliteEngine::foreignCode(const QSqlDatabase& db, QList<CodeObject>* found, QString* error) const
{
    // The schema makes neither triggers nor views in this engine.
    QList<CodeObject> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('trigger', 'view') "
                               "ORDER BY type, name"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        const bool nezet = q.value(0).toString() == QLatin1String("view");
        out << CodeObject{nezet ? CodeObject::View : CodeObject::Trigger, q.value(1).toString(),
                          nezet ? QString() : q.value(2).toString()};
    }
    if (found)
        *found = out;
    return true;
}

bool SqliteEngine::claimRental(QSqlDatabase& db, int key, bool* got, QString* error) const
{
    QMutexLocker z(&leiroZar());
    Foglalo& f = foglalok()[db.connectionName()];
    // A connection opened anew on another file without release() leaves its
    // old description open rather than closed under SQLite's locks.
    if (f.fd < 0 || f.fajl != db.databaseName()) {
        const QByteArray fajl = QFile::encodeName(db.databaseName());
        bool irhato = true;
        int fd = ::open(fajl.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // A user who cannot write the database rents nothing out, but
            // still sees the claims of those who do.
            irhato = false;
            fd = ::open(fajl.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ")
                         + QDir::toNativeSeparators(db.databaseName());
            return false;
        }
        f = {fd, db.databaseName(), irhato};
    }
    if (foglalasZar(f.fd, key, f.irhato ? F_WRLCK : F_RDLCK)) {
        *got = true;
        return true;
    }
    if (errno != EAGAIN && errno != EACCES) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    *got = false;
    return true;
}

void SqliteEngine::releaseRental(QSqlDatabase& db, int key) const
{
    QMutexLocker z(&leiroZar());
    const Foglalo f = foglalok().value(db.connectionName());
    if (f.fd >= 0 && f.fajl == db.databaseName())
        foglalasZar(f.fd, key, F_UNLCK);
}

namespace {

// The restored file lies beside the database, so that putting it in place is
// one rename on the same disk.
class SqliteRestoration final : public Engine::Restoration {
public:
    SqliteRestoration(const SqliteEngine& e, const Kapcsolat& k, const QString& stamp)
        : m_e(e), m_k(k), m_stamp(stamp)
    {
    }
    ~SqliteRestoration() override
    {
        if (!m_nev.isEmpty())
            bezar(m_nev);
    }

    QFile* staging(QString* error) override
    {
        // What a restore broken off before (the machine stopped, say) left
        // unpacked goes now: no program has the folder's database meanwhile.
        const QString minta = kFajlNev + QStringLiteral(".visszaallitas.");
        const QDir mappa(m_k.mappa);
        for (const QString& maradek : mappa.entryList({minta + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
            QFile::remove(mappa.filePath(maradek));
        m_uj = std::make_unique<QTemporaryFile>(mappa.filePath(minta + QStringLiteral("XXXXXX")));
        if (m_uj->open())
            return m_uj.get();
        if (error)
            *error = m_uj->errorString();
        return nullptr;
    }

    bool load(const QString& nev, Failure* why, QString* error) override
    {
        // Opened for writing: the unpacked copy is the program's alone, and an
        // archive from before the present name order gets its name indexes
        // rebuilt in it here, before they are checked.
        m_nev = nev;
        bezar(nev);
        if (SqliteEngine::openFile(m_uj->fileName(), nev, false, error))
            return true;
        *why = Failure::Damaged;
        return false;
    }

    QString description() const override { return QDir::toNativeSeparators(m_uj->fileName()); }

    bool replace(QString* previous, Failure* why, QString* error) override
    {
        const QString fajl = fajlja(m_k);
        auto bukik = [&](Failure f, const QString& szoveg) {
            *why = f;
            if (error)
                *error = szoveg;
            return false;
        };
        // The restored file gets the mode, group (and for the administrator,
        // the owner) of the database it replaces, so that every user of a
        // shared data folder keeps access; without one, what a new file gets.
        const int fd = m_uj->handle();
        struct stat regi {};
        bool jogok = false;
        if (::stat(QFile::encodeName(fajl).constData(), &regi) != 0) {
            const mode_t maszk = ::umask(0);
            ::umask(maszk);
            jogok = ::fchmod(fd, 0666 & ~maszk) == 0;
        } else {
            jogok = ::fchown(fd, ::geteuid() == 0 ? regi.st_uid : uid_t(-1), regi.st_gid) == 0
                    && ::fchmod(fd, regi.st_mode & 07777) == 0;
        }
        if (!jogok)
            return bukik(Failure::Permissions, QString::fromLocal8Bit(std::strerror(errno)));

        const QString tarto = QStringLiteral("Kazetor_visszaallitas_elozo");
        QString elozo;
        // The current database, held while it is copied, so that no program
        // writes into it meanwhile and none can open it before the rename.
        if (QFileInfo::exists(fajl)) {
            QString szoveg;
            if (!megnyit(m_k, &szoveg, tarto, Zar::Kizarolagos))
                return bukik(m_e.inUse(m_k) ? Failure::InUse : Failure::Other, szoveg);
            QSqlDatabase d = QSqlDatabase::database(tarto, false);
            // A program reaching the file through SQLite alone holds no file
            // lock; the engine's lock finds it. A damaged file cannot be
            // locked that way, and it is just what a restore replaces.
            bool foglalt = false;
            const bool zarva = m_e.lockExclusively(d, 1000, &foglalt, &szoveg);
            if (!zarva && foglalt) {
                d = QSqlDatabase();
                bezar(tarto);
                return bukik(Failure::InUse, szoveg);
            }
            elozo = QDir(m_k.mappa).filePath(QStringLiteral("kazetor_") + m_stamp + QStringLiteral(".db"));
            // Copied through the connection, so that what a program that
            // broke off left committed in the write-ahead log is in the copy
            // too; a file the engine cannot read is copied as it lies.
            QString ok;
            bool mentve = zarva && m_e.backup(d, elozo, &ok);
            if (!mentve) {
                QFile::remove(elozo);
                mentve = QFile::copy(fajl, elozo);
            }
            d = QSqlDatabase();
            if (!mentve) {
                bezar(tarto);
                return bukik(Failure::Previous, ok.isEmpty() ? QStringLiteral("A fájl nem másolható.") : ok);
            }
        }
        bezar(tarto);
        // A journal left by a broken write belongs to the replaced database:
        // the restored one must not be rolled back with it.
        for (const QString& f : m_e.files(m_k).mid(1))
            QFile::remove(f);
        m_uj->close();
        if (std::rename(QFile::encodeName(m_uj->fileName()).constData(), QFile::encodeName(fajl).constData()) != 0) {
            const QString ok = QString::fromLocal8Bit(std::strerror(errno));
            if (!elozo.isEmpty())
                QFile::remove(elozo);
            return bukik(Failure::Replace, ok);
        }
        m_uj->setAutoRemove(false);
        *previous = elozo;
        return true;
    }

    QString previousLabel() const override { return QStringLiteral("Az előző adatbázis másolata:"); }

private:
    const SqliteEngine& m_e;
    Kapcsolat m_k;
    QString m_stamp;
    QString m_nev;
    std::unique_ptr<QTemporaryFile> m_uj;
};

// One prepared statement kept for the whole load; texts are bound in place
// from buffers kept from statement to statement, so binding allocates nothing.
class SqliteBulkInserter final : public BulkInserter {
public:
    SqliteBulkInserter(sqlite3* db, const QString& sql, int ertekek) : m_db(db), m_szovegek(size_t(ertekek))
    {
        if (!m_db) {
            m_hiba = kNoHandle;
            return;
        }
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr)
            != SQLITE_OK) {
            m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(m_st);
            m_st = nullptr;
        }
    }
    ~SqliteBulkInserter() override { sqlite3_finalize(m_st); }

    bool ok() const override { return m_st != nullptr; }
    const QString& hiba() const override { return m_hiba; }
    void egesz(int hely, qint64 v) override { sqlite3_bind_int64(m_st, hely + 1, v); }
    void valos(int hely, double v) override { sqlite3_bind_double(m_st, hely + 1, v); }
    void szoveg(int hely, QStringView v) override
    {
        if (v.isEmpty()) {
            sqlite3_bind_null(m_st, hely + 1);
            return;
        }
        QByteArray& b = m_szovegek[size_t(hely)];
        b.resize(m_utf8.requiredSpace(v.size()));
        const char* eleje = b.constData();
        const char* vege = m_utf8.appendToBuffer(b.data(), v);
        sqlite3_bind_text(m_st, hely + 1, eleje, int(vege - eleje), SQLITE_STATIC);
    }
    bool vegrehajt() override
    {
        if (!m_st)
            return false;
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_DONE)
            m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_st);
        // The texts were bound in place; nothing may point at them after this.
        sqlite3_clear_bindings(m_st);
        return rc == SQLITE_DONE;
    }
    bool tranzakcioban() const override { return m_db && !sqlite3_get_autocommit(m_db); }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    QString m_hiba;
    std::vector<QByteArray> m_szovegek;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

QString kerdojel(int) { return QStringLiteral("?"); }

// A read-only statement stepped on the connection's own handle: each value
// read where it lies, texts handed over as the engine's UTF-8 without a copy.
// The values ertek() gives are built as the Qt driver builds its own.
class SqliteBulkReader final : public BulkReader {
public:
    // Null statement (ok() false) for anything but one read-only statement
    // without bound values.
    SqliteBulkReader(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char* maradek = nullptr;
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_st, &maradek) != SQLITE_OK || !m_st
            || !QByteArrayView(maradek, utf8.constData() + utf8.size() - maradek).trimmed().isEmpty()
            || !sqlite3_stmt_readonly(m_st) || sqlite3_bind_parameter_count(m_st) != 0
            || sqlite3_column_count(m_st) == 0) {
            sqlite3_finalize(m_st);
            m_st = nullptr;
            return;
        }
        m_oszlopok = sqlite3_column_count(m_st);
    }
    ~SqliteBulkReader() override { sqlite3_finalize(m_st); }

    bool ok() const { return m_st != nullptr; }
    int oszlopok() const override { return m_oszlopok; }
    bool kovetkezo() override
    {
        if (!m_st || m_vege)
            return false;
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        m_vege = true;
        if (rc != SQLITE_DONE)
            m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    QVariant ertek(int oszlop) const override
    {
        switch (sqlite3_column_type(m_st, oszlop)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_st, oszlop)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, oszlop));
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, oszlop)),
                              sqlite3_column_bytes(m_st, oszlop));
        default:
            return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_st, oszlop)),
                           sqlite3_column_bytes16(m_st, oszlop) / qsizetype(sizeof(QChar)));
        }
    }
    bool szoveg(int oszlop, QByteArrayView* utf8) const override
    {
        if (sqlite3_column_type(m_st, oszlop) != SQLITE_TEXT)
            return false;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, oszlop));
        *utf8 = QByteArrayView(p, sqlite3_column_bytes(m_st, oszlop));
        return p != nullptr;
    }
    const QString& hiba() const override { return m_hiba; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_oszlopok = 0;
    bool m_vege = false;
    QString m_hiba;
};

} // namespace

std::unique_ptr<Engine::Restoration> SqliteEngine::restoration(const Kapcsolat& k, const QString& stamp) const
{
    return std::make_unique<SqliteRestoration>(*this, k, stamp);
}

std::unique_ptr<BulkInserter> SqliteEngine::bulkInserter(const QSqlDatabase& db, const QString& tabla,
                                                         const QStringList& oszlopok, const QString& sor,
                                                         int sorok) const
{
    return std::make_unique<SqliteBulkInserter>(sqliteHandle(db), TomegesBeszuras::sql(tabla, oszlopok, sor, sorok, kerdojel),
                                                sorok * int(sor.count(QLatin1Char('?'))));
}

std::unique_ptr<BulkReader> SqliteEngine::bulkReader(const QSqlDatabase& db, const QString& sql) const
{
    sqlite3* kezelo = sqliteHandle(db);
    if (!kezelo)
        return nullptr;
    auto r = std::make_unique<SqliteBulkReader>(kezelo, sql);
    if (!r->ok())
        return nullptr;
    return r;
}

QList<Index> SqliteEngine::indexesBuiltAfterLoad(const QSqlDatabase& db, const Table& t, int rows) const
{
    if (rows < kKesobbiIndexSorok)
        return {};
    // The largest row number tells the table's size without reading it.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(t.name)) || !q.next()
        || q.value(0).toLongLong() > rows)
        return {};
    QList<Index> out;
    for (const Index& i : t.indexes)
        for (const QString& mezo : i.fields)
            if (const Field* f = t.field(mezo); f && f->nameOrder) {
                out << i;
                break;
            }
    return out;
}

std::function<void()> SqliteEngine::beginLargeLoad(QSqlDatabase& db) const
{
    // cache_size is pages when positive, KiB when negative.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA cache_size")) || !q.next())
        return {};
    const qint64 volt = q.value(0).toLongLong();
    qint64 voltKiB = -volt;
    if (volt > 0) {
        if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            return {};
        voltKiB = volt * q.value(0).toLongLong() / 1024;
    }
    if (voltKiB >= kNagyBetoltesKiB || !q.exec(QStringLiteral("PRAGMA cache_size = %1").arg(-kNagyBetoltesKiB)))
        return {};
    return [db, volt]() mutable { QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(volt)); };
}

namespace {

// data_version is the same on a connection until another connection
// commits; the connection's own writes leave it alone.
class AdatVerzioFigyelo final : public ValtozasFigyelo {
public:
    void nez(QSqlDatabase& db) override
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
            return;
        const qint64 v = q.value(0).toLongLong();
        // A connection opened anew (another shop, the same one again) starts
        // a count of its own, first looked at when it opens, before anything
        // is read on it.
        const bool ujKapcsolat = db.driver() != m_driver || db.databaseName() != m_fajl;
        m_driver = db.driver();
        m_fajl = db.databaseName();
        if (!ujKapcsolat && v != m_verzio)
            emit valtozott();
        m_verzio = v;
    }

private:
    const QSqlDriver* m_driver = nullptr;
    QString m_fajl;
    qint64 m_verzio = 0;
};

} // namespace

std::unique_ptr<ValtozasFigyelo> SqliteEngine::watch() const { return std::make_unique<AdatVerzioFigyelo>(); }

} // namespace kz::data
