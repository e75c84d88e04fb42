#include "maint/Karbantartas.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"

#include <QDir>
#include <QFileInfo>

namespace kz::maint {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString tablaFajl(const data::Table& t) { return t.name + QStringLiteral(".DB"); }

QString gondokSzovege(const QStringList& gondok)
{
    // Enough to tell what is damaged, few enough for the box to fit a screen.
    constexpr int kLegfeljebb = 10;
    QStringList sorok;
    for (const QString& g : gondok)
        for (const QString& sor : g.split(QLatin1Char('\n')))
            if (!sor.trimmed().isEmpty())
                sorok << sor.trimmed();
    QString s = sorok.mid(0, kLegfeljebb).join(kCrLf);
    if (sorok.size() > kLegfeljebb)
        s += kCrLf + QStringLiteral("… és még %1 sor").arg(sorok.size() - kLegfeljebb);
    return s;
}

KizarolagosAdatbazis::~KizarolagosAdatbazis() { bezar(); }

void KizarolagosAdatbazis::bezar()
{
    m_db = QSqlDatabase();
    data::bezar(kKapcsolat);
}

bool KizarolagosAdatbazis::megnyit(const data::Kapcsolat& k, const QString& hasznalatban, const Visszajelzes& v)
{
    bezar();
    auto hiba = [&v](const QString& szoveg) {
        v.uzenet(seged::UzenetTipus::Hiba, szoveg);
        return false;
    };
    const data::Engine& e = data::Engine::of(k);
    // A database kept in the data folder is looked for there before it is
    // opened: a folder without it may hold old data to take over.
    if (e.inFolder()) {
        if (k.mappa.isEmpty() || !QFileInfo(k.mappa).isDir())
            return hiba(QStringLiteral("Nem létező adatbázis mappa."));
        if (!e.exists(k))
            return hiba(QStringLiteral("A mappában nincs Kazetor adatbázis:") + kCrLf + k.leiras() + kCrLf
                        + QStringLiteral("Régi (Paradox) adatokat a \"Paradox adatok átvétele\" gomb vesz át."));
    }
    QString szoveg;
    if (!data::megnyit(k, &szoveg, kKapcsolat, data::Zar::Kizarolagos))
        return hiba(data::hasznalatban(k) ? hasznalatban + k.leiras() : szoveg);
    QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
    // A program reaching a file through SQLite alone holds no file lock; the
    // engine's own lock keeps it out for the whole run.
    bool foglalt = false;
    const bool ok = e.lockExclusively(d, 1000, &foglalt, &szoveg) && e.readCatalog(d, &szoveg);
    if (!ok) {
        d = QSqlDatabase();
        data::bezar(kKapcsolat);
        if (foglalt)
            return hiba(hasznalatban + k.leiras());
        // A file that is no database fails here rather than when opened.
        return hiba(e.inFolder() ? QStringLiteral("Az adatbázis fájl sérült, vagy nem Kazetor adatbázis:") + kCrLf
                                       + k.leiras() + kCrLf + szoveg
                                 : szoveg);
    }
    m_db = d;
    return true;
}

} // namespace kz::maint
