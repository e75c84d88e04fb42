/*
 * Reads the holds into a query model and shows them in a dialog where they can be cancelled,
 * expired, printed or exported. The combo's index, cast to FoglalasSzuro, picks the states; nyit
 * hands it to the model and then sets up the columns from the filter the model accepted, so every
 * reload here goes through nyit. A command that writes takes what it needs from the current row
 * first, calls the write, tells the operator the outcome, then reloads and picks a row again. The
 * model keeps stored values apart from displayed text, so the commands work on keys and state
 * codes, not captions.
 */
#include "rental/Foglalasok.h"

#include "csv/Hatarolt.h"
#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "rental/FoglalasUzenet.h"
#include "reports/rptGridPrint.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace kz::rental {

using namespace foglalasAllapot;
using namespace kz::seged;
namespace o = foglalasOszlop;

namespace {

// Builds the bracketed list that olvas puts after IN. The open filter leaves the switch for the
// two-state return at the end, so a value outside the enum would also read as the open list.
QString allapotok(FoglalasSzuro szuro)
{
    switch (szuro) {
    case FoglalasSzuro::Varakozo:
        return QStringLiteral("('%1')").arg(kVar);
    case FoglalasSzuro::Felretett:
        return QStringLiteral("('%1')").arg(kFelretett);
    case FoglalasSzuro::Lejart:
        return QStringLiteral("('%1')").arg(kLejart);
    case FoglalasSzuro::Nyitott:
        break;
    }
    return QStringLiteral("('%1', '%2')").arg(kVar, kFelretett);
}

// A date and time as one text: "2026.05.20 18:30"; empty without a date.
QString idopont(const QVariant& datum, const QVariant& ido)
{
    const QString d = seged::datumSzoveg(datum);
    const QString i = seged::idoSzoveg(ido);
    // A date without a time stands alone, with no trailing space.
    return d.isEmpty() || i.isEmpty() ? d : d + QLatin1Char(' ') + i;
}

// A hold with no copy (code 0 or less) is named by its title alone.
QString tetel(int azon, const QString& cim)
{
    return azon > 0 ? seged::kodSzoveg(azon) + QLatin1Char(' ') + cim : cim;
}

} // namespace

const QStringList& foglalasSzuroNevek()
{
    // The window casts the combo's index straight to FoglalasSzuro, so a caption moved or inserted
    // here without the same change in the enum would list other states than it names.
    static const QStringList n = {QStringLiteral("Mind nyitott"), QStringLiteral("Várakozó"),
                                  QStringLiteral("Félretett"), QStringLiteral("Lejárt")};
    return n;
}

FoglalasModell::FoglalasModell(QObject* parent) : QSqlQueryModel(parent) {}

// The queue place is 1 plus the earlier waiting holds that compete for the same copies, and is
// null for holds in other states. Take one title with holds placed at 10:00 for medium 1, at 10:05
// for any and at 10:10 for medium 2: they get 1, 2 and 2, because the last one competes with the
// second but not with the first. The subquery counts over the whole table, so the filter chosen
// doesn't change a place.
bool FoglalasModell::olvas(FoglalasSzuro szuro, QString* hiba, QSqlDatabase d)
{
    // A hold for any medium keeps its medium empty (or 0 in rows written by hand).
    const QString sql = QStringLiteral(
        "SELECT f.foglalas, f.allapot, "
        "CASE f.allapot WHEN '%1' THEN 'várakozik' WHEN '%2' THEN 'félretéve' WHEN '%3' THEN 'lejárt' "
        "ELSE f.allapot END AS allapot_nev, "
        "CASE WHEN f.allapot = '%1' THEN 1 + (SELECT COUNT(*) FROM foglalas e WHERE e.allapot = '%1' "
        "AND e.video_nev = f.video_nev AND (COALESCE(e.tipus, 0) = 0 OR COALESCE(f.tipus, 0) = 0 "
        "OR e.tipus = f.tipus) AND (e.dat_foglal < f.dat_foglal OR (e.dat_foglal = f.dat_foglal "
        "AND (e.ido_foglal < f.ido_foglal OR (e.ido_foglal = f.ido_foglal AND e.foglalas < f.foglalas))))) "
        "END AS sorszam, "
        "f.video_nev, CASE WHEN COALESCE(f.tipus, 0) = 0 THEN 'bármelyik' ELSE t.tipus_nev END AS tipus_nev, "
        "u.ugyfel_nev, u.telefon, u.mobil, f.dat_foglal, f.ido_foglal, f.felhasznalo_nev, v.azon, "
        "f.dat_hatarido, f.dat_lezar, f.ido_lezar, f.megjegyzes, f.video "
        "FROM foglalas f LEFT OUTER JOIN ugyfel u ON (u.ugyfel = f.ugyfel) "
        "LEFT OUTER JOIN tipus t ON (t.tipus = f.tipus) "
        "LEFT OUTER JOIN video v ON (v.video = f.video) "
        "WHERE f.allapot IN %4 "
        "ORDER BY f.video_nev, f.dat_foglal, f.ido_foglal, f.foglalas")
                            .arg(kVar, kFelretett, kLejart, allapotok(szuro));
    // The query runs before the model is touched: when it fails, the old rows and the old m_szuro
    // stay together, and oszlopok still matches what is shown.
    QSqlQuery q(d);
    if (!q.exec(sql)) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError(), d);
        return false;
    }
    m_szuro = szuro;
    setQuery(std::move(q));
    seged::mindBetolt(this);
    // These captions, the SELECT list above and the foglalasOszlop enum are matched by position
    // only. A new column has to go into all three at the same place, or later columns are read
    // under the wrong name.
    const char* cimek[o::Darab] = {"foglalas", "allapot", "állapot", "sorszám", "film", "hordozó", "ügyfél",
                                   "telefon", "mobil", "foglalva", "ido_foglal", "rögzítette", "kód",
                                   "határidő", "lejárt", "ido_lezar", "megjegyzés", "video"};
    for (int c = 0; c < o::Darab; ++c)
        setHeaderData(c, Qt::Horizontal, QString::fromUtf8(cimek[c]));
    return true;
}

