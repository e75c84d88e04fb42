/*
 * Builds web pages as strings: oldal wraps a ready body in the common header, search form and
 * footer, and the smaller functions turn values into text for such pages. esc and link return
 * finished HTML that must not be escaped a second time. The functions share no state, so they can
 * be called in any order.
 */
#include "web/Html.h"

#include <QStringList>
#include <QUrl>

#include <cmath>

namespace kz::web {

// Both quote characters are replaced too, so the result also fits inside an attribute value. Of
// the control characters below 0x20 only line feed and tab pass; a carriage return becomes U+FFFD.
QString esc(const QString& s)
{
    QString out;
    out.reserve(s.size() + s.size() / 8);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            // Control characters have no business in a page; a NUL or an
            // escape would only confuse what reads it.
            if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
    return out;
}

QString link(const QString& ut, const QList<QPair<QString, QString>>& parameterek)
{
    QString s = ut;
    QChar elv = QLatin1Char('?');
    for (const auto& p : parameterek) {
        if (p.second.isEmpty())
            continue;
        // Only the value is percent-encoded; path and key go in as they are. The separator changes
        // only after a value is written, so skipped empty ones never cost the "?". "A tanú"
        // becomes A%20tan%C3%BA.
        s += elv + p.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(p.second));
        elv = QLatin1Char('&');
    }
    return esc(s);
}

QString penz(double osszeg)
{
    const qint64 egesz = qRound64(osszeg);
    QString szamjegyek = QString::number(std::llabs(egesz));
    // Goes from right to left so that the positions still to come do not shift: 1234567 becomes
    // "1234 567", then "1 234 567". The sign is added last, or -123 would come out as "- 123".
    for (int i = szamjegyek.size() - 3; i > 0; i -= 3)
        szamjegyek.insert(i, QLatin1Char(' '));
    return (egesz < 0 ? QStringLiteral("-") : QString()) + szamjegyek + QStringLiteral(" Ft");
}

QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString(); }

// `torzs` goes in unchanged and must be finished HTML; the title, shop data and search text are
// escaped here and must come in plain.
QString oldal(const QString& cim, const QString& torzs, const Bolt& bolt, const QString& keresett)
{
    QStringList lab;
    QStringList hely;
    for (const QString& r : {QStringList{bolt.irsz.trimmed(), bolt.varos.trimmed()}.join(QLatin1Char(' ')).trimmed(),
                             bolt.cim.trimmed()})
        if (!r.isEmpty())
            hely << r;
    if (!hely.isEmpty())
        lab << esc(hely.join(QStringLiteral(", ")));
    if (!bolt.telefon.trimmed().isEmpty())
        lab << QStringLiteral("Telefon: ") + esc(bolt.telefon.trimmed());
    if (!bolt.mobil.trimmed().isEmpty())
        lab << QStringLiteral("Mobil: ") + esc(bolt.mobil.trimmed());
    const QString boltNev = bolt.nev.trimmed().isEmpty() ? QStringLiteral("Kölcsönző") : bolt.nev.trimmed();
    // One arg call with all five values replaces the markers in a single pass; in chained calls a
    // "%2" inside a title or body would be taken for a marker. The footer lines are already
    // escaped one by one, so the breaks joining them stay markup.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"hu\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 – %2</title><link rel=\"stylesheet\" href=\"/stilus.css\"></head>\n<body>"
                          "<header><a class=\"bolt\" href=\"/\">%2</a>"
                          "<form action=\"/kereses\" method=\"get\" role=\"search\">"
                          "<input type=\"search\" name=\"q\" maxlength=\"100\" value=\"%3\" aria-label=\"Cím\" "
                          "placeholder=\"Film címe\"><button type=\"submit\">Keresés</button></form>"
                          "<nav><a href=\"/uj\">Új a polcon</a> <a href=\"/mufajok\">Műfajok</a> "
                          "<a href=\"/hordozok\">Hordozók</a></nav></header>\n"
                          "<main><h1>%1</h1>\n%4</main>\n<footer><p class=\"bolt\">%2</p><p>%5</p></footer>"
                          "</body></html>\n")
        .arg(esc(cim), esc(boltNev), esc(keresett), torzs, lab.join(QStringLiteral("<br>")));
}

// oldal links this sheet as /stilus.css. The header's max-width:none wins only because it follows
// the shared rule for header, main and footer.
QByteArray stilus()
{
    return QByteArrayLiteral(
        "body{font-family:sans-serif;margin:0;color:#222;background:#fafafa;line-height:1.4}\n"
        "header,main,footer{max-width:48rem;margin:0 auto;padding:.5rem 1rem}\n"
        "header{background:#234;color:#fff;max-width:none}\n"
        "header a{color:#fff}\n"
        "header .bolt{font-size:1.3rem;font-weight:bold;text-decoration:none;display:block;margin:.3rem 0}\n"
        "form{display:flex;gap:.4rem;margin:.4rem 0}\n"
        "input[type=search]{flex:1;font-size:1rem;padding:.4rem;min-width:0}\n"
        "button{font-size:1rem;padding:.4rem .8rem}\n"
        "nav a{margin-right:1rem}\n"
        "h1{font-size:1.4rem}\n"
        "h2{font-size:1.15rem}\n"
        "ul.cimek{list-style:none;padding:0}\n"
        "ul.cimek li{padding:.5rem 0;border-bottom:1px solid #ddd}\n"
        ".bent{color:#060}.kint{color:#a40}.felrete{color:#555}\n"
        ".megj{color:#555;font-size:.9rem}\n"
        "footer{color:#555;font-size:.9rem;border-top:1px solid #ccc;margin-top:1rem}\n"
        "footer .bolt{font-weight:bold}\n");
}

} // namespace kz::web
