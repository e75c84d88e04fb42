#include "maint/Visszaallitas.h"

#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/PgEngine.h"
#include "data/Schema.h"
#include "seged/Ora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

const QString kCrLf = QStringLiteral("\r\n");

QString natv(const QString& fajl) { return QDir::toNativeSeparators(fajl); }

// Empty when `fajl` is a sound database with every table of the program;
// otherwise what is wrong with it.
QString ellenoriz(const QString& fajl)
{
    const QString nev = QStringLiteral("Kazetor_Upd_visszaallitas");
    QString hiba;
    {
        QStringList gondok;
        // Opened for writing: the unpacked copy is the program's alone, and
        // an archive from before the present name order gets its name
        // indexes rebuilt in it here, before they are checked.
        if (!data::fajlMegnyit(fajl, &hiba, nev)) {
            ; // its error says why
        } else if (QSqlDatabase d = QSqlDatabase::database(nev, false);
                   data::Engine::of(d).readCatalog(d, &hiba)) {
            const data::Engine& e = data::Engine::of(d);
            QStringList hianyzik;
            for (const data::Table& t : data::schema())
                if (e.columnNames(d, t.name).isEmpty())
                    hianyzik << t.name;
            if (!hianyzik.isEmpty())
                hiba = QStringLiteral("Hiányzó táblák: ") + hianyzik.join(QStringLiteral(", "));
            else if (!e.checkIntegrity(d, &gondok, &hiba))
                ; // the check could not even run: its error says why
            else if (!gondok.isEmpty())
                hiba = gondok.mid(0, 10).join(kCrLf);
        }
    }
    data::bezar(nev);
    return hiba;
}

} // namespace

