/*
 * Builds the SELECT that reads rows of `video` together with the names behind their codes. The
 * field list is derived once from the schema of `video`, and every lookup, title and column
 * expression works from it. lekerdezes() turns each requested name into a qualified column or a
 * subquery and joins just the code tables those names need. The two set-aside fields stay outside
 * the list and are resolved separately, by kifejezes(). The lists are function-local statics built
 * on first use, so the schema must be available by then.
 */
#include "data/TetelSor.h"

#include "data/Schema.h"

#include <QHash>

namespace kz::data::tetelsor {

namespace {

// The code tables, in the order they are joined; each has its code under
// the table's own name and the looked-up name as <table>_nev.
const char* const kKodTablak[] = {"tipus", "arkat", "ugyfel", "fiztip", "mufaj"};

// The titles the register and the export show; fields not listed have none.
const QHash<QString, QString>& feliratok()
{
    static const QHash<QString, QString> h = {
        {QStringLiteral("azon"), QStringLiteral("kód")},
        {QStringLiteral("tipus_nev"), QStringLiteral("típus")},
        {QStringLiteral("arkat_nev"), QStringLiteral("árkat.")},
        {QStringLiteral("video_nev"), QStringLiteral("cím")},
        {QStringLiteral("szoveg"), QStringLiteral("szöveg")},
        {QStringLiteral("ugyfel_nev"), QStringLiteral("ügyfél")},
        {QStringLiteral("fiztip_nev"), QStringLiteral("fizkat.")},
        {QStringLiteral("dat_kiadva"), QStringLiteral("kiadva")},
        {QStringLiteral("ido_kiadva"), QStringLiteral("idő.k")},
        {QStringLiteral("dat_visszakell"), QStringLiteral("vissza kell")},
        {QStringLiteral("ido_visszakell"), QStringLiteral("idő.vk")},
        {QStringLiteral("dat_vissza"), QStringLiteral("visszaérk")},
        {QStringLiteral("ido_vissza"), QStringLiteral("idő.v")},
        {QStringLiteral("ar"), QStringLiteral("ár")},
        {QStringLiteral("dat_besz"), QStringLiteral("besz.dátum")},
        {QStringLiteral("dat_selejt"), QStringLiteral("selejt dátum")},
        {QStringLiteral("kolcsonozve"), QStringLiteral("kölcs.")},
    };
    return h;
}

bool kodTabla(const QString& nev)
{
    for (const char* t : kKodTablak)
        if (nev == QLatin1String(t))
            return true;
    return false;
}

// Looks a field up through a name-to-position index built once from mezok(). The returned pointer
// stays valid because that list is static and const; an unknown name gives nullptr.
const Mezo* keres(const QString& nev)
{
    static const QHash<QString, int> hol = [] {
        QHash<QString, int> h;
        for (int i = 0; i < mezok().size(); ++i)
            h.insert(mezok().at(i).nev, i);
        return h;
    }();
    const auto it = hol.constFind(nev);
    return it == hol.cend() ? nullptr : &mezok().at(*it);
}

// The set-aside hold of the row's copy; a copy is set aside for one hold at
// most, the order only keeps the answer fixed should a fault leave two.
QString felretettKifejezes(const QString& mezo)
{
    // No set-aside hold gives NULL, while a hold whose customer has no name or is not found gives
    // '', so the two cases stay distinguishable. The alias `fu` keeps this customer apart from the
    // `ugyfel` the outer query may join for the row itself.
    if (mezo == QLatin1String("felretett_nev"))
        return QStringLiteral("(SELECT COALESCE(fu.ugyfel_nev, '') FROM foglalas ff LEFT OUTER JOIN ugyfel fu "
                              "ON (fu.ugyfel = ff.ugyfel) WHERE ff.video = video.video AND ff.allapot = 'F' "
                              "ORDER BY ff.foglalas LIMIT 1)");
    if (mezo == QLatin1String("felretett_hatarido"))
        return QStringLiteral("(SELECT ff.dat_hatarido FROM foglalas ff WHERE ff.video = video.video "
                              "AND ff.allapot = 'F' ORDER BY ff.foglalas LIMIT 1)");
    return {};
}

} // namespace

QStringList felretettMezok() { return {QStringLiteral("felretett_nev"), QStringLiteral("felretett_hatarido")}; }

// Follows the schema's field order, putting a name field right after its code: `ugyfel` yields
// `ugyfel` from `video`, then `ugyfel_nev` from `ugyfel`. A code table contributes its name only
// if `video` has a field called the same as that table.
const QList<Mezo>& mezok()
{
    static const QList<Mezo> m = [] {
        QList<Mezo> l;
        const QString video = QStringLiteral("video");
        for (const Field& f : table(video)->fields) {
            l << Mezo{f.name, video, feliratok().value(f.name)};
            if (kodTabla(f.name)) {
                const QString nev = f.name + QStringLiteral("_nev");
                l << Mezo{nev, f.name, feliratok().value(nev)};
            }
        }
        return l;
    }();
    return m;
}

QStringList mezoNevek()
{
    QStringList l;
    for (const Mezo& m : mezok())
        l << m.nev;
    return l;
}

QStringList videoMezok()
{
    QStringList l;
    for (const Mezo& m : mezok())
        if (m.tabla == QLatin1String("video"))
            l << m.nev;
    return l;
}

// Selects by owning table rather than by the `_nev` ending, because a field stored in `video`
// itself may end that way too.
QStringList nevMezok()
{
    QStringList l;
    for (const Mezo& m : mezok())
        if (m.tabla != QLatin1String("video"))
            l << m.nev;
    return l;
}

QString felirat(const QString& mezo)
{
    const Mezo* m = keres(mezo);
    return m ? m->felirat : QString();
}

QString kifejezes(const QString& mezo)
{
    // Tried first because these names are not in mezok() and would otherwise trip the assertion
    // below.
    const QString felretett = felretettKifejezes(mezo);
    if (!felretett.isEmpty())
        return felretett;
    const Mezo* m = keres(mezo);
    Q_ASSERT_X(m, "tetelsor::kifejezes", qPrintable(mezo));
    // Where assertions are compiled out, an unknown name is taken as a column of `video`.
    return (m ? m->tabla : QStringLiteral("video")) + QLatin1Char('.') + mezo;
}

QString rendezoMezo(bool cimSzerint)
{
    return kifejezes(cimSzerint ? QStringLiteral("video_nev") : QStringLiteral("azon"));
}

QString kintFeltetel() { return QStringLiteral("video.kint = 'I'"); }

// Asking for `azon` and `ugyfel_nev` with kintFeltetel() and limit 50 gives SELECT video.azon,
// ugyfel.ugyfel_nev FROM video, the join to `ugyfel`, WHERE video.kint = 'I' LIMIT 50. The
// condition and ordering are inserted as raw SQL, so they must be complete expressions.
QString lekerdezes(const QStringList& mezoLista, const QString& feltetel, const QString& rendezes, int limit,
                   qint64 offset)
{
    QStringList oszlopok;
    QStringList tablak;
    for (const QString& nev : mezoLista) {
        oszlopok << kifejezes(nev);
        const Mezo* m = keres(nev);
        // Only the requested fields bring in a join; a condition or ordering that uses a code
        // table's column needs a field of that table in `mezoLista`.
        if (m && m->tabla != QLatin1String("video") && !tablak.contains(m->tabla))
            tablak << m->tabla;
    }
    QString sql = QStringLiteral("SELECT ") + oszlopok.join(QStringLiteral(", ")) + QStringLiteral(" FROM video");
    for (const char* t : kKodTablak) {
        const QString tabla = QLatin1String(t);
        // The outer join keeps rows whose code is empty or has no match; their name comes back as
        // NULL.
        if (tablak.contains(tabla))
            sql += QStringLiteral(" LEFT OUTER JOIN %1 ON (video.%1 = %1.%1)").arg(tabla);
    }
    if (!feltetel.isEmpty())
        sql += QStringLiteral(" WHERE ") + feltetel;
    if (!rendezes.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + rendezes;
    // A negative number leaves the clause out, whereas 0 is a real limit and returns no rows.
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    if (offset >= 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    return sql;
}

} // namespace kz::data::tetelsor
