#include "masterdata/TorzsFizTip.h"

#include "masterdata/Torzs.h"
#include "shell/Seged.h"

namespace kz {

const TorzsLeiras& TorzsFizTipLeiras()
{
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsFizTip");
        l.cim = QStringLiteral("Kölcsönzési idők");
        l.tabla = QStringLiteral("fiztip");
        l.kulcs = {QStringLiteral("fiztip")};
        l.autoKulcs = true;
        l.rend = {QStringLiteral("fiztip")};
        l.oszlopok = {{QStringLiteral("fiztip_nev"), QStringLiteral("Kölcsönzési idő")}};
        l.keresoMezo = QStringLiteral("fiztip_nev");
        l.szerkesztoCim = QStringLiteral("Kölcsönzési idő");
        l.mezok = {{QStringLiteral("fiztip_nev"), QStringLiteral("kölcsönzési idő"), MezoFajta::Szoveg, 25},
                   {QStringLiteral("ora"), QStringLiteral("óra"), MezoFajta::Egesz}};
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
    if (v.elfogadva) {
        nev = VarSzoveg(v.sor.value(QStringLiteral("fiztip_nev")));
        ora = VarEgesz(v.sor.value(QStringLiteral("ora")));
    }
    return eredmeny;
}

} // namespace kz
