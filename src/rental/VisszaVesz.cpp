#include "rental/VisszaVesz.h"

#include "rental/RacsSeged.h"
#include "shell/Inp.h"
#include "shell/Ora.h"
#include "shell/Seged.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz {

Tfrm_VisszaVesz::Tfrm_VisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* parent)
    : QDialog(parent), muvelet(ugyfel)
{
    setObjectName(QStringLiteral("frm_VisszaVesz"));
    setWindowTitle(QStringLiteral("Visszavétel"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    l->addWidget(ToolBar1);
    aTorol = rental::akcio(this, "aTorol", QStringLiteral("Tétel törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aPotdij = rental::akcio(this, "aPotdij", QStringLiteral("Pótdíj"), {});
    aElfogad = rental::akcio(this, "aElfogad", QStringLiteral("Elfogad"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    aElfogad->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    aMegsem = rental::akcio(this, "aMegsem", QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape));
    ToolBar1->addAction(aTorol);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aPotdij);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aMegsem);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(4, 6, 4, 6);
    Label1 = new QLabel(QStringLiteral("  ügyfél"), panel);
    lblNev = new QLabel(QStringLiteral("  ") + ugyfelNev, panel);
    lblNev->setObjectName(QStringLiteral("lblNev"));
    Label2 = new QLabel(QStringLiteral("  fizetendő"), panel);
    lblFizetendo = new QLabel(panel);
    lblFizetendo->setObjectName(QStringLiteral("lblFizetendo"));
    QFont f = lblNev->font();
    f.setBold(true);
    lblNev->setFont(f);
    lblFizetendo->setFont(f);
    pl->addWidget(Label1);
    pl->addWidget(lblNev, 1);
    pl->addWidget(Label2);
    pl->addWidget(lblFizetendo);
    l->addWidget(panel);

    Tbl = new QStandardItemModel(0, 5, this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    Tbl->setHorizontalHeaderLabels({QStringLiteral("kód"), QStringLiteral("név"), QStringLiteral("dat.határidő"),
                                    QStringLiteral("óra.határidő"), QStringLiteral("ár")});
    DBGrid1 = new QTableView(this);
    rental::racsBeallit(DBGrid1);
    DBGrid1->setModel(Tbl);
    const int szel[] = {65, 181, 84, 84, 69};
    for (int i = 0; i < 5; ++i)
        DBGrid1->setColumnWidth(i, szel[i]);
    DBGrid1->setItemDelegate(new rental::PirosSorDelegalt(
        [this](int sor) {
            const auto& t = muvelet.tetelek();
            return sor >= 0 && sor < t.size() && rental::kesik(t[sor].datVisszakell, t[sor].idoVisszakell, ora::most());
        },
        DBGrid1));
    auto* sep = new QAction(this);
    sep->setSeparator(true);
    DBGrid1->addActions({aTorol, aPotdij, sep, aElfogad, aMegsem});
    l->addWidget(DBGrid1);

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
        Tbl->appendRow({new QStandardItem(QStringLiteral("%1").arg(t.azon, 5, 10, QLatin1Char('0'))),
                        new QStandardItem(t.nev),
                        new QStandardItem(t.datVisszakell.isValid() ? t.datVisszakell.toString(QStringLiteral("yyyy.MM.dd"))
                                                                    : QString()),
                        new QStandardItem(t.idoVisszakell.isValid() ? t.idoVisszakell.toString(QStringLiteral("HH:mm"))
                                                                    : QString()),
                        ar});
    }
    m_fizetendo = muvelet.fizetendo();
    lblFizetendo->setText(PenzSzoveg(m_fizetendo));
    rental::sorraAll(DBGrid1, qMin(elozo, Tbl->rowCount() - 1));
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
    rental::sorraAll(DBGrid1, sor);
}

void Tfrm_VisszaVesz::aElfogadExecute()
{
    QString hiba;
    if (!muvelet.elfogad(&hiba)) {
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

} // namespace kz
