/*
 * Describes the `cassatip` table for the shared list window and returns the accepted row's letter,
 * with its direction if asked. Both public functions go through futtat, which runs the window and
 * sets `jel` in every case.
 */
#include "masterdata/TorzsCassatip.h"

#include "masterdata/Torzs.h"
#include "seged/Seged.h"

namespace kz::masterdata {

using namespace kz::seged;

const TorzsLeiras& TorzsCassatipLeiras()
{
    static const TorzsLeiras l = [] {
        const Qt::Alignment kozep = Qt::AlignCenter;
        TorzsLeiras l;
        l.nev = QStringLiteral("TorzsCassatip");
        l.cim = QStringLiteral("Cassa típusok");
        l.tabla = QStringLiteral("cassatip");
        l.kulcs = {QStringLiteral("cassatip")};
        l.rend = {QStringLiteral("cassatip")};
        l.oszlopok = {{QStringLiteral("cassatip"), QStringLiteral("cassa típus"), kozep, kozep},
                      {QStringLiteral("cassatip_nev"), QStringLiteral("név")},
                      {QStringLiteral("szorzo"), QStringLiteral("szorzó"), kozep, kozep}};
        l.jogKell = true;
        l.szerkesztoCim = QStringLiteral("Cassa típus szerkesztés");
        // The key letter is typed by hand, so it is required. TorzsModell::ellenoriz trims and
        // capitalises it before measuring: " b" becomes "B" and fits the length of 1.
        l.mezok = {{QStringLiteral("cassatip"), QStringLiteral("jel"), MezoFajta::Betu, 1, true},
                   {QStringLiteral("cassatip_nev"), QStringLiteral("név"), MezoFajta::Szoveg, 25},
                   {QStringLiteral("szorzo"), QStringLiteral("irány"), MezoFajta::Irany}};
        return l;
    }();
    return l;
}

namespace {

TorzsValasz futtat(const QString& kezdo, bool valaszt, QString& jel, QWidget* owner)
{
    // An empty letter is passed as null, so that the window starts on the first row without
    // searching.
    const TorzsValasz v = TorzsFuttat(TorzsCassatipLeiras(), kezdo.isEmpty() ? QVariant() : QVariant(kezdo),
                                      valaszt, owner);
    jel = v.elfogadva ? VarSzoveg(v.sor.value(QStringLiteral("cassatip"))) : QString();
    return v;
}

} // namespace

void ShowTorzsCassatip(const QString& kezdo, bool valaszt, QString& jel, QWidget* owner)
{
    futtat(kezdo, valaszt, jel, owner);
}

void ShowTorzsCassatipSzorzo(const QString& kezdo, bool valaszt, int& szorzo, QString& jel, QWidget* owner)
{
    const TorzsValasz v = futtat(kezdo, valaszt, jel, owner);
    // Accepting in an empty list brings no row, so `szorzo` keeps the caller's value then as well.
    if (v.elfogadva && !v.sor.isEmpty())
        szorzo = VarEgesz(v.sor.value(QStringLiteral("szorzo")));
}

} // namespace kz::masterdata
