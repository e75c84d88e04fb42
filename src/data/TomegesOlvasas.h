#pragma once
// Reading a SELECT's rows in one forward pass through the engine's own bulk
// output (Engine::bulkReader makes it), for a long read such as an export
// that would otherwise pay a driver round per row.

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace kz::data {

class BulkReader {
public:
    virtual ~BulkReader() = default;
    // The number of columns of every row.
    virtual int oszlopok() const = 0;
    // Moves to the next row; false at the end, or when the rows broke off
    // (then hiba() tells why).
    virtual bool kovetkezo() = 0;
    // A value of the current row, of the type and nullness a query on the
    // same connection gives it.
    virtual QVariant ertek(int oszlop) const = 0;
    // The same value as UTF-8 bytes, valid until the next row, when it is a
    // text that is not null; false otherwise (ertek() has it then).
    virtual bool szoveg(int oszlop, QByteArrayView* utf8) const
    {
        Q_UNUSED(oszlop);
        Q_UNUSED(utf8);
        return false;
    }
    virtual const QString& hiba() const = 0;
};

} // namespace kz::data
