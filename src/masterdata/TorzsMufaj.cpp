/*
 * Describes the `mufaj` table once and runs the shared list window on it, returning the window's
 * result as an int key.
 */
#include "masterdata/TorzsMufaj.h"

#include "masterdata/Torzs.h"

namespace kz::masterdata {

const TorzsLeiras& TorzsMufajLeiras()
{
    // Built on the first call, then shared; the reference stays valid afterwards.
    static const TorzsLeiras l = NevesTorzsLeiras(QStringLiteral("TorzsMufaj"), QStringLiteral("Műfajok"),
                                                  QStringLiteral("mufaj"), QStringLiteral("műfaj"),
                                                  QStringLiteral("Műfaj szerkesztés"));
    return l;
}

int ShowTorzsMufaj(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsMufajLeiras(), kezdo, valaszt, owner), QStringLiteral("mufaj"));
}

} // namespace kz::masterdata
