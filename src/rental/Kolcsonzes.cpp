/*
 * Lets the operator add and remove the items of one open rental, then accept or abandon it. The
 * changes go through muvelet, and the grid and the total are rebuilt from it after each one, so
 * the window holds no list of its own to drift from the stored items. ShowKolcsonzes sets the
 * order: load the rental, fill the grid, show the customer alert, run the dialog, then either undo
 * the rental or print its slip.
 */
#include "rental/Kolcsonzes.h"

#include "data/Beall.h"
#include "rental/VideoValaszt.h"
#include "rental/rptKolcsonzes.h"
#include "seged/Ora.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

namespace {
const QColor kNincsAr(255, 221, 170);
}

// Creates the widgets and muvelet but loads nothing; the grid stays empty until betolt and then
// frissit have run.
Tfrm_Kolcsonzes::Tfrm_Kolcsonzes(int ugyfel, int kolcsid, int fiztip, int ora, const QString& ugyfelNev,
                                 QWidget* parent)
    : QDialog(parent), muvelet(ugyfel, kolcsid, fiztip, ora)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_Kolcsonzes", QStringLiteral("Kölcsönzés"), ToolBar1);
    aUj = seged::akcio(this, "aUj", QStringLiteral("Új tétel"), QKeySequence(Qt::Key_Insert));
    aTorol = seged::akcio(this, "aTorol", QStringLiteral("Tétel törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    seged::elfogadMegsem(this, aElfogad, aMegsem);
    ToolBar1->addAction(aUj);
    ToolBar1->addAction(aTorol);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aMegsem);

    seged::ugyfelFizetendoPanel(l, ugyfelNev, Label1, lblNev, Label2, lblFizetendo);
    lblFigyelmeztetes = new QLabel(this);
    lblFigyelmeztetes->setObjectName(QStringLiteral("lblFigyelmeztetes"));
    lblFigyelmeztetes->setWordWrap(true);
    lblFigyelmeztetes->setContentsMargins(8, 4, 8, 4);
    lblFigyelmeztetes->setAutoFillBackground(true);
    lblFigyelmeztetes->hide();
    l->addWidget(lblFigyelmeztetes);

    Tbl = new QStandardItemModel(0, 3, this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    Tbl->setHorizontalHeaderLabels({QStringLiteral("kód"), QStringLiteral("név"), QStringLiteral("ár")});
    DBGrid1 = seged::racs(l, Tbl);
    DBGrid1->setColumnWidth(0, 82);
    DBGrid1->setColumnWidth(1, 301);
    DBGrid1->setColumnWidth(2, 90);
    DBGrid1->addActions({aUj, aTorol, aElfogad, aMegsem});

    connect(aUj, &QAction::triggered, this, &Tfrm_Kolcsonzes::aUjExecute);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Kolcsonzes::aTorolExecute);
    connect(aElfogad, &QAction::triggered, this, &Tfrm_Kolcsonzes::aElfogadExecute);
    // Cancelling only closes the dialog, as Escape does. The rental is undone in ShowKolcsonzes,
    // which covers every way of leaving without acceptance.
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
    setFixedSize(520, 360);
}

// Fills the coloured strip above the grid. When the customer can't be read the label is left
// untouched, hidden as the constructor made it; an empty text hides it as well.
bool Tfrm_Kolcsonzes::figyelmeztetesMutat(const QDateTime& most, QString* hiba)
{
    if (!UgyfelFigyelmeztetes::olvas(muvelet.ugyfel(), most, &figyelmeztetes, hiba))
        return false;
    const QString szoveg = figyelmeztetes.szoveg();
    lblFigyelmeztetes->setText(szoveg);
    // Red for what needs acting on (expired membership, overdue items),
    // pale yellow when the customer only has items out.
    QPalette p = lblFigyelmeztetes->palette();
    p.setColor(QPalette::Window, figyelmeztetes.figyelmeztet() ? QColor(255, 214, 214) : QColor(255, 248, 204));
    p.setColor(QPalette::WindowText, figyelmeztetes.figyelmeztet() ? QColor(150, 0, 0) : QColor(90, 70, 0));
    lblFigyelmeztetes->setPalette(p);
    QFont f = lblFigyelmeztetes->font();
    f.setBold(figyelmeztetes.figyelmeztet());
    lblFigyelmeztetes->setFont(f);
    lblFigyelmeztetes->setVisible(!szoveg.isEmpty());
    return true;
}

