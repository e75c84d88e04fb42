/*
 * Runs one list window for whatever table a TorzsLeiras describes, with search, new, edit, delete
 * and, in select mode, accepting a row. TorzsFuttat gives the order of use: construct, nyit,
 * lokal, exec, then read the current row. Edits go through a modal dialog that works on a pending
 * row of the shared model Tbl; the window afterwards either finds the posted row again or reverts
 * the model. The flag m_talalt ties the search box to the grid and decides whether Enter may
 * accept.
 */
#include "masterdata/Torzs.h"

#include "data/Beall.h"
#include "data/Helyreallitas.h"
#include "masterdata/TorzsModell.h"
#include "masterdata/Torzs_Szerkeszt.h"
#include "seged/Jog.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlError>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

// Select mode needs both the caller's wish and a description that allows it; the price matrix,
// with `valaszthato` false, stays in browse mode even if `valaszt` is true.
Tfrm_Torzs::Tfrm_Torzs(const TorzsLeiras& leiras, bool valaszt, QWidget* parent)
    : QDialog(parent), m_leiras(leiras), m_valaszt(valaszt && leiras.valaszthato)
{
    QVBoxLayout* l = ablakKeret(this, QStringLiteral("frm_") + leiras.nev, leiras.cim, ToolBar1);

    const bool kereso = !leiras.keresoMezo.isEmpty();
    // The list without a search box has no hints on its search and accept actions.
    const bool tippek = kereso || !leiras.valaszthato;
    auto kep = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    aKeres = akcio(this, QStringLiteral("aKeres"), QStringLiteral("Kereső"),
                   tippek ? QStringLiteral("Ugrás a keresőbe") : QString(), kep(QStyle::SP_FileDialogContentsView),
                   {QKeySequence(Qt::CTRL | Qt::Key_F)});
    aUj = akcio(this, QStringLiteral("aUj"), leiras.ujFelirat, leiras.ujFelirat, kep(QStyle::SP_FileIcon),
                {QKeySequence(Qt::Key_Insert)});
    aSzerkeszt = akcio(this, QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QStringLiteral("Szerkeszt"),
                       kep(QStyle::SP_FileDialogDetailedView), {QKeySequence(Qt::Key_F2)});
    aTorol = akcio(this, QStringLiteral("aTorol"), leiras.torolFelirat, leiras.torolFelirat, kep(QStyle::SP_TrashIcon),
                   {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    aElfogad = akcio(this, QStringLiteral("aElfogad"), QStringLiteral("Elfogad"),
                     tippek ? QStringLiteral("Elfogad") : QString(), kep(QStyle::SP_DialogApplyButton),
                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aBezar = akcio(this, QStringLiteral("aBezar"), QStringLiteral("Bezár"), QStringLiteral("Bezár"),
                   kep(QStyle::SP_DialogCloseButton), {QKeySequence(Qt::Key_Escape)});
    // Disabled as well as hidden in browse mode, so that Enter does not trigger it.
    aElfogad->setEnabled(m_valaszt);
    aElfogad->setVisible(m_valaszt);
    aKeres->setEnabled(kereso);

    connect(aKeres, &QAction::triggered, this, &Tfrm_Torzs::aKeresExecute);
    connect(aUj, &QAction::triggered, this, &Tfrm_Torzs::aUjExecute);
    connect(aSzerkeszt, &QAction::triggered, this, &Tfrm_Torzs::aSzerkesztExecute);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Torzs::aTorolExecute);
    connect(aElfogad, &QAction::triggered, this, &Tfrm_Torzs::aElfogadExecute);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    // Without a search field Edit1 stays null, and the code that uses it has to allow for that.
    if (kereso) {
        Edit1 = keresoMezo(this);
        Edit1->setMaximumWidth(160);
        connect(Edit1, &QLineEdit::textChanged, this, &Tfrm_Torzs::Edit1Change);
        ToolBar1->addWidget(Edit1);
        ToolBar1->addSeparator();
        ToolBar1->addAction(aKeres);
        ToolBar1->addSeparator();
    }
    ToolBar1->addActions({aUj, aSzerkeszt, aTorol});
    ToolBar1->addSeparator();
    if (leiras.valaszthato)
        ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aBezar);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({aUj, aSzerkeszt, aTorol});
    if (leiras.valaszthato) {
        PopupMenu1->addSeparator();
        PopupMenu1->addAction(aKeres);
        PopupMenu1->addSeparator();
        PopupMenu1->addAction(aElfogad);
    }
    PopupMenu1->addAction(aBezar);

    Tbl = new TorzsModell(leiras, this);
    // The model is set when the table is opened (nyit()).
    DBGrid1 = new QTableView(this);
    racsAlap(DBGrid1);
    DBGrid1->setSortingEnabled(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->exec(DBGrid1->viewport()->mapToGlobal(p)); });
    duplaKattintas(DBGrid1, m_valaszt, aElfogad, aSzerkeszt);
    l->addWidget(DBGrid1);

    // Wide enough for the whole tool bar.
    resize(qMax(ToolBar1->sizeHint().width() + 12, 260 + 130 * int(leiras.oszlopok.size())), 420);
    if (Edit1)
        Edit1->setFocus();
}