Visszaallitas::Eredmeny Visszaallitas::futtat(const Visszajelzes& v) const
{
    if (m_kapcsolat.pg())
        return kiszolgalon(v);
    Eredmeny r;
    auto hiba = [&](const QString& szoveg) {
        v.uzenet(UzenetTipus::Hiba, szoveg);
        return r;
    };
    if (m_mappa.isEmpty() || !QFileInfo(m_mappa).isDir())
        return hiba(QStringLiteral("Nem létező adatbázis mappa."));
    const QString fajl = data::adatbazisFajl(m_mappa);
    const QString hasznalatban =
        QStringLiteral("Az adatbázist egy program használja, a visszaállítás nem lehetséges. "
                       "Zárja be a Kazetor programot minden számítógépen:")
        + kCrLf + natv(fajl);
    // Refused early, before the archive is unpacked; asked again at the end.
    if (data::hasznalatban(m_mappa))
        return hiba(hasznalatban);

    v.lepesSzam(3);
    v.lepes();
    v.allapot(QStringLiteral("Kibontás: ") + QFileInfo(m_archiv).fileName());
    // Unpacked beside the database, so that putting it in place is one rename
    // on the same disk; removed on every path that does not get that far.
    QTemporaryFile uj(QDir(m_mappa).filePath(data::kFajlNev + QStringLiteral(".visszaallitas.XXXXXX")));
    if (!uj.open())
        return hiba(QStringLiteral("Az ideiglenes fájl nem hozható létre:") + kCrLf + uj.errorString());
    QString szoveg;
    switch (data::zipTagKibont(m_archiv, data::kFajlNev, &uj, &szoveg)) {
    case data::KibontEredmeny::Kesz: break;
    case data::KibontEredmeny::NemZip:
        return hiba(QStringLiteral("Az állomány nem olvasható ZIP archívum:") + kCrLf + natv(m_archiv) + kCrLf
                    + szoveg);
    case data::KibontEredmeny::NincsTag:
        return hiba(QStringLiteral("Az archívumban nincs Kazetor adatbázis (") + data::kFajlNev
                    + QStringLiteral("):") + kCrLf + natv(m_archiv));
    case data::KibontEredmeny::Hiba:
        return hiba(QStringLiteral("Az archívum sérült, az adatbázis nem bontható ki:") + kCrLf + natv(m_archiv)
                    + kCrLf + szoveg);
    }
    if (!uj.flush())
        return hiba(QStringLiteral("Az ideiglenes fájl nem írható:") + kCrLf + uj.errorString());

    v.lepes();
    v.allapot(QStringLiteral("Ellenőrzés"));
    szoveg = ellenoriz(uj.fileName());
    if (!szoveg.isEmpty())
        return hiba(QStringLiteral("Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:") + kCrLf
                    + natv(m_archiv) + kCrLf + szoveg);

    v.lepes();
    v.allapot(QStringLiteral("Visszaállítás"));
    // The current database, held for the tool while it is copied, so that no
    // program writes into it meanwhile and none can open it before the rename.
    if (QFileInfo::exists(fajl)) {
        if (!data::megnyit(m_mappa, &szoveg, kKapcsolat, data::Zar::Kizarolagos))
            return hiba(data::hasznalatban(m_mappa) ? hasznalatban : szoveg);
        QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
        // A program reaching the file through SQLite alone holds no file
        // lock; the engine's lock finds it. A damaged file cannot be locked
        // that way, and it is just what a restore replaces.
        bool foglalt = false;
        const bool zarva = data::Engine::of(d).lockExclusively(d, 1000, &foglalt, &szoveg);
        if (!zarva && foglalt) {
            d = QSqlDatabase();
            data::bezar(kKapcsolat);
            return hiba(hasznalatban);
        }
        r.elozo = QDir(m_mappa).filePath(QStringLiteral("kazetor_")
                                         + seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss"))
                                         + QStringLiteral(".db"));
        // Copied through the connection, so that what a program that broke
        // off left committed in the write-ahead log is in the copy too; a
        // file the engine cannot read is copied as it lies.
        QString ok;
        bool mentve = zarva && data::Engine::of(d).backup(d, r.elozo, &ok);
        if (!mentve) {
            QFile::remove(r.elozo);
            mentve = QFile::copy(fajl, r.elozo);
        }
        d = QSqlDatabase();
        if (!mentve) {
            if (ok.isEmpty())
                ok = QStringLiteral("A fájl nem másolható.");
            data::bezar(kKapcsolat);
            r.elozo.clear();
            return hiba(QStringLiteral("Az előző adatbázis nem menthető:") + kCrLf + natv(fajl) + kCrLf + ok);
        }
    }
    data::bezar(kKapcsolat);
    // A journal left by a broken write belongs to the replaced database: the
    // restored one must not be rolled back with it.
    for (const char* vege : {"-journal", "-wal", "-shm"})
        QFile::remove(fajl + QLatin1String(vege));
    uj.close();
    if (std::rename(QFile::encodeName(uj.fileName()).constData(), QFile::encodeName(fajl).constData()) != 0) {
        const QString ok = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(r.elozo);
        r.elozo.clear();
        return hiba(QStringLiteral("Az adatbázis nem cserélhető:") + kCrLf + natv(fajl) + kCrLf + ok);
    }
    uj.setAutoRemove(false);
    r.kesz = true;
    QString uzenet = QStringLiteral("Az adatbázis visszaállítása kész.");
    if (!r.elozo.isEmpty())
        uzenet += kCrLf + QStringLiteral("Az előző adatbázis másolata:") + kCrLf + natv(r.elozo);
    v.uzenet(UzenetTipus::Info, uzenet);
    return r;
}

