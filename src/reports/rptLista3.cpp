/*
 * Prints the items that are neither out nor marked as deleted. The constructor only sets titles,
 * query and columns on the base class, whose futtat() does the work; the subtitle stays off by
 * default.
 */
#include "reports/rptLista3.h"

namespace kz::reports {

TqrLista3::TqrLista3()
{
    riportCim = QStringLiteral("Bentlévő tételek");
    cim = QStringLiteral("Bentlévő tételek");
    azonosito = QStringLiteral("qrLista3");
    sql = listaLekerdezes(QStringLiteral("(video.kint = 'N') AND (video.torolve = 'N')"),
                          QStringLiteral("video.tipus NULLS FIRST, video.azon NULLS FIRST"));
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    // The widths add up to 14+70+30+30+38 = 182 mm, so a wider or an added column has to take its
    // room from the others.
    oszlopok = {
        {QStringLiteral("kód"), QStringLiteral("azon"), 14, bal, false, {}},
        {QStringLiteral("megnevezés"), QStringLiteral("video_nev"), 70, bal, false, {}},
        {QStringLiteral("árkat"), QStringLiteral("arkat_nev"), 30, bal, false, {}},
        {QStringLiteral("műfaj"), QStringLiteral("mufaj_nev"), 30, bal, false, {}},
        {QStringLiteral("szöveg"), QStringLiteral("szoveg"), 38, bal, false, {}},
    };
}

void PrintRptLista3(QWidget* owner)
{
    TqrLista3 r;
    r.futtat(owner);
}

} // namespace kz::reports
