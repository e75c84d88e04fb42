/*
 * Puts the database of a ZIP archive in the place of the one in use. One restoration object of the
 * engine carries the run: the archive is unpacked into its staging file, loaded on a separate
 * connection, checked there, and put in place only after that connection is closed. Each failing
 * step sends one message and returns at once with `kesz` false, so a later step can count on the
 * earlier ones. The same path serves a data folder and a server, with the engine answering for
 * what differs.
 */
#include "maint/Visszaallitas.h"

#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/SemaOsszevetes.h"
#include "maint/Verziovaltas.h"
#include "seged/Ora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStorageInfo>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

const QString kCrLf = QStringLiteral("\r\n");

QString natv(const QString& fajl) { return QDir::toNativeSeparators(fajl); }

// Loading, checking and closing meet through this connection name; being their own, it keeps the
// archive's database apart from the one in use.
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
    // `false` keeps Qt from opening the connection here; load() has done that. The handle is
    // local, so no copy of it is left when futtat() closes the connection by name.
    const QSqlDatabase d = QSqlDatabase::database(kNev, false);
    const data::Engine& e = data::Engine::of(d);
    QStringList gondok;
    data::SemaElteres elteres;
    // A check that cannot even run leaves its error as the reason.
    if (!e.readCatalog(d, &r.hiba) || !e.checkIntegrity(d, &gondok, &r.hiba))
        return r;
    // The schema is compared only once the integrity check found nothing. The names from
    // potoltMezok() let an older structure pass, and the differences become the reason, one on
    // each line. When the comparison itself fails, the text it left in `hiba` stands.
    if (!gondok.isEmpty())
        r.hiba = gondokSzovege(gondok);
    else if (data::semaOsszevet(d, &elteres, &r.hiba, Verziovaltas::potoltMezok()) && !elteres.rendben())
        r.hiba = elteres.sorok().join(kCrLf);
    // Of use only while `hiba` is empty; futtat() reads it after a completed restore.
    r.korabbi = !elteres.korabbiMezok.isEmpty();
    return r;
}

const QString kSerult = QStringLiteral("Az archívum adatbázisa sérült, vagy nem Kazetor adatbázis:");
const QString kKorabbi = QStringLiteral("Az adatbázis a korábbi változat szerkezetét őrzi: futtassa a "
                                        "\"Verzióváltás\" parancsot.");

// The message of an unpacking that failed; empty when it did not.
QString kibontasHiba(data::KibontEredmeny e, const QString& archiv, const QString& tag, const QString& hely,
                     const QString& szoveg)
{
    // Without a default branch the compiler can warn when a new value has no case. `Hiba` leaves
    // the switch for the general text below it.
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

} // namespace

