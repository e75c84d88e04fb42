#pragma once
// Restore from an archive ("Visszaállítás archívumból"): the database of a
// ZIP file made by the desk program's archive takes the place of the data
// folder's database, once it proved whole and a database of this program
// (the schema's tables and columns, nothing foreign that runs) and no program
// has the folder's database open. The database it replaces stays beside it
// under a dated name; the restored file keeps its mode and group.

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

    // `mappa`: the data folder, without a trailing separator; `archiv`: the ZIP file.
    Visszaallitas(const QString& mappa, const QString& archiv) : m_mappa(mappa), m_archiv(archiv) {}
    // A database on a server: the archive's copy is restored into a new
    // database beside it, checked, and then takes its name; the replaced one
    // stays on the server under a dated name (`elozo`).
    Visszaallitas(const data::Kapcsolat& k, const QString& archiv)
        : m_mappa(k.mappa), m_archiv(archiv), m_kapcsolat(k) {}

    // Refusals and the outcome go to `v` as messages. Until the last step the
    // folder's database is not touched; the last step is one rename.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

private:
    Eredmeny kiszolgalon(const Visszajelzes& v) const;

    QString m_mappa;
    QString m_archiv;
    data::Kapcsolat m_kapcsolat;
};

} // namespace kz::maint
