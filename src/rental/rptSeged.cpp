/*
 * Builds a list's page head and foot as bands and takes over the rows of its query. The bands are
 * returned by value, so a caller can add its own elements, such as column headings at 23.8 mm,
 * between the block's lower rule at 21.5 and the band's end at 30.1.
 */
#include "rental/rptSeged.h"

#include "reports/Keret.h"

namespace kz::rental {

using namespace kz::reports;

using namespace reports;

Sav listaFej(const QString& cim, const QString& betuCsalad, double szelesseg)
{
    const double blokkAlja = 21.5;
    const double cimSz = listaFejCimSzelesseg();
    const double tulajSz = 49.3;
    Sav f;
    f.magassag = 30.1;
    f.vonal(0, 0, cimSz, 0.75);
    f.felirat(QRectF(0, 1.0, cimSz, 7.5), cim, Betu{betuCsalad, 16, true, false});
    f.vonal(blokkAlja, 0, cimSz, 0.75);
    // The owner block is set from the right edge; below a width of 105.2 mm (55.9 + 49.3) it would
    // run into the title.
    const double x = szelesseg - tulajSz;
    f.vonal(0, x, szelesseg, 0.75);
    tulajdonosBlokk(f, Tulajdonos::betolt(), QRectF(x, 0, tulajSz, blokkAlja), true, 10);
    f.vonal(blokkAlja, x, szelesseg, 0.75);
    f.alsoVonal(0, szelesseg, 2, Ezust);
    return f;
}

Sav listaLab(const QString& jelentesCim, const QString& azonosito, double szelesseg)
{
    Keret k;
    k.cim = jelentesCim;
    k.azonosito = azonosito;
    Sav l;
    l.magassag = 14.6;
    l.vonal(0, 0, szelesseg, 0.5, Ezust);
    labSorok(l, k, 1.0, szelesseg, Betu{QStringLiteral("Courier New"), 8, false, false});
    return l;
}

// The error text alone decides: when it is not empty, `cel` keeps its content.
bool jelentesAdat(QSqlQuery& q, const QString& lekerdezesHiba, TablaAdat& cel, QString* hiba)
{
    if (!lekerdezesHiba.isEmpty()) {
        if (hiba)
            *hiba = lekerdezesHiba;
        return false;
    }
    cel = TablaAdat::lekerdezesbol(q);
    return true;
}

} // namespace kz::rental
