/*
 * Passes a granted right through silently and answers a missing one with an error box before
 * returning false, so callers need only stop.
 */
#include "seged/Jog.h"

#include "seged/Seged.h"

#include <QString>

namespace kz::seged {

bool jogosult(bool jog, QWidget* owner, bool pont)
{
    if (jog)
        return true;
    HibaUzenet(pont ? QStringLiteral("Nincs jogosultság a művelethez.") : QStringLiteral("Nincs jogosultság a művelethez"),
               owner);
    return false;
}

} // namespace kz::seged