// Calls the base class by name and so passes by the formatting in data(). That keeps dates and
// codes raw for the commands, and lets data() call this without recursing.
QVariant FoglalasModell::ertek(int sor, int oszlop) const
{
    return QSqlQueryModel::data(index(sor, oszlop), Qt::EditRole);
}

// Only the display text is changed here. The two moments are put together from their date column
// and the hidden time column beside it; columns without a case fall through to the base class.
QVariant FoglalasModell::data(const QModelIndex& i, int role) const
{
    if (role == Qt::DisplayRole) {
        const QVariant v = ertek(i.row(), i.column());
        // A server's empty number would read as 0.
        if (v.isNull())
            return QString();
        switch (i.column()) {
        case o::DatFoglal:
            return idopont(v, ertek(i.row(), o::IdoFoglal));
        case o::DatLezar:
            return idopont(v, ertek(i.row(), o::IdoLezar));
        case o::DatHatarido:
            return seged::datumSzoveg(v);
        case o::Azon:
            // A code of 0 or less means no copy and shows as blank.
            return v.toInt() <= 0 ? QString() : seged::kodSzoveg(v.toInt());
        default:
            break;
        }
    }
    if (role == Qt::TextAlignmentRole && (i.column() == o::Sorszam || i.column() == o::Azon))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QSqlQueryModel::data(i, role);
}

