#include "maint/Visszaallitas.h"

#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/PgEngine.h"
#include "data/SemaOsszevetes.h"
#include "maint/Verziovaltas.h"
#include "seged/Ora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

const QString kCrLf = QStringLiteral("\r\n");

QString natv(const QString& fajl) { return QDir::toNativeSeparators(fajl); }

const QString kNev = QStringLiteral("Kazetor_Upd_visszaallitas");

struct Ellenorzes {
    QString hiba;         // what is wrong with the database; empty when nothing
    bool korabbi = false; // a sound database of the older structure
};

// The archive's database, open on the connection `kNev`: sound, and a
// database of this program as the schema describes it (the older structure
// the version upgrade completes included), with nothing of its own that runs.
Ellenorzes ellenoriz()
{
    Ellenorzes r;
    const QSqlDatabase d = QSqlDatabase::database(kNev, false);
    const data::Engine& e = data::Engine::of(d);
    QStringList gondok;
    data::SemaElteres elteres;
    // A check that cannot even run leaves its error as the reason.
    if (!e.readCatalog(d, &r.hiba) || !e.checkIntegrity(d, &gondok, &r.hiba))
        return r;
    if (!gondok.isEmpty())
        r.hiba = gondokSzovege(gondok);
    else if (data::semaOsszevet(d, &elteres, &r.hiba, Verziovaltas::potoltMezok()) && !elteres.rendben())
        r.hiba = elteres.sorok().join(kCrLf);
    r.korabbi = !elteres.korabbiMezok.isEmpty();
    return r;
}

// The same for the SQLite file `fajl`.
Ellenorzes fajlEllenoriz(const QString& fajl)
{
    Ellenorzes r;
    // Opened for writing: the unpacked copy is the program's alone, and an
    // archive from before the present name order gets its name indexes
    // rebuilt in it here, before they are checked.
    if (data::fajlMegnyit(fajl, &r.hiba, kNev))
        r = ellenoriz();
    data::bezar(kNev);
    return r;
}

const QString kSerult = QStringLiteral("Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:");
const QString kKorabbi = QStringLiteral("Az adatbázis a korábbi változat szerkezetét őrzi: futtassa a "
                                        "\"Verzióváltás\" parancsot.");

// The message of an unpacking that failed; empty when it did not.
QString kibontasHiba(data::KibontEredmeny e, const QString& archiv, const QString& tag, const QString& hely,
                     const QString& szoveg)
{
    switch (e) {
    case data::KibontEredmeny::Kesz: return {};
    case data::KibontEredmeny::NemZip:
        return QStringLiteral("Az állomány nem olvasható ZIP archívum:") + kCrLf + natv(archiv) + kCrLf + szoveg;
    case data::KibontEredmeny::NincsTag:
        return QStringLiteral("Az archívumban nincs Kazetor adatbázis (") + tag + QStringLiteral("):") + kCrLf
               + natv(archiv);
    case data::KibontEredmeny::NincsHely:
        return QStringLiteral("Nincs elég szabad hely az archívum kibontásához:") + kCrLf + natv(hely) + kCrLf
               + szoveg;
    case data::KibontEredmeny::Hiba: break;
    }
    return QStringLiteral("Az archívum sérült, az adatbázis nem bontható ki:") + kCrLf + natv(archiv) + kCrLf
           + szoveg;
}

// The room left on the disk of `mappa`; negative when it cannot be told.
qint64 szabadHely(const QString& mappa)
{
    const QStorageInfo s(mappa);
    return s.isValid() ? s.bytesAvailable() : -1;
}

