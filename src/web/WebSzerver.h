#pragma once
// The web catalogue's HTTP server: Qt's HTTP server in front of the pages
// (Oldalak), every answer with the same security headers. The sockets are
// watched: a request may be only so large and must arrive within a time
// limit, and only so many clients are served at once, so a client sending
// garbage, endless headers or a byte now and then costs its own connection
// and nothing else.

#include "data/Kapcsolat.h"
#include "web/Oldalak.h"
#include "web/Olvaso.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QTcpServer>

namespace kz::web {

// The most a request (line, headers and body) may hold; a browser's GET
// needs a fraction of it.
inline constexpr qint64 kMaxKeresBajt = 16 * 1024;
// How long a client has to send a whole request, and how long an idle
// kept-alive connection stays open.
inline constexpr int kKeresIdoMs = 10000;
// Clients served at once; more are turned away at once.
inline constexpr int kMaxKapcsolat = 64;

// The Content-Security-Policy of every answer: nothing but the style sheet
// of the server's own, no script, no frame, forms only to itself.
inline const QByteArray kCsp = QByteArrayLiteral(
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; base-uri 'none'; "
    "frame-ancestors 'none'");

class OrzottSzerver;

class WebSzerver final : public QObject {
    Q_OBJECT
public:
    // `arak`: the title page shows rental prices; `keresIdoMs`: the time a
    // client has for a request.
    WebSzerver(const data::Kapcsolat& k, bool arak, int keresIdoMs = kKeresIdoMs, QObject* parent = nullptr);
    ~WebSzerver() override;

    // Listens on `cim`:`port` (0: any free port). The port, or 0 with the
    // reason in `hiba`.
    quint16 indit(const QHostAddress& cim, quint16 port, QString* hiba);

    Olvaso& olvaso() { return m_olvaso; }

private:
    Olvaso m_olvaso;
    Oldalak m_oldalak;
    QHttpServer m_http;
    OrzottSzerver* m_tcp = nullptr;
    int m_keresIdoMs;
};

} // namespace kz::web
