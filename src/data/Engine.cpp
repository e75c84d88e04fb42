/*
 * Chooses the engine object for a connection and supplies the behaviour an engine gets when it
 * overrides nothing. The defaults fall into three groups: plain SQL text built from the schema
 * description, empty results that tell the caller there is no special support, and refusals that
 * return false with a message. The SQL builders call each other through virtual methods, so an
 * engine that replaces columnType() or createIndex() changes createTable() as well.
 */
#include "data/Engine.h"

#include "data/PgEngine.h"
#include "data/SqliteEngine.h"
#include "data/TomegesOlvasas.h"

#include <QSqlQuery>

namespace kz::data {

// One object per engine, made on the first call and kept until the program ends, so callers may
// hold the reference.
const Engine& Engine::of(Motor m)
{
    static const SqliteEngine sqlite;
    static const PgEngine pg;
    if (m == Motor::PostgreSQL)
        return pg;
    return sqlite;
}

const Engine& Engine::of(const QSqlDatabase& db)
{
    // Any driver name other than QPSQL, an empty one included, leads to SQLite.
    return of(db.driverName() == QLatin1String("QPSQL") ? Motor::PostgreSQL : Motor::SQLite);
}

void Engine::release(const QString&) const {}

QStringList Engine::files(const Kapcsolat&) const { return {}; }

void Engine::created(QSqlDatabase&) const {}

bool Engine::needsPassword(const QString&) const { return false; }
bool Engine::passwordMissing(const Kapcsolat&, QString*) const { return false; }

QString Engine::message(const QSqlError& e) const { return e.text(); }

// An embedded database has no connection to lose.
bool Engine::connectionLost(const QSqlDatabase&) const { return false; }
bool Engine::lostConnectionError(const QSqlError&) const { return false; }

bool Engine::reopen(QSqlDatabase&, QString* hiba) const
{
    if (hiba)
        *hiba = QStringLiteral("Az adatbázis-kapcsolat nem nyitható újra.");
    return false;
}

// The answer parameter is left untouched; callers may read it only when the result is true.
bool Engine::committed(const QSqlDatabase&, const QString&, bool*, QString* hiba) const
{
    if (hiba)
        *hiba = QStringLiteral("A rögzítés sorsa nem kérdezhető le.");
    return false;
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
    // A single autoincrement key gets no PRIMARY KEY clause here, leaving the key to the column's
    // own declaration. Other keys are listed at the end, as in PRIMARY KEY (a, b). The first key
    // name must be a field of `t`, since the lookup result is used unchecked.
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
    // Uses columnType() and not columnDefinition(), so NOT NULL is not added: rows already in the
    // table have no value for the new column.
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

QString Engine::refreshStatistics(const QString&) const { return {}; }

QString Engine::refreshStatisticsAfterLoad(const QSqlDatabase&, const QString& table, qint64) const
{
    // Ignores the row count, so an engine that overrides only refreshStatistics() has its
    // statement run after every load.
    return refreshStatistics(table);
}

QString Engine::estimatedRows(const QString&) const { return {}; }

QList<Index> Engine::indexesBuiltAfterLoad(const QSqlDatabase&, const Table&, int) const { return {}; }

std::function<void()> Engine::beginLargeLoad(QSqlDatabase&) const { return {}; }

std::unique_ptr<BulkReader> Engine::bulkReader(const QSqlDatabase&, const QString&) const { return nullptr; }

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
    // Because of IF EXISTS in the default statement, an index that is already gone counts as
    // success.
    if (q.exec(dropIndex(t, i)))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}


} // namespace kz::data
