/*
 * Runs queued queries one at a time on a worker thread. ker() queues a request and starts the
 * thread on first use; fut() takes it, queries with m_zar released, stores the answer and emits
 * kesz(), after which atvesz() collects it. m_zar guards the queue, the answers and the flags;
 * m_van wakes the worker, m_ures those waiting in bevar().
 */
#include "data/HatterSzamlalo.h"

#include "data/Adatbazis.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace kz::data {

namespace {

bool azonos(const Kapcsolat& a, const Kapcsolat& b)
{
    return a.motor == b.motor && a.mappa == b.mappa && a.leiras() == b.leiras() && a.adatbazis == b.adatbazis;
}

} // namespace

HatterSzamlalo::HatterSzamlalo(QObject* parent) : QObject(parent)
{
    static QAtomicInt sorszam;
    // Each object gets its own connection name; fetchAndAddRelaxed() returns the old count, so the
    // first is 1.
    m_nev = QStringLiteral("Kazetor_szamlalo_%1").arg(sorszam.fetchAndAddRelaxed(1) + 1);
}

HatterSzamlalo::~HatterSzamlalo()
{
    if (!m_szal)
        return;
    {
        // Released before the wait below, since fut() needs the lock to finish; a query already
        // running is not cut short.
        QMutexLocker z(&m_zar);
        m_vege = true;
        m_varo.clear();
        m_van.wakeAll();
    }
    m_szal->wait();
    delete m_szal;
}

void HatterSzamlalo::ker(const Kapcsolat& k, const Keres& r)
{
    QMutexLocker z(&m_zar);
    m_kapcsolat = k;
    // Only waiting requests are replaced; one already taken by fut() still gives its answer.
    m_varo.removeIf([&](const Keres& v) { return v.fajta == r.fajta; });
    m_varo.append(r);
    if (!m_szal) {
        m_szal = QThread::create([this] { fut(); });
        m_szal->start(QThread::LowPriority);
    }
    m_van.wakeAll();
}

void HatterSzamlalo::elvet()
{
    QMutexLocker z(&m_zar);
    m_varo.clear();
}

void HatterSzamlalo::bevar()
{
    QMutexLocker z(&m_zar);
    // A request being run has left m_varo, so m_fut must be checked too.
    while (m_fut || !m_varo.isEmpty())
        m_ures.wait(&m_zar);
}

QList<HatterSzamlalo::Valasz> HatterSzamlalo::atvesz()
{
    QMutexLocker z(&m_zar);
    return std::exchange(m_valaszok, {});
}

void HatterSzamlalo::fut()
{
    bool nyitva = false;
    Kapcsolat nyitott;
    QMutexLocker z(&m_zar);
    for (;;) {
        if (m_varo.isEmpty() && !m_vege) {
            if (nyitva) {
                z.unlock();
                bezar(m_nev);
                z.relock();
                nyitva = false;
                // ker() may have queued work while the lock was off, so the queue is looked at
                // again before sleeping.
                continue;
            }
            m_ures.wakeAll();
            m_van.wait(&m_zar);
            continue;
        }
        if (m_vege)
            break;
        const Keres r = m_varo.takeFirst();
        const Kapcsolat k = m_kapcsolat;
        m_fut = true;
        z.unlock();
        Valasz v{r.fajta, r.jel, false, 0, {}, {}};
        if (nyitva && !azonos(nyitott, k)) {
            bezar(m_nev);
            nyitva = false;
        }
        if (!nyitva) {
            nyitva = megnyit(k, &v.hiba, m_nev);
            nyitott = k;
        }
        if (nyitva) {
            QSqlQuery q(QSqlDatabase::database(m_nev, false));
            q.setForwardOnly(true);
            bool ok = q.prepare(r.sql);
            for (int i = 0; ok && i < r.ertekek.size(); ++i)
                q.bindValue(i, r.ertekek.at(i));
            if (ok && q.exec()) {
                while (q.next()) {
                    QVariantList sor;
                    for (int i = 0; i < q.record().count(); ++i)
                        sor << q.value(i);
                    v.sorok << sor;
                }
                // next() returns false at the end and on failure alike; lastError() tells them
                // apart.
                v.ok = q.lastError().type() == QSqlError::NoError;
                if (v.ok && !v.sorok.isEmpty())
                    v.ertek = v.sorok.first().value(0).toLongLong();
                else if (!v.ok)
                    v.hiba = q.lastError().text();
            } else {
                v.hiba = q.lastError().text();
            }
        }
        z.relock();
        m_valaszok.append(v);
        m_fut = false;
        z.unlock();
        // Emitted unlocked, so a directly connected slot can call atvesz() without deadlock.
        emit kesz();
        z.relock();
    }
    m_ures.wakeAll();
    z.unlock();
    if (nyitva)
        bezar(m_nev);
}

} // namespace kz::data
