#pragma once
// The take-back dialog ("Visszavétel"): every item the customer has out,
// late ones in red, with removals and surcharges kept until "Elfogad".

#include "rental/VisszavetelMuvelet.h"

#include <QDialog>

class QAction;
class QLabel;
class QStandardItemModel;
class QStandardItem;
class QTableView;
class QToolBar;

namespace kz::seged {
class Kereso;
}

namespace kz::rental {

class Tfrm_VisszaVesz : public QDialog {
    Q_OBJECT
public:
    // `javaslat`: late fees proposed (the grace in minutes in `turelemPerc`);
    // `olvaso`: the code box that ticks items brought back.
    Tfrm_VisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* parent = nullptr, bool javaslat = false,
                    int turelemPerc = 0, bool olvaso = false);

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
    QAction* aJavaslatElvet = nullptr;  // with late-fee proposals only
    seged::Kereso* kereso = nullptr;    // with the code box only

    // Reads the customer's items, with the proposals when they are on.
    bool betolt(QString* hiba);
    void frissit();
    double fizetendo() const { return m_fizetendo; }

    void aTorolExecute();
    void aPotdijExecute();
    void aElfogadExecute();
    void aJavaslatElvetExecute();
    // A code typed or scanned into the box: the item ticked and current.
    void kodBeirva(const QString& szoveg);

private:
    void keres(const QString& szoveg, bool kodra);
    void jelolesValtozott(QStandardItem* i);

    double m_fizetendo = 0;
    bool m_javaslat;
    int m_turelem;
    bool m_olvaso;
    bool m_tolt = false;
};

// Runs the take-back of a customer; true when it was accepted and written.
bool ShowVisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* owner = nullptr);

} // namespace kz::rental
