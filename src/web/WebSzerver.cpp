#include "web/WebSzerver.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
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
        setObjectName(QStringLiteral("orszem"));
    }

    // The request is in whole and its answer being made: the client's time
    // does not run meanwhile (the answer going out starts it again).
    void dolgozunk() { m_ido.stop(); }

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

// One worker: a thread with its own reader (so its own connection, which
// it lets go when idle) and pages.
class Munkas final : public QObject {
public:
    Munkas(const data::Kapcsolat& k, const QString& nev, bool arak)
        : m_olvaso(k, nev)
        , m_oldalak(m_olvaso, arak)
    {
        m_olvaso.setParent(this);
        moveToThread(&m_szal);
        m_szal.setObjectName(nev);
        m_szal.start();
    }

    // Called from the server's thread: the reader and its connection go in
    // the worker's thread, then the thread ends.
    ~Munkas() override
    {
        QMetaObject::invokeMethod(this, [this] { m_olvaso.bezar(); }, Qt::BlockingQueuedConnection);
        m_szal.quit();
        m_szal.wait();
    }

    Olvaso& olvaso() { return m_olvaso; }
    Oldalak& oldalak() { return m_oldalak; }

private:
    QThread m_szal;
    Olvaso m_olvaso;
    Oldalak m_oldalak;
};

// A request on its way: its client, the answer once made.
struct Folyamat {
    QPointer<QTcpSocket> socket;
    std::unique_ptr<QHttpServerResponder> valaszolo;
    Keres keres;
    bool kesz = false;
    Valasz valasz;
};

namespace {

void valaszol(QHttpServerResponder& valaszolo, const Valasz& v, bool fejCsak)
{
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
    valaszolo.writeBody(fejCsak ? QByteArray() : v.torzs);
}

} // namespace

WebSzerver::WebSzerver(const data::Kapcsolat& k, bool arak, int keresIdoMs, int munkasok, QObject* parent)
    : QObject(parent)
    , m_keresIdoMs(keresIdoMs)
{
    if (munkasok <= 0)
        munkasok = qBound(2, QThread::idealThreadCount(), 8);
    for (int i = 0; i < munkasok; ++i) {
        m_munkasok << new Munkas(k, QStringLiteral("KazetorWeb%1").arg(i + 1), arak);
        m_szabad.prepend(i);
    }
    m_http.setMissingHandler([this](const QHttpServerRequest& r, QHttpServerResponder&& valaszolo) {
        const QUrl url = r.url();
        Keres k{modszer(r.method()), url.path(QUrl::FullyEncoded).toUtf8(), url.query(QUrl::FullyEncoded).toUtf8()};
        if (!url.isValid() || k.ut.isEmpty())
            k.ut = QByteArrayLiteral("?"); // no page of the server
        fogad(k, std::move(valaszolo));
    });
}

WebSzerver::~WebSzerver()
{
    // No request comes in meanwhile: they arrive through this thread's
    // event loop. An answer a worker sends back after this is dropped with
    // the server.
    qDeleteAll(m_munkasok);
}

void WebSzerver::fogad(const Keres& k, QHttpServerResponder&& valaszolo)
{
    QTcpSocket* s = valaszolo.socket();
    auto f = std::make_shared<Folyamat>();
    f->socket = s;
    f->keres = k;
    f->valaszolo = std::make_unique<QHttpServerResponder>(std::move(valaszolo));
    auto sor = m_sorok.find(s);
    if (sor == m_sorok.end()) {
        sor = m_sorok.insert(s, {});
        connect(s, &QObject::destroyed, this, [this, s] { m_sorok.remove(s); });
    }
    sor->append(f);
    if (QObject* o = s->findChild<QObject*>(QStringLiteral("orszem"), Qt::FindDirectChildrenOnly))
        static_cast<Orszem*>(o)->dolgozunk();
    // What needs no database is answered at once, in its turn.
    if (Oldalak::azonnal(k, &f->valasz)) {
        f->kesz = true;
        kiir(s);
        return;
    }
    m_var.append(f);
    kiad();
}

void WebSzerver::kiad()
{
    while (!m_szabad.isEmpty() && !m_var.isEmpty()) {
        std::shared_ptr<Folyamat> f = m_var.takeFirst();
        if (!f->socket)
            continue; // its client has gone
        const int i = m_szabad.takeLast();
        Munkas* m = m_munkasok.at(i);
        const Keres k = f->keres;
        QMetaObject::invokeMethod(
            m,
            [this, m, i, f, k] {
                if (m_elotte)
                    m_elotte(k);
                const Valasz v = m->oldalak().valasz(k);
                QMetaObject::invokeMethod(this, [this, i, f, v] { kesz(i, f, v); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
}

void WebSzerver::kesz(int munkas, const std::shared_ptr<Folyamat>& f, const Valasz& v)
{
    m_szabad.append(munkas);
    f->valasz = v;
    f->kesz = true;
    if (f->socket)
        kiir(f->socket);
    kiad();
}

void WebSzerver::kiir(QTcpSocket* s)
{
    auto sor = m_sorok.find(s);
    if (sor == m_sorok.end())
        return;
    while (!sor->isEmpty() && sor->first()->kesz) {
        const std::shared_ptr<Folyamat> f = sor->takeFirst();
        valaszol(*f->valaszolo, f->valasz, f->keres.modszer == "HEAD");
        f->valaszolo.reset();
    }
}

void WebSzerver::olvasokon(const std::function<void(Olvaso&)>& f)
{
    for (Munkas* m : std::as_const(m_munkasok))
        QMetaObject::invokeMethod(m, [m, &f] { f(m->olvaso()); }, Qt::BlockingQueuedConnection);
}

bool WebSzerver::nyitva()
{
    bool van = false;
    olvasokon([&van](Olvaso& o) { van = van || o.nyitva(); });
    return van;
}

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
