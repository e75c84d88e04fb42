#pragma once
// When an item that is out is late. The register colours its rows by it and
// the take-back marks its list by it, so the two never disagree on an item.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kz::data {

// Late at `most`: due on an earlier day, or due that day at a time of day
// already past. No due date is never late; a due day without a time is late
// only from the next day.
bool kesik(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most);

} // namespace kz::data
