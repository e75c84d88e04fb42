#include "rental/VisszaVesz.h"

#include "data/Kesedelem.h"
#include "data/Beall.h"
#include "seged/Inp.h"
#include "seged/RacsSeged.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QAction>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

namespace {
// The columns' widths at least: code, title, due date, due time, price.
const int kSzel[] = {65, 181, 67, 69, 69};
} // namespace

Tfrm_VisszaVesz::Tfrm_VisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* parent)
    : QDialog(parent), muvelet(ugyfel)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_VisszaVesz", QStringLiteral("Visszavétel"), ToolBar1);
    aTorol = seged::akcio(this, "aTorol", QStringLiteral("Tétel törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aPotdij = seged::akcio(this, "aPotdij", QStringLiteral("Pótdíj"), {});
    seged::elfogadMegsem(this, aElfogad, aMegsem);
    ToolBar1->addAction(aTorol);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aPotdij);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aMegsem);

    seged::ugyfelFizetendoPanel(l, ugyfelNev, Label1, lblNev, Label2, lblFizetendo);

    Tbl = new QStandardItemModel(0, 5, this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    Tbl->setHorizontalHeaderLabels({QStringLiteral("kód"), QStringLiteral("név"), QStringLiteral("dat.határidő"),
                                    QStringLiteral("óra.határidő"), QStringLiteral("ár")});
    DBGrid1 = seged::racs(l, Tbl);
    for (int i = 0; i < 5; ++i)
        DBGrid1->setColumnWidth(i, kSzel[i]);
    DBGrid1->setItemDelegate(new seged::PirosSorDelegalt(
        [this](int sor) {
            const auto& t = muvelet.tetelek();
            return sor >= 0 && sor < t.size() && data::kesik(t[sor].datVisszakell, t[sor].idoVisszakell, ora::most());
        },
        DBGrid1));
    DBGrid1->addActions({aTorol, aPotdij, seged::elvalaszto(this), aElfogad, aMegsem});

    connect(aTorol, &QAction::triggered, this, &Tfrm_VisszaVesz::aTorolExecute);
    connect(aPotdij, &QAction::triggered, this, &Tfrm_VisszaVesz::aPotdijExecute);
    connect(aElfogad, &QAction::triggered, this, &Tfrm_VisszaVesz::aElfogadExecute);
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
    setFixedSize(540, 360);
}

void Tfrm_VisszaVesz::frissit()
{
    const int elozo = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    Tbl->removeRows(0, Tbl->rowCount());
    for (const rental::VisszavetelTetel& t : muvelet.tetelek()) {
        auto* ar = new QStandardItem(PenzSzoveg(t.fizetendo()));
        ar->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Tbl->appendRow({new QStandardItem(seged::kodSzoveg(t.azon)),
                        new QStandardItem(t.nev),
                        new QStandardItem(seged::datumSzoveg(t.datVisszakell)),
                        new QStandardItem(seged::idoSzoveg(t.idoVisszakell)),
                        ar});
    }
    // The due date and time columns as wide as their titles and dates need.
    for (int i = 2; i <= 3; ++i)
        seged::oszlopTartalomra(DBGrid1, i, kSzel[i]);
    m_fizetendo = muvelet.fizetendo();
    lblFizetendo->setText(PenzSzoveg(m_fizetendo));
    seged::sorraAll(DBGrid1, qMin(elozo, Tbl->rowCount() - 1));
}

void Tfrm_VisszaVesz::aTorolExecute()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    muvelet.torol(i.row());
    frissit();
}

void Tfrm_VisszaVesz::aPotdijExecute()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    const int sor = i.row();
    double osszeg = 100;
    if (SzamBeker(QStringLiteral("Pótdíj"), QStringLiteral("Add meg a pótdíj összegét"), osszeg, this))
        muvelet.potdij(sor, osszeg);
    frissit();
    seged::sorraAll(DBGrid1, sor);
}

void Tfrm_VisszaVesz::aElfogadExecute()
{
    QString hiba;
    if (!muvelet.elfogad(Beallitasok.elorefizet, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    accept();
}

bool ShowVisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* owner)
{
    Tfrm_VisszaVesz f(ugyfel, ugyfelNev, owner);
    QString hiba;
    if (!f.muvelet.betolt(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return false;
    }
    f.frissit();
    return f.exec() == QDialog::Accepted;
}

} // namespace kz::rental
