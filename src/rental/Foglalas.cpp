/*
 * Moves holds on titles through their states: waiting, set aside with a deadline, then fulfilled,
 * cancelled or expired. foglal() books a hold and merely reports a free copy; felreteszMost() sets
 * one aside. Copies freed by expiry or cancelling go through visszavettFelreteszTx() to the oldest
 * fitting waiting hold. For handing out, kiadasEllenorizTx() checks the copy and
 * kiadasTeljesitTx() closes the customer's hold. Functions ending in Tx work inside the caller's
 * transaction and do not commit. State changes name the expected old state in their WHERE clause,
 * so a hold changed meanwhile is not overwritten.
 */
#include "rental/Foglalas.h"

#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Szamlalo.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

using namespace foglalasAllapot;

namespace {

// Runs a prepared read. The error helper is called only when exec() fails, and its result becomes
// the return value, so callers can pass it on as success or failure.
bool olvas(QSqlQuery& q, const QSqlDatabase& d, QString* hiba)
{
    return q.exec() || olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
}

bool ir(QSqlQuery& q, const QSqlDatabase& d, QString* hiba)
{
    return q.exec() || irasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
}

// A hold for any medium keeps its medium empty.
QVariant tipusErtek(int tipus) { return tipus > 0 ? QVariant(tipus) : QVariant(QMetaType::fromType<int>()); }

// The title and medium of a copy; `van` false when there is no such copy.
bool peldany(QSqlDatabase& d, int video, QString* nev, int* tipus, bool* van, QString* hiba)
{
    // When the copy does not exist, `nev` and `tipus` keep the caller's values; check `van` before
    // using them. An empty medium reads as 0.
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT video_nev, tipus FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!olvas(q, d, hiba))
        return false;
    *van = q.next();
    if (*van) {
        *nev = q.value(0).toString();
        *tipus = q.value(1).toInt();
    }
    q.finish();
    return true;
}

// The oldest waiting hold the title and medium fit (of `ugyfel` alone when
// it is not 0); 0 when none. A hold for any medium may keep its medium empty
// or 0.
bool legregebbiVaro(QSqlDatabase& d, const QString& nev, int tipus, int ugyfel, int* kulcs, QString* hiba)
{
    QSqlQuery q(d);
    // Date, time and then key decide the order, so holds from the same moment still have a fixed
    // order. For a copy of medium 3, a hold for any medium from 10:00 goes before one for medium 3
    // from 10:05, and one for medium 2 is passed over. The customer is bound twice, once for the
    // "any customer" test and once for the match.
    q.prepare(QStringLiteral("SELECT foglalas FROM foglalas WHERE allapot = ? AND video_nev = ? "
                             "AND (COALESCE(tipus, 0) = 0 OR tipus = ?) AND (? = 0 OR ugyfel = ?) "
                             "ORDER BY dat_foglal, ido_foglal, foglalas LIMIT 1"));
    q.addBindValue(kVar);
    q.addBindValue(nev);
    q.addBindValue(tipus);
    q.addBindValue(ugyfel);
    q.addBindValue(ugyfel);
    if (!olvas(q, d, hiba))
        return false;
    *kulcs = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return true;
}

// Closes the hold `kulcs` in state `regi` as `uj` (fulfilled, cancelled or
// expired) at `most`; a copy other than 0 is recorded as the one that closed
// it. `lezarva` false when the hold was no longer in state `regi`.
bool lezar(QSqlDatabase& d, int kulcs, const QString& regi, const QString& uj, const QDateTime& most, int video,
           bool* lezarva, QString* hiba)
{
    QSqlQuery u(d);
    u.prepare(QStringLiteral("UPDATE foglalas SET allapot = ?, video = COALESCE(?, video), dat_lezar = ?, "
                             "ido_lezar = ? WHERE foglalas = ? AND allapot = ?"));
    u.addBindValue(uj);
    // Copy 0 is bound as NULL, so COALESCE keeps the copy already recorded on the hold.
    u.addBindValue(video != 0 ? QVariant(video) : QVariant(QMetaType::fromType<int>()));
    u.addBindValue(data::dbDate(most.date()));
    u.addBindValue(data::dbTime(most.time()));
    u.addBindValue(kulcs);
    u.addBindValue(regi);
    if (!ir(u, d, hiba))
        return false;
    // Exactly one affected row means the hold was still in state `regi`; zero means it had changed
    // or was gone, and nothing was written.
    if (lezarva)
        *lezarva = u.numRowsAffected() == 1;
    return true;
}

