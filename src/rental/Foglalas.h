#pragma once
// Holds: a customer waits for a title (on one medium, or any). A copy of the
// title that comes back is set aside for the oldest waiting hold that it
// fits and kept for the shop's number of days; only that customer may rent
// it. The take-back and the rental call the *Tx functions inside their own
// write transaction, so two counters never set aside or rent one copy twice.

#include "data/Adatbazis.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace kz::rental {

// `allapot` of a hold.
namespace foglalasAllapot {
inline const QString kVar = QStringLiteral("V");        // waiting
inline const QString kFelretett = QStringLiteral("F");  // set aside: `video` holds the copy
inline const QString kTeljesult = QStringLiteral("T");  // rented to its customer
inline const QString kLemondva = QStringLiteral("L");   // cancelled
inline const QString kLejart = QStringLiteral("E");     // not picked up by the deadline
} // namespace foglalasAllapot

struct UjFoglalas {
    int ugyfel = 0;
    QString videoNev; // the register's title, as written there
    int tipus = 0;    // the medium; 0: any
    QString megjegyzes;
};

// A copy in the shop that a hold could take at once.
struct BentPeldany {
    int video = 0; // 0: none
    int azon = 0;
};

// Places a hold (dated now, by the session's operator) in one transaction.
// Refused when the customer already has an open (waiting or set-aside) hold
// on the same title and medium. `foglalasKulcs` gets the new hold's key;
// `bent` a copy fitting it that is in the shop now (not out, in no open
// rental, set aside for no one), so the window can offer felreteszMost().
bool foglal(const UjFoglalas& f, int* foglalasKulcs, BentPeldany* bent, QString* hiba,
            QSqlDatabase d = data::db());

// A hold just given a copy: what the operator is told and the shelf slip shows.
struct FelretettFoglalas {
    int foglalas = 0;
    int video = 0;
    int azon = 0;
    QString videoNev;
    int ugyfel = 0;
    QString ugyfelNev;
    QString telefon;
    QString mobil;
    QDate hatarido;
};

// Sets the copy `video` aside for the waiting hold `foglalasKulcs` now, with
// the deadline `napok` days from today; one transaction. Refused when the
// hold is no longer waiting or the copy is no longer free. `f` (when given)
// describes the hold for the operator and the shelf slip.
bool felreteszMost(int foglalasKulcs, int video, int napok, FelretettFoglalas* f, QString* hiba,
                   QSqlDatabase d = data::db());

// Cancels an open hold; its copy, if it had one, goes to the next waiting
// hold or back to the shelf (`felretett` gets the new assignment). One transaction.
bool lemond(int foglalasKulcs, int napok, QList<FelretettFoglalas>* felretett, QString* hiba,
            QSqlDatabase d = data::db());

// A set-aside hold that expired.
struct LejartFoglalas {
    int foglalas = 0;
    int video = 0;
    int azon = 0; // the copy's code
    QString videoNev;
    int ugyfel = 0;
    QString ugyfelNev;
    QDate hatarido;
};

// Runs the SELECT `sql` for `kulcsok` a bounded number at a time (every
// engine takes that many bound values to a statement): its "%1" stands for
// their placeholders, and `utana` is bound after them. `sor` gets each row.
bool kulcsonkent(QSqlDatabase& d, const QList<int>& kulcsok, const QString& sql, const QVariantList& utana,
                 const std::function<void(const QSqlQuery&)>& sor, QString* hiba);

// The copies among `videok` a hold may concern: the copy is set aside, or
// its title has an open hold (waiting or set aside). Rental and take-back
// look at holds copy by copy only for these, so a list of copies nobody
// holds costs one read, not several a copy. Holds only close while they
// work, so the set taken once stays a superset.
bool foglalasEsetek(QSqlDatabase& d, const QList<int>& videok, QSet<int>* esetek, QString* hiba);

// Inside the caller's write transaction: the copy `video`, just back in the
// shop, goes to the oldest waiting hold its title and medium fit (a hold for
// any medium fits every medium). `talalt` tells whether one took it; then
// `f` describes it, with the deadline `napok` days after `most`'s day.
bool visszavettFelreteszTx(QSqlDatabase& d, int video, const QDateTime& most, int napok, bool* talalt,
                           FelretettFoglalas* f, QString* hiba);

// Inside the caller's write transaction: the set-aside holds whose deadline
// is before `ma` expire (only the one on the copy `video` when it is not 0);
// each copy goes to the next waiting hold (into `felretett`) or back to the
// shelf. The deadline day itself still belongs to the customer.
bool lejartakTx(QSqlDatabase& d, const QDateTime& most, int napok, int video, QList<LejartFoglalas>* lejart,
                QList<FelretettFoglalas>* felretett, QString* hiba);

// The same as a command, in its own transaction, for all holds.
bool lejartak(int napok, QList<LejartFoglalas>* lejart, QList<FelretettFoglalas>* felretett, QString* hiba,
              QSqlDatabase d = data::db());

// Inside the caller's write transaction, when the copy `video` is put into
// a rental of `ugyfel`: a copy set aside for another customer is refused,
// with a message naming that customer and the deadline (an expired hold is
// let go first).
bool kiadasEllenorizTx(QSqlDatabase& d, int video, int ugyfel, const QDateTime& most, int napok, QString* hiba);

// Inside the rental's accepting transaction: the hold the copy was set aside
// for, or else the oldest waiting hold of `ugyfel` the copy fits, is
// fulfilled, closed at `most`.
bool kiadasTeljesitTx(QSqlDatabase& d, int video, int ugyfel, const QDateTime& most, QString* hiba);

} // namespace kz::rental
