#pragma once
// Where a shop's database is: a data folder with one SQLite file (one desk),
// or a database on a PostgreSQL server (several counters). Read from the
// [Adatbazis] section of "Kazetor.ini"; a password is never stored there.

#include <QString>

namespace kz::data {

enum class Motor { SQLite, PostgreSQL };

// The database file of an SQLite data folder.
inline const QString kFajlNev = QStringLiteral("kazetor.db");

// How long a connection waits for another counter's write before it gives up
// with a message (the operator tries again; a window never freezes).
inline constexpr int kIrasVarakozasMs = 5000;

// How a connection holds the database while it is open: the desk programs
// share it; the maintenance tool needs it to itself.
enum class Zar { Megosztott, Kizarolagos };

struct Kapcsolat {
    Motor motor = Motor::SQLite;
    QString mappa;        // the data folder (SQLite: it holds the database file)
    QString kiszolgalo;   // PostgreSQL: host name, address or socket folder
    int port = 0;         // 0: the server's default
    QString adatbazis;    // database name
    QString felhasznalo;  // empty: the login name or what the service says
    QString szolgaltatas; // a service of libpq's service file
    QString jelszo;       // typed at start when the server asks; never written

    static Kapcsolat sqlite(const QString& mappa);
    bool pg() const { return motor == Motor::PostgreSQL; }
    // For messages: the database file, or server/database.
    QString leiras() const;
};

// The INI value of [Adatbazis] Motor and back; anything unknown is SQLite.
Motor motorNevbol(const QString& nev);
QString motorNev(Motor m);

} // namespace kz::data
