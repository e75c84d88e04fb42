/*
 * Turns a table view into a printed or previewed list. gridLeiras copies the grid's texts, column
 * order, widths and optional total into a GridLeiras, so the later steps no longer touch the grid.
 * TqrGridPrint::jelentes lays this out on a scale of 575 units across the page and cuts off what
 * runs past the right margin. PrintRptGridPrint has the result broken into pages under a progress
 * window and hands it to kiad unless the user stops it.
 */
#include "reports/rptGridPrint.h"

#include "reports/Nyomtato.h"
#include "seged/Haladas.h"
#include "seged/ModellMezo.h"
#include "seged/Seged.h"

#include <QHeaderView>
#include <QTableView>

#include <cmath>

namespace kz::reports {

using namespace kz::seged;

using namespace kz::reports;

namespace {

// A number field's value; text (as a plain item model holds it) is read
// forgivingly, so a stray value cannot stop the print.
double szam(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString)
        return d;
    return SzovegValos(v.toString());
}

} // namespace

GridLeiras gridLeiras(QTableView* grid, const QString& osszegMezo)
{
    GridLeiras g;
    g.gridSzelesseg = grid->width();
    g.osszegMezo = osszegMezo;
    QAbstractItemModel* m = grid->model();
    // Without a model the result has no columns and no rows.
    if (!m)
        return g;
    // Must come before rowCount is used: a model that fetches in steps counts only the rows
    // fetched so far.
    mindBetolt(m);
    QStringList mezok;
    for (int c = 0; c < m->columnCount(); ++c)
        mezok << modellMezoNev(m, c);
    g.adat = TablaAdat(mezok);
    // -1 both for no field and for a name the model does not have; the total then stays 0.
    const int osszegOszlop = osszegMezo.isEmpty() ? -1 : int(mezok.indexOf(osszegMezo));
    for (int r = 0; r < m->rowCount(); ++r) {
        QVector<QVariant> sor(mezok.size());
        for (int c = 0; c < mezok.size(); ++c)
            sor[c] = m->data(m->index(r, c), Qt::DisplayRole).toString();
        g.adat.hozzaad(sor);
        // Summed from the edit value, not the printed text, so display formatting cannot distort
        // the total.
        if (osszegOszlop >= 0)
            g.osszeg += szam(m->data(m->index(r, osszegOszlop), Qt::EditRole));
    }
    // Columns in the order the grid shows them.
    const QHeaderView* fej = grid->horizontalHeader();
    for (int v = 0; v < fej->count(); ++v) {
        // Maps the position on screen to the model's column. If the user dragged column 2 to the
        // front, v = 0 gives c = 2. The texts are found by field name and need no reordering.
        const int c = fej->logicalIndex(v);
        GridOszlop o;
        o.felirat = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        o.mezo = mezok.value(c);
        o.szelesseg = grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
        // The header's alignment wins, then that of the first row's cell; with neither, the column
        // stays left-aligned.
        QVariant a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        if (!a.isValid() && m->rowCount() > 0)
            a = m->data(m->index(0, c), Qt::TextAlignmentRole);
        if (a.isValid())
            o.igazitas = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
        g.oszlopok << o;
    }
    return g;
}

TqrGridPrint::TqrGridPrint(const GridLeiras& g, const QString& cim, int betumeret, const QString& alcim)
    : m_g(g), m_cim(cim), m_betumeret(betumeret), m_alcim(alcim), m_tulaj(Tulajdonos::betolt())
{
}

QList<int> TqrGridPrint::szelessegek() const
{
    QList<int> l;
    // A column of 100 pixels in a grid 800 wide gets 575 * 100 / 800 = 71.9, rounded to 72 units
    // or about 23.8 mm. A grid without width gives 0 and avoids the division.
    for (const GridOszlop& o : m_g.oszlopok)
        l << (m_g.gridSzelesseg > 0 ? int(std::lround(575.0 * o.szelesseg / m_g.gridSzelesseg)) : 0);
    return l;
}

namespace {

// Columns past the right margin are cut off there.
void levag(Sav& s, double szelesseg)
{
    QList<SavElem> marad;
    for (SavElem e : s.elemek) {
        // The small tolerance absorbs rounding in the unit conversion, so a column starting right
        // at the margin is dropped, not kept as a sliver.
        if (e.hely.left() >= szelesseg - 1e-6)
            continue;
        if (e.hely.right() > szelesseg)
            e.hely.setRight(szelesseg);
        marad << e;
    }
    s.elemek = marad;
}

} // namespace

