#include "masterdata/TorzsArkat.h"

#include "masterdata/Torzs.h"

namespace kz {

const TorzsLeiras& TorzsArkatLeiras()
{
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsArkat");
        l.cim = QStringLiteral("Árkategóriák");
        l.tabla = QStringLiteral("arkat");
        l.kulcs = {QStringLiteral("arkat")};
        l.autoKulcs = true;
        l.rend = {QStringLiteral("arkat_nev"), QStringLiteral("arkat")};
        l.oszlopok = {{QStringLiteral("arkat_nev"), QStringLiteral("árkategória")}};
        l.keresoMezo = QStringLiteral("arkat_nev");
        l.szerkesztoCim = QStringLiteral("Árkategória szerkesztés");
        l.mezok = {{QStringLiteral("arkat_nev"), QStringLiteral("árkategória"), MezoFajta::Szoveg, 25}};
        return l;
    }();
    return l;
}

int ShowTorzsArkat(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsArkatLeiras(), kezdo, valaszt, owner), QStringLiteral("arkat"));
}

} // namespace kz
