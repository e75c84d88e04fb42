#include "masterdata/TorzsMufaj.h"

#include "masterdata/Torzs.h"

namespace kz {

const TorzsLeiras& TorzsMufajLeiras()
{
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsMufaj");
        l.cim = QStringLiteral("Műfajok");
        l.tabla = QStringLiteral("mufaj");
        l.kulcs = {QStringLiteral("mufaj")};
        l.autoKulcs = true;
        l.rend = {QStringLiteral("mufaj_nev"), QStringLiteral("mufaj")};
        l.oszlopok = {{QStringLiteral("mufaj_nev"), QStringLiteral("műfaj")}};
        l.keresoMezo = QStringLiteral("mufaj_nev");
        l.szerkesztoCim = QStringLiteral("Műfaj szerkesztés");
        l.mezok = {{QStringLiteral("mufaj_nev"), QStringLiteral("műfaj"), MezoFajta::Szoveg, 25}};
        return l;
    }();
    return l;
}

int ShowTorzsMufaj(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsMufajLeiras(), kezdo, valaszt, owner), QStringLiteral("mufaj"));
}

} // namespace kz
