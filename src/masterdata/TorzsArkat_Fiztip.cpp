/*
 * Describes the price table for the shared list window and opens it for browsing; no row is
 * returned. The two key fields are drop-downs filled from the `fiztip` and `arkat` tables, and the
 * list shows the names behind those keys.
 */
#include "masterdata/TorzsArkat_Fiztip.h"

#include "masterdata/Torzs.h"

namespace kz::masterdata {

const TorzsLeiras& TorzsArkat_FiztipLeiras()
{
    static const TorzsLeiras l = [] {
        const Qt::Alignment jobbra = Qt::AlignRight | Qt::AlignVCenter;
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsArkat_Fiztip");
        l.cim = QStringLiteral("Árak beállítása");
        l.tabla = QStringLiteral("fiztip_arkat");
        // The key is a pair typed by the user, not assigned by the database, so
        // TorzsModell::rogzit checks that the pair is new: (1, 2) and (1, 3) may both exist, a
        // second (1, 2) may not.
        l.kulcs = {QStringLiteral("fiztip"), QStringLiteral("arkat")};
        l.rend = {QStringLiteral("fiztip"), QStringLiteral("arkat")};
        l.oszlopok = {{QStringLiteral("fiztip"), QStringLiteral("kölcs.típus")},
                      {QStringLiteral("arkat"), QStringLiteral("árkategória")},
                      {QStringLiteral("ar"), QStringLiteral("ár"), jobbra, jobbra}};
        l.valaszthato = false;
        l.szerkesztoCim = QStringLiteral("Árak beállítása szerkesztés");
        l.mezok = {TorzsMezo::lista(QStringLiteral("fiztip"), QStringLiteral("kölcs.típus"), QStringLiteral("fiztip"),
                                     QStringLiteral("fiztip"), QStringLiteral("fiztip_nev"), true),
                   TorzsMezo::lista(QStringLiteral("arkat"), QStringLiteral("árkategória"), QStringLiteral("arkat"),
                                     QStringLiteral("arkat"), QStringLiteral("arkat_nev"), true),
                   {QStringLiteral("ar"), QStringLiteral("ár"), MezoFajta::Szam}};
        return l;
    }();
    return l;
}

void ShowTorzsArkat_Fiztip(QWidget* owner)
{
    // A null start key puts the cursor on the first row.
    TorzsFuttat(TorzsArkat_FiztipLeiras(), QVariant(), false, owner);
}

} // namespace kz::masterdata
