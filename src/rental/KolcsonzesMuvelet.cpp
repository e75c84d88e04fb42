#include "rental/KolcsonzesMuvelet.h"

#include "data/Engine.h"
#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Szamlalo.h"
#include "rental/Foglalas.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QHash>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace kz::rental {

using namespace kz::seged;

namespace {

const QString kMasikPult = QStringLiteral("Ez a tétel egy másik pult nyitott kölcsönzésében van.");

QString tetelNeve(int azon, const QString& nev)
{
    return kodSzoveg(azon) + QLatin1Char(' ') + nev;
}

// The claims this program holds, counted per connection and rental number:
// the start of a rental and its dialog hold the same one.
using Foglalas = QPair<QString, int>;
QHash<Foglalas, int>& tartott()
{
    static QHash<Foglalas, int> h;
    return h;
}

// Holds the claim on `kolcsid` (once more, when this program holds it
// already). `kapott` is false when another counter holds it.
bool foglalas(QSqlDatabase& d, int kolcsid, bool* kapott, QString* hiba)
{
    const Foglalas k(d.connectionName(), kolcsid);
    const auto i = tartott().find(k);
    if (i != tartott().end()) {
        ++*i;
        *kapott = true;
        return true;
    }
    if (!data::Engine::of(d).claimRental(d, kolcsid, kapott, hiba))
        return false;
    if (*kapott)
        tartott().insert(k, 1);
    return true;
}

// Takes the claim on a number nobody holds, this program included.
bool ujFoglalas(QSqlDatabase& d, int kolcsid, bool* kapott, QString* hiba)
{
    if (tartott().contains(Foglalas(d.connectionName(), kolcsid))) {
        *kapott = false;
        return true;
    }
    return foglalas(d, kolcsid, kapott, hiba);
}

void elenged(QSqlDatabase& d, int kolcsid)
{
    const auto i = tartott().find(Foglalas(d.connectionName(), kolcsid));
    if (i == tartott().end() || --*i > 0)
        return;
    tartott().erase(i);
    data::Engine::of(d).releaseRental(d, kolcsid);
}

// Whether some counter (this one included) has the rental `kolcsid` open.
bool nyitott(QSqlDatabase& d, int kolcsid, bool* igen, QString* hiba)
{
    if (tartott().contains(Foglalas(d.connectionName(), kolcsid))) {
        *igen = true;
        return true;
    }
    bool kapott = false;
    if (!data::Engine::of(d).claimRental(d, kolcsid, &kapott, hiba))
        return false;
    if (kapott)
        data::Engine::of(d).releaseRental(d, kolcsid);
    *igen = !kapott;
    return true;
}

// Why `video` cannot go into the rental `kolcsid` (0: a new one), read
// from its `kint` and `kolcsid`; empty when it can. `sajat` gets whether it
// is in that rental already.
bool tetelAkadaly(QSqlDatabase& d, int video, int kolcsid, QString* akadaly, bool* sajat, QString* hiba)
{
    akadaly->clear();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT kint, kolcsid FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!q.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
    if (!q.next()) {
        *akadaly = QStringLiteral("A tétel nem található.");
        return true;
    }
    const bool kint = data::igen(q.value(0));
    const int masik = q.value(1).toInt();
    q.finish(); // no read left open while writing: SQLite would not wait for the write lock
    *sajat = masik != 0 && masik == kolcsid;
    if (kint) {
        *akadaly = QStringLiteral("Ez a tétel már kölcsönözve lett");
        return true;
    }
    if (masik == 0 || *sajat)
        return true;
    bool nyitva = false;
    QString h;
    if (!nyitott(d, masik, &nyitva, &h))
        return olvasasHibaval(hiba, h);
    if (nyitva)
        *akadaly = kMasikPult;
    return true;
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

bool kiadhato(int video, QString* hiba, const QSqlDatabase& d)
{
    QSqlDatabase db = d;
    QString akadaly;
    bool sajat = false;
    if (!tetelAkadaly(db, video, 0, &akadaly, &sajat, hiba))
        return false;
    return akadaly.isEmpty() || hibaval(hiba, akadaly);
}

KolcsonzesMuvelet::KolcsonzesMuvelet(int ugyfel, int kolcsid, int fiztip, int ora, QSqlDatabase d)
    : m_db(std::move(d)), m_ugyfel(ugyfel), m_kolcsid(kolcsid), m_fiztip(fiztip), m_ora(ora)
{
}

KolcsonzesMuvelet::~KolcsonzesMuvelet()
{
    if (m_foglalt)
        elenged(m_db, m_kolcsid);
}

bool KolcsonzesMuvelet::foglal(QString* hiba)
{
    if (m_foglalt)
        return true;
    if (m_kolcsid <= 0)
        return hibaval(hiba, QStringLiteral("Érvénytelen kölcsönzési szám."));
    bool kapott = false;
    QString h;
    if (!foglalas(m_db, m_kolcsid, &kapott, &h))
        return irasHibaval(hiba, h);
    if (!kapott)
        return hibaval(hiba, QStringLiteral("Ez a kölcsönzés egy másik pultnál van nyitva."));
    m_foglalt = true;
    return true;
}

bool KolcsonzesMuvelet::ujSzam(QString* hiba)
{
    QString olvasasi;
    int szam = kovetkezoKolcsid(&olvasasi, m_db);
    // 0 marks the items in no rental: an unread number is never used.
    if (szam <= 0)
        return olvasasHibaval(hiba, olvasasi);
    // A rental whose items were all removed holds its number above the
    // largest stored one: the next counter takes the number after it.
    for (int i = 0; i < 1000; ++i, ++szam) {
        bool kapott = false;
        QString h;
        if (!ujFoglalas(m_db, szam, &kapott, &h))
            return irasHibaval(hiba, h);
        if (kapott) {
            m_kolcsid = szam;
            m_foglalt = true;
            return true;
        }
    }
    return hibaval(hiba, QStringLiteral("Nincs szabad kölcsönzési szám."));
}

bool KolcsonzesMuvelet::elhagyottakTorlese(QString* hiba)
{
    // A rental whose counter is gone left its first item in the shop with
    // its customer and rental kind; nobody will clear them otherwise.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT DISTINCT kolcsid FROM video "
                             "WHERE ugyfel <> 0 AND kolcsid <> 0 AND (kint IS NULL OR kint <> 'I')"));
    if (!q.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    QList<int> szamok;
    while (q.next())
        szamok << q.value(0).toInt();
    q.finish();
    QSqlQuery ir(m_db);
    ir.prepare(QStringLiteral("UPDATE video SET kolcsid = 0, ugyfel = 0, fiztip = NULL "
                              "WHERE kolcsid = ? AND (kint IS NULL OR kint <> 'I')"));
    for (int szam : std::as_const(szamok)) {
        bool nyitva = false;
        QString h;
        if (szam == m_kolcsid)
            continue;
        if (!nyitott(m_db, szam, &nyitva, &h))
            return olvasasHibaval(hiba, h);
        if (nyitva)
            continue;
        ir.addBindValue(szam);
        if (!ir.exec())
            return irasHibaval(hiba, data::hibaSzoveg(ir.lastError(), m_db));
    }
    return true;
}

bool KolcsonzesMuvelet::felvesz(int video, bool elso, QString* hiba)
{
    QString akadaly;
    bool sajat = false;
    if (!tetelAkadaly(m_db, video, m_kolcsid, &akadaly, &sajat, hiba))
        return false;
    if (!akadaly.isEmpty())
        return hibaval(hiba, akadaly);
    if (!kiadasEllenorizTx(m_db, video, m_ugyfel, ora::most(), data::bolt().foglalasnap, hiba))
        return false;
    // Whatever an item in the shop carries beside a live rental's number is
    // a gone rental's: it leaves with the item's old number.
    QSqlQuery q(m_db);
    if (elso) {
        q.prepare(QStringLiteral("UPDATE video SET kolcsid = ?, ugyfel = ?, fiztip = ? "
                                 "WHERE video = ? AND (kint IS NULL OR kint <> 'I')"));
        q.addBindValue(m_kolcsid);
        q.addBindValue(m_ugyfel);
        q.addBindValue(m_fiztip);
    } else if (!sajat) {
        q.prepare(QStringLiteral("UPDATE video SET kolcsid = ?, ugyfel = 0, fiztip = NULL "
                                 "WHERE video = ? AND (kint IS NULL OR kint <> 'I')"));
        q.addBindValue(m_kolcsid);
    } else {
        return true;
    }
    q.addBindValue(video);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    return true;
}

bool KolcsonzesMuvelet::kezdIr(int video, QString* hiba)
{
    if (m_kolcsid == 0 ? !ujSzam(hiba) : !foglal(hiba))
        return false;
    return elhagyottakTorlese(hiba) && felvesz(video, true, hiba);
}

bool KolcsonzesMuvelet::kezd(int video, QString* hiba)
{
    if (m_kolcsid < 0)
        return hibaval(hiba, QStringLiteral("Érvénytelen kölcsönzési szám."));
    if (m_elfogadva)
        return hibaval(hiba, QStringLiteral("A kölcsönzés már le van zárva."));
    // The number and the customer of the first item go in together, or the
    // item would carry a rental number without its customer. A new rental's
    // number is taken here, under the write lock: another counter starting a
    // rental at the same moment gets the next one.
    const int kapott = m_kolcsid;
    const bool foglalt = m_foglalt;
    bool ok = false;
    {
        data::Tranzakcio t(m_db);
        if (!t.ok())
            return irasHibaval(hiba, t.hiba());
        ok = kezdIr(video, hiba) && (t.commit() || irasHibaval(hiba, t.hiba()));
    }
    if (!ok) {
        // Let go of a claim taken here only once the write is rolled back:
        // the server refuses statements in a failed transaction.
        if (m_foglalt && !foglalt) {
            elenged(m_db, m_kolcsid);
            m_foglalt = false;
        }
        m_kolcsid = kapott;
        return false;
    }
    if (!m_videok.contains(video))
        m_videok.append(video);
    m_elso = video;
    return true;
}

bool KolcsonzesMuvelet::hozzaad(int video, QString* hiba)
{
    if (m_elfogadva)
        return hibaval(hiba, QStringLiteral("A kölcsönzés már le van zárva."));
    if (m_videok.contains(video))
        return true;
    // Whether the item is in another open rental holds until the commit.
    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    if (!foglal(hiba) || !felvesz(video, false, hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    m_videok.append(video);
    return true;
}

bool KolcsonzesMuvelet::jeleketTorol(int video, bool* torolve, QString* hiba)
{
    // Only while the item still carries this rental's number: an item
    // another counter took keeps that rental's marks.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE video SET kolcsid = 0, ugyfel = 0, fiztip = NULL "
                             "WHERE video = ? AND kolcsid = ? AND (kint IS NULL OR kint <> 'I')"));
    q.addBindValue(video);
    q.addBindValue(m_kolcsid);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), m_db));
    *torolve = q.numRowsAffected() > 0;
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
    bool torolve = false;
    if (!jeleketTorol(video, &torolve, hiba))
        return false;
    if (!t.commit())
        return irasHibaval(hiba, t.hiba());
    if (!torolve)
        m_elvesztett = true;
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
    if (!foglal(hiba))
        return false;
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
    // A rental is begun with its first item: one found empty lost its
    // items before the dialog opened.
    m_elvesztett = m_videok.isEmpty();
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
    for (int v : std::as_const(m_videok)) {
        bool torolve = false;
        if (!jeleketTorol(v, &torolve, hiba))
            return false;
    }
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
        if (m_elvesztett)
            return hibaval(hiba, QStringLiteral("A kölcsönzés tételeit időközben egy másik pult vette el, "
                                              "a lista üres.\nA kölcsönzés nem lett rögzítve."));
        // The operator emptied the list: the rental is still accepted, and
        // paid in advance it books its sum of 0.
        if (elorefizet) {
            data::Tranzakcio t(m_db);
            if (!t.ok())
                return irasHibaval(hiba, t.hiba());
            if (!penztarSor(m_db, QStringLiteral("B"), 0, m_ugyfel, true, hiba))
                return false;
            if (!t.commit())
                return irasHibaval(hiba, t.hiba());
        }
        m_elfogadva = true;
        return true;
    }
    QList<int> rendben = m_videok;
    std::sort(rendben.begin(), rendben.end());

    data::Tranzakcio t(m_db);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());

    // The items as they stand inside the write, read together.
    struct Allapot {
        int azon = 0;
        QString nev;
        int arkat = 0;
        QVariant kint;
        int kolcsid = 0;
        int kolcsonozve = 0;
    };
    QHash<int, Allapot> allapotok;
    const bool olvasva = kulcsonkent(
        m_db, rendben,
        QStringLiteral("SELECT video, azon, video_nev, arkat, kint, kolcsid, kolcsonozve FROM video WHERE video IN (%1)"),
        {},
        [&allapotok](const QSqlQuery& q) {
            allapotok.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                                                  q.value(4), q.value(5).toInt(), q.value(6).toInt()});
        },
        hiba);
    if (!olvasva)
        return false;
    QSqlQuery ir(m_db);
    ir.prepare(QStringLiteral("UPDATE video SET kint = 'I', ugyfel = ?, kolcsid = ?, fiztip = ?, "
                              "kolcsonozve = ?, dat_kiadva = ?, ido_kiadva = ?, ar = ?, "
                              "dat_visszakell = ?, ido_visszakell = ? WHERE video = ?"));
    QSqlQuery tortenet(m_db);
    tortenet.prepare(QStringLiteral("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, ?)"));

    QSet<int> foglalasok;
    if (!foglalasEsetek(m_db, rendben, &foglalasok, hiba))
        return false;

    QHash<int, double> arak;
    double osszes = 0;
    int n = 0;
    for (int v : std::as_const(rendben)) {
        const auto sor = allapotok.constFind(v);
        if (sor == allapotok.cend()) {
            m_elvesztett = true;
            return hibaval(hiba, QStringLiteral("A tétel időközben törölve lett, a kölcsönzés nem lett rögzítve."));
        }
        const QString nev = tetelNeve(sor->azon, sor->nev);
        if (data::igen(sor->kint) || sor->kolcsid != m_kolcsid)
            m_elvesztett = true;
        if (data::igen(sor->kint))
            return hibaval(hiba, QStringLiteral("Ez a tétel már kölcsönözve lett: %1\nA kölcsönzés nem lett rögzítve.")
                                   .arg(nev));
        if (sor->kolcsid == 0)
            return hibaval(hiba, QStringLiteral("Ez a tétel időközben kikerült a kölcsönzésből: %1\n"
                                              "A kölcsönzés nem lett rögzítve.")
                                   .arg(nev));
        if (sor->kolcsid != m_kolcsid)
            return hibaval(hiba, QStringLiteral("Ez a tétel időközben egy másik kölcsönzésbe került: %1\n"
                                              "A kölcsönzés nem lett rögzítve.")
                                   .arg(nev));
        // One read per price category: the prices hold inside the write.
        const int arkat = sor->arkat;
        auto talalt = arak.constFind(arkat);
        if (talalt == arak.cend()) {
            double ar = 0;
            if (!tetelAr(m_fiztip, arkat, &ar, nullptr, hiba, m_db))
                return false;
            talalt = arak.insert(arkat, ar);
        }
        const double ar = *talalt;
        const int kolcsonozve = sor->kolcsonozve + 1;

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
        if (foglalasok.contains(v) && !kiadasTeljesitTx(m_db, v, m_ugyfel, most, hiba))
            return false;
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
