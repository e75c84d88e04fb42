#pragma once
// The database of a data folder: one SQLite file, reached through the one
// program-wide connection named "Kazetor" (Database1 of the main window).

#include <QSqlDatabase>
#include <QString>

namespace kz::data {

inline const QString kKapcsolat = QStringLiteral("Kazetor");
inline const QString kFajlNev = QStringLiteral("kazetor.db");

// The database file of a data folder.
QString adatbazisFajl(const QString& mappa);

// The program's connection; invalid until megnyit() succeeded once.
QSqlDatabase db();

// How a connection marks the database file while it is open: the desk
// program shares it; the maintenance tool needs it to itself.
enum class Zar { Megosztott, Kizarolagos };

// (Re)opens the connection `nev` on the database of `mappa`. A folder without
// a database file is an error (nothing is created). Fails when the lock
// cannot be had: a shared one while maintenance runs, an exclusive one while
// any program has the database open.
bool megnyit(const QString& mappa, QString* hiba, const QString& nev = kKapcsolat,
             Zar zar = Zar::Megosztott);
void bezar(const QString& nev = kKapcsolat);
bool nyitva(const QString& nev = kKapcsolat);

// True when the open connection `nev` cannot write its database: SQLite
// opens a file this user may not write read-only, and says so.
bool csakOlvashato(const QString& nev = kKapcsolat);

// Tests: the next connections open read-only, as for a user without write
// permission on the file (root may write any file, whatever its mode).
void csakOlvasvaNyit(bool igen);

// True when some connection (of any process, this one included) has the
// database of `mappa` open.
bool hasznalatban(const QString& mappa);

struct UjAdatbazis {
    QString tulajdonos = QStringLiteral("Videotéka");
    bool iranyitoszamok = true; // fill the starter postal code table
};

// Creates the schema and the initial contents in `mappa` (created when
// missing). Refuses a folder that already holds a database. The user
// "rendszergazda" gets both rights and `adminJelszo` as password.
bool letrehoz(const QString& mappa, const QString& adminJelszo, QString* hiba,
              const UjAdatbazis& opciok = {});

// One write transaction: begun at construction (taking the write lock at
// once, so a read-then-append inside it cannot interleave with another
// program), rolled back by the destructor unless commit() succeeded.
class Tranzakcio {
public:
    explicit Tranzakcio(QSqlDatabase d = db());
    ~Tranzakcio();
    Tranzakcio(const Tranzakcio&) = delete;
    Tranzakcio& operator=(const Tranzakcio&) = delete;

    bool ok() const { return m_aktiv; }
    const QString& hiba() const { return m_hiba; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_aktiv = false;
    QString m_hiba;
};

} // namespace kz::data