Visszaallitas::Eredmeny Visszaallitas::kiszolgalon(const Visszajelzes& v) const
{
    Eredmeny r;
    auto hiba = [&](const QString& szoveg) {
        v.uzenet(UzenetTipus::Hiba, szoveg);
        return r;
    };
    const auto& pg = static_cast<const data::PgEngine&>(data::Engine::of(data::Motor::PostgreSQL));
    const data::Kapcsolat& k = m_kapcsolat;
    const QString hasznalatban =
        QStringLiteral("Az adatbázist egy program használja, a visszaállítás nem lehetséges. "
                       "Zárja be a Kazetor programot minden számítógépen:")
        + kCrLf + k.leiras();
    if (data::hasznalatban(k))
        return hiba(hasznalatban);

    v.lepesSzam(3);
    v.lepes();
    v.allapot(QStringLiteral("Kibontás: ") + QFileInfo(m_archiv).fileName());
    QTemporaryFile dump;
    if (!dump.open())
        return hiba(QStringLiteral("Az ideiglenes fájl nem hozható létre:") + kCrLf + dump.errorString());
    QString szoveg;
    switch (data::zipTagKibont(m_archiv, pg.backupName(), &dump, &szoveg)) {
    case data::KibontEredmeny::Kesz: break;
    case data::KibontEredmeny::NemZip:
        return hiba(QStringLiteral("Az állomány nem olvasható ZIP archívum:") + kCrLf + natv(m_archiv) + kCrLf
                    + szoveg);
    case data::KibontEredmeny::NincsTag:
        return hiba(QStringLiteral("Az archívumban nincs Kazetor adatbázis (") + pg.backupName()
                    + QStringLiteral("):") + kCrLf + natv(m_archiv));
    case data::KibontEredmeny::Hiba:
        return hiba(QStringLiteral("Az archívum sérült, az adatbázis nem bontható ki:") + kCrLf + natv(m_archiv)
                    + kCrLf + szoveg);
    }
    if (!dump.flush())
        return hiba(QStringLiteral("Az ideiglenes fájl nem írható:") + kCrLf + dump.errorString());

    // Restored beside the database in use, which stays untouched until the
    // restored one proved whole.
    v.lepes();
    v.allapot(QStringLiteral("Ellenőrzés"));
    const QString belyeg = seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    data::Kapcsolat uj = k;
    uj.adatbazis = k.adatbazis.left(40) + QStringLiteral("_uj_") + belyeg;
    const QString nev = QStringLiteral("Kazetor_Upd_visszaallitas");
    if (!pg.createEmpty(uj, nev, &szoveg))
        return hiba(QStringLiteral("Az adatbázis nem hozható létre:") + kCrLf + uj.leiras() + kCrLf + szoveg);
    data::bezar(nev);
    auto elvet = [&](const QString& szoveg) {
        data::bezar(nev);
        pg.discard(uj);
        return hiba(szoveg);
    };
    if (!pg.restore(uj, dump.fileName(), &szoveg))
        return elvet(QStringLiteral("Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:") + kCrLf
                     + natv(m_archiv) + kCrLf + szoveg);
    if (!data::megnyit(uj, &szoveg, nev))
        return elvet(szoveg);
    {
        QSqlDatabase d = QSqlDatabase::database(nev, false);
        QStringList hianyzik, gondok;
        for (const data::Table& t : data::schema())
            if (pg.columnNames(d, t.name).isEmpty())
                hianyzik << t.name;
        if (!hianyzik.isEmpty())
            szoveg = QStringLiteral("Hiányzó táblák: ") + hianyzik.join(QStringLiteral(", "));
        else if (pg.checkIntegrity(d, &gondok, &szoveg) && !gondok.isEmpty())
            szoveg = gondok.mid(0, 10).join(kCrLf);
        else if (gondok.isEmpty())
            szoveg.clear();
    }
    data::bezar(nev);
    if (!szoveg.isEmpty())
        return elvet(QStringLiteral("Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:") + kCrLf
                     + natv(m_archiv) + kCrLf + szoveg);

    // Two renames: the database in use steps aside under a dated name, the
    // restored one takes its name; a failed second rename is undone.
    v.lepes();
    v.allapot(QStringLiteral("Visszaállítás"));
    if (data::hasznalatban(k))
        return elvet(hasznalatban);
    r.elozo = k.adatbazis.left(44) + QStringLiteral("_") + belyeg;
    if (!pg.renameDatabase(k, k.adatbazis, r.elozo, &szoveg)) {
        r.elozo.clear();
        return elvet(QStringLiteral("Az adatbázis nem cserélhető:") + kCrLf + k.leiras() + kCrLf + szoveg);
    }
    if (!pg.renameDatabase(k, uj.adatbazis, k.adatbazis, &szoveg)) {
        QString vissza;
        pg.renameDatabase(k, r.elozo, k.adatbazis, &vissza);
        r.elozo.clear();
        return elvet(QStringLiteral("Az adatbázis nem cserélhető:") + kCrLf + k.leiras() + kCrLf + szoveg);
    }
    r.kesz = true;
    v.uzenet(UzenetTipus::Info, QStringLiteral("Az adatbázis visszaállítása kész.") + kCrLf
                                    + QStringLiteral("Az előző adatbázis a kiszolgálón:") + kCrLf + r.elozo);
    return r;
}

} // namespace kz::maint
