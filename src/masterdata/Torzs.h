#pragma once
// The list window of a described table, built like the desk's lists: a
// read-only grid over the whole table, a tool bar with icons, a pop-up menu
// and (when described) a search box that finds by the name's beginning. In
// browse mode it maintains the table through the edit dialog; in select mode
// it is also a chooser that returns the accepted row.

#include "masterdata/TorzsLeiras.h"

#include <QDialog>
#include <QSqlRecord>
#include <QVariant>

#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;

namespace kz::masterdata {

class TorzsModell;

class Tfrm_Torzs : public QDialog {
    Q_OBJECT
public:
    Tfrm_Torzs(const TorzsLeiras& leiras, bool valaszt, QWidget* parent = nullptr);

    // Opens the table; false with the error text.
    bool nyit(QString* hiba);
    // Makes the row with key `kulcs` current; the first row when none has it.
    void lokal(const QVariant& kulcs);
    // The current row, -1 in an empty list.
    int aktualisSor() const;

    TorzsModell* Tbl;
    QTableView* DBGrid1;
    QLineEdit* Edit1 = nullptr; // the search box, when the table has one
    QToolBar* ToolBar1;
    QMenu* PopupMenu1;
    QAction* aKeres;
    QAction* aUj;
    QAction* aSzerkeszt;
    QAction* aTorol;
    QAction* aElfogad;
    QAction* aBezar;

    void aKeresExecute();
    void aUjExecute();
    void aSzerkesztExecute();
    void aTorolExecute();
    void aElfogadExecute();
    void Edit1Change(const QString& szoveg);

protected:
    // The edit dialog of row `sor` of Tbl (`uj` for an inserted row); it
    // writes the row itself on OK.
    virtual std::unique_ptr<QDialog> szerkeszto(int sor, bool uj);

private:
    bool jogosult();
    // Whether the search box's text found a row (or a row was picked since).
    void talalat(bool van);
    // Opens the edit dialog on row `sor`; anything it left pending is undone.
    void szerkeszt(int sor, bool uj);

    TorzsLeiras m_leiras;
    bool m_valaszt;
    bool m_talalt = true;
};

// A code table with an automatic key `tabla` and one name field
// `tabla`_nev, listed and searched by name: the list caption, the name's
// column title and label, and the edit dialog's caption.
TorzsLeiras NevesTorzsLeiras(const QString& nev, const QString& cim, const QString& tabla, const QString& nevCim,
                             const QString& szerkesztoCim);

// What a list window run returned.
struct TorzsValasz {
    bool elfogadva = false; // closed with "Elfogad"
    QSqlRecord sor;         // the accepted row; empty when the list was empty
};

// Creates the list window, opens the table on the row with key `kezdo`, runs
// it modally and gives back the accepted row.
TorzsValasz TorzsFuttat(const TorzsLeiras& leiras, const QVariant& kezdo, bool valaszt, QWidget* owner);

// The chooser result of an integer key: the accepted row's `mezo`, 0 when
// the list was empty, -1 when the window was closed any other way.
int TorzsKulcs(const TorzsValasz& v, const QString& mezo);

} // namespace kz::masterdata
