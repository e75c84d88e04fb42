/*
 * Takes date and time from one source, the fixed moment or the system clock, and cuts the time to
 * whole seconds.
 */
#include "seged/Ora.h"

namespace kz::seged::ora {

namespace {
QDateTime g_rogzitett;
}

QDateTime most()
{
    return g_rogzitett.isValid() ? g_rogzitett : QDateTime::currentDateTime();
}

QDate ma() { return most().date(); }

QTime ido()
{
    const QTime t = most().time();
    return QTime(t.hour(), t.minute(), t.second());
}

void rogzit(const QDateTime& pillanat) { g_rogzitett = pillanat; }

} // namespace kz::seged::ora
