#pragma once
// What the desk's printed lists (the cash report and the history) share:
// the page head with the title and the shop owner, the page foot, and the
// reading of their query.

#include "reports/Jelentes.h"

#include <QSqlQuery>
#include <QString>

namespace kz::rental {

// The page head, 30.1 mm high: the title in bold 16 point at the left and the
// owner (bold name, town, address, phone in 10 point, right-aligned) at the
// right, each block between two rules, a 2-pixel silver rule under the band.
// The caller adds its column headings at listaFejOszlopY().
reports::Sav listaFej(const QString& cim, const QString& betuCsalad, double szelesseg);
constexpr double listaFejOszlopY() { return 23.8; }
constexpr double listaFejCimSzelesseg() { return 55.9; }

// The page foot, 14.6 mm high, ruled above in silver: "Kazetor" and the
// moment of printing, the report title, the page, the maker's address and
// the report's identifier, in Courier New 8 point.
reports::Sav listaLab(const QString& jelentesCim, const QString& azonosito, double szelesseg);

// The rows of an executed query for a report; false with the reason when
// the query failed (`hiba` holds its error text then).
bool jelentesAdat(QSqlQuery& q, const QString& lekerdezesHiba, reports::TablaAdat& cel, QString* hiba);

} // namespace kz::rental
