#include "seged/ModellMezo.h"

#include <QAbstractProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace kz::seged {

QString modellMezoNev(const QAbstractItemModel* m, int oszlop)
{
    const QVariant jelolt = m->headerData(oszlop, Qt::Horizontal, MezoNevSzerep);
    if (jelolt.isValid() && !jelolt.toString().isEmpty())
        return jelolt.toString();
    if (auto* sql = qobject_cast<const QSqlQueryModel*>(m)) {
        const QString n = sql->record().fieldName(oszlop);
        if (!n.isEmpty())
            return n;
    }
    if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
        // Proxies that only filter or sort keep the columns of their source.
        if (proxy->sourceModel() && proxy->sourceModel()->columnCount() == m->columnCount())
            return modellMezoNev(proxy->sourceModel(), oszlop);
    }
    return m->headerData(oszlop, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace kz::seged
