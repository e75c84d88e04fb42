#pragma once
// Restore from an archive ("Visszaállítás archívumból"): the database of a
// ZIP file made by the desk program's archive takes the place of the data
// folder's database, once it proved whole and no program has the folder's
// database open. The database it replaces stays beside it under a dated name.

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

    // Refusals and the outcome go to `v` as messages. Until the last step the
    // folder's database is not touched; the last step is one rename.
    Eredmeny futtat(const Visszajelzes& v = {}) const;

private:
    QString m_mappa;
    QString m_archiv;
};

} // namespace kz::maint
