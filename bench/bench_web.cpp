// How fast the web catalogue answers: its search page and title page under
// N concurrent loopback clients (keep-alive connections, each sending its
// next request when the last answer is in), requests per second and the
// latency's median and 99th percentile; beside each the same catalogue
// queries run straight on the engine in one loop ("sql_"), the mark the
// server's throughput is held against, by turns with the server's load. Then the list pages ("Új a polcon",
// a genre, a medium, a genre of few copies) under the same load. On each
// engine (first argument: sqlite, pg or mind); then the number of items
// (default: 100 000 and 1 000 000), of clients (8) and the seconds each
// load runs (5). The engine at the end of each name. With
// KAZETOR_BENCH_CSAK=title only the title page and its straight reads are
// timed (for a profile of that path alone).
#include "BenchMotor.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Jelszo.h"
#include "seged/Seged.h"
#include "web/Katalogus.h"
#include "web/Oldalak.h"
#include "web/WebSzerver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using namespace kz;

namespace {

const char* const kElso[] = {"Az utolsó", "A nagy", "Egy kis", "Az éjféli", "A kék", "Öreg", "Az ezüst",
                             "A bátor", "Csendes", "Vad", "Titkos", "Elveszett", "A sötét", "Ünnepi",
                             "Őszi", "Tavaszi", "A fehér", "Forró", "Hideg", "Álmos"};
const char* const kMasodik[] = {"vonat", "folyó", "város", "szív", "éjszaka", "kalandor", "nyomozó", "hegy",
                                "tenger", "erdő", "király", "ház", "út", "csillag", "tánc", "dal",
                                "sziget", "kert", "hajó", "nyár"};

// Titles as a shop's: a few copies of many of them.
QString cim(QRandomGenerator& r, int n)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kElso[r.bounded(20)]), QString::fromUtf8(kMasodik[r.bounded(20)]))
        .arg(r.bounded(qMax(1, n / 3)));
}

