/*
 * Lists the items that are out and past their due moment, grouped by customer, then prints,
 * previews or exports them. futtat drives it: megnyit reads, filters and sorts the rows for one
 * fixed moment, and the chosen output uses either tordel, which lays them out through jelentes, or
 * modell, which turns them into a typed item model for the CSV export. Both work from the rows
 * megnyit stored, so it must succeed first. kMezok fixes the order of the values in a row and of
 * the exported columns.
 */
#include "reports/rptKesedelmes.h"

#include "csv/Hatarolt.h"
#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Kesedelem.h"
#include "reports/Nyomtato.h"
#include "seged/ModellMezo.h"
#include "seged/Ora.h"
#include "seged/Seged.h"
#include "seged/TagdijFizet.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

#include <algorithm>
#include <iterator>
#include <vector>

namespace kz::reports {

using namespace kz::seged;

namespace {

// The fields of a row, in order; the caption is the export's header.
struct Mezo {
    const char* nev;
    // UTF-8 text; when null, modell uses the field name as the header.
    const char* felirat;
};
// The order must match the values megnyit puts in each row. Its sort also reads them by index: 0
// is the customer key, 2 the customer's name and 6 the item's code.
const Mezo kMezok[] = {
    {"ugyfel", nullptr},          {"ugyfel_azon", "ügyfélkód"}, {"ugyfel_nev", "ügyfél"},
    {"telefon", "telefon"},       {"mobil", "mobil"},           {"emil", "e-mail"},
    {"azon", "kód"},              {"video_nev", "megnevezés"},  {"dat_visszakell", "dat.határidő"},
    {"ido_visszakell", "idő"},    {"keses_nap", "késés (nap)"}, {"keses", "késés"},
};

QStringList mezoNevek()
{
    QStringList l;
    for (const Mezo& m : kMezok)
        l << QString::fromLatin1(m.nev);
    return l;
}

QString elerhetoseg(const Kornyezet& k)
{
    // Joins the contacts that are filled in and skips blank ones, as in "telefon: 123   mobil:
    // 456". The fixed text stands in when all three are blank, so the line under the customer is
    // never empty.
    QStringList s;
    const auto add = [&](const char* mezo, const QString& cimke) {
        const QString v = k.szoveg(QString::fromLatin1(mezo)).trimmed();
        if (!v.isEmpty())
            s << cimke + v;
    };
    add("telefon", QStringLiteral("telefon: "));
    add("mobil", QStringLiteral("mobil: "));
    add("emil", QStringLiteral("e-mail: "));
    return s.isEmpty() ? QStringLiteral("nincs megadott elérhetőség") : s.join(QStringLiteral("   "));
}

} // namespace

TqrKesedelmes::TqrKesedelmes()
{
    riportCim = QStringLiteral("Késedelmes ügyfelek");
    azonosito = QStringLiteral("qrKesedelmes");
}

bool TqrKesedelmes::megnyit(const QDateTime& most, QString* hiba)
{
    // Each row is judged against this one moment, and the heading shows it too, so the list agrees
    // with its stated time.
    m_most = most;
    // A fresh table, so opening again does not add to old rows and a failed query leaves none.
    m_adat = TablaAdat(mezoNevek());
    QSqlQuery q(data::db());
    q.setForwardOnly(true);
    // The outer join keeps items whose customer is not found. The query only picks what is out;
    // lateness depends on date and time together and is decided by data::kesik in the loop.
    if (!q.exec(QStringLiteral("SELECT video.ugyfel, ugyfel.azon, ugyfel.ugyfel_nev, ugyfel.telefon, ugyfel.mobil, "
                               "ugyfel.emil, video.azon, video.video_nev, video.dat_visszakell, "
                               "video.ido_visszakell "
                               "FROM video LEFT OUTER JOIN ugyfel ON (video.ugyfel = ugyfel.ugyfel) "
                               "WHERE video.kint = 'I'"))) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    struct Sor {
        QVector<QVariant> ertekek;
        qint64 keses;
    };
    std::vector<Sor> sorok;
    // The sort needs each customer's largest lateness, known only after the last row. That is why
    // the rows are collected first and copied to m_adat afterwards.
    QHash<int, qint64> leghosszabb; // per customer
    while (q.next()) {
        const QDate dat = data::toDate(q.value(8));
        const QTime ido = data::toTime(q.value(9));
        if (!data::kesik(dat, ido, most))
            continue;
        const qint64 keses = data::kesesMp(dat, ido, most);
        // A NULL customer becomes 0, so items without one form a single group.
        const int ugyfel = q.value(0).toInt();
        leghosszabb[ugyfel] = qMax(leghosszabb.value(ugyfel), keses);
        Sor s;
        s.keses = keses;
        // In the order of kMezok. A missing customer code stays NULL instead of turning into 0.
        // The lateness in days is cut to whole minutes first: 129630 seconds are 2160 minutes, and
        // 2160 / 1440 gives 1.5.
        s.ertekek = {ugyfel,
                     q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt()),
                     VarSzoveg(q.value(2)),
                     VarSzoveg(q.value(3)),
                     VarSzoveg(q.value(4)),
                     VarSzoveg(q.value(5)),
                     q.value(6).toInt(),
                     VarSzoveg(q.value(7)),
                     dat,
                     ido.isValid() ? QVariant(ido) : QVariant(),
                     double(keses / 60) / (24.0 * 60.0),
                     data::kesesSzoveg(keses)};
        sorok.push_back(std::move(s));
    }
    // The customer latest overall first; ties by name, then by key so one
    // customer's rows stay together.
    std::stable_sort(sorok.begin(), sorok.end(), [&](const Sor& a, const Sor& b) {
        const int ua = a.ertekek[0].toInt(), ub = b.ertekek[0].toInt();
        // Customers are compared by their longest lateness, not by the two rows at hand. If one
        // has items 5 and 1 hours late and another has one 3 hours late, both rows of the first
        // come before the second's.
        if (ua != ub) {
            const qint64 la = leghosszabb.value(ua), lb = leghosszabb.value(ub);
            if (la != lb)
                return la > lb;
            const int n = QString::localeAwareCompare(a.ertekek[2].toString(), b.ertekek[2].toString());
            if (n != 0)
                return n < 0;
            return ua < ub;
        }
        // Within a customer the later item comes first, and equal ones go by item code.
        if (a.keses != b.keses)
            return a.keses > b.keses;
        return a.ertekek[6].toInt() < b.ertekek[6].toInt();
    });
    for (const Sor& s : sorok)
        m_adat.hozzaad(s.ertekek);
    m_tulaj = Tulajdonos::betolt();
    return true;
}

