/*
 * Prints the full item list with the rental counter as its last, bold column. The constructor
 * replaces only the query and the columns; titles and identifier stay as the base constructor left
 * them, so a change there shows here too.
 */
#include "reports/rptLista4.h"

namespace kz::reports {

TqrLista4::TqrLista4()
{
    // Same titles and identifier as the full list: only the order differs.
    sql = listaLekerdezes({}, QStringLiteral("video.tipus NULLS FIRST, video.kolcsonozve DESC NULLS LAST"));
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    // The widths add up to 14+80+30+30+22 = 176 mm.
    oszlopok = {
        {QStringLiteral("kód"), QStringLiteral("azon"), 14, bal, false, {}},
        {QStringLiteral("megnevezés"), QStringLiteral("video_nev"), 80, bal, false, {}},
        {QStringLiteral("árkat"), QStringLiteral("arkat_nev"), 30, bal, false, {}},
        {QStringLiteral("műfaj"), QStringLiteral("mufaj_nev"), 30, bal, false, {}},
        {QStringLiteral("kölcsönzések"), QStringLiteral("kolcsonozve"), 22, Qt::AlignRight | Qt::AlignVCenter,
         true, {}},
    };
}

void PrintRptLista4(QWidget* owner)
{
    TqrLista4 r;
    r.futtat(owner);
}

} // namespace kz::reports
