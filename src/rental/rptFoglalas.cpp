/*
 * Turns the holds a take-back has just set aside into slips, one framed block per copy, and sends
 * them straight to print. The constructor formats each hold into a text row of Qry and loads the
 * owner into Tbl; jelentes() describes the page and dokumentum() breaks Qry's rows over it.
 */
#include "rental/rptFoglalas.h"

#include "data/Ertek.h"
#include "reports/Nyomtato.h"
#include "rental/FoglalasUzenet.h"
#include "seged/Seged.h"

namespace kz::rental {

using namespace kz::reports;

// The column names here and the values given to hozzaad() are matched by position: a new column
// needs its value at the same place in both lists, and the detail band finds it by name.
TqrFoglalas::TqrFoglalas(const QList<FelretettFoglalas>& felretett)
    : Qry({QStringLiteral("ugyfel_nev"), QStringLiteral("telefon"), QStringLiteral("tetel"),
           QStringLiteral("dat_hatarido")}),
      Tbl(Tulajdonos::betolt())
{
    // The slip prints what the command just wrote, so it reads nothing again.
    for (const FelretettFoglalas& f : felretett)
        Qry.hozzaad({f.ugyfelNev, foglaloTelefon(f), seged::kodSzoveg(f.azon) + QLatin1Char(' ') + f.videoNev,
                     seged::datumSzoveg(data::dbDate(f.hatarido))});
}

Jelentes TqrFoglalas::jelentes() const
{
    Jelentes j;
    j.cim = QStringLiteral("Félretett foglalás");
    j.meret = QPageSize::A5;
    const double w = j.szelesseg();
    const Betu sima{QStringLiteral("Tahoma"), 9, false, false};
    const Betu dolt{QStringLiteral("Tahoma"), 8, false, true};
    const Betu nagy{QStringLiteral("Tahoma"), 14, true, false};
    const Betu kover{QStringLiteral("Tahoma"), 10, true, false};
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;

    // Head and foot are built from the same frame data, so both carry the report title.
    Keret k;
    k.fajta = KeretFajta::Pult;
    k.cim = j.cim;
    k.azonosito = QStringLiteral("qrFoglalas");
    k.tulaj = Tbl;
    j.oldalFej = oldalFej(k, w);
    j.oldalLab = oldalLab(k, w);

    // One framed block per copy, with a dashed line to cut along.
    Sav& r = j.reszlet;
    // The frame runs from 2 to 32 mm and the cut line lies at 34, so in a 36 mm band 2 mm stay
    // free on either side of the cut.
    r.magassag = 36;
    r.keret(QRectF(0, 2, w, 30));
    r.felirat(QRectF(2, 3, 30, 4), QStringLiteral("félretéve"), dolt, bal);
    r.mezo(QRectF(2, 7, w - 4, 7), QStringLiteral("ugyfel_nev"), nagy, bal);
    r.mezo(QRectF(2, 14, w - 4, 5), QStringLiteral("telefon"), sima, bal);
    r.mezo(QRectF(2, 19.5, w - 4, 5), QStringLiteral("tetel"), kover, bal);
    r.felirat(QRectF(2, 25, 32, 5), QStringLiteral("átvételi határidő"), dolt, bal);
    r.mezo(QRectF(34, 25, w - 36, 5), QStringLiteral("dat_hatarido"), kover, bal);
    r.vonal(34, 0, w, 0.5, Ezust, Qt::DashLine);
    return j;
}

Dokumentum TqrFoglalas::dokumentum() const { return jelentes().tordel(Qry); }

void PrintRptFoglalas(const QList<FelretettFoglalas>& felretett, QWidget* owner)
{
    kiad(TqrFoglalas(felretett).dokumentum(), true, owner);
}

} // namespace kz::rental