Jelentes TqrKesedelmes::jelentes() const
{
    Jelentes j;
    j.cim = riportCim;
    j.nyomtatva = m_most;
    const double w = j.szelesseg();
    Keret k;
    k.cim = riportCim;
    k.vanAlcim = true;
    k.alcim = QStringLiteral("állapot: ") + m_most.toString(QStringLiteral("yyyy.MM.dd HH:mm"));
    k.azonosito = azonosito;
    k.tulaj = m_tulaj;

    const Betu adatBetu{QStringLiteral("Tahoma"), 8, false, false};
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment jobb = Qt::AlignRight | Qt::AlignVCenter;
    j.oldalFej = oldalFej(k, w);
    // One entry gives both the caption and the detail cell of a column, so the two cannot drift
    // apart.
    struct Oszlop {
        QString felirat;
        double szel;
        Qt::Alignment a;
        SzovegFv f;
    };
    // The widths add up to 174 mm; with four gaps of 2 and the indent of 4 the last column ends at
    // 186. Check this sum against the page width when widening a column.
    const QList<Oszlop> oszlopok = {
        {QStringLiteral("kód"), 16, bal, [](const Kornyezet& kr) { return kodSzoveg(kr.ertek(QStringLiteral("azon")).toInt()); }},
        {QStringLiteral("megnevezés"), 80, bal, [](const Kornyezet& kr) { return kr.szoveg(QStringLiteral("video_nev")); }},
        {QStringLiteral("dat.határidő"), 24, bal,
         [](const Kornyezet& kr) { return datumSzoveg(kr.ertek(QStringLiteral("dat_visszakell"))); }},
        {QStringLiteral("idő"), 14, bal,
         [](const Kornyezet& kr) { return idoSzoveg(kr.ertek(QStringLiteral("ido_visszakell"))); }},
        {QStringLiteral("késés"), 40, jobb, [](const Kornyezet& kr) { return kr.szoveg(QStringLiteral("keses")); }},
    };
    const double sorMagas = 4.8;
    j.reszlet.magassag = sorMagas;
    // Items start 4 mm in, to stand out below the customer's line, which starts at 0.
    double x = 4;
    for (const Oszlop& o : oszlopok) {
        j.oldalFej.felirat(QRectF(x, fejFeliratY(), o.szel, 4.5), o.felirat, feliratBetu(), o.a);
        j.reszlet.kifejezes(QRectF(x, 0, o.szel, sorMagas), o.f, adatBetu, o.a);
        x += o.szel + 2;
    }
    j.reszlet.alsoVonal(4, w, 0.5, Ezust);
    j.oldalLab = oldalLab(k, w);

    // Grouped by key and not by name, so namesakes get separate headings. It relies on megnyit
    // keeping a customer's rows together.
    Csoport c = Csoport::mezore(QStringLiteral("ugyfel"));
    c.fej.magassag = 10.5;
    c.fej.kifejezes(QRectF(0, 0.8, w, 5),
                    [](const Kornyezet& kr) {
                        // The name is empty when the join found no customer.
                        const QString nev = kr.szoveg(QStringLiteral("ugyfel_nev"));
                        return nev.isEmpty() ? QStringLiteral("(ismeretlen ügyfél)") : nev;
                    },
                    Betu{QStringLiteral("Tahoma"), 9, true, false}, bal);
    c.fej.kifejezes(QRectF(0, 5.5, w, 4.5), elerhetoseg, adatBetu, bal);
    c.fej.alsoVonal(0, w, 0.5, Ezust);
    c.lab.magassag = 6;
    c.lab.felirat(QRectF(4, 0.5, 20, 5), QStringLiteral("Összesen"), adatBetu, bal);
    // The number of rows in the customer's group.
    c.lab.kifejezes(QRectF(24, 0.5, 12, 5), [](const Kornyezet& kr) { return QString::number(kr.csoportDarab); },
                    Betu{QStringLiteral("Tahoma"), 8, true, false}, jobb);
    c.lab.felirat(QRectF(38, 0.5, 60, 5), QStringLiteral("késedelmes tétel"), adatBetu, bal);
    c.lab.alsoVonal(0, w, 0.5, Ezust);
    j.csoportok << c;
    return j;
}