bool Tfrm_Torzs::nyit(QString* hiba)
{
    if (!Tbl->nyit(hiba))
        return false;
    DBGrid1->setModel(Tbl);
    // A row picked in the grid is what Enter takes, whatever the box holds.
    connect(DBGrid1, &QAbstractItemView::pressed, this, [this] { talalat(true); });
    // setModel has just given the grid a new selection model, so this connection cannot be made in
    // the constructor. The `pressed` signal above covers a click on the row that is already
    // current, where currentChanged stays silent.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { talalat(true); });
    QHeaderView* fej = DBGrid1->horizontalHeader();
    // Hide every field first, then show the described ones, so that a key or other field left out
    // of `oszlopok` stays out of sight.
    for (int i = 0; i < Tbl->columnCount(); ++i)
        DBGrid1->setColumnHidden(i, true);
    for (int i = 0; i < m_leiras.oszlopok.size(); ++i) {
        const int oszl = Tbl->fieldIndex(m_leiras.oszlopok[i].mezo);
        DBGrid1->setColumnHidden(oszl, false);
        // fieldIndex gives the table's own column number, while moveSection works with places on
        // screen. Columns are placed from left to right, so each move shifts only sections at
        // place i or later and leaves the ones already placed alone.
        fej->moveSection(fej->visualIndex(oszl), i);
        DBGrid1->setColumnWidth(oszl, 130);
    }
    return true;
}

int Tfrm_Torzs::aktualisSor() const { return seged::aktualisSor(DBGrid1); }

void Tfrm_Torzs::lokal(const QVariant& kulcs)
{
    // The search is for a key of one field. For a table with a two-field key sorKulccsal answers
    // -1 because the sizes differ, and the first row becomes current.
    const int sor = kulcs.isNull() ? -1 : Tbl->sorKulccsal({kulcs});
    sorraAll(DBGrid1, sor >= 0 ? sor : 0);
}

bool Tfrm_Torzs::jogosult()
{
    // The session's right counts only when the description sets `jogKell`; other tables pass true
    // here.
    return seged::jogosult(!m_leiras.jogKell || data::munkamenet().torzsszerkeszt, this);
}

// Shared by new and edit: the row must already exist in Tbl, for a new one as a pending insert.
// The dialog posts the row itself, so after acceptance there is nothing left to submit here.
void Tfrm_Torzs::szerkeszt(int sor, bool uj)
{
    sorraAll(DBGrid1, sor);
    bool rogzitve = false;
    {
        // The inner block destroys the dialog before the model is reverted below, so its controls
        // are no longer attached when the pending row disappears.
        const std::unique_ptr<QDialog> d = szerkeszto(sor, uj);
        rogzitve = d->exec() == QDialog::Accepted;
    }
    if (rogzitve) {
        // The posted row moves to its place in the order.
        const int ujSor = Tbl->sorKulccsal(Tbl->utolsoKulcs());
        sorraAll(DBGrid1, ujSor >= 0 ? ujSor : 0);
        return;
    }
    // Whatever the dialog left pending (a new row, changed values) is undone.
    Tbl->revertAll();
    // A cancelled new row is gone by now, so the old row number may lie past the end. In a list
    // that was empty, sor is 0 and rowCount() is 0, which gives -1, no row.
    sorraAll(DBGrid1, qMin(sor, Tbl->rowCount() - 1));
}

std::unique_ptr<QDialog> Tfrm_Torzs::szerkeszto(int sor, bool uj)
{
    return std::make_unique<Tfrm_Torzs_Szerkeszt>(Tbl, sor, uj, this);
}

void Tfrm_Torzs::aUjExecute()
{
    if (!jogosult())
        return;
    // An empty list has current row -1; the new row then goes in at 0.
    const int sor = qMax(aktualisSor(), 0);
    if (!Tbl->insertRow(sor)) {
        HibaUzenet(QStringLiteral("Hiba: ") + data::hibaSzoveg(Tbl->lastError()), this);
        return;
    }
    szerkeszt(sor, true);
}

