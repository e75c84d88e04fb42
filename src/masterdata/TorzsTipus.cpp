#include "masterdata/TorzsTipus.h"

#include "masterdata/Torzs.h"

namespace kz {

const TorzsLeiras& TorzsTipusLeiras()
{
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsTipus");
        l.cim = QStringLiteral("Típusok");
        l.tabla = QStringLiteral("tipus");
        l.kulcs = {QStringLiteral("tipus")};
        l.autoKulcs = true;
        l.rend = {QStringLiteral("tipus_nev"), QStringLiteral("tipus")};
        l.oszlopok = {{QStringLiteral("tipus_nev"), QStringLiteral("típus")}};
        l.keresoMezo = QStringLiteral("tipus_nev");
        l.szerkesztoCim = QStringLiteral("Típus szerkesztés");
        l.mezok = {{QStringLiteral("tipus_nev"), QStringLiteral("típus"), MezoFajta::Szoveg, 25}};
        return l;
    }();
    return l;
}

int ShowTorzsTipus(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsTipusLeiras(), kezdo, valaszt, owner), QStringLiteral("tipus"));
}

} // namespace kz
