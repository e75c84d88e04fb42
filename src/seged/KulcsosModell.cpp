/*
 * Writes a table model's edited rows to the database and signals each successful write on the
 * model's own connection. Updates and deletes go through the base class; inserts run their own
 * statement, because the base class does not hand back the generated key. A failed write returns
 * before the signal, so no change is announced that did not happen.
 */
#include "seged/KulcsosModell.h"

#include "data/Szamlalo.h"
#include "data/Valtozasok.h"
#include "seged/RacsSeged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kz::seged {

KulcsosModell::KulcsosModell(QObject* parent, const QSqlDatabase& db) : QSqlTableModel(parent, db)
{
    // select() drops pending edits, hence the isDirty() test; a model with no table set has
    // nothing to read.
    helyreallasUtan(this, [this] {
        if (!isDirty() && !tableName().isEmpty())
            select();
    });
}

bool KulcsosModell::insertRowIntoTable(const QSqlRecord& values)
{
    // Only the fields the row set are written; the rest take their defaults.
    QStringList mezok;
    QVariantList ertekek;
    for (int i = 0; i < values.count(); ++i) {
        if (!values.isGenerated(i))
            continue;
        mezok << values.fieldName(i);
        ertekek << values.value(i);
    }
    QSqlQuery q(database());
    if (!data::beszur(q, tableName(), mezok, ertekek, &m_ujKulcs)) {
        // The base class insert is bypassed, so lastError() has to be filled in here.
        setLastError(q.lastError());
        return false;
    }
    QSqlDatabase d = database();
    data::valtozasJelez(d);
    return true;
}

bool KulcsosModell::updateRowInTable(int row, const QSqlRecord& values)
{
    if (!QSqlTableModel::updateRowInTable(row, values))
        return false;
    QSqlDatabase d = database();
    data::valtozasJelez(d);
    return true;
}

bool KulcsosModell::deleteRowFromTable(int row)
{
    if (!QSqlTableModel::deleteRowFromTable(row))
        return false;
    QSqlDatabase d = database();
    data::valtozasJelez(d);
    return true;
}

QString KulcsosModell::orderByClause() const
{
    const QString rend = QSqlTableModel::orderByClause();
    // Without a sort column, a lone NULLS FIRST would break the statement.
    if (rend.isEmpty())
        return rend;
    const bool csokkeno = rend.endsWith(QLatin1String(" DESC"));
    return rend + (csokkeno ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

} // namespace kz::seged
