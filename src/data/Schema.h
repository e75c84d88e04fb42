#pragma once
// The seventeen tables of the database, described once as data. The DDL of
// every engine, the maintenance tool's index plan and the data take-over are
// all generated from this description.

#include <QList>
#include <QString>
#include <QStringList>

namespace kz::data {

enum class FieldType {
    Autoincrement,  // 32-bit integer assigned by the engine
    LongInteger,    // signed 32-bit integer
    Alpha,          // text of at most `size` characters
    Number,         // 64-bit floating point
    Date,           // calendar date, stored "yyyy-MM-dd"
    Time            // time of day, stored "HH:mm:ss"
};

struct Field {
    QString name;
    FieldType type;
    int size = 0;           // Alpha only
    bool nameOrder = false; // sorted and compared in Hungarian order, case ignored
};

struct Index {
    QString name;
    QStringList fields;
};

struct Table {
    QString name;
    QList<Field> fields;    // in physical order
    QStringList key;        // primary key fields, in order
    QList<Index> indexes;   // named secondary indexes, in order

    const Field* field(const QString& name) const;
    bool hasAutoincrement() const;
};

// All tables in the order the maintenance tool processes them.
const QList<Table>& schema();
const Table* table(const QString& name);

} // namespace kz::data
