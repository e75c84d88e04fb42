#pragma once
// The holds list ("Foglalások"): waiting, set-aside and expired holds with
// their place in the queue, the customer and phones; cancelling one, the
// expiry command, print and export. The rows come from FoglalasModell, which
// reads without the window.

#include "data/Adatbazis.h"
#include "rental/Foglalas.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QTableView;
class QToolBar;

namespace kz::rental {

// Which holds the list shows.
enum class FoglalasSzuro {
    Nyitott,   // waiting and set aside
    Varakozo,
    Felretett,
    Lejart,
};

// The filter's captions, in the order of FoglalasSzuro.
const QStringList& foglalasSzuroNevek();

// The columns of the holds list.
namespace foglalasOszlop {
enum {
    Foglalas,     // key (hidden)
    AllapotJel,   // V, F or E (hidden)
    Allapot,      // "várakozik", "félretéve", "lejárt"
    Sorszam,      // queue position of a waiting hold
    VideoNev,
    Tipus,        // the medium's name, "bármelyik" for any
    UgyfelNev,
    Telefon,
    Mobil,
    DatFoglal,    // shown with the time beside it
    IdoFoglal,    // (hidden)
    Felhasznalo,  // placed by
    Azon,         // the copy set aside (or let go at expiry)
    DatHatarido,  // pick-up deadline
    DatLezar,     // when it expired, shown with the time beside it
    IdoLezar,     // (hidden)
    Megjegyzes,
    Video,        // (hidden)
    Darab
};
}

// The holds `szuro` names, each row with the columns above. A waiting
// hold's place counts the waiting holds of its title placed before it (the
// key breaking ties) that could take a copy it could take: the same medium,
// or either of them for any medium. By title in the name order, then by
// the time placed.
class FoglalasModell : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit FoglalasModell(QObject* parent = nullptr);

    // Reads the rows again; false with the reason.
    bool olvas(FoglalasSzuro szuro, QString* hiba, QSqlDatabase d = data::db());
    FoglalasSzuro szuro() const { return m_szuro; }

    // The stored value of a cell.
    QVariant ertek(int sor, int oszlop) const;
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;

private:
    FoglalasSzuro m_szuro = FoglalasSzuro::Nyitott;
};

class Tfrm_Foglalasok : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Foglalasok(QWidget* parent = nullptr);

    // Reads the rows of the chosen filter again; false with the reason.
    bool nyit(QString* hiba = nullptr);
    void szur(FoglalasSzuro szuro);

    FoglalasModell* Qry;
    QTableView* DBGrid1;
    QToolBar* ToolBar1;
    QComboBox* cbSzuro;
    QAction* aLemond;
    QAction* aLejartak;
    QAction* aNyomtat;
    QAction* aNyomtatKep;
    QAction* aExcelbe;
    QAction* aBezar;

    void aLemondExecute();
    void aLejartakExecute();

private:
    void oszlopok();
    // Print (true) or preview (false) the list as shown.
    void nyomtat(bool nyomtatora);
};

void ShowFoglalasok(QWidget* owner = nullptr);

} // namespace kz::rental
