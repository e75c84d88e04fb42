/*
 * Shows the rentals of one customer or one item in a read-only window with print and export. The
 * constructor builds an empty grid, and nyit runs the query and lays out the columns, so
 * ShowTortenet calls it before exec. The flag m_ugyfelre decides which of the two names heads the
 * window and which one fills the grid.
 */
#include "rental/Tortenet.h"

#include "csv/Hatarolt.h"
#include "rental/rptTortenet.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::csv;
using namespace kz::seged;

namespace {

// Column positions in the result of tortenetLekerdezes; the two must keep the same order.
enum { kKulcs, kUgyfel, kUgyfelNev, kVideo, kVideoNev, kDatum };

class TortenetModell : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only the displayed date is reformatted. EditRole still returns the stored value.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole && i.column() == kDatum) {
            return seged::datumSzoveg(QSqlQueryModel::data(i, Qt::EditRole));
        }
        return QSqlQueryModel::data(i, role);
    }
};

} // namespace

Tfrm_Tortenet::Tfrm_Tortenet(bool ugyfelre, int id, QWidget* parent)
    : QDialog(parent), m_ugyfelre(ugyfelre), m_id(id)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_Tortenet", QStringLiteral("Történet"), ToolBar1);
    aNyomtat = seged::akcio(this, "aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep = seged::akcio(this, "aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K));
    aExcelbe = seged::akcio(this, "aExcelbe", QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    aBezar = seged::akcio(this, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    ToolBar1->addAction(aNyomtat);
    ToolBar1->addAction(aNyomtatKep);
    ToolBar1->addAction(aExcelbe);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBezar);

    const seged::FejPanel fej = seged::fejPanel(
        l, ugyfelre ? QStringLiteral("  ügyfél   ") : QStringLiteral("   Tétel:   "), QString(), false);
    Label1 = fej.Label1;
    lblNev = fej.lblNev;

    Qry = new TortenetModell(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = seged::racs(l, Qry);

    // The report is given the kind and key, not the model.
    connect(aNyomtat, &QAction::triggered, this, [this] { PrintRptTortenet(true, m_ugyfelre, m_id, this); });
    connect(aNyomtatKep, &QAction::triggered, this, [this] { PrintRptTortenet(false, m_ugyfelre, m_id, this); });
    connect(aExcelbe, &QAction::triggered, this, &Tfrm_Tortenet::aExcelbeExecute);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    // nyit runs again here, so everything in it must bear repeating. Its error text is dropped
    // because no caller is waiting for it.
    seged::helyreallasUtan(this, [this] { nyit(nullptr); });
    setFixedSize(420, 400);
}

// An error returns before the model is touched, so a failed reload keeps the rows already shown.
bool Tfrm_Tortenet::nyit(QString* hiba)
{
    QString h;
    QSqlQuery q = tortenetLekerdezes(m_ugyfelre, m_id, &h);
    if (!h.isEmpty()) {
        if (hiba)
            *hiba = h;
        return false;
    }
    Qry->setQuery(std::move(q));
    seged::mindBetolt(Qry);
    Qry->setHeaderData(kDatum, Qt::Horizontal, QStringLiteral("dátum"));
    Qry->setHeaderData(kVideoNev, Qt::Horizontal, QStringLiteral("tétel"));
    Qry->setHeaderData(kUgyfelNev, Qt::Horizontal, QStringLiteral("ügyfél"));
    // The grid shows the other party: item names for a customer, customer names for an item.
    const int nevOszlop = m_ugyfelre ? kVideoNev : kUgyfelNev;
    for (int c = 0; c < Qry->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, c != kDatum && c != nevOszlop);
    // moveSection takes visual positions. On a reload the date is already at 0 and the move
    // changes nothing.
    DBGrid1->horizontalHeader()->moveSection(DBGrid1->horizontalHeader()->visualIndex(kDatum), 0);
    DBGrid1->setColumnWidth(kDatum, 86);
    DBGrid1->setColumnWidth(nevOszlop, 249);
    // Without UniqueConnection each reload would add another connection and nevFrissit would run
    // several times per row change.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfrm_Tortenet::nevFrissit,
            Qt::UniqueConnection);
    seged::sorraAll(DBGrid1, 0);
    // Called directly as well, because an empty result may give no row change, and the heading
    // must then be cleared.
    nevFrissit();
    return true;
}

void Tfrm_Tortenet::nevFrissit()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // The opposite choice to nevOszlop in nyit: the heading names the customer or item whose
    // history this is.
    const int mezo = m_ugyfelre ? kUgyfelNev : kVideoNev;
    lblNev->setText(i.isValid() ? VarSzoveg(Qry->data(Qry->index(i.row(), mezo), Qt::EditRole)) : QString());
}

void Tfrm_Tortenet::aExcelbeExecute() { ShowHatarolt(Qry, QStringLiteral("Tortenet.csv"), this); }

// The window is not shown when the query fails; the error goes to the owner instead.
void ShowTortenet(bool ugyfelre, int id, QWidget* owner)
{
    Tfrm_Tortenet f(ugyfelre, id, owner);
    QString hiba;
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    f.exec();
}

} // namespace kz::rental
