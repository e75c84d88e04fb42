/*
 * Turns the rows of the `vkod` table into sheets of barcode labels. PrintRptVKod() reads the rows,
 * has the layout from TqrVKod::jelentes() broken into pages and hands the pages to the printer or
 * the preview. While a label is drawn, its code is padded and given a check digit, encoded by
 * Zint, and the resulting bars are scaled to a fixed printed size. A code that cannot be encoded
 * leaves its label without bars but does not stop the run.
 */
#include "reports/rptVKod.h"

#include "data/Adatbazis.h"
#include "data/Vonalkod.h"
#include "reports/Nyomtato.h"
#include "seged/Haladas.h"

#include <QSqlQuery>

#include <zint.h>

#include <memory>

namespace kz::reports {

using namespace kz::reports;

QString ean8Szamjegyek(const QString& kod)
{
    const QString k = kod.trimmed();
    if (k.isEmpty() || k.size() > 7)
        return {};
    // isDigit() also accepts the digits of other scripts, hence the second test that keeps the
    // code to ASCII 0-9.
    for (QChar c : k)
        if (!c.isDigit() || c.unicode() > '9')
            return {};
    // For example "123" becomes "0000123", and with the check digit 6 the result is "00001236".
    const QString adat = k.rightJustified(7, QLatin1Char('0'));
    return adat + QChar(u'0' + data::ean8Ellenorzo(adat));
}

QList<Elem> ean8Rajz(const QString& kod, const QRectF& doboz)
{
    const QString szamok = ean8Szamjegyek(kod);
    if (szamok.isEmpty())
        return {};
    // The deleter frees the Zint symbol on every return below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = BARCODE_EANX;
    s->show_hrt = 0;
    // Only the seven data digits go in, as Zint works out the eighth itself. Results below
    // ZINT_ERROR are warnings and are accepted.
    const QByteArray adat = szamok.left(7).toLatin1();
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(adat.constData()), int(adat.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector)
        return {};
    // The symbol runs from its first bar to its last: 67 modules.
    double bal = 1e9, jobb = -1e9;
    for (auto* r = s->vector->rectangles; r; r = r->next) {
        bal = std::min<double>(bal, r->x);
        jobb = std::max<double>(jobb, r->x + r->width);
    }
    if (jobb <= bal)
        return {};
    const double modul = 0.264;
    // Zint's units are converted by the measured width: bars spanning 134 units give 0.264 * 67 /
    // 134 = 0.132 mm per unit, so the symbol is 17.688 mm wide whatever scale Zint used.
    const double skala = modul * 67 / (jobb - bal);
    const double magas = 7.1;
    const double x0 = doboz.left() + (doboz.width() - modul * 67) / 2;
    const double y0 = doboz.top() + (doboz.height() - magas) / 2;
    QList<Elem> l;
    for (auto* r = s->vector->rectangles; r; r = r->next) {
        Elem e;
        e.tipus = ElemTipus::Teglalap;
        // Subtracting `bal` puts the first bar exactly at x0; every bar gets the same height,
        // Zint's own heights being ignored.
        e.hely = QRectF(x0 + (r->x - bal) * skala, y0, r->width * skala, magas);
        e.kitoltes = Qt::black;
        e.vastagsag = 0;
        l << e;
    }
    return l;
}

TqrVKod::TqrVKod(bool szammal) : m_szammal(szammal) {}

Jelentes TqrVKod::jelentes() const
{
    Jelentes j;
    j.cim = QStringLiteral("Vonalkód nyomtatás");
    // Seven labels of 27 mm take 189 mm of the 210 mm width of A4.
    j.oszlopok = 7;
    j.oszlopSzelesseg = szelesseg;
    j.oldalFej.hasznal = false;
    j.oldalLab.hasznal = false;
    Sav& s = j.reszlet;
    s.magassag = magassag();
    s.keret(QRectF(0, 0, szelesseg, magassag()), 0.5, Ezust, Qt::DotLine);
    // The function is run with the row being laid out, so each label draws its own `azon`.
    s.rajz(QRectF(1.06, 1.32, 20.4, 9.5),
           [](const Kornyezet& k, const QRectF& hely) { return ean8Rajz(k.szoveg(QStringLiteral("azon")), hely); });
    if (m_szammal)
        s.mezo(QRectF(1.21, 10.85, 20.1, 4.2), QStringLiteral("azon"), Betu{QStringLiteral("Tahoma"), 8, false, false},
               Qt::AlignHCenter | Qt::AlignTop);
    return j;
}

void PrintRptVKod(bool szammal, bool nyomtat, QWidget* owner)
{
    QSqlQuery q(kz::data::db());
    // The rows are read once from first to last, so the driver need not keep them for stepping
    // back.
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT vkod, azon FROM vkod ORDER BY vkod"));
    const TablaAdat adat = TablaAdat::lekerdezesbol(q);
    Dokumentum d;
    {
        // The total is 0, meaning unknown. The block ends the progress display before the output
        // starts, and a cancelled layout returns without printing anything.
        seged::Haladas h(QStringLiteral("Címkék készítése"), 0, owner);
        d = TqrVKod(szammal).jelentes().tordel(adat, &h);
        if (h.megszakitva())
            return;
    }
    kiad(d, nyomtat, owner);
}

} // namespace kz::reports
