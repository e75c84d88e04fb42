#include "web/Katalogus.h"

#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/HunRend.h"

#include <QSet>
#include <QSqlError>

#include <algorithm>

namespace kz::web {

namespace {

// A copy the shop shows: not deleted, not written off. The column bare, so
// that PostgreSQL's statistics tell it nearly every copy passes and it
// walks the title index in order rather than sorting a stretch of it.
const QString kLathato = QStringLiteral("(v.torolve = 'N' OR v.torolve IS NULL) AND v.dat_selejt IS NULL");

// A copy set aside for a hold.
const QString kFelretett =
    QStringLiteral("EXISTS (SELECT 1 FROM foglalas f WHERE f.video = v.video AND f.allapot = 'F')");

// Rows read at once while a list looks for titles that begin with a text:
// few, since the first rows of the stretch begin with it as a rule, and
// never so many that a server's planner would rather read the whole table
// than walk the title index.
constexpr int kElsoOlvasas = 16;
constexpr int kMaxOlvasas = 256;
// A genre or medium of at most this many copies is read apart from the
// title index (see szurtCimek).
constexpr int kRitka = 1000;
// Rows of the stretch read to learn whether some title carries the accents
// typed. Such titles lie among the others (an accent only breaks ties in the
// order), so they show early; where none does, the whole stretch (a whole
// letter, say) is not read to be sure.
constexpr int kProbaSorok = 1024;
// The newest copies by key (the order they were entered in) among which
// "Új a polcon" looks for the newest purchases: the key's index finds them
// at once, where the purchase day has none.
constexpr int kUjJeloltek = 500;

// A text bound as a text: an empty one compares as the empty text, not as NULL.
QVariant szoveg(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

} // namespace

Katalogus::Katalogus(QSqlDatabase d)
    : m_db(std::move(d))
{
}

QSqlQuery* Katalogus::lekerdezes(const QString& sql)
{
    auto it = m_kesz.find(sql);
    if (it != m_kesz.end())
        return &*it;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_hiba = q.lastError().text();
        return nullptr;
    }
    return &*m_kesz.insert(sql, q);
}

bool Katalogus::futtat(QSqlQuery* q, const QVariantList& ertekek)
{
    if (!q)
        return false;
    for (int i = 0; i < ertekek.size(); ++i)
        q->bindValue(i, ertekek.at(i));
    if (q->exec())
        return true;
    m_hiba = q->lastError().text();
    return false;
}

bool Katalogus::olvasasKezd()
{
    if (m_csoport || !data::Engine::of(m_db).groupsReads())
        return true;
    m_csoport = m_db.transaction();
    if (!m_csoport)
        m_hiba = m_db.lastError().text();
    return m_csoport;
}

void Katalogus::olvasasVege()
{
    if (!m_csoport)
        return;
    m_csoport = false;
    // Nothing was written: undone or committed alike, the read ends.
    if (!m_db.commit())
        m_db.rollback();
}

bool Katalogus::bolt(Bolt* b)
{
    QSqlQuery* q = lekerdezes(QStringLiteral("SELECT tulajdonos, irsz, varos, cim, telefon, mobil FROM tulajdonos"));
    if (!futtat(q, {}))
        return false;
    *b = {};
    if (q->next())
        *b = Bolt{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                  q->value(3).toString(), q->value(4).toString(), q->value(5).toString()};
    q->finish();
    return true;
}

bool Katalogus::tallo(const QString& also, const QString& felso, const QString& utan, const QString& feltetel,
                      const QVariant& ertek, const std::function<bool(const QString&)>& megfelel, int kell,
                      QStringList* cimek, int maxSor)
{
    // The titles are read in the order of the title index, a bounded piece
    // at a time, each piece going on after the last title seen: a title's
    // copies are neighbours there, and only the titles are wanted. Nulls
    // first, as the index holds them, or PostgreSQL sorts the whole stretch.
    const QString sql =
        QStringLiteral("SELECT v.video_nev FROM video v WHERE v.video_nev >= ? AND v.video_nev > ?%1 AND %2%3 "
                       "ORDER BY v.video_nev NULLS FIRST LIMIT ?")
            .arg(felso.isEmpty() ? QString() : QStringLiteral(" AND v.video_nev < ?"), kLathato,
                 feltetel.isEmpty() ? QString() : QStringLiteral(" AND ") + feltetel);
    QString utolso = utan;
    int osszes = 0;
    for (int limit = kElsoOlvasas;; limit = qMin(limit * 4, kMaxOlvasas)) {
        QVariantList ertekek{szoveg(also), szoveg(utolso)};
        if (!felso.isEmpty())
            ertekek << felso;
        if (!feltetel.isEmpty())
            ertekek << ertek;
        ertekek << limit;
        QSqlQuery* q = lekerdezes(sql);
        if (!futtat(q, ertekek))
            return false;
        int olvasott = 0;
        while (q->next()) {
            ++olvasott;
            const QString nev = q->value(0).toString();
            if (nev == utolso)
                continue;
            utolso = nev;
            if (megfelel(nev)) {
                *cimek << nev;
                if (cimek->size() >= kell)
                    break;
            }
        }
        q->finish();
        osszes += olvasott;
        if (cimek->size() >= kell || olvasott < limit || (maxSor > 0 && osszes >= maxSor))
            return true;
    }
}

bool Katalogus::szamok(CimSor* sor)
{
    QSqlQuery* q = lekerdezes(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN v.kint = 'I' OR %1 THEN 0 ELSE 1 END) FROM video v "
                       "WHERE v.video_nev = ? AND %2")
            .arg(kFelretett, kLathato));
    if (!futtat(q, {sor->nev}))
        return false;
    if (q->next()) {
        sor->peldany = q->value(0).toInt();
        sor->bent = q->value(1).toInt();
    }
    q->finish();
    return true;
}

