/*
 * Shows the cash rows in a read-only grid and books new ones by hand. Every change of content goes
 * through nyit(), which runs the query with the current filter (m_szurt, m_nap) and replaces the
 * model's rows. aUjExecute() books a row and rereads, aSzurExecute() changes the filter and
 * rereads, and both print actions use the same two filter fields. CassaModell formats values for
 * display while the edit role keeps them raw, which negativ() needs to pick the rows to mark.
 */
#include "rental/Cassa.h"

#include "data/Beall.h"
#include "data/Ertek.h"
#include "masterdata/TorzsCassatip.h"
#include "rental/Datumbe.h"
#include "rental/Penztar.h"
#include "seged/RacsSeged.h"
#include "rental/rptCassa.h"
#include "seged/Inp.h"
#include "seged/Jog.h"
#include "seged/ModellMezo.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::masterdata;
using namespace kz::seged;

namespace {

// Column positions in the result of cassaLekerdezes(); they must follow the order of its select
// list, as must the titles and widths in nyit().
enum { kCassa, kDatum, kTipus, kOsszeg, kZaro, kUgyfel };

class CassaModell : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole) {
            // Starts from the raw value, since the date and money texts are made from it here.
            const QVariant v = QSqlQueryModel::data(i, Qt::EditRole);
            if (i.column() == kDatum)
                return seged::datumSzoveg(v);
            // A missing amount shows as an empty cell, not as zero.
            if (i.column() == kOsszeg || i.column() == kZaro)
                return v.isNull() ? QString() : PenzSzoveg(v.toDouble());
        }
        if (role == Qt::TextAlignmentRole && (i.column() == kOsszeg || i.column() == kZaro))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QSqlQueryModel::data(i, role);
    }
};

} // namespace

Tfrm_Cassa::Tfrm_Cassa(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_Cassa", QStringLiteral("Cassa"), ToolBar1);
    aUj = seged::akcio(this, "aUj", QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert));
    aSzur = seged::akcio(this, "aSzur", QStringLiteral("Dátum szűrés"), QKeySequence(Qt::Key_F9));
    aSzur->setCheckable(true);
    aNyomtat = seged::akcio(this, "aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep = seged::akcio(this, "aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K));
    aBezar = seged::akcio(this, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    ToolBar1->addAction(aUj);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aSzur);
    ToolBar1->addSeparator();
    lenyiloGomb(ToolBar1, aNyomtat, {aNyomtat, aNyomtatKep});
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBezar);

    Qry = new CassaModell(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = seged::racs(l, Qry);
    DBGrid1->setItemDelegate(new seged::PirosSorDelegalt([this](int sor) { return negativ(sor); }, DBGrid1));

    connect(aUj, &QAction::triggered, this, &Tfrm_Cassa::aUjExecute);
    connect(aSzur, &QAction::triggered, this, &Tfrm_Cassa::aSzurExecute);
    // Captures `this`, so the day and filter are read when the action fires, not when it is
    // connected.
    connect(aNyomtat, &QAction::triggered, this, [this] { PrintRptCassa(m_nap, m_szurt, true, this); });
    connect(aNyomtatKep, &QAction::triggered, this, [this] { PrintRptCassa(m_nap, m_szurt, false, this); });
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    // These rereads pass no error text; if the query fails, nyit() returns false and the old rows
    // stay in the grid.
    seged::helyreallasUtan(this, [this] { nyit(nullptr); });
    seged::valtozasUtan(this, [this] { seged::helybenUjraolvas(DBGrid1, kCassa, [this] { return nyit(nullptr); }); });
    setFixedSize(580, 440);
}

bool Tfrm_Cassa::nyit(QString* hiba)
{
    QString h;
    QSqlQuery q = cassaLekerdezes(m_szurt, m_nap, &h);
    // Returns before the model is touched, so a failed read keeps the rows shown so far.
    if (!h.isEmpty()) {
        if (hiba)
            *hiba = h;
        return false;
    }
    Qry->setQuery(std::move(q));
    // QSqlQueryModel can fetch rows in blocks, while aUjExecute() relies on rowCount() to find the
    // last row.
    seged::mindBetolt(Qry);
    const char* cimek[] = {"", "dátum", "típus", "összeg", "záró", "ügyfél"};
    const int szel[] = {0, 84, 131, 72, 72, 162};
    // Starts at 1 because column 0, the key, is hidden below.
    for (int c = 1; c < 6; ++c) {
        Qry->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(cimek[c]));
        DBGrid1->setColumnWidth(c, szel[c]);
    }
    DBGrid1->setColumnHidden(kCassa, true);
    return true;
}

bool Tfrm_Cassa::negativ(int sor) const
{
    const QVariant cassa = Qry->data(Qry->index(sor, kCassa), Qt::EditRole);
    const QVariant osszeg = Qry->data(Qry->index(sor, kOsszeg), Qt::EditRole);
    // A row lacking a key or an amount is not marked. With a key, -500 is marked and 0 is not.
    return !cassa.isNull() && !osszeg.isNull() && osszeg.toDouble() < 0;
}

void Tfrm_Cassa::aUjExecute()
{
    if (!seged::jogosult(data::munkamenet().rendszergazda, this, false))
        return;
    QString jel;
    int szorzo = 0;
    ShowTorzsCassatipSzorzo(QString(), true, szorzo, jel, this);
    // An empty `jel` means no cash type was chosen, so nothing is booked.
    if (jel.isEmpty())
        return;
    double osszeg = 0;
    if (!SzamBeker(QStringLiteral("Összeg megadás"), QStringLiteral("Add meg az összeget!"), osszeg, this))
        return;
    QString hiba;
    // A failed booking does not end the method: the rows are still read again, so the grid shows
    // what the database holds.
    if (!rental::kezziKonyveles(jel, szorzo, osszeg, &hiba)) // the text says what failed
        HibaUzenet(hiba, this);
    if (!nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
        return;
    }
    seged::sorraAll(DBGrid1, Qry->rowCount() - 1);
}

void Tfrm_Cassa::aSzurExecute()
{
    // The action is checkable, so isChecked() already gives the state after the click.
    if (aSzur->isChecked()) {
        QDate d = ora::ma();
        if (!DatumBeker(d, this)) {
            // Cancelling the prompt takes the check mark back off. setChecked() does not emit
            // triggered, so this method is not entered again, and the list stays unfiltered.
            aSzur->setChecked(false);
            return;
        }
        m_nap = d;
        m_szurt = true;
    } else {
        m_szurt = false;
    }
    QString hiba;
    if (!nyit(&hiba))
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
    seged::sorraAll(DBGrid1, 0);
}

void ShowCassa(QWidget* owner)
{
    Tfrm_Cassa f(owner);
    QString hiba;
    // Reads before exec(), so a failed query gives a message and no empty window.
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    seged::sorraAll(f.DBGrid1, 0);
    f.exec();
}

} // namespace kz::rental
