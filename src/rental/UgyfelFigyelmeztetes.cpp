/*
 * Collects what matters about one customer at a given moment and turns it into text for the
 * operator. Three reads on the same connection fill one struct in olvas: the paid-until day, the
 * items out with their due times, and the holds with a copy set aside. szoveg only formats what is
 * stored there, so it belongs after a successful read. kolcsonozhet uses the same read to decide
 * whether a rental may start, but looks only at the membership.
 */
#include "rental/UgyfelFigyelmeztetes.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Kesedelem.h"
#include "rental/Foglalas.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace kz::rental {

QString UgyfelFigyelmeztetes::szoveg() const
{
    QStringList s;
    if (tagsagLejart)
        s << (tagsagVege.isValid()
                  ? QStringLiteral("Lejárt tagság: %1 óta").arg(seged::datumSzoveg(tagsagVege))
                  : QStringLiteral("Lejárt tagság: tagdíjat még nem fizetett"));
    if (kint > 0)
        s << QStringLiteral("Kint lévő tételek: %1 db").arg(kint);
    if (kesik > 0)
        s << QStringLiteral("Késésben: %1 db, a leghosszabb %2 késésben").arg(kesik).arg(data::kesesSzoveg(leghosszabbKesesMp));
    // All three values go into one arg() call, which replaces the markers in a single pass: a
    // title that itself contains %3 is left as it is.
    for (const Felretett& f : felretett)
        s << QStringLiteral("Félretett foglalás: %1 %2, átvételi határidő: %3")
                 .arg(seged::kodSzoveg(f.azon), f.videoNev, seged::datumSzoveg(data::dbDate(f.hatarido)));
    return s.join(QLatin1Char('\n'));
}

// Resets *f first, so nothing survives from an earlier customer. A failure later on can leave it
// partly filled, and tagsagLejart defaults to false, so the result counts only when true is
// returned.
bool UgyfelFigyelmeztetes::olvas(int ugyfel, const QDateTime& most, UgyfelFigyelmeztetes* f, QString* hiba,
                                 const QSqlDatabase& d)
{
    *f = UgyfelFigyelmeztetes();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT dijfizetve FROM ugyfel WHERE ugyfel = ?"));
    q.addBindValue(ugyfel);
    if (!q.exec()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    if (!q.next()) {
        if (hiba)
            *hiba = QStringLiteral("Az ügyfél nem található.");
        return false;
    }
    // The register's rule: the membership holds while today is before the paid-until day.
    f->tagsagVege = data::toDate(q.value(0));
    // Paid until 10 March: valid on the 9th, expired from the 10th on. A missing date counts as
    // expired too.
    f->tagsagLejart = !f->tagsagVege.isValid() || !(most.date() < f->tagsagVege);
    q.finish();

    q.prepare(QStringLiteral("SELECT dat_visszakell, ido_visszakell FROM video WHERE ugyfel = ? AND kint = 'I'"));
    q.addBindValue(ugyfel);
    if (!q.exec()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    while (q.next()) {
        ++f->kint;
        const QDate dat = data::toDate(q.value(0));
        const QTime ido = data::toTime(q.value(1));
        if (!data::kesik(dat, ido, most))
            continue;
        ++f->kesik;
        // Two items late by 3600 and 7200 seconds give kesik = 2 and 7200 here.
        f->leghosszabbKesesMp = qMax(f->leghosszabbKesesMp, data::kesesMp(dat, ido, most));
    }
    q.finish();

    // The outer join keeps a hold whose copy has no video row; its code then reads as 0, while the
    // title comes from the hold itself.
    q.prepare(QStringLiteral("SELECT v.azon, f.video_nev, f.dat_hatarido FROM foglalas f "
                             "LEFT OUTER JOIN video v ON (v.video = f.video) WHERE f.ugyfel = ? AND f.allapot = ? "
                             "ORDER BY f.dat_hatarido, f.foglalas"));
    q.addBindValue(ugyfel);
    q.addBindValue(foglalasAllapot::kFelretett);
    if (!q.exec()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    while (q.next())
        f->felretett.append({q.value(0).toInt(), q.value(1).toString(), data::toDate(q.value(2))});
    return true;
}

bool kolcsonozhet(int ugyfel, bool lejartTilt, const QDateTime& most, QString* uzenet, const QSqlDatabase& d)
{
    // With the ban off nothing is read, so even an unknown customer passes.
    if (!lejartTilt)
        return true;
    UgyfelFigyelmeztetes f;
    QString hiba;
    if (!UgyfelFigyelmeztetes::olvas(ugyfel, most, &f, &hiba, d)) {
        // An unreadable membership refuses the rental instead of letting it through.
        if (uzenet)
            *uzenet = QStringLiteral("Az ügyfél tagsága nem olvasható, a kölcsönzés nem indul.\n") + hiba;
        return false;
    }
    if (!f.tagsagLejart)
        return true;
    if (uzenet)
        *uzenet = (f.tagsagVege.isValid()
                       ? QStringLiteral("Az ügyfél tagsága %1 óta lejárt.").arg(seged::datumSzoveg(f.tagsagVege))
                       : QStringLiteral("Az ügyfél még nem fizetett tagdíjat."))
                  + QStringLiteral("\nLejárt tagsággal nem kölcsönözhet: előbb fizesse be a tagdíjat.");
    return false;
}

} // namespace kz::rental
