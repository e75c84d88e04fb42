/*
 * Counts the late periods by rounding the seconds of delay up to whole periods, after ruling out
 * missing data and the grace time.
 */
#include "rental/KesedelmiDij.h"

namespace kz::rental {

int kesedelmiIdoszak(const QDateTime& hatarido, const QDateTime& vissza, int ora, int turelemPerc)
{
    if (!hatarido.isValid() || !vissza.isValid() || ora <= 0)
        return 0;
    const qint64 keses = data::falOraKulonbseg(hatarido, vissza);
    // Grace only decides whether anything counts and is not deducted: with 10 minutes of grace, 11
    // minutes late is one period.
    if (keses <= 0 || keses <= qint64(qMax(0, turelemPerc)) * 60)
        return 0;
    const qint64 idoszak = qint64(ora) * 3600;
    // Rounds up in whole numbers: with 24-hour periods, 25 hours gives (90000 + 86399) / 86400 =
    // 2, and exactly 24 hours gives 1.
    return int((keses + idoszak - 1) / idoszak);
}

} // namespace kz::rental