// Builds and connects the window but reads no rows: the caller has to run nyit or szur before
// showing it, as ShowFoglalasok does.
Tfrm_Foglalasok::Tfrm_Foglalasok(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* l = seged::ablakKeret(this, "frm_Foglalasok", QStringLiteral("Foglalások"), ToolBar1);
    cbSzuro = new QComboBox(ToolBar1);
    cbSzuro->setObjectName(QStringLiteral("cbSzuro"));
    cbSzuro->addItems(foglalasSzuroNevek());
    cbSzuro->setToolTip(QStringLiteral("Mely foglalások látszanak"));
    aLemond = seged::akcio(this, "aLemond", QStringLiteral("Lemondás"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aLejartak = seged::akcio(this, "aLejartak", QStringLiteral("Lejártak"), QKeySequence(Qt::Key_F9));
    aNyomtat = seged::akcio(this, "aNyomtat", QStringLiteral("Nyomtatás"), QKeySequence(Qt::CTRL | Qt::Key_P));
    aNyomtatKep = seged::akcio(this, "aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K));
    aExcelbe = seged::akcio(this, "aExcelbe", QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    aBezar = seged::akcio(this, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));

    ToolBar1->addWidget(cbSzuro);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aLemond);
    ToolBar1->addAction(aLejartak);
    ToolBar1->addSeparator();
    lenyiloGomb(ToolBar1, aNyomtat, {aNyomtat, aNyomtatKep, aExcelbe});
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBezar);

    Qry = new FoglalasModell(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = seged::racs(l, Qry);
    DBGrid1->addActions({aLemond, aLejartak, seged::elvalaszto(this), aBezar});

    // activated comes only from the operator's choice, not from setCurrentIndex, so szur can set
    // the combo itself without being called a second time.
    connect(cbSzuro, &QComboBox::activated, this, [this](int i) { szur(FoglalasSzuro(i)); });
    connect(aLemond, &QAction::triggered, this, &Tfrm_Foglalasok::aLemondExecute);
    connect(aLejartak, &QAction::triggered, this, &Tfrm_Foglalasok::aLejartakExecute);
    connect(aNyomtat, &QAction::triggered, this, [this] { nyomtat(true); });
    connect(aNyomtatKep, &QAction::triggered, this, [this] { nyomtat(false); });
    connect(aExcelbe, &QAction::triggered, this,
            [this] { csv::ShowHatarolt(Qry, QStringLiteral("foglalasok.csv"), this); });
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    // Neither callback gives nyit a place for the reason, so a read that fails here opens no
    // message box.
    seged::helyreallasUtan(this, [this] { nyit(nullptr); });
    seged::valtozasUtan(this, [this] {
        seged::helybenUjraolvas(DBGrid1, o::Foglalas, [this] { return nyit(nullptr); });
    });
    resize(1100, 480);
}

// The order matters: oszlopok asks the model which filter it holds, and the model takes the new
// one only after a successful read.
bool Tfrm_Foglalasok::nyit(QString* hiba)
{
    if (!Qry->olvas(FoglalasSzuro(cbSzuro->currentIndex()), hiba))
        return false;
    oszlopok();
    return true;
}

// Sets each filter-dependent column both ways on every call, so nothing stays hidden or shown from
// the filter before. The open list shows both the queue place and the copy columns, since it holds
// both kinds of row; the expired list shows the copy, its deadline and the expiry moment, but no
// place.
void Tfrm_Foglalasok::oszlopok()
{
    const FoglalasSzuro sz = Qry->szuro();
    const bool varo = sz == FoglalasSzuro::Nyitott || sz == FoglalasSzuro::Varakozo;
    const bool peldany = sz != FoglalasSzuro::Varakozo;
    // The note stays for the export: the page has no room for it.
    for (int c : {o::Foglalas, o::AllapotJel, o::IdoFoglal, o::IdoLezar, o::Megjegyzes, o::Video})
        DBGrid1->setColumnHidden(c, true);
    // Only the open list mixes states; a copy and its deadline only once set aside.
    DBGrid1->setColumnHidden(o::Allapot, sz != FoglalasSzuro::Nyitott);
    DBGrid1->setColumnHidden(o::Sorszam, !varo);
    DBGrid1->setColumnHidden(o::Azon, !peldany);
    DBGrid1->setColumnHidden(o::DatHatarido, !peldany);
    DBGrid1->setColumnHidden(o::DatLezar, sz != FoglalasSzuro::Lejart);
    // Each column is sized from a sample text that stands for a long value in it, not from the
    // rows just read, so the widths don't depend on the data.
    struct Minta {
        int oszlop;
        const char* minta;
    };
    // The short columns get a little room over their text: the print keeps
    // the grid's proportions in a font wider for its size than the screen's.
    const Minta mintak[] = {{o::Allapot, "félretéve, "}, {o::Sorszam, "sorszám, "},
                            {o::VideoNev, "Egy hosszabb filmcím"}, {o::Tipus, "bármelyik, "},
                            {o::UgyfelNev, "Kovács-Szabó Erzsébet"}, {o::Telefon, "62 555 1111"},
                            {o::Mobil, "30 555 2222"}, {o::DatFoglal, "2088.88.88 88:88, "},
                            {o::Felhasznalo, "rendszergazda"}, {o::Azon, "0099999"},
                            {o::DatHatarido, "2088.88.88, "}, {o::DatLezar, "2088.88.88 88:88, "}};
    for (const Minta& m : mintak)
        seged::oszlopMintara(DBGrid1, m.oszlop, QString::fromUtf8(m.minta));
}

void Tfrm_Foglalasok::nyomtat(bool nyomtatora)
{
    // The list has more columns than the window shows at once: each column
    // keeps its share of the page, and none falls past the right margin.
    reports::GridLeiras g = reports::gridLeiras(DBGrid1);
    // A column without width would print nothing, yet cost a 4-unit gap in the sum below.
    g.oszlopok.removeIf([](const reports::GridOszlop& c) { return c.szelesseg <= 0; });
    int osszes = 0;
    for (const reports::GridOszlop& c : std::as_const(g.oszlopok))
        osszes += c.szelesseg;
    // 575 units take the columns and the 4-unit gap after each.
    const int hely = 575 - 4 * int(g.oszlopok.size());
    // Ten columns 1200 wide together leave 575 - 40 = 535 units, so the grid is taken as ceil(575
    // * 1200 / 535) = 1290 wide. Scaled by 575 / 1290 the columns need 534.9 units and fit;
    // rounding down could push them over. A grid already wider than that keeps its own width.
    g.gridSzelesseg = qMax(g.gridSzelesseg, int(std::ceil(575.0 * osszes / hely)));
    // The subtitle says which holds it lists.
    reports::PrintRptGridPrint(g, nyomtatora, windowTitle(), 7, cbSzuro->currentText(), this);
}

// Sets the combo too, because aLejartakExecute calls this from code and the caption has to name
// the list shown; nyit also reads its filter from the combo.
void Tfrm_Foglalasok::szur(FoglalasSzuro szuro)
{
    cbSzuro->setCurrentIndex(int(szuro));
    QString hiba;
    if (!nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
        return;
    }
    seged::sorraAll(DBGrid1, 0);
}

// Cancels the current hold. The row's values are copied out first, because the messages after the
// write still need them. With a waiting or set-aside hold the operator confirms first; other
// states go straight to lemond, whose refusal supplies the text.
void Tfrm_Foglalasok::aLemondExecute()
{
    const int s = seged::aktualisSor(DBGrid1);
    if (s < 0)
        return;
    const int kulcs = Qry->ertek(s, o::Foglalas).toInt();
    const QString jel = Qry->ertek(s, o::AllapotJel).toString();
    const bool felretett = jel == kFelretett;
    const int azon = Qry->ertek(s, o::Azon).toInt();
    const QString cim = Qry->ertek(s, o::VideoNev).toString();
    // An expired hold is refused below with the reason; nothing to confirm.
    if ((jel == kVar || felretett) && !Kerdez(QStringLiteral("Valóban lemondja %1 foglalását erre a filmre: %2?")
                    .arg(Qry->ertek(s, o::UgyfelNev).toString(), cim),
                QStringLiteral("Megerősítés"), this))
        return;
    // lemond fills this when the freed copy passes to another hold. Then the operator is told
    // about the new customer, and the message about putting the copy back on the shelf must not
    // appear.
    QList<FelretettFoglalas> tovabb;
    QString hiba;
    const bool ok = lemond(kulcs, data::bolt().foglalasnap, &tovabb, &hiba);
    if (!ok)
        HibaUzenet(hiba, this);
    else if (!tovabb.isEmpty())
        // The copy on the shelf of holds now waits for someone else: a new slip.
        felreteszJelez(tovabb, {}, this);
    else if (felretett)
        InfoUzenet(QStringLiteral("%1: a félretett tétel visszatehető a polcra.").arg(tetel(azon, cim)), this);
    // Reloads after a refusal too, since the hold may have changed since the list was read.
    if (!nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, this);
        return;
    }
    // Keeps the row position, so the hold after the cancelled one becomes current. Cancelling the
    // last of five (row 4) leaves four rows and gives min(4, 3) = 3; an emptied list gives -1.
    seged::sorraAll(DBGrid1, qMin(s, Qry->rowCount() - 1));
}

// Runs the expiry and then shows the expired list, even when nothing expired this time, so earlier
// ones can be seen. A failure leaves the filter and the rows as they were.
void Tfrm_Foglalasok::aLejartakExecute()
{
    QList<LejartFoglalas> lejart;
    QList<FelretettFoglalas> felretett;
    QString hiba;
    if (!lejartak(data::bolt().foglalasnap, &lejart, &felretett, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    if (lejart.isEmpty())
        InfoUzenet(QStringLiteral("Nincs lejárt félretett foglalás."), this);
    else
        felreteszJelez(felretett, lejart, this);
    szur(FoglalasSzuro::Lejart);
}

// The first read comes before exec, so when it fails the operator gets the reason over the owner
// and no empty window opens.
void ShowFoglalasok(QWidget* owner)
{
    Tfrm_Foglalasok f(owner);
    QString hiba;
    if (!f.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    seged::sorraAll(f.DBGrid1, 0);
    f.exec();
}

} // namespace kz::rental
