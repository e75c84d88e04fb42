#pragma once
// The program-wide settings record: the INI values, the shop-wide values of
// the `beallit` row and the logged-in operator's rights and name.

#include "data/Kapcsolat.h"

#include <QDate>
#include <QString>

namespace kz::data {

struct TBeall {
    bool TeljesKep = false;
    QString Utvonal;
    int Bal = 0;
    int Felul = 0;
    int Magas = 0;
    int Szeles = 0;
    bool torzsszerkeszt = false;
    bool rendszergazda = false;
    QString MentesUtvonal;
    // The archive folder the INI names when it was missing at start
    // (MentesUtvonal then holds the default standing in for it): a drive not
    // there today is still the setting, kept in the INI until the operator
    // sets another.
    QString MentesUtvonalIni;
    QDate MentesDatum;
    QString felhasznalo_nev;
    bool vanbelep = false;
    int Betumeret = 0;
    bool elorefizet = false;
    double dijnegyed = 0;
    double dijfel = 0;
    double dijev = 0;
    bool autonyom = false;
    // Counter additions, each off unless the shop switches it on.
    bool ugyfeljelzes = false;   // the customer's alert strip in the rental dialog
    bool lejarttilt = false;     // no rental to a customer whose membership expired
    bool kesdijjavasol = false;  // late fees proposed at taking back
    int kesdijturelem = 0;       // minutes after the due moment before a fee is proposed
    bool olvasovissza = false;   // the take-back's code box and ticked returns
    bool VK_Kazetor = false;
    // The engine and server of the database ([Adatbazis] Motor, Kiszolgalo,
    // Port, Nev, Felhasznalo, Szolgaltatas); an SQLite shop uses Utvonal alone.
    Kapcsolat Szerver;

    // Where the database is: the server's database, or the file in Utvonal.
    Kapcsolat kapcsolat() const
    {
        Kapcsolat k = Szerver;
        k.mappa = Utvonal;
        return k;
    }
};

} // namespace kz::data

// The one instance, filled at start and read by every window.
extern kz::data::TBeall Beallitasok;
