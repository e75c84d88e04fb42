// Holds with several counters at once: two counter processes, each with its
// own connection, released together on one title. Two take-backs of two
// copies with one waiting hold set aside exactly one copy; a copy set aside
// is rented to its customer and refused to the other counter's customer.

#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "rental/Foglalas.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace kz;
using namespace kz::rental;

namespace {

constexpr int kKorok = 4;

// What the other counter may be told when it reaches for a copy set aside
// for someone else: the hold itself, or the customer's rental already
// holding or having the copy.
const QStringList kMasnakUzenetek = {
    QStringLiteral("Ez a tétel félre van téve "),
    QStringLiteral("Ez a tétel egy másik pult nyitott kölcsönzésében van."),
    QStringLiteral("Ez a tétel már kölcsönözve lett"),
};

void ki(const QString& sor)
{
    std::printf("%s\n", qPrintable(QString(sor).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

// Says "R" once ready and waits for the file `sorompo`, which releases both
// counters at the same moment.
void var(const QString& sorompo)
{
    ki(QStringLiteral("R"));
    QElapsedTimer ido;
    ido.start();
    while (!QFile::exists(sorompo) && ido.elapsed() < 60000)
        QThread::usleep(200);
}

// A counter: "vissza" takes back everything `ugyfel` has out and says "F
// <copy>" for each copy set aside, then "V"; "kiad" rents `video` to `ugyfel`
// and says "K", or "H <message>" when refused.
int pult(const data::Kapcsolat& k, const QString& muvelet, int ugyfel, int video, const QString& sorompo)
{
    QString hiba;
    if (!data::megnyit(k, &hiba)) {
        ki(QStringLiteral("X ") + hiba);
        return 1;
    }
    if (muvelet == QLatin1String("vissza")) {
        VisszavetelMuvelet m(ugyfel);
        if (!m.betolt(&hiba)) {
            ki(QStringLiteral("X ") + hiba);
            return 1;
        }
        var(sorompo);
        if (!m.elfogad(false, &hiba)) {
            ki(QStringLiteral("H ") + hiba);
            return 0;
        }
        for (const FelretettFoglalas& f : m.felretett())
            ki(QStringLiteral("F %1").arg(f.video));
        ki(QStringLiteral("V"));
    } else {
        var(sorompo);
        KolcsonzesMuvelet m(ugyfel, 0, 1, 24);
        if (!m.kezd(video, &hiba) || !m.elfogad(false, &hiba)) {
            ki(QStringLiteral("H ") + hiba);
            return 0;
        }
        ki(QStringLiteral("K"));
    }
    data::bezar();
    return 0;
}

// Two counters started with their arguments, released together once both
// are ready; their output lines (without "R") when both finished.
QList<QStringList> egyszerre(const data::Kapcsolat& k, const QList<QStringList>& argumentumok)
{
    QTemporaryDir dir;
    const QString sorompo = dir.filePath(QStringLiteral("indulj"));
    QList<QProcess*> pultok;
    for (const QStringList& a : argumentumok) {
        auto* p = new QProcess;
        p->start(QCoreApplication::applicationFilePath(),
                 teszt::pultArgumentumok(QStringLiteral("--pult"), k) << a << sorompo);
        pultok << p;
    }
    QList<QStringList> kimenet;
    for (QProcess* p : std::as_const(pultok)) {
        const bool kesz = p->waitForReadyRead(60000) && p->canReadLine();
        const QString sor = kesz ? QString::fromUtf8(p->readLine()).trimmed() : QString();
        if (sor != QLatin1String("R"))
            qWarning("a pult nem állt készen: %s %s", qPrintable(sor), p->readAllStandardError().constData());
    }
    QFile jel(sorompo);
    if (jel.open(QIODevice::WriteOnly))
        jel.close();
    for (QProcess* p : std::as_const(pultok)) {
        if (!p->waitForFinished(60000))
            p->kill();
        p->waitForFinished();
        kimenet << QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (p->exitCode() != 0)
            qWarning("%s", p->readAllStandardError().constData());
    }
    qDeleteAll(pultok);
    return kimenet;
}

void kiad(const teszt::TesztAdatbazis& t, int v, int u)
{
    t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = ?, dat_kiadva = '2026-05-19', "
           "ido_kiadva = '10:00:00', dat_visszakell = '2026-05-20', ido_visszakell = '10:00:00' WHERE video = ?",
           {u, 100 + v, v});
}

} // namespace

class TstFoglalasVerseny : public QObject {
    Q_OBJECT
private slots:
    void twoTakeBacksSetAsideOneCopy();
    void setAsideCopyGoesOnlyToItsCustomer();
};

void TstFoglalasVerseny::twoTakeBacksSetAsideOneCopy()
{
    // Round by round a title of its own: two copies out at two customers,
    // one customer waiting for it.
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    const int varo = teszt::ugyfel(t, 1, QStringLiteral("Kovács Anna"));
    for (int kor = 0; kor < kKorok; ++kor) {
        const QString cim = QStringLiteral("Film %1").arg(kor);
        const int x = teszt::ugyfel(t, 10 + 2 * kor, QStringLiteral("Visszahozó %1").arg(2 * kor));
        const int y = teszt::ugyfel(t, 11 + 2 * kor, QStringLiteral("Visszahozó %1").arg(2 * kor + 1));
        const int v1 = teszt::video(t, 10 + 2 * kor, cim);
        const int v2 = teszt::video(t, 11 + 2 * kor, cim);
        kiad(t, v1, x);
        kiad(t, v2, y);
        int kulcs = 0;
        QString hiba;
        QVERIFY2(foglal({varo, cim, 0, {}}, &kulcs, nullptr, &hiba), qPrintable(hiba));

        const QList<QStringList> ki = egyszerre(t.kapcsolat(), {{"vissza", QString::number(x), "0"},
                                                                 {"vissza", QString::number(y), "0"}});
        QStringList felretett;
        for (const QStringList& sorok : ki) {
            QVERIFY2(!sorok.isEmpty() && sorok.last() == "V", qPrintable(sorok.join(" / ")));
            felretett << sorok.mid(0, sorok.size() - 1);
        }
        QCOMPARE(felretett.size(), 1);
        const int v = felretett.first().mid(2).toInt();
        QVERIFY(v == v1 || v == v2);
        QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM video WHERE video IN (%1, %2) AND kint = 'N'").arg(v1).arg(v2))
                     .toInt(),
                 2);
        QCOMPARE(t.ertek(QString("SELECT allapot || '/' || video FROM foglalas WHERE foglalas = %1").arg(kulcs))
                     .toString(),
                 QString("F/%1").arg(v));
        QCOMPARE(t.ertek("SELECT COUNT(*) FROM foglalas").toInt(), kor + 1);
    }
}

void TstFoglalasVerseny::setAsideCopyGoesOnlyToItsCustomer()
{
    // Round by round a copy set aside for Anna: Béla's counter reaches for
    // it at the moment Anna's counter rents it to her.
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    const int anna = teszt::ugyfel(t, 1, QStringLiteral("Kovács Anna"));
    const int bela = teszt::ugyfel(t, 2, QStringLiteral("Nagy Béla"));
    const int vissza = teszt::ugyfel(t, 3, QStringLiteral("Visszahozó Vilma"));
    for (int kor = 0; kor < kKorok; ++kor) {
        const QString cim = QStringLiteral("Film %1").arg(kor);
        const int v = teszt::video(t, 10 + kor, cim);
        kiad(t, v, vissza);
        int kulcs = 0;
        QString hiba;
        QVERIFY2(foglal({anna, cim, 0, {}}, &kulcs, nullptr, &hiba), qPrintable(hiba));
        VisszavetelMuvelet m(vissza);
        QVERIFY2(m.betolt(&hiba) && m.elfogad(false, &hiba), qPrintable(hiba));
        QCOMPARE(m.felretett().size(), 1);

        // Béla's counter first in the list, so it is as likely to start first.
        const QList<QStringList> ki = egyszerre(t.kapcsolat(), {{"kiad", QString::number(bela), QString::number(v)},
                                                                 {"kiad", QString::number(anna), QString::number(v)}});
        QCOMPARE(ki.size(), 2);
        QCOMPARE(ki[1], QStringList{"K"});
        QCOMPARE(ki[0].size(), 1);
        bool ismert = false;
        for (const QString& u : kMasnakUzenetek)
            ismert = ismert || ki[0].first().startsWith("H " + u);
        QVERIFY2(ismert, qPrintable(ki[0].first()));
        QCOMPARE(t.ertek(QString("SELECT kint || '/' || ugyfel FROM video WHERE video = %1").arg(v)).toString(),
                 QString("I/%1").arg(anna));
        QCOMPARE(t.ertek(QString("SELECT allapot || '/' || video FROM foglalas WHERE foglalas = %1").arg(kulcs))
                     .toString(),
                 QString("T/%1").arg(v));
        QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM ugyfel_video WHERE ugyfel = %1").arg(bela)).toInt(), 0);
    }
}

int main(int argc, char** argv)
{
    if (argc == 11 && qstrcmp(argv[1], "--pult") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList a = app.arguments();
        return pult(teszt::pultKapcsolata(a), a.at(7), a.at(8).toInt(), a.at(9).toInt(), a.at(10));
    }
    QCoreApplication app(argc, argv);
    TstFoglalasVerseny t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_foglalasverseny.moc"
