#pragma once
// Taking over the data of an older installation: the sixteen Paradox tables (the holds came later)
// of a folder are read and written, row for row and with their key values,
// into a new database. The new database appears only when every row of
// every table came across; otherwise nothing is left behind.

#include <QList>
#include <QString>

#include <functional>

namespace kz::maint {

struct AtvettTabla {
    QString tabla;     // "video"
    QString fajl;      // the Paradox file as found ("VIDEO.DB")
    int olvasva = 0;   // rows read from the Paradox table
    int irva = 0;      // rows written to the new database
    int fejlecSzerint = -1; // the header's row count when it differs from the rows stored
    QStringList megjegyzesek; // fields left out or filled in on the way
};

struct AtvetelEredmeny {
    bool ok = false;
    bool megszakitva = false;    // stopped by the user
    QString hiba;                // why nothing was created
    QList<AtvettTabla> tablak;   // in processing order, as far as it got
};

// The Paradox file of `tabla` in `mappa` ("<tabla>.DB", any case of the
// name); empty when there is none.
QString ParadoxFajl(const QString& mappa, const QString& tabla);

// Reads the Paradox tables of `paradoxMappa` into a new database in
// `celMappa` (created when missing; must not hold a database yet).
// `lepes` is called before each table with the table's file name;
// `megszakit` before each table and each block of rows, and a true answer
// stops the run with nothing left behind (a window processes its events
// there).
AtvetelEredmeny ParadoxAtvesz(const QString& paradoxMappa, const QString& celMappa,
                              const std::function<void(const QString&)>& lepes = {},
                              const std::function<bool()>& megszakit = {});

// Removes the working folders that a run killed half-way left in `celMappa`.
// ParadoxAtvesz does it itself before it starts.
void AtvetelMaradekTorol(const QString& celMappa);

// The result as lines for the user: one per table, read and written.
QString AtvetelJelentes(const AtvetelEredmeny& e);

} // namespace kz::maint