// Rebuilds the rows and the total from muvelet. The current row is noted before the rows go, as
// removing them loses the selection, and is limited to the new last row at the end.
void Tfrm_Kolcsonzes::frissit()
{
    const int elozo = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    Tbl->removeRows(0, Tbl->rowCount());
    m_fizetendo = 0;
    QString hiba;
    for (const rental::KolcsonzesTetel& t : muvelet.tetelek(&hiba)) {
        auto* kod = new QStandardItem(seged::kodSzoveg(t.azon));
        // The item's key travels with the code cell, because the code shown is another number;
        // aUjExecute and aTorolExecute find the item by this key.
        kod->setData(t.video, Qt::UserRole);
        auto* nev = new QStandardItem(t.nev);
        auto* ar = new QStandardItem(t.vanAr ? PenzSzoveg(t.ar) : QStringLiteral("0 (nincs ár)"));
        ar->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QList<QStandardItem*> sor{kod, nev, ar};
        // Marks the whole row, so an item that has no price set can't pass for one that is free.
        if (!t.vanAr)
            for (QStandardItem* i : sor) {
                i->setBackground(kNincsAr);
                i->setToolTip(QStringLiteral("Ehhez a kölcsönzési típushoz és árkategóriához nincs ár megadva."));
            }
        Tbl->appendRow(sor);
        m_fizetendo += t.ar;
    }
    // A sum missing the unread prices would be a wrong figure, not a low one.
    lblFizetendo->setText(hiba.isEmpty() ? PenzSzoveg(m_fizetendo) : QStringLiteral("?"));
    if (!hiba.isEmpty())
        HibaUzenet(hiba, this);
    seged::sorraAll(DBGrid1, qMin(elozo, Tbl->rowCount() - 1));
}

// Adds the chosen item and makes it current. The list is redrawn even when the add was refused, so
// it shows what the rental holds now.
void Tfrm_Kolcsonzes::aUjExecute()
{
    const int v = ShowVideoValaszt(-1, this);
    if (v == -1)
        return;
    QString hiba;
    if (!muvelet.hozzaad(v, &hiba))
        HibaUzenet(hiba, this);
    frissit();
    // Looks the item up by key, since its place in the list is decided by tetelek. After a refused
    // add it may not be there, and the search gives -1.
    seged::sorraAll(DBGrid1, [&] {
        for (int r = 0; r < Tbl->rowCount(); ++r)
            if (Tbl->item(r, 0)->data(Qt::UserRole).toInt() == v)
                return r;
        return -1;
    }());
}

void Tfrm_Kolcsonzes::aTorolExecute()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    QString hiba;
    if (!muvelet.torol(Tbl->item(i.row(), 0)->data(Qt::UserRole).toInt(), &hiba))
        HibaUzenet(hiba, this);
    frissit();
}

// The dialog is accepted only once elfogad has succeeded, so an Accepted result means the rental
// was stored.
void Tfrm_Kolcsonzes::aElfogadExecute()
{
    QString hiba;
    if (!muvelet.elfogad(data::bolt().elorefizet, &hiba)) {
        // Nothing was written; the operator can remove the item and retry.
        HibaUzenet(hiba, this);
        frissit();
        return;
    }
    accept();
}

// Returns true only for an accepted rental. On the other paths megszakit is called, because the
// rental already has its first item when this window opens and would otherwise stay open.
bool ShowKolcsonzes(int ugyfel, int kolcsid, int fiztip, int ora, const QString& ugyfelNev, QWidget* owner)
{
    Tfrm_Kolcsonzes f(ugyfel, kolcsid, fiztip, ora, ugyfelNev, owner);
    QString hiba;
    // Loading comes first: a rental that can't be read is not shown, and is undone at once. If the
    // undo fails too, its reason gets a box of its own.
    if (!f.muvelet.betolt(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        QString megszakitHiba;
        if (!f.muvelet.megszakit(&megszakitHiba))
            HibaUzenet(megszakitHiba, owner);
        return false;
    }
    f.frissit();
    // The alert is advice: a customer that cannot be read is said, the rental goes on.
    if (data::bolt().ugyfeljelzes && !f.figyelmeztetesMutat(seged::ora::most(), &hiba))
        HibaUzenet(QStringLiteral("Az ügyfél adatai nem olvashatók:\n") + hiba, owner);
    // Needs both the dialog's result and muvelet's own record of acceptance before the rental is
    // left standing.
    if (f.exec() != QDialog::Accepted || !f.muvelet.elfogadva()) {
        // The items stay in the rental then: the operator must know.
        if (!f.muvelet.megszakit(&hiba))
            HibaUzenet(QStringLiteral("A kölcsönzés visszavonása nem sikerült, a tételek a kölcsönzésben maradtak.\n")
                           + hiba,
                       owner);
        return false;
    }
    // The slip shows what was just stored, so it is printed after the commit;
    // a rental the operator emptied gets one without items. The dialog still
    // holds the number, so no other rental's items can be on it.
    if (data::bolt().autonyom)
        PrintRptKolcsonzes(kolcsid, owner);
    return true;
}

} // namespace kz::rental
