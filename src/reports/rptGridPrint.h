#pragma once
// Prints (or previews) what a data grid shows: one printed column per grid
// column with the grid's titles, alignments and relative widths, over every
// row of the grid's model, with an optional grand total of one field.

#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QList>
#include <QString>

class QTableView;
class QWidget;

namespace kz::reports {

// One grid column as the report sees it.
struct GridOszlop {
    QString felirat;      // column title
    QString mezo;         // field shown; empty prints empty
    int szelesseg = 64;   // width in the grid, pixels; 0 for a hidden column
    Qt::Alignment igazitas = Qt::AlignLeft;
};

// What the report prints: the grid's texts by field name, its columns and
// the width of the grid control (which also holds the row indicator and
// scroll bar, so the columns fill somewhat less than the page).
struct GridLeiras {
    reports::TablaAdat adat;  // display texts, one row per grid row
    QList<GridOszlop> oszlopok;
    int gridSzelesseg = 0;    // pixels
    QString osszegMezo;       // field totalled in the summary, empty for none
    double osszeg = 0;
};

// Reads a grid: its model's rows (display texts), visible column order,
// titles, alignments and widths; the total of `osszegMezo` when given.
GridLeiras gridLeiras(QTableView* grid, const QString& osszegMezo = {});

// 575 width units span the printable 190 mm.
constexpr double kGridEgyseg = 190.0 / 575.0; // mm per unit

class TqrGridPrint {
public:
    TqrGridPrint(const GridLeiras& g, const QString& cim, int betumeret, const QString& alcim);
    reports::Jelentes jelentes() const;
    reports::Dokumentum tordel(seged::Haladas* haladas = nullptr) const { return jelentes().tordel(m_g.adat, haladas); }
    // Printed width of each column in units, as laid out.
    QList<int> szelessegek() const;

private:
    GridLeiras m_g;
    QString m_cim;
    int m_betumeret;
    QString m_alcim;
    reports::Tulajdonos m_tulaj;
};

// nyomtat: true prints on the default printer, false previews.
void PrintRptGridPrint(QTableView* grid, bool nyomtat, const QString& cim, int betumeret,
                       const QString& osszegMezo, const QString& alcim = {}, QWidget* owner = nullptr);
void PrintRptGridPrint(const GridLeiras& g, bool nyomtat, const QString& cim, int betumeret,
                       const QString& alcim = {}, QWidget* owner = nullptr);

} // namespace kz::reports
