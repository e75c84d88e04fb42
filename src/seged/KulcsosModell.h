#pragma once
// A table model that writes its new rows itself, so the key the database
// gives a new row is known after posting and the list can move onto it.

#include <QSqlTableModel>
#include <QVariant>

namespace kz::seged {

class KulcsosModell : public QSqlTableModel {
    Q_OBJECT
public:
    // Reads its rows again when the program's lost server connection has
    // been opened again (unless the operator has changes still unposted).
    explicit KulcsosModell(QObject* parent = nullptr, const QSqlDatabase& db = QSqlDatabase());

    // The key of the row inserted last (invalid before the first insert).
    QVariant ujKulcs() const { return m_ujKulcs; }

protected:
    // Each row written is told to the other counters (data::valtozasJelez).
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;
    // The sort column's empty values come first going up (last going down),
    // as the lists have them on every engine.
    QString orderByClause() const override;

private:
    QVariant m_ujKulcs;
};

} // namespace kz::seged
