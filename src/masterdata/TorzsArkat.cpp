/*
 * Describes the `arkat` table, a key with one name, for the shared list window and runs that
 * window, turning its answer into a key, 0 or -1 through TorzsKulcs.
 */
#include "masterdata/TorzsArkat.h"

#include "masterdata/Torzs.h"

namespace kz::masterdata {

const TorzsLeiras& TorzsArkatLeiras()
{
    static const TorzsLeiras l = NevesTorzsLeiras(QStringLiteral("TorzsArkat"), QStringLiteral("Árkategóriák"),
                                                  QStringLiteral("arkat"), QStringLiteral("árkategória"),
                                                  QStringLiteral("Árkategória szerkesztés"));
    return l;
}

int ShowTorzsArkat(int kezdo, bool valaszt, QWidget* owner)
{
    return TorzsKulcs(TorzsFuttat(TorzsArkatLeiras(), kezdo, valaszt, owner), QStringLiteral("arkat"));
}

} // namespace kz::masterdata
