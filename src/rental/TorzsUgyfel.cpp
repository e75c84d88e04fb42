/*
 * The customer register: a table model over `ugyfel` feeds the grid, the search box moves the
 * current row, and the actions work on that row. New and edited rows go through the model and the
 * edit dialog, while deletion and fee payment bypass the model and are followed by select(). As a
 * select() rebuilds the rows, the handlers first note the customer's key or the row number, then
 * call mindBetolt to load the rows, and finally restore the position with lokal or sorraAll.
 * ShowTorzsUgyfel runs nyit before showing the window and turns the outcome into a key.
 */
#include "rental/TorzsUgyfel.h"

#include "csv/Hatarolt.h"
#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "rental/FoglalasFelvesz.h"
#include "rental/Tagdij.h"
#include "rental/Tortenet.h"
#include "rental/TorzsUgyfel_Szerkeszt.h"
#include "rental/UgyfelMuvelet.h"
#include "reports/rptGridPrint.h"
#include "seged/ModellMezo.h"
#include "seged/Ora.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"
#include "seged/TagdijFizet.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::reports;
using namespace kz::csv;
using namespace kz::seged;

namespace {

// The customer table as the register shows it: the key column carries the
// membership mark, codes with five digits, dates as the program shows them.
// A new customer's key is known after posting, so the list moves onto it.
class UgyfelModell : public seged::KulcsosModell {
public:
    UgyfelModell(QObject* parent) : KulcsosModell(parent, data::db()) {}

    // Customers of one name or code in the order they were entered.
    QString orderByClause() const override
    {
        // With no sort set there is no clause to extend. Otherwise the key breaks ties: of two
        // customers with the same name and keys 12 and 40, 12 comes first.
        const QString rend = KulcsosModell::orderByClause();
        return rend.isEmpty() ? rend : rend + QStringLiteral(", ugyfel.ugyfel");
    }

    // The expiry day itself no longer counts: a date equal to today gives false, tomorrow gives
    // true. A missing date is invalid and gives false as well. aSzurExecute filters by the same
    // limit in SQL, so the two must change together.
    bool ervenyes(int sor) const
    {
        const QDate d = data::toDate(QSqlTableModel::data(index(sor, fieldIndex(QStringLiteral("dijfizetve"))),
                                                          Qt::EditRole));
        return d.isValid() && ora::ma() < d;
    }

    // Only the appearance changes here. EditRole falls through to the stored value, which the
    // searches, aktualis and the edit dialog's mapper depend on.
    QVariant data(const QModelIndex& i, int role) const override
    {
        const QString mezo = record().fieldName(i.column());
        if (mezo == QLatin1String("ugyfel")) {
            // The key column shows just the icon, so its text is blank; code that needs the key
            // must ask for EditRole.
            if (role == Qt::DisplayRole)
                return QString();
            if (role == Qt::DecorationRole)
                return seged::tagsagJel(ervenyes(i.row()));
        }
        if (role == Qt::DisplayRole) {
            const QVariant v = QSqlTableModel::data(i, Qt::EditRole);
            // A missing code stays blank, since toInt would turn it into 0 and show it as a real
            // code.
            if (mezo == QLatin1String("azon"))
                return v.isNull() || v.toString().isEmpty() ? QString() : seged::kodSzoveg(v.toInt());
            if (mezo == QLatin1String("dijfizetve"))
                return seged::datumSzoveg(v);
        }
        return QSqlTableModel::data(i, role);
    }
};

// Leaves out the customers marked as deleted. The parentheses let aSzurExecute join it to another
// condition with AND.
const QString kAlapSzuro = QStringLiteral("(torolve = 'N')");

} // namespace

