#include "web/Olvaso.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"

#include <QMutex>

namespace kz::web {

Olvaso::Olvaso(const data::Kapcsolat& k, const QString& nev, int tetlenMs, QObject* parent)
    : QObject(parent)
    , m_kapcsolat(k)
    , m_nev(nev)
{
    // A child, so the timer goes with the reader to the thread it serves.
    m_tetlen.setParent(this);
    m_tetlen.setSingleShot(true);
    m_tetlen.setInterval(tetlenMs);
    connect(&m_tetlen, &QTimer::timeout, this, &Olvaso::bezar);
}

Olvaso::~Olvaso() { bezar(); }

Katalogus* Olvaso::kezd(QString* hiba)
{
    m_tetlen.stop();
    if (m_katalogus) {
        const QSqlDatabase d = QSqlDatabase::database(m_nev, false);
        if (d.isOpen() && !data::Engine::of(d).connectionLost(d))
            return m_katalogus.get();
        bezar();
    }
    {
        // The server's readers open one at a time: opening touches the
        // engine's bookkeeping of connections, and is rare.
        static QMutex nyitas;
        QMutexLocker z(&nyitas);
        if (!data::olvasasraMegnyit(m_kapcsolat, hiba, m_nev))
            return nullptr;
    }
    m_katalogus = std::make_unique<Katalogus>(QSqlDatabase::database(m_nev, false));
    return m_katalogus.get();
}

void Olvaso::vege(bool rendben)
{
    if (!rendben)
        bezar();
    else if (m_katalogus)
        m_tetlen.start();
}

void Olvaso::bezar()
{
    m_tetlen.stop();
    m_katalogus.reset(); // its statements go before the connection
    data::bezar(m_nev);
}

} // namespace kz::web
