/*
 * Assembles multi-row INSERTs and brackets a large load, leaving what differs between databases to
 * the Engine of the connection. The load guard restores the former setting when it is destroyed.
 * The index helper has no such automatic end: its constructor drops the indexes, and only a call
 * of epit() after the rows are in makes them again.
 */
#include "data/TomegesBeszuras.h"

#include "data/Engine.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::data {

TomegesBeszuras::TomegesBeszuras(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                                 const QString& sor, int sorok)
    : m_iro(Engine::of(db).bulkInserter(db, tabla, oszlopok, sor, qMax(1, sorok))),
      m_sorok(qMax(1, sorok)),
      m_ertekek(int(sor.count(QLatin1Char('?'))))
{
}

TomegesBeszuras::~TomegesBeszuras() = default;

QString TomegesBeszuras::sql(const QString& tabla, const QStringList& oszlopok, const QString& sor, int sorok,
                             QString (*jel)(int))
{
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, oszlopok.join(QStringLiteral(", ")));
    // The count runs on across the rows, as hely() expects: with `?, 'N', ?` and two rows the
    // marks are 1, 2, then 3, 4. Every "?" in `sor` counts, so a constant must not contain one.
    int n = 0;
    for (int i = 0; i < sorok; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QLatin1Char('(');
        for (QChar c : sor)
            if (c == QLatin1Char('?'))
                sql += jel(++n);
            else
                sql += c;
        sql += QLatin1Char(')');
    }
    return sql;
}

int TomegesBeszuras::sorokEgyszerre(const QSqlDatabase& db)
{
    return Engine::of(db).bulkRows();
}

NagyBetoltes::NagyBetoltes(QSqlDatabase db) : m_vissza(Engine::of(db).beginLargeLoad(db)) {}

NagyBetoltes::~NagyBetoltes()
{
    if (m_vissza)
        m_vissza();
}

KesobbiIndexek::KesobbiIndexek(const QSqlDatabase& db, const QString& tabla, int sorok) : m_db(db), m_tabla(tabla)
{
    const Table* t = table(tabla);
    if (!t)
        return;
    const Engine& e = Engine::of(db);
    const QList<Index> indexek = e.indexesBuiltAfterLoad(db, *t, sorok);
    if (indexek.isEmpty())
        return;
    const QStringList vannak = e.indexNames(db, tabla);
    for (const Index& i : indexek) {
        // One the database lacks is not made either; one that cannot be
        // dropped now (a statement still reading it) is simply kept up to
        // date row by row.
        QSqlQuery q(m_db);
        if (vannak.contains(i.name, Qt::CaseInsensitive) && q.exec(e.dropIndex(*t, i)))
            m_indexek << i;
    }
}

bool KesobbiIndexek::epit()
{
    // `t` may be used unchecked below: the list has entries only if the constructor found the
    // table.
    const Table* t = table(m_tabla);
    const Engine& e = Engine::of(m_db);
    // An index leaves the list only once it stands, so after a failure the list still begins with
    // the one that failed.
    while (!m_indexek.isEmpty()) {
        QSqlQuery q(m_db);
        if (!q.exec(e.createIndex(*t, m_indexek.first()))) {
            m_hiba = e.message(q.lastError());
            return false;
        }
        m_indexek.removeFirst();
    }
    return true;
}

} // namespace kz::data
