#pragma once
// Everything that differs between database engines lives behind this class:
// how a column is declared, how indexes are made and dropped, what a fresh
// connection needs (functions, collation). One subclass per Qt SQL driver;
// the rest of the program speaks plain SQL over the connection.

#include "data/HunSqlite.h"
#include "data/Schema.h"

#include <QSqlDatabase>
#include <QStringList>

namespace kz::data {

class Engine {
public:
    virtual ~Engine() = default;

    // The engine serving a connection, chosen by its driver name.
    static const Engine& of(const QSqlDatabase& db);

    virtual QString driverName() const = 0;

    // CREATE TABLE followed by the named secondary indexes.
    QStringList createTable(const Table& t) const;
    virtual QString createIndex(const Table& t, const Index& i) const;
    virtual QString dropIndex(const Table& t, const Index& i) const;
    virtual QString addColumn(const Table& t, const Field& f) const;
    virtual QString columnType(const Field& f) const = 0;

    // Column names of a table as the database has them (empty when missing).
    virtual QStringList columnNames(const QSqlDatabase& db, const QString& table) const = 0;
    // Index names of a table as the database has them.
    virtual QStringList indexNames(const QSqlDatabase& db, const QString& table) const = 0;

    // Makes the next autoincrement value of `t` follow `lastValue`.
    virtual bool continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                                  QString* error) const = 0;

    // Run once on every new connection: registered functions, collation, pragmas.
    virtual bool prepareConnection(QSqlDatabase& db, QString* error) const = 0;
    // A first read of the database's own catalogue. An engine may open any
    // file; one that is no database of it fails here.
    virtual bool readCatalog(const QSqlDatabase& db, QString* error) const = 0;

    // Maintenance. Rebuilds every index of `t`, the primary key's included.
    virtual QString rebuildIndexes(const Table& t) const;
    // The engine's own consistency check: the problems it reports, empty
    // when the database is sound. False when the check itself cannot run.
    virtual bool checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const;
    // Rewrites the database compactly; runs outside any transaction.
    virtual QString compact() const;
    // Keeps the database for this connection alone until it is closed,
    // waiting at most `waitMs` for other connections to let go. `busy` tells
    // a database held by another connection from one that cannot be used.
    virtual bool lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const;
    // Drops an index without reading it, for an index whose own storage is
    // damaged; what it occupied is given back by compact().
    virtual bool forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const;
    // A consistent copy of the whole database in the file `target` (created
    // or replaced), taken while the connection and other programs keep
    // working; what they commit meanwhile is either all in it or not at all.
    virtual bool backup(const QSqlDatabase& db, const QString& target, QString* error) const;

protected:
    virtual QString columnDefinition(const Table& t, const Field& f) const;
};

class SqliteEngine final : public Engine {
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString columnType(const Field& f) const override;
    QString createIndex(const Table& t, const Index& i) const override;
    QStringList columnNames(const QSqlDatabase& db, const QString& table) const override;
    QStringList indexNames(const QSqlDatabase& db, const QString& table) const override;
    bool continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                          QString* error) const override;
    bool prepareConnection(QSqlDatabase& db, QString* error) const override;
    bool readCatalog(const QSqlDatabase& db, QString* error) const override;
    bool checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const override;
    bool lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const override;
    bool forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const override;
    bool backup(const QSqlDatabase& db, const QString& target, QString* error) const override;

    // Name of the collation that gives Hungarian name order.
    static constexpr const char* kNameCollation = hun::kSqliteCollation;

protected:
    QString columnDefinition(const Table& t, const Field& f) const override;
};

} // namespace kz::data
