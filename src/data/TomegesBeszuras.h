#pragma once
// Appending many rows fast: one prepared INSERT that carries several rows
// per statement, its values bound straight to the engine. QSqlQuery spends
// more per bound value than the engine spends storing the row, which
// matters when a whole stock list is loaded at once.

#include "data/Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

namespace kz::data {

// What an engine does for TomegesBeszuras (Engine::bulkInserter makes it).
// Values are numbered across the statement: row * values per row + value.
class BulkInserter {
public:
    virtual ~BulkInserter() = default;
    virtual bool ok() const = 0;
    virtual const QString& hiba() const = 0;
    virtual void egesz(int hely, qint64 v) = 0;
    virtual void valos(int hely, double v) = 0;
    virtual void szoveg(int hely, QStringView v) = 0;
    virtual bool vegrehajt() = 0;
    virtual bool tranzakcioban() const = 0;
};

class TomegesBeszuras {
public:
    // "INSERT INTO <tabla> (<oszlopok>) VALUES (<sor>), (<sor>), ..." with
    // `sorok` copies of `sor`. `sor` is the values of one row: a "?" for every
    // value the caller binds, in order, and constants for the rest.
    TomegesBeszuras(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                    const QString& sor, int sorok);
    ~TomegesBeszuras();
    TomegesBeszuras(const TomegesBeszuras&) = delete;
    TomegesBeszuras& operator=(const TomegesBeszuras&) = delete;

    bool ok() const { return m_iro->ok(); }
    // The engine's message of the last failure.
    const QString& hiba() const { return m_iro->hiba(); }
    int sorok() const { return m_sorok; }

    // The `ertek`-th "?" (from 0) of row `sor` (from 0) of the statement.
    void egesz(int sor, int ertek, qint64 v) { m_iro->egesz(hely(sor, ertek), v); }
    void valos(int sor, int ertek, double v) { m_iro->valos(hely(sor, ertek), v); }
    // An empty text is stored as null.
    void szoveg(int sor, int ertek, QStringView v) { m_iro->szoveg(hely(sor, ertek), v); }

    // Stores the statement's rows; on failure none of them is stored (the
    // rest of the transaction stays) and hiba() tells why.
    bool vegrehajt() { return m_iro->vegrehajt(); }
    // False when the engine has undone the whole transaction after a failure.
    bool tranzakcioban() const { return m_iro->tranzakcioban(); }

    // The statement's text with `sorok` copies of `sor`, each "?" written
    // as `jel` gives it (from 1, across the statement).
    static QString sql(const QString& tabla, const QStringList& oszlopok, const QString& sor, int sorok,
                       QString (*jel)(int));
    // Rows per statement the engine of `db` stores best.
    static int sorokEgyszerre(const QSqlDatabase& db);

private:
    int hely(int sor, int ertek) const { return sor * m_ertekek + ertek; }

    std::unique_ptr<BulkInserter> m_iro;
    int m_sorok = 0;
    int m_ertekek = 0;
};

// The working memory of a load of many rows (Engine::beginLargeLoad) for as
// long as this lives; the former setting is back when it is gone.
class NagyBetoltes {
public:
    explicit NagyBetoltes(QSqlDatabase db);
    ~NagyBetoltes();
    NagyBetoltes(const NagyBetoltes&) = delete;
    NagyBetoltes& operator=(const NagyBetoltes&) = delete;

private:
    std::function<void()> m_vissza;
};

// The indexes a load of many rows into a table builds once after the rows
// (Engine::indexesBuiltAfterLoad), dropped when this is made: in the load's
// transaction, so that what it leaves is all or nothing.
class KesobbiIndexek {
public:
    KesobbiIndexek(const QSqlDatabase& db, const QString& tabla, int sorok);
    KesobbiIndexek(const KesobbiIndexek&) = delete;
    KesobbiIndexek& operator=(const KesobbiIndexek&) = delete;

    // Makes the dropped indexes again, before the transaction commits; when
    // it fails (hiba() tells why) the transaction must be undone.
    bool epit();
    const QString& hiba() const { return m_hiba; }

private:
    QSqlDatabase m_db;
    QString m_tabla;
    QList<Index> m_indexek;
    QString m_hiba;
};

} // namespace kz::data
