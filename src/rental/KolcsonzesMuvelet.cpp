#include "rental/KolcsonzesMuvelet.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Szamlalo.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace kz::rental {

using namespace kz::seged;

namespace {

QString tetelNeve(int azon, const QString& nev)
{
    return kodSzoveg(azon) + QLatin1Char(' ') + nev;
}

} // namespace

int kovetkezoKolcsid(QString* hiba, const QSqlDatabase& d)
{
    return int(data::kovetkezoSzam(QStringLiteral("video"), QStringLiteral("kolcsid"), hiba, d));
}

bool tetelAr(int fiztip, int arkat, double* ar, bool* van, QString* hiba, const QSqlDatabase& d)
{
    *ar = 0.0;
    if (van)
        *van = false;
    QSqlQuery q(d);
    // A failed prepare keeps its own message; exec would only add a confusing one.
    if (!q.prepare(QStringLiteral("SELECT ar FROM fiztip_arkat WHERE fiztip = ? AND arkat = ?")))
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
    q.addBindValue(fiztip);
    q.addBindValue(arkat);
    // Only a pair without a row charges 0; a failed query must not pass for one.
    if (!q.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
    if (q.next()) {
        *ar = q.value(0).toDouble();
        if (van)
            *van = true;
    }
    return true;
}

QDateTime hatarido(const QDateTime& kiadva, int ora)
{
    // Wall-clock arithmetic: 24 hours is the same clock time the next day,
    // whatever daylight saving does in between.
    const QDateTime falOra(kiadva.date(), kiadva.time(), Qt::UTC);
    const QDateTime h = falOra.addSecs(qint64(ora) * 3600);
    return QDateTime(h.date(), h.time());
}

std::function<void(int)>& KolcsonzesMuvelet::elfogadHorog()
{
    static std::function<void(int)> h;
    return h;
}

KolcsonzesMuvelet::KolcsonzesMuvelet(int ugyfel, int kolcsid, int fiztip, int ora, QSqlDatabase d)
    : m_db(std::move(d)), m_ugyfel(ugyfel), m_kolcsid(kolcsid), m_fiztip(fiztip), m_ora(ora)
{
}

bool KolcsonzesMuvelet::kezd(int video, QString* hiba)
{
    if (m_kolcsid < 0)
        return hibaval(hiba, QStringLiteral("Érvénytelen kölcsönzési szám."));
    // The number and the customer of the first item go in together, or the
    // item would carry a rental number without its customer. A new rental's
    // number is taken here, under the write lock: another counter starting a
    // rental at the same moment gets the next one.
    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    const int kapott = m_kolcsid;
    if (m_kolcsid == 0) {
        QString olvasasi;
        m_kolcsid = kovetkezoKolcsid(&olvasasi, m_db);
        // 0 marks the items in no rental: an unread number is never used.
        if (m_kolcsid <= 0) {
            m_kolcsid = 0;
            return olvasasHibaval(hiba, olvasasi);
        }
    }
    const auto visszavon = [this, video, kapott] {
        m_videok.removeAll(video);
        m_kolcsid = kapott;
    };
    if (!hozzaad(video, hiba)) {
        m_kolcsid = kapott;
        return false;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE video SET ugyfel = ?, fiztip = ? WHERE video = ?"));
    q.addBindValue(m_ugyfel);
    q.addBindValue(m_fiztip);
    q.addBindValue(video);
    if (!q.exec()) {
        visszavon();
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    }
    if (!t.commit()) {
        visszavon();
        return irasHibaval(hiba, t.hiba());
    }
    m_elso = video;
    return true;
}

bool KolcsonzesMuvelet::kolcsidIr(int video, int kolcsid, QString* hiba)
{
    // Never touches an item that is out: it belongs to another rental.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE video SET kolcsid = ? WHERE video = ? AND (kint IS NULL OR kint <> 'I')"));
    q.addBindValue(kolcsid);
    q.addBindValue(video);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    return true;
}

bool KolcsonzesMuvelet::hozzaad(int video, QString* hiba)
{
    if (m_elfogadva)
        return hibaval(hiba, QStringLiteral("A kölcsönzés már le van zárva."));
    if (m_videok.contains(video))
        return true;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT kint FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!q.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    if (!q.next())
        return hibaval(hiba, QStringLiteral("A tétel nem található."));
    const bool kint = data::igen(q.value(0));
    q.finish(); // no read left open while writing: SQLite would not wait for the write lock
    if (kint)
        return hibaval(hiba, QStringLiteral("Ez a tétel már kölcsönözve lett"));
    if (!kolcsidIr(video, m_kolcsid, hiba))
        return false;
    m_videok.append(video);
    return true;
}

bool KolcsonzesMuvelet::torolElso(QString* hiba)
{
    // The first item got the customer and the rental kind before the dialog
    // opened; an item left in the shop must not keep them, or it would count
    // as the customer's.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE video SET ugyfel = 0, fiztip = NULL "
                             "WHERE video = ? AND ugyfel = ? AND (kint IS NULL OR kint <> 'I')"));
    q.addBindValue(m_elso);
    q.addBindValue(m_ugyfel);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    return true;
}

