#include "rental/VisszavetelMuvelet.h"

#include "data/Ertek.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

using namespace kz::seged;

VisszavetelMuvelet::VisszavetelMuvelet(int ugyfel, QSqlDatabase d) : m_db(std::move(d)), m_ugyfel(ugyfel) {}

bool VisszavetelMuvelet::betolt(QString* hiba)
{
    m_tetelek.clear();
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT video, azon, video_nev, dat_visszakell, ido_visszakell, ar FROM video "
                             "WHERE ugyfel = ? AND kint = 'I' ORDER BY video"));
    q.addBindValue(m_ugyfel);
    if (!q.exec())
        return hibaval(hiba, q.lastError().text());
    while (q.next()) {
        VisszavetelTetel t;
        t.video = q.value(0).toInt();
        t.azon = q.value(1).toInt();
        t.nev = q.value(2).toString();
        t.datVisszakell = data::toDate(q.value(3));
        t.idoVisszakell = data::toTime(q.value(4));
        t.ar = q.value(5).toDouble();
        m_tetelek.append(t);
    }
    return true;
}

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

double VisszavetelMuvelet::fizetendo() const
{
    double s = 0;
    for (const VisszavetelTetel& t : m_tetelek)
        s += t.fizetendo();
    return s;
}

double VisszavetelMuvelet::potdijOsszesen() const
{
    double s = 0;
    for (const VisszavetelTetel& t : m_tetelek)
        s += t.potdij;
    return s;
}

bool VisszavetelMuvelet::elfogad(bool elorefizet, QString* hiba)
{
    if (m_tetelek.isEmpty())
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
    for (const VisszavetelTetel& tt : std::as_const(m_tetelek)) {
        const QDateTime most = ora::most();
        ir.addBindValue(tt.potdij);
        ir.addBindValue(data::dbDate(most.date()));
        ir.addBindValue(data::dbTime(most.time()));
        ir.addBindValue(tt.video);
        ir.addBindValue(m_ugyfel);
        if (!ir.exec())
            return hibaval(hiba, ir.lastError().text());
        if (ir.numRowsAffected() != 1)
            return hibaval(hiba, QStringLiteral("Ez a tétel már nincs kiadva: %1 %2\nA visszavétel nem lett rögzítve.")
                             .arg(kodSzoveg(tt.azon), tt.nev));
    }
    const double konyvelendo = elorefizet ? potdijOsszesen() : fizetendo();
    const bool konyvel = !elorefizet || konyvelendo != 0;
    if (konyvel && !penztarSor(m_db, QStringLiteral("B"), konyvelendo, m_ugyfel, true, hiba))
        return false;
    if (!t.commit())
        return hibaval(hiba, t.hiba());
    return true;
}

} // namespace kz::rental
