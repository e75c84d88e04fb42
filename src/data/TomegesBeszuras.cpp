#include "data/TomegesBeszuras.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace kz::data {

TomegesBeszuras::TomegesBeszuras(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                                 const QString& sor, int sorok)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<sqlite3* const*>(h.data());
    if (!m_db) {
        m_hiba = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");
        return;
    }
    m_sorok = qMax(1, sorok);
    m_ertekek = int(sor.count(QLatin1Char('?')));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, oszlopok.join(QStringLiteral(", ")));
    const QString egy = QLatin1Char('(') + sor + QLatin1Char(')');
    sql.reserve(sql.size() + m_sorok * (egy.size() + 1));
    for (int i = 0; i < m_sorok; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += egy;
    }
    m_szovegek.resize(size_t(m_sorok) * size_t(m_ertekek));
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr)
        != SQLITE_OK) {
        m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

TomegesBeszuras::~TomegesBeszuras() { sqlite3_finalize(m_st); }

void TomegesBeszuras::egesz(int sor, int ertek, qint64 v) { sqlite3_bind_int64(m_st, hely(sor, ertek), v); }

void TomegesBeszuras::valos(int sor, int ertek, double v) { sqlite3_bind_double(m_st, hely(sor, ertek), v); }

void TomegesBeszuras::szoveg(int sor, int ertek, QStringView v)
{
    const int i = hely(sor, ertek);
    if (v.isEmpty()) {
        sqlite3_bind_null(m_st, i);
        return;
    }
    QByteArray& b = m_szovegek[i - 1];
    b.resize(m_utf8.requiredSpace(v.size()));
    const char* eleje = b.constData();
    const char* vege = m_utf8.appendToBuffer(b.data(), v);
    sqlite3_bind_text(m_st, i, eleje, int(vege - eleje), SQLITE_STATIC);
}

bool TomegesBeszuras::vegrehajt()
{
    if (!m_st)
        return false;
    const int rc = sqlite3_step(m_st);
    if (rc != SQLITE_DONE)
        m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_st);
    // The texts were bound in place; nothing may point at them after this.
    sqlite3_clear_bindings(m_st);
    return rc == SQLITE_DONE;
}

bool TomegesBeszuras::tranzakcioban() const { return m_db && !sqlite3_get_autocommit(m_db); }

} // namespace kz::data