void Tfrm_Torzs::aSzerkesztExecute()
{
    if (!jogosult())
        return;
    const int sor = aktualisSor();
    if (sor >= 0)
        szerkeszt(sor, false);
}

void Tfrm_Torzs::aTorolExecute()
{
    if (!jogosult())
        return;
    const int sor = aktualisSor();
    if (sor < 0 || !Kerdez(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    // With manual submit removeRow only marks the row and submitAll carries out the DELETE. If the
    // database refuses, for example because other rows refer to this one, revertAll takes the mark
    // off again.
    if (!Tbl->removeRow(sor) || !Tbl->submitAll()) {
        HibaUzenet(QStringLiteral("Hiba: ") + data::hibaSzoveg(Tbl->lastError()), this);
        Tbl->revertAll();
    }
    // The row that followed the deleted one now has its number. After deleting row 4, the last of
    // five, rowCount() is 4 and the cursor steps back to row 3.
    sorraAll(DBGrid1, qMin(sor, Tbl->rowCount() - 1));
}

void Tfrm_Torzs::aElfogadExecute()
{
    // A typed name that found nothing accepts nothing, not the row an
    // earlier, shorter text stopped at; a row picked in the grid may be taken.
    if (m_valaszt && m_talalt)
        accept();
}

void Tfrm_Torzs::talalat(bool van)
{
    // m_talalt starts true and only Edit1Change can pass false, so in a window without a search
    // box this returns before the null Edit1 reaches talalatJelzes.
    if (van == m_talalt)
        return;
    m_talalt = van;
    talalatJelzes(Edit1, van);
}

void Tfrm_Torzs::aKeresExecute()
{
    if (Edit1)
        keresobe(Edit1);
}

void Tfrm_Torzs::Edit1Change(const QString& szoveg)
{
    // Every name begins with the empty text: a cleared box goes to the first row.
    const int sor = sorKezdettel(Tbl, Tbl->fieldIndex(m_leiras.keresoMezo), szoveg);
    sorraAll(DBGrid1, sor);
    // Must follow sorraAll: moving the current row fires currentChanged, which reports a hit
    // through talalat(true). The search's own result has to be the last word, or a failed search
    // could still be accepted.
    talalat(sor >= 0);
}

TorzsLeiras NevesTorzsLeiras(const QString& nev, const QString& cim, const QString& tabla, const QString& nevCim,
                             const QString& szerkesztoCim)
{
    // For the table `arkat` the name field becomes `arkat_nev`. The list is sorted by that name,
    // then by the key, so that rows with equal names keep a fixed order.
    const QString nevMezo = tabla + QStringLiteral("_nev");
    TorzsLeiras l;
    l.nev = nev;
    l.cim = cim;
    l.tabla = tabla;
    l.kulcs = {tabla};
    l.autoKulcs = true;
    l.rend = {nevMezo, tabla};
    l.oszlopok = {{nevMezo, nevCim}};
    l.keresoMezo = nevMezo;
    l.szerkesztoCim = szerkesztoCim;
    l.mezok = {{nevMezo, nevCim, MezoFajta::Szoveg, 25}};
    return l;
}

TorzsValasz TorzsFuttat(const TorzsLeiras& leiras, const QVariant& kezdo, bool valaszt, QWidget* owner)
{
    Tfrm_Torzs w(leiras, valaszt, owner);
    QString hiba;
    // A table that does not open is reported here and returned as not accepted, so TorzsKulcs
    // gives -1 for it just as for a cancelled window.
    if (!w.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, owner);
        return {};
    }
    w.lokal(kezdo);
    TorzsValasz v;
    if (w.exec() == QDialog::Accepted) {
        v.elfogadva = true;
        // exec has only closed the window; grid and model live until `w` goes out of scope, so the
        // row is copied into the answer here. An accepted empty list leaves `sor` empty.
        const int sor = w.aktualisSor();
        if (sor >= 0)
            v.sor = w.Tbl->record(sor);
    }
    return v;
}

int TorzsKulcs(const TorzsValasz& v, const QString& mezo)
{
    // The acceptance is tested first, because a cancelled answer has an empty record too and would
    // otherwise come out as 0.
    if (!v.elfogadva)
        return -1;
    return v.sor.isEmpty() ? 0 : VarEgesz(v.sor.value(mezo));
}

} // namespace kz::masterdata
