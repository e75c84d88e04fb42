#pragma once
// Where new numbers and new keys come from: the next code of a table (largest
// + 1) and the key of a row just inserted. Every caller takes them here, so
// the engine can make them safe for several counters in one spot.

#include "data/Adatbazis.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

namespace kz::data {

// The next number of the field `mezo` of `tabla`: the largest stored + 1, or
// 1 on an empty table. 0 with the database's message in `hiba` when the read
// fails (a failure is never turned into a number). Read inside the write
// transaction that stores the number, so two programs cannot get the same one.
qint64 kovetkezoSzam(const QString& tabla, const QString& mezo, QString* hiba = nullptr,
                     const QSqlDatabase& d = db());

// Stores a row of `tabla` with `mezok` set to `ertekek` (no fields: every
// field takes its default) through `q`, and gives the key the engine gave
// the new row in `kulcs`. Field names are ours, never typed by a user.
// False (with the query's error left on `q`) when the insert failed.
bool beszur(QSqlQuery& q, const QString& tabla, const QStringList& mezok, const QVariantList& ertekek,
            QVariant* kulcs);

} // namespace kz::data
