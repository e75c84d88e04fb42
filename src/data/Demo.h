#pragma once
// A small shop's worth of sample data: items, customers, rentals, history
// and cash book, the same on every run for the same day.

#include <QDate>
#include <QString>

namespace kz::data {

// Creates a new database in `mappa` (never touching an existing one) and
// fills it as a shop would look on `ma`. The user "rendszergazda" gets
// `adminJelszo`; with `belepes` the desk asks for a login at start.
bool demoLetrehoz(const QString& mappa, const QString& adminJelszo, const QDate& ma, QString* hiba,
                  bool belepes = false);

} // namespace kz::data
