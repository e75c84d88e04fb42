/*
 * Reads the cash book rows and lays them out with date, type, amount, closing sum and customer.
 * PrintRptCassa() drives it: nyit() runs the query and fills Qry, dokumentum() turns what Qry
 * holds into pages, and kiad() prints or previews them. nyit() has to succeed before dokumentum(),
 * which runs no cash book query itself and would otherwise lay out an unfilled table.
 */
#include "rental/rptCassa.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "reports/Keret.h"
#include "reports/Nyomtato.h"
#include "seged/Seged.h"

#include <QSqlError>

namespace kz::rental {

using namespace kz::reports;
using namespace kz::seged;

// The query object comes back even when exec() failed, so a caller tests isActive(). `hiba` is
// written on failure alone and may be null.
QSqlQuery cassaLekerdezes(bool szurt, const QDate& nap, QString* hiba)
{
    QSqlQuery q(data::db());
    // Left joins keep a booking that has no type or customer; its name is then null. `penzvan` is
    // renamed to `zaro`, the name the detail band asks for, so the two must change together.
    q.prepare(QStringLiteral("SELECT\n"
                             "  cassa.cassa,\n"
                             "  cassa.datum,\n"
                             "  cassatip.cassatip_nev,\n"
                             "  cassa.osszeg,\n"
                             "  cassa.penzvan AS zaro,\n"
                             "  ugyfel.ugyfel_nev\n"
                             "FROM cassa\n"
                             "  LEFT OUTER JOIN cassatip ON (cassa.cassatip = cassatip.cassatip)\n"
                             "  LEFT OUTER JOIN ugyfel ON (cassa.ugyfel = ugyfel.ugyfel)\n")
              + (szurt ? QStringLiteral("WHERE cassa.datum = :nap\n") : QString())
              + QStringLiteral("ORDER BY cassa.cassa;"));
    // The :nap placeholder exists only in the filtered statement, so it is bound under the same
    // condition.
    if (szurt)
        q.bindValue(QStringLiteral(":nap"), data::dbDate(nap));
    if (!q.exec() && hiba)
        *hiba = data::hibaSzoveg(q.lastError());
    return q;
}

TqrCassa::TqrCassa(const QDate& nap, bool szurt) : m_nap(nap), m_szurt(szurt) {}

bool TqrCassa::nyit(QString* hiba)
{
    QSqlQuery q = cassaLekerdezes(m_szurt, m_nap, hiba);
    if (!q.isActive())
        return false;
    Qry = TablaAdat::lekerdezesbol(q);
    return true;
}

Dokumentum TqrCassa::dokumentum() const
{
    Jelentes j;
    j.cim = QStringLiteral("Napi cassa");
    const double w = j.szelesseg();
    const Betu dolt = feliratBetu(8);
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment jobb = Qt::AlignRight | Qt::AlignVCenter;
    Keret k;
    k.fajta = KeretFajta::Pult;
    k.cim = QStringLiteral("Cassa");
    k.azonosito = QStringLiteral("qrCassa");
    k.tulaj = Tulajdonos::betolt();
    j.oldalFej = oldalFej(k, w);
    const double y = keretMeret(k.fajta).feliratY;
    j.oldalFej.felirat(QRectF(1.3, y, 21.5, 4.5), QStringLiteral("dátum"), dolt, bal);
    j.oldalFej.felirat(QRectF(23.8, y, 37.4, 4.5), QStringLiteral("megnevezés"), dolt, bal);
    j.oldalFej.felirat(QRectF(62.2, y, 25.5, 4.5), QStringLiteral("összeg"), dolt, jobb);
    j.oldalFej.felirat(QRectF(91.3, y, 25.5, 4.5), QStringLiteral("záró"), dolt, jobb);
    j.oldalFej.felirat(QRectF(121.7, y, 37.4, 4.5), QStringLiteral("ügyfél"), dolt, bal);

    const Betu sima{QStringLiteral("Tahoma"), 8, false, false};
    const Betu kover{QStringLiteral("Tahoma"), 8, true, false};
    // Builds the print function of a money column. The inner lambda holds its own QString of the
    // field name, so it stays valid after penz() returns. A null sum prints as blank, which keeps
    // it apart from a real 0.
    auto penz = [](const char* mezo) {
        return [m = QString::fromLatin1(mezo)](const Kornyezet& kr) {
            const QVariant v = kr.ertek(m);
            return v.isNull() ? QString() : PenzSzoveg(v.toDouble());
        };
    };
    Sav& r = j.reszlet;
    r.magassag = 6.6;
    // Each cell repeats the x and width of its heading in the page head (the type name: 23.8 and
    // 37.4), so a column is moved in both places.
    r.kifejezes(QRectF(1.3, 0, 21.5, 6.6), [](const Kornyezet& kr) {
        return datumSzoveg(kr.ertek(QStringLiteral("datum")));
    }, sima, bal);
    r.mezo(QRectF(23.8, 0, 37.4, 6.6), QStringLiteral("cassatip_nev"), sima, bal);
    r.kifejezes(QRectF(62.2, 0, 25.5, 6.6), penz("osszeg"), sima, jobb);
    r.kifejezes(QRectF(91.3, 0, 25.5, 6.6), penz("zaro"), kover, jobb);
    r.mezo(QRectF(121.7, 0, 37.4, 6.6), QStringLiteral("ugyfel_nev"), sima, bal);
    r.alsoVonal(0, w, 0.5, Ezust);

    // Must stay after the oldalFej() call, which needs the shorter "Cassa" as its title.
    k.cim = j.cim; // the foot names the report
    j.oldalLab = oldalLab(k, w);
    return j.tordel(Qry);
}

void PrintRptCassa(const QDate& nap, bool szurt, bool nyomtat, QWidget* owner)
{
    TqrCassa r(nap, szurt);
    QString hiba;
    if (!r.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    kiad(r.dokumentum(), nyomtat, owner);
}

} // namespace kz::rental
