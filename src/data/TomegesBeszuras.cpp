#include "data/TomegesBeszuras.h"

#include "data/Engine.h"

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

} // namespace kz::data
