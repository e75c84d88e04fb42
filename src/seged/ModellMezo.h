#pragma once
// What the lists, the reports and the export do with a model: the field name
// behind a column, reading every row, and finding a row.

#include <QString>
#include <Qt>

class QAbstractItemModel;

namespace kz::seged {

// Header role carrying a column's field name (section data of a model).
constexpr int MezoNevSzerep = Qt::UserRole + 701;

// A column's field name: its header's MezoNevSzerep, or the SQL field name
// of a QSqlQueryModel behind it (also through a proxy that keeps the
// columns), or its display header.
QString modellMezoNev(const QAbstractItemModel* m, int oszlop);

// Every row fetched (searches, locates, prints and exports run over the
// whole list).
void mindBetolt(QAbstractItemModel* m);
// First row whose column holds exactly `ertek` (integer), -1 when none.
int sorErtekkel(QAbstractItemModel* m, int oszlop, qint64 ertek);
// First row whose column begins with `eleje`, case ignored; only when none
// does, the first that begins with it with the shared accents ignored too
// (so "Ár" finds Árpád before Arany). -1 when none. Every row begins with
// the empty text.
int sorKezdettel(QAbstractItemModel* m, int oszlop, const QString& eleje);

} // namespace kz::seged