Jelentes TqrGridPrint::jelentes() const
{
    const double u = kGridEgyseg;
    Jelentes j;
    j.cim = m_cim;
    const double w = j.szelesseg();
    Keret k;
    k.cim = m_cim;
    k.alcim = m_alcim;
    k.vanAlcim = true;
    k.alcimSzelesseg = 225 * u;
    k.azonosito = QStringLiteral("qrGridPrint");
    k.cimBetu = Betu{QStringLiteral("Tahoma"), 14, true, false};
    k.alcimBetu = Betu{QStringLiteral("Tahoma"), 9, true, false};
    k.telefon = false;
    k.tulaj = m_tulaj;
    j.oldalFej = oldalFej(k, w);
    // Set after oldalFej, whose result replaces the whole band. 88 units hold the captions, which
    // span 72 to 85.
    j.oldalFej.magassag = 88 * u;
    j.oldalLab = oldalLab(k, w);

    const Betu adat{QStringLiteral("Tahoma"), double(m_betumeret), false, false};
    const Betu felirat{QStringLiteral("Tahoma"), double(m_betumeret), false, true};
    Betu osszegBetu = adat;
    osszegBetu.felkover = true;
    j.reszlet.magassag = 19 * u;
    j.osszegzes.hasznal = !m_g.osszegMezo.isEmpty();
    j.osszegzes.magassag = 19 * u;
    j.osszegzes.felirat(QRectF(0, 4 * u, 80 * u, 13 * u), QStringLiteral("Összesen"), osszegBetu);
    // The total's place when its field has no visible column; the loop moves it under the column
    // when there is one.
    QRectF osszegHely(251 * u, 4 * u, 100 * u, 13 * u);

    const QList<int> sz = szelessegek();
    // In units, with a gap of 4 after each column. Widths of 72, 0 and 50 put the third column at
    // 72 + 4 + 4 = 80.
    int x = 0;
    for (int i = 0; i < m_g.oszlopok.size(); ++i) {
        const GridOszlop& o = m_g.oszlopok[i];
        const int wu = sz[i];
        const Qt::Alignment a = (o.igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        if (wu <= 0) { // a hidden column shows nothing, but keeps its gap
            x += 4;
            continue;
        }
        if (o.mezo.isEmpty())
            j.reszlet.felirat(QRectF(x * u, 4 * u, wu * u, 13 * u), QString(), adat, a);
        else
            j.reszlet.mezo(QRectF(x * u, 4 * u, wu * u, 13 * u), o.mezo, adat, a, true);
        if (!m_g.osszegMezo.isEmpty() && o.mezo == m_g.osszegMezo)
            osszegHely = QRectF(x * u, 4 * u, wu * u, 13 * u);
        j.oldalFej.felirat(QRectF(x * u, 72 * u, wu * u, 13 * u), o.felirat, felirat, a);
        x += wu + 4;
    }
    const QString osszeg = SzamSzoveg(m_g.osszeg);
    j.osszegzes.felirat(osszegHely, osszeg, osszegBetu, Qt::AlignRight | Qt::AlignTop);
    j.reszlet.alsoVonal(0, w, 0.5, Ezust);
    j.osszegzes.alsoVonal(0, w, 0.5, Ezust);
    levag(j.reszlet, w);
    levag(j.osszegzes, w);
    // Only the captions of the head are cut; the title may run on.
    QList<SavElem> fej;
    for (SavElem e : j.oldalFej.elemek) {
        // The captions are recognised by their height on the page: text from 72 units down.
        // Everything above is kept uncut.
        if (e.hely.top() >= 72 * u - 1e-6 && e.tipus == ElemTipus::Szoveg) {
            if (e.hely.left() >= w - 1e-6)
                continue;
            e.hely.setRight(std::min(e.hely.right(), w));
        }
        fej << e;
    }
    j.oldalFej.elemek = fej;
    return j;
}

void PrintRptGridPrint(const GridLeiras& g, bool nyomtat, const QString& cim, int betumeret, const QString& alcim,
                       QWidget* owner)
{
    const TqrGridPrint r(g, cim, betumeret, alcim);
    Dokumentum d;
    {
        // The inner block closes the progress window before kiad starts.
        seged::Haladas h(QStringLiteral("Lista készítése"), 0, owner);
        d = r.tordel(&h);
        if (h.megszakitva())
            return;
    }
    kiad(d, nyomtat, owner);
}

void PrintRptGridPrint(QTableView* grid, bool nyomtat, const QString& cim, int betumeret,
                       const QString& osszegMezo, const QString& alcim, QWidget* owner)
{
    PrintRptGridPrint(gridLeiras(grid, osszegMezo), nyomtat, cim, betumeret, alcim, owner);
}

} // namespace kz::reports
