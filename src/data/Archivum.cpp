#include "data/Archivum.h"

#include "data/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryFile>

#include <zip.h>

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
                *hiba = proba.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(cel);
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
            *hiba = zipHiba(kod);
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

    // The copy lies beside the archive: it needs the room there anyway.
    QTemporaryFile masolat(cel + QStringLiteral(".XXXXXX"));
    if (!masolat.open()) {
        a.eredmeny = ArchivEredmeny::NemLetrehozhato;
        a.hiba = masolat.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(cel);
        return a;
    }
    masolat.close();
    if (!e.backup(d, masolat.fileName(), &a.hiba))
        return a;

    QList<ZipTag> tagok{{e.backupName(), masolat.fileName()}};
    // The other files of the folder go along; the database file itself and
    // its journals are what the copy replaces.
    const QString nev = kFajlNev;
    const QStringList kihagy = {nev, nev + QStringLiteral("-journal"), nev + QStringLiteral("-wal"),
                                nev + QStringLiteral("-shm")};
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

KibontEredmeny zipTagKibont(const QString& zip, const QString& tag, QIODevice* cel, QString* hiba)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod);
    if (!z) {
        if (hiba)
            *hiba = zipHiba(kod);
        return KibontEredmeny::NemZip;
    }
    KibontEredmeny e = KibontEredmeny::Kesz;
    zip_file_t* f = zip_fopen(z, tag.toUtf8().constData(), 0);
    if (!f) {
        e = zip_error_code_zip(zip_get_error(z)) == ZIP_ER_NOENT ? KibontEredmeny::NincsTag : KibontEredmeny::Hiba;
        if (hiba)
            *hiba = QString::fromLocal8Bit(zip_strerror(z));
    } else {
        char puffer[64 * 1024];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, puffer, sizeof puffer)) > 0) {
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
