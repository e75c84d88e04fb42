/*
 * Fills the settings from the INI's "Web" section with the struct's own initial values as
 * fallbacks; a blank address counts as a missing one.
 */
#include "web/WebBeall.h"

namespace kz::web {

WebBeallitas webBeallitas(const data::IniFajl& ini)
{
    const WebBeallitas alap;
    WebBeallitas w;
    const QString web = QStringLiteral("Web");
    w.Cim = ini.readString(web, QStringLiteral("Cim"), alap.Cim).trimmed();
    if (w.Cim.isEmpty())
        w.Cim = alap.Cim;
    w.Port = ini.readInteger(web, QStringLiteral("Port"), alap.Port);
    w.Arak = ini.readBool(web, QStringLiteral("Arak"), alap.Arak);
    return w;
}

} // namespace kz::web
