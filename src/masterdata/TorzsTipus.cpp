/*
 * Describes the `tipus` table once and runs the shared list window on it, returning the window's
 * result as an int key.
 */
#include "masterdata/TorzsTipus.h"

#include "masterdata/Torzs.h"

namespace kz::masterdata {

const TorzsLeiras& TorzsTipusLeiras()
{
    // Built on the first call, then shared; the reference stays valid afterwards.
    static const TorzsLeiras l = NevesTorzsLeiras(QStringLiteral("TorzsTipus"), QStringLiteral("Típusok"),
                                                  QStringLiteral("tipus"), QStringLiteral("típus"),
                                                  QStringLiteral("Típus szerkesztés"));
    return l;
}

int ShowTorzsTipus(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsTipusLeiras(), kezdo, valaszt, owner), QStringLiteral("tipus"));
}

} // namespace kz::masterdata
