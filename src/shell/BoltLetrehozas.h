#pragma once
// The first start without a database: a new shop, an existing data folder or
// the demo shop. The choice is carried out here; the dialog only asks.

#include <QDate>
#include <QString>

namespace kz::shell {

enum class ElsoValasztas { UjBolt, Meglevo, Bemutato };

struct ElsoInditasAdat {
    ElsoValasztas valasztas = ElsoValasztas::UjBolt;
    QString boltNev;     // new shop
    QString jelszo;      // new shop and demo shop: the administrator's password
    QString jelszo2;     // the same typed again
    QString mappa;       // existing data folder
};

struct ElsoInditasHelyek {
    QString programMappa; // the demo shop goes into its "Bemutato" folder
    QString iniMappa;     // the folder of Kazetor.ini
    QString adatMappa;    // the data folder in use, without a database: the new shop goes here
};

// The demo shop's data folder.
QString bemutatoMappa(const QString& programMappa);

// Carries out `a`: creates the new shop (through the one creation routine)
// or the demo shop, or checks that the chosen folder holds a database, and
// writes the data folder into Kazetor.ini. True with the data folder to open
// in `adatMappa`, and in `ujBolt` whether a shop was made just now; false
// with the reason in `hiba` (nothing half-made is left: a creation that
// failed takes its folder's new files with it). A shop made here asks for a
// login from its next start: its administrator's password was typed here.
bool elsoInditasVegrehajt(const ElsoInditasAdat& a, const ElsoInditasHelyek& h, const QDate& ma,
                          QString* adatMappa, QString* hiba, bool* ujBolt = nullptr);

} // namespace kz::shell
