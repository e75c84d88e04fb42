#pragma once
// The take-back dialog ("Visszavétel"): every item the customer has out,
// late ones in red, with removals and surcharges kept until "Elfogad".

#include "rental/VisszavetelMuvelet.h"

#include <QDialog>

class QAction;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace kz::rental {

class Tfrm_VisszaVesz : public QDialog {
    Q_OBJECT
public:
    Tfrm_VisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* parent = nullptr);

    rental::VisszavetelMuvelet muvelet;

    QToolBar* ToolBar1;
    QLabel* Label1;
    QLabel* lblNev;
    QLabel* Label2;
    QLabel* lblFizetendo;
    QStandardItemModel* Tbl;
    QTableView* DBGrid1;
    QAction* aTorol;
    QAction* aPotdij;
    QAction* aElfogad;
    QAction* aMegsem;

    void frissit();
    double fizetendo() const { return m_fizetendo; }

    void aTorolExecute();
    void aPotdijExecute();
    void aElfogadExecute();

private:
    double m_fizetendo = 0;
};

// Runs the take-back of a customer; true when it was accepted and written.
bool ShowVisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* owner = nullptr);

} // namespace kz::rental
