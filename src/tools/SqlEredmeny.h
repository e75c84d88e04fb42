#pragma once
// The free SQL window's result: a query's rows read a piece at a time.

#include "csv/Hatarolt.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kz::tools {

// The engine's own words, without the driver's wrapping.
QString motorUzenet(const QSqlError& e);

// A query's rows as the grid needs them: the statement runs forward only
// and its rows are read a piece at a time, those read so far kept. A result
// of a million rows opens as quickly as one of ten, and a server streams it
// instead of sending it whole. Values are shown as the engine gives them;
// the column titles are the field names.
class SqlEredmeny final : public QAbstractTableModel, public csv::LekerdezesForras {
    Q_OBJECT
public:
    // Rows read at a time.
    static constexpr int kDarab = 256;

    explicit SqlEredmeny(QObject* parent = nullptr);

    // Runs `sql` on `d` and reads its first piece; false when the engine
    // refuses it (lastError() tells why).
    bool nyit(const QSqlDatabase& d, const QString& sql);
    void clear();
    bool nyitva() const { return m_nyitva; }
    // Why the statement failed, or why its rows broke off before their end.
    const QSqlError& lastError() const { return m_hiba; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    QString forrasSql() const override;
    QSqlDatabase forrasKapcsolat() const override;

signals:
    // The rows broke off before their end: the engine's words why.
    void megszakadt(const QString& hiba);

private:
    // Reads the next piece; the end, or the error that ended it, is kept.
    void olvas();

    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_q;
    QSqlRecord m_rekord;
    QVector<QVariant> m_ertekek; // the rows read, one after the other
    int m_sorok = 0;
    bool m_nyitva = false;
    bool m_vege = true;
    QSqlError m_hiba;
};

} // namespace kz::tools
