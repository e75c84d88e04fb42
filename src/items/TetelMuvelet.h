#pragma once
// The item register's writes, as a command the main window and the item
// editor drive: the next free code, a copy of an item, a delete and the
// editor's store. The windows keep the questions and the refresh; each write
// here is one transaction and a failure comes back as the database's text.

#include "data/Adatbazis.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace kz::items {

class TetelMuvelet {
public:
    explicit TetelMuvelet(QSqlDatabase d = data::db());

    // The largest item code + 1, 1 on an empty register; 0 with the error
    // when the read fails.
    qint64 kovetkezoAzon(QString* hiba) const;

    // "Új sor másolással": a new item with the code `azon` (as typed; halves
    // go to the even neighbour), carrying the type, price category, title,
    // text and genre of the item `forras` (none when it is 0 or gone),
    // bought today, in the shop, never rented. The new `video` key; 0 with
    // the error, "Nem megfelelő érték." for a code that does not fit 32 bits.
    int masol(int forras, double azon, QString* hiba);

    // Deletes the item; refused, naming the customer who has it, while the
    // item is out.
    bool torol(int video, QString* hiba);

    // Stores the fields `mezok` (column name -> value) of the item `video`,
    // or of a new item when `video` is 0; fields not given are left as they
    // are. The `video` key of the stored row, 0 with the error.
    int ment(int video, const QVariantMap& mezok, QString* hiba);

private:
    QSqlDatabase m_db;
};

} // namespace kz::items
