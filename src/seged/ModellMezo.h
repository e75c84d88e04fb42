#pragma once
// The field name behind a column of a model, for the reports and the export.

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

} // namespace kz::seged
