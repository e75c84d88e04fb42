#include "data/Archivum.h"

#include "data/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryFile>

#include <zip.h>

#include <limits>

namespace kz::data {

namespace {

QString zipHiba(int kod)
{
    zip_error_t e;
    zip_error_init_with_code(&e, kod);
    const QString s = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

const QString kCrLf = QStringLiteral("\r\n");

// Why an archive cannot be opened: the program's words first when it has
// some for the reason, then libzip's.
QString zipNyitasHiba(int kod)
{
    QString ok;
    switch (kod) {
    case ZIP_ER_EXISTS: ok = QStringLiteral("Az archívumban több fájl is ugyanazon a néven szerepel."); break;
    case ZIP_ER_NOZIP: ok = QStringLiteral("Az állomány nem ZIP archívum."); break;
    case ZIP_ER_INCONS: ok = QStringLiteral("Az archívum szerkezete ellentmondásos, valószínűleg sérült."); break;
    case ZIP_ER_NOENT: ok = QStringLiteral("Az állomány nem található."); break;
    case ZIP_ER_OPEN: ok = QStringLiteral("Az állomány nem nyitható meg."); break;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: ok = QStringLiteral("Az állomány nem olvasható."); break;
    default: break;
    }
    return ok.isEmpty() ? zipHiba(kod) : ok + kCrLf + zipHiba(kod);
}

QString nemLetrehozhato(const QString& cel, const QString& ok)
{
    return QStringLiteral("Az archív állomány nem hozható létre:") + kCrLf + QDir::toNativeSeparators(cel) + kCrLf
           + ok;
}

// Megabytes, the size rounded up and the room down, so that they never
// look alike when one does not fit the other.
qint64 megabajtFel(qint64 bajt) { return (bajt + (1 << 20) - 1) >> 20; }
qint64 megabajtLe(qint64 bajt) { return bajt >> 20; }

} // namespace

ArchivEredmeny zipKeszit(const QList<ZipTag>& tagok, const QString& cel, QString* hiba, const ArchivHaladas& haladas)
{
    // Without ZIP64 neither a member nor the archive may reach 4 GB.
    constexpr qint64 kHatar = 0xFFFFFFFFLL;
    qint64 osszesen = 0;
    for (const ZipTag& t : tagok) {
        const qint64 meret = QFileInfo(t.fajl).size();
        osszesen += meret;
        if (meret >= kHatar || osszesen >= kHatar) {
            if (hiba)
                *hiba = QStringLiteral("A fájl túl nagy a ZIP archívumhoz (4 GB felett): ") + t.nev;
            return ArchivEredmeny::Hiba;
        }
    }
    {
        // Creating (and emptying) the file first tells a bad name from a failed packing.
        QFile proba(cel);
        if (!proba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (hiba)
                *hiba = nemLetrehozhato(cel, proba.errorString());
            return ArchivEredmeny::NemLetrehozhato;
        }
        if (tagok.isEmpty()) {
            // libzip writes nothing for an empty archive; an end record alone is a valid one.
            static const char ures[22] = {'P', 'K', 5, 6};
            proba.write(ures, sizeof ures);
            return ArchivEredmeny::Kesz;
        }
    }
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(cel).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!z) {
        if (hiba)
            *hiba = nemLetrehozhato(cel, zipNyitasHiba(kod));
        QFile::remove(cel);
        return ArchivEredmeny::NemLetrehozhato;
    }
    auto hibaval = [&](const QString& szoveg) {
        if (hiba)
            *hiba = szoveg;
        zip_discard(z);
        QFile::remove(cel);
        return ArchivEredmeny::Hiba;
    };
    for (const ZipTag& t : tagok) {
        zip_source_t* forras = zip_source_file(z, QFile::encodeName(t.fajl).constData(), 0, -1);
        if (!forras)
            return hibaval(QString::fromLocal8Bit(zip_strerror(z)) + QStringLiteral(": ") + t.nev);
        const zip_int64_t idx = zip_file_add(z, t.nev.toUtf8().constData(), forras,
                                             ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(forras);
            return hibaval(QString::fromLocal8Bit(zip_strerror(z)) + QStringLiteral(": ") + t.nev);
        }
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1);
    }
    bool megallitva = false;
    struct Allapot {
        const ArchivHaladas* haladas;
        bool* megallitva;
        double arany = 0;
    } allapot{&haladas, &megallitva};
    if (haladas) {
        zip_register_progress_callback_with_state(
            z, 0.001,
            [](zip_t*, double arany, void* ud) { static_cast<Allapot*>(ud)->arany = arany; }, nullptr,
            &allapot);
        // Asked often while packing; a stop makes zip_close fail and discard.
        zip_register_cancel_callback_with_state(
            z,
            [](zip_t*, void* ud) {
                auto* a = static_cast<Allapot*>(ud);
                if (!*a->megallitva && !(*a->haladas)(a->arany))
                    *a->megallitva = true;
                return *a->megallitva ? 1 : 0;
            },
            nullptr, &allapot);
    }
    // The members are read here, while the files named above still exist.
    if (zip_close(z) != 0) {
        if (megallitva) {
            hibaval(QStringLiteral("Az archiválás megszakítva."));
            return ArchivEredmeny::Megszakitva;
        }
        return hibaval(QString::fromLocal8Bit(zip_strerror(z)));
    }
    return ArchivEredmeny::Kesz;
}

