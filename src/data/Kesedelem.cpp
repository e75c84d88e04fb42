#include "data/Kesedelem.h"

namespace kz::data {

bool kesik(const QDate& datVisszakell, const QTime& idoVisszakell, const QDateTime& most)
{
    if (!datVisszakell.isValid())
        return false;
    if (datVisszakell != most.date())
        return datVisszakell < most.date();
    return idoVisszakell.isValid() && idoVisszakell < most.time();
}

} // namespace kz::data
