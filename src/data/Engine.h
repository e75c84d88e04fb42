#pragma once
// Everything that differs between database engines lives behind this class:
// how a connection is opened from a descriptor and held, how a write
// transaction takes its lock, how a column is declared, how indexes are
// made, checked and rebuilt, how the database is copied. One subclass per
// Qt SQL driver; the rest of the program speaks plain SQL over the connection.

#include "data/Kapcsolat.h"
#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <memory>

namespace kz::data {

class ValtozasFigyelo;

class Engine {
public:
    virtual ~Engine() = default;

    // The engine serving a connection, chosen by its driver name.
    static const Engine& of(const QSqlDatabase& db);
    static const Engine& of(Motor m);

    virtual Motor motor() const = 0;
    virtual QString driverName() const = 0;

    // --- Connections -------------------------------------------------------
    // Adds and opens the Qt connection `nev` on the database `k` names, ready
    // for the program (functions, collation, waits), holding it as `zar` asks:
    // shared fails while maintenance has it; exclusive fails while any other
    // program has it. A missing database is an error: nothing is created.
    virtual bool open(const Kapcsolat& k, const QString& nev, Zar zar, bool csakOlvas,
                      QString* hiba) const = 0;
    // Gives back what open() holds beside the Qt connection (before it closes).
    virtual void release(const QString& nev) const;
    // True when some connection (of any process, this one included) has the
    // database open.
    virtual bool inUse(const Kapcsolat& k) const = 0;
    // True when `k` names an existing database of this program.
    virtual bool exists(const Kapcsolat& k) const = 0;
    // Makes an empty database for `k` and opens the connection `nev` on it
    // (no lock held). Refuses a database that already holds tables.
    virtual bool createEmpty(const Kapcsolat& k, const QString& nev, QString* hiba) const = 0;
    // Removes what a failed createEmpty() left (the connection is closed).
    virtual void discard(const Kapcsolat& k) const = 0;
    // True when the open connection cannot write the database.
    virtual bool readOnly(const QSqlDatabase& db) const = 0;
    // True when opening failed only because the server wants a password.
    virtual bool needsPassword(const QString& hiba) const;
    // True when a connection to `k` is refused only for want of a password
    // the descriptor does not give (`hiba` gets the server's words).
    virtual bool passwordMissing(const Kapcsolat& k, QString* hiba) const;

    // --- Transactions ------------------------------------------------------
    // Begins a write transaction holding the one write lock of the database,
    // so whatever is read inside it (largest number, balance, an item being
    // out) stays true until the commit. Waits kIrasVarakozasMs at most.
    // `jel` gets what committed() needs to tell, after a lost connection,
    // whether this transaction was committed (empty where that cannot happen).
    virtual bool beginWrite(QSqlDatabase& db, QString* hiba, QString* jel = nullptr) const = 0;
    // The text an operator is shown for a failed statement: a lock that was
    // not given in time said in Hungarian, anything else as the engine says it.
    virtual QString message(const QSqlError& e) const;

    // The operator that matches a LIKE pattern with case ignored for every
    // letter, accented ones included, accents kept apart: what the
    // program's searches mean by "begins with".
    virtual QString likeNoCase() const { return QStringLiteral("LIKE"); }
    // True when a forward-only query streams its rows and another statement
    // on the same connection breaks the stream off (a long read that lets
    // the event loop run between pieces must then fetch its rows at once).
    virtual bool oneResultStreamPerConnection() const { return false; }

    // --- Schema ------------------------------------------------------------
    // CREATE TABLE followed by the named secondary indexes and whatever the
    // engine needs to hand out keys.
    virtual QStringList createTable(const Table& t) const;
    virtual QString createIndex(const Table& t, const Index& i) const;
    virtual QString dropIndex(const Table& t, const Index& i) const;
    virtual QString addColumn(const Table& t, const Field& f) const;
    virtual QString columnType(const Field& f) const = 0;

    // Column names of a table as the database has them (empty when missing).
    virtual QStringList columnNames(const QSqlDatabase& db, const QString& table) const = 0;
    // Index names of a table as the database has them.
    virtual QStringList indexNames(const QSqlDatabase& db, const QString& table) const = 0;

    // The last autoincrement value `t` handed out (0 when none yet): the
    // largest key ever stored, deleted rows' included.
    virtual bool lastSequence(const QSqlDatabase& db, const Table& t, qint64* value, QString* error) const = 0;
    // Makes the next autoincrement value of `t` follow `lastValue`.
    virtual bool continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                                  QString* error) const = 0;

