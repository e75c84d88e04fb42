#pragma once
// A database held against the schema description, before it is taken for a
// database of this program: what the program needs and the database lacks,
// and what would run in it of its own accord that the schema does not make.

#include "data/Engine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kz::data {

struct SemaElteres {
    QStringList hianyzoTablak;
    QStringList hianyzoMezok;  // "tabla.mezo"
    QStringList korabbiMezok;  // fields ("tabla.mezo") or tables missing, but allowed: an older structure the upgrade completes
    QList<Engine::CodeObject> idegenKod;

    // True when the database is one of this program (perhaps of an older structure).
    bool rendben() const { return hianyzoTablak.isEmpty() && hianyzoMezok.isEmpty() && idegenKod.isEmpty(); }
    // What is wrong, one line per kind, each list cut short after a few names.
    QStringList sorok() const;
};

// Compares the database `db` with schema(): every table with every column
// must be there, and nothing may run in it of its own accord (triggers,
// views, rules, stored functions, constraints, column defaults) but what the
// engine makes for the schema. `hianyozhat` ("tabla.mezo", or a table) names what an older
// database may lack. False with the reason when the catalogue cannot be read.
bool semaOsszevet(const QSqlDatabase& db, SemaElteres* elteres, QString* hiba, const QStringList& hianyozhat = {});

} // namespace kz::data
