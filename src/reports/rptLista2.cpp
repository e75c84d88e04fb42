/*
 * Sets up the list of items out at customers, or of the overdue ones alone, on top of the base
 * class: the constructor fills in titles, query, bound date and columns, and the base's futtat()
 * then runs the query and produces the output. Both variants share one statement and differ only
 * in the value bound to `d1` and in the subtitle.
 */
#include "reports/rptLista2.h"

#include "data/Ertek.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

namespace kz::reports {

using namespace kz::seged;

namespace {

QString szam(const QVariant& v) { return v.isNull() ? QString() : SzamSzoveg(v.toDouble()); }

} // namespace

TqrLista2::TqrLista2(bool lejart)
{
    riportCim = QStringLiteral("Kiadott tételek");
    cim = QStringLiteral("Kiadott tételek");
    vanAlcim = true;
    alcim = lejart ? QStringLiteral("1 napja lejártak") : QString();
    azonosito = QStringLiteral("qrLista2");
    // `tipus` has to lead the order, because a new group starts at every change of it.
    sql = listaLekerdezes(QStringLiteral("(video.kint = 'I') AND (video.torolve = 'N') AND (dat_visszakell < :d1)"),
                          QStringLiteral("video.tipus NULLS FIRST, video.azon NULLS FIRST"));
    // The comparison is strict, so an item due today is not overdue yet; the far date serves as an
    // upper bound that ordinary due dates stay below.
    parameterek[QStringLiteral("d1")] = kz::data::dbDate(lejart ? kz::seged::ora::ma() : QDate(2100, 1, 1));
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment jobb = Qt::AlignRight | Qt::AlignVCenter;
    oszlopok = {
        {QStringLiteral("kód"), QStringLiteral("azon"), 14, bal, false, {}},
        {QStringLiteral("megnevezés"), QStringLiteral("video_nev"), 50, bal, false, {}},
        {QStringLiteral("ügyfél"), QStringLiteral("ugyfel_nev"), 38, bal, false, {}},
        {QStringLiteral("ár"), QStringLiteral("ar"), 14, jobb, false, szam},
        {QStringLiteral("dat.kiadva"), QStringLiteral("dat_kiadva"), 20, bal, false, datumSzoveg},
        {QStringLiteral("idő"), QStringLiteral("ido_kiadva"), 10, bal, false, idoSzoveg},
        {QStringLiteral("dat.várható"), QStringLiteral("dat_visszakell"), 20, bal, false, datumSzoveg},
        {QStringLiteral("idő"), QStringLiteral("ido_visszakell"), 10, bal, false, idoSzoveg},
    };
}

void PrintRptLista2(bool lejart, QWidget* owner)
{
    TqrLista2 r(lejart);
    r.futtat(owner);
}

} // namespace kz::reports
