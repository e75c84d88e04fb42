#pragma once
// The item row: a `video` row with the names its codes stand for, as the
// register, the item lists, the detailed search and the export read it.
// Its fields, their titles and the joins of the code tables are said here
// once; each reader picks the fields it needs and adds its own condition
// and order.

#include <QList>
#include <QString>
#include <QStringList>

namespace kz::data::tetelsor {

struct Mezo {
    QString nev;     // the field's name in the row
    QString tabla;   // `video`, or the code table the name is looked up in
    QString felirat; // its title in the register and the export; empty: none
};

// Every field of the row: those of `video` in the schema's order, each code
// followed by its name.
const QList<Mezo>& mezok();
// The names of `mezok()`, in the same order.
QStringList mezoNevek();
// The fields of `video` alone, in the schema's order.
QStringList videoMezok();
// The five looked-up names (`tipus_nev`, `arkat_nev`, ...).
QStringList nevMezok();

// The hold a copy is set aside for: its customer's name (`felretett_nev`,
// empty text when the customer is gone) and the pick-up deadline
// (`felretett_hatarido`); both NULL for a copy set aside for no one. They are
// not among mezok(): each is a look-up per row read, through the index on
// the hold's copy, so a reader that names them pays only for the rows it
// fetches and the plan of its own rows stays as it was.
QStringList felretettMezok();

// A field's title ("kód" for `azon`); empty for a field shown under its name.
QString felirat(const QString& mezo);

// The field's expression in the statement, qualified by its table
// (`video.azon`, `tipus.tipus_nev`); the look-up of felretettMezok().
QString kifejezes(const QString& mezo);

// The order key of the register and the export: the code or the title.
QString rendezoMezo(bool cimSzerint);

// The register's filter, which its export keeps: only the items that are out.
QString kintFeltetel();

// "SELECT <fields> FROM video <joins>", with " WHERE <feltetel>",
// " ORDER BY <rendezes>", " LIMIT n" and " OFFSET n" when given. The code
// tables are joined outer, so an item whose code has no partner row still
// comes with an empty name; only the tables the chosen fields name are
// joined. `feltetel` and `rendezes` are SQL of the caller's own (tables by
// their names); anything a user typed goes in as a bound parameter.
QString lekerdezes(const QStringList& mezok, const QString& feltetel = {}, const QString& rendezes = {},
                   int limit = -1, qint64 offset = -1);

} // namespace kz::data::tetelsor