Tfrm_TorzsUgyfel::Tfrm_TorzsUgyfel(bool valaszt, QWidget* parent) : QDialog(parent), m_valaszt(valaszt)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_TorzsUgyfel", QStringLiteral("Ügyfelek"), ToolBar1);

    kereso = new seged::Kereso(this, ToolBar1);
    aSzur = seged::akcio(this, "aSzur", QStringLiteral("Lejárt tagsági szűrés"), QKeySequence(Qt::CTRL | Qt::Key_N));
    aSzur->setCheckable(true);
    aUj = seged::akcio(this, "aUj", QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert));
    aSzerkeszt = seged::akcio(this, "aSzerkeszt", QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2));
    aTorol = seged::akcio(this, "aTorol", QStringLiteral("Sor törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aTortenet = seged::akcio(this, "aTortenet", QStringLiteral("Történet"), QKeySequence(Qt::Key_F8));
    aTagdij = seged::akcio(this, "aTagdij", QStringLiteral("Tagdíj fizetés"), QKeySequence(Qt::Key_F7));
    aFoglalas = seged::akcio(this, "aFoglalas", QStringLiteral("Foglalás"), QKeySequence());
    aNyomtat = seged::akcio(this, "aNyomtat", QStringLiteral("Nyomtatás"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep = seged::akcio(this, "aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K));
    aExcelbe = seged::akcio(this, "aExcelbe", QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    seged::elfogadBezar(this, aElfogad, aBezar);
    // Outside select mode there is nothing to accept, so the action is both disabled and hidden.
    aElfogad->setEnabled(valaszt);
    aElfogad->setVisible(valaszt);

    ToolBar1->addAction(aSzur);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aUj);
    ToolBar1->addAction(aSzerkeszt);
    ToolBar1->addAction(aTorol);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aTortenet);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aTagdij);
    ToolBar1->addAction(aFoglalas);
    ToolBar1->addSeparator();
    lenyiloGomb(ToolBar1, aNyomtat, {aNyomtat, aNyomtatKep, aExcelbe});
    ToolBar1->addSeparator();
    ToolBar1->addAction(aElfogad);
    ToolBar1->addAction(aBezar);

    Tbl = new UgyfelModell(this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    // setTable comes before the filter and the sort because it resets both, and fieldIndex needs
    // the table's record.
    Tbl->setTable(QStringLiteral("ugyfel"));
    // Edits stay in the model until submitAll, so the edit dialog can drop them with revertAll.
    Tbl->setEditStrategy(QSqlTableModel::OnManualSubmit);
    Tbl->setFilter(kAlapSzuro);
    Tbl->setSort(Tbl->fieldIndex(QStringLiteral("ugyfel_nev")), Qt::AscendingOrder);

    DBGrid1 = seged::racs(l, Tbl);
    DBGrid1->addActions({aUj, aSzerkeszt, aTorol, seged::elvalaszto(this), aTagdij, aFoglalas, seged::elvalaszto(this),
                         kereso->aKeres, seged::elvalaszto(this), aElfogad, aBezar});

    connect(aUj, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aUjExecute);
    connect(aSzerkeszt, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aSzerkesztExecute);
    connect(aTorol, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aTorolExecute);
    connect(aTagdij, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aTagdijExecute);
    connect(aFoglalas, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aFoglalasExecute);
    connect(aSzur, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aSzurExecute);
    connect(aTortenet, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aTortenetExecute);
    connect(aNyomtat, &QAction::triggered, this,
            [this] { PrintRptGridPrint(DBGrid1, true, windowTitle(), 8, QString(), QString(), this); });
    connect(aNyomtatKep, &QAction::triggered, this,
            [this] { PrintRptGridPrint(DBGrid1, false, windowTitle(), 8, QString(), QString(), this); });
    connect(aExcelbe, &QAction::triggered, this, &Tfrm_TorzsUgyfel::aExcelbeExecute);
    // A search without a hit leaves the previous row current, so accepting also asks talalt();
    // otherwise a customer the operator did not search for could be returned.
    connect(aElfogad, &QAction::triggered, this, [this] {
        if (m_valaszt && kereso->talalt())
            accept();
    });
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    seged::duplaKattintas(DBGrid1, m_valaszt, aElfogad, aSzerkeszt);
    connect(kereso, &seged::Kereso::keres, this, &Tfrm_TorzsUgyfel::keres);
    connect(kereso, &seged::Kereso::modValtozott, this, &Tfrm_TorzsUgyfel::rendez);
    connect(kereso, &seged::Kereso::enter, this, [this] {
        if (m_valaszt)
            accept();
    });
    kereso->racsFigyel(DBGrid1);
    // Another counter's change is shown at once, unless the operator has
    // edits of his own not yet posted.
    seged::valtozasUtan(this, [this] {
        if (Tbl->isDirty())
            return;
        seged::helybenUjraolvas(DBGrid1, Tbl->fieldIndex(QStringLiteral("ugyfel")), [this] {
            // A failed select reports false. After a good one the remaining rows are fetched
            // before returning, so that the customer can be found again even far down the list.
            if (!Tbl->select())
                return false;
            seged::mindBetolt(Tbl);
            return true;
        }, kereso);
    });
    setFixedSize(1010, 460);
}

// Loads the list and lays out the grid. It has to succeed before the window is shown; on failure
// the columns are left as they were and the database's message goes to `hiba` if given.
bool Tfrm_TorzsUgyfel::nyit(QString* hiba)
{
    if (!Tbl->select()) {
        if (hiba)
            *hiba = data::hibaSzoveg(Tbl->lastError());
        return false;
    }
    seged::mindBetolt(Tbl);
    // Each column is as wide as a long value of its kind needs in the
    // grid's font (a six-digit code, a town and a street address in full);
    // the name takes the rest.
    struct Oszlop {
        const char* mezo;
        const char* cim;
        const char* minta; // nullptr: the mark's fixed 18 pixels
    };
    // The order here is the order on screen. Fields not listed stay hidden but remain in the model
    // for the edit dialog.
    const Oszlop latszik[] = {{"ugyfel", "!", nullptr},
                              {"azon", "kód", "999999"},
                              {"ugyfel_nev", "ügyfél", "Dr. Kovács-Szabó Erzsébet"},
                              {"cim_irsz", "irsz", "9999"},
                              {"cim_varos", "város", "Hódmezővásárhely"},
                              {"cim_cim", "cím", "Kossuth Lajos utca 123. II. em. 4."},
                              {"dijfizetve", "díj.fizetve", "2088.88.88"}};
    QHeaderView* h = DBGrid1->horizontalHeader();
    for (int c = 0; c < Tbl->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    int hely = 0;
    for (const Oszlop& o : latszik) {
        const int c = Tbl->fieldIndex(QString::fromLatin1(o.mezo));
        Tbl->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(o.cim));
        DBGrid1->setColumnHidden(c, false);
        if (o.minta)
            seged::oszlopMintara(DBGrid1, c, QString::fromUtf8(o.minta));
        else
            DBGrid1->setColumnWidth(c, 18);
        // Sections are placed from left to right, so a move never disturbs those already placed. c
        // is the model's column and hely the visual position, and visualIndex converts between
        // them.
        h->moveSection(h->visualIndex(c), hely++);
    }
    // The name takes the room the other columns leave, so the grid is filled.
    h->setSectionResizeMode(Tbl->fieldIndex(QStringLiteral("ugyfel_nev")), QHeaderView::Stretch);
    Tbl->setHeaderData(Tbl->fieldIndex(QStringLiteral("ugyfel")), Qt::Horizontal, int(Qt::AlignCenter),
                       Qt::TextAlignmentRole);
    // In an empty list row 0 does not exist and sorraAll does nothing.
    seged::sorraAll(DBGrid1, 0);
    return true;
}

// The key is read with EditRole because UgyfelModell gives an empty text for display. A row whose
// key is still NULL yields 0.
int Tfrm_TorzsUgyfel::aktualis() const
{
    const int s = seged::aktualisSor(DBGrid1);
    if (s < 0)
        return -1;
    return Tbl->data(Tbl->index(s, Tbl->fieldIndex(QStringLiteral("ugyfel"))), Qt::EditRole).toInt();
}

// When the key is missing, sorErtekkel gives -1, sorraAll ignores it and the current row stays.
// Callers that need a definite row then go to row 0 themselves.
bool Tfrm_TorzsUgyfel::lokal(int ugyfel)
{
    const int s = seged::sorErtekkel(Tbl, Tbl->fieldIndex(QStringLiteral("ugyfel")), ugyfel);
    seged::sorraAll(DBGrid1, s);
    return s >= 0;
}

bool Tfrm_TorzsUgyfel::szurt() const { return aSzur->isChecked(); }

// Puts the cursor in the search box whenever the window is shown, so the operator can type at
// once.
void Tfrm_TorzsUgyfel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    kereso->fokusz();
}

// Sorts by the field being searched, so that similar names or neighbouring codes stand together.
// The key is noted before select() because row numbers mean something else afterwards.
void Tfrm_TorzsUgyfel::rendez(bool kodra)
{
    const int u = aktualis();
    Tbl->setSort(Tbl->fieldIndex(kodra ? QStringLiteral("azon") : QStringLiteral("ugyfel_nev")), Qt::AscendingOrder);
    Tbl->select();
    seged::mindBetolt(Tbl);
    if (!lokal(u))
        seged::sorraAll(DBGrid1, 0);
}

// Codes must match whole, names only at the beginning. While code 123 is being typed, "1" and "12"
// look for customers 1 and 12, not for codes that start so. Text that is not a number is looked up
// as 0.
void Tfrm_TorzsUgyfel::keres(const QString& szoveg, bool kodra)
{
    bool ok = false;
    const qint64 kod = szoveg.toLongLong(&ok);
    const int sor = kodra ? seged::sorErtekkel(Tbl, Tbl->fieldIndex(QStringLiteral("azon")), ok ? kod : 0)
                          : seged::sorKezdettel(Tbl, Tbl->fieldIndex(QStringLiteral("ugyfel_nev")), szoveg);
    seged::sorraAll(DBGrid1, sor);
    // Reported after every search, hit or miss, because accepting the window depends on the latest
    // result.
    kereso->talalat(sor >= 0);
}

// Adds an unposted row at the end, fills in the defaults and lets the edit dialog post or drop it.
void Tfrm_TorzsUgyfel::aUjExecute()
{
    QString hiba;
    const int azon = rental::kovetkezoUgyfelAzon(&hiba);
    // 0 means the next code could not be read, so no row is inserted.
    if (azon <= 0) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
        return;
    }
    const int s = Tbl->rowCount();
    if (!Tbl->insertRow(s))
        return;
    // Without "N" the new customer would fail the window's own filter and vanish at the next
    // select().
    Tbl->setData(Tbl->index(s, Tbl->fieldIndex(QStringLiteral("torolve"))), QStringLiteral("N"));
    Tbl->setData(Tbl->index(s, Tbl->fieldIndex(QStringLiteral("azon"))), azon);
    // Today as expiry is not yet a valid membership, since ervenyes needs a later date; the mark
    // stays a cross until a fee is paid or a later date is entered.
    Tbl->setData(Tbl->index(s, Tbl->fieldIndex(QStringLiteral("dijfizetve"))), data::dbDate(ora::ma()));
    seged::sorraAll(DBGrid1, s);
    if (ShowTorzsUgyfel_Szerkeszt(Tbl, s, true, this)) {
        // Posting re-reads the table and the sort may place the new customer anywhere, so the row
        // is looked up by its new key, not by s.
        seged::mindBetolt(Tbl);
        lokal(Tbl->ujKulcs().toInt());
    } else {
        // The dropped row was number s. With 10 customers s is 10 and the last remaining row is 9;
        // in an empty list the result is -1, which sorraAll ignores.
        seged::sorraAll(DBGrid1, qMin(s, Tbl->rowCount() - 1));
    }
}

void Tfrm_TorzsUgyfel::aSzerkesztExecute()
{
    const int s = seged::aktualisSor(DBGrid1);
    if (s < 0)
        return;
    // Noted before the dialog opens: a changed name or code can move the customer to another row.
    const int u = aktualis();
    ShowTorzsUgyfel_Szerkeszt(Tbl, s, false, this);
    seged::mindBetolt(Tbl);
    lokal(u);
}

void Tfrm_TorzsUgyfel::aTorolExecute()
{
    const int s = seged::aktualisSor(DBGrid1);
    if (s < 0)
        return;
    if (!Kerdez(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    const int u = aktualis();
    QString hiba;
    if (!rental::ugyfelTorol(u, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    // The deletion bypassed the model, so the list has to be read again.
    Tbl->select();
    seged::mindBetolt(Tbl);
    // Once the row is gone its follower stands at s. Deleting the last of 10 rows, s = 9, gives
    // min(9, 8) = 8.
    seged::sorraAll(DBGrid1, qMin(s, Tbl->rowCount() - 1));
}

void Tfrm_TorzsUgyfel::aTagdijExecute()
{
    const int u = aktualis();
    // Covers both an empty list (-1) and a row without a key (0).
    if (u <= 0)
        return;
    int valasztas = 0;
    double dij = 0;
    if (!TagdijValaszt(valasztas, dij, this))
        return;
    QString hiba;
    if (!rental::tagdijFizet(u, valasztas, dij, &hiba))
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
    // Read again after a failure too, so the grid shows what the table really holds.
    Tbl->select();
    seged::mindBetolt(Tbl);
    lokal(u);
}

void Tfrm_TorzsUgyfel::aFoglalasExecute()
{
    const int u = aktualis();
    if (u > 0)
        ShowFoglalasFelvesz(u, QString(), 0, this);
}

void Tfrm_TorzsUgyfel::aSzurExecute()
{
    const int u = aktualis();
    if (aSzur->isChecked())
        // No date (NULL, or an empty text in old data) counts as long expired.
        Tbl->setFilter(QStringLiteral("(COALESCE(dijfizetve, '1900-01-01') <= '%1') AND %2")
                           .arg(ora::ma().toString(QStringLiteral("yyyy-MM-dd")), kAlapSzuro));
    else
        Tbl->setFilter(kAlapSzuro);
    Tbl->select();
    seged::mindBetolt(Tbl);
    // Switching the filter on can remove the current customer, for example one whose membership is
    // valid; the first row is then taken.
    if (!lokal(u))
        seged::sorraAll(DBGrid1, 0);
}

void Tfrm_TorzsUgyfel::aTortenetExecute()
{
    const int u = aktualis();
    if (u < 0)
        return;
    ShowTortenet(true, u, this);
}

void Tfrm_TorzsUgyfel::aExcelbeExecute()
{
    // The export is headed by the fields' labels, not by the grid's titles.
    const int jel = Tbl->fieldIndex(QStringLiteral("ugyfel"));
    const int nev = Tbl->fieldIndex(QStringLiteral("ugyfel_nev"));
    Tbl->setHeaderData(jel, Qt::Horizontal, QStringLiteral("ugyfel"));
    Tbl->setHeaderData(nev, Qt::Horizontal, QStringLiteral("név"));
    ShowHatarolt(Tbl, QStringLiteral("ugyfelek.csv"), this);
    // Puts back the titles that nyit set. The texts are repeated here, so a title changed there
    // must be changed here as well.
    Tbl->setHeaderData(jel, Qt::Horizontal, QStringLiteral("!"));
    Tbl->setHeaderData(nev, Qt::Horizontal, QStringLiteral("ügyfél"));
}

int ShowTorzsUgyfel(int ugyfel, bool valaszt, QWidget* owner)
{
    Tfrm_TorzsUgyfel f(valaszt, owner);
    QString hiba;
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return -1;
    }
    // An unknown key leaves the first row, chosen by nyit, as the current one.
    f.lokal(ugyfel);
    if (f.exec() != QDialog::Accepted || !valaszt)
        return -1;
    // aktualis gives -1 for an empty list; raising it to 0 keeps that case apart from -1, which
    // means nothing was chosen.
    return qMax(0, f.aktualis());
}

// There is no filter on `torolve`, so the name of a customer marked as deleted is still found. A
// failed query gives an empty name too.
QString UgyfelNev(int ugyfel)
{
    QSqlQuery q(data::db());
    q.prepare(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = ?"));
    q.addBindValue(ugyfel);
    return q.exec() && q.next() ? VarSzoveg(q.value(0)) : QString();
}

} // namespace kz::rental
