#pragma once
// The cash book's running balance and the appending of cash rows. Every
// writer of `cassa` goes through here, inside its own transaction, so the
// balance read and the row appended cannot interleave with another writer.

#include "data/Adatbazis.h"

#include <QSqlDatabase>
#include <QString>

namespace kz::rental {

// The failure path of the writers: the reason into `hiba` (when given), false.
bool hibaval(QString* hiba, const QString& szoveg);
// The same for a failed statement: a Hungarian lead, then the engine's text.
bool irasHibaval(QString* hiba, const QString& motorSzoveg);
bool olvasasHibaval(QString* hiba, const QString& motorSzoveg);

// The cash in hand: `penzvan` of the last row in key order (0 when the book
// is empty or that value is empty). A failed read gives 0 with `ok` false
// and the reason in `hiba`.
double penzKeszlet(const QSqlDatabase& d = data::db(), bool* ok = nullptr, QString* hiba = nullptr);

// Appends one row dated today with `penzvan` = balance + `osszeg`. An
// `ugyfel` of 0 stays empty; `idoszakkal` writes today's "yyyymm". Must run
// inside the caller's transaction. The new balance goes to `ujKeszlet`.
// Refused, with nothing written, when the balance cannot be read.
bool penztarSor(QSqlDatabase d, const QString& cassatip, double osszeg, int ugyfel, bool idoszakkal,
                QString* hiba, double* ujKeszlet = nullptr);

// An entry booked by hand: `szorzo` × `osszeg` of the chosen type, no
// customer and no accounting month; one transaction.
bool kezziKonyveles(const QString& cassatip, int szorzo, double osszeg, QString* hiba,
                    QSqlDatabase d = data::db());

} // namespace kz::rental
