#include "rental/KesedelmiDij.h"

namespace kz::rental {

namespace {

qint64 falOraMp(const QDateTime& t)
{
    // Seconds of the wall-clock moment, whatever daylight saving does.
    return QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch();
}

} // namespace

QDateTime esedekesseg(const QDate& datVisszakell, const QTime& idoVisszakell)
{
    if (!datVisszakell.isValid())
        return {};
    if (!idoVisszakell.isValid())
        return QDateTime(datVisszakell.addDays(1), QTime(0, 0));
    return QDateTime(datVisszakell, idoVisszakell);
}

int kesedelmiIdoszak(const QDateTime& hatarido, const QDateTime& vissza, int ora, int turelemPerc)
{
    if (!hatarido.isValid() || !vissza.isValid() || ora <= 0)
        return 0;
    const qint64 keses = falOraMp(vissza) - falOraMp(hatarido);
    if (keses <= 0 || keses <= qint64(qMax(0, turelemPerc)) * 60)
        return 0;
    const qint64 idoszak = qint64(ora) * 3600;
    return int((keses + idoszak - 1) / idoszak);
}

} // namespace kz::rental
