#pragma once
// What both export writers (delimited text and workbook) need of a model's
// field: its kind by the schema's name, and its stored value.

#include "data/Schema.h"

#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace kz::csv {

// The kind a field name has in the schema (date, time or anything else).
data::FieldType mezoTipus(const QString& mezo);

// The value of a cell as stored (its edit role), else as shown.
QVariant mezoErtek(QAbstractItemModel* m, int sor, int oszlop);

} // namespace kz::csv
