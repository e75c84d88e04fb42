/*
 * Lets the operator take back a customer's items, with the working list held in muvelet and the
 * grid only showing it. Row numbers of the grid are used directly as indexes into that list, so a
 * change to the list's length or order has to be followed by frissit before the next action.
 * Removals, surcharges, dropped proposals and ticks change memory only; aElfogadExecute is where
 * they reach the database, and closing the dialog otherwise discards them. The optional parts, the
 * surcharge column and the code box, are fixed at construction, and code that uses them checks the
 * matching flag or pointer.
 */
#include "rental/VisszaVesz.h"

#include "data/Kesedelem.h"
#include "data/Beall.h"
#include "data/Vonalkod.h"
#include "rental/FoglalasUzenet.h"
#include "seged/Inp.h"
#include "seged/RacsSeged.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QAction>
#include <QLineEdit>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

namespace {
// The columns' widths at least: code, title, due date, due time, price,
// and the surcharge column of the late-fee proposals.
const int kSzel[] = {65, 181, 67, 69, 69, 110};
const int kPotdijOszlop = 5;
// Backgrounds of the surcharge cell: this one for a proposed late fee, the next for a late item
// that has no price to base a fee on.
const QColor kJavasolt(255, 250, 205);
const QColor kNincsAr(255, 221, 170);
} // namespace

Tfrm_VisszaVesz::Tfrm_VisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* parent, bool javaslat,
                                 int turelemPerc, bool olvaso)
    : QDialog(parent), muvelet(ugyfel), m_javaslat(javaslat), m_turelem(turelemPerc), m_olvaso(olvaso)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_VisszaVesz", QStringLiteral("Visszavétel"), ToolBar1);
    aTorol = seged::akcio(this, "aTorol", QStringLiteral("Tétel törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aPotdij = seged::akcio(this, "aPotdij", QStringLiteral("Pótdíj"), {});
    seged::elfogadMegsem(this, aElfogad, aMegsem);
    ToolBar1->addAction(aTorol);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aPotdij);
    if (m_javaslat) {
        aJavaslatElvet = seged::akcio(this, "aJavaslatElvet", QStringLiteral("Javaslat elvetése"), {});
        ToolBar1->addAction(aJavaslatElvet);
        connect(aJavaslatElvet, &QAction::triggered, this, &Tfrm_VisszaVesz::aJavaslatElvetExecute);
    }
    ToolBar1->addSeparator();
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aMegsem);
    if (m_olvaso) {
        ToolBar1->addSeparator();
        kereso = new seged::Kereso(this, ToolBar1);
        kereso->Edit1->setToolTip(QStringLiteral("A beírt vagy leolvasott kód (Enter) megjelöli a visszahozott tételt"));
        connect(kereso, &seged::Kereso::keres, this, &Tfrm_VisszaVesz::keres);
        connect(kereso, &seged::Kereso::enter, this, [this] { kodBeirva(kereso->Edit1->text()); });
    }

    seged::ugyfelFizetendoPanel(l, ugyfelNev, Label1, lblNev, Label2, lblFizetendo);

    const int oszlopok = m_javaslat ? 6 : 5;
    Tbl = new QStandardItemModel(0, oszlopok, this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    QStringList fejlec{QStringLiteral("kód"), QStringLiteral("név"), QStringLiteral("dat.határidő"),
                       QStringLiteral("óra.határidő"), QStringLiteral("ár")};
    if (m_javaslat)
        fejlec << QStringLiteral("pótdíj");
    Tbl->setHorizontalHeaderLabels(fejlec);
    connect(Tbl, &QStandardItemModel::itemChanged, this, &Tfrm_VisszaVesz::jelolesValtozott);
    DBGrid1 = seged::racs(l, Tbl);
    for (int i = 0; i < oszlopok; ++i)
        DBGrid1->setColumnWidth(i, kSzel[i]);
    if (m_olvaso) // room for the tick beside the code
        DBGrid1->setColumnWidth(0, kSzel[0] + 28);
    // The predicate runs with the current time whenever the delegate asks, so an item can turn
    // late while the dialog is open. The range check covers moments when the list is already
    // shorter than the grid, as between torol and the refill in frissit.
    DBGrid1->setItemDelegate(new seged::PirosSorDelegalt(
        [this](int sor) {
            const auto& t = muvelet.tetelek();
            return sor >= 0 && sor < t.size() && data::kesik(t[sor].datVisszakell, t[sor].idoVisszakell, ora::most());
        },
        DBGrid1));
    DBGrid1->addActions({aTorol, aPotdij});
    if (aJavaslatElvet)
        DBGrid1->addAction(aJavaslatElvet);
    DBGrid1->addActions({seged::elvalaszto(this), aElfogad, aMegsem});

    connect(aTorol, &QAction::triggered, this, &Tfrm_VisszaVesz::aTorolExecute);
    connect(aPotdij, &QAction::triggered, this, &Tfrm_VisszaVesz::aPotdijExecute);
    connect(aElfogad, &QAction::triggered, this, &Tfrm_VisszaVesz::aElfogadExecute);
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
    // The five basic columns need at least 65 + 181 + 67 + 69 + 69 = 451, which fits in 540. The
    // surcharge column raises that to 561, and the code box needs toolbar room and 28 more for the
    // tick, hence the wider window.
    setFixedSize(m_javaslat || m_olvaso ? 700 : 540, 360);
}

