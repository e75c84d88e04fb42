/*
 * Turns dates and times into fixed-format text for the database and back; reading accepts both
 * values already typed by the driver and plain text.
 */
#include "data/Ertek.h"

namespace kz::data {

QVariant dbDate(const QDate& d)
{
    // The null still carries the string type, like a stored value.
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
}

QVariant dbTime(const QTime& t)
{
    return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant(QMetaType(QMetaType::QString));
}

QDate toDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    // Cutting to ten characters drops any time part: "2024-03-05 14:20:00" gives 2024-03-05.
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime toTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString();
    QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    // Text without seconds, such as "08:30", fails the first format and is read here.
    if (!t.isValid())
        t = QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
    return t;
}

} // namespace kz::data