// The waiting hold `kulcs` takes the copy `video`; `sikerult` false when it
// was no longer waiting.
bool felretesz(QSqlDatabase& d, int kulcs, int video, const QDateTime& most, int napok, bool* sikerult,
               FelretettFoglalas* f, QString* hiba)
{
    // The deadline is the last valid day: set aside on day 10 with `napok` 3 it is day 13, and
    // lejartakTx() expires the hold from day 14 because it compares with "less than".
    const QDate hatarido = most.date().addDays(napok);
    QSqlQuery q(d);
    q.prepare(QStringLiteral("UPDATE foglalas SET allapot = ?, video = ?, dat_felrete = ?, ido_felrete = ?, "
                             "dat_hatarido = ? WHERE foglalas = ? AND allapot = ?"));
    q.addBindValue(kFelretett);
    q.addBindValue(video);
    q.addBindValue(data::dbDate(most.date()));
    q.addBindValue(data::dbTime(most.time()));
    q.addBindValue(data::dbDate(hatarido));
    q.addBindValue(kulcs);
    q.addBindValue(kVar);
    if (!ir(q, d, hiba))
        return false;
    *sikerult = q.numRowsAffected() == 1;
    // Without a change, or when the caller wants no details, the second read is skipped and `f`
    // stays untouched.
    if (!*sikerult || !f)
        return true;
    QSqlQuery o(d);
    // Reads after the update, so the join on f.video finds the copy just assigned. The outer joins
    // keep the hold's own data even if the customer or copy row is missing.
    o.prepare(QStringLiteral("SELECT f.video_nev, f.ugyfel, u.ugyfel_nev, u.telefon, u.mobil, v.azon "
                             "FROM foglalas f LEFT OUTER JOIN ugyfel u ON (u.ugyfel = f.ugyfel) "
                             "LEFT OUTER JOIN video v ON (v.video = f.video) WHERE f.foglalas = ?"));
    o.addBindValue(kulcs);
    if (!olvas(o, d, hiba))
        return false;
    *f = FelretettFoglalas{};
    f->foglalas = kulcs;
    f->video = video;
    f->hatarido = hatarido;
    if (o.next()) {
        f->videoNev = o.value(0).toString();
        f->ugyfel = o.value(1).toInt();
        f->ugyfelNev = o.value(2).toString();
        f->telefon = o.value(3).toString();
        f->mobil = o.value(4).toString();
        f->azon = o.value(5).toInt();
    }
    o.finish();
    return true;
}

// The set-aside hold on a copy: its customer (0: none), their name and the deadline.
bool felretettTulaj(QSqlDatabase& d, int video, int* ugyfel, QString* nev, QDate* hatarido, QString* hiba)
{
    QSqlQuery q(d);
    // Takes the first match, relying on a copy having at most one hold set aside; felreteszMost()
    // and visszavettFelreteszTx() both check for an existing one first. `nev` and `hatarido` are
    // written only when a row is found.
    q.prepare(QStringLiteral("SELECT f.ugyfel, u.ugyfel_nev, f.dat_hatarido FROM foglalas f "
                             "LEFT OUTER JOIN ugyfel u ON (u.ugyfel = f.ugyfel) WHERE f.video = ? AND f.allapot = ?"));
    q.addBindValue(video);
    q.addBindValue(kFelretett);
    if (!olvas(q, d, hiba))
        return false;
    *ugyfel = 0;
    if (q.next()) {
        *ugyfel = q.value(0).toInt();
        *nev = q.value(1).toString();
        *hatarido = data::toDate(q.value(2));
    }
    q.finish();
    return true;
}