// The items must be read before javasol, which works on the loaded list. A failure in either step
// returns false with the reason in *hiba. The grid stays untouched until frissit.
bool Tfrm_VisszaVesz::betolt(QString* hiba)
{
    if (!muvelet.betolt(hiba))
        return false;
    return !m_javaslat || muvelet.javasol(ora::most(), m_turelem, hiba);
}

// Rebuilds the grid and the total from muvelet, so it follows every change that affects more than
// a tick. The current row is remembered before the rows are removed, since removing them loses it.
void Tfrm_VisszaVesz::frissit()
{
    const int elozo = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // While this is set, jelolesValtozott ignores item changes, so filling the grid cannot write
    // ticks back into the list it is being filled from.
    m_tolt = true;
    Tbl->removeRows(0, Tbl->rowCount());
    using J = rental::VisszavetelTetel::Javaslat;
    for (const rental::VisszavetelTetel& t : muvelet.tetelek()) {
        // With its own surcharge column the price column shows the rental's price alone.
        auto* ar = new QStandardItem(PenzSzoveg(m_javaslat ? t.ar : t.fizetendo()));
        ar->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* kod = new QStandardItem(seged::kodSzoveg(t.azon));
        if (m_olvaso) {
            kod->setCheckable(true);
            kod->setCheckState(t.jelolt ? Qt::Checked : Qt::Unchecked);
            kod->setToolTip(QStringLiteral("megjelölve: visszahozta"));
        }
        QList<QStandardItem*> sor{kod, new QStandardItem(t.nev),
                                  new QStandardItem(seged::datumSzoveg(t.datVisszakell)),
                                  new QStandardItem(seged::idoSzoveg(t.idoVisszakell)), ar};
        if (m_javaslat) {
            // A zero surcharge leaves the cell empty. The notes added below start with a space, so
            // with an empty amount " (javasolt)" becomes "(javasolt)" through the trim at the end.
            // A dropped proposal matches neither branch and shows as an ordinary surcharge.
            QString szoveg = t.potdijOsszesen() != 0 ? PenzSzoveg(t.potdijOsszesen()) : QString();
            auto* p = new QStandardItem;
            p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (t.javaslat == J::Javasolt) {
                szoveg += QStringLiteral(" (javasolt)");
                p->setBackground(kJavasolt);
                QFont f = p->font();
                f.setItalic(true);
                p->setFont(f);
                p->setToolTip(QStringLiteral("Javasolt késedelmi díj: %1 megkezdett időszak × %2")
                                  .arg(t.idoszak)
                                  .arg(PenzSzoveg(t.idoszakAr).trimmed()));
            } else if (t.javaslat == J::NincsAr) {
                // An amount entered by hand stays visible in front of the note; the note alone
                // appears only when there is no amount.
                szoveg = szoveg.isEmpty() ? QStringLiteral("nincs ár") : szoveg + QStringLiteral(" (nincs ár)");
                p->setBackground(kNincsAr);
                p->setToolTip(QStringLiteral("Késve jött vissza (%1 megkezdett időszak), de a kölcsönzési típushoz és "
                                             "árkategóriához nincs ár megadva: nincs javaslat.")
                                  .arg(t.idoszak));
            }
            p->setText(szoveg.trimmed());
            sor << p;
        }
        Tbl->appendRow(sor);
    }
    m_tolt = false;
    // The due date and time columns as wide as their titles and dates need.
    for (int i = 2; i <= 3; ++i)
        seged::oszlopTartalomra(DBGrid1, i, kSzel[i]);
    m_fizetendo = muvelet.fizetendo();
    lblFizetendo->setText(PenzSzoveg(m_fizetendo));
    // Deleting the last of four rows leaves elozo = 3 and a row count of 3, so row 2 becomes
    // current. An emptied grid gives -1.
    seged::sorraAll(DBGrid1, qMin(elozo, Tbl->rowCount() - 1));
}

// Takes the item off this list only; its record is not changed, so the item stays out at the
// customer.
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
    // The number is kept instead of the index, because frissit removes all rows and the index
    // would no longer be valid.
    const int sor = i.row();
    // Starting value offered in the input box. Cancelling adds nothing, and repeated entries add
    // up in potdij.
    double osszeg = 100;
    if (SzamBeker(QStringLiteral("Pótdíj"), QStringLiteral("Add meg a pótdíj összegét"), osszeg, this))
        muvelet.potdij(sor, osszeg);
    frissit();
    seged::sorraAll(DBGrid1, sor);
}

