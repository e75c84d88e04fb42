#include "data/Valtozasok.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Helyreallitas.h"

#include <QMetaMethod>
#include <QSqlQuery>

namespace kz::data {

Valtozasok& Valtozasok::egy()
{
    static Valtozasok v;
    return v;
}

Valtozasok::Valtozasok()
{
    m_ido.setInterval(kIdokozMs);
    connect(&m_ido, &QTimer::timeout, this, &Valtozasok::nez);
}

void Valtozasok::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Valtozasok::valtozott) && !m_ido.isActive()) {
        m_ido.start();
        // Listening starts now, not a second later: what is committed after
        // a window read its rows is heard.
        figyelokIgazit();
    }
}

void Valtozasok::figyelokIgazit()
{
    QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
    if (!d.isValid() || !d.isOpen() || kapcsolatElveszett(d) || irasbanVan(d))
        return;
    const Engine& e = Engine::of(d);
    if (!m_figyelo || m_engine != &e) {
        m_figyelo = e.watch();
        m_engine = &e;
        connect(m_figyelo.get(), &ValtozasFigyelo::valtozott, this, [this] { m_fuggo = true; });
    }
    m_figyelo->nez(d);
}

void Valtozasok::kapcsolatNyilt()
{
    if (m_ido.isActive())
        figyelokIgazit();
}

void Valtozasok::nez()
{
    // Nobody listens any more: no look at the database. (Asked here, not
    // when a listener goes: a window being destroyed holds Qt's lock.)
    if (!isSignalConnected(QMetaMethod::fromSignal(&Valtozasok::valtozott))) {
        m_ido.stop();
        return;
    }
    figyelokIgazit();
    // Not said in the middle of a write (a dialog's event loop may run
    // while one is open): the next look says it.
    const QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
    if (!m_fuggo || (d.isValid() && irasbanVan(d)))
        return;
    m_fuggo = false;
    emit valtozott();
}

void valtozasJelez(QSqlDatabase& db)
{
    const QString s = Engine::of(db).changeNotice();
    if (s.isEmpty() || !db.isOpen())
        return;
    // The change is written already; a notice lost with the connection
    // leaves the other counters to their next reading.
    QSqlQuery q(db);
    q.exec(s);
}

} // namespace kz::data
