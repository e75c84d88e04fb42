#include "rental/UgyfelFigyelmeztetes.h"

#include "data/Ertek.h"
#include "data/Kesedelem.h"
#include "rental/KesedelmiDij.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace kz::rental {

namespace {

qint64 falOraMp(const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch(); }

} // namespace

QString kesesSzoveg(qint64 mp)
{
    const qint64 perc = mp / 60;
    const qint64 nap = perc / (24 * 60);
    const qint64 ora = (perc / 60) % 24;
    const qint64 p = perc % 60;
    if (nap > 0)
        return ora > 0 ? QStringLiteral("%1 nap %2 óra").arg(nap).arg(ora) : QStringLiteral("%1 nap").arg(nap);
    if (ora > 0)
        return p > 0 ? QStringLiteral("%1 óra %2 perc").arg(ora).arg(p) : QStringLiteral("%1 óra").arg(ora);
    return QStringLiteral("%1 perc").arg(qMax<qint64>(p, 1));
}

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
        s << QStringLiteral("Késésben: %1 db, a leghosszabb %2 késésben").arg(kesik).arg(kesesSzoveg(leghosszabbKesesMp));
    return s.join(QLatin1Char('\n'));
}

bool UgyfelFigyelmeztetes::olvas(int ugyfel, const QDateTime& most, UgyfelFigyelmeztetes* f, QString* hiba,
                                 const QSqlDatabase& d)
{
    *f = UgyfelFigyelmeztetes();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT dijfizetve FROM ugyfel WHERE ugyfel = ?"));
    q.addBindValue(ugyfel);
    if (!q.exec()) {
        if (hiba)
            *hiba = q.lastError().text();
        return false;
    }
    if (!q.next()) {
        if (hiba)
            *hiba = QStringLiteral("Az ügyfél nem található.");
        return false;
    }
    // The register's rule: the membership holds while today is before the paid-until day.
    f->tagsagVege = data::toDate(q.value(0));
    f->tagsagLejart = !f->tagsagVege.isValid() || !(most.date() < f->tagsagVege);
    q.finish();

    q.prepare(QStringLiteral("SELECT dat_visszakell, ido_visszakell FROM video WHERE ugyfel = ? AND kint = 'I'"));
    q.addBindValue(ugyfel);
    if (!q.exec()) {
        if (hiba)
            *hiba = q.lastError().text();
        return false;
    }
    while (q.next()) {
        ++f->kint;
        const QDate dat = data::toDate(q.value(0));
        const QTime ido = data::toTime(q.value(1));
        if (!data::kesik(dat, ido, most))
            continue;
        ++f->kesik;
        const QDateTime hatarido = esedekesseg(dat, ido);
        f->leghosszabbKesesMp = qMax(f->leghosszabbKesesMp, qMax<qint64>(0, falOraMp(most) - falOraMp(hatarido)));
    }
    return true;
}

bool kolcsonozhet(int ugyfel, bool lejartTilt, const QDateTime& most, QString* uzenet, const QSqlDatabase& d)
{
    if (!lejartTilt)
        return true;
    UgyfelFigyelmeztetes f;
    QString hiba;
    if (!UgyfelFigyelmeztetes::olvas(ugyfel, most, &f, &hiba, d)) {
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
