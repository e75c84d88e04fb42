/*
 * Finds the field a column stands for and the row that holds a value, through the generic Qt model
 * interface. The name lookup goes from the most explicit source to the least. Both searches call
 * mindBetolt() first, since a lazily filled model counts only the rows fetched so far, and both
 * compare Qt::EditRole, the value meant for editing.
 */
#include "seged/ModellMezo.h"

#include "data/HunRend.h"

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
    // The call repeats on the source, so a chain of proxies is followed down to a model that knows
    // the name.
    if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
        // Proxies that only filter or sort keep the columns of their source.
        if (proxy->sourceModel() && proxy->sourceModel()->columnCount() == m->columnCount())
            return modellMezoNev(proxy->sourceModel(), oszlop);
    }
    return m->headerData(oszlop, Qt::Horizontal, Qt::DisplayRole).toString();
}

void mindBetolt(QAbstractItemModel* m)
{
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}

int sorErtekkel(QAbstractItemModel* m, int oszlop, qint64 ertek)
{
    mindBetolt(m);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QVariant v = m->data(m->index(r, oszlop), Qt::EditRole);
        // A null converts to 0, so without this test a search for 0 would stop at an empty cell.
        if (!v.isNull() && v.toLongLong() == ertek)
            return r;
    }
    return -1;
}

int sorKezdettel(QAbstractItemModel* m, int oszlop, const QString& eleje)
{
    // Tested before mindBetolt(), so a bad column costs no fetching.
    if (oszlop < 0 || oszlop >= m->columnCount())
        return -1;
    mindBetolt(m);
    auto nev = [&](int r) { return m->data(m->index(r, oszlop), Qt::EditRole).toString(); };
    // Accents typed are meant: the plain letter stands in only when no
    // name carries them.
    for (int r = 0; r < m->rowCount(); ++r)
        if (nev(r).startsWith(eleje, Qt::CaseInsensitive))
            return r;
    for (int r = 0; r < m->rowCount(); ++r)
        if (data::hun::startsWith(nev(r), eleje))
            return r;
    return -1;
}

} // namespace kz::seged
