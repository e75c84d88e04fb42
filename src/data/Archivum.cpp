#include "data/Archivum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace kz::data {

ArchivEredmeny zipKeszit(const QString& mappa, const QString& cel, QString* hiba)
{
    // Without ZIP64 neither a member nor the archive may reach 4 GB.
    constexpr qint64 kHatar = 0xFFFFFFFFLL;
    const QFileInfoList fajlok =
        QDir(mappa).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    qint64 osszesen = 0;
    for (const QFileInfo& f : fajlok) {
        osszesen += f.size();
        if (f.size() >= kHatar || osszesen >= kHatar) {
            if (hiba)
                *hiba = QStringLiteral("A fájl túl nagy a ZIP archívumhoz (4 GB felett): ") + f.fileName();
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
        if (fajlok.isEmpty()) {
            // libzip writes nothing for an empty archive; an end record alone is a valid one.
            static const char ures[22] = {'P', 'K', 5, 6};
            proba.write(ures, sizeof ures);
            return ArchivEredmeny::Kesz;
        }
    }
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(cel).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, kod);
        if (hiba)
            *hiba = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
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
    for (const QFileInfo& f : fajlok) {
        zip_source_t* forras = zip_source_file(z, QFile::encodeName(f.absoluteFilePath()).constData(), 0, -1);
        if (!forras)
            return hibaval(QString::fromLocal8Bit(zip_strerror(z)) + QStringLiteral(": ") + f.fileName());
        const zip_int64_t idx = zip_file_add(z, f.fileName().toUtf8().constData(), forras,
                                             ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(forras);
            return hibaval(QString::fromLocal8Bit(zip_strerror(z)) + QStringLiteral(": ") + f.fileName());
        }
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(z) != 0)
        return hibaval(QString::fromLocal8Bit(zip_strerror(z)));
    return ArchivEredmeny::Kesz;
}

Archivalas adatbazisArchival(const QString& mappa, const QString& cel, bool ujranyit, const QString& kapcsolat)
{
    Archivalas a;
    // The database file must be closed while it is packed, so the copy is whole.
    bezar(kapcsolat);
    a.eredmeny = zipKeszit(mappa, cel, &a.hiba);
    if (ujranyit)
        a.megnyitva = megnyit(mappa, &a.nyitasHiba, kapcsolat);
    return a;
}

} // namespace kz::data
