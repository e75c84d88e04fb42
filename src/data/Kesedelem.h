#pragma once
// When an item that is out is late. The register colours its rows by it and
// the take-back marks its list by it, so the two never disagree on an item.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kz::data {

// Late at `most`: due on an earlier day, or due that day at a time of day
// already past. No due date is never late; a due day without a time is late
// only from the next day.
bool kesik(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most);

// The due moment by the same rule: the day and the time of day; a day without
// a time is due at the end of that day. Invalid when there is no due day.
QDateTime esedekesseg(const QDate& datVisszakell, const QTime& idoVisszakell);

// How long an item is late at `most`, in seconds of wall-clock time (0 when
// it is not late).
qint64 kesesMp(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most);

// Wall-clock seconds between two moments, as the due moment was computed:
// daylight saving does not shift them.
qint64 falOraKulonbseg(const QDateTime& tol, const QDateTime& ig);

// A lateness as the counter says it: "3 nap 4 óra", "2 óra 5 perc", "10 perc".
QString kesesSzoveg(qint64 masodperc);

} // namespace kz::data
