// The INI reader on arbitrary bytes: every kind of read of a few keys.
#include "data/Ini.h"

#include <QByteArray>
#include <QDate>

#include <cstddef>
#include <cstdint>

// Builds one INI object from the input bytes, then asks it for twelve section and key pairs
// through four typed reads. The answers are dropped, since only a crash or sanitizer report during
// parsing or conversion matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto ini = kz::data::IniFajl::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const char* szakasz : {"Adatbazis", "Beallitas", "Ablak"}) {
        for (const char* kulcs : {"Utvonal", "Datum", "Bal", "Nyomtato"}) {
            const QString s = QString::fromLatin1(szakasz), k = QString::fromLatin1(kulcs);
            (void)ini.readString(s, k, QString());
            (void)ini.readInteger(s, k, -1);
            (void)ini.readBool(s, k, false);
            (void)ini.readDate(s, k, QDate());
        }
    }
    return 0;
}