bool KolcsonzesMuvelet::torol(int video, QString* hiba)
{
    if (m_elfogadva)
        return hibaval(hiba, QStringLiteral("A kölcsönzés már le van zárva."));
    if (!m_videok.contains(video))
        return true;
    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    if (!kolcsidIr(video, 0, hiba))
        return false;
    if (video == m_elso && !torolElso(hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    m_videok.removeAll(video);
    if (video == m_elso)
        m_elso = 0;
    return true;
}

bool KolcsonzesMuvelet::betolt(QString* hiba)
{
    m_videok.clear();
    m_elso = 0;
    if (m_kolcsid <= 0)
        return hibaval(hiba, QStringLiteral("Érvénytelen kölcsönzési szám."));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT video, ugyfel, fiztip FROM video "
                             "WHERE kolcsid = ? AND (kint IS NULL OR kint <> 'I') ORDER BY video"));
    q.addBindValue(m_kolcsid);
    if (!q.exec())
        return hibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    while (q.next()) {
        const int v = q.value(0).toInt();
        m_videok.append(v);
        if (!m_elso && q.value(1).toInt() == m_ugyfel && q.value(2).toInt() == m_fiztip)
            m_elso = v;
    }
    return true;
}

bool KolcsonzesMuvelet::megszakit(QString* hiba)
{
    if (m_elfogadva)
        return true;
    // All or nothing: a half-undone rental would leave items booked to it.
    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE video SET kolcsid = 0 "
                             "WHERE video = ? AND kolcsid = ? AND (kint IS NULL OR kint <> 'I')"));
    for (int v : std::as_const(m_videok)) {
        q.addBindValue(v);
        q.addBindValue(m_kolcsid);
        if (!q.exec())
            return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    }
    if (m_elso && !torolElso(hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    m_elso = 0;
    m_videok.clear();
    return true;
}

QList<KolcsonzesTetel> KolcsonzesMuvelet::tetelek(QString* hiba) const
{
    QList<int> rendben = m_videok;
    std::sort(rendben.begin(), rendben.end());
    QList<KolcsonzesTetel> l;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT video, azon, video_nev, arkat FROM video WHERE video = ?"));
    for (int v : std::as_const(rendben)) {
        q.addBindValue(v);
        if (!q.exec()) {
            olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
            return l;
        }
        if (!q.next()) // deleted meanwhile
            continue;
        KolcsonzesTetel t;
        t.video = q.value(0).toInt();
        t.azon = q.value(1).toInt();
        t.nev = q.value(2).toString();
        t.arkat = q.value(3).toInt();
        if (!tetelAr(m_fiztip, t.arkat, &t.ar, &t.vanAr, hiba, m_db))
            return l;
        l.append(t);
    }
    return l;
}

double KolcsonzesMuvelet::fizetendo(QString* hiba) const
{
    double s = 0;
    for (const KolcsonzesTetel& t : tetelek(hiba))
        s += t.ar;
    return s;
}

bool KolcsonzesMuvelet::elfogad(bool elorefizet, QString* hiba)
{
    if (m_elfogadva)
        return hibaval(hiba, QStringLiteral("A kölcsönzés már le van zárva."));
    if (m_videok.isEmpty()) {
        m_elfogadva = true;
        return true;
    }
    QList<int> rendben = m_videok;
    std::sort(rendben.begin(), rendben.end());

    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());

    QSqlQuery olvas(m_db);
    olvas.prepare(QStringLiteral("SELECT azon, video_nev, arkat, kint, kolcsid, kolcsonozve "
                                 "FROM video WHERE video = ?"));
    QSqlQuery ir(m_db);
    ir.prepare(QStringLiteral("UPDATE video SET kint = 'I', ugyfel = ?, kolcsid = ?, fiztip = ?, "
                              "kolcsonozve = ?, dat_kiadva = ?, ido_kiadva = ?, ar = ?, "
                              "dat_visszakell = ?, ido_visszakell = ? WHERE video = ?"));
    QSqlQuery tortenet(m_db);
    tortenet.prepare(QStringLiteral("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, ?)"));

    QHash<int, double> arak;
    double osszes = 0;
    int n = 0;
    for (int v : std::as_const(rendben)) {
        olvas.addBindValue(v);
        if (!olvas.exec())
            return olvasasHibaval(hiba, data::hibaSzoveg(olvas.lastError(), m_db));
        if (!olvas.next())
            return hibaval(hiba, QStringLiteral("A tétel időközben törölve lett, a kölcsönzés nem lett rögzítve."));
        const QString nev = tetelNeve(olvas.value(0).toInt(), olvas.value(1).toString());
        if (data::igen(olvas.value(3)))
            return hibaval(hiba, QStringLiteral("Ez a tétel már kölcsönözve lett: %1\nA kölcsönzés nem lett rögzítve.")
                                   .arg(nev));
        if (olvas.value(4).toInt() != m_kolcsid)
            return hibaval(hiba, QStringLiteral("Ez a tétel időközben egy másik kölcsönzésbe került: %1\n"
                                              "A kölcsönzés nem lett rögzítve.")
                                   .arg(nev));
        // One read per price category: the prices hold inside the write.
        const int arkat = olvas.value(2).toInt();
        auto talalt = arak.constFind(arkat);
        if (talalt == arak.cend()) {
            double ar = 0;
            if (!tetelAr(m_fiztip, arkat, &ar, nullptr, hiba, m_db))
                return false;
            talalt = arak.insert(arkat, ar);
        }
        const double ar = *talalt;
        const int kolcsonozve = olvas.value(5).toInt() + 1;
        olvas.finish();

        const QDateTime most = ora::most();
        const QDateTime vissza = hatarido(most, m_ora);
        ir.addBindValue(m_ugyfel);
        ir.addBindValue(m_kolcsid);
        ir.addBindValue(m_fiztip);
        ir.addBindValue(kolcsonozve);
        ir.addBindValue(data::dbDate(most.date()));
        ir.addBindValue(data::dbTime(most.time()));
        ir.addBindValue(ar);
        ir.addBindValue(data::dbDate(vissza.date()));
        ir.addBindValue(data::dbTime(vissza.time()));
        ir.addBindValue(v);
        if (!ir.exec())
            return irasHibaval(hiba, data::hibaSzoveg(ir.lastError(), m_db));
        tortenet.addBindValue(m_ugyfel);
        tortenet.addBindValue(v);
        tortenet.addBindValue(data::dbDate(most.date()));
        if (!tortenet.exec())
            return irasHibaval(hiba, data::hibaSzoveg(tortenet.lastError(), m_db));
        osszes += ar;
        if (elfogadHorog())
            elfogadHorog()(n);
        ++n;
    }
    if (elorefizet && !penztarSor(m_db, QStringLiteral("B"), osszes, m_ugyfel, true, hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    m_elfogadva = true;
    return true;
}

} // namespace kz::rental
