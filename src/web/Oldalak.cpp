/*
 * Turns a parsed request into an answer, as an HTML page or, under /api/, as JSON. elore() first
 * settles what needs no database: a wrong method, the style sheet, an unknown path, a malformed
 * query. For the rest valasz() opens the catalogue, starts a grouped read, loads the shop's data
 * and runs the handler found in the route table. Handlers share one Munka, which carries the
 * catalogue, the parameters and the answer being made. A handler returns false only when a
 * statement failed, which becomes a 503; a visitor's mistake is an answer like others, so it
 * returns true with `v` filled.
 */
#include "web/Oldalak.h"

#include "web/Html.h"
#include "web/Katalogus.h"
#include "web/Olvaso.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <functional>

namespace kz::web {

namespace {

using Parameterek = QHash<QString, QString>;

// More parameters than any page takes is no request of a browser.
constexpr int kMaxParameter = 8;

const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray kJson = QByteArrayLiteral("application/json; charset=utf-8");

const QString kNemTalalhato = QStringLiteral("Az oldal nem található.");
const QString kHibasKeres = QStringLiteral("Hibás kérés.");
// The number comes from the same constant that Munka::szoveg() checks, so the message and the
// limit cannot drift apart.
const QString kHosszu = QStringLiteral("A keresett szöveg legfeljebb %1 karakter lehet.").arg(Katalogus::kMaxKeresett);
const QString kKesobb =
    QStringLiteral("A katalógus most nem érhető el. Kérjük, próbálja újra néhány perc múlva.");

bool utf8(const QByteArray& b, QString* s)
{
    // Stateless makes a sequence cut off at the end of the text an error; otherwise the decoder
    // would keep its bytes and wait for more input.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *s = d.decode(b);
    // decode() does its work only when its result is assigned to the string, so the error can be
    // asked for only after that line. On a false return `s` may already hold text and must not be
    // used.
    if (d.hasError())
        return false;
    // Control characters are in no title; a NUL would not even reach a server.
    for (const QChar c : *s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// The query's pairs, percent-escapes and '+' decoded; the first of a name
// counts. False for text that is not UTF-8 and for too many pairs.
bool parameterek(const QByteArray& lekerdezes, Parameterek* p)
{
    // Empty pieces count towards the limit too: "a=1&&b=2" makes three. An empty query makes one
    // empty piece, which the loop skips.
    const QList<QByteArray> reszek = lekerdezes.split('&');
    if (reszek.size() > kMaxParameter)
        return false;
    for (QByteArray resz : reszek) {
        if (resz.isEmpty())
            continue;
        // This has to come before the percent-decoding, or a real plus sign would be lost:
        // "a%2Bb+c" becomes "a+b c".
        resz.replace('+', ' ');
        // The split is at the first '=' of the still encoded text, so "q=a=b" gives the value
        // "a=b" and an encoded "%3D" never splits. A piece without '=' is a name with an empty
        // value.
        const int egyenlo = resz.indexOf('=');
        QString nev;
        QString ertek;
        if (!utf8(QByteArray::fromPercentEncoding(egyenlo < 0 ? resz : resz.left(egyenlo)), &nev)
            || !utf8(QByteArray::fromPercentEncoding(egyenlo < 0 ? QByteArray() : resz.mid(egyenlo + 1)), &ertek))
            return false;
        if (!p->contains(nev))
            p->insert(nev, ertek);
    }
    return true;
}

// The state in words, used by both the page and the JSON. A copy that is out without a valid due
// day is still told as out, just without the day.
QString allapotSzoveg(const Peldany& p)
{
    switch (p.allapot) {
    case PeldanyAllapot::Kolcsonozve:
        return p.vissza.isValid() ? QStringLiteral("kölcsönözve, várhatóan %1 vissza").arg(datum(p.vissza))
                                  : QStringLiteral("kölcsönözve");
    case PeldanyAllapot::Felreteve:
        return QStringLiteral("félretéve");
    case PeldanyAllapot::Bent:
        break;
    }
    return QStringLiteral("a boltban");
}

// The state as the JSON's "allapot" value. Programs reading the API compare these words, so
// changing one changes the interface.
QString allapotKod(PeldanyAllapot a)
{
    switch (a) {
    case PeldanyAllapot::Kolcsonozve: return QStringLiteral("kolcsonozve");
    case PeldanyAllapot::Felreteve: return QStringLiteral("felreteve");
    case PeldanyAllapot::Bent: break;
    }
    return QStringLiteral("bent");
}

// The state as a CSS class, kept apart from the JSON codes: a rented copy is "kint" here and
// "kolcsonozve" there, so restyling does not touch the API.
QString allapotOsztaly(PeldanyAllapot a)
{
    switch (a) {
    case PeldanyAllapot::Kolcsonozve: return QStringLiteral("kint");
    case PeldanyAllapot::Felreteve: return QStringLiteral("felrete");
    case PeldanyAllapot::Bent: break;
    }
    return QStringLiteral("bent");
}

// `gyorsitas` is not set here; valasz() fills it in for an answer that leaves it empty.
Valasz html(int allapot, const QString& szoveg)
{
    Valasz v;
    v.allapot = allapot;
    v.tipus = kHtml;
    v.torzs = szoveg.toUtf8();
    return v;
}

Valasz json(int allapot, const QJsonObject& o)
{
    Valasz v;
    v.allapot = allapot;
    v.tipus = kJson;
    v.torzs = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return v;
}

// An error told as the request asked: a page, or JSON under /api/. A page
// of an error reads nothing from the database.
Valasz hiba(bool api, int allapot, const QString& szoveg, const Bolt& bolt = {})
{
    if (api)
        return json(allapot, QJsonObject{{QStringLiteral("hiba"), szoveg}});
    // The message serves as the page's title, and the body is only a link home. Errors told before
    // the shop's data is read pass no `bolt`, so the frame gets empty data.
    return html(allapot, oldal(szoveg, QStringLiteral("<p><a href=\"/\">Vissza a kezdőlapra</a></p>\n"), bolt));
}

QString peldanySzam(const CimSor& s)
{
    return QStringLiteral("%1 példány, ebből %2 a boltban").arg(s.peldany).arg(s.bent);
}

QString cimekHtml(const QList<CimSor>& sorok)
{
    if (sorok.isEmpty())
        return QStringLiteral("<p>Nincs találat.</p>\n");
    QString s = QStringLiteral("<ul class=\"cimek\">\n");
    for (const CimSor& c : sorok) {
        // All four texts go in with one arg() call. Chained calls would search the text already
        // put in, and take an escape such as %20 in the link, or a "%3" in a title, for a place
        // marker.
        s += QStringLiteral("<li><a href=\"%1\">%2</a><br><span class=\"megj\">%3%4</span></li>\n")
                 .arg(link(QStringLiteral("/cim"), {{QStringLiteral("nev"), c.nev}}), esc(c.nev),
                      esc(peldanySzam(c)),
                      c.erkezett.isValid() ? esc(QStringLiteral(", polcra került: %1").arg(datum(c.erkezett)))
                                           : QString());
    }
    return s + QStringLiteral("</ul>\n");
}

QJsonArray cimekJson(const QList<CimSor>& sorok)
{
    QJsonArray a;
    for (const CimSor& c : sorok) {
        QJsonObject o{{QStringLiteral("cim"), c.nev},
                      {QStringLiteral("peldany"), c.peldany},
                      {QStringLiteral("bent"), c.bent}};
        // Only ujak() fills this day, so search results carry no "erkezett" key. Programs get the
        // ISO form, the page the shop's dotted one.
        if (c.erkezett.isValid())
            o.insert(QStringLiteral("erkezett"), c.erkezett.toString(Qt::ISODate));
        a << o;
    }
    return a;
}

// A list page with its link to the next page (the same parameters, the
// page beginning after the last title shown).
QString listaHtml(const CimLista& l, const QString& ut, QList<QPair<QString, QString>> parameterek)
{
    QString s = cimekHtml(l.sorok);
    // `tovabb` is empty on the last page, so no link is written there. The parameters were taken
    // by value, so adding "utan" leaves the caller's list alone.
    if (!l.tovabb.isEmpty()) {
        parameterek << qMakePair(QStringLiteral("utan"), l.tovabb);
        s += QStringLiteral("<p><a rel=\"next\" href=\"%1\">Következő oldal</a></p>\n").arg(link(ut, parameterek));
    }
    return s;
}

// Each link carries the key as "id", the name Munka::kulcs() reads, so the two must change
// together.
QString kodokHtml(const QList<Kod>& kodok, const QString& ut)
{
    QString s = QStringLiteral("<ul class=\"cimek\">\n");
    for (const Kod& k : kodok)
        s += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                 .arg(link(ut, {{QStringLiteral("id"), QString::number(k.kulcs)}}), esc(k.nev));
    return s + QStringLiteral("</ul>\n");
}

// Gives plain text, not HTML; cimHtml() escapes the joined result.
QString dijakSzoveg(const QList<Dij>& dijak)
{
    QStringList d;
    for (const Dij& x : dijak)
        d << QStringLiteral("%1: %2").arg(x.fiztip, penz(x.ar));
    return d.join(QStringLiteral(", "));
}

QString cimHtml(const CimAdat& c)
{
    QString s;
    if (!c.mufajok.isEmpty())
        s += QStringLiteral("<p class=\"megj\">Műfaj: %1</p>\n").arg(esc(c.mufajok.join(QStringLiteral(", "))));
    // A copy whose medium has no name, or none on record, still needs a heading on the page. The
    // JSON passes the empty name on as it is.
    for (const Hordozo& h : c.hordozok) {
        s += QStringLiteral("<h2>%1</h2>\n<ul class=\"peldanyok\">\n")
                 .arg(esc(h.nev.isEmpty() ? QStringLiteral("Egyéb") : h.nev));
        for (const Peldany& p : h.peldanyok)
            s += QStringLiteral("<li class=\"%1\">%2</li>\n").arg(allapotOsztaly(p.allapot), esc(allapotSzoveg(p)));
        s += QStringLiteral("</ul>\n");
        // Needs no flag for prices: Katalogus::cim() leaves `dijak` empty when they are not asked
        // for.
        if (!h.dijak.isEmpty())
            s += QStringLiteral("<p class=\"megj\">Kölcsönzési díj: %1</p>\n").arg(esc(dijakSzoveg(h.dijak)));
    }
    if (c.varakozok > 0)
        s += QStringLiteral("<p>%1 ügyfél vár rá.</p>\n").arg(c.varakozok);
    return s;
}

QJsonObject cimJson(const CimAdat& c, bool arak)
{
    QJsonArray hordozok;
    for (const Hordozo& h : c.hordozok) {
        QJsonArray peldanyok;
        for (const Peldany& p : h.peldanyok) {
            QJsonObject o{{QStringLiteral("allapot"), allapotKod(p.allapot)},
                          {QStringLiteral("szoveg"), allapotSzoveg(p)}};
            if (p.allapot == PeldanyAllapot::Kolcsonozve && p.vissza.isValid())
                o.insert(QStringLiteral("vissza"), p.vissza.toString(Qt::ISODate));
            peldanyok << o;
        }
        QJsonObject o{{QStringLiteral("hordozo"), h.nev}, {QStringLiteral("peldanyok"), peldanyok}};
        // With prices on, "dijak" is present even when empty; with prices off the key is missing.
        // A reader can so tell "no price recorded" from "prices not shown".
        if (arak) {
            QJsonArray dijak;
            for (const Dij& d : h.dijak)
                dijak << QJsonObject{{QStringLiteral("kolcsonzes"), d.fiztip}, {QStringLiteral("ar"), d.ar}};
            o.insert(QStringLiteral("dijak"), dijak);
        }
        hordozok << o;
    }
    return QJsonObject{{QStringLiteral("cim"), c.nev},
                       {QStringLiteral("mufajok"), QJsonArray::fromStringList(c.mufajok)},
                       {QStringLiteral("hordozok"), hordozok},
                       {QStringLiteral("varakozok"), c.varakozok}};
}

// One request's work on an open catalogue: false when a statement failed.
struct Munka {
    // The catalogue and the parameters are references to what valasz() holds, so a Munka must not
    // outlive that call.
    Katalogus& kat;
    const Parameterek& p;
    bool api;
    bool arak;
    Valasz v;
    // Read before the handler runs, so pages and error pages alike can show the shop's data.
    Bolt bolt;

    bool lapMeret(int* db)
    {
        *db = kAlapLap;
        if (!p.contains(QStringLiteral("db")))
            return true;
        bool ok = false;
        const int n = p.value(QStringLiteral("db")).toInt(&ok);
        // A size out of range is refused, not clamped, and so is an empty "db=", since it is no
        // number. Without the parameter the default stands.
        if (!ok || n < 1 || n > kMaxLap) {
            v = hiba(api, 400, QStringLiteral("Az oldalméret 1 és %1 között lehet.").arg(kMaxLap), bolt);
            return false;
        }
        *db = n;
        return true;
    }

    // A text parameter no longer than a title; false (with the answer) otherwise.
    bool szoveg(const QString& nev, QString* s)
    {
        *s = p.value(nev);
        // The length is counted in UTF-16 units. A missing parameter reads as empty text and
        // passes.
        if (s->size() <= Katalogus::kMaxKeresett)
            return true;
        v = hiba(api, 400, kHosszu, bolt);
        return false;
    }

    bool kulcs(int* k)
    {
        bool ok = false;
        *k = p.value(QStringLiteral("id")).toInt(&ok);
        // A missing "id" fails as well, since empty text is no number. The answer is the same 404
        // as for an unknown key.
        if (ok && *k > 0)
            return true;
        v = hiba(api, 404, kNemTalalhato, bolt);
        return false;
    }
};

using Kezelo = std::function<bool(Munka&)>;

bool kezdolap(Munka& m)
{
    QList<Kod> mufajok;
    QList<Kod> hordozok;
    if (!m.kat.mufajok(&mufajok) || !m.kat.hordozok(&hordozok))
        return false;
    const QString s = QStringLiteral("<p>Keresse a filmet a címe elejével, vagy böngésszen műfaj és hordozó szerint.</p>\n"
                                     "<h2>Műfajok</h2>\n%1<h2>Hordozók</h2>\n%2")
                          .arg(kodokHtml(mufajok, QStringLiteral("/mufaj")), kodokHtml(hordozok, QStringLiteral("/hordozo")));
    m.v = html(200, oldal(QStringLiteral("Filmkereső"), s, m.bolt));
    return true;
}

bool kereses(Munka& m)
{
    QString q;
    QString utan;
    int db = 0;
    // The chain stops at the first check that fails, so `v` keeps that check's message. True is
    // returned because the request is answered, with a 400.
    if (!m.szoveg(QStringLiteral("q"), &q) || !m.szoveg(QStringLiteral("utan"), &utan) || !m.lapMeret(&db))
        return true;
    // Trimmed after the length check, so blanks at the ends count towards the limit. A search of
    // blanks only becomes the empty text, which lists every title.
    q = q.trimmed();
    CimLista l;
    if (!m.kat.keres(q, utan, db, &l))
        return false;
    if (m.api) {
        // "kovetkezo" is null on the last page; otherwise it is the value to send as "utan" for
        // the next one.
        m.v = json(200, QJsonObject{{QStringLiteral("keresett"), q},
                                    {QStringLiteral("talalatok"), cimekJson(l.sorok)},
                                    {QStringLiteral("kovetkezo"), l.tovabb.isEmpty() ? QJsonValue() : QJsonValue(l.tovabb)}});
        return true;
    }
    const QString cim = q.isEmpty() ? QStringLiteral("Minden film") : QStringLiteral("Keresés: %1").arg(q);
    QList<QPair<QString, QString>> par{{QStringLiteral("q"), q}};
    // The size goes into the next link only when it differs from the default, so that the
    // following pages keep it. An empty "q" is dropped by link().
    if (db != kAlapLap)
        par << qMakePair(QStringLiteral("db"), QString::number(db));
    m.v = html(200, oldal(cim, listaHtml(l, QStringLiteral("/kereses"), par), m.bolt, q));
    return true;
}

bool cim(Munka& m)
{
    const QString nev = m.p.value(QStringLiteral("nev"));
    CimAdat c;
    // No title is longer; such a name is not looked for.
    if (nev.size() <= Katalogus::kMaxKeresett && !nev.isEmpty() && !m.kat.cim(nev, m.arak, &c))
        return false;
    // The name is empty both when the lookup was skipped and when no copy the shop shows has this
    // title, so both end in the same 404.
    if (c.nev.isEmpty()) {
        m.v = hiba(m.api, 404, QStringLiteral("Nincs ilyen film."), m.bolt);
        return true;
    }
    m.v = m.api ? json(200, cimJson(c, m.arak)) : html(200, oldal(c.nev, cimHtml(c), m.bolt));
    return true;
}

// Takes a page size but no "utan": the newest titles are one list without a next page.
bool ujak(Munka& m)
{
    int db = 0;
    if (!m.lapMeret(&db))
        return true;
    QList<CimSor> sorok;
    if (!m.kat.ujak(db, &sorok))
        return false;
    m.v = m.api ? json(200, QJsonObject{{QStringLiteral("talalatok"), cimekJson(sorok)}})
                : html(200, oldal(QStringLiteral("Új a polcon"), cimekHtml(sorok), m.bolt));
    return true;
}

// Serves both the genre and the medium list; `mufaj` picks the query, the heading and the path the
// links lead to. It is routed only as a page, so it ignores `api`.
bool kodLista(Munka& m, bool mufaj)
{
    QList<Kod> kodok;
    if (!(mufaj ? m.kat.mufajok(&kodok) : m.kat.hordozok(&kodok)))
        return false;
    m.v = html(200, oldal(mufaj ? QStringLiteral("Műfajok") : QStringLiteral("Hordozók"),
                          kodokHtml(kodok, mufaj ? QStringLiteral("/mufaj") : QStringLiteral("/hordozo")), m.bolt));
    return true;
}

bool kodCimei(Munka& m, bool mufaj)
{
    int kulcs = 0;
    QString utan;
    int db = 0;
    if (!m.kulcs(&kulcs) || !m.szoveg(QStringLiteral("utan"), &utan) || !m.lapMeret(&db))
        return true;
    QString nev;
    if (!(mufaj ? m.kat.mufajNev(kulcs, &nev) : m.kat.hordozoNev(kulcs, &nev)))
        return false;
    // The name is read before the titles, so an unknown key gives a 404 and not an empty list
    // under an empty heading.
    if (nev.isEmpty()) {
        m.v = hiba(false, 404, kNemTalalhato, m.bolt);
        return true;
    }
    CimLista l;
    if (!(mufaj ? m.kat.mufajCimei(kulcs, utan, db, &l) : m.kat.hordozoCimei(kulcs, utan, db, &l)))
        return false;
    QList<QPair<QString, QString>> par{{QStringLiteral("id"), QString::number(kulcs)}};
    if (db != kAlapLap)
        par << qMakePair(QStringLiteral("db"), QString::number(db));
    m.v = html(200, oldal(nev, listaHtml(l, mufaj ? QStringLiteral("/mufaj") : QStringLiteral("/hordozo"), par), m.bolt));
    return true;
}

const QHash<QByteArray, Kezelo>& utvonalak()
{
    // Built at the first call and never changed afterwards, so an iterator into it stays valid.
    // Paths match exactly, and the /api/ ones share the handlers of their pages, which look at
    // Munka::api to choose the form.
    static const QHash<QByteArray, Kezelo> u{
        {QByteArrayLiteral("/"), kezdolap},
        {QByteArrayLiteral("/kereses"), kereses},
        {QByteArrayLiteral("/cim"), cim},
        {QByteArrayLiteral("/uj"), ujak},
        {QByteArrayLiteral("/mufajok"), [](Munka& m) { return kodLista(m, true); }},
        {QByteArrayLiteral("/hordozok"), [](Munka& m) { return kodLista(m, false); }},
        {QByteArrayLiteral("/mufaj"), [](Munka& m) { return kodCimei(m, true); }},
        {QByteArrayLiteral("/hordozo"), [](Munka& m) { return kodCimei(m, false); }},
        {QByteArrayLiteral("/api/kereses"), kereses},
        {QByteArrayLiteral("/api/cim"), cim},
        {QByteArrayLiteral("/api/uj"), ujak},
    };
    return u;
}

} // namespace

Oldalak::Oldalak(Olvaso& olvaso, bool arak)
    : m_olvaso(olvaso)
    , m_arak(arak)
{
}

namespace {

// The answer of a request that needs no database: true with `v` set;
// otherwise the query's parameters in `p`.
bool elore(const Keres& k, Valasz* v, Parameterek* p)
{
    // Decided by the prefix alone, so even an unknown path such as /api/x gets its 404 as JSON.
    const bool api = k.ut.startsWith("/api/");
    if (k.modszer != "GET" && k.modszer != "HEAD") {
        *v = hiba(api, 405, QStringLiteral("Ez az oldal csak olvasható."));
        // HTTP requires a 405 to name the methods that are allowed.
        v->engedett = QByteArrayLiteral("GET, HEAD");
        return true;
    }
    // Answered before the route table is asked, since the style sheet is not in it and would get a
    // 404.
    if (k.ut == "/stilus.css") {
        *v = Valasz();
        v->tipus = QByteArrayLiteral("text/css; charset=utf-8");
        v->torzs = stilus();
        // A browser may keep the sheet for an hour, so a changed style can take that long to show.
        v->gyorsitas = QByteArrayLiteral("public, max-age=3600");
        return true;
    }
    // valasz() relies on this check when it uses its route iterator without comparing it to the
    // end.
    if (!utvonalak().contains(k.ut)) {
        *v = hiba(api, 404, kNemTalalhato);
        return true;
    }
    if (!parameterek(k.lekerdezes, p)) {
        *v = hiba(api, 400, kHibasKeres);
        return true;
    }
    return false;
}

} // namespace

bool Oldalak::azonnal(const Keres& k, Valasz* v)
{
    Parameterek p;
    // The parameters parsed here are dropped. On false the caller still has to call valasz(),
    // which parses the query again.
    return elore(k, v, &p);
}

Valasz Oldalak::valasz(const Keres& k)
{
    Parameterek p;
    Valasz azonnali;
    // Repeated here so that valasz() is complete without azonnal() before it, and because it fills
    // `p` for the handler.
    if (elore(k, &azonnali, &p))
        return azonnali;
    const bool api = k.ut.startsWith("/api/");
    const auto it = utvonalak().constFind(k.ut);

    QString nyitasHiba;
    Katalogus* kat = m_olvaso.kezd(&nyitasHiba);
    if (!kat) {
        // The cause goes to the log only; the visitor is told just to try again later.
        qWarning("Kazetor_Web: %s", qPrintable(nyitasHiba));
        Valasz v = hiba(api, 503, kKesobb);
        v.ujra = 30;
        return v;
    }
    Munka m{*kat, p, api, m_arak, {}, {}};
    // The order matters: the read group is opened first, so that the shop's data and the handler's
    // lists come from it, and the shop's data is there before a handler builds a page. The first
    // failure skips the rest.
    const bool ok = kat->olvasasKezd() && kat->bolt(&m.bolt) && (*it)(m);
    // Called after a failure too, so an open read transaction is not left behind; where none was
    // opened it does nothing. It leaves the error text in place for the log below.
    kat->olvasasVege();
    if (!ok) {
        qWarning("Kazetor_Web: %s", qPrintable(kat->hiba()));
        // The error text is read before this call, since the catalogue was handed out by
        // `m_olvaso`. Whatever the handler had put in `m.v` is dropped for the 503.
        m_olvaso.vege(false);
        Valasz v = hiba(api, 503, kKesobb);
        v.ujra = 30;
        return v;
    }
    m_olvaso.vege(true);
    // Whether a copy is in can change at any time, so a browser has to ask again before it reuses
    // a page.
    if (m.v.gyorsitas.isEmpty())
        m.v.gyorsitas = QByteArrayLiteral("no-cache");
    return m.v;
}

} // namespace kz::web