QString felretettUzenet(const QString& nev, const QDate& hatarido)
{
    // Both texts go into a single arg() call, so a "%2" inside a customer's name is not taken for
    // a placeholder.
    return QStringLiteral("Ez a tétel félre van téve %1 foglalására (átvételi határidő: %2), "
                          "más ügyfélnek nem adható ki.")
        .arg(nev, seged::datumSzoveg(data::dbDate(hatarido)));
}

// A copy in the shop free for a hold: not out, in no open rental, set aside for no one.
const QString kSzabad = QStringLiteral("(v.kint IS NULL OR v.kint <> 'I') AND (v.torolve IS NULL OR v.torolve <> 'I') "
                                       "AND (v.kolcsid IS NULL OR v.kolcsid = 0) AND NOT EXISTS (SELECT 1 FROM "
                                       "foglalas f WHERE f.video = v.video AND f.allapot = 'F')");

} // namespace

bool foglal(const UjFoglalas& f, int* foglalasKulcs, BentPeldany* bent, QString* hiba, QSqlDatabase d)
{
    if (f.ugyfel <= 0)
        return hibaval(hiba, QStringLiteral("Nincs ügyfél kiválasztva."));
    if (f.videoNev.trimmed().isEmpty())
        return hibaval(hiba, QStringLiteral("Nincs film kiválasztva."));
    // The duplicate check, the insert and the search for a free copy share one transaction. Each
    // early return below leaves without commit().
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery q(d);
    // Counts live holds of the same customer, title and medium choice. "Any medium" is a choice of
    // its own: a hold with medium 0 does not block one for medium 2.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM foglalas WHERE ugyfel = ? AND video_nev = ? "
                             "AND COALESCE(tipus, 0) = ? AND allapot IN (?, ?)"));
    q.addBindValue(f.ugyfel);
    q.addBindValue(f.videoNev);
    // Negative media count as 0 here, in line with tipusErtek(), which stores anything not above 0
    // as empty.
    q.addBindValue(qMax(0, f.tipus));
    q.addBindValue(kVar);
    q.addBindValue(kFelretett);
    if (!olvas(q, d, hiba))
        return false;
    const bool van = q.next() && q.value(0).toInt() > 0;
    q.finish();
    if (van)
        return hibaval(hiba, QStringLiteral("Az ügyfélnek már van foglalása erre a filmre ezen a hordozón: %1")
                                 .arg(f.videoNev));
    // The clock is read once, so the stored date and time belong to the same moment even around
    // midnight.
    const QDateTime most = seged::ora::most();
    QVariant kulcs;
    QSqlQuery ins(d);
    // Names and values are matched by position, so a new column needs its value at the same place.
    // The 0 for `video` means no copy is assigned yet.
    if (!data::beszur(ins, QStringLiteral("foglalas"),
                      {QStringLiteral("ugyfel"), QStringLiteral("video_nev"), QStringLiteral("tipus"),
                       QStringLiteral("dat_foglal"), QStringLiteral("ido_foglal"), QStringLiteral("felhasznalo_nev"),
                       QStringLiteral("allapot"), QStringLiteral("video"), QStringLiteral("megjegyzes")},
                      {f.ugyfel, f.videoNev, tipusErtek(f.tipus), data::dbDate(most.date()), data::dbTime(most.time()),
                       data::munkamenet().felhasznalo_nev, kVar, 0, f.megjegyzes},
                      &kulcs))
        return irasHibaval(hiba, data::hibaSzoveg(ins.lastError(), d));
    // Stays at its defaults when no free copy fits. The hold just booked remains waiting either
    // way; setting the copy aside is a separate call to felreteszMost().
    BentPeldany b;
    QSqlQuery p(d);
    p.prepare(QStringLiteral("SELECT v.video, v.azon FROM video v WHERE v.video_nev = ? AND (? = 0 OR v.tipus = ?) AND ")
              + kSzabad + QStringLiteral(" ORDER BY v.video LIMIT 1"));
    p.addBindValue(f.videoNev);
    p.addBindValue(qMax(0, f.tipus));
    p.addBindValue(qMax(0, f.tipus));
    if (!olvas(p, d, hiba))
        return false;
    if (p.next()) {
        b.video = p.value(0).toInt();
        b.azon = p.value(1).toInt();
    }
    p.finish();
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    // The outputs are filled only after the commit, so a caller does not get the key of a hold
    // that was not kept.
    if (foglalasKulcs)
        *foglalasKulcs = kulcs.toInt();
    if (bent)
        *bent = b;
    return true;
}

