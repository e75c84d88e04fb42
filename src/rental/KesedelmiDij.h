#pragma once
// The late fee the take-back proposes for an item brought back after its due
// moment: one rental period's price from the price matrix for every period
// begun since the due moment, once the grace time has passed.

#include "data/Kesedelem.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kz::rental {

using data::esedekesseg;

// Periods of `ora` hours begun between `hatarido` and `vissza`, counted from
// the due moment: a period counts once begun, and a return exactly at the
// end of a period begins no further one. 0 while `vissza` is not later than
// the due moment plus `turelemPerc` minutes, and for an item without a due
// moment or a period length. Wall-clock arithmetic, as the due moment was
// computed.
int kesedelmiIdoszak(const QDateTime& hatarido, const QDateTime& vissza, int ora, int turelemPerc);

} // namespace kz::rental
