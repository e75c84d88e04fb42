/*
 * Shows the items that are in the shop in a searchable grid and hands back the key of the one
 * chosen. ShowVideoValaszt loads the list with nyit, places the current row with lokal, runs the
 * dialog and then reads the row with aktualis; the load has to come first because the later steps
 * look rows up in the loaded model. A search moves the current row, so the choice is simply the
 * row that is current on accept.
 */
#include "rental/VideoValaszt.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Vonalkod.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

namespace {

// Formats only the displayed text of the code column. Qt::EditRole still gives the raw number, and
// a NULL code stays blank instead of appearing as 0.
class KodModell : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole && i.column() == 1) {
            const QVariant v = QSqlQueryModel::data(i, Qt::EditRole);
            return v.isNull() ? QVariant() : QVariant(seged::kodSzoveg(v.toInt()));
        }
        return QSqlQueryModel::data(i, role);
    }
};

} // namespace

Tfrm_VideoValaszt::Tfrm_VideoValaszt(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_VideoValaszt", QStringLiteral("Kölcsönözhető tételek"), ToolBar1);
    kereso = new seged::Kereso(this, ToolBar1);
    seged::elfogadBezar(this, aElfogad, aBezar);
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aBezar);

    Qry = new KodModell(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = seged::racs(l, Qry);
    DBGrid1->addActions({kereso->aKeres, seged::elvalaszto(this), aElfogad, aBezar});

    // The action has no effect while keres has marked the last search as a miss.
    connect(aElfogad, &QAction::triggered, this, [this] {
        if (kereso->talalt())
            accept();
    });
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    seged::helyreallasUtan(this, [this] { nyit(nullptr); });
    seged::duplaKattintas(DBGrid1, true, aElfogad, nullptr);
    connect(kereso, &seged::Kereso::keres, this, &Tfrm_VideoValaszt::keres);
    connect(kereso, &seged::Kereso::enter, this, &QDialog::accept);
    kereso->racsFigyel(DBGrid1);
    setFixedSize(560, 440);
}

bool Tfrm_VideoValaszt::nyit(QString* hiba)
{
    Qry->setQuery(QStringLiteral("SELECT\n"
                                 "  video.video,\n"
                                 "  video.azon,\n"
                                 "  video.video_nev,\n"
                                 "  tipus.tipus_nev\n"
                                 "FROM video INNER JOIN tipus ON (video.tipus = tipus.tipus)\n"
                                 "WHERE video.kint = 'N'"),
                  data::db());
    if (Qry->lastError().isValid()) {
        if (hiba)
            *hiba = data::hibaSzoveg(Qry->lastError());
        return false;
    }
    // QSqlQueryModel fetches rows in portions when the driver cannot report the result's size;
    // without loading all of them a search would miss items further down.
    seged::mindBetolt(Qry);
    Qry->setHeaderData(1, Qt::Horizontal, QStringLiteral("kód"));
    Qry->setHeaderData(2, Qt::Horizontal, QStringLiteral("név"));
    Qry->setHeaderData(3, Qt::Horizontal, QStringLiteral("típus"));
    // Column settings come after the query because the model has no columns before it. The hidden
    // key column is still read by lokal and aktualis. The visible widths add up to 60 + 300 + 120
    // = 480 of the window's 560.
    DBGrid1->setColumnHidden(0, true);
    DBGrid1->setColumnWidth(1, 60);
    DBGrid1->setColumnWidth(2, 300);
    DBGrid1->setColumnWidth(3, 120);
    seged::sorraAll(DBGrid1, 0);
    return true;
}

void Tfrm_VideoValaszt::lokal(int video) { seged::sorraAll(DBGrid1, seged::sorErtekkel(Qry, 0, video)); }

int Tfrm_VideoValaszt::aktualis() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return -1;
    return Qry->data(Qry->index(i.row(), 0), Qt::EditRole).toInt();
}

void Tfrm_VideoValaszt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    kereso->fokusz();
}

// A code is looked up by value in column 1, a name by its beginning in column 2. A negative row
// means no hit, and the search box is told so.
void Tfrm_VideoValaszt::keres(const QString& szoveg, bool kodra)
{
    const int sor = kodra ? seged::sorErtekkel(Qry, 1, data::beirtKod(szoveg)) : seged::sorKezdettel(Qry, 2, szoveg);
    seged::sorraAll(DBGrid1, sor);
    kereso->talalat(sor >= 0);
}

// A failed load, a closed dialog and an accept with no current row all give -1.
int ShowVideoValaszt(int video, QWidget* owner)
{
    Tfrm_VideoValaszt f(owner);
    QString hiba;
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return -1;
    }
    f.lokal(video);
    if (f.exec() != QDialog::Accepted)
        return -1;
    return f.aktualis();
}

} // namespace kz::rental
