#pragma once
// Moving a shop from its SQLite data folder to a PostgreSQL database, when
// it outgrows one desk: every table copied in one transaction, keys and
// their counters continued, each table's row count compared before the
// commit. The source is only read, and held for the tool alone meanwhile so
// nothing is written to it during the copy; a failed move leaves the target
// as it was (a database made for the move is removed again).

#include "data/Kapcsolat.h"
#include "maint/Karbantartas.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kz::maint {

class Athelyezes {
public:
    struct Eredmeny {
        bool ok = false;
        QString hiba;                          // why nothing was moved
        QList<QPair<QString, qint64>> tablak;  // rows copied per table
    };

    Athelyezes(const QString& forrasMappa, const data::Kapcsolat& cel) : m_forras(forrasMappa), m_cel(cel) {}

    // One step per table; the outcome goes to `v` as a message too.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

private:
    QString m_forras;
    data::Kapcsolat m_cel;
};

} // namespace kz::maint
