#pragma once
// A described table (TorzsLeiras) as an editable model. Changes are held
// back (manual submit) until rogzit() checks the pending row against the
// description and writes it; revertAll() throws away whatever is pending.

#include "masterdata/TorzsLeiras.h"
#include "seged/KulcsosModell.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>

namespace kz::masterdata {

class TorzsModell : public seged::KulcsosModell {
    Q_OBJECT
public:
    explicit TorzsModell(const TorzsLeiras& leiras, QObject* parent = nullptr);

    const TorzsLeiras& leiras() const { return m_leiras; }

    // Reads the whole table in the described order, with the look-up lists.
    bool nyit(QString* hiba);
    // Reads every row again (the list windows search and locate over all).
    bool select() override;

    // Key values of a row, and the row holding given key values (-1).
    QVariantList kulcs(int sor) const;
    int sorKulccsal(const QVariantList& kulcs) const;

    // Checks the pending row `sor` (new when `uj`), puts its values into
    // stored form and writes it. False with a text for the user; the row
    // then stays pending.
    bool rogzit(int sor, bool uj, QString* hiba);
    // Key of the row rogzit() wrote last (the database's key for a new row).
    QVariantList utolsoKulcs() const { return m_utolsoKulcs; }

    // Entries of a Lista field: key and name, in key order.
    QList<QPair<QVariant, QString>> lista(const QString& mezo) const { return m_listak.value(mezo); }

    // Checks one value against its field; the stored form in `ertek`.
    static QString ellenoriz(const TorzsMezo& m, QVariant& ertek);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

protected:
    QString orderByClause() const override;

private:
    const TorzsOszlop* oszlop(int section) const;
    bool listakBetolt(QString* hiba);

    TorzsLeiras m_leiras;
    QHash<QString, QList<QPair<QVariant, QString>>> m_listak;
    QHash<QString, QHash<QString, QString>> m_nevek; // field -> key text -> name
    QVariantList m_utolsoKulcs;
};

} // namespace kz::masterdata