bool Katalogus::lista(const QStringList& cimek, int db, CimLista* lista)
{
    *lista = {};
    for (int i = 0; i < cimek.size() && i < db; ++i) {
        CimSor s;
        s.nev = cimek.at(i);
        if (!szamok(&s))
            return false;
        lista->sorok << s;
    }
    if (cimek.size() > db)
        lista->tovabb = cimek.at(db - 1);
    return true;
}

bool Katalogus::keres(const QString& szoveg, const QString& utan, int db, CimLista* lista)
{
    QStringList cimek;
    if (szoveg.isEmpty()) {
        if (!tallo(QString(), QString(), utan, {}, {}, [](const QString&) { return true; }, db + 1, &cimek))
            return false;
        return this->lista(cimek, db, lista);
    }
    const auto akarhogy = [&szoveg](const QString& nev) { return data::hun::startsWith(nev, szoveg); };
    const auto ekezettel = [&szoveg](const QString& nev) {
        return data::hun::startsWith(nev, szoveg) && nev.startsWith(szoveg, Qt::CaseInsensitive);
    };
    // The titles lie in a few stretches of the name index, one for each way
    // the text's digraphs can be spelled; each is read for the page's titles
    // after the last one shown, and their lists merged in the order.
    const QList<data::hun::PrefixRange> szakaszok = data::hun::prefixRanges(szoveg);
    // The accents typed are meant when some title carries them.
    bool ekezetes = false;
    for (const data::hun::PrefixRange& r : szakaszok) {
        QStringList elso;
        if (!tallo(r.lower, r.upper, QString(), {}, {}, ekezettel, 1, &elso, kProbaSorok))
            return false;
        if ((ekezetes = !elso.isEmpty()))
            break;
    }
    const std::function<bool(const QString&)> megfelel =
        ekezetes ? std::function<bool(const QString&)>(ekezettel) : std::function<bool(const QString&)>(akarhogy);
    QList<QStringList> reszek;
    for (const data::hun::PrefixRange& r : szakaszok) {
        // A stretch wholly before the last title shown has nothing for this page.
        if (!utan.isEmpty() && !r.upper.isEmpty() && data::hun::compare(r.upper, utan) <= 0)
            continue;
        QStringList resz;
        if (!tallo(r.lower, r.upper, utan, {}, {}, megfelel, db + 1, &resz))
            return false;
        reszek << resz;
    }
    cimek = data::hun::mergeInOrder(reszek, db + 1);
    return this->lista(cimek, db, lista);
}

