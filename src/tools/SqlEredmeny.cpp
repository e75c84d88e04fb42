#include "tools/SqlEredmeny.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Helyreallitas.h"
#include "seged/ModellMezo.h"

namespace kz::tools {

QString motorUzenet(const QSqlError& e)
{
    // The statement's own fault in the engine's words; a lost line is not
    // the statement's, and is told as every command tells it.
    if (data::Engine::of(QSqlDatabase::database(data::kKapcsolat, false)).lostConnectionError(e))
        return data::kMegszakadt;
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

SqlEredmeny::SqlEredmeny(QObject* parent) : QAbstractTableModel(parent) {}

bool SqlEredmeny::nyit(const QSqlDatabase& d, const QString& sql)
{
    clear();
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        m_hiba = q.lastError();
        return false;
    }
    beginResetModel();
    m_db = d;
    m_sql = sql;
    m_rekord = q.record();
    m_q = std::move(q);
    m_nyitva = true;
    m_vege = false;
    endResetModel();
    // A failure in the first piece is the statement's own.
    olvas();
    if (m_hiba.isValid()) {
        const QSqlError hiba = m_hiba;
        clear();
        m_hiba = hiba;
        return false;
    }
    return true;
}

void SqlEredmeny::clear()
{
    beginResetModel();
    m_q = QSqlQuery();
    m_db = QSqlDatabase();
    m_sql.clear();
    m_rekord = QSqlRecord();
    m_ertekek.clear();
    m_sorok = 0;
    m_nyitva = false;
    m_vege = true;
    m_hiba = QSqlError();
    endResetModel();
}

int SqlEredmeny::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_sorok; }

int SqlEredmeny::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rekord.count(); }

QVariant SqlEredmeny::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_sorok || index.column() >= m_rekord.count()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_ertekek.at(qsizetype(index.row()) * m_rekord.count() + index.column());
}

QVariant SqlEredmeny::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && (role == Qt::DisplayRole || role == seged::MezoNevSzerep) && section >= 0
        && section < m_rekord.count())
        return m_rekord.fieldName(section);
    return QAbstractTableModel::headerData(section, o, role);
}

bool SqlEredmeny::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_nyitva && !m_vege; }

void SqlEredmeny::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_nyitva || m_vege)
        return;
    olvas();
    if (m_hiba.isValid())
        emit megszakadt(motorUzenet(m_hiba));
}

void SqlEredmeny::olvas()
{
    const int oszlopok = m_rekord.count();
    QVector<QVariant> uj;
    uj.reserve(qsizetype(kDarab) * oszlopok);
    int n = 0;
    while (n < kDarab && m_q.next()) {
        for (int c = 0; c < oszlopok; ++c)
            uj.append(m_q.value(c));
        ++n;
    }
    if (n < kDarab) {
        m_vege = true;
        // A read that broke off is no end: the rows after it are missing.
        if (m_q.lastError().isValid())
            m_hiba = m_q.lastError();
        m_q.finish();
    }
    if (n > 0) {
        beginInsertRows({}, m_sorok, m_sorok + n - 1);
        m_ertekek += uj;
        m_sorok += n;
        endInsertRows();
    }
}

QString SqlEredmeny::forrasSql() const { return m_sql; }

QSqlDatabase SqlEredmeny::forrasKapcsolat() const
{
    // A connection that streams one result at a time is busy with the rows
    // not read yet; the export reads them through this model instead.
    if (!m_nyitva || m_hiba.isValid() || !m_db.isOpen() || data::Engine::of(m_db).oneResultStreamPerConnection())
        return {};
    return m_db;
}

} // namespace kz::tools
