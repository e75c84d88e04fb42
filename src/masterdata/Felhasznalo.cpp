/*
 * Fits the common list window to the user table. FelhasznaloLeiras names the table, its key and
 * its checked fields; the constructor hands them to the base class, then replaces the popup menu
 * and the handler of the delete action. szerkeszto supplies the edit dialog, while
 * felhasznaloTorol deletes under the same last-administrator check that dialog uses.
 * ShowFelhasznalo has to open the window's data with nyit before running it.
 */
#include "masterdata/Felhasznalo.h"
#include "data/Helyreallitas.h"

#include "masterdata/TorzsModell.h"
#include "masterdata/FelhasznaloSzerkeszt.h"
#include "seged/Kepek.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSqlError>
#include <QTableView>
#include <QToolBar>

namespace kz::masterdata {

using namespace kz::seged;

const TorzsLeiras& FelhasznaloLeiras()
{
    // Filled once, at the first call, so the returned reference stays valid for later callers. The
    // inner l is a separate local that is returned into the static one.
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("Felhasznalo");
        l.cim = QStringLiteral("Felhasználók adatai");
        l.tabla = QStringLiteral("felhasznalo");
        l.kulcs = {QStringLiteral("felhasznalo")};
        l.rend = {QStringLiteral("felhasznalo")};
        l.oszlopok = {{QStringLiteral("felhasznalo"), QStringLiteral("Felhasználó")}};
        l.valaszthato = false;
        l.ujFelirat = QStringLiteral("Új");
        l.torolFelirat = QStringLiteral("Töröl");
        // The password is not among the checked fields: the dialog stores its hash.
        l.mezok = {{QStringLiteral("felhasznalo"), QStringLiteral("Felhasználó"), MezoFajta::Szoveg, 20, true},
                   {QStringLiteral("rendszergazda"), QStringLiteral("Rendszergazda"), MezoFajta::Jelzo},
                   {QStringLiteral("torzsszerkeszt"), QStringLiteral("Törzsadat szerkesztés"), MezoFajta::Jelzo}};
        return l;
    }();
    return l;
}

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QWidget* parent) : Tfrm_Torzs(FelhasznaloLeiras(), false, parent)
{
    aUj->setIcon(ImageList1(0));
    aSzerkeszt->setIcon(ImageList1(2));
    aTorol->setIcon(ImageList1(3));
    aBezar->setIcon(ImageList1(10));

    // A second action gives the popup its own caption while the work stays with aUj. It carries
    // the same key, and two actions answering one key in the same window would be ambiguous to Qt,
    // so neither would fire.
    auto* aUjFelhasznalo = new QAction(QStringLiteral("Új Felhasználó"), this);
    aUjFelhasznalo->setObjectName(QStringLiteral("aUjFelhasznalo"));
    aUjFelhasznalo->setShortcut(aUj->shortcut());
    aUjFelhasznalo->setShortcutContext(Qt::WidgetShortcut); // the window's aUj takes the key
    connect(aUjFelhasznalo, &QAction::triggered, aUj, &QAction::trigger);
    PopupMenu1->clear();
    PopupMenu1->addActions({aUjFelhasznalo, aSzerkeszt, aTorol});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(aBezar);

    // Without the disconnect one click would run both the base class's deletion and this one.
    disconnect(aTorol, &QAction::triggered, this, &Tfrm_Torzs::aTorolExecute);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Felhasznalo::felhasznaloTorol);

    DBGrid1->installEventFilter(this);
    DBGrid1->setFocus();
}

void Tfrm_Felhasznalo::felhasznaloTorol()
{
    // The user register needs no master-data right (only the administrator
    // opens it), so there is no right to test here.
    const int sor = aktualisSor();
    // A negative row means there is no current user; it is tested first, so the question is not
    // asked for nothing.
    if (sor < 0 || !Kerdez(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    // Read before removeRow, because the administrator check needs the name of the user about to
    // go.
    const QString nev = Tbl->data(Tbl->index(sor, Tbl->fieldIndex(QStringLiteral("felhasznalo"))), Qt::EditRole)
                            .toString();
    QString hiba;
    bool utolso = false;
    // The check and the delete share one transaction, so the answer holds.
    const bool torolve = [&] {
        // The transaction object lives only as long as this lambda, so it is gone before the
        // message box opens and the list is read again.
        data::Tranzakcio t(Tbl->database());
        if (!t.ok()) {
            hiba = t.hiba();
            return false;
        }
        // A last administrator ends the deletion with hiba still empty; utolso tells the two
        // refusals apart below.
        if (!utolsoRendszergazda(nev, &utolso, &hiba, Tbl->database()) || utolso)
            return false;
        if (!Tbl->removeRow(sor) || !Tbl->submitAll()) {
            hiba = data::hibaSzoveg(Tbl->lastError());
            return false;
        }
        if (!t.commit()) {
            hiba = t.hiba();
            return false;
        }
        return true;
    }();
    if (!torolve) {
        // The + binds tighter than the ?:, so the "Hiba: " prefix goes only before a database
        // message.
        HibaUzenet(utolso ? kUtolsoRendszergazda : QStringLiteral("Hiba: ") + hiba, this);
        Tbl->revertAll();
        Tbl->select(); // after a failed commit the list showed the row as gone
    }
    // Keeps the cursor near its old place. If row 4 of five rows (0 to 4) was deleted, four remain
    // and min(4, 3) gives 3; after deleting row 1 it stays on 1, the next user. An empty list
    // gives -1.
    sorraAll(DBGrid1, qMin(sor, Tbl->rowCount() - 1));
}

std::unique_ptr<QDialog> Tfrm_Felhasznalo::szerkeszto(int sor, bool uj)
{
    // The caller owns the dialog through the pointer. Deleting it also takes it off this window's
    // list of children, so it is not deleted twice.
    return std::make_unique<Tfrm_FelhasznaloSzerkeszt>(Tbl, sor, uj, this);
}

bool Tfrm_Felhasznalo::eventFilter(QObject* o, QEvent* e)
{
    // Enter on the grid edits the current user.
    if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            aSzerkeszt->trigger();
            // The key press ends here, so the grid does not handle it as well.
            return true;
        }
    }
    return Tfrm_Torzs::eventFilter(o, e);
}

void ShowFelhasznalo(QWidget* owner)
{
    Tfrm_Felhasznalo w(owner);
    QString hiba;
    if (!w.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, owner);
        return;
    }
    w.lokal(QVariant());
    w.exec();
}

} // namespace kz::masterdata
