#pragma once
// A counter on a database server outlives the server's restarts: when the
// program's connection is found lost, the next command opens it again as it
// was opened (server, password typed at start, hold on the database), the
// command that was cut off is refused, and the windows are told, so they
// read their rows again and the operator hears of it once.

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace kz::data {

// A statement cut off by a lost connection.
inline const QString kMegszakadt = QStringLiteral(
    "Megszakadt a kapcsolat az adatbázis-kiszolgálóval, ez a művelet nem rögzült. "
    "A program a következő műveletnél újra kapcsolódik.");
// A command tried while the server cannot be reached.
inline const QString kElerhetetlen = QStringLiteral(
    "Az adatbázis-kiszolgáló nem érhető el, semmi sem változott. "
    "Próbálja újra, amikor a kiszolgáló ismét elérhető.");

class Helyreallitas final : public QObject {
    Q_OBJECT
public:
    static Helyreallitas& egy();

    // Says helyreallt() from the event loop, after the command that ran
    // into the loss has ended (and said what became of it).
    void jelez(const QString& nev, const QString& megjegyzes);

signals:
    // The connection `nev` was lost and is open again; `megjegyzes` tells
    // what became of a COMMIT that was cut off (empty when none was).
    void helyreallt(const QString& nev, const QString& megjegyzes);
};

// True when the connection `d` can be used: it was not lost, or it was and
// has just been opened again. While the server stays away it is tried at
// most once a second; false then, with kElerhetetlen in `hiba`. A caller
// with more to say about the loss passes `jelezze` false and says it with
// Helyreallitas::jelez() itself.
bool kapcsolatRendben(QSqlDatabase& d, QString* hiba = nullptr, bool jelezze = true);
// True while `d` is lost and not yet open again.
bool kapcsolatElveszett(const QSqlDatabase& d);
// Kept by Tranzakcio: while a write transaction is open on `d`, a lost
// connection is not opened again under it, so the rest of that write can
// never run on a new line outside its transaction.
void irasbanJelol(const QSqlDatabase& d, bool irasban);
// True while a write transaction of Tranzakcio is open on `d`.
bool irasbanVan(const QSqlDatabase& d);

// The operator's text for a failed statement on `d`, one translation for
// every command: a lock not given in time and a lost connection in
// Hungarian, anything else in the engine's words; never empty.
QString hibaSzoveg(const QSqlError& e, const QSqlDatabase& d);
// The same for a statement on the program's connection.
QString hibaSzoveg(const QSqlError& e);

} // namespace kz::data
