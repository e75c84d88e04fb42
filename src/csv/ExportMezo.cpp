#include "csv/ExportMezo.h"

#include <QAbstractItemModel>
#include <QHash>

namespace kz::csv {

data::FieldType mezoTipus(const QString& mezo)
{
    static const QHash<QString, data::FieldType> tipusok = [] {
        QHash<QString, data::FieldType> h;
        for (const data::Table& t : data::schema())
            for (const data::Field& f : t.fields)
                if (f.type == data::FieldType::Date || f.type == data::FieldType::Time)
                    h.insert(f.name.toLower(), f.type);
        return h;
    }();
    return tipusok.value(mezo.toLower(), data::FieldType::Alpha);
}

QVariant mezoErtek(QAbstractItemModel* m, int sor, int oszlop)
{
    const QModelIndex ix = m->index(sor, oszlop);
    QVariant v = m->data(ix, Qt::EditRole);
    if (!v.isValid())
        v = m->data(ix, Qt::DisplayRole);
    return v;
}

} // namespace kz::csv
