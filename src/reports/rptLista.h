#pragma once
// Item lists: the full list and the detailed search's result (TqrLista).
// The other layouts (rptLista2, rptLista3, rptLista4) share this design:
// page head with the owner's data and the column captions, one group per
// run of equal `tipus` with its name and an "Összesen … tétel" count.

#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QString>
#include <QVariantMap>

class QWidget;

namespace kz::reports {

// One printed column of an item list; widths in mm.
struct ListaOszlop {
    QString felirat;
    QString mezo;
    double szelesseg = 20;
    Qt::Alignment igazitas = Qt::AlignLeft | Qt::AlignVCenter;
    bool felkover = false;
    std::function<QString(const QVariant&)> formatum; // empty: the plain text
};

// "SELECT <the item row's fields but the purchase price> FROM video <the
// five outer joins> ", to be followed by a WHERE and an ORDER BY clause.
QString listaLekerdezes();
// The same with the condition (none when empty) and the order given.
QString listaLekerdezes(const QString& feltetel, const QString& rendezes);

class TqrLista {
public:
    TqrLista();
    virtual ~TqrLista() = default;

    QString riportCim;      // report title: page foot, preview, CSV file name
    QString cim;            // title in the page head
    QString alcim;
    bool vanAlcim = false;
    QString azonosito;      // identifier in the page foot
    QString sql;            // the item query `Qry`
    QVariantMap parameterek; // its bound values
    QList<ListaOszlop> oszlopok;

    // Runs `Qry` and reads the owner row; false and the database's message
    // when the query fails.
    bool megnyit(QString* hiba);
    const reports::TablaAdat& Qry() const { return m_adat; }
    reports::Jelentes jelentes() const;
    reports::Dokumentum tordel(seged::Haladas* haladas = nullptr) const { return jelentes().tordel(m_adat, haladas); }

    // Opens the list, asks the kind of output and produces it.
    void futtat(QWidget* owner);

private:
    reports::TablaAdat m_adat;
    reports::Tulajdonos m_tulaj;
};

// Full list (Ctrl+P in the main window).
void PrintRptLista(QWidget* owner = nullptr);
// The detailed search's result. `sql` must return every field of the item
// query under the same names (as "SELECT video.*, tipus.tipus_nev, ... FROM
// video LEFT OUTER JOIN ..." does); rows print in the order it gives and a
// new group starts at every change of `tipus`. The text is run as it is.
void PrintRptListaSQL(const QString& sql, QWidget* owner = nullptr);
// The same with values bound to the statement's named placeholders
// (key "p" binds ":p"), the way any user text must reach it.
void PrintRptListaSQL(const QString& sql, const QVariantMap& parameterek, QWidget* owner = nullptr);

} // namespace kz::reports
