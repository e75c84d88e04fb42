// Several counters on one database at once: each a process of its own,
// renting out and taking back, some of them the same items. Afterwards no
// item is out twice, no rental number is shared by two rentals, the cash book's
// balance chain holds row by row, every refusal was a clear Hungarian
// message, and nothing is left half-written. The same holds when the
// server is restarted under the counters: they go on without a restart.

#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Jelszo.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <cstdio>

using namespace kz;
using namespace kz::rental;

namespace {

constexpr int kTetelek = 24;
constexpr int kUgyfelek = 8;
constexpr int kMuveletek = 200;

const QString kMasikPult = QStringLiteral("Ez a tétel egy másik pult nyitott kölcsönzésében van.");

// What a counter may be told when another one got there first. An item
// never leaves an open rental for another one: the other counter is
// refused when it reaches for it.
const QStringList kVarhatoUzenetek = {
    QStringLiteral("Ez a tétel már kölcsönözve lett"),
    kMasikPult,
    QStringLiteral("Ez a tétel már nincs kiadva"),
    QStringLiteral("Az adatbázisba írás nem sikerült: Egy másik pult éppen ír az adatbázisba"),
};

// What a counter may also be told while its server is away or restarting
// (a session that was lost lost its claims too: another counter may have
// taken an item of its open rental before it was back).
const QStringList kKapcsolatUzenetek = {
    data::kMegszakadt,
    data::kElerhetetlen,
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval a rögzítés pillanatában; a művelet nem rögzült."),
    QStringLiteral("Ez a tétel időközben kikerült a kölcsönzésből"),
    QStringLiteral("A kölcsönzés tételeit időközben egy másik pult vette el"),
};

// One counter: `n` operations with the random seed `mag` (with `n` < 0,
// until the file `vege` appears); what it did goes to standard output, a
// line each.
int pult(const data::Kapcsolat& k, int n, quint32 mag, const QString& vege)
{
    QString hiba;
    if (!data::megnyit(k, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    QTextStream ki(stdout);
    auto uzenet = [&ki, n](const QString& h) {
        ki << "H " << QString(h).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        // An operator does not retry a thousand times a second while the
        // server is away.
        if (n < 0)
            QThread::msleep(20);
    };
    QRandomGenerator r(mag);
    for (int i = 0; n < 0 ? !QFile::exists(vege) : i < n; ++i) {
        const int ugyfel = 1 + int(r.bounded(kUgyfelek));
        if (r.bounded(10) < 6) {
            KolcsonzesMuvelet m(ugyfel, 0, 1, 24);
            const int elso = 1 + int(r.bounded(kTetelek));
            if (!m.kezd(elso, &hiba)) {
                uzenet(hiba);
                continue;
            }
            const int tobb = int(r.bounded(3));
            for (int j = 0; j < tobb; ++j)
                if (!m.hozzaad(1 + int(r.bounded(kTetelek)), &hiba))
                    uzenet(hiba);
            if (m.elfogad(true, &hiba)) {
                ki << "K " << m.kolcsid();
                for (int v : m.videok())
                    ki << ' ' << v;
                ki << '\n';
            } else {
                uzenet(hiba);
                // The operator closes the dialog again until the server
                // takes it: no item may keep the rental's marks.
                QString h2;
                QElapsedTimer ido;
                ido.start();
                while (!m.megszakit(&h2)) {
                    uzenet(h2);
                    if (n >= 0 || ido.elapsed() > 30000)
                        break;
                    QThread::msleep(200);
                }
            }
        } else {
            VisszavetelMuvelet v(ugyfel);
            if (!v.betolt(&hiba)) {
                uzenet(hiba);
                continue;
            }
            if (v.tetelek().isEmpty())
                continue;
            if (v.elfogad(true, &hiba)) {
                ki << "V";
                for (const VisszavetelTetel& t : v.tetelek())
                    ki << ' ' << t.video;
                ki << '\n';
            } else {
                uzenet(hiba);
            }
        }
        ki.flush();
    }
    data::bezar();
    return 0;
}

// A counter that opens a rental on items 1 and 2 for `ugyfel`, says its
// number on standard output and waits until it is killed.
int nyitottPult(const data::Kapcsolat& k, int ugyfel)
{
    QString hiba;
    if (!data::megnyit(k, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    KolcsonzesMuvelet m(ugyfel, 0, 1, 24);
    if (!m.kezd(1, &hiba) || !m.hozzaad(2, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    std::printf("N %d\n", m.kolcsid());
    std::fflush(stdout);
    std::getchar();
    return 0;
}

// kint/kolcsid/ugyfel/fiztip of an item.
QString jelek(const teszt::TesztAdatbazis& t, int video)
{
    return t.ertek(QString("SELECT kint || '/' || COALESCE(kolcsid, 0) || '/' || COALESCE(ugyfel, 0) || '/' || "
                           "COALESCE(CAST(fiztip AS TEXT), '-') FROM video WHERE video = %1")
                       .arg(video))
        .toString();
}

// What the counters said they did, read from their output.
struct Naplo {
    QHash<int, int> kiadva;       // item -> times rented
    QHash<int, int> visszavett;
    QHash<int, QSet<int>> szamai; // item -> the rental numbers it was rented under
    QStringList idegen;           // refusals in words no counter should use
    int kolcsonzes = 0, visszavetel = 0, elutasitas = 0;
};

void naplobaOlvas(const QString& kimenet, bool kapcsolatVesztes, Naplo* n)
{
    const QStringList sorok = kimenet.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& sor : sorok) {
        const QStringList r = sor.split(QLatin1Char(' '));
        if (r.first() == QLatin1String("K")) {
            ++n->kolcsonzes;
            for (int i = 2; i < r.size(); ++i) {
                ++n->kiadva[r.at(i).toInt()];
                n->szamai[r.at(i).toInt()].insert(r.at(1).toInt());
            }
        } else if (r.first() == QLatin1String("V")) {
            ++n->visszavetel;
            for (int i = 1; i < r.size(); ++i)
                ++n->visszavett[r.at(i).toInt()];
        } else {
            ++n->elutasitas;
            const QString szoveg = sor.mid(2);
            bool ismert = false;
            for (const QString& u : kVarhatoUzenetek)
                ismert = ismert || szoveg.startsWith(u);
            for (const QString& u : kKapcsolatUzenetek)
                ismert = ismert || (kapcsolatVesztes && szoveg.contains(u));
            if (!ismert)
                n->idegen << szoveg;
        }
    }
}

// The shop the counters work in: priced items, customers, nothing out.
void bolt(const teszt::TesztAdatbazis& t)
{
    teszt::arak(t);
    for (int i = 1; i <= kTetelek; ++i)
        teszt::video(t, i);
    for (int i = 1; i <= kUgyfelek; ++i)
        teszt::ugyfel(t, i, QStringLiteral("Ügyfél %1").arg(i));
    t.exec("UPDATE video SET ugyfel = 0");
}

QProcess* pultIndit(QObject* szulo, const data::Kapcsolat& k, int muveletek, int mag, const QString& vege)
{
    auto* f = new QProcess(szulo);
    f->setProcessChannelMode(QProcess::SeparateChannels);
    f->start(QCoreApplication::applicationFilePath(),
             teszt::pultArgumentumok(QStringLiteral("--pult"), k) << QString::number(muveletek) << QString::number(mag)
                                                                   << vege);
    return f;
}

// Every item is out exactly as often as it was rented and not taken back,
// under a number a counter was given for it; a number that is out belongs
// to one customer (two counters never shared one); one history row per
// rented item; the cash book's balance chain holds row by row.
void ellenoriz(const teszt::TesztAdatbazis& t, const Naplo& n)
{
    QVERIFY2(n.idegen.isEmpty(), qPrintable(n.idegen.join(QLatin1Char('\n'))));
    QHash<int, int> szamUgyfele;
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT video, kint, ugyfel, kolcsid, dat_kiadva FROM video ORDER BY video"));
    while (q.next()) {
        const int v = q.value(0).toInt();
        const bool kint = q.value(1).toString() == QLatin1String("I");
        QCOMPARE(n.kiadva.value(v) - n.visszavett.value(v), kint ? 1 : 0);
        if (kint) {
            QVERIFY(q.value(2).toInt() > 0);
            QVERIFY(n.szamai.value(v).contains(q.value(3).toInt()));
            QCOMPARE(szamUgyfele.value(q.value(3).toInt(), q.value(2).toInt()), q.value(2).toInt());
            szamUgyfele.insert(q.value(3).toInt(), q.value(2).toInt());
            QVERIFY(!q.value(4).isNull());
        } else {
            // Nothing half-written: no item in the shop keeps a rental's marks.
            QCOMPARE(q.value(3).toInt(), 0);
            QCOMPARE(q.value(2).toInt(), 0);
        }
    }
    int osszesKiadva = 0;
    for (int k : std::as_const(n.kiadva))
        osszesKiadva += k;
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), osszesKiadva);

    QVERIFY(q.exec("SELECT osszeg, penzvan FROM cassa ORDER BY cassa"));
    double egyenleg = 0;
    int konyv = 0;
    while (q.next()) {
        egyenleg += q.value(0).toDouble();
        QVERIFY2(std::abs(q.value(1).toDouble() - egyenleg) < 0.005,
                 qPrintable(QStringLiteral("%1. sor: %2 helyett %3").arg(konyv + 1).arg(q.value(1).toDouble()).arg(egyenleg)));
        ++konyv;
    }
    QCOMPARE(konyv, n.kolcsonzes); // the rentals are paid in advance; take-backs add no surcharge
}

} // namespace

class TstTobbpult : public QObject {
    Q_OBJECT
private slots:
    void countersWorkTheSameItemsAtOnce();
    void countersOutliveARestartOfTheServer();
    void openRentalIsHeldUntilItsCounterDies();
};

void TstTobbpult::countersWorkTheSameItemsAtOnce()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    bolt(t);
    const data::Kapcsolat& k = t.kapcsolat();
    const int pultok = k.pg() ? 4 : 2;

    QList<QProcess*> folyamatok;
    for (int p = 0; p < pultok; ++p)
        folyamatok << pultIndit(this, k, kMuveletek, 1000 + p, QString());
    Naplo n;
    for (QProcess* f : std::as_const(folyamatok)) {
        QVERIFY2(f->waitForFinished(300000), "egy pult nem végzett");
        const QString kimenet = QString::fromUtf8(f->readAllStandardOutput());
        QVERIFY2(f->exitCode() == 0, qPrintable(kimenet.left(500) + QString::fromUtf8(f->readAllStandardError()).left(500)));
        naplobaOlvas(kimenet, false, &n);
    }
    qDeleteAll(folyamatok);
    QVERIFY(n.kolcsonzes > 50);
    QVERIFY(n.visszavetel > 20);
    qInfo("%d kölcsönzés, %d visszavétel, %d elutasítás", n.kolcsonzes, n.visszavetel, n.elutasitas);
    ellenoriz(t, n);
}

void TstTobbpult::countersOutliveARestartOfTheServer()
{
    KZ_CSAK_PG();
    teszt::SajatSzerver szerver;
    QVERIFY(szerver.ok());
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    bolt(t);
    QTemporaryDir dir;
    const QString vege = dir.filePath(QStringLiteral("vege"));
    QList<QProcess*> folyamatok;
    for (int p = 0; p < 2; ++p)
        folyamatok << pultIndit(this, t.kapcsolat(), -1, 2000 + p, vege);
    QHash<QProcess*, QString> kimenet;
    // Finished operations of a counter so far.
    auto kesz = [&](QProcess* f) {
        kimenet[f] += QString::fromUtf8(f->readAllStandardOutput());
        return int(kimenet[f].count(QLatin1String("\nK ")) + kimenet[f].count(QLatin1String("\nV ")));
    };
    auto mindkettoLegalabb = [&](const QHash<QProcess*, int>& alap, int tobb, int ms) {
        QElapsedTimer ido;
        ido.start();
        for (;;) {
            bool mind = true;
            for (QProcess* f : std::as_const(folyamatok))
                mind = mind && kesz(f) >= alap.value(f) + tobb;
            if (mind || ido.elapsed() > ms)
                return mind;
            QTest::qWait(50);
        }
    };
    QVERIFY2(mindkettoLegalabb({}, 10, 60000), "a pultok nem dolgoznak");

    QVERIFY(szerver.leall());
    QTest::qWait(3000);
    QVERIFY(szerver.indul());
    QHash<QProcess*, int> ujraindulaskor;
    for (QProcess* f : std::as_const(folyamatok))
        ujraindulaskor.insert(f, kesz(f));
    QVERIFY2(mindkettoLegalabb(ujraindulaskor, 20, 60000),
             "egy pult nem dolgozik tovább a kiszolgáló újraindulása után");

    QFile jel(vege);
    QVERIFY(jel.open(QIODevice::WriteOnly));
    jel.close();
    Naplo n;
    for (QProcess* f : std::as_const(folyamatok)) {
        QVERIFY2(f->waitForFinished(60000), "egy pult nem végzett");
        kesz(f);
        QVERIFY2(f->exitCode() == 0, qPrintable(kimenet[f].left(500) + QString::fromUtf8(f->readAllStandardError()).left(500)));
        naplobaOlvas(kimenet[f], true, &n);
    }
    qDeleteAll(folyamatok);
    qInfo("%d kölcsönzés, %d visszavétel, %d elutasítás", n.kolcsonzes, n.visszavetel, n.elutasitas);
    ellenoriz(t, n);
}

void TstTobbpult::openRentalIsHeldUntilItsCounterDies()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    for (int i = 1; i <= 4; ++i)
        teszt::video(t, i);
    const int elso = teszt::ugyfel(t, 1, QStringLiteral("Első"));
    const int masodik = teszt::ugyfel(t, 2, QStringLiteral("Második"));
    t.exec("UPDATE video SET ugyfel = 0");

    // Counter A opens a rental on items 1 and 2 and stays there.
    QProcess a;
    a.start(QCoreApplication::applicationFilePath(),
            teszt::pultArgumentumok(QStringLiteral("--nyitott"), t.kapcsolat()) << QString::number(elso));
    QVERIFY(a.waitForStarted());
    QVERIFY2(a.waitForReadyRead(120000), qPrintable(QString::fromUtf8(a.readAllStandardError())));
    const QString sor = QString::fromUtf8(a.readLine()).trimmed();
    QVERIFY2(sor.startsWith(QLatin1String("N ")), qPrintable(sor));
    const int szamA = sor.mid(2).toInt();
    QCOMPARE(jelek(t, 1), QString("N/%1/%2/1").arg(szamA).arg(elso));

    // Counter B (this process) reaches for them: refused, A's marks stay.
    QString hiba;
    QVERIFY(!kiadhato(1, &hiba));
    QCOMPARE(hiba, kMasikPult);
    KolcsonzesMuvelet b(masodik, 0, 1, 24);
    QVERIFY(!b.kezd(1, &hiba));
    QCOMPARE(hiba, kMasikPult);
    QVERIFY2(b.kezd(3, &hiba), qPrintable(hiba));
    QVERIFY(b.kolcsid() != szamA);
    QVERIFY(!b.hozzaad(2, &hiba));
    QCOMPARE(hiba, kMasikPult);
    QCOMPARE(jelek(t, 1), QString("N/%1/%2/1").arg(szamA).arg(elso));
    QCOMPARE(jelek(t, 2), QString("N/%1/0/-").arg(szamA));

    // A crashes. Its items are free (a server lets go of a dead session's
    // locks a moment after its process is gone).
    a.kill();
    QVERIFY(a.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(kiadhato(2, &hiba), 20000);
    QVERIFY2(b.hozzaad(2, &hiba), qPrintable(hiba));
    QCOMPARE(jelek(t, 2), QString("N/%1/0/-").arg(b.kolcsid()));
    // The next rental begun clears what A left on its first item.
    KolcsonzesMuvelet c(masodik, 0, 1, 24);
    QVERIFY2(c.kezd(4, &hiba), qPrintable(hiba));
    QCOMPARE(jelek(t, 1), QString("N/0/0/-"));
    QVERIFY2(b.elfogad(true, &hiba), qPrintable(hiba));
    QVERIFY2(c.megszakit(&hiba), qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT group_concat(x, ' ') FROM (SELECT video || kint || ugyfel AS x FROM video "
                     "ORDER BY video) AS s")
                 .toString(),
             QString("1N0 2I%1 3I%1 4N0").arg(masodik));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'N' AND (kolcsid <> 0 OR fiztip IS NOT NULL)").toInt(), 0);
}

int main(int argc, char** argv)
{
    const bool pultMod = argc == 10 && qstrcmp(argv[1], "--pult") == 0;
    const bool nyitottMod = argc == 8 && qstrcmp(argv[1], "--nyitott") == 0;
    if (pultMod || nyitottMod) {
        QCoreApplication app(argc, argv);
        const QStringList a = app.arguments();
        const data::Kapcsolat k = teszt::pultKapcsolata(a);
        if (nyitottMod)
            return nyitottPult(k, a.at(7).toInt());
        return pult(k, a.at(7).toInt(), a.at(8).toUInt(), a.at(9));
    }
    QApplication app(argc, argv);
    TstTobbpult t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tobbpult.moc"