bool felreteszMost(int foglalasKulcs, int video, int napok, FelretettFoglalas* f, QString* hiba, QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery q(d);
    // The copy may have been taken since it was offered, so everything is tested again: the hold
    // still waits, title and medium fit, and the copy is free. Both keys pick a single row, so the
    // count is 1 when all of it holds and 0 otherwise.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM video v, foglalas h WHERE v.video = ? AND h.foglalas = ? "
                             "AND h.allapot = ? AND v.video_nev = h.video_nev AND (COALESCE(h.tipus, 0) = 0 OR h.tipus = v.tipus) AND ")
              + kSzabad);
    q.addBindValue(video);
    q.addBindValue(foglalasKulcs);
    q.addBindValue(kVar);
    if (!olvas(q, d, hiba))
        return false;
    const bool szabad = q.next() && q.value(0).toInt() == 1;
    q.finish();
    if (!szabad)
        return hibaval(hiba, QStringLiteral("A tétel időközben már nem tehető félre erre a foglalásra."));
    bool sikerult = false;
    // Fills `f` before the commit, so its content counts only when this function returns true.
    if (!felretesz(d, foglalasKulcs, video, seged::ora::most(), napok, &sikerult, f, hiba))
        return false;
    if (!sikerult)
        return hibaval(hiba, QStringLiteral("A tétel időközben már nem tehető félre erre a foglalásra."));
    return t.commit() || irasHibaval(hiba, t.hiba());
}

bool visszavettFelreteszTx(QSqlDatabase& d, int video, const QDateTime& most, int napok, bool* talalt,
                           FelretettFoglalas* f, QString* hiba)
{
    *talalt = false;
    QString nev;
    int tipus = 0;
    bool van = false;
    if (!peldany(d, video, &nev, &tipus, &van, hiba))
        return false;
    // An unknown copy is not an error: the result is true with `talalt` false, as it is when the
    // copy is already set aside or nobody waits for it.
    if (!van)
        return true;
    int tulaj = 0;
    QString tulajNev;
    QDate hatarido;
    if (!felretettTulaj(d, video, &tulaj, &tulajNev, &hatarido, hiba))
        return false;
    if (tulaj != 0)
        return true;
    // Under the write lock nobody else takes the hold; the loop only guards
    // against a hold changed between the read and the write.
    for (int probak = 0; probak < 3; ++probak) {
        int kulcs = 0;
        if (!legregebbiVaro(d, nev, tipus, 0, &kulcs, hiba))
            return false;
        if (kulcs == 0)
            return true;
        // felretesz() sets `talalt` itself. If the hold was no longer waiting it stays false, and
        // the next round looks up the oldest waiting hold afresh.
        if (!felretesz(d, kulcs, video, most, napok, talalt, f, hiba))
            return false;
        if (*talalt)
            return true;
    }
    return true;
}

