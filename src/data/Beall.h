#pragma once
// The program-wide settings, in three pieces, each read through its one
// accessor and written only by its owner:
// - the INI's values (machine-local): written by the start-up, the settings
//   dialog, the font size commands, the archive and the barcode label dialog;
// - the shop's settings record (the `beallit` row, read once at start):
//   written by the start-up alone, so a change in the settings dialog takes
//   effect at the next start;
// - the operator's session (who logged in, with which rights): written by
//   the login, or by the start-up when there is no login.

#include "data/Kapcsolat.h"

#include <QDate>
#include <QString>

namespace kz::data {

struct IniErtekek {
    bool TeljesKep = false;
    QString Utvonal;
    int Bal = 0;
    int Felul = 0;
    int Magas = 0;
    int Szeles = 0;
    QString MentesUtvonal;
    // The archive folder the INI names when it was missing at start
    // (MentesUtvonal then holds the default standing in for it): a drive not
    // there today is still the setting, kept in the INI until the operator
    // sets another.
    QString MentesUtvonalIni;
    QDate MentesDatum;
    int Betumeret = 0;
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

struct BoltBeallitas {
    bool vanbelep = false;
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
    int foglalasnap = 3;         // days a copy set aside for a hold is kept for its customer
};

struct Munkamenet {
    QString felhasznalo_nev;
    bool torzsszerkeszt = false;
    bool rendszergazda = false;
};

// Empty (all false, zero or empty, the hold days at their default) until the
// start-up fills them.
const IniErtekek& ini();
const BoltBeallitas& bolt();
const Munkamenet& munkamenet();

void iniBeallit(const IniErtekek& e);
void boltBeallit(const BoltBeallitas& b);
void munkamenetBeallit(const Munkamenet& m);

} // namespace kz::data
