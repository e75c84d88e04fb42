#pragma once
// Restore from an archive ("Visszaállítás archívumból"): the database of a
// ZIP file made by the desk program's archive takes the place of the shop's
// database, once it proved whole and a database of this program (the
// schema's tables and columns, nothing foreign that runs) and no program has
// the shop's database open. The database it replaces stays beside it under a
// dated name; a restored file keeps the replaced one's mode and group.

#include "data/Kapcsolat.h"
#include "maint/Karbantartas.h"

#include <QString>

namespace kz::maint {

class Visszaallitas {
public:
    struct Eredmeny {
        bool kesz = false;
        QString elozo; // the copy of the replaced database; empty when there was none
    };

    // The database `k` names: a data folder's file, or a database on a
    // server (restored into a new database beside it, checked, and then
    // given its name; the replaced one stays on the server under a dated
    // name). `archiv`: the ZIP file.
    Visszaallitas(const data::Kapcsolat& k, const QString& archiv) : m_kapcsolat(k), m_archiv(archiv) {}
    // The SQLite database of the data folder `mappa` (no trailing separator).
    Visszaallitas(const QString& mappa, const QString& archiv)
        : Visszaallitas(data::Kapcsolat::sqlite(mappa), archiv)
    {
    }

    // Refusals and the outcome go to `v` as messages. Until the last step the
    // database in use is not touched; the last step puts the restored one in
    // its place.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

private:
    data::Kapcsolat m_kapcsolat;
    QString m_archiv;
};

} // namespace kz::maint
