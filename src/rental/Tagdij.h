#pragma once
// Membership: the next customer code and the fee payment.

#include "data/Adatbazis.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace kz::rental {

// The next customer code: the largest plus 1 (1 for an empty table), over
// every customer, hidden ones included. 0 with the database's message in
// `hiba` when it cannot be read.
int kovetkezoUgyfelAzon(QString* hiba = nullptr, const QSqlDatabase& d = data::db());

// Months paid by a choice of the fee dialog: 6 for 1, 12 for 2, else 3.
int tagdijHonapok(int valasztas);

// Today plus the chosen months; a day the target month lacks becomes its
// last day.
QDate tagdijLejarat(const QDate& ma, int valasztas);

// Moves the customer's `dijfizetve` to today plus the chosen period and
// books the fee as a "T" row; one transaction.
bool tagdijFizet(int ugyfel, int valasztas, double osszeg, QString* hiba, QSqlDatabase d = data::db());

} // namespace kz::rental
