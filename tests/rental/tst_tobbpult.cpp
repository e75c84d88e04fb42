// Several counters on one database at once: each a process of its own,
// renting out and taking back, some of them the same items. Afterwards no
// item is out twice, no rental number is shared by two rentals, the cash book's
// balance chain holds row by row, every refusal was a clear Hungarian
// message, and nothing is left half-written.

#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "data/Jelszo.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"

#include <QApplication>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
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

// One counter: `n` operations with the random seed `mag`; what it did goes
// to standard output, a line each.
int pult(const data::Kapcsolat& k, int n, quint32 mag)
{
    QString hiba;
    if (!data::megnyit(k, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    QTextStream ki(stdout);
    auto uzenet = [&ki](const QString& h) { ki << "H " << QString(h).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n'; };
    QRandomGenerator r(mag);
    for (int i = 0; i < n; ++i) {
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
                QString h2;
                if (!m.megszakit(&h2))
                    uzenet(h2);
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

QStringList pultArgumentumok(const char* mod, const data::Kapcsolat& k)
{
    return {QString::fromLatin1(mod), data::motorNev(k.motor), k.mappa, k.kiszolgalo, k.adatbazis, k.felhasznalo};
}

// kint/kolcsid/ugyfel/fiztip of an item.
QString jelek(const teszt::TesztAdatbazis& t, int video)
{
    return t.ertek(QString("SELECT kint || '/' || COALESCE(kolcsid, 0) || '/' || COALESCE(ugyfel, 0) || '/' || "
                           "COALESCE(CAST(fiztip AS TEXT), '-') FROM video WHERE video = %1")
                       .arg(video))
        .toString();
}

} // namespace

class TstTobbpult : public QObject {
    Q_OBJECT
private slots:
    void countersWorkTheSameItemsAtOnce();
    void openRentalIsHeldUntilItsCounterDies();
};

void TstTobbpult::countersWorkTheSameItemsAtOnce()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    for (int i = 1; i <= kTetelek; ++i)
        teszt::video(t, i);
    for (int i = 1; i <= kUgyfelek; ++i)
        teszt::ugyfel(t, i, QStringLiteral("Ügyfél %1").arg(i));
    t.exec("UPDATE video SET ugyfel = 0");
    const data::Kapcsolat& k = t.kapcsolat();
    const int pultok = k.pg() ? 4 : 2;

    QList<QProcess*> folyamatok;
    for (int p = 0; p < pultok; ++p) {
        auto* f = new QProcess(this);
        f->setProcessChannelMode(QProcess::SeparateChannels);
        f->start(QCoreApplication::applicationFilePath(),
                 pultArgumentumok("--pult", k) << QString::number(kMuveletek) << QString::number(1000 + p));
        folyamatok << f;
    }
    QHash<int, int> kiadva;   // item -> times rented
    QHash<int, int> visszavett;
    QHash<int, QSet<int>> szamai; // item -> the rental numbers it was rented under
    QStringList idegen;
    int kolcsonzes = 0, visszavetel = 0, elutasitas = 0;
    for (QProcess* f : std::as_const(folyamatok)) {
        QVERIFY2(f->waitForFinished(300000), "egy pult nem végzett");
        const QString kimenet = QString::fromUtf8(f->readAllStandardOutput());
        QVERIFY2(f->exitCode() == 0, qPrintable(kimenet.left(500) + QString::fromUtf8(f->readAllStandardError()).left(500)));
        const QStringList sorok = kimenet.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& sor : sorok) {
            const QStringList r = sor.split(QLatin1Char(' '));
            if (r.first() == QLatin1String("K")) {
                ++kolcsonzes;
                for (int i = 2; i < r.size(); ++i) {
                    ++kiadva[r.at(i).toInt()];
                    szamai[r.at(i).toInt()].insert(r.at(1).toInt());
                }
            } else if (r.first() == QLatin1String("V")) {
                ++visszavetel;
                for (int i = 1; i < r.size(); ++i)
                    ++visszavett[r.at(i).toInt()];
            } else {
                ++elutasitas;
                const QString szoveg = sor.mid(2);
                bool ismert = false;
                for (const QString& u : kVarhatoUzenetek)
                    ismert = ismert || szoveg.startsWith(u);
                if (!ismert)
                    idegen << szoveg;
            }
        }
    }
    qDeleteAll(folyamatok);
    QVERIFY2(idegen.isEmpty(), qPrintable(idegen.join(QLatin1Char('\n'))));
    QVERIFY(kolcsonzes > 50);
    QVERIFY(visszavetel > 20);
    qInfo("%d kölcsönzés, %d visszavétel, %d elutasítás", kolcsonzes, visszavetel, elutasitas);

    // Every item is out exactly as often as it was rented and not taken back,
    // under a number a counter was given for it; a number that is out
    // belongs to one customer (two counters never shared one).
    QHash<int, int> szamUgyfele;
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT video, kint, ugyfel, kolcsid, dat_kiadva FROM video ORDER BY video"));
    while (q.next()) {
        const int v = q.value(0).toInt();
        const bool kint = q.value(1).toString() == QLatin1String("I");
        QCOMPARE(kiadva.value(v) - visszavett.value(v), kint ? 1 : 0);
        if (kint) {
            QVERIFY(q.value(2).toInt() > 0);
            QVERIFY(szamai.value(v).contains(q.value(3).toInt()));
            QCOMPARE(szamUgyfele.value(q.value(3).toInt(), q.value(2).toInt()), q.value(2).toInt());
            szamUgyfele.insert(q.value(3).toInt(), q.value(2).toInt());
            QVERIFY(!q.value(4).isNull());
        } else {
            // Nothing half-written: no item in the shop keeps a rental's marks.
            QCOMPARE(q.value(3).toInt(), 0);
            QCOMPARE(q.value(2).toInt(), 0);
        }
    }
    // History: one row per rented item.
    int osszesKiadva = 0;
    for (int n : std::as_const(kiadva))
        osszesKiadva += n;
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), osszesKiadva);

    // The balance chain, row by row.
    QVERIFY(q.exec("SELECT osszeg, penzvan FROM cassa ORDER BY cassa"));
    double egyenleg = 0;
    int konyv = 0;
    while (q.next()) {
        egyenleg += q.value(0).toDouble();
        QVERIFY2(std::abs(q.value(1).toDouble() - egyenleg) < 0.005,
                 qPrintable(QStringLiteral("%1. sor: %2 helyett %3").arg(konyv + 1).arg(q.value(1).toDouble()).arg(egyenleg)));
        ++konyv;
    }
    QCOMPARE(konyv, kolcsonzes); // the rentals are paid in advance; take-backs add no surcharge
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
    a.start(QCoreApplication::applicationFilePath(), pultArgumentumok("--nyitott", t.kapcsolat()) << QString::number(elso));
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
    const bool pultMod = argc == 9 && qstrcmp(argv[1], "--pult") == 0;
    const bool nyitottMod = argc == 8 && qstrcmp(argv[1], "--nyitott") == 0;
    if (pultMod || nyitottMod) {
        QCoreApplication app(argc, argv);
        const QStringList a = app.arguments();
        data::Kapcsolat k = data::Kapcsolat::sqlite(a.at(3));
        k.motor = data::motorNevbol(a.at(2));
        k.kiszolgalo = a.at(4);
        k.adatbazis = a.at(5);
        k.felhasznalo = a.at(6);
        if (nyitottMod)
            return nyitottPult(k, a.at(7).toInt());
        return pult(k, a.at(7).toInt(), a.at(8).toUInt());
    }
    QApplication app(argc, argv);
    TstTobbpult t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tobbpult.moc"