bool lejartakTx(QSqlDatabase& d, const QDateTime& most, int napok, int video, QList<LejartFoglalas>* lejart,
                QList<FelretettFoglalas>* felretett, QString* hiba)
{
    QList<LejartFoglalas> l;
    QSqlQuery q(d);
    // `video` 0 checks every copy, another value just that one. The earliest deadlines come first,
    // which also sets the order in which the freed copies are passed on.
    q.prepare(QStringLiteral("SELECT f.foglalas, f.video, f.video_nev, f.ugyfel, u.ugyfel_nev, f.dat_hatarido, v.azon "
                             "FROM foglalas f LEFT OUTER JOIN ugyfel u ON (u.ugyfel = f.ugyfel) "
                             "LEFT OUTER JOIN video v ON (v.video = f.video) WHERE f.allapot = ? AND f.dat_hatarido < ? AND (? = 0 OR f.video = ?) "
                             "ORDER BY f.dat_hatarido, f.foglalas"));
    q.addBindValue(kFelretett);
    q.addBindValue(data::dbDate(most.date()));
    q.addBindValue(video);
    q.addBindValue(video);
    if (!olvas(q, d, hiba))
        return false;
    while (q.next()) {
        LejartFoglalas e;
        e.foglalas = q.value(0).toInt();
        e.video = q.value(1).toInt();
        e.videoNev = q.value(2).toString();
        e.ugyfel = q.value(3).toInt();
        e.ugyfelNev = q.value(4).toString();
        e.hatarido = data::toDate(q.value(5));
        e.azon = q.value(6).toInt();
        l.append(e);
    }
    // The whole list is in memory before the first update, because the loop below changes the very
    // rows this query selects.
    q.finish();
    for (const LejartFoglalas& e : std::as_const(l)) {
        bool lezarva = false;
        // The hold must be closed before its copy is offered on; otherwise visszavettFelreteszTx()
        // would still find the copy set aside and do nothing.
        if (!lezar(d, e.foglalas, kFelretett, kLejart, most, 0, &lezarva, hiba))
            return false;
        // Someone else has already changed this hold, so it is not reported and its copy is left
        // alone.
        if (!lezarva)
            continue;
        if (lejart)
            lejart->append(e);
        bool talalt = false;
        FelretettFoglalas f;
        if (!visszavettFelreteszTx(d, e.video, most, napok, &talalt, &f, hiba))
            return false;
        if (talalt && felretett)
            felretett->append(f);
    }
    return true;
}

