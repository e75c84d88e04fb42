#pragma once
// Appending many rows fast: one prepared INSERT that carries several rows
// per statement, its values bound straight to the engine. QSqlQuery spends
// more per bound value than the engine spends storing the row, which
// matters when a whole stock list is loaded at once.

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace kz::data {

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

    bool ok() const { return m_st != nullptr || m_pgKesz; }
    // The engine's message of the last failure.
    const QString& hiba() const { return m_hiba; }
    int sorok() const { return m_sorok; }

    // The `ertek`-th "?" (from 0) of row `sor` (from 0) of the statement.
    void egesz(int sor, int ertek, qint64 v);
    void valos(int sor, int ertek, double v);
    // An empty text is stored as null.
    void szoveg(int sor, int ertek, QStringView v);

    // Stores the statement's rows; on failure none of them is stored (the
    // rest of the transaction stays) and hiba() tells why.
    bool vegrehajt();
    // False when the engine has undone the whole transaction after a failure.
    bool tranzakcioban() const;

private:
    int hely(int sor, int ertek) const { return sor * m_ertekek + ertek + 1; }
    bool pgVegrehajt();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    // PostgreSQL: the prepared statement's name on the connection, and which
    // values are null; the texts are in m_szovegek.
    pg_conn* m_pg = nullptr;
    QByteArray m_pgNev;
    std::vector<char> m_null;
    bool m_pgKesz = false;
    int m_sorok = 0;
    int m_ertekek = 0;
    QString m_hiba;
    // The bound texts in the engine's own encoding, one buffer per value
    // kept from statement to statement, so binding allocates nothing.
    std::vector<QByteArray> m_szovegek;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace kz::data
