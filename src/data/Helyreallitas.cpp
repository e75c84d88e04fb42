/*
 * Tracks by connection name whether a connection is lost, and reopens it when it is next needed.
 * kapcsolatRendben() notices the loss, spaces out the attempts and announces success through
 * jelez(). hibaSzoveg() reads the same state to word a failure.
 */
#include "data/Helyreallitas.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMetaObject>

namespace kz::data {

namespace {

// A lost server is tried again at most this often: one command makes many
// statements, and each must not wait for a connection attempt.
constexpr int kUjraProbaMs = 1000;

struct Allapot {
    bool elveszett = false;
    bool irasban = false;
    QElapsedTimer utolsoProba;
};

QHash<QString, Allapot>& allapotok()
{
    // There is no lock here, so all use must stay on one thread.
    static QHash<QString, Allapot> h;
    return h;
}

} // namespace

Helyreallitas& Helyreallitas::egy()
{
    static Helyreallitas h;
    return h;
}

void Helyreallitas::jelez(const QString& nev, const QString& megjegyzes)
{
    QMetaObject::invokeMethod(
        this, [this, nev, megjegyzes] { emit helyreallt(nev, megjegyzes); }, Qt::QueuedConnection);
}

bool kapcsolatElveszett(const QSqlDatabase& d)
{
    const auto it = allapotok().constFind(d.connectionName());
    return it != allapotok().constEnd() && it->elveszett;
}

void irasbanJelol(const QSqlDatabase& d, bool irasban) { allapotok()[d.connectionName()].irasban = irasban; }

bool irasbanVan(const QSqlDatabase& d)
{
    const auto it = allapotok().constFind(d.connectionName());
    return it != allapotok().constEnd() && it->irasban;
}

bool kapcsolatRendben(QSqlDatabase& d, QString* hiba, bool jelezze)
{
    if (!d.isValid())
        return true;
    const Engine& e = Engine::of(d);
    Allapot& a = allapotok()[d.connectionName()];
    if (!a.elveszett) {
        if (!e.connectionLost(d))
            return true;
        // elveszett stays false here, so while irasban is set, further calls on the dead line are
        // refused again instead of reopening it.
        if (a.irasban) {
            if (hiba)
                *hiba = kMegszakadt;
            return false;
        }
        a.elveszett = true;
        // An invalid timer lets the first attempt run at once.
        a.utolsoProba.invalidate();
    }
    if (a.utolsoProba.isValid() && a.utolsoProba.elapsed() < kUjraProbaMs) {
        if (hiba)
            *hiba = kElerhetetlen;
        return false;
    }
    // Timed from the start of the attempt: after a quick failure, a call 400 ms later is refused,
    // one 1000 ms later tries again.
    a.utolsoProba.start();
    QString err;
    if (!e.reopen(d, &err)) {
        if (hiba)
            *hiba = kElerhetetlen;
        return false;
    }
    a.elveszett = false;
    if (jelezze)
        Helyreallitas::egy().jelez(d.connectionName(), QString());
    return true;
}

QString hibaSzoveg(const QSqlError& e, const QSqlDatabase& d)
{
    const Engine& en = Engine::of(d);
    // A loss already recorded means the server is still away; one first seen below is taken to
    // have cut off this very statement.
    if (kapcsolatElveszett(d))
        return kElerhetetlen;
    if (en.lostConnectionError(e) || en.connectionLost(d))
        return kMegszakadt;
    const QString s = en.message(e).trimmed();
    if (!s.isEmpty())
        return s;
    if (!d.isOpen())
        return QStringLiteral("Az adatbázis nincs megnyitva.");
    return QStringLiteral("Az adatbázis-kezelő nem adott meg okot.");
}

QString hibaSzoveg(const QSqlError& e) { return hibaSzoveg(e, QSqlDatabase::database(kKapcsolat, false)); }

} // namespace kz::data
