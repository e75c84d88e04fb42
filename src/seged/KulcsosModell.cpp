#include "seged/KulcsosModell.h"

#include "data/Szamlalo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kz::seged {

bool KulcsosModell::insertRowIntoTable(const QSqlRecord& values)
{
    // Only the fields the row set are written; the rest take their defaults.
    QStringList mezok, jelek;
    QVariantList ertekek;
    for (int i = 0; i < values.count(); ++i) {
        if (!values.isGenerated(i))
            continue;
        mezok << values.fieldName(i);
        jelek << QStringLiteral("?");
        ertekek << values.value(i);
    }
    QSqlQuery q(database());
    q.prepare(mezok.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName())
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(tableName(), mezok.join(QStringLiteral(", ")),
                                         jelek.join(QStringLiteral(", "))));
    for (const QVariant& v : ertekek)
        q.addBindValue(v);
    if (!data::beszur(q, &m_ujKulcs)) {
        setLastError(q.lastError());
        return false;
    }
    return true;
}

} // namespace kz::seged
