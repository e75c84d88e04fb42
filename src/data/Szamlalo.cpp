/*
 * Builds and runs the SQL that reads a column's maximum and that inserts one row, reading the new
 * key back from the same statement through RETURNING.
 */
#include "data/Szamlalo.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::data {

qint64 kovetkezoSzam(const QString& tabla, const QString& mezo, QString* hiba, const QSqlDatabase& d)
{
    // Table and field names are ours, never typed by a user.
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(mezo, tabla)) || !q.next()) {
        if (hiba)
            *hiba = hibaSzoveg(q.lastError(), d);
        return 0;
    }
    // MAX over no rows still returns one row, holding NULL; that converts to 0 and so gives 1,
    // while a stored 41 gives 42.
    return q.value(0).toLongLong() + 1;
}

bool beszur(QSqlQuery& q, const QString& tabla, const QStringList& mezok, const QVariantList& ertekek,
            QVariant* kulcs)
{
    const Table* t = table(tabla);
    // Only a single-field key can be handed back; for a composite key or an unknown table,
    // RETURNING NULL keeps the statement's shape and `kulcs` gets a null value.
    const QString kulcsMezo = t && t->key.size() == 1 ? t->key.first() : QStringLiteral("NULL");
    QStringList jelek;
    for (qsizetype i = 0; i < mezok.size(); ++i)
        jelek << QStringLiteral("?");
    const QString sql = mezok.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(tabla, kulcsMezo)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                  .arg(tabla, mezok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", ")), kulcsMezo);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : ertekek)
        q.addBindValue(v);
    if (!q.exec())
        return false;
    const QVariant uj = q.next() ? q.value(0) : QVariant();
    // The key is copied out first, since finish() drops the result and frees the statement.
    q.finish();
    if (kulcs)
        *kulcs = uj;
    return true;
}

} // namespace kz::data
