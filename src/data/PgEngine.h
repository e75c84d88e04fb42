#pragma once
// The server engine: a PostgreSQL database shared by several counters.
// Writes are serialised by one advisory lock taken at the start of every
// write transaction, so what a transaction reads before it writes (largest
// number, balance, whether an item is out) holds until it commits; readers
// never wait. Each program holds a shared advisory lock while connected,
// which the maintenance tool's exclusive one excludes.

#include "data/Engine.h"

namespace kz::data {

class PgEngine final : public Engine {
public:
    Motor motor() const override { return Motor::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    bool inFolder() const override { return false; }
    Kapcsolat openedAs(const QSqlDatabase& db) const override { return descriptor(db); }
    QString alreadyThere() const override { return QStringLiteral("A kiszolgálón már van Kazetor adatbázis:"); }
    // Renames the database on its server; no session may be on it.
    bool move(const Kapcsolat& from, const Kapcsolat& to, QString* hiba) const override
    {
        return renameDatabase(from, from.adatbazis, to.adatbazis, hiba);
    }

    bool open(const Kapcsolat& k, const QString& nev, Zar zar, bool csakOlvas, QString* hiba) const override;
    void release(const QString& nev) const override;
    bool inUse(const Kapcsolat& k) const override;
    bool exists(const Kapcsolat& k) const override;
    bool createEmpty(const Kapcsolat& k, const QString& nev, QString* hiba) const override;
    void discard(const Kapcsolat& k) const override;
    bool readOnly(const QSqlDatabase& db) const override;
    bool needsPassword(const QString& hiba) const override;
    bool passwordMissing(const Kapcsolat& k, QString* hiba) const override;

    bool beginWrite(QSqlDatabase& db, QString* hiba, QString* jel = nullptr) const override;
    // LIKE is case-sensitive on the server; ILIKE folds case by the
    // database's ICU locale, accents kept apart as the embedded engine does.
    QString likeNoCase() const override { return QStringLiteral("ILIKE"); }
    bool oneResultStreamPerConnection() const override { return true; }
    QString message(const QSqlError& e) const override;
    bool connectionLost(const QSqlDatabase& db) const override;
    bool lostConnectionError(const QSqlError& e) const override;
    bool reopen(QSqlDatabase& db, QString* hiba) const override;
    bool committed(const QSqlDatabase& db, const QString& jel, bool* igen, QString* hiba) const override;

    QStringList createTable(const Table& t) const override;
    QString createIndex(const Table& t, const Index& i) const override;
    QString columnType(const Field& f) const override;
    QStringList columnNames(const QSqlDatabase& db, const QString& table) const override;
    QStringList indexNames(const QSqlDatabase& db, const QString& table) const override;
    bool lastSequence(const QSqlDatabase& db, const Table& t, qint64* value, QString* error) const override;
    bool continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                          QString* error) const override;
    bool readCatalog(const QSqlDatabase& db, QString* error) const override;

    QString rebuildIndexes(const Table& t) const override;
    bool checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const override;
    QString compact() const override;
    // A table filled at once keeps "no rows" statistics until autovacuum
    // gets to it; meanwhile a search by code reads the whole table.
    QString refreshStatistics(const QString& table) const override { return QStringLiteral("ANALYZE ") + table; }
    QString refreshStatisticsAfterLoad(const QSqlDatabase& db, const QString& table, qint64 rows) const override;
    QString estimatedRows(const QString& table) const override;
    bool lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const override;

    QString dataFolder(const QSqlDatabase& db) const override { return descriptor(db).mappa; }
    QString backupName() const override { return QStringLiteral("kazetor.pgdump"); }
    bool backup(const QSqlDatabase& db, const QString& target, QString* error) const override;
    bool foreignCode(const QSqlDatabase& db, QList<CodeObject>* found, QString* error) const override;
    // The archive's copy is restored into a new database beside the one in
    // use, checked, and then takes its name; the replaced one stays on the
    // server under a dated name.
    std::unique_ptr<Restoration> restoration(const Kapcsolat& k, const QString& stamp) const override;
    // Loads a backup() file into the empty database `k` (one transaction).
    bool restore(const Kapcsolat& k, const QString& source, QString* error) const;
    // Rows bound as text to a statement prepared on the server.
    std::unique_ptr<BulkInserter> bulkInserter(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                                               const QString& sor, int sorok) const override;
    // COPY (SELECT ...) TO STDOUT, read in its text form: the server sends
    // the rows without a result per row.
    std::unique_ptr<BulkReader> bulkReader(const QSqlDatabase& db, const QString& sql) const override;
    // A COPY of many rows: its round trips shared by thousands.
    int bulkRows() const override { return 2500; }
    // Renames the database `regi` of `k`'s server to `uj`; no session may be
    // on it.
    bool renameDatabase(const Kapcsolat& k, const QString& regi, const QString& uj, QString* error) const;

    // The ICU collation of the name columns: Hungarian order.
    static constexpr const char* kNameCollation = "hu-HU-x-icu";

    // The descriptor a connection was opened with (for pg_dump and the like).
    static Kapcsolat descriptor(const QSqlDatabase& db);
    // Adds (does not open) a Qt connection `nev` with the parameters of `k`.
    static QSqlDatabase addConnection(const Kapcsolat& k, const QString& nev);
    // True when `nev` is a database name this program makes and uses.
    static bool validName(const QString& nev);

    // A session advisory lock keyed on the rental number: the server lets go
    // of it when the session ends.
    bool claimRental(QSqlDatabase& db, int key, bool* got, QString* error) const override;
    void releaseRental(QSqlDatabase& db, int key) const override;

    // Commits are told on the channel kCsatorna (LISTEN/NOTIFY): a
    // notification is sent with the commit that carries it, never with one
    // rolled back.
    static constexpr const char* kCsatorna = "kazetor_valtozas";
    QString changeNotice() const override;
    std::unique_ptr<ValtozasFigyelo> watch() const override;
};

} // namespace kz::data