// The restored file `fd` gets the mode, group (and for the administrator,
// the owner) of the database it replaces, `fajl`, so that every user of a
// shared data folder keeps access; without one, what a new file gets.
bool jogokAtvetele(int fd, const QString& fajl, QString* hiba)
{
    struct stat regi {};
    if (::stat(QFile::encodeName(fajl).constData(), &regi) != 0) {
        const mode_t maszk = ::umask(0);
        ::umask(maszk);
        if (::fchmod(fd, 0666 & ~maszk) == 0)
            return true;
    } else if (::fchown(fd, ::geteuid() == 0 ? regi.st_uid : uid_t(-1), regi.st_gid) == 0
               && ::fchmod(fd, regi.st_mode & 07777) == 0) {
        return true;
    }
    *hiba = QString::fromLocal8Bit(std::strerror(errno));
    return false;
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
    // What a restore broken off before (the machine stopped, say) left
    // unpacked goes now: no program has the folder's database meanwhile.
    const QString minta = data::kFajlNev + QStringLiteral(".visszaallitas.");
    for (const QString& maradek : QDir(m_mappa).entryList({minta + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(QDir(m_mappa).filePath(maradek));

    v.lepesSzam(3);
    v.lepes();
    v.allapot(QStringLiteral("Kibontás: ") + QFileInfo(m_archiv).fileName());
    // Unpacked beside the database, so that putting it in place is one rename
    // on the same disk; removed on every path that does not get that far.
    QTemporaryFile uj(QDir(m_mappa).filePath(minta + QStringLiteral("XXXXXX")));
    if (!uj.open())
        return hiba(QStringLiteral("Az ideiglenes fájl nem hozható létre:") + kCrLf + uj.errorString());
    QString szoveg;
    const data::KibontEredmeny kibontva =
        data::zipTagKibont(m_archiv, data::kFajlNev, &uj, &szoveg, szabadHely(m_mappa));
    if (kibontva != data::KibontEredmeny::Kesz)
        return hiba(kibontasHiba(kibontva, m_archiv, data::kFajlNev, m_mappa, szoveg));
    if (!uj.flush())
        return hiba(QStringLiteral("Az ideiglenes fájl nem írható:") + kCrLf + uj.errorString());

    v.lepes();
    v.allapot(QStringLiteral("Ellenőrzés"));
    const Ellenorzes ell = fajlEllenoriz(uj.fileName());
    if (!ell.hiba.isEmpty())
        return hiba(kSerult + kCrLf + natv(m_archiv) + kCrLf + ell.hiba);
    if (!jogokAtvetele(uj.handle(), fajl, &szoveg))
        return hiba(QStringLiteral("A visszaállított adatbázis nem kaphatja meg a mostani fájl jogait és "
                                   "csoportját:")
                    + kCrLf + natv(fajl) + kCrLf + szoveg);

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
    if (ell.korabbi)
        uzenet += kCrLf + kKorabbi;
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
    // Unpacked among the temporary files, removed on every path.
    QTemporaryFile dump;
    if (!dump.open())
        return hiba(QStringLiteral("Az ideiglenes fájl nem hozható létre:") + kCrLf + dump.errorString());
    QString szoveg;
    const QString tmpMappa = QFileInfo(dump.fileName()).absolutePath();
    const data::KibontEredmeny kibontva =
        data::zipTagKibont(m_archiv, pg.backupName(), &dump, &szoveg, szabadHely(tmpMappa));
    if (kibontva != data::KibontEredmeny::Kesz)
        return hiba(kibontasHiba(kibontva, m_archiv, pg.backupName(), tmpMappa, szoveg));
    if (!dump.flush())
        return hiba(QStringLiteral("Az ideiglenes fájl nem írható:") + kCrLf + dump.errorString());

    // Restored beside the database in use, which stays untouched until the
    // restored one proved whole.
    v.lepes();
    v.allapot(QStringLiteral("Ellenőrzés"));
    const QString belyeg = seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    data::Kapcsolat uj = k;
    uj.adatbazis = k.adatbazis.left(40) + QStringLiteral("_uj_") + belyeg;
    if (!pg.createEmpty(uj, kNev, &szoveg))
        return hiba(QStringLiteral("Az adatbázis nem hozható létre:") + kCrLf + uj.leiras() + kCrLf + szoveg);
    data::bezar(kNev);
    auto elvet = [&](const QString& szoveg) {
        data::bezar(kNev);
        pg.discard(uj);
        return hiba(szoveg);
    };
    if (!pg.restore(uj, dump.fileName(), &szoveg))
        return elvet(kSerult + kCrLf + natv(m_archiv) + kCrLf + szoveg);
    if (!data::megnyit(uj, &szoveg, kNev))
        return elvet(szoveg);
    const Ellenorzes ell = ellenoriz();
    data::bezar(kNev);
    if (!ell.hiba.isEmpty())
        return elvet(kSerult + kCrLf + natv(m_archiv) + kCrLf + ell.hiba);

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
                                    + QStringLiteral("Az előző adatbázis a kiszolgálón:") + kCrLf + r.elozo
                                    + (ell.korabbi ? kCrLf + kKorabbi : QString()));
    return r;
}

} // namespace kz::maint
