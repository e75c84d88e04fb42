/*
 * Compares an open database with schema() and words the differences for the user. semaOsszevet()
 * asks the connection's Engine for column names and foreign code and gathers them in a
 * SemaElteres, which sorok() turns into message lines. Only the presence of tables and columns is
 * compared, not their types, sizes, keys or indexes.
 */
#include "data/SemaOsszevetes.h"

#include "data/Schema.h"

namespace kz::data {

namespace {

// So many names at most in one line of a message.
constexpr int kLegfeljebb = 10;

// With 13 names the first 10 are listed and the tail says 3 more; with exactly 10 there is no
// tail.
QString felsorol(const QString& cim, const QStringList& nevek)
{
    QString s = cim + QStringLiteral(": ") + nevek.mid(0, kLegfeljebb).join(QStringLiteral(", "));
    if (nevek.size() > kLegfeljebb)
        s += QStringLiteral(" … és még %1").arg(nevek.size() - kLegfeljebb);
    return s;
}

} // namespace

QStringList SemaElteres::sorok() const
{
    QStringList out;
    if (!hianyzoTablak.isEmpty())
        out << felsorol(QStringLiteral("Hiányzó táblák"), hianyzoTablak);
    if (!hianyzoMezok.isEmpty())
        out << felsorol(QStringLiteral("Hiányzó mezők"), hianyzoMezok);
    using K = Engine::CodeObject;
    // A kind without an entry here would make rendben() false while sorok() gives no line for it.
    const QList<QPair<K::Kind, QString>> fajtak = {{K::Trigger, QStringLiteral("Idegen triggerek")},
                                                   {K::View, QStringLiteral("Idegen nézetek")},
                                                   {K::Rule, QStringLiteral("Idegen szabályok")},
                                                   {K::Function, QStringLiteral("Idegen függvények")},
                                                   {K::Constraint, QStringLiteral("Idegen megszorítások")},
                                                   {K::Default, QStringLiteral("Idegen alapértékek")}};
    for (const auto& [fajta, cim] : fajtak) {
        QStringList nevek;
        for (const K& o : idegenKod)
            if (o.kind == fajta)
                nevek << (o.table.isEmpty() ? o.name : QStringLiteral("%1 (%2)").arg(o.name, o.table));
        if (!nevek.isEmpty())
            out << felsorol(cim, nevek);
    }
    return out;
}

// True means the comparison ran, not that the database matches; the caller asks rendben() for
// that.
bool semaOsszevet(const QSqlDatabase& db, SemaElteres* elteres, QString* hiba, const QStringList& hianyozhat)
{
    const Engine& e = Engine::of(db);
    // Must come first: SqliteEngine::columnNames() returns an empty list on an error too, which
    // would pass for a missing table below.
    if (!e.readCatalog(db, hiba))
        return false;
    SemaElteres r;
    for (const Table& t : schema()) {
        const QStringList van = e.columnNames(db, t.name);
        // No columns means no table. It is noted once by its name, and its fields are not listed
        // one by one.
        if (van.isEmpty()) {
            (hianyozhat.contains(t.name, Qt::CaseInsensitive) ? r.korabbiMezok : r.hianyzoTablak) << t.name;
            continue;
        }
        for (const Field& f : t.fields) {
            if (van.contains(f.name, Qt::CaseInsensitive))
                continue;
            const QString nev = t.name + QLatin1Char('.') + f.name;
            (hianyozhat.contains(nev, Qt::CaseInsensitive) ? r.korabbiMezok : r.hianyzoMezok) << nev;
        }
    }
    if (!e.foreignCode(db, &r.idegenKod, hiba))
        return false;
    // Filled only at the end, so a failure leaves the caller's object untouched.
    if (elteres)
        *elteres = r;
    return true;
}

} // namespace kz::data
