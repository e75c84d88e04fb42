#pragma once
// What both export writers (delimited text and workbook) need of a model's
// field: its kind by the schema's name, and its stored value; and the rows
// themselves, read once from first to last.

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

class QAbstractItemModel;
class QSqlQuery;

namespace kz::data {
class BulkReader;
}

namespace kz::csv {

// The kind a field name has in the schema (date, time or anything else).
data::FieldType mezoTipus(const QString& mezo);

// The value of a cell as stored (its edit role), else as shown.
QVariant mezoErtek(QAbstractItemModel* m, int sor, int oszlop);

// A model's rows in one forward pass. A plain query model (or a
// LekerdezesForras) is read through a forward-only run of its own statement,
// each row as the engine hands it over: no count first, nothing kept; on a
// connection of its own, through the engine's bulk output where it has one.
// Any other model is read through its cells.
class SorOlvaso {
public:
    explicit SorOlvaso(QAbstractItemModel* adat);
    ~SorOlvaso();
    SorOlvaso(const SorOlvaso&) = delete;
    SorOlvaso& operator=(const SorOlvaso&) = delete;

    // The number of rows when it is known without reading them, else -1.
    int sorok() const { return m_sorok; }
    // Moves to the next row; false at the end, or when the rows broke off
    // (then hiba() tells why: a file without its last rows is no export).
    bool kovetkezo();
    QVariant ertek(int oszlop) const;
    // The value as UTF-8 bytes, valid until the next row, where the rows
    // come as such and it is a text that is not null; else false.
    bool utf8Szoveg(int oszlop, QByteArrayView* ki) const;
    const QString& hiba() const { return m_hiba; }

private:
    bool lekerdezesbolOlvas();

    QAbstractItemModel* m_adat;
    std::unique_ptr<QSqlQuery> m_lekerdezes;
    std::unique_ptr<data::BulkReader> m_tomeges;
    QString m_sajatKapcsolat; // a connection opened for this read alone
    int m_sorok = -1;
    int m_sor = -1;
    QString m_hiba;
};

} // namespace kz::csv
