#include "data/Engine.h"

#include "data/HunSqlite.h"

#include <QElapsedTimer>
#include <QFile>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace kz::data {

const Engine& Engine::of(const QSqlDatabase& db)
{
    static const SqliteEngine sqlite;
    // Only the embedded engine exists so far; a server engine slots in here.
    Q_UNUSED(db);
    return sqlite;
}

QString Engine::columnDefinition(const Table& t, const Field& f) const
{
    QString def = f.name + QLatin1Char(' ') + columnType(f);
    if (t.key.contains(f.name))
        def += QStringLiteral(" NOT NULL");
    return def;
}

QStringList Engine::createTable(const Table& t) const
{
    QStringList cols;
    for (const Field& f : t.fields)
        cols << columnDefinition(t, f);
    const bool autoKey = t.key.size() == 1 && t.field(t.key.first())->type == FieldType::Autoincrement;
    if (!autoKey)
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
    for (const Index& i : t.indexes)
        out << createIndex(t, i);
    return out;
}

QString Engine::createIndex(const Table& t, const Index& i) const
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(i.name, t.name, i.fields.join(QStringLiteral(", ")));
}

QString Engine::dropIndex(const Table&, const Index& i) const
{
    return QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.name);
}

QString Engine::addColumn(const Table& t, const Field& f) const
{
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.name, f.name, columnType(f));
}

QString Engine::rebuildIndexes(const Table& t) const
{
    return QStringLiteral("REINDEX %1").arg(t.name);
}

bool Engine::checkIntegrity(const QSqlDatabase&, QStringList* problems, QString*) const
{
    // An engine without a check of its own reports nothing.
    if (problems)
        problems->clear();
    return true;
}

QString Engine::compact() const
{
    return QStringLiteral("VACUUM");
}

bool Engine::lockExclusively(QSqlDatabase&, int, bool* busy, QString*) const
{
    // An engine without locks of its own relies on the file lock alone.
    if (busy)
        *busy = false;
    return true;
}

bool Engine::backup(const QSqlDatabase&, const QString&, QString* error) const
{
    if (error)
        *error = QStringLiteral("Az adatbázis-kezelő nem készít biztonsági másolatot.");
    return false;
}

bool Engine::forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const
{
    QSqlQuery q(db);
    if (q.exec(dropIndex(t, i)))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// --- SQLite ---------------------------------------------------------------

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

QString SqliteEngine::createIndex(const Table& t, const Index& i) const
{
    // Name columns carry the Hungarian collation, which the index inherits.
    return Engine::createIndex(t, i);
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

namespace {

// The SQLite handle under a Qt connection; null when there is none.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.data());
    return nullptr;
}

const QString kNoHandle = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");

} // namespace

bool SqliteEngine::prepareConnection(QSqlDatabase& db, QString* error) const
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
    return true;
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

} // namespace kz::data
