#pragma once
// The page frame every printed list shares: the title (and subtitle) at the
// left and the shop owner's data at the right of the page head; the program,
// the moment of printing, the report title, the page number, the maker's
// web address and the report's identifier in the page foot. The item lists
// and the rental desk's lists (cash book, history) use two sizes of it.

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

// The two sizes of the frame: the item lists' and the desk's lists' (a
// taller head with blocks of fixed width, the owner in 10 point, a Courier
// New foot).
enum class KeretFajta { Lista, Pult };

// The measures of a frame size, mm (the owner's lines in points).
struct KeretMeret {
    double fejMagassag;    // page head
    double blokkAlja;      // the rule under the title and owner blocks
    double cimFelso;       // top of the title
    double cimSzelesseg;   // title block; 0: 55 % of the page
    bool cimNyulik;        // a long title grows to the right
    double tulajSzelesseg; // owner block at the right; 0: the rest after 5 mm
    double tulajMeret;
    double feliratY;       // top of the column captions the caller adds
    Betu labBetu;
    double labVonal;       // the foot's silver rule, points
    double labMagassag;    // 0: three lines of labBetu
};
const KeretMeret& keretMeret(KeretFajta f);

struct Keret {
    KeretFajta fajta = KeretFajta::Lista;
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
// right (both ruled above and below), room for column captions from the
// size's feliratY down; closed by a 2-point silver rule at the bottom.
// The caller adds its captions there and may not change the height.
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

// The title block's width in a head of `szelesseg` mm (lines the caller
// puts under the title go there).
double cimSzelesseg(const Keret& k, double szelesseg);

} // namespace kz::reports
