/*
 * Holds the list of items a customer has out and writes their return. betolt fills the list,
 * javasol may add late-fee proposals, and the editing methods change only the copy in memory.
 * visszaveendo decides which items are meant, and the totals and elfogad all go through it, so the
 * amount shown and the amount booked cover the same items. elfogad then does the item updates, the
 * holds and the cash row in one transaction, and publishes the hold results only after the commit.
 */
#include "rental/VisszavetelMuvelet.h"

#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Vonalkod.h"
#include "rental/KesedelmiDij.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

using namespace kz::seged;

VisszavetelMuvelet::VisszavetelMuvelet(int ugyfel, QSqlDatabase d) : m_db(std::move(d)), m_ugyfel(ugyfel) {}

// The list is emptied first, so a failed read leaves no old items behind. The outer join keeps
// items without a valid payment type; their ora reads as 0.
bool VisszavetelMuvelet::betolt(QString* hiba)
{
    m_tetelek.clear();
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT video.video, video.azon, video.video_nev, video.dat_visszakell, "
                             "video.ido_visszakell, video.ar, video.fiztip, fiztip.ora, video.arkat FROM video "
                             "LEFT OUTER JOIN fiztip ON (video.fiztip = fiztip.fiztip) "
                             "WHERE video.ugyfel = ? AND video.kint = 'I' ORDER BY video.video"));
    q.addBindValue(m_ugyfel);
    if (!q.exec())
        return hibaval(hiba, data::hibaSzoveg(q.lastError()));
    while (q.next()) {
        VisszavetelTetel t;
        t.video = q.value(0).toInt();
        t.azon = q.value(1).toInt();
        t.nev = q.value(2).toString();
        t.datVisszakell = data::toDate(q.value(3));
        t.idoVisszakell = data::toTime(q.value(4));
        t.ar = q.value(5).toDouble();
        t.fiztip = q.value(6).toInt();
        t.ora = q.value(7).toInt();
        t.arkat = q.value(8).toInt();
        m_tetelek.append(t);
    }
    return true;
}

// Later items move down by one, so indexes taken before the call no longer fit.
void VisszavetelMuvelet::torol(int index)
{
    if (index >= 0 && index < m_tetelek.size())
        m_tetelek.removeAt(index);
}

void VisszavetelMuvelet::potdij(int index, double osszeg)
{
    if (index >= 0 && index < m_tetelek.size())
        m_tetelek[index].potdij += osszeg;
}

// Works on a copy and replaces the list only when every price could be read, so a failure keeps
// the earlier state. Running it again starts each proposal afresh, including dropped ones, but
// leaves surcharges entered by hand alone.
bool VisszavetelMuvelet::javasol(const QDateTime& most, int turelemPerc, QString* hiba)
{
    QList<VisszavetelTetel> uj = m_tetelek;
    for (VisszavetelTetel& t : uj) {
        t.javaslat = VisszavetelTetel::Javaslat::Nincs;
        t.idoszak = kesedelmiIdoszak(esedekesseg(t.datVisszakell, t.idoVisszakell), most, t.ora, turelemPerc);
        t.idoszakAr = 0;
        // No late period begun, by the due time and the grace: no price is looked up and no fee
        // proposed.
        if (t.idoszak == 0)
            continue;
        bool van = false;
        if (!tetelAr(t.fiztip, t.arkat, &t.idoszakAr, &van, hiba, m_db))
            return false;
        t.javaslat = van ? VisszavetelTetel::Javaslat::Javasolt : VisszavetelTetel::Javaslat::NincsAr;
    }
    m_tetelek = uj;
    return true;
}

// Only a live proposal can be dropped; the note about a missing price stays.
void VisszavetelMuvelet::javaslatElvet(int index)
{
    if (index >= 0 && index < m_tetelek.size() && m_tetelek[index].javaslat == VisszavetelTetel::Javaslat::Javasolt)
        m_tetelek[index].javaslat = VisszavetelTetel::Javaslat::Elvetve;
}

void VisszavetelMuvelet::jelol(int index, bool jelolt)
{
    if (index >= 0 && index < m_tetelek.size())
        m_tetelek[index].jelolt = jelolt;
}

int VisszavetelMuvelet::kodraJelol(const QString& beirt)
{
    const qint64 kod = data::beirtKod(beirt.trimmed());
    // An item with a NULL code was read as 0, so a zero must not reach the comparison. The first
    // match in list order is ticked.
    if (kod <= 0)
        return -1;
    for (int i = 0; i < m_tetelek.size(); ++i)
        if (m_tetelek[i].azon == kod) {
            m_tetelek[i].jelolt = true;
            return i;
        }
    return -1;
}

bool VisszavetelMuvelet::vanJelolt() const
{
    for (const VisszavetelTetel& t : m_tetelek)
        if (t.jelolt)
            return true;
    return false;
}

