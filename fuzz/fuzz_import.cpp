// One line of the item import, split and read field by field.
#include "tools/TetelImport.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sor = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)kz::tools::TetelImport::sorMezoi(sor);
    (void)kz::tools::TetelImport::sorokSzama(sor);
    return 0;
}