// N items, a twentieth of them out, many rows to a statement.
bool feltolt(int n)
{
    QRandomGenerator r(42);
    data::Tranzakcio tr;
    QSqlQuery q(data::db());
    if (!q.exec(QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES ('VHS'), ('DVD'), ('Blu-ray')"))
        || !q.exec(QStringLiteral("INSERT INTO arkat (arkat_nev) VALUES ('Új'), ('Normál')"))
        || !q.exec(QStringLiteral("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték'), (2, 'Dráma'), "
                                  "(3, 'Akció'), (4, 'Western')"))
        || !q.exec(QStringLiteral("UPDATE tulajdonos SET tulajdonos = 'Sarki Téka', irsz = '1011', "
                                  "varos = 'Budapest', cim = 'Fő utca 1.'"))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    constexpr int kSor = 250;
    const QString egy = QStringLiteral("(?, ?, ?, ?, ?, 'N', ?, ?, ?)");
    QString tobb;
    for (int i = 0; i < kSor; ++i)
        tobb += (i ? QStringLiteral(", ") : QString()) + egy;
    const QString eleje = QStringLiteral("INSERT INTO video (azon, tipus, arkat, video_nev, kint, torolve, "
                                         "dat_visszakell, mufaj, dat_besz) VALUES ");
    QSqlQuery teli(data::db());
    teli.prepare(eleje + tobb);
    for (int i = 0; i < n;) {
        const int db = qMin(kSor, n - i);
        QSqlQuery egyes(data::db());
        QSqlQuery& b = db == kSor ? teli : egyes;
        if (db != kSor) {
            QString s;
            for (int j = 0; j < db; ++j)
                s += (j ? QStringLiteral(", ") : QString()) + egy;
            b.prepare(eleje + s);
        }
        int k = 0;
        for (int j = 0; j < db; ++j, ++i) {
            const bool kint = r.bounded(20) == 0;
            b.bindValue(k++, i + 1);
            b.bindValue(k++, 1 + r.bounded(3));
            b.bindValue(k++, 1 + r.bounded(2));
            b.bindValue(k++, cim(r, n));
            b.bindValue(k++, kint ? QStringLiteral("I") : QStringLiteral("N"));
            b.bindValue(k++, kint ? QVariant(QStringLiteral("2024-05-02")) : QVariant());
            b.bindValue(k++, 1 + r.bounded(3));
            b.bindValue(k++, QDate(2020, 1, 1).addDays(r.bounded(2000)).toString(Qt::ISODate));
        }
        if (!b.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(b.lastError().text()));
            return false;
        }
    }
    // A genre of few copies, as a shop's smallest: its page has to find
    // them among all the others.
    if (!q.exec(QStringLiteral("UPDATE video SET mufaj = 4 WHERE video % 50000 = 0"))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    }
    if (!tr.commit())
        return false;
    return QSqlQuery(data::db()).exec(QStringLiteral("ANALYZE"));
}

double ms(qint64 ns) { return double(ns) / 1e6; }

// The latencies' median and 99th percentile, in ms.
struct Eloszlas {
    double median = 0;
    double p99 = 0;
};

Eloszlas eloszlas(QList<qint64> v)
{
    if (v.isEmpty())
        return {};
    std::sort(v.begin(), v.end());
    return {ms(v.at(v.size() / 2)), ms(v.at(qMin<qsizetype>(v.size() - 1, v.size() * 99 / 100)))};
}

struct Terheles {
    double mp = 0; // how long it ran, in s
    double cpuMs = 0; // the process's CPU time meanwhile (server, clients, or the straight loop)
    QList<qint64> idok; // each answer's latency, in ns
    int hibak = 0;     // answers other than 200, timeouts, lost connections
};

// A blocking loopback connection to `port`, or -1; a read waits at most
// ten seconds.
int kapcsol(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in cim{};
    cim.sin_family = AF_INET;
    cim.sin_port = htons(port);
    cim.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval varas{10, 0};
    const int igen = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &varas, sizeof varas);
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &igen, sizeof igen);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&cim), sizeof cim) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One client: a kept-alive connection sending the requests `utak` in turn
// (from its own starting point) until `vege`; a lost connection is opened
// again. Plain blocking calls, so the load takes as little of the machine
// the server runs on as a client can.
void kliens(quint16 port, const QList<QByteArray>& utak, int elso, const QElapsedTimer& ora, qint64 vegeNs,
            QList<qint64>* idok, int* hibak)
{
    int fd = -1;
    QByteArray puffer;
    char darab[65536];
    for (int i = elso; ora.nsecsElapsed() < vegeNs; ++i) {
        if (fd < 0) {
            puffer.clear();
            fd = kapcsol(port);
            if (fd < 0) {
                ++*hibak;
                QThread::msleep(10);
                continue;
            }
        }
        const qint64 kezd = ora.nsecsElapsed();
        const QByteArray keres = "GET " + utak.at(i % utak.size()) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
        bool kesz = false;
        int allapot = 0;
        if (::send(fd, keres.constData(), size_t(keres.size()), MSG_NOSIGNAL) == keres.size()) {
            for (;;) {
                const int fej = puffer.indexOf("\r\n\r\n");
                if (fej >= 0) {
                    allapot = puffer.mid(9, 3).toInt();
                    const QByteArray fejlec = puffer.left(fej + 2).toLower();
                    const int h = fejlec.indexOf("\r\ncontent-length:");
                    const qint64 hossz =
                        h < 0 ? 0 : fejlec.mid(h + 17, fejlec.indexOf('\r', h + 17) - h - 17).trimmed().toLongLong();
                    if (puffer.size() >= fej + 4 + hossz) {
                        puffer.remove(0, fej + 4 + hossz);
                        kesz = true;
                        break;
                    }
                }
                const ssize_t n = ::recv(fd, darab, sizeof darab, 0);
                if (n <= 0)
                    break;
                puffer.append(darab, n);
            }
        }
        if (kesz && allapot == 200)
            *idok << ora.nsecsElapsed() - kezd;
        else
            ++*hibak;
        if (!kesz) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
}

// `kliensek` clients on the server for `mp` seconds; the server answers from
// this thread's event loop meanwhile.
Terheles terheles(quint16 port, const QList<QByteArray>& utak, int kliensek, int mp)
{
    Terheles t;
    QMutex zar;
    std::atomic<int> vegzett{0};
    QElapsedTimer ora;
    ora.start();
    const qint64 vegeNs = qint64(mp) * 1000000000;
    QList<QThread*> szalak;
    for (int c = 0; c < kliensek; ++c) {
        const int elso = c * int(utak.size()) / kliensek;
        QThread* sz = QThread::create([&, elso] {
            QList<qint64> idok;
            int hibak = 0;
            kliens(port, utak, elso, ora, vegeNs, &idok, &hibak);
            QMutexLocker l(&zar);
            t.idok << idok;
            t.hibak += hibak;
            ++vegzett;
        });
        szalak << sz;
        sz->start();
    }
    // The loop sleeps until the server has work or the clock looks again.
    QEventLoop hurok;
    QTimer nez;
    nez.setInterval(10);
    QObject::connect(&nez, &QTimer::timeout, &hurok, [&] {
        if (vegzett.load() >= kliensek)
            hurok.quit();
    });
    nez.start();
    hurok.exec();
    t.mp = double(ora.nsecsElapsed()) / 1e9;
    for (QThread* sz : szalak) {
        sz->wait();
        delete sz;
    }
    return t;
}

// The same catalogue reads a page makes (the shop's address, then the
// page's), straight on the program's connection, one after the other.
template <class F>
Terheles egyenes(int ms, int db, F&& egy)
{
    Terheles t;
    QElapsedTimer ora;
    ora.start();
    for (int i = 0; ora.nsecsElapsed() < qint64(ms) * 1000000; ++i) {
        const qint64 kezd = ora.nsecsElapsed();
        if (egy(i % db))
            t.idok << ora.nsecsElapsed() - kezd;
        else
            ++t.hibak;
    }
    t.mp = double(ora.nsecsElapsed()) / 1e9;
    return t;
}

// The server's load and the straight reads by turns, `mp` times a second
// of the load and a shorter while of the reads: both see the same spells of
// a busy machine, so their ratio holds where either figure alone swings
// from run to run; and the server is never idle long enough to let its
// connections go (Olvaso), which a steady load would not see either.
struct Par {
    Terheles web, sql;
};

template <class F>
Par felvaltva(quint16 port, const QList<QByteArray>& utak, int kliensek, int mp, int db, F&& egy)
{
    Par p;
    auto hozza = [](Terheles& t, const Terheles& resz) {
        t.mp += resz.mp;
        t.cpuMs += resz.cpuMs;
        t.idok << resz.idok;
        t.hibak += resz.hibak;
    };
    for (int i = 0; i < mp; ++i) {
        double cpu0 = bench::cpuMs(RUSAGE_SELF);
        Terheles w = terheles(port, utak, kliensek, 1);
        w.cpuMs = bench::cpuMs(RUSAGE_SELF) - cpu0;
        hozza(p.web, w);
        cpu0 = bench::cpuMs(RUSAGE_SELF);
        Terheles s = egyenes(web::kTetlenMs * 4 / 5, db, egy);
        s.cpuMs = bench::cpuMs(RUSAGE_SELF) - cpu0;
        hozza(p.sql, s);
    }
    return p;
}

void kiir(QTextStream& out, const QString& nev, const Terheles& t)
{
    const Eloszlas e = eloszlas(t.idok);
    out << nev << "_rps " << (t.mp > 0 ? double(t.idok.size()) / t.mp : 0) << " req/s\n";
    out << nev << "_p50 " << e.median << " ms\n";
    out << nev << "_p99 " << e.p99 << " ms\n";
    if (t.cpuMs > 0 && !t.idok.isEmpty())
        out << nev << "_cpu " << t.cpuMs * 1000 / double(t.idok.size()) << " us/req\n";
    if (t.hibak)
        out << nev << "_errors " << t.hibak << " req\n";
    out.flush();
}

double rps(const Terheles& t) { return t.mp > 0 ? double(t.idok.size()) / t.mp : 0; }

void meres(const bench::Motorok& motorok, int n, int kliensek, int mp, QTextStream& out)
{
    QTemporaryDir dir;
    seged::setProgramMappa(dir.path());
    qputenv("KAZETOR_HOME", dir.path().toUtf8());
    for (const data::Kapcsolat& k : motorok.kapcsolatok(dir.path() + QStringLiteral("/Data"))) {
        const QString nm = QStringLiteral("%1_%2").arg(n).arg(bench::Motorok::nev(k));
        QString hiba;
        if (!data::letrehoz(k, QStringLiteral("x"), &hiba) || !data::megnyit(k, &hiba)) {
            std::fprintf(stderr, "%s\n", qPrintable(hiba));
            return;
        }
        QElapsedTimer t;
        t.start();
        if (!feltolt(n))
            return;
        out << "web_fill_" << nm << ' ' << double(t.elapsed()) / 1000 << " s\n";
        out.flush();
        QSqlQuery(data::db()).exec(k.pg() ? QStringLiteral("CHECKPOINT") : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

        // What customers look for: the beginning of a title, some typed
        // without accents, and the titles the lists lead to.
        QRandomGenerator r(7);
        QStringList keresett;
        QStringList cimek;
        QList<QByteArray> keresUtak;
        QList<QByteArray> cimUtak;
        {
            QSqlQuery q(data::db());
            q.prepare(QStringLiteral("SELECT video_nev FROM video WHERE azon = ?"));
            for (int i = 0; i < 200; ++i) {
                QString s = cim(r, n).left(4 + i % 9);
                if (i % 2)
                    s = s.toLower();
                keresett << s.trimmed(); // as the server takes it
                keresUtak << "/kereses?q=" + QUrl::toPercentEncoding(s);
                q.addBindValue(1 + r.bounded(n));
                if (!q.exec() || !q.next()) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    return;
                }
                cimek << q.value(0).toString();
                cimUtak << "/cim?nev=" + QUrl::toPercentEncoding(cimek.last());
            }
        }

        {
            web::WebSzerver szerver(k, false);
            const quint16 port = szerver.indit(QHostAddress::LocalHost, 0, &hiba);
            if (!port) {
                std::fprintf(stderr, "%s\n", qPrintable(hiba));
                return;
            }
            const bool csakCim = qgetenv("KAZETOR_BENCH_CSAK") == "title";
            // A first round opens the server's connection and warms the caches.
            terheles(port, keresUtak.mid(0, 20) + cimUtak.mid(0, 20), 1, 1);
            web::Katalogus kat(data::db());
            web::Bolt bolt;
            Par keres;
            if (!csakCim) {
                keres = felvaltva(port, keresUtak, kliensek, mp, int(keresett.size()), [&](int i) {
                    web::CimLista l;
                    return kat.bolt(&bolt) && kat.keres(keresett.at(i), QString(), web::kAlapLap, &l);
                });
                kiir(out, QStringLiteral("web_search_c%1_%2").arg(kliensek).arg(nm), keres.web);
            }
            const Par cim = felvaltva(port, cimUtak, kliensek, mp, int(cimek.size()), [&](int i) {
                web::CimAdat a;
                return kat.bolt(&bolt) && kat.cim(cimek.at(i), false, &a) && !a.nev.isEmpty();
            });
            kiir(out, QStringLiteral("web_title_c%1_%2").arg(kliensek).arg(nm), cim.web);

            // The lists: "Új a polcon", a large genre, a medium, and the
            // small genre; each page alone, for a shorter while.
            const QList<QPair<QString, QByteArray>> listak{{QStringLiteral("new"), QByteArray("/uj")},
                                                           {QStringLiteral("genre"), QByteArray("/mufaj?id=1")},
                                                           {QStringLiteral("medium"), QByteArray("/hordozo?id=2")},
                                                           {QStringLiteral("smallgenre"), QByteArray("/mufaj?id=4")}};
            for (const auto& [nev, ut] : csakCim ? decltype(listak)() : listak)
                kiir(out, QStringLiteral("web_%1_c%2_%3").arg(nev).arg(kliensek).arg(nm),
                     terheles(port, {ut}, kliensek, qMax(1, mp / 4)));

            if (!csakCim)
                kiir(out, QStringLiteral("sql_search_%1").arg(nm), keres.sql);
            kiir(out, QStringLiteral("sql_title_%1").arg(nm), cim.sql);
            // Above 1: the server serves fewer pages than the engine answers
            // their queries.
            if (!csakCim)
                out << "web_search_slowdown_c" << kliensek << '_' << nm << ' '
                    << (rps(keres.web) > 0 ? rps(keres.sql) / rps(keres.web) : 0) << " x\n";
            out << "web_title_slowdown_c" << kliensek << '_' << nm << ' '
                << (rps(cim.web) > 0 ? rps(cim.sql) / rps(cim.web) : 0) << " x\n";
            out.flush();
        }
        data::bezar();
        if (k.pg())
            data::Engine::of(data::Motor::PostgreSQL).discard(k);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    data::jelszo::useMinimalCost(true);
    QTextStream out(stdout);
    const bench::Motorok motorok(argc, argv);
    QList<int> meretek{100000, 1000000};
    if (argc > 2)
        meretek = {QString::fromLocal8Bit(argv[2]).toInt()};
    // No more clients than the server serves at once.
    const int kliensek = argc > 3 ? qBound(1, QString::fromLocal8Bit(argv[3]).toInt(), web::kMaxKapcsolat) : 8;
    const int mp = argc > 4 ? qBound(1, QString::fromLocal8Bit(argv[4]).toInt(), 600) : 5;
    for (int n : meretek)
        meres(motorok, n, kliensek, mp, out);
    return 0;
}
