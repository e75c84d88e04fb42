#include "data/Engine.h"

#include "data/HunRend.h"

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

QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

int collateHu(void*, int la, const void* a, int lb, const void* b)
{
    return hun::compareUtf8(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// like(pattern, value [, escape]) is what SQLite calls for "value LIKE pattern".
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e.at(0);
    }
    auto* pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new QString(argText(argv[0]));
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<QString*>(p); });
        pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) { // SQLite may drop auxdata at once; match without the cache
            sqlite3_result_int(ctx, hun::like(argText(argv[1]), argText(argv[0]), esc) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, hun::like(argText(argv[1]), *pattern, esc) ? 1 : 0);
}

} // namespace

bool SqliteEngine::prepareConnection(QSqlDatabase& db, QString* error) const
{
    const QVariant h = db.driver()->handle();
    sqlite3* handle = nullptr;
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3* const*>(h.data());
    if (!handle) {
        if (error)
            *error = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");
        return false;
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation(handle, kNameCollation, SQLITE_UTF8, nullptr, collateHu);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(handle, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(handle, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(handle, "like", 2, flags, nullptr, fnLike, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(handle, "like", 3, flags, nullptr, fnLike, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    return true;
}

} // namespace kz::data