// No tick means everything. Of five items with two ticked it returns two and sets *maradKint to 3;
// with none ticked it returns all five and 0.
QList<VisszavetelTetel> VisszavetelMuvelet::visszaveendo(int* maradKint) const
{
    const bool csakJelolt = vanJelolt();
    QList<VisszavetelTetel> l;
    for (const VisszavetelTetel& t : m_tetelek)
        if (!csakJelolt || t.jelolt)
            l.append(t);
    if (maradKint)
        *maradKint = int(m_tetelek.size() - l.size());
    return l;
}

double VisszavetelMuvelet::fizetendo() const
{
    double s = 0;
    for (const VisszavetelTetel& t : visszaveendo())
        s += t.fizetendo();
    return s;
}

double VisszavetelMuvelet::potdijOsszesen() const
{
    double s = 0;
    for (const VisszavetelTetel& t : visszaveendo())
        s += t.potdijOsszesen();
    return s;
}

// An empty list succeeds without touching the database. The earlier hold results are cleared
// first, so after a failed attempt the caller does not see old ones.
bool VisszavetelMuvelet::elfogad(bool elorefizet, QString* hiba)
{
    const QList<VisszavetelTetel> vissza = visszaveendo();
    m_felretett.clear();
    m_lejart.clear();
    if (vissza.isEmpty())
        return true;
    data::Tranzakcio t(m_db);
    if (!t.ok())
        return hibaval(hiba, t.hiba());

    QSqlQuery ir(m_db);
    // Only an item still out at this customer is taken back; anything else
    // means the list is stale and nothing may be written.
    ir.prepare(QStringLiteral("UPDATE video SET ar = COALESCE(ar, 0) + ?, fiztip = NULL, dat_kiadva = NULL, "
                              "ido_kiadva = NULL, dat_visszakell = NULL, ido_visszakell = NULL, kolcsid = 0, "
                              "kint = 'N', ugyfel = 0, dat_vissza = ?, ido_vissza = ? "
                              "WHERE video = ? AND ugyfel = ? AND kint = 'I'"));
    for (const VisszavetelTetel& tt : vissza) {
        // Date and time come from one reading, so a return at midnight cannot pair the old day
        // with the new time.
        const QDateTime most = ora::most();
        ir.addBindValue(tt.potdijOsszesen());
        ir.addBindValue(data::dbDate(most.date()));
        ir.addBindValue(data::dbTime(most.time()));
        ir.addBindValue(tt.video);
        ir.addBindValue(m_ugyfel);
        if (!ir.exec())
            return hibaval(hiba, data::hibaSzoveg(ir.lastError()));
        // No row matches if the item was meanwhile taken back or rented to someone else; the whole
        // return then stops before the commit.
        if (ir.numRowsAffected() != 1)
            return hibaval(hiba, QStringLiteral("Ez a tétel már nincs kiadva: %1 %2\nA visszavétel nem lett rögzítve.")
                             .arg(kodSzoveg(tt.azon), tt.nev));
    }
    const int napok = data::bolt().foglalasnap;
    const QDateTime most = ora::most();
    QList<FelretettFoglalas> felretett;
    QList<LejartFoglalas> lejart;
    if (!lejartakTx(m_db, most, napok, 0, &lejart, &felretett, hiba))
        return false;
    // One query finds the returned items that need hold handling, and the loop below skips the
    // others.
    QList<int> videok;
    for (const VisszavetelTetel& tt : vissza)
        videok << tt.video;
    QSet<int> esetek;
    if (!foglalasEsetek(m_db, videok, &esetek, hiba))
        return false;
    for (const VisszavetelTetel& tt : vissza) {
        if (!esetek.contains(tt.video))
            continue;
        bool talalt = false;
        FelretettFoglalas f;
        if (!visszavettFelreteszTx(m_db, tt.video, most, napok, &talalt, &f, hiba))
            return false;
        if (talalt)
            felretett.append(f);
    }
    // With prepayment the rental price is left out and only surcharges are booked, with no cash
    // row when they are zero. For 500 rent and 100 surcharge that is 100. Without prepayment a row
    // is written even for a total of 0.
    const double konyvelendo = elorefizet ? potdijOsszesen() : fizetendo();
    const bool konyvel = !elorefizet || konyvelendo != 0;
    if (konyvel && !penztarSor(m_db, QStringLiteral("B"), konyvelendo, m_ugyfel, true, hiba))
        return false;
    if (!t.commit())
        return hibaval(hiba, t.hiba());
    // Copied only after the commit, so the operator is not told to set aside a copy for a return
    // that was not recorded.
    m_felretett = felretett;
    m_lejart = lejart;
    return true;
}

} // namespace kz::rental