Archivalas adatbazisArchival(const QString& cel, const QString& kapcsolat, const ArchivHaladas& haladas)
{
    Archivalas a;
    const QSqlDatabase d = QSqlDatabase::database(kapcsolat, false);
    if (!d.isOpen()) {
        a.hiba = QStringLiteral("Nincs megnyitott adatbázis, nincs mit archiválni.");
        return a;
    }
    // The database in use, wherever the settings point meanwhile: a new data
    // folder takes effect at the next start.
    const Engine& e = Engine::of(d);
    const QString mappa = e.dataFolder(d);

    const QDir celMappa = QFileInfo(cel).absoluteDir();
    if (!celMappa.exists()) {
        a.eredmeny = ArchivEredmeny::NemLetrehozhato;
        a.hiba = QStringLiteral("Az archív állomány nem hozható létre, a mappa nem létezik:") + kCrLf
                 + QDir::toNativeSeparators(celMappa.path());
        return a;
    }
    // The copy lies beside the archive: it needs the room there anyway.
    QTemporaryFile masolat(cel + QStringLiteral(".XXXXXX"));
    if (!masolat.open()) {
        a.eredmeny = ArchivEredmeny::NemLetrehozhato;
        a.hiba = nemLetrehozhato(cel, masolat.errorString());
        return a;
    }
    masolat.close();
    if (!e.backup(d, masolat.fileName(), &a.hiba))
        return a;

    QList<ZipTag> tagok{{e.backupName(), masolat.fileName()}};
    // The other files of the folder go along; the database file itself and
    // its journals are what the copy replaces (a folder of a shop moved to a
    // server keeps its old file, which is no part of the shop any more).
    QStringList kihagy;
    for (const QString& f : Engine::of(Motor::SQLite).files(Kapcsolat::sqlite(mappa)))
        kihagy << QFileInfo(f).fileName();
    const QString celUt = QFileInfo(cel).absoluteFilePath();
    const QString masolatUt = QFileInfo(masolat.fileName()).absoluteFilePath();
    const QFileInfoList fajlok = mappa.isEmpty()
                                     ? QFileInfoList()
                                     : QDir(mappa).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : fajlok) {
        if (kihagy.contains(f.fileName()) || f.fileName() == e.backupName() || f.absoluteFilePath() == celUt
            || f.absoluteFilePath() == masolatUt)
            continue;
        tagok << ZipTag{f.fileName(), f.absoluteFilePath()};
    }
    a.eredmeny = zipKeszit(tagok, cel, &a.hiba, haladas);
    return a;
}

KibontEredmeny zipTagKibont(const QString& zip, const QString& tag, QIODevice* cel, QString* hiba, qint64 hely)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod);
    if (!z) {
        if (hiba)
            *hiba = zipNyitasHiba(kod);
        return KibontEredmeny::NemZip;
    }
    KibontEredmeny e = KibontEredmeny::Kesz;
    // What the member says it unpacks to is known before a byte is
    // written: a member larger than the room is refused at once, and one
    // that unpacks to more than it said is damaged (or made to fill a disk).
    zip_stat_t st;
    zip_stat_init(&st);
    const auto nincsHely = [&](qint64 meret) {
        if (hiba)
            *hiba = QStringLiteral("A(z) %1 kibontva %2 MB, a szabad hely csak %3 MB.")
                        .arg(tag)
                        .arg(megabajtFel(meret))
                        .arg(megabajtLe(hely));
        return KibontEredmeny::NincsHely;
    };
    qint64 mondott = -1;
    if (zip_stat(z, tag.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        mondott = st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                             : qint64(st.size);
        if (hely >= 0 && mondott > hely) {
            zip_discard(z);
            return nincsHely(mondott);
        }
    }
    zip_file_t* f = zip_fopen(z, tag.toUtf8().constData(), 0);
    if (!f) {
        e = zip_error_code_zip(zip_get_error(z)) == ZIP_ER_NOENT ? KibontEredmeny::NincsTag : KibontEredmeny::Hiba;
        if (hiba)
            *hiba = QString::fromLocal8Bit(zip_strerror(z));
    } else {
        char puffer[64 * 1024];
        zip_int64_t n = 0;
        qint64 irva = 0;
        while ((n = zip_fread(f, puffer, sizeof puffer)) > 0) {
            irva += n;
            if (mondott >= 0 && irva > mondott) {
                e = KibontEredmeny::Hiba;
                if (hiba)
                    *hiba = QStringLiteral("Az archívum %1 tagja több adatot tartalmaz, mint amennyit a fejléce megad.")
                                .arg(tag);
                n = 0;
                break;
            }
            if (hely >= 0 && irva > hely) {
                e = nincsHely(irva);
                n = 0;
                break;
            }
            if (cel->write(puffer, n) != n) {
                e = KibontEredmeny::Hiba;
                if (hiba)
                    *hiba = cel->errorString();
                break;
            }
        }
        if (n < 0) {
            // A damaged member fails its checksum here.
            e = KibontEredmeny::Hiba;
            if (hiba)
                *hiba = QString::fromLocal8Bit(zip_file_strerror(f));
        }
        zip_fclose(f);
    }
    zip_discard(z);
    return e;
}

} // namespace kz::data
