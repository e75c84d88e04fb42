#pragma once
// The archive of a data folder: every file of it packed into one ZIP file,
// with the program's connection closed while the database file is read.

#include "data/Adatbazis.h"

#include <QString>

namespace kz::data {

// Packs every file of `mappa` into the ZIP file `cel` (Deflate, fastest
// level, no ZIP64). A failed archive leaves no file behind.
// NemLetrehozhato: `cel` cannot be written at all; Hiba: the packing failed.
enum class ArchivEredmeny { Kesz, NemLetrehozhato, Hiba };
ArchivEredmeny zipKeszit(const QString& mappa, const QString& cel, QString* hiba);

struct Archivalas {
    ArchivEredmeny eredmeny = ArchivEredmeny::Hiba;
    QString hiba;          // why the archive failed
    bool megnyitva = false; // the connection is open again
    QString nyitasHiba;    // why it could not be opened again
};

// Archives the data folder `mappa` into `cel`: closes the connection
// `kapcsolat` (its tables must be closed by then), packs the folder and,
// with `ujranyit`, opens the connection again whatever the archive's fate.
Archivalas adatbazisArchival(const QString& mappa, const QString& cel, bool ujranyit,
                             const QString& kapcsolat = kKapcsolat);

} // namespace kz::data
