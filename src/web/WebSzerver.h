#pragma once
// The web catalogue's HTTP server: Qt's HTTP server in front of the pages
// (Oldalak), every answer with the same security headers. The pages are
// made on a small pool of worker threads, each with its own read-only
// connection, so one slow page keeps no other client waiting; a client's
// answers still go out in the order it asked. The sockets are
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

#include <functional>
#include <memory>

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
class Munkas;
struct Folyamat;

class WebSzerver final : public QObject {
    Q_OBJECT
public:
    // `arak`: the title page shows rental prices; `keresIdoMs`: the time a
    // client has for a request; `munkasok`: the threads that answer from
    // the database, each on a connection of its own (0: one a core, at
    // least two).
    WebSzerver(const data::Kapcsolat& k, bool arak, int keresIdoMs = kKeresIdoMs, int munkasok = 0,
               QObject* parent = nullptr);
    ~WebSzerver() override;

    // Listens on `cim`:`port` (0: any free port). The port, or 0 with the
    // reason in `hiba`.
    quint16 indit(const QHostAddress& cim, quint16 port, QString* hiba);

    int munkasok() const { return int(m_munkasok.size()); }
    // Runs `f` on each worker's thread with its reader, one after the
    // other, and returns when all are done.
    void olvasokon(const std::function<void(Olvaso&)>& f);
    // Some worker holds a connection to the database.
    bool nyitva();
    // Called on the worker's thread before each answer read from the
    // database (a seam for tests); set before the first request.
    void setElotte(std::function<void(const Keres&)> f) { m_elotte = std::move(f); }

private:
    void fogad(const Keres& k, QHttpServerResponder&& valaszolo);
    void kiad();
    void kesz(int munkas, const std::shared_ptr<Folyamat>& f, const Valasz& v);
    void kiir(QTcpSocket* s);

    QList<Munkas*> m_munkasok;
    QList<int> m_szabad;                                  // idle workers, the last used on top
    QList<std::shared_ptr<Folyamat>> m_var;              // requests no worker has yet
    QHash<QTcpSocket*, QList<std::shared_ptr<Folyamat>>> m_sorok; // each client's answers in order
    std::function<void(const Keres&)> m_elotte;
    QHttpServer m_http;
    OrzottSzerver* m_tcp = nullptr;
    int m_keresIdoMs;
};

} // namespace kz::web