bool Katalogus::mufajCimei(int kulcs, const QString& utan, int db, CimLista* lista)
{
    return szurtCimek(QStringLiteral("v.mufaj = ?"), kulcs, utan, db, lista);
}

bool Katalogus::hordozoCimei(int kulcs, const QString& utan, int db, CimLista* lista)
{
    return szurtCimek(QStringLiteral("v.tipus = ?"), kulcs, utan, db, lista);
}

bool Katalogus::szurtCimek(const QString& feltetel, int kulcs, const QString& utan, int db, CimLista* lista)
{
    QStringList cimek;
    // A genre or medium of few copies lies thinly along the title index:
    // gathering a page by walking it would read most of the shop. Its
    // copies are read apart, by a pass that stops once they are many, and
    // their titles put in order here; only a genre of many copies, which
    // fills a page within a short walk, is read along the index.
    QSqlQuery* q = lekerdezes(QStringLiteral("SELECT v.video_nev FROM video v WHERE %1 AND %2 LIMIT ?").arg(feltetel, kLathato));
    if (!futtat(q, {kulcs, kRitka + 1}))
        return false;
    QStringList ritka;
    int olvasott = 0;
    for (; q->next(); ++olvasott)
        if (const QString nev = q->value(0).toString(); !q->value(0).isNull() && data::hun::compare(nev, utan) > 0)
            ritka << nev;
    const bool sok = olvasott > kRitka;
    q->finish();
    if (!sok) {
        std::sort(ritka.begin(), ritka.end(), [](const QString& a, const QString& b) { return data::hun::compare(a, b) < 0; });
        ritka.erase(std::unique(ritka.begin(), ritka.end()), ritka.end());
        return this->lista(ritka.mid(0, db + 1), db, lista);
    }
    if (!tallo(QString(), QString(), utan, feltetel, kulcs, [](const QString&) { return true; }, db + 1, &cimek))
        return false;
    return this->lista(cimek, db, lista);
}

bool Katalogus::ujak(int db, QList<CimSor>* sorok)
{
    QSqlQuery* q = lekerdezes(QStringLiteral("SELECT v.video_nev, v.dat_besz, v.video FROM video v WHERE v.video_nev > ? "
                                             "AND v.dat_besz IS NOT NULL AND %1 ORDER BY v.video DESC LIMIT ?")
                                  .arg(kLathato));
    if (!futtat(q, {szoveg({}), kUjJeloltek}))
        return false;
    QList<CimSor> jeloltek;
    while (q->next()) {
        CimSor s;
        s.nev = q->value(0).toString();
        s.erkezett = data::toDate(q->value(1));
        jeloltek << s;
    }
    q->finish();
    // The newest purchase first, then the one entered last; a title once
    // (its newest copy), however many new copies it has.
    std::stable_sort(jeloltek.begin(), jeloltek.end(),
                     [](const CimSor& a, const CimSor& b) { return a.erkezett > b.erkezett; });
    sorok->clear();
    QSet<QString> volt;
    for (const CimSor& s : std::as_const(jeloltek)) {
        if (sorok->size() >= db)
            break;
        if (volt.contains(s.nev))
            continue;
        volt.insert(s.nev);
        *sorok << s;
    }
    for (CimSor& s : *sorok)
        if (!szamok(&s))
            return false;
    return true;
}

