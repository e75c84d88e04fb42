#include "web/WebSzerver.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace kz::web {

// Watches one client's socket: the bytes of the request it is sending, and
// the time it takes. A request is done when an answer goes out; then the
// count and the clock start again for the next request on the connection.
class Orszem final : public QObject {
public:
    Orszem(QTcpSocket* s, int idoMs)
        : QObject(s)
        , m_socket(s)
    {
        m_ido.setSingleShot(true);
        m_ido.setInterval(idoMs);
        connect(&m_ido, &QTimer::timeout, this, [this] { m_socket->abort(); });
        connect(s, &QTcpSocket::readyRead, this, [this] {
            m_olvasott += m_socket->bytesAvailable();
            if (m_olvasott > kMaxKeresBajt) {
                // Taken away unread, so the HTTP server's own handler finds
                // nothing; the line is cut once the handlers are done.
                m_socket->readAll();
                QMetaObject::invokeMethod(m_socket, &QTcpSocket::abort, Qt::QueuedConnection);
            }
        });
        connect(s, &QTcpSocket::bytesWritten, this, [this] {
            m_olvasott = 0;
            m_ido.start();
        });
        m_ido.start();
    }

private:
    QTcpSocket* m_socket;
    QTimer m_ido;
    qint64 m_olvasott = 0;
};

class OrzottSzerver final : public QTcpServer {
public:
    OrzottSzerver(int idoMs, QObject* parent)
        : QTcpServer(parent)
        , m_idoMs(idoMs)
    {
    }

protected:
    void incomingConnection(qintptr leiro) override
    {
        auto* s = new QTcpSocket(this);
        if (!s->setSocketDescriptor(leiro)) {
            delete s;
            return;
        }
        if (m_kapcsolatok >= kMaxKapcsolat) {
            s->abort();
            s->deleteLater();
            return;
        }
        ++m_kapcsolatok;
        connect(s, &QObject::destroyed, this, [this] { --m_kapcsolatok; });
        // Before the HTTP server's own handlers, so the guard sees every byte first.
        new Orszem(s, m_idoMs);
        addPendingConnection(s);
    }

private:
    int m_idoMs;
    int m_kapcsolatok = 0;
};

namespace {

QByteArray modszer(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Head: return QByteArrayLiteral("HEAD");
    default: break;
    }
    return QByteArrayLiteral("OTHER");
}

} // namespace

WebSzerver::WebSzerver(const data::Kapcsolat& k, bool arak, int keresIdoMs, QObject* parent)
    : QObject(parent)
    , m_olvaso(k)
    , m_oldalak(m_olvaso, arak)
    , m_keresIdoMs(keresIdoMs)
{
    m_http.setMissingHandler([this](const QHttpServerRequest& r, QHttpServerResponder&& valaszolo) {
        const QUrl url = r.url();
        Keres k{modszer(r.method()), url.path(QUrl::FullyEncoded).toUtf8(), url.query(QUrl::FullyEncoded).toUtf8()};
        if (!url.isValid() || k.ut.isEmpty())
            k.ut = QByteArrayLiteral("?"); // no page of the server
        const Valasz v = m_oldalak.valasz(k);
        valaszolo.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(v.allapot));
        valaszolo.writeHeader("Content-Type", v.tipus);
        valaszolo.writeHeader("Content-Length", QByteArray::number(v.torzs.size()));
        valaszolo.writeHeader("Content-Security-Policy", kCsp);
        valaszolo.writeHeader("Referrer-Policy", "no-referrer");
        valaszolo.writeHeader("X-Content-Type-Options", "nosniff");
        valaszolo.writeHeader("X-Frame-Options", "DENY");
        valaszolo.writeHeader("Cache-Control", v.gyorsitas.isEmpty() ? QByteArrayLiteral("no-store") : v.gyorsitas);
        if (!v.engedett.isEmpty())
            valaszolo.writeHeader("Allow", v.engedett);
        if (v.ujra > 0)
            valaszolo.writeHeader("Retry-After", QByteArray::number(v.ujra));
        valaszolo.writeBody(k.modszer == "HEAD" ? QByteArray() : v.torzs);
    });
}

WebSzerver::~WebSzerver() = default;

quint16 WebSzerver::indit(const QHostAddress& cim, quint16 port, QString* hiba)
{
    m_tcp = new OrzottSzerver(m_keresIdoMs, this);
    if (!m_tcp->listen(cim, port)) {
        if (hiba)
            *hiba = QStringLiteral("A webkiszolgáló nem figyelhet itt: %1:%2 (%3)")
                        .arg(cim.toString())
                        .arg(port)
                        .arg(m_tcp->errorString());
        delete m_tcp;
        m_tcp = nullptr;
        return 0;
    }
    m_http.bind(m_tcp);
    return m_tcp->serverPort();
}

} // namespace kz::web
