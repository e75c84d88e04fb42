#pragma once
// The customer register's delete, apart from its window.

#include "data/Adatbazis.h"

#include <QSqlDatabase>
#include <QString>

namespace kz::rental {

// Deletes the customer `ugyfel` (the row itself: items, history and cash
// rows naming the customer stay). Refused while the customer has items out,
// with a message naming the customer and those items; one transaction.
bool ugyfelTorol(int ugyfel, QString* hiba, QSqlDatabase d = data::db());

} // namespace kz::rental
