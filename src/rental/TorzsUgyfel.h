#pragma once
// The customer register ("Ügyfelek"): browse and edit, or choose the
// customer of a rental; membership marks, fee payment, history, print and
// export.

#include "seged/KulcsosModell.h"

#include <QDialog>

class QAction;
class QTableView;
class QToolBar;

namespace kz::seged {
class Kereso;
}

namespace kz::rental {

class Tfrm_TorzsUgyfel : public QDialog {
    Q_OBJECT
public:
    Tfrm_TorzsUgyfel(bool valaszt, QWidget* parent = nullptr);

    bool nyit(QString* hiba);
    // Makes the customer `ugyfel` current; false when the list lacks it.
    bool lokal(int ugyfel);
    // The current row's `ugyfel` (0 when empty), -1 in an empty list.
    int aktualis() const;
    bool szurt() const;

    seged::KulcsosModell* Tbl;
    QTableView* DBGrid1;
    QToolBar* ToolBar1;
    seged::Kereso* kereso;
    QAction* aUj;
    QAction* aSzerkeszt;
    QAction* aTorol;
    QAction* aTagdij;
    QAction* aFoglalas;
    QAction* aSzur;
    QAction* aTortenet;
    QAction* aNyomtat;
    QAction* aNyomtatKep;
    QAction* aExcelbe;
    QAction* aElfogad;
    QAction* aBezar;

    void aUjExecute();
    void aSzerkesztExecute();
    void aTorolExecute();
    void aTagdijExecute();
    void aFoglalasExecute();
    void aSzurExecute();
    void aTortenetExecute();
    void aExcelbeExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void keres(const QString& szoveg, bool kodra);
    void rendez(bool kodra);
    bool m_valaszt;
};

// Returns the accepted customer's `ugyfel` (0 for an empty list) in select
// mode, -1 when the window was closed any other way.
int ShowTorzsUgyfel(int ugyfel, bool valaszt, QWidget* owner = nullptr);

// The name of a customer (empty when there is none).
QString UgyfelNev(int ugyfel);

} // namespace kz::rental
