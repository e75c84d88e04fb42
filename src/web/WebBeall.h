#pragma once
// The [Web] section of "Kazetor.ini": where the catalogue listens and
// whether it shows prices.
//   Cim   the address it listens on (default 127.0.0.1: this machine only;
//         behind the shop's web server, which does HTTPS)
//   Port  the port (default 8080)
//   Arak  1: the title page shows the rental prices (default 0)

#include "data/Ini.h"

#include <QString>

namespace kz::web {

struct WebBeallitas {
    QString Cim = QStringLiteral("127.0.0.1");
    int Port = 8080;
    bool Arak = false;
};

WebBeallitas webBeallitas(const data::IniFajl& ini);

} // namespace kz::web
