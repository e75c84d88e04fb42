/*
 * Brings an older database up to date in three passes over one exclusively held connection:
 * missing tables, then missing fields with their starting values, then missing indexes. Each pass
 * asks the engine what is already there and adds only the rest. A table or a field goes in with a
 * transaction of its own, so a failure undoes that one item and the run moves on to the next
 * table. Failures collect in the result, whose kesz() decides the closing message. The restore
 * reads the same lists of additions to recognise an older database.
 */
#include "maint/Verziovaltas.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Schema.h"

#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

const QString kCrLf = QStringLiteral("\r\n");

// `tabla` and `mezo` must be names the schema knows, since the column's definition is looked up
// there. Each pair in `utasitasok` is a statement and the values for its question marks, in order;
// an empty list writes no starting value.
struct Frissites {
    const char* tabla;
    const char* mezo;
    // Run after the field is added, in the same transaction.
    QList<QPair<QString, QVariantList>> utasitasok;
};

const QList<Frissites>& frissitesek()
{
    // Entries of one table are worked in list order, and a failure puts off those after it. The
    // ten entries name three tables (fiztip, beallit, foglalas), so a run reports three steps.
    static const QList<Frissites> f = {
        {"fiztip", "ora",
         {{QStringLiteral("UPDATE fiztip SET ora = ? WHERE fiztip = ?"), {24, 1}},
          {QStringLiteral("UPDATE fiztip SET ora = ? WHERE fiztip = ?"), {4, 2}},
          {QStringLiteral("UPDATE fiztip SET ora = ? WHERE fiztip = ?"), {8, 3}}}},
        {"beallit", "elorefizet", {{QStringLiteral("UPDATE beallit SET elorefizet = ?"), {QStringLiteral("N")}}}},
        // The counter additions: each off until the shop switches it on.
        {"beallit", "ugyfeljelzes", {{QStringLiteral("UPDATE beallit SET ugyfeljelzes = ?"), {QStringLiteral("N")}}}},
        {"beallit", "lejarttilt", {{QStringLiteral("UPDATE beallit SET lejarttilt = ?"), {QStringLiteral("N")}}}},
        {"beallit", "kesdijjavasol", {{QStringLiteral("UPDATE beallit SET kesdijjavasol = ?"), {QStringLiteral("N")}}}},
        {"beallit", "kesdijturelem", {{QStringLiteral("UPDATE beallit SET kesdijturelem = ?"), {0}}}},
        {"beallit", "olvasovissza", {{QStringLiteral("UPDATE beallit SET olvasovissza = ?"), {QStringLiteral("N")}}}},
        {"beallit", "foglalasnap", {{QStringLiteral("UPDATE beallit SET foglalasnap = ?"), {3}}}},
        // When a hold closed: unknown for those closed before.
        {"foglalas", "dat_lezar", {}},
        {"foglalas", "ido_lezar", {}},
    };
    return f;
}

// Tables later versions brought, made empty (with their indexes) when missing.
const QStringList& ujTablak()
{
    // A name put here must also stand in the schema, from which futtat() takes the definition.
    static const QStringList t = {QStringLiteral("foglalas")};
    return t;
}

// The whole table in one transaction; false with the reason when it is not there.
bool tablaLetrehoz(QSqlDatabase& d, const data::Table& t, QString* hiba)
{
    // The early returns below count on `tr` undoing its work when it goes out of scope without a
    // commit.
    data::Tranzakcio tr(d);
    if (!tr.ok()) {
        *hiba = tr.hiba();
        return false;
    }
    QSqlQuery q(d);
    for (const QString& sql : data::Engine::of(d).createTable(t))
        if (!q.exec(sql)) {
            *hiba = q.lastError().text();
            return false;
        }
    if (!tr.commit()) {
        *hiba = tr.hiba();
        return false;
    }
    return true;
}

// The field and its starting values, in one transaction; false with the
// reason when the table is left as it was.
bool mezoHozzaad(QSqlDatabase& d, const data::Table& t, const Frissites& f, QString* hiba)
{
    data::Tranzakcio tr(d);
    if (!tr.ok()) {
        *hiba = tr.hiba();
        return false;
    }
    QSqlQuery alter(d);
    if (!alter.exec(data::Engine::of(d).addColumn(t, *t.field(QString::fromLatin1(f.mezo))))) {
        *hiba = alter.lastError().text();
        return false;
    }
    // One prepared query per statement, its values bound in order: {4, 2} for fiztip sets `ora` to
    // 4 in the row whose key is 2. Rows with a key other than 1, 2 or 3 get no starting value.
    for (const auto& u : f.utasitasok) {
        QSqlQuery q(d);
        q.prepare(u.first);
        for (const QVariant& ertek : u.second)
            q.addBindValue(ertek);
        if (!q.exec()) {
            *hiba = q.lastError().text();
            return false;
        }
    }
    // The commit can fail as well; the field is then not reported as added.
    if (!tr.commit()) {
        *hiba = tr.hiba();
        return false;
    }
    return true;
}

} // namespace