QStandardItemModel* TqrKesedelmes::modell(QObject* parent) const
{
    // With a null parent the caller owns the model and must delete it.
    auto* m = new QStandardItemModel(0, int(std::size(kMezok)), parent);
    for (int c = 0; c < int(std::size(kMezok)); ++c) {
        const QString nev = QString::fromLatin1(kMezok[c].nev);
        m->setHeaderData(c, Qt::Horizontal, kMezok[c].felirat ? QString::fromUtf8(kMezok[c].felirat) : nev);
        // The field name is stored under its own role, so it stays available beside the caption.
        m->setHeaderData(c, Qt::Horizontal, nev, MezoNevSzerep);
    }
    for (int r = 0; r < m_adat.sorok(); ++r) {
        QList<QStandardItem*> sor;
        for (const Mezo& mz : kMezok) {
            auto* i = new QStandardItem;
            // Set as a QVariant, so numbers, dates and times keep their types for the export.
            i->setData(m_adat.ertek(r, QString::fromLatin1(mz.nev)), Qt::EditRole);
            sor << i;
        }
        m->appendRow(sor);
    }
    return m;
}

void TqrKesedelmes::futtat(QWidget* owner)
{
    QString hiba;
    // The clock is read once, before the user is asked for the output, so time spent in that
    // question does not change the list.
    if (!megnyit(ora::most(), &hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    // 0 prints, 1 previews and 2 exports; any other answer ends without output.
    switch (NyomtatasTipusValaszt(owner)) {
    case 0:
        kiad(tordel(), true, owner);
        break;
    case 1:
        kiad(tordel(), false, owner);
        break;
    case 2: {
        // Created without a parent, so it is deleted by hand once ShowHatarolt returns.
        QStandardItemModel* m = modell(nullptr);
        csv::ShowHatarolt(m, riportCim + QStringLiteral(".csv"), owner);
        delete m;
        break;
    }
    default:
        break;
    }
}

void PrintRptKesedelmes(QWidget* owner)
{
    TqrKesedelmes r;
    r.futtat(owner);
}

} // namespace kz::reports