bool lejartak(int napok, QList<LejartFoglalas>* lejart, QList<FelretettFoglalas>* felretett, QString* hiba,
              QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    // Collected in local lists and handed over after the commit; on failure the caller's lists
    // keep their old content.
    QList<LejartFoglalas> l;
    QList<FelretettFoglalas> f;
    if (!lejartakTx(d, seged::ora::most(), napok, 0, &l, &f, hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    if (lejart)
        *lejart = l;
    if (felretett)
        *felretett = f;
    return true;
}

bool lemond(int foglalasKulcs, int napok, QList<FelretettFoglalas>* felretett, QString* hiba, QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT allapot, video FROM foglalas WHERE foglalas = ?"));
    q.addBindValue(foglalasKulcs);
    if (!olvas(q, d, hiba))
        return false;
    if (!q.next())
        return hibaval(hiba, QStringLiteral("A foglalás nem található."));
    const QString allapot = q.value(0).toString();
    const int video = q.value(1).toInt();
    q.finish();
    // Only waiting and set-aside holds can be cancelled; the closed states are final here.
    if (allapot != kVar && allapot != kFelretett)
        return hibaval(hiba, QStringLiteral("A foglalás már nem él, nem mondható le."));
    const QDateTime most = seged::ora::most();
    if (!lezar(d, foglalasKulcs, allapot, kLemondva, most, 0, nullptr, hiba))
        return false;
    QList<FelretettFoglalas> l;
    // A waiting hold has no copy to free. For a set-aside one, the copy goes to the next fitting
    // hold in the same transaction.
    if (allapot == kFelretett) {
        bool talalt = false;
        FelretettFoglalas f;
        if (!visszavettFelreteszTx(d, video, most, napok, &talalt, &f, hiba))
            return false;
        if (talalt)
            l.append(f);
    }
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    if (felretett)
        *felretett = l;
    return true;
}

// The customer a copy is set aside for (0: none), refused with the message
// when it is someone other than `ugyfel`.
static bool masnakFelretve(QSqlDatabase& d, int video, int ugyfel, int* tulaj, QString* hiba)
{
    QString nev;
    QDate hatarido;
    if (!felretettTulaj(d, video, tulaj, &nev, &hatarido, hiba))
        return false;
    // True means the handing out may go on: the copy is set aside for nobody or for `ugyfel`.
    // False covers both a failed read and a copy kept for another customer.
    if (*tulaj != 0 && *tulaj != ugyfel)
        return hibaval(hiba, felretettUzenet(nev, hatarido));
    return true;
}

bool kiadasEllenorizTx(QSqlDatabase& d, int video, int ugyfel, const QDateTime& most, int napok, QString* hiba)
{
    // Expiry comes first, so an overdue hold does not block the copy. If customer 1's deadline was
    // yesterday and customer 2 asks today, the hold is closed; should customer 3 be waiting, the
    // copy passes to them and customer 2 is refused, otherwise customer 2 may have it.
    if (!lejartakTx(d, most, napok, video, nullptr, nullptr, hiba))
        return false;
    int tulaj = 0;
    return masnakFelretve(d, video, ugyfel, &tulaj, hiba);
}

bool kulcsonkent(QSqlDatabase& d, const QList<int>& kulcsok, const QString& sql, const QVariantList& utana,
                 const std::function<void(const QSqlQuery&)>& sor, QString* hiba)
{
    // Databases limit the number of bound values in a statement, so the keys go in batches: 1200
    // keys make queries of 500, 500 and 200. An empty list runs no query and returns true.
    constexpr qsizetype kEgyszerre = 500;
    for (qsizetype tol = 0; tol < kulcsok.size(); tol += kEgyszerre) {
        const QList<int> resz = kulcsok.mid(tol, kEgyszerre);
        QSqlQuery q(d);
        // Replaces %1 with one "?" per key. The keys are bound before `utana`, so %1 must stand
        // ahead of the other placeholders in `sql`.
        q.prepare(sql.arg(QStringList(resz.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
        for (int k : resz)
            q.addBindValue(k);
        for (const QVariant& v : utana)
            q.addBindValue(v);
        if (!olvas(q, d, hiba))
            return false;
        // Rows are passed on batch by batch, so `sor` may already have been called when a later
        // batch fails.
        while (q.next())
            sor(q);
    }
    return true;
}

bool foglalasEsetek(QSqlDatabase& d, const QList<int>& videok, QSet<int>* esetek, QString* hiba)
{
    esetek->clear();
    // The title test ignores the medium, so a copy in `esetek` may have a hold that concerns it,
    // not surely one that fits. The second EXISTS also catches a copy set aside under a title that
    // no longer matches its own.
    return kulcsonkent(
        d, videok,
        QStringLiteral("SELECT v.video FROM video v WHERE v.video IN (%1) AND ("
                       "EXISTS (SELECT 1 FROM foglalas f WHERE f.video_nev = v.video_nev AND f.allapot IN (?, ?)) "
                       "OR EXISTS (SELECT 1 FROM foglalas f WHERE f.video = v.video AND f.allapot = ?))"),
        {kVar, kFelretett, kFelretett}, [esetek](const QSqlQuery& q) { esetek->insert(q.value(0).toInt()); }, hiba);
}

bool kiadasTeljesitTx(QSqlDatabase& d, int video, int ugyfel, const QDateTime& most, QString* hiba)
{
    int tulaj = 0;
    if (!masnakFelretve(d, video, ugyfel, &tulaj, hiba))
        return false;
    QSqlQuery u(d);
    // Past the check above, `tulaj` is either 0 or this customer. When it is the customer, the
    // set-aside hold is the one fulfilled, and their waiting holds are not touched.
    if (tulaj == ugyfel) {
        u.prepare(QStringLiteral("UPDATE foglalas SET allapot = ?, dat_lezar = ?, ido_lezar = ? "
                                 "WHERE video = ? AND allapot = ? AND ugyfel = ?"));
        u.addBindValue(kTeljesult);
        u.addBindValue(data::dbDate(most.date()));
        u.addBindValue(data::dbTime(most.time()));
        u.addBindValue(video);
        u.addBindValue(kFelretett);
        u.addBindValue(ugyfel);
        return ir(u, d, hiba);
    }
    QString cim;
    int tipus = 0;
    bool van = false;
    if (!peldany(d, video, &cim, &tipus, &van, hiba))
        return false;
    int kulcs = 0;
    // A missing copy skips the search and counts as success, since there is nothing to fulfil;
    // with the copy present, getting here means the read failed.
    if (!van || !legregebbiVaro(d, cim, tipus, ugyfel, &kulcs, hiba))
        return van ? false : true;
    if (kulcs == 0)
        return true;
    // The customer took a fitting copy without it being set aside, so their oldest waiting hold is
    // closed and this copy recorded on it.
    return lezar(d, kulcs, kVar, kTeljesult, most, video, nullptr, hiba);
}

} // namespace kz::rental