bool Katalogus::cim(const QString& nev, bool arak, CimAdat* adat)
{
    *adat = {};
    QSqlQuery* q = lekerdezes(
        QStringLiteral("SELECT v.tipus, t.tipus_nev, v.kint, v.dat_visszakell, v.arkat, m.mufaj_nev, "
                       "CASE WHEN %1 THEN 1 ELSE 0 END FROM video v "
                       "LEFT OUTER JOIN tipus t ON t.tipus = v.tipus LEFT OUTER JOIN mufaj m ON m.mufaj = v.mufaj "
                       "WHERE v.video_nev = ? AND %2 ORDER BY t.tipus_nev, v.tipus, v.azon, v.video")
            .arg(kFelretett, kLathato));
    if (!futtat(q, {nev}))
        return false;
    QList<QList<int>> kategoriak;
    while (q->next()) {
        const int tipus = q->value(0).toInt();
        if (adat->hordozok.isEmpty() || adat->hordozok.last().tipus != tipus) {
            Hordozo h;
            h.tipus = tipus;
            h.nev = q->value(1).toString();
            adat->hordozok << h;
            kategoriak << QList<int>();
        }
        Peldany p;
        if (data::igen(q->value(2))) {
            p.allapot = PeldanyAllapot::Kolcsonozve;
            p.vissza = data::toDate(q->value(3));
        } else if (q->value(6).toInt() == 1) {
            p.allapot = PeldanyAllapot::Felreteve;
        }
        adat->hordozok.last().peldanyok << p;
        const int arkat = q->value(4).toInt();
        if (!kategoriak.last().contains(arkat))
            kategoriak.last() << arkat;
        const QString mufaj = q->value(5).toString();
        if (!mufaj.isEmpty() && !adat->mufajok.contains(mufaj))
            adat->mufajok << mufaj;
    }
    q->finish();
    if (adat->hordozok.isEmpty())
        return true;
    adat->nev = nev;

    QSqlQuery* v = lekerdezes(
        QStringLiteral("SELECT COUNT(DISTINCT f.ugyfel) FROM foglalas f WHERE f.video_nev = ? AND f.allapot = 'V'"));
    if (!futtat(v, {nev}))
        return false;
    if (v->next())
        adat->varakozok = v->value(0).toInt();
    v->finish();

    if (!arak)
        return true;
    QSqlQuery* a = lekerdezes(QStringLiteral("SELECT f.fiztip_nev, a.ar FROM fiztip_arkat a "
                                             "INNER JOIN fiztip f ON f.fiztip = a.fiztip WHERE a.arkat = ? "
                                             "ORDER BY f.fiztip"));
    for (int i = 0; i < adat->hordozok.size(); ++i) {
        for (int arkat : kategoriak.at(i)) {
            if (!futtat(a, {arkat}))
                return false;
            while (a->next()) {
                const Dij d{a->value(0).toString(), a->value(1).toDouble()};
                bool van = false;
                for (const Dij& e : adat->hordozok.at(i).dijak)
                    van = van || (e.fiztip == d.fiztip && e.ar == d.ar);
                if (!van)
                    adat->hordozok[i].dijak << d;
            }
            a->finish();
        }
    }
    return true;
}

bool Katalogus::kodok(const QString& sql, QList<Kod>* kodok)
{
    QSqlQuery* q = lekerdezes(sql);
    if (!futtat(q, {}))
        return false;
    kodok->clear();
    while (q->next())
        *kodok << Kod{q->value(0).toInt(), q->value(1).toString()};
    q->finish();
    return true;
}

bool Katalogus::mufajok(QList<Kod>* k)
{
    return kodok(QStringLiteral("SELECT mufaj, mufaj_nev FROM mufaj ORDER BY mufaj_nev, mufaj"), k);
}

bool Katalogus::hordozok(QList<Kod>* k)
{
    return kodok(QStringLiteral("SELECT tipus, tipus_nev FROM tipus ORDER BY tipus_nev, tipus"), k);
}

bool Katalogus::nevKod(const QString& sql, int kulcs, QString* nev)
{
    QSqlQuery* q = lekerdezes(sql);
    if (!futtat(q, {kulcs}))
        return false;
    nev->clear();
    if (q->next())
        *nev = q->value(0).toString();
    q->finish();
    return true;
}

bool Katalogus::mufajNev(int kulcs, QString* nev)
{
    return nevKod(QStringLiteral("SELECT mufaj_nev FROM mufaj WHERE mufaj = ?"), kulcs, nev);
}

bool Katalogus::hordozoNev(int kulcs, QString* nev)
{
    return nevKod(QStringLiteral("SELECT tipus_nev FROM tipus WHERE tipus = ?"), kulcs, nev);
}

} // namespace kz::web
