#pragma once
// Everything that differs between database engines lives behind this class:
// where the database is and its files, how it is made, opened, held, copied,
// restored and discarded, how a write takes its lock, how a column is
// declared, how indexes are kept, how many rows are loaded at once. One
// subclass per Qt SQL driver (of()); the rest of the program asks this class.

#include "data/Kapcsolat.h"
#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;

namespace kz::data {

class BulkInserter;
class BulkReader;
class ValtozasFigyelo;

class Engine {
public:
    virtual ~Engine() = default;

    // The engine serving a connection, chosen by its driver name.
    static const Engine& of(const QSqlDatabase& db);
    static const Engine& of(Motor m);
    static const Engine& of(const Kapcsolat& k) { return of(k.motor); }

    virtual Motor motor() const = 0;
    virtual QString driverName() const = 0;

    // --- Where the database is ---------------------------------------------
    // True when the database is a file of the data folder (the folder must
    // be there and hold it); false when it lives on a server, and the folder
    // holds only what goes along with it (archives).
    virtual bool inFolder() const = 0;
    // True when `k` names a data folder without its database: where the
    // first start makes a shop. Told without reaching any server.
    bool folderWithoutDatabase(const Kapcsolat& k) const { return inFolder() && !exists(k); }
    // The files of the database `k` names, the database's own first, then
    // what the engine keeps beside it (journals); empty on a server.
    virtual QStringList files(const Kapcsolat& k) const;
    // The descriptor of the database an open connection has.
    virtual Kapcsolat openedAs(const QSqlDatabase& db) const = 0;
    // The refusal of a new database where there already is one; the place
    // (Kapcsolat::leiras()) follows it on the next line.
    virtual QString alreadyThere() const = 0;
    // Moves the database `from` (no connection on it) to `to`, where there
    // is none.
    virtual bool move(const Kapcsolat& from, const Kapcsolat& to, QString* hiba) const = 0;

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
    // Called once a new database holds its tables and first rows.
    virtual void created(QSqlDatabase& db) const;
    // Removes what a failed createEmpty() left, every file of it (the
    // connection is closed).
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
    // The same after `rows` rows were loaded into `table` at once: the
    // statement when the load changed the table enough to mislead the
    // planner and the register's estimate, empty when it did not (the
    // engine's own upkeep then follows it soon enough).
    virtual QString refreshStatisticsAfterLoad(const QSqlDatabase& db, const QString& table, qint64 rows) const;
    // A query giving at once, without reading the table through, about how
    // many rows `table` has (NULL when the engine cannot tell); empty when
    // the engine has no such figure.
    virtual QString estimatedRows(const QString& table) const;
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

    // Putting an archive's copy (a backup() file) in the place of the
    // database, in steps, so that the database in use stays untouched until
    // the copy proved whole. What it made and did not put in place goes
    // when it is destroyed.
    class Restoration {
    public:
        // Why a step failed: the database for the copy could not be made;
        // the copy is damaged or not a database of this engine; the
        // restored file cannot take the replaced one's permissions; a program
        // has the database; the replaced database cannot be kept; the swap
        // failed; anything else (the engine's words alone).
        enum class Failure { NotMade, Damaged, Permissions, InUse, Previous, Replace, Other };
        virtual ~Restoration() = default;
        // The file the archive's copy is to be unpacked into, on the disk
        // load() takes it from; null when it cannot be made.
        virtual QFile* staging(QString* error) = 0;
        // Loads the unpacked copy as a database beside the one in use and
        // opens the connection `nev` on it for the checks; the caller
        // closes it (bezar) before replace().
        virtual bool load(const QString& nev, Failure* why, QString* error) = 0;
        // The loaded database, for messages.
        virtual QString description() const = 0;
        // Puts the loaded database in the place of the one in use, which
        // stays beside it: `previous` names it (a file, or a database of the
        // server), empty when there was none.
        virtual bool replace(QString* previous, Failure* why, QString* error) = 0;
        // The words that introduce `previous` in the closing message.
        virtual QString previousLabel() const = 0;
    };
    // A restore of the database `k` names; `stamp` (date and time) marks the
    // names of what it makes beside it.
    virtual std::unique_ptr<Restoration> restoration(const Kapcsolat& k, const QString& stamp) const = 0;

    // --- Loading many rows ---------------------------------------------------
    // The engine's own fast INSERT of many rows (see TomegesBeszuras, which
    // callers use): "INSERT INTO <tabla> (<oszlopok>) VALUES (<sor>), ..."
    // with `sorok` copies of `sor`, whose "?" marks are bound one by one.
    virtual std::unique_ptr<BulkInserter> bulkInserter(const QSqlDatabase& db, const QString& tabla,
                                                       const QStringList& oszlopok, const QString& sor,
                                                       int sorok) const = 0;
    // Rows one bulk insert carries: its own cost shared by many rows, yet few
    // to store again one by one when one of them is refused.
    virtual int bulkRows() const { return 64; }
    // The indexes of `t` that a load of `rows` more rows builds faster once
    // after the rows than row by row: the load drops them in its transaction
    // before the rows and makes them again before it commits (see
    // KesobbiIndexek). None where dropping an index would keep other
    // connections waiting.
    virtual QList<Index> indexesBuiltAfterLoad(const QSqlDatabase& db, const Table& t, int rows) const;
    // Gives the connection the working memory a load of many rows wants
    // (pages kept until the commit, the index build's sort held in memory)
    // and returns what restores the former setting; nothing where the engine
    // has no such setting of its own. See NagyBetoltes, which callers use.
    virtual std::function<void()> beginLargeLoad(QSqlDatabase& db) const;

    // --- Reads that make one answer ---------------------------------------
    // True where the few reads that make one answer (a page of the web
    // catalogue) are best run in one read transaction: on SQLite it takes
    // the file's locks once instead of for each statement, and the reads see
    // one state of the database. A server engine would pay two more round
    // trips a page for it; there each statement reads on its own.
    virtual bool groupsReads() const { return false; }

    // --- Reading many rows ---------------------------------------------------
    // The rows of the plain SELECT `sql` (no bound values) through the
    // engine's own bulk output, each value as a query on `db` would give it;
    // null where the engine has none or the statement cannot be read so (a
    // query reads it then). Where the engine keeps one result stream per
    // connection (oneResultStreamPerConnection), only for a connection of the
    // reader's own: it runs nothing else until the reader is gone.
    virtual std::unique_ptr<BulkReader> bulkReader(const QSqlDatabase& db, const QString& sql) const;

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