// Built from the lists the upgrade itself works through, so a table or field added there is at
// once accepted by the restore's schema check. Fields come as "table.field", tables as the bare
// name; indexes are not in it.
QStringList Verziovaltas::potoltMezok()
{
    QStringList out;
    for (const Frissites& f : frissitesek())
        out << QString::fromLatin1(f.tabla) + QLatin1Char('.') + QString::fromLatin1(f.mezo);
    return out + ujTablak();
}

Verziovaltas::Eredmeny Verziovaltas::futtat(const Visszajelzes& v) const
{
    Eredmeny r;
    // When the database cannot be had, the result goes back with `megnyitva` false, and so kesz()
    // is false too.
    KizarolagosAdatbazis adatbazis;
    if (!adatbazis.megnyit(m_kapcsolat, QStringLiteral("Az adatbázist egy másik program használja: "), v))
        return r;
    r.megnyitva = true;
    QSqlDatabase& d = adatbazis.db();
    const data::Engine& e = data::Engine::of(d);

    // Tables come before fields: a `foglalas` made here already has its closing fields from the
    // schema, so the next pass finds nothing to add to it.
    for (const QString& uj : ujTablak()) {
        const data::Table& t = *data::table(uj);
        // A table without columns counts as missing.
        if (!e.columnNames(d, t.name).isEmpty())
            continue;
        QString hiba;
        if (tablaLetrehoz(d, t, &hiba)) {
            r.hozzaadva << t.name;
        } else {
            r.hibasTablak << t.name;
            v.uzenet(UzenetTipus::Hiba, QStringLiteral("Ismeretlen hiba: ") + tablaFajl(t) + kCrLf + hiba);
        }
    }

    // One step per table: its field names are read once.
    QStringList tablak;
    for (const Frissites& f : frissitesek())
        if (!tablak.contains(QString::fromLatin1(f.tabla)))
            tablak << QString::fromLatin1(f.tabla);
    v.lepesSzam(int(tablak.size()));
    v.allapot(QStringLiteral("Mezők ellenőrzése"));
    for (const QString& tabla : std::as_const(tablak)) {
        const data::Table& t = *data::table(tabla);
        const QStringList mezok = e.columnNames(d, t.name);
        v.lepes();
        for (const Frissites& f : frissitesek()) {
            const QString mezo = QString::fromLatin1(f.mezo);
            // Names are compared without regard to case, so a column reported as ORA counts as
            // `ora`.
            if (tabla != QLatin1String(f.tabla) || mezok.contains(mezo, Qt::CaseInsensitive))
                continue;
            QString hiba;
            bool ok = false;
            // No columns means the table itself is missing, so adding a field is not tried and a
            // fixed text serves as the reason.
            if (mezok.isEmpty())
                hiba = QStringLiteral("A tábla hiányzik az adatbázisból.");
            else
                ok = mezoHozzaad(d, t, f, &hiba);
            if (ok) {
                r.hozzaadva << t.name + QLatin1Char('.') + mezo;
            } else {
                // The table's later fields wait for the next run.
                r.hibasTablak << t.name;
                v.uzenet(UzenetTipus::Hiba, QStringLiteral("Ismeretlen hiba: ") + tablaFajl(t) + kCrLf + hiba);
                break;
            }
        }
    }
    // Indexes added in later versions.
    for (const data::Table& t : data::schema()) {
        // This pass runs last because an index can only be made once its columns exist. Tables
        // that are not there are passed over without a message.
        const QStringList megvan = e.indexNames(d, t.name);
        if (e.columnNames(d, t.name).isEmpty())
            continue;
        for (const data::Index& i : t.indexes) {
            if (megvan.contains(i.name, Qt::CaseInsensitive))
                continue;
            // One failing index does not stop the others. Its table may then stand in
            // `hibasTablak` more than once, which does no harm as kesz() only asks whether the
            // list is empty.
            QSqlQuery q(d);
            if (q.exec(e.createIndex(t, i))) {
                r.hozzaadva << t.name + QLatin1Char('.') + i.name;
            } else {
                r.hibasTablak << t.name;
                v.uzenet(UzenetTipus::Hiba, QStringLiteral("Ismeretlen hiba: ") + tablaFajl(t) + kCrLf + q.lastError().text());
            }
        }
    }
    // Given back before the closing message, so that a message box waiting for the operator does
    // not keep other programs out.
    adatbazis.bezar();
    if (r.kesz())
        v.uzenet(UzenetTipus::Info, QStringLiteral("Verzióváltás kész"));
    else
        v.uzenet(UzenetTipus::Figyelmeztetes,
                 QStringLiteral("A verzióváltás nem fejeződött be, az adatbázis a régi szerkezetű maradt; "
                                "a hiba okának megszüntetése után futtassa újra."));
    return r;
}

} // namespace kz::maint