Visszaallitas::Eredmeny Visszaallitas::futtat(const Visszajelzes& v) const
{
    Eredmeny r;
    // Hands back `r` as it stands, with `kesz` still false, so a refusal is a single return
    // statement.
    auto hiba = [&](const QString& szoveg) {
        v.uzenet(UzenetTipus::Hiba, szoveg);
        return r;
    };
    const data::Kapcsolat& k = m_kapcsolat;
    const data::Engine& e = data::Engine::of(k);
    // Only an engine that keeps its database in a folder needs one; a server's database skips this
    // test.
    if (e.inFolder() && (k.mappa.isEmpty() || !QFileInfo(k.mappa).isDir()))
        return hiba(QStringLiteral("Nem létező adatbázis mappa."));
    const QString hasznalatban =
        QStringLiteral("Az adatbázist egy program használja, a visszaállítás nem lehetséges. "
                       "Zárja be a Kazetor programot minden számítógépen:")
        + kCrLf + k.leiras();
    // Refused early, before the archive is unpacked; asked again at the end.
    if (data::hasznalatban(k))
        return hiba(hasznalatban);
    // The time is taken once for the whole run. HH counts 24 hours, so nine seconds past 2:07 in
    // the afternoon ends in 140709.
    const auto visszatoltes = e.restoration(k, seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    using Hiba = data::Engine::Restoration::Failure;
    // Serves the two steps that give a reason code, load() and replace(). The connection is closed
    // first, as a failed load may leave it open.
    auto sikertelen = [&](Hiba ok, const QString& szoveg) {
        data::bezar(kNev);
        switch (ok) {
        case Hiba::NotMade:
            return hiba(QStringLiteral("Az adatbázis nem hozható létre:") + kCrLf + visszatoltes->description() + kCrLf
                        + szoveg);
        case Hiba::Damaged: return hiba(kSerult + kCrLf + natv(m_archiv) + kCrLf + szoveg);
        case Hiba::Permissions:
            return hiba(QStringLiteral("A visszaállított adatbázis nem kaphatja meg a mostani fájl jogait és "
                                       "csoportját:")
                        + kCrLf + k.leiras() + kCrLf + szoveg);
        case Hiba::InUse: return hiba(hasznalatban);
        case Hiba::Previous:
            return hiba(QStringLiteral("Az előző adatbázis nem menthető:") + kCrLf + k.leiras() + kCrLf + szoveg);
        case Hiba::Replace:
            return hiba(QStringLiteral("Az adatbázis nem cserélhető:") + kCrLf + k.leiras() + kCrLf + szoveg);
        case Hiba::Other: break;
        }
        return hiba(szoveg);
    };

    v.lepesSzam(3);
    v.lepes();
    v.allapot(QStringLiteral("Kibontás: ") + QFileInfo(m_archiv).fileName());
    QString szoveg;
    // The file belongs to the restoration object; nothing here deletes it.
    QFile* uj = visszatoltes->staging(&szoveg);
    if (!uj)
        return hiba(QStringLiteral("Az ideiglenes fájl nem hozható létre:") + kCrLf + szoveg);
    // The free room is measured where the staging file really lies, which need not be a data
    // folder: a server's database has none.
    const QString hely = QFileInfo(uj->fileName()).absolutePath();
    const data::KibontEredmeny kibontva = data::zipTagKibont(m_archiv, e.backupName(), uj, &szoveg, szabadHely(hely));
    if (kibontva != data::KibontEredmeny::Kesz)
        return hiba(kibontasHiba(kibontva, m_archiv, e.backupName(), hely, szoveg));
    // Empties Qt's write buffer, so that whoever opens the file by its name finds all of it. A
    // full disk may show only here.
    if (!uj->flush())
        return hiba(QStringLiteral("Az ideiglenes fájl nem írható:") + kCrLf + uj->errorString());

    v.lepes();
    v.allapot(QStringLiteral("Ellenőrzés"));
    // Stays `Other` unless the failing step sets a reason, and the bare error text is then shown.
    Hiba ok = Hiba::Other;
    if (!visszatoltes->load(kNev, &ok, &szoveg))
        return sikertelen(ok, szoveg);
    const Ellenorzes ell = ellenoriz();
    // Closed before the verdict is looked at, so neither the refusal nor the exchange below meets
    // an open connection.
    data::bezar(kNev);
    if (!ell.hiba.isEmpty())
        return hiba(kSerult + kCrLf + natv(m_archiv) + kCrLf + ell.hiba);

    v.lepes();
    v.allapot(QStringLiteral("Visszaállítás"));
    // InUse can still come back here although the early test passed, as a program may have been
    // started during the unpacking.
    if (!visszatoltes->replace(&r.elozo, &ok, &szoveg))
        return sikertelen(ok, szoveg);
    r.kesz = true;
    QString uzenet = QStringLiteral("Az adatbázis visszaállítása kész.");
    if (!r.elozo.isEmpty())
        uzenet += kCrLf + visszatoltes->previousLabel() + kCrLf + natv(r.elozo);
    // An older structure is restored all the same; the upgrade is not run here, the operator is
    // only told to start it.
    if (ell.korabbi)
        uzenet += kCrLf + kKorabbi;
    v.uzenet(UzenetTipus::Info, uzenet);
    return r;
}

} // namespace kz::maint
