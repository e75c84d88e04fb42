#pragma once
// The rental dialog ("Kölcsönzés"): the items of one rental, their prices
// for the chosen rental kind, and the accept.

#include "rental/KolcsonzesMuvelet.h"
#include "rental/UgyfelFigyelmeztetes.h"

#include <QDialog>

class QAction;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace kz::rental {

class Tfrm_Kolcsonzes : public QDialog {
    Q_OBJECT
public:
    Tfrm_Kolcsonzes(int ugyfel, int kolcsid, int fiztip, int ora, const QString& ugyfelNev,
                    QWidget* parent = nullptr);

    rental::KolcsonzesMuvelet muvelet;

    QToolBar* ToolBar1;
    QLabel* Label1;
    QLabel* lblNev;
    QLabel* Label2;
    QLabel* lblFizetendo;
    QLabel* lblFigyelmeztetes; // the customer's alert strip, hidden unless shown
    UgyfelFigyelmeztetes figyelmeztetes;
    QStandardItemModel* Tbl;
    QTableView* DBGrid1;
    QAction* aUj;
    QAction* aTorol;
    QAction* aElfogad;
    QAction* aMegsem;

    // Reads the customer at `most` and shows the alert strip above the list
    // (hidden when there is nothing to say); false with the reason.
    bool figyelmeztetesMutat(const QDateTime& most, QString* hiba);
    // Refills the grid and the payable sum from the rental's items.
    void frissit();
    double fizetendo() const { return m_fizetendo; }

    void aUjExecute();
    void aTorolExecute();
    void aElfogadExecute();

private:
    double m_fizetendo = 0;
};

// Runs the rental dialog for a rental begun on its first item. On "Elfogad"
// the rental is written, and its slip printed when `autonyom` is on (also
// for a list the operator emptied); a cancelled rental leaves nothing
// behind. True when it was accepted.
bool ShowKolcsonzes(int ugyfel, int kolcsid, int fiztip, int ora, const QString& ugyfelNev,
                    QWidget* owner = nullptr);

} // namespace kz::rental
