#pragma once
// Version upgrade ("Verzióváltás"): the two fields the older structure
// lacks, `fiztip.ora` and `beallit.elorefizet`, added with their starting
// values, each table on its own, with the database held for the tool alone.
// A field already there is left as it is, so a second run changes nothing.

#include "data/Kapcsolat.h"
#include "maint/Karbantartas.h"

#include <QString>
#include <QStringList>

namespace kz::maint {

class Verziovaltas {
public:
    struct Eredmeny {
        bool megnyitva = false;  // the database could be had for the tool
        QStringList hozzaadva;   // fields this run added ("fiztip.ora")
        QStringList hibasTablak; // tables left in the older structure
        bool kesz() const { return megnyitva && hibasTablak.isEmpty(); }
    };

    // `mappa`: the data folder, without a trailing separator.
    explicit Verziovaltas(const QString& mappa) : m_kapcsolat(data::Kapcsolat::sqlite(mappa)) {}
    explicit Verziovaltas(const data::Kapcsolat& k) : m_kapcsolat(k) {}

    // One step per field; each failure and the outcome go to `v` as messages.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

    // The fields and tables an older database may lack, which a run adds
    // ("fiztip.ora", "foglalas").
    static QStringList potoltMezok();

private:
    data::Kapcsolat m_kapcsolat;
};

} // namespace kz::maint
