#pragma once
// Index rebuild ("Karbantartás"): every table's named indexes dropped and
// made again in the order of the schema, its primary index rebuilt, then
// the whole file compacted and checked, with the database held for the
// tool alone.

#include "data/Kapcsolat.h"
#include "maint/Karbantartas.h"

#include <QString>
#include <QStringList>

namespace kz::maint {

class IndexUjraepites {
public:
    struct Eredmeny {
        bool megnyitva = false;  // the database could be had for the tool
        QStringList hibasTablak; // tables whose indexes could not be made
        QString tomoritesHiba;   // empty when the compaction succeeded
        QStringList gondok;      // what the check still finds; empty: sound
        bool megszakitva = false; // stopped by the user between two tables
        bool kesz() const { return megnyitva && !megszakitva && hibasTablak.isEmpty() && gondok.isEmpty(); }
    };

    // `mappa`: the data folder, without a trailing separator.
    explicit IndexUjraepites(const QString& mappa) : m_kapcsolat(data::Kapcsolat::sqlite(mappa)) {}
    explicit IndexUjraepites(const data::Kapcsolat& k) : m_kapcsolat(k) {}

    // One step per table of the schema; each failure and the outcome go to
    // `v` as messages.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

private:
    data::Kapcsolat m_kapcsolat;
};

} // namespace kz::maint
