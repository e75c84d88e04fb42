#include "data/Szamlalo.h"

#include "data/Adatbazis.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::data {

qint64 kovetkezoSzam(const QString& tabla, const QString& mezo, QString* hiba, const QSqlDatabase& d)
{
    // Table and field names are ours, never typed by a user.
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(mezo, tabla)) || !q.next()) {
        if (hiba)
            *hiba = q.lastError().text();
        return 0;
    }
    return q.value(0).toLongLong() + 1;
}

bool beszur(QSqlQuery& q, QVariant* kulcs)
{
    if (!q.exec())
        return false;
    if (kulcs)
        *kulcs = q.lastInsertId();
    return true;
}

} // namespace kz::data
