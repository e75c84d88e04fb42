#include "data/TomegesBeszuras.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>
#include <libpq-fe.h>

#include <atomic>

namespace kz::data {

TomegesBeszuras::TomegesBeszuras(const QSqlDatabase& db, const QString& tabla, const QStringList& oszlopok,
                                 const QString& sor, int sorok)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<sqlite3* const*>(h.data());
    else if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        m_pg = *static_cast<pg_conn* const*>(h.data());
    if (!m_db && !m_pg) {
        m_hiba = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");
        return;
    }
    m_sorok = qMax(1, sorok);
    m_ertekek = int(sor.count(QLatin1Char('?')));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, oszlopok.join(QStringLiteral(", ")));
    int jel = 0;
    for (int i = 0; i < m_sorok; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QLatin1Char('(');
        if (!m_pg) {
            sql += sor;
        } else {
            // The server numbers its parameters.
            for (QChar c : sor)
                sql += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++jel) : QString(c);
        }
        sql += QLatin1Char(')');
    }
    m_szovegek.resize(size_t(m_sorok) * size_t(m_ertekek));
    if (m_pg) {
        static std::atomic<int> sorszam{0};
        m_pgNev = "kazetor_tomeges_" + QByteArray::number(++sorszam);
        m_null.assign(m_szovegek.size(), 1);
        PGresult* r = PQprepare(m_pg, m_pgNev.constData(), sql.toUtf8().constData(), 0, nullptr);
        m_pgKesz = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!m_pgKesz)
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
        PQclear(r);
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr)
        != SQLITE_OK) {
        m_hiba = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

TomegesBeszuras::~TomegesBeszuras()
{
    sqlite3_finalize(m_st);
    if (m_pgKesz && PQtransactionStatus(m_pg) != PQTRANS_INERROR)
        PQclear(PQexec(m_pg, ("DEALLOCATE " + m_pgNev).constData()));
}

void TomegesBeszuras::egesz(int sor, int ertek, qint64 v)
{
    if (m_pg) {
        const int i = hely(sor, ertek) - 1;
        m_szovegek[i].setNum(v);
        m_null[i] = 0;
        return;
    }
    sqlite3_bind_int64(m_st, hely(sor, ertek), v);
}

void TomegesBeszuras::valos(int sor, int ertek, double v)
{
    if (m_pg) {
        const int i = hely(sor, ertek) - 1;
        m_szovegek[i].setNum(v, 'g', 17);
        m_null[i] = 0;
        return;
    }
    sqlite3_bind_double(m_st, hely(sor, ertek), v);
}

void TomegesBeszuras::szoveg(int sor, int ertek, QStringView v)
{
    const int i = hely(sor, ertek);
    if (m_pg) {
        m_null[i - 1] = v.isEmpty() ? 1 : 0;
        QByteArray& b = m_szovegek[i - 1];
        b.resize(m_utf8.requiredSpace(v.size()) + 1);
        char* vege = m_utf8.appendToBuffer(b.data(), v);
        *vege = '\0';
        b.resize(vege - b.constData() + 1);
        return;
    }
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

bool TomegesBeszuras::pgVegrehajt()
{
    // A failed statement aborts a PostgreSQL transaction; the savepoint keeps
    // the rows stored before it, as the embedded engine does.
    auto parancs = [this](const char* sql) {
        PGresult* r = PQexec(m_pg, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    };
    const bool tranzakcio = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
    if (tranzakcio && !parancs("SAVEPOINT kazetor_tomeges")) {
        m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
        return false;
    }
    std::vector<const char*> ertekek(m_szovegek.size());
    for (size_t i = 0; i < ertekek.size(); ++i)
        ertekek[i] = m_null[i] ? nullptr : m_szovegek[i].constData();
    PGresult* r = PQexecPrepared(m_pg, m_pgNev.constData(), int(ertekek.size()), ertekek.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        // The server's own words without its "ERROR:" and context lines.
        const char* fo = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        m_hiba = QString::fromUtf8(fo ? fo : PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    if (tranzakcio)
        parancs(ok ? "RELEASE SAVEPOINT kazetor_tomeges" : "ROLLBACK TO SAVEPOINT kazetor_tomeges");
    std::fill(m_null.begin(), m_null.end(), 1);
    return ok;
}

bool TomegesBeszuras::vegrehajt()
{
    if (m_pg)
        return m_pgKesz && pgVegrehajt();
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

bool TomegesBeszuras::tranzakcioban() const
{
    if (m_pg)
        return PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
    return m_db && !sqlite3_get_autocommit(m_db);
}

} // namespace kz::data
