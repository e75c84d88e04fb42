/*
 * Builds the connection description of a data folder, puts a connection into words for messages,
 * and turns engine names into Motor values and back.
 */
#include "data/Kapcsolat.h"

#include <QDir>

namespace kz::data {

Kapcsolat Kapcsolat::sqlite(const QString& mappa)
{
    Kapcsolat k;
    k.mappa = mappa;
    return k;
}

QString Kapcsolat::leiras() const
{
    if (!pg())
        return QDir::toNativeSeparators(QDir(mappa).filePath(kFajlNev));
    // A service name outranks the host, and no host reads as localhost: with port 5433 and
    // database kazetor the text is "localhost:5433/kazetor".
    QString hol = !szolgaltatas.isEmpty() ? QStringLiteral("service=%1").arg(szolgaltatas)
                  : kiszolgalo.isEmpty()  ? QStringLiteral("localhost")
                                          : kiszolgalo;
    if (port > 0)
        hol += QStringLiteral(":%1").arg(port);
    return QStringLiteral("%1/%2").arg(hol, adatbazis);
}

Motor motorNevbol(const QString& nev)
{
    const QString n = nev.trimmed().toLower();
    if (n == QLatin1String("postgresql") || n == QLatin1String("postgres") || n == QLatin1String("pg"))
        return Motor::PostgreSQL;
    return Motor::SQLite;
}

QString motorNev(Motor m)
{
    return m == Motor::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

} // namespace kz::data
