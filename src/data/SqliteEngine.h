#pragma once
// The embedded engine: one SQLite file in the data folder, for a shop with
// one desk. The file is held with flock() beside SQLite's own locks, so the
// maintenance tool can tell that a program has it open.

#include "data/Engine.h"
#include "data/HunSqlite.h"

namespace kz::data {

class SqliteEngine final : public Engine {
public:
    Motor motor() const override { return Motor::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    bool inFolder() const override { return true; }
    QStringList files(const Kapcsolat& k) const override;
    Kapcsolat openedAs(const QSqlDatabase& db) const override { return Kapcsolat::sqlite(dataFolder(db)); }
    QString alreadyThere() const override { return QStringLiteral("A mappában már van adatbázis:"); }
    bool move(const Kapcsolat& from, const Kapcsolat& to, QString* hiba) const override;

    bool open(const Kapcsolat& k, const QString& nev, Zar zar, bool csakOlvas, QString* hiba) const override;
    void release(const QString& nev) const override;
    bool inUse(const Kapcsolat& k) const override;
    bool exists(const Kapcsolat& k) const override;
    bool createEmpty(const Kapcsolat& k, const QString& nev, QString* hiba) const override;
    void created(QSqlDatabase& db) const override;
    void discard(const Kapcsolat& k) const override;
    bool readOnly(const QSqlDatabase& db) const override;

    bool beginWrite(QSqlDatabase& db, QString* hiba, QString* jel = nullptr) const override;
    QString message(const QSqlError& e) const override;

    QString columnType(const Field& f) const override;
    QStringList columnNames(const QSqlDatabase& db, const QString& table) const override;
    QStringList indexNames(const QSqlDatabase& db, const QString& table) const override;
    bool lastSequence(const QSqlDatabase& db, const Table& t, qint64* value, QString* error) const override;
    bool continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue,
                          QString* error) const override;
    bool readCatalog(const QSqlDatabase& db, QString* error) const override;
    bool checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const override;
    bool lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const override;
    QString estimatedRows(const QString& table) const override;
    bool forgetIndex(QSqlDatabase& db, const Table& t, const Index& i, QString* error) const override;
    QString dataFolder(const QSqlDatabase& db) const override;
    QString backupName() const override { return kFajlNev; }
    bool backup(const QSqlDatabase& db, const QString& target, QString* error) const override;
    std::unique_ptr<Restoration> restoration(const Kapcsolat& k, const QString& stamp) const override;
    std::unique_ptr<BulkInserter> bulkInserter(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                                               const QString& sor, int sorok) const override;
    // The name-ordered indexes, whose every comparison goes through the
    // Hungarian collation, when the load is large beside the table: sorting
    // once costs less than placing row after row. Readers on other
    // connections keep their snapshot meanwhile.
    QList<Index> indexesBuiltAfterLoad(const QSqlDatabase& db, const Table& t, int rows) const override;
    std::function<void()> beginLargeLoad(QSqlDatabase& db) const override;
    std::unique_ptr<BulkReader> bulkReader(const QSqlDatabase& db, const QString& sql) const override;
    bool groupsReads() const override { return true; }
    bool foreignCode(const QSqlDatabase& db, QList<CodeObject>* found, QString* error) const override;

    // Adds and opens the connection `nev` on the SQLite file `fajl` itself,
    // without the data folder's lock: for a file being built or checked
    // before it takes a folder's place.
    static bool openFile(const QString& fajl, const QString& nev, bool csakOlvas, QString* hiba);

    // Name of the collation that gives Hungarian name order.
    static constexpr const char* kNameCollation = hun::kSqliteCollation;
    // Loads smaller than this keep their indexes up to date row by row.
    static constexpr int kKesobbiIndexSorok = 1000;
    // Page cache of a connection while it loads many rows, in KiB: the
    // batch's pages stay in memory until its commit instead of being written
    // to the log and read back, and the index build sorts in memory.
    static constexpr int kNagyBetoltesKiB = 64 * 1024;

    // A lock on one byte of the database file far past its pages and
    // SQLite's own lock bytes, owned by a file description of the connection
    // (OFD lock): the kernel lets go of it when the process ends.
    bool claimRental(QSqlDatabase& db, int key, bool* got, QString* error) const override;
    void releaseRental(QSqlDatabase& db, int key) const override;

    // Another connection's commit changes the file's data_version, which the
    // watcher reads at every look.
    std::unique_ptr<ValtozasFigyelo> watch() const override;

protected:
    QString columnDefinition(const Table& t, const Field& f) const override;

private:
    static bool prepareConnection(QSqlDatabase& db, bool csakOlvas, QString* error);
};

} // namespace kz::data
