#pragma once
// The page frame every printed list shares: the title (and subtitle) at the
// left and the shop owner's data at the right of the page head; the program,
// the moment of printing, the report title, the page number, the maker's
// web address and the report's identifier in the page foot.

#include "reports/Jelentes.h"

#include <QString>

namespace kz::reports {

inline const QString GyartoHonlap = QStringLiteral("www.kelmor.hu");
inline const QString ProgramNev = QStringLiteral("Kazetor");

// The first row of `tulajdonos` (key order); empty texts when there is none.
struct Tulajdonos {
    QString tulajdonos, telefon, varos, cim, irsz;
    static Tulajdonos betolt();
};

struct Keret {
    QString cim;            // title in the head and report title in the foot
    QString alcim;          // shown when vanAlcim
    bool vanAlcim = false;
    QString azonosito;      // e.g. "qrLista"
    Betu cimBetu{QStringLiteral("Tahoma"), 16, true, false};
    Betu alcimBetu{QStringLiteral("Tahoma"), 12, true, false};
    double alcimSzelesseg = 0; // cut width of the subtitle; 0 = the title block's width
    bool telefon = true;    // the owner block shows the phone too
    Tulajdonos tulaj;
};

// Moment of printing as the foot shows it.
QString nyomtatasIdo(const QDateTime& t);

// Page head of `szelesseg` mm: title block at the left, owner block at the
// right (both ruled above and below), room for column captions from
// fejFeliratY() down; closed by a 2-point silver rule at the bottom.
// The caller adds its captions at fejFeliratY() and may not change the height.
Sav oldalFej(const Keret& k, double szelesseg);
constexpr double fejFeliratY() { return 20.5; }
constexpr double fejMagassag() { return 26.0; }
// The caption font of the lists.
inline Betu feliratBetu(double meret = 8) { return Betu{QStringLiteral("Tahoma"), meret, false, true}; }

// The owner block (right-aligned lines: name in bold, town, address, phone)
// into `hely` of a band.
void tulajdonosBlokk(Sav& s, const Tulajdonos& t, const QRectF& hely, bool telefon, double meret = 8);

// The foot's three rows from `y`: "Kazetor" | moment; report title at the
// right; "oldal: n" | web address | identifier.
void labSorok(Sav& s, const Keret& k, double y, double szelesseg, const Betu& b = {});
// Page foot of `szelesseg` mm, ruled above in silver.
Sav oldalLab(const Keret& k, double szelesseg);

} // namespace kz::reports
