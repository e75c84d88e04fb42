/*
 * Prints, previews or exports a list of videos grouped by type. The constructor of TqrLista sets
 * up the full list, and PrintRptListaSQL puts its own query, parameters and title in place before
 * calling futtat. futtat reads the rows with megnyit, asks for the kind of output, then lays out
 * the stored rows or, for the export, runs the query again. The layout finds its fields by name,
 * so a replacement query should return those of the columns as well as tipus and tipus_nev, with
 * the rows of a type next to each other.
 */
#include "reports/rptLista.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/TetelSor.h"
#include "csv/Hatarolt.h"
#include "reports/Nyomtato.h"
#include "seged/Haladas.h"
#include "seged/Seged.h"
#include "seged/TagdijFizet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace kz::reports {

using namespace kz::csv;
using namespace kz::seged;

using namespace kz::reports;

namespace {

// The lists' fields: the item row in its order, without the purchase price.
QStringList listaMezok()
{
    QStringList l = data::tetelsor::mezoNevek();
    l.removeOne(QStringLiteral("beszar"));
    return l;
}

} // namespace

// The trailing space keeps a clause the caller appends apart from the last word.
QString listaLekerdezes() { return data::tetelsor::lekerdezes(listaMezok()) + QLatin1Char(' '); }

QString listaLekerdezes(const QString& feltetel, const QString& rendezes)
{
    return data::tetelsor::lekerdezes(listaMezok(), feltetel, rendezes);
}

TqrLista::TqrLista()
{
    riportCim = QStringLiteral("Lista nyomtatás");
    cim = QStringLiteral("Teljes lista");
    azonosito = QStringLiteral("qrLista");
    // Sorting by type first is what keeps each group in one piece; the code orders the items
    // inside it.
    sql = listaLekerdezes({}, QStringLiteral("video.tipus NULLS FIRST, video.azon NULLS FIRST"));
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    oszlopok = {
        {QStringLiteral("kód"), QStringLiteral("azon"), 14, bal, false, {}},
        {QStringLiteral("megnevezés"), QStringLiteral("video_nev"), 60, bal, false, {}},
        {QStringLiteral("árkat"), QStringLiteral("arkat_nev"), 25, bal, false, {}},
        {QStringLiteral("műfaj"), QStringLiteral("mufaj_nev"), 25, bal, false, {}},
        {QStringLiteral("kiadva"), QStringLiteral("kint"), 12, Qt::AlignHCenter | Qt::AlignVCenter, false, {}},
        {QStringLiteral("szöveg"), QStringLiteral("szoveg"), 44, bal, false, {}},
    };
}

