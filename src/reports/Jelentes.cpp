/*
 * Turns rows of data and a set of bands into pages, then paints those pages. Jelentes::tordel runs
 * a Tordelo over the source: it compares the group keys row by row, has keszit turn a band into
 * items with real texts and sizes, and lets elhelyez shift them onto the current page. The band
 * functions read the shared Kornyezet, so its row, page number and counters must be right before a
 * band is built. The finished Dokumentum holds items in millimetres with no link to the data, so
 * rajzol and oldalKep can draw it at different resolutions.
 */
#include "reports/Jelentes.h"

#include "seged/Haladas.h"
#include "seged/ModellMezo.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <cmath>

namespace kz::reports {

using namespace kz::seged;

// ---------------------------------------------------------------- data

TablaAdat::TablaAdat(const QStringList& mezok) : m_mezok(mezok)
{
    // A report asks for fields by name once per item per row: a look-up
    // table instead of a walk through the names.
    for (int i = int(mezok.size()) - 1; i >= 0; --i)
        m_indexek.insert(mezok[i], i);
}

void TablaAdat::hozzaad(const QVector<QVariant>& sor) { m_sorok.append(sor); }

// Exact names go through the hash; the walk after it catches a name that differs in case, so "NEV"
// finds a column "nev". In both, the leftmost of several matches wins. -1 means no such field.
int TablaAdat::mezoIndex(const QString& mezo) const
{
    const auto it = m_indexek.constFind(mezo);
    if (it != m_indexek.cend())
        return it.value();
    for (int j = 0; j < m_mezok.size(); ++j)
        if (m_mezok[j].compare(mezo, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

QVariant TablaAdat::ertek(int sor, const QString& mezo) const
{
    if (sor < 0 || sor >= m_sorok.size())
        return {};
    const int i = mezoIndex(mezo);
    return i < 0 ? QVariant() : m_sorok[sor].value(i);
}

// Nulls and texts that are not numbers count as 0, and an unknown field sums to 0, the same as an
// empty table.
double TablaAdat::osszeg(const QString& mezo) const
{
    const int i = mezoIndex(mezo);
    double s = 0;
    if (i >= 0)
        for (const auto& sor : m_sorok)
            s += sor.value(i).toDouble();
    return s;
}

TablaAdat TablaAdat::lekerdezesbol(QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    QStringList mezok;
    for (int i = 0; i < r.count(); ++i)
        mezok << r.fieldName(i);
    TablaAdat t(mezok);
    while (q.next()) {
        QVector<QVariant> sor(r.count());
        for (int i = 0; i < r.count(); ++i)
            sor[i] = q.value(i);
        t.m_sorok.append(std::move(sor));
    }
    return t;
}

TablaAdat TablaAdat::modellbol(QAbstractItemModel* m)
{
    // Must come before rowCount(), which for a lazy SQL model counts just the rows fetched so far.
    mindBetolt(m);
    QStringList mezok;
    for (int c = 0; c < m->columnCount(); ++c)
        mezok << modellMezoNev(m, c);
    TablaAdat t(mezok);
    const int oszlopok = m->columnCount();
    for (int r = 0; r < m->rowCount(); ++r) {
        QVector<QVariant> sor(oszlopok);
        for (int c = 0; c < oszlopok; ++c) {
            const QModelIndex ix = m->index(r, c);
            // The edit value comes first because it keeps numbers and dates typed, where the
            // display value may be formatted text. A typed null counts as valid, so it is kept and
            // not replaced.
            QVariant v = m->data(ix, Qt::EditRole);
            if (!v.isValid())
                v = m->data(ix, Qt::DisplayRole);
            sor[c] = v;
        }
        t.m_sorok.append(std::move(sor));
    }
    return t;
}

// ---------------------------------------------------------------- placed items

QFont Betu::font() const
{
    // A report uses a handful of fonts for thousands of items: each is
    // built once.
    static thread_local QHash<QString, QFont> kesz;
    // 17 digits tell any two sizes apart, matching the exact comparison in operator==. Bold 8
    // point Tahoma gives the key "Tahoma/8B-".
    const QString kulcs = csalad + QLatin1Char('/') + QString::number(meret, 'g', 17) + QLatin1Char(felkover ? 'B' : '-')
                          + QLatin1Char(dolt ? 'I' : '-');
    auto it = kesz.constFind(kulcs);
    if (it != kesz.cend())
        return it.value();
    QFont f(csalad);
    f.setPointSizeF(meret);
    f.setBold(felkover);
    f.setItalic(dolt);
    kesz.insert(kulcs, f);
    return f;
}

QStringList Oldal::szovegek() const
{
    QStringList l;
    for (const Elem& e : elemek)
        if (e.tipus == ElemTipus::Szoveg)
            l << e.szoveg;
    return l;
}

const Elem* Oldal::szoveg(const QString& szoveg) const
{
    for (const Elem& e : elemek)
        if (e.tipus == ElemTipus::Szoveg && e.szoveg == szoveg)
            return &e;
    return nullptr;
}

QSizeF Dokumentum::papir() const
{
    const QSizeF s = QPageSize(meret).size(QPageSize::Millimeter);
    return irany == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout Dokumentum::lapElrendezes() const
{
    return QPageLayout(QPageSize(meret), irany, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Text is measured on a high-resolution image so the layout matches what
// printers and PDF files show.
const QPaintDevice* meroEszkoz()
{
    static QImage kep = [] {
        QImage k(4, 4, QImage::Format_ARGB32);
        // Qt takes dots per metre: 1200 / 0.0254 is 47244.09, stored as 47244, which Qt rounds
        // back to 1200 dpi.
        const int dpm = int(std::lround(1200 / 0.0254));
        k.setDotsPerMeterX(dpm);
        k.setDotsPerMeterY(dpm);
        return k;
    }();
    return &kep;
}

// Must match the resolution set in meroEszkoz, because measured pixels are turned back into mm
// with it.
constexpr double kMeroDpi = 1200.0;

double mmPx(double mm, double dpi) { return mm * dpi / 25.4; }

} // namespace

// Empty text still counts as one line high. Otherwise the 1e7 height leaves the width as the sole
// limit, and a result of 200 px means 200 * 25.4 / 1200 = 4.23 mm.
double szovegMagassag(const QString& szoveg, const Betu& b, double szelesseg)
{
    const QFontMetricsF fm(b.font(), const_cast<QPaintDevice*>(meroEszkoz()));
    if (szoveg.isEmpty())
        return fm.height() * 25.4 / kMeroDpi;
    const QRectF r = fm.boundingRect(QRectF(0, 0, mmPx(szelesseg, kMeroDpi), 1e7),
                                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, szoveg);
    return r.height() * 25.4 / kMeroDpi;
}

double szovegSzelesseg(const QString& szoveg, const Betu& b)
{
    const QFontMetricsF fm(b.font(), const_cast<QPaintDevice*>(meroEszkoz()));
    return fm.horizontalAdvance(szoveg) * 25.4 / kMeroDpi;
}

void rajzolOldal(QPainter& p, const Oldal& o)
{
    const double dpi = p.device()->logicalDpiX();
    const double dpiY = p.device()->logicalDpiY();
    auto px = [&](const QRectF& r) {
        return QRectF(mmPx(r.x(), dpi), mmPx(r.y(), dpiY), mmPx(r.width(), dpi), mmPx(r.height(), dpiY));
    };
    auto toll = [&](const Elem& e) {
        QPen pen(e.szin);
        // Points to pixels, with a floor of one: 0.5 pt is 2.08 px at 300 dpi, but 0.67 px at 96
        // dpi, which is raised to 1.
        pen.setWidthF(std::max(1.0, e.vastagsag / 72.0 * dpi));
        pen.setStyle(e.stilus);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    p.save();
    // Setting a font makes the painter resolve it for the device and the
    // engine write it again: only when it changes.
    const Betu* betu = nullptr;
    for (const Elem& e : o.elemek) {
        switch (e.tipus) {
        case ElemTipus::Szoveg: {
            if (!betu || !(*betu == e.betu)) {
                p.setFont(e.betu.font());
                betu = &e.betu;
            }
            p.setPen(e.szin);
            int flags = int(e.igazitas);
            flags |= e.tordel ? Qt::TextWordWrap : Qt::TextSingleLine;
            p.drawText(px(e.hely), flags, e.szoveg);
            break;
        }
        case ElemTipus::Teglalap: {
            const QRectF r = px(e.hely);
            if (e.kitoltes.isValid())
                p.fillRect(r, e.kitoltes);
            if (e.vastagsag > 0) {
                p.setPen(toll(e));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case ElemTipus::Vonal: {
            p.setPen(toll(e));
            p.drawLine(QPointF(mmPx(e.hely.left(), dpi), mmPx(e.hely.top(), dpiY)),
                       QPointF(mmPx(e.hely.right(), dpi), mmPx(e.hely.bottom(), dpiY)));
            break;
        }
        case ElemTipus::Kep:
            if (!e.kep.isNull())
                p.drawImage(px(e.hely), e.kep);
            break;
        }
    }
    p.restore();
}

bool rajzol(QPainter& p, const Dokumentum& d, kz::seged::Haladas* haladas)
{
    // Null for a plain image, which has no page to turn, so several pages would be painted over
    // each other.
    auto* eszkoz = dynamic_cast<QPagedPaintDevice*>(p.device());
    if (haladas)
        haladas->setOsszes(d.oldalak.size());
    for (int i = 0; i < d.oldalak.size(); ++i) {
        if (haladas) {
            haladas->setSzoveg(QStringLiteral("%1. oldal / %2").arg(i + 1).arg(d.oldalak.size()));
            if (!haladas->lep(i))
                return false;
        }
        // The device starts with its first page open, so a break is due just before the second and
        // later pages.
        if (i > 0 && eszkoz)
            eszkoz->newPage();
        rajzolOldal(p, d.oldalak[i]);
    }
    return true;
}

QImage oldalKep(const Dokumentum& d, int oldal, int dpi)
{
    const QSizeF mm = d.papir();
    // A4 at 96 dpi gives 793.7 x 1122.5, rounded to 794 x 1123 px.
    QImage kep(int(std::lround(mmPx(mm.width(), dpi))), int(std::lround(mmPx(mm.height(), dpi))),
               QImage::Format_RGB32);
    // Set before the painter opens, since rajzolOldal scales by the device's logical dpi, which
    // comes from these values.
    const int dpm = int(std::lround(dpi / 0.0254));
    kep.setDotsPerMeterX(dpm);
    kep.setDotsPerMeterY(dpm);
    kep.fill(Qt::white);
    if (oldal >= 0 && oldal < d.oldalak.size()) {
        QPainter p(&kep);
        p.setRenderHint(QPainter::Antialiasing, false);
        rajzolOldal(p, d.oldalak[oldal]);
    }
    return kep;
}

// ---------------------------------------------------------------- bands

QVariant Kornyezet::ertek(const QString& mezo) const
{
    return adat ? adat->ertek(sor, mezo) : QVariant();
}

QString Kornyezet::szoveg(const QString& mezo) const { return VarSzoveg(ertek(mezo)); }

Sav& Sav::felirat(const QRectF& hely, const QString& szoveg, const Betu& b, Qt::Alignment a)
{
    // A fixed text is a function that ignores its context, so keszit handles labels, fields and
    // expressions alike.
    return kifejezes(hely, [szoveg](const Kornyezet&) { return szoveg; }, b, a);
}

Sav& Sav::mezo(const QRectF& hely, const QString& mezo, const Betu& b, Qt::Alignment a, bool tordel)
{
    return kifejezes(hely, [mezo](const Kornyezet& k) { return k.szoveg(mezo); }, b, a, tordel);
}

Sav& Sav::kifejezes(const QRectF& hely, SzovegFv f, const Betu& b, Qt::Alignment a, bool tordel)
{
    SavElem e;
    e.tipus = ElemTipus::Szoveg;
    e.hely = hely;
    e.szoveg = std::move(f);
    e.betu = b;
    e.igazitas = a;
    e.tordel = tordel;
    elemek << e;
    return *this;
}

Sav& Sav::vonal(double y, double x1, double x2, double vastagsag, const QColor& szin, Qt::PenStyle stilus)
{
    SavElem e;
    e.tipus = ElemTipus::Vonal;
    e.hely = QRectF(QPointF(x1, y), QPointF(x2, y));
    e.vastagsag = vastagsag;
    e.szin = szin;
    e.stilus = stilus;
    elemek << e;
    return *this;
}

Sav& Sav::alsoVonal(double x1, double x2, double vastagsag, const QColor& szin)
{
    // The 0 is a placeholder: keszit moves the rule once the band's final height is known. The
    // flag below relies on vonal having just appended its item.
    vonal(0, x1, x2, vastagsag, szin);
    elemek.last().alulra = true;
    return *this;
}

Sav& Sav::keret(const QRectF& hely, double vastagsag, const QColor& szin, Qt::PenStyle stilus)
{
    SavElem e;
    e.tipus = ElemTipus::Teglalap;
    e.hely = hely;
    e.vastagsag = vastagsag;
    e.szin = szin;
    e.stilus = stilus;
    elemek << e;
    return *this;
}

Sav& Sav::rajz(const QRectF& hely, RajzFv f)
{
    SavElem e;
    e.tipus = ElemTipus::Kep;
    e.hely = hely;
    e.rajz = std::move(f);
    elemek << e;
    return *this;
}

Csoport Csoport::mezore(const QString& mezo)
{
    Csoport c;
    c.kulcs = [mezo](const Kornyezet& k) { return k.ertek(mezo); };
    return c;
}

QSizeF Jelentes::papir() const
{
    const QSizeF s = QPageSize(meret).size(QPageSize::Millimeter);
    return irany == QPageLayout::Landscape ? s.transposed() : s;
}

double Jelentes::szelesseg() const { return papir().width() - bal - jobb; }

namespace {

// A band made concrete for one place: its items and its grown height.
struct KeszSav {
    QList<Elem> elemek; // relative to the band's top left corner
    double magassag = 0;
};

// Evaluates a band's functions for the current context and measures the result. Text items can
// push the height above the band's own; lines, frames and images do not.
KeszSav keszit(const Sav& s, const Kornyezet& k)
{
    KeszSav ks;
    ks.magassag = s.magassag;
    QList<int> alul;
    for (const SavElem& se : s.elemek) {
        if (se.tipus == ElemTipus::Kep) {
            // The function gets the rectangle relative to the band; elhelyez later shifts the
            // items it returns along with the others.
            if (se.rajz)
                ks.elemek << se.rajz(k, se.hely);
            continue;
        }
        Elem e;
        e.tipus = se.tipus;
        e.hely = se.hely;
        e.betu = se.betu;
        e.igazitas = se.igazitas;
        e.tordel = se.tordel;
        e.szin = se.szin;
        e.vastagsag = se.vastagsag;
        e.stilus = se.stilus;
        e.kitoltes = se.kitoltes;
        if (se.tipus == ElemTipus::Szoveg) {
            e.szoveg = se.szoveg ? se.szoveg(k) : QString();
            if (se.tordel && !e.szoveg.isEmpty()) {
                // A 4 mm box whose text needs 8.5 mm becomes 8.5 mm high; with its top at 1 mm,
                // the band then reaches 9.5 mm.
                const double h = szovegMagassag(e.szoveg, e.betu, e.hely.width());
                if (h > e.hely.height())
                    e.hely.setHeight(h);
            }
            if (se.nyulik) {
                // Adds 0.5 mm of slack to the measured width. If a box from 10 to 30 mm needs 25
                // mm, right alignment gives 5 to 30, centring 7.5 to 32.5, and left alignment 10
                // to 35.
                const double w = szovegSzelesseg(e.szoveg, e.betu) + 0.5;
                if (w > e.hely.width()) {
                    // Right- or centre-aligned texts keep their anchor.
                    if (se.igazitas & Qt::AlignRight)
                        e.hely.setLeft(e.hely.right() - w);
                    else if (se.igazitas & Qt::AlignHCenter)
                        e.hely.adjust(-(w - e.hely.width()) / 2, 0, (w - e.hely.width()) / 2, 0);
                    else
                        e.hely.setWidth(w);
                }
            }
            ks.magassag = std::max(ks.magassag, e.hely.bottom());
        }
        // The final height is unknown until the loop ends, so the index this item is about to take
        // is noted.
        if (se.alulra)
            alul << int(ks.elemek.size());
        ks.elemek << e;
    }
    for (int i : alul) {
        QRectF& r = ks.elemek[i].hely;
        r = QRectF(QPointF(r.left(), ks.magassag), QPointF(r.right(), ks.magassag));
    }
    return ks;
}

void elhelyez(Oldal& o, const KeszSav& ks, double x, double y)
{
    for (Elem e : ks.elemek) {
        e.hely.translate(x, y);
        o.elemek << e;
    }
}

// Lays out one report in a single pass, keeping a cursor of page, column and y. futtat adds to
// this state and does not reset it, so an object serves one run. It holds a reference to the
// report and a pointer to the data, and both must outlive it.
class Tordelo {
public:
    Tordelo(const Jelentes& j, const Adatforras& adat) : m_j(j)
    {
        m_k.adat = &adat;
        m_k.nyomtatva = j.nyomtatva.isValid() ? j.nyomtatva : kz::seged::ora::most();
        m_d.cim = j.cim;
        m_d.meret = j.meret;
        m_d.irany = j.irany;
        // With A4 upright and a 10 mm margin this is 297 - 10 = 287; an 8 mm page foot then puts
        // hatar() at 279.
        m_also = j.papir().height() - j.also;
        m_labMagassag = j.oldalLab.hasznal ? j.oldalLab.magassag : 0;
        // Three columns on 190 mm of printable width are 63.33 mm each; max() guards against a
        // column count of 0.
        m_oszlopSz = j.oszlopSzelesseg > 0 ? j.oszlopSzelesseg : j.szelesseg() / std::max(1, j.oszlopok);
    }

    Dokumentum futtat(kz::seged::Haladas* haladas)
    {
        const Adatforras& adat = *m_k.adat;
        // Opened before the row loop so that an empty source still yields a page, with the page
        // bands and the summary.
        ujOldal();
        const int n = adat.sorok();
        if (haladas)
            haladas->setOsszes(n);
        QList<QVariant> kulcsok;
        for (int s = 0; s < n; ++s) {
            // Cancelled: no pages at all, nothing of the list goes out.
            if (haladas && s % 64 == 0) {
                haladas->setSzoveg(QStringLiteral("Tördelés: %1. oldal").arg(m_d.oldalak.size() + 1));
                if (!haladas->lep(s))
                    return Dokumentum{m_d.cim, m_d.meret, m_d.irany, {}};
            }
            m_k.sor = s;
            QList<QVariant> uj;
            for (const Csoport& c : m_j.csoportok)
                uj << (c.kulcs ? c.kulcs(m_k) : QVariant());
            // The outermost group that changed closes every group inside it.
            int valtozott = s == 0 ? 0 : int(m_j.csoportok.size());
            // Take the keys (A,1), (A,2), (B,2): the second row changes group 1 alone; the third
            // changes group 0, which also restarts group 1 though its key is still 2. Without a
            // change valtozott stays at the group count and no head or foot is placed.
            if (s > 0)
                for (int g = 0; g < uj.size(); ++g)
                    if (uj[g] != kulcsok[g]) {
                        valtozott = g;
                        break;
                    }
            if (s > 0 && valtozott < m_j.csoportok.size()) {
                // Foots belong to the group just ended, so they are placed from the inside out
                // with its last row current.
                m_k.sor = s - 1;
                for (int g = int(m_j.csoportok.size()) - 1; g >= valtozott; --g)
                    sav(m_j.csoportok[g].lab);
                m_k.sor = s;
            }
            if (valtozott < m_j.csoportok.size())
                fejekKovetkezovel(valtozott);
            for (int g = valtozott; g < m_j.csoportok.size(); ++g) {
                // Reset after the foots above, which still read the old count.
                m_k.csoportDarab = 0;
                sav(m_j.csoportok[g].fej);
            }
            kulcsok = uj;
            sav(m_j.reszlet);
            // Counted after the detail band, so while a line is being placed darab is the number
            // of lines before it: 0 on the first.
            ++m_k.csoportDarab;
            ++m_k.darab;
        }
        if (n > 0) {
            // The loop closes a group when a later row differs; the last groups have no later row
            // and are closed here. Without rows no group foot is placed.
            m_k.sor = n - 1;
            for (int g = int(m_j.csoportok.size()) - 1; g >= 0; --g)
                sav(m_j.csoportok[g].lab);
        }
        sav(m_j.osszegzes);
        oldalZar();
        return m_d;
    }

private:
    double hatar() const { return m_also - m_labMagassag; }

    void ujOldal()
    {
        m_d.oldalak.append(Oldal());
        // Set before the head is built so that it can show the new page's number.
        m_k.oldal = int(m_d.oldalak.size());
        m_oszlop = 0;
        m_y = m_j.felso;
        if (m_j.oldalFej.hasznal) {
            const KeszSav fej = keszit(m_j.oldalFej, m_k);
            elhelyez(m_d.oldalak.last(), fej, m_j.bal, m_y);
            m_y += fej.magassag;
        }
        m_oszlopTeteje = m_y;
    }

    void oldalZar()
    {
        if (!m_j.oldalLab.hasznal)
            return;
        const KeszSav lab = keszit(m_j.oldalLab, m_k);
        elhelyez(m_d.oldalak.last(), lab, m_j.bal, m_also - lab.magassag);
    }

    void tovabb()
    {
        if (m_oszlop + 1 < m_j.oszlopok) {
            ++m_oszlop;
            m_y = m_oszlopTeteje;
            return;
        }
        // The foot must go out first: it is placed on the last page and reads m_k.oldal, and
        // ujOldal changes both.
        oldalZar();
        ujOldal();
    }

    // Group heads stay with their first detail line: when the heads from
    // group `elso` inward and that line do not fit together below, they all
    // start the next column or page.
    void fejekKovetkezovel(int elso)
    {
        double h = 0;
        bool vanFej = false;
        // The heads and their first line will be built with a zero count, so they are measured
        // with one.
        m_k.csoportDarab = 0;
        for (int g = elso; g < m_j.csoportok.size(); ++g)
            if (m_j.csoportok[g].fej.hasznal) {
                h += keszit(m_j.csoportok[g].fej, m_k).magassag;
                vanFej = true;
            }
        if (!vanFej)
            return;
        if (m_j.reszlet.hasznal)
            h += keszit(m_j.reszlet, m_k).magassag;
        // At y 270 with a limit of 279, heads and a line of 11 mm reach 281 and move on. At the
        // top of a column they stay, as moving would not gain room; 1e-6 absorbs rounding.
        if (m_y + h > hatar() + 1e-6 && m_y > m_oszlopTeteje + 1e-6)
            tovabb();
    }

    void sav(const Sav& s)
    {
        if (!s.hasznal)
            return;
        const KeszSav ks = keszit(s, m_k);
        // A band taller than a whole page is placed anyway rather than looping.
        if (m_y + ks.magassag > hatar() + 1e-6 && m_y > m_oszlopTeteje + 1e-6)
            tovabb();
        // With a 10 mm margin and 63.33 mm columns, the third column starts at 136.67 mm.
        elhelyez(m_d.oldalak.last(), ks, m_j.bal + m_oszlop * m_oszlopSz, m_y);
        m_y += ks.magassag;
    }

    const Jelentes& m_j;
    Kornyezet m_k;
    Dokumentum m_d;
    double m_also = 0;
    double m_labMagassag = 0;
    double m_oszlopSz = 0;
    int m_oszlop = 0;
    double m_y = 0;
    double m_oszlopTeteje = 0;
};

} // namespace

Dokumentum Jelentes::tordel(const Adatforras& adat, kz::seged::Haladas* haladas) const
{
    return Tordelo(*this, adat).futtat(haladas);
}

} // namespace kz::reports
