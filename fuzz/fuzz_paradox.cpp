// A Paradox table given as bytes: the header and block-chain check, then
// every field of every stored row decoded as the take-over does.
#include "maint/ParadoxTabla.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kz::maint::PxTabla t(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!t.ok())
        return 0;
    const kz::maint::PxSzoveg szoveg(t.kodlap());
    for (const kz::maint::PxBlokk& b : t.blokkok())
        for (int i = 0; i < b.sorok; ++i)
            for (const kz::maint::PxMezo& m : t.mezok())
                (void)kz::maint::pxErtek(m, t.rekord(b, i), szoveg);
    return 0;
}