    // A first read of the database's own catalogue. An engine may open any
    // file; one that is no database of it fails here.
    virtual bool readCatalog(const QSqlDatabase& db, QString* error) const = 0;

    // --- Maintenance -------------------------------------------------------
    // Rebuilds every index of `t`, the primary key's included.
    virtual QString rebuildIndexes(const Table& t) const;
    // The engine's own consistency check: the problems it reports, empty
    // when the database is sound. False when the check itself cannot run.
    virtual bool checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const;
    // Rewrites the database compactly; runs outside any transaction.
    virtual QString compact() const;
    // Brings the planner's statistics of `table` up to date after many rows
    // were loaded at once, so the next searches use its indexes at once
    // (empty: the engine needs nothing).
    virtual QString refreshStatistics(const QString& table) const;
    // Keeps the database for this connection alone until it is closed,
    // waiting at most `waitMs` for other connections to let go. `busy` tells
    // a database held by another connection from one that cannot be used.
    virtual bool lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const;
    // Drops an index without reading it, for an index whose own storage is
    // damaged; what it occupied is given back by compact().
    virtual bool forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const;

    // --- Backup ------------------------------------------------------------
    // The folder of the files that go along with the database into an
    // archive: the data folder.
    virtual QString dataFolder(const QSqlDatabase& db) const = 0;
    // The archive member that holds the copy of the database.
    virtual QString backupName() const = 0;
    // A consistent copy of the whole database in the file `target` (created
    // or replaced), taken while the connection and other programs keep
    // working; what they commit meanwhile is either all in it or not at all.
    virtual bool backup(const QSqlDatabase& db, const QString& target, QString* error) const;

    // --- A lost connection --------------------------------------------------
    // True when the open connection can no longer reach its database (the
    // server restarted or stopped, the session was ended); answered from
    // what the connection already knows, without a round trip.
    virtual bool connectionLost(const QSqlDatabase& db) const;
    // True when a failed statement's error says the connection broke off.
    virtual bool lostConnectionError(const QSqlError& e) const;
    // Opens a lost connection again as open() opened it (the same database,
    // password, lock and session settings) on the same Qt connection, so
    // every copy of it works again. Queries made before are void.
    virtual bool reopen(QSqlDatabase& db, QString* hiba) const;
    // Whether the write transaction whose mark beginWrite() gave reached the
    // database: for a COMMIT whose answer was lost with the connection.
    // False when that cannot be told (`hiba` says why).
    virtual bool committed(const QSqlDatabase& db, const QString& jel, bool* igen, QString* hiba) const;

    // --- Code in the database ----------------------------------------------
    // Something in the database that runs of its own accord when rows are
    // read or written (a column default, a constraint: when they are stored).
    struct CodeObject {
        enum Kind { Trigger, View, Rule, Function, Constraint, Default };
        Kind kind;
        QString name;
        QString table; // the table it belongs to; empty for one of the database
    };
    // Every such object the engine's DDL for the schema (createTable) did not
    // make, an object of that name whose code differs included. False when
    // the catalogue cannot be read.
    virtual bool foreignCode(const QSqlDatabase& db, QList<CodeObject>* found, QString* error) const = 0;

    // --- Open rentals ------------------------------------------------------
    // Takes the claim `key` (the number of a rental a counter has open) for
    // the connection, without waiting: no other connection gets it until
    // releaseRental() or until this connection ends, however it ends (a
    // counter that crashed holds nothing). `got` is false when another
    // connection holds it. A connection takes a key once; the caller counts.
    virtual bool claimRental(QSqlDatabase& db, int key, bool* got, QString* error) const = 0;
    virtual void releaseRental(QSqlDatabase& db, int key) const = 0;

    // --- Changes made elsewhere --------------------------------------------
    // The statement a write runs so that other connections hear of it: in a
    // transaction just before its COMMIT (heard when, and only when, it
    // commits), after a write outside one. Empty where the engine sees other
    // connections' commits without being told.
    virtual QString changeNotice() const { return {}; }
    // A new watcher of what other connections commit to a connection's
    // database (see Valtozasok).
    virtual std::unique_ptr<ValtozasFigyelo> watch() const = 0;

protected:
    virtual QString columnDefinition(const Table& t, const Field& f) const;
};

} // namespace kz::data