namespace {

// Also returns a query that failed: it is then not active and its lastError tells why, which
// megnyit checks. The direction has to be set before the query runs.
QSqlQuery lekerdezes(const QString& sql, const QVariantMap& parameterek, bool egyiranyu)
{
    QSqlQuery q(kz::data::db());
    q.setForwardOnly(egyiranyu);
    // Without parameters the text is executed directly, with no prepare step.
    if (parameterek.isEmpty()) {
        q.exec(sql);
        return q;
    }
    if (q.prepare(sql)) {
        for (auto it = parameterek.cbegin(); it != parameterek.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        q.exec();
    }
    return q;
}

} // namespace

bool TqrLista::megnyit(QString* hiba)
{
    QSqlQuery q = lekerdezes(sql, parameterek, true);
    if (!q.isActive()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    // The rows go into m_adat because the query ends with this method, while the layout needs them
    // later.
    m_adat = TablaAdat::lekerdezesbol(q);
    m_tulaj = Tulajdonos::betolt();
    return true;
}

Jelentes TqrLista::jelentes() const
{
    Jelentes j;
    j.cim = riportCim;
    const double w = j.szelesseg();
    Keret k;
    k.cim = cim;
    k.alcim = alcim;
    k.vanAlcim = vanAlcim;
    k.azonosito = azonosito;
    k.tulaj = m_tulaj;
    // The foot names the report, the head its variant.
    Keret lab = k;
    lab.cim = riportCim;

    const Betu adatBetu{QStringLiteral("Tahoma"), 8, false, false};
    const double sorMagas = 4.8;
    j.oldalFej = oldalFej(k, w);
    j.reszlet.magassag = sorMagas;
    double x = 0;
    for (const ListaOszlop& o : oszlopok) {
        // Only the horizontal part of a column's alignment counts; vertically the text is always
        // centred.
        const Qt::Alignment a = (o.igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        j.oldalFej.felirat(QRectF(x, fejFeliratY(), o.szelesseg, 4.5), o.felirat, feliratBetu(), a);
        Betu b = adatBetu;
        b.felkover = o.felkover;
        // Copied because the lambda is called long after this loop, when the report is broken into
        // pages; a reference to the column could be dangling by then.
        const QString mezo = o.mezo;
        const auto formatum = o.formatum;
        j.reszlet.kifejezes(QRectF(x, 0, o.szelesseg, sorMagas),
                            [mezo, formatum](const Kornyezet& kr) {
                                // A formatter receives the raw value, so it can tell types and
                                // NULL apart.
                                return formatum ? formatum(kr.ertek(mezo)) : kr.szoveg(mezo);
                            },
                            b, a);
        x += o.szelesseg + 2;
    }
    j.reszlet.alsoVonal(0, w, 0.5, Ezust);
    j.oldalLab = oldalLab(lab, w);

    // Grouped by the type's key, while the heading prints its name.
    Csoport c = Csoport::mezore(QStringLiteral("tipus"));
    c.fej.magassag = 6;
    c.fej.mezo(QRectF(0, 0.8, w, 5), QStringLiteral("tipus_nev"), Betu{QStringLiteral("Tahoma"), 9, true, false},
               Qt::AlignLeft | Qt::AlignVCenter);
    c.fej.alsoVonal(0, w, 0.5, Ezust);
    c.lab.magassag = 6;
    const Qt::Alignment kozep = Qt::AlignVCenter;
    c.lab.felirat(QRectF(0, 0.5, 20, 5), QStringLiteral("Összesen"), adatBetu, Qt::AlignLeft | kozep);
    c.lab.kifejezes(QRectF(20, 0.5, 15, 5), [](const Kornyezet& kr) { return QString::number(kr.csoportDarab); },
                    Betu{QStringLiteral("Tahoma"), 8, true, false}, Qt::AlignRight | kozep);
    c.lab.felirat(QRectF(37, 0.5, 20, 5), QStringLiteral("tétel"), adatBetu, Qt::AlignLeft | kozep);
    c.lab.alsoVonal(0, w, 0.5, Ezust);
    j.csoportok << c;
    return j;
}

void TqrLista::futtat(QWidget* owner)
{
    QString hiba;
    if (!megnyit(&hiba)) {
        HibaUzenet(hiba, owner);
        return;
    }
    // The answer is kept because printing (0) and preview (1) share one branch and differ only in
    // the flag passed to kiad.
    switch (const int valasz = NyomtatasTipusValaszt(owner)) {
    case 0:
    case 1: {
        Dokumentum d;
        {
            seged::Haladas h(QStringLiteral("Lista készítése: ") + riportCim, 0, owner);
            d = tordel(&h);
            // Stopping the progress window ends here, before anything is printed or shown.
            if (h.megszakitva())
                return;
        }
        kiad(d, valasz == 0, owner);
        break;
    }
    case 2: {
        QSqlQueryModel model;
        // Run again with free movement, since QSqlQueryModel cannot work on a forward-only query
        // like the one megnyit used.
        model.setQuery(lekerdezes(sql, parameterek, false));
        csv::ShowHatarolt(&model, riportCim + QStringLiteral(".csv"), owner);
        break;
    }
    default:
        break;
    }
}

void PrintRptLista(QWidget* owner)
{
    TqrLista r;
    r.futtat(owner);
}

// The empty map leads to the form below, and the query then runs unprepared.
void PrintRptListaSQL(const QString& sql, QWidget* owner) { PrintRptListaSQL(sql, {}, owner); }

void PrintRptListaSQL(const QString& sql, const QVariantMap& parameterek, QWidget* owner)
{
    TqrLista r;
    r.sql = sql;
    r.parameterek = parameterek;
    // Only the heading changes; riportCim keeps its default, so the page foot and the export's
    // file name stay those of the full list.
    r.cim = QStringLiteral("Keresés eredménye");
    r.futtat(owner);
}

} // namespace kz::reports
