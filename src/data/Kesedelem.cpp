/*
 * Decides whether an item is late, by how much, and how that is said. kesesMp() asks kesik()
 * first, then measures from esedekesseg().
 */
#include "data/Kesedelem.h"

namespace kz::data {

bool kesik(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most)
{
    if (!datVisszakell.isValid())
        return false;
    if (datVisszakell != most.date())
        return datVisszakell < most.date();
    // An item due at exactly this time is not late yet.
    return idoVisszakell.isValid() && idoVisszakell < most.time();
}

QDateTime esedekesseg(const QDate& datVisszakell, const QTime& idoVisszakell)
{
    if (!datVisszakell.isValid())
        return {};
    // Due on 3 May without a time means 4 May 0:00.
    if (!idoVisszakell.isValid())
        return QDateTime(datVisszakell.addDays(1), QTime(0, 0));
    return QDateTime(datVisszakell, idoVisszakell);
}

qint64 falOraKulonbseg(const QDateTime& tol, const QDateTime& ig)
{
    // Reading both clock times as UTC keeps every day at 24 hours.
    const auto mp = [](const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch(); };
    return mp(ig) - mp(tol);
}

qint64 kesesMp(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most)
{
    if (!kesik(datVisszakell, idoVisszakell, most))
        return 0;
    return qMax<qint64>(0, falOraKulonbseg(esedekesseg(datVisszakell, idoVisszakell), most));
}

QString kesesSzoveg(qint64 mp)
{
    // 93780 seconds are 1563 minutes: 1 day, 2 hours, 3 minutes, said as "1 nap 2 óra".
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

} // namespace kz::data
