/*
 * Describes the `fiztip` table for the shared list window by changing a plain name-table
 * description, and returns the accepted key, on request with the name and hours. Both functions
 * read the same kind of answer through TorzsKulcs.
 */
#include "masterdata/TorzsFizTip.h"

#include "masterdata/Torzs.h"
#include "seged/Seged.h"

namespace kz::masterdata {

using namespace kz::seged;

const TorzsLeiras& TorzsFizTipLeiras()
{
    static const TorzsLeiras l = [] {
        TorzsLeiras l = NevesTorzsLeiras(QStringLiteral("TorzsFizTip"), QStringLiteral("Kölcsönzési idők"),
                                         QStringLiteral("fiztip"), QStringLiteral("kölcsönzési idő"),
                                         QStringLiteral("Kölcsönzési idő"));
        // Listed in key order; the hours are seen only in the edit dialog.
        l.rend = {QStringLiteral("fiztip")};
        l.oszlopok = {{QStringLiteral("fiztip_nev"), QStringLiteral("Kölcsönzési idő")}};
        // Added after the name, so it comes second in tab order. As Egesz it takes whole hours
        // from 0 up, and an empty box is stored as null.
        l.mezok << TorzsMezo(QStringLiteral("ora"), QStringLiteral("óra"), MezoFajta::Egesz);
        return l;
    }();
    return l;
}

int ShowTorzsFizTip(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsFizTipLeiras(), kezdo, valaszt, owner), QStringLiteral("fiztip"));
}

int ShowTorzsFizTipOra(int kezdo, bool valaszt, QString& nev, int& ora, QWidget* owner)
{
    const TorzsValasz v = TorzsFuttat(TorzsFizTipLeiras(), kezdo, valaszt, owner);
    const int eredmeny = TorzsKulcs(v, QStringLiteral("fiztip"));
    // Tests the acceptance, not the key: accepting in an empty list gives the result 0 with an
    // empty name and 0 hours.
    if (v.elfogadva) {
        nev = VarSzoveg(v.sor.value(QStringLiteral("fiztip_nev")));
        ora = VarEgesz(v.sor.value(QStringLiteral("ora")));
    }
    return eredmeny;
}

} // namespace kz::masterdata
