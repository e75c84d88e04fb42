#pragma once
// How dates, times and flags travel between the program and the database.
// Dates are stored as "yyyy-MM-dd" and times as "HH:mm:ss", so comparing the
// stored texts compares moments in time order.

#include <QDate>
#include <QTime>
#include <QVariant>

namespace kz::data {

QVariant dbDate(const QDate& d);   // an invalid date is stored as NULL
QVariant dbTime(const QTime& t);   // an invalid time is stored as NULL
QDate toDate(const QVariant& v);   // NULL or unreadable gives an invalid date
QTime toTime(const QVariant& v);

// Yes/no flags: only "I" counts as yes.
inline bool igen(const QVariant& v) { return v.toString() == QLatin1String("I"); }
inline QString flag(bool b) { return b ? QStringLiteral("I") : QStringLiteral("N"); }

} // namespace kz::data
