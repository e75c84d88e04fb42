#pragma once
// The shop's database, reached through the one program-wide connection
// named "Kazetor" (Database1 of the main window): one SQLite file in the data
// folder, or a PostgreSQL database (see Kapcsolat).

#include "data/Kapcsolat.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace kz::data {

inline const QString kKapcsolat = QStringLiteral("Kazetor");

// The database file of a data folder.
QString adatbazisFajl(const QString& mappa);

// The program's connection; invalid until megnyit() succeeded once. A
// connection to a server found lost is opened again here first (see
// Helyreallitas), so every command starts on a working one when it can.
QSqlDatabase db();

// (Re)opens the connection `nev` on the database `k`. A missing database is
// an error (nothing is created). Fails when the lock cannot be had: a shared
// one while maintenance runs, an exclusive one while any program has the
// database open.
bool megnyit(const Kapcsolat& k, QString* hiba, const QString& nev = kKapcsolat,
             Zar zar = Zar::Megosztott);
// The same for the SQLite database of the data folder `mappa`.
bool megnyit(const QString& mappa, QString* hiba, const QString& nev = kKapcsolat,
             Zar zar = Zar::Megosztott);
void bezar(const QString& nev = kKapcsolat);
// Opens the connection `nev` on the database `k` for reading alone, held
// shared as a desk holds it: the engine itself refuses every write on it
// (an SQLite file opened read-only; a server session whose transactions are
// read-only), so a program that only shows the shop's data cannot change it.
bool olvasasraMegnyit(const Kapcsolat& k, QString* hiba, const QString& nev);
// Opens the connection `nev` on the database the program's connection has
// open, held shared as a desk program holds it: a line of its own for a read
// that must not share the program's (see Engine::oneResultStreamPerConnection).
bool masodikKapcsolat(const QString& nev, QString* hiba);
// Opens the connection `nev` on the SQLite database file `fajl` itself (not
// a data folder, no lock of the folder taken): a file being built, or one
// checked before it replaces a folder's database. Close it with bezar().
bool fajlMegnyit(const QString& fajl, QString* hiba, const QString& nev, bool csakOlvas = false);
bool nyitva(const QString& nev = kKapcsolat);
// True when the server of `k` wants a password `k` does not give.
bool jelszoKell(const Kapcsolat& k);

// True when the open connection `nev` cannot write its database (a file this
// user may not write, a server user without the right to change rows).
bool csakOlvashato(const QString& nev = kKapcsolat);

// Tests: the next connections open read-only, as for a user without write
// permission on the file (root may write any file, whatever its mode).
void csakOlvasvaNyit(bool igen);

// True when some connection (of any process, this one included) has the
// database of `mappa` open.
bool hasznalatban(const QString& mappa);
bool hasznalatban(const Kapcsolat& k);

struct UjAdatbazis {
    QString tulajdonos = QStringLiteral("Videotéka");
    bool iranyitoszamok = true; // fill the starter postal code table
    bool belepes = false;       // the desk asks for a login at start (`vanbelep`)
};

// Creates the schema and the initial contents of the database `k` (an SQLite
// folder is created when missing, a PostgreSQL database on its server).
// Refuses a database that already holds tables. The user "rendszergazda"
// gets both rights and `adminJelszo` as password.
bool letrehoz(const Kapcsolat& k, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok = {});
bool letrehoz(const QString& mappa, const QString& adminJelszo, QString* hiba,
              const UjAdatbazis& opciok = {});

// One write transaction: begun at construction (taking the database's write
// lock at once, so whatever is read inside it — the largest number, the
// balance, whether an item is out — holds until the commit, whichever counter
// writes next), rolled back by the destructor unless commit() succeeded.
// A lock not given within a few seconds ends in a message, not a wait.
// A server connection found lost at the start is opened again first; one
// lost at the COMMIT is opened again and the server asked whether the
// transaction reached it, so commit() answers true exactly when it did.
class Tranzakcio {
public:
    explicit Tranzakcio(QSqlDatabase d = db());
    ~Tranzakcio();
    Tranzakcio(const Tranzakcio&) = delete;
    Tranzakcio& operator=(const Tranzakcio&) = delete;

    bool ok() const { return m_aktiv; }
    const QString& hiba() const { return m_hiba; }
    bool commit();

    // Tests: runs when the COMMIT has answered; returning false makes the
    // answer count as lost with the connection (the test ends the session
    // there), as when the server committed and the line broke before the
    // answer arrived.
    static std::function<bool(QSqlDatabase&)>& valaszHorog();

private:
    QSqlDatabase m_db;
    bool m_aktiv = false;
    QString m_hiba;
    QString m_jel;
};

} // namespace kz::data