// Works on a row whose fee is currently proposed; for other rows javaslatElvet changes nothing and
// the refill shows the same state.
void Tfrm_VisszaVesz::aJavaslatElvetExecute()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    const int sor = i.row();
    muvelet.javaslatElvet(sor);
    frissit();
    seged::sorraAll(DBGrid1, sor);
}

// Moves to the first matching item without ticking it; ticking waits for Enter in kodBeirva. A
// code has to be equal, a name only has to begin with the text, in either letter case. The search
// box learns whether there was a hit, which kodBeirva relies on for names.
void Tfrm_VisszaVesz::keres(const QString& szoveg, bool kodra)
{
    int sor = -1;
    const auto& t = muvelet.tetelek();
    if (kodra) {
        const qint64 kod = data::beirtKod(szoveg);
        for (int i = 0; i < t.size() && sor < 0; ++i)
            if (t[i].azon == kod)
                sor = i;
    } else {
        for (int i = 0; i < t.size() && sor < 0; ++i)
            if (t[i].nev.startsWith(szoveg, Qt::CaseInsensitive))
                sor = i;
    }
    if (sor >= 0)
        seged::sorraAll(DBGrid1, sor);
    kereso->talalat(sor >= 0);
}

// Handles Enter in the code box. It sets ticks but does not clear them, so scanning the same item
// twice leaves it marked as brought back.
void Tfrm_VisszaVesz::kodBeirva(const QString& szoveg)
{
    if (szoveg.trimmed().isEmpty())
        return;
    int sor = -1;
    // Without a code box the text is taken as a code. In name mode the row already found by keres
    // is ticked, and only if that search had a hit; otherwise Enter would mark whichever row
    // happened to be current.
    if (!kereso || kereso->kodra()) {
        sor = muvelet.kodraJelol(szoveg);
    } else if (kereso->talalt() && DBGrid1->currentIndex().isValid()) {
        sor = DBGrid1->currentIndex().row();
        muvelet.jelol(sor, true);
    }
    if (sor < 0) {
        HibaUzenet(QStringLiteral("Ennél az ügyfélnél nincs kint ilyen tétel: %1").arg(szoveg.trimmed()), this);
    } else {
        frissit();
        seged::sorraAll(DBGrid1, sor);
    }
    // Ready for the next scan.
    if (kereso) {
        kereso->Edit1->clear();
        // Clears the miss left by a failed search, so the next entry starts from a neutral state.
        kereso->talalat(true);
        kereso->Edit1->setFocus();
    }
}

// Carries a tick made in the grid over to the list. Only the total is renewed: a full frissit
// would delete the item whose change is still being handled.
void Tfrm_VisszaVesz::jelolesValtozott(QStandardItem* i)
{
    if (m_tolt || !i || i->column() != 0 || !i->isCheckable())
        return;
    muvelet.jelol(i->row(), i->checkState() == Qt::Checked);
    // Ticks change which items count. With items owing 300, 500 and 700 and no tick the total is
    // 1500; ticking the second makes it 500.
    m_fizetendo = muvelet.fizetendo();
    lblFizetendo->setText(PenzSzoveg(m_fizetendo));
}

void Tfrm_VisszaVesz::aElfogadExecute()
{
    int marad = 0;
    // With no tick at all every listed item comes back and nothing is asked. The question appears
    // only for a partial return, where unticked items would stay out.
    const int vissza = int(muvelet.visszaveendo(&marad).size());
    if (muvelet.vanJelolt() && marad > 0
        && !Kerdez(QStringLiteral("Csak a megjelölt %1 tétel jön vissza, %2 tétel kint marad az ügyfélnél.\n"
                                  "Visszaveszi a megjelölt tételeket?")
                       .arg(vissza)
                       .arg(marad),
                   QStringLiteral("Visszavétel"), this))
        return;
    QString hiba;
    // On failure the dialog stays open with its list and ticks intact, so the operator can correct
    // something or try again.
    if (!muvelet.elfogad(data::bolt().elorefizet, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    // Written already: what to put aside for whom goes to the operator now.
    felreteszJelez(muvelet.felretett(), muvelet.lejart(), this);
    accept();
}

// Takes the late-fee and code-box settings from the shop's configuration at opening. frissit has
// to run before exec, since the constructor and betolt leave the grid empty. A failed read is
// reported without showing the dialog.
bool ShowVisszaVesz(int ugyfel, const QString& ugyfelNev, QWidget* owner)
{
    Tfrm_VisszaVesz f(ugyfel, ugyfelNev, owner, data::bolt().kesdijjavasol, data::bolt().kesdijturelem,
                      data::bolt().olvasovissza);
    QString hiba;
    if (!f.betolt(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return false;
    }
    f.frissit();
    return f.exec() == QDialog::Accepted;
}

} // namespace kz::rental
