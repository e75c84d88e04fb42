#pragma once
// The archive of the database: a consistent copy of the database in use,
// with the other files of its folder, packed into one ZIP file while the
// program keeps working; and the way back out of such a ZIP file.

#include "data/Adatbazis.h"

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

namespace kz::data {

// One member of a ZIP file: its name in the archive and the file it is read from.
struct ZipTag {
    QString nev;
    QString fajl;
};

// Told how far the packing is (0 to 1) while it runs; false stops it.
using ArchivHaladas = std::function<bool(double arany)>;

// Packs `tagok` into the ZIP file `cel` (Deflate, fastest level, no ZIP64,
// so nothing may reach 4 GB). A failed or stopped archive leaves no file
// behind. NemLetrehozhato: `cel` cannot be written at all; Hiba: the packing
// failed; Megszakitva: `haladas` stopped it.
enum class ArchivEredmeny { Kesz, NemLetrehozhato, Hiba, Megszakitva };
ArchivEredmeny zipKeszit(const QList<ZipTag>& tagok, const QString& cel, QString* hiba,
                         const ArchivHaladas& haladas = {});

struct Archivalas {
    ArchivEredmeny eredmeny = ArchivEredmeny::Hiba;
    QString hiba; // why the archive failed
};

// Archives the database the connection `kapcsolat` has open into `cel`: a
// copy taken through the engine (member kFajlNev) and every other file of
// the database's folder. The connection stays open and usable. No open
// connection is an error: an archive without a database is no archive.
Archivalas adatbazisArchival(const QString& cel, const QString& kapcsolat = kKapcsolat,
                             const ArchivHaladas& haladas = {});

// Writes the member `tag` of the ZIP file `zip` into `cel`, which has room
// for `hely` bytes (negative: as much as it takes). NemZip: `zip` is no
// readable ZIP file; NincsTag: it has no such member; NincsHely: the member
// says it is larger than `hely`, told before anything is written. A member
// that unpacks to more than it says it holds is cut off as damaged.
enum class KibontEredmeny { Kesz, NemZip, NincsTag, NincsHely, Hiba };
KibontEredmeny zipTagKibont(const QString& zip, const QString& tag, QIODevice* cel, QString* hiba,
                            qint64 hely = -1);

} // namespace kz::data
