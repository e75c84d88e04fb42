#include "maint/IndexUjraepites.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

const QString kCrLf = QStringLiteral("\r\n");

bool sqlFuttat(QSqlDatabase& d, const QString& sql, QString* hiba)
{
    QSqlQuery q(d);
    if (q.exec(sql))
        return true;
    *hiba = q.lastError().text();
    return false;
}

// One table's indexes made anew in one transaction: the named ones dropped
// (unless already let go), the primary one rebuilt, then the named ones
// created in their order. A failure leaves the table as it was.
bool indexekUjra(QSqlDatabase& d, const data::Table& t, bool eldobva, QString* hiba)
{
    const data::Engine& e = data::Engine::of(d);
    data::Tranzakcio tr(d);
    bool ok = tr.ok();
    if (!ok)
        *hiba = tr.hiba();
    for (const data::Index& i : t.indexes)
        ok = ok && (eldobva || sqlFuttat(d, e.dropIndex(t, i), hiba));
    ok = ok && sqlFuttat(d, e.rebuildIndexes(t), hiba);
    for (const data::Index& i : t.indexes)
        ok = ok && sqlFuttat(d, e.createIndex(t, i), hiba);
    if (ok && !tr.commit()) {
        ok = false;
        *hiba = tr.hiba();
    }
    return ok;
}

} // namespace

IndexUjraepites::Eredmeny IndexUjraepites::futtat(const Visszajelzes& v) const
{
    Eredmeny r;
    KizarolagosAdatbazis adatbazis;
    const QString hasznalatban =
        QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:") + kCrLf;
    if (!adatbazis.megnyit(m_kapcsolat, hasznalatban, v))
        return r;
    r.megnyitva = true;
    QSqlDatabase& d = adatbazis.db();
    const data::Engine& e = data::Engine::of(d);

    v.lepesSzam(int(data::schema().size()));
    for (const data::Table& t : data::schema()) {
        // Each table is rebuilt in a transaction of its own: a stop between
        // two leaves every table whole.
        if (!v.folytat()) {
            adatbazis.bezar();
            r.megszakitva = true;
            v.uzenet(UzenetTipus::Info, QStringLiteral("Az indexek újraépítése megszakítva; a már elkészült "
                                                      "táblák indexei újak, a többi változatlan."));
            return r;
        }
        v.lepes();
        v.allapot(QStringLiteral("Index készítés: ") + tablaFajl(t));
        QString hiba;
        bool ok = !e.columnNames(d, t.name).isEmpty();
        if (!ok) {
            hiba = QStringLiteral("A tábla hiányzik az adatbázisból.");
        } else if (!indexekUjra(d, t, false, &hiba)) {
            // An index whose own pages are damaged cannot even be dropped:
            // it is let go unread, and the compaction below frees its pages.
            ok = true;
            for (const data::Index& i : t.indexes)
                ok = ok && e.forgetIndex(d, t, i, &hiba);
            ok = ok && indexekUjra(d, t, true, &hiba);
        }
        if (!ok) {
            r.hibasTablak << t.name;
            v.uzenet(UzenetTipus::Hiba, QStringLiteral("Ismeretlen hiba: ") + tablaFajl(t) + kCrLf + hiba);
        }
    }

    v.allapot(QStringLiteral("Tömörítés"));
    const bool tomoritve = sqlFuttat(d, e.compact(), &r.tomoritesHiba);
    v.allapot(QStringLiteral("Ellenőrzés"));
    QString hiba;
    // A check that cannot even run has met damage of its own.
    if (!e.checkIntegrity(d, &r.gondok, &hiba))
        r.gondok = QStringList{hiba};
    if (!r.gondok.isEmpty())
        v.uzenet(UzenetTipus::Hiba, QStringLiteral("Az adatbázis sérült, az indexek újraépítése nem javította meg:")
                                        + kCrLf + gondokSzovege(r.gondok));
    else if (!tomoritve)
        v.uzenet(UzenetTipus::Hiba, QStringLiteral("Az adatbázis tömörítése nem sikerült:") + kCrLf + r.tomoritesHiba);
    // The outcome is told with the database already free again.
    adatbazis.bezar();
    if (r.kesz())
        v.uzenet(UzenetTipus::Info, QStringLiteral("Indexek újraépítése kész."));
    else if (r.gondok.isEmpty())
        v.uzenet(UzenetTipus::Figyelmeztetes, QStringLiteral("Az indexek újraépítése nem sikerült minden táblánál; "
                                                             "a hibák okának megszüntetése után futtassa újra."));
    return r;
}

} // namespace kz::maint
