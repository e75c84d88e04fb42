// The web catalogue as a customer's phone shows it: headless Chromium loads
// the search page and a title page from the server on a loopback port; the
// rendered document is checked, and a phone-sized screenshot of each page is
// kept in the build folder (web-kepernyo/) for a person to look at.

#include "common/Teszt.h"
#include "web/WebSzerver.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace kz;

namespace {

// Chromium's first start on a busy machine takes seconds; a hung one is
// killed after this.
constexpr int kBongeszoIdoMs = 90000;

QString chromium()
{
    for (const char* nev : {"chromium", "chromium-browser"}) {
        const QString ut = QStandardPaths::findExecutable(QString::fromLatin1(nev));
        if (!ut.isEmpty())
            return ut;
    }
    return {};
}

} // namespace

class TstBongeszo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customerSeesPage_data();
    void customerSeesPage();

private:
    // Runs Chromium on `url` with `mit` (the output's options) and waits for
    // it while the server answers; its standard output, or a failed test.
    bool bongeszo(const QStringList& mit, const QString& url, QByteArray* kimenet);

    QString m_chromium;
    std::unique_ptr<teszt::TesztAdatbazis> m_t;
    std::unique_ptr<web::WebSzerver> m_szerver;
    quint16 m_port = 0;
};

void TstBongeszo::initTestCase()
{
    m_chromium = chromium();
    if (m_chromium.isEmpty())
        QFAIL("Chromium is missing (scripts/deps.sh installs it)");
}

void TstBongeszo::init()
{
    m_t = std::make_unique<teszt::TesztAdatbazis>();
    QVERIFY(m_t->ok());
    teszt::TesztAdatbazis& t = *m_t;
    teszt::arak(t);
    t.exec("UPDATE tulajdonos SET tulajdonos = ?, irsz = '1011', varos = 'Budapest', cim = 'Fő utca 1.', "
           "telefon = '+36 1 234 5678'",
           {QStringLiteral("Sarki Téka")});
    t.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték')");
    // "Óra": a VHS in the shop and a DVD out; a long title to see how a
    // phone's narrow page wraps it.
    teszt::video(t, 1, QStringLiteral("Óra"), 1, 1);
    teszt::video(t, 2, QStringLiteral("Óra"), 1, 2);
    teszt::video(t, 3, QStringLiteral("Órák"));
    teszt::video(t, 4, QStringLiteral("Órás Péter hosszú, nagyon hosszú útja a keskeny képernyőn át"));
    teszt::video(t, 5, QStringLiteral("Alma"));
    t.exec("UPDATE video SET mufaj = 1");
    t.exec("UPDATE video SET kint = 'I', dat_visszakell = '2026-12-20' WHERE azon = 2");

    m_szerver = std::make_unique<web::WebSzerver>(t.kapcsolat(), false);
    QString hiba;
    m_port = m_szerver->indit(QHostAddress::LocalHost, 0, &hiba);
    QVERIFY2(m_port, qPrintable(hiba));
}

void TstBongeszo::cleanup()
{
    m_szerver.reset();
    m_t.reset();
}

bool TstBongeszo::bongeszo(const QStringList& mit, const QString& url, QByteArray* kimenet)
{
    QTemporaryDir profil;
    [&] { QVERIFY(profil.isValid()); }();
    if (!profil.isValid())
        return false;
    // A private profile and home, no sandbox (the tests may run as root, in
    // a container without user namespaces), nothing fetched from outside.
    const QStringList args = QStringList{QStringLiteral("--headless=new"),
                                         QStringLiteral("--no-sandbox"),
                                         QStringLiteral("--disable-gpu"),
                                         QStringLiteral("--disable-dev-shm-usage"),
                                         QStringLiteral("--no-first-run"),
                                         QStringLiteral("--no-default-browser-check"),
                                         QStringLiteral("--disable-extensions"),
                                         QStringLiteral("--disable-sync"),
                                         QStringLiteral("--disable-background-networking"),
                                         QStringLiteral("--disable-component-update"),
                                         QStringLiteral("--no-proxy-server"),
                                         QStringLiteral("--hide-scrollbars"),
                                         QStringLiteral("--lang=hu"),
                                         QStringLiteral("--user-data-dir=") + profil.filePath(QStringLiteral("profil"))}
                             + mit + QStringList{url};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), profil.path());
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(m_chromium, args);
    if (!p.waitForStarted(10000)) {
        [&] { QFAIL(qPrintable(QStringLiteral("Chromium did not start: ") + p.errorString())); }();
        return false;
    }
    // The server answers from this thread's event loop, so the wait spins it.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kBongeszoIdoMs)) {
        p.kill();
        p.waitForFinished(5000);
        [&] { QFAIL("Chromium did not finish in time"); }();
        return false;
    }
    *kimenet = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        [&] { QFAIL(qPrintable(QStringLiteral("Chromium failed: ") + QString::fromUtf8(p.readAllStandardError()))); }();
        return false;
    }
    return true;
}

void TstBongeszo::customerSeesPage_data()
{
    QTest::addColumn<QString>("fajl");
    QTest::addColumn<QString>("cel");
    QTest::addColumn<QStringList>("van");
    QTest::addColumn<QStringList>("nincs");
    // Typed without the accents, as on a phone's keyboard.
    QTest::newRow("keresés") << QStringLiteral("kereses") << QStringLiteral("/kereses?q=ora")
                             << QStringList{"<h1>Keresés: ora</h1>", ">Óra</a>", "2 példány, ebből 1 a boltban", ">Órák</a>",
                                            "1 példány, ebből 1 a boltban", "Órás Péter hosszú", "Sarki Téka"}
                             << QStringList{"Alma", "Nincs találat."};
    QTest::newRow("cím") << QStringLiteral("cim")
                         << QStringLiteral("/cim?nev=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Óra")))
                         << QStringList{"<h1>Óra</h1>", "<h2>VHS</h2>", "<li class=\"bent\">a boltban</li>",
                                        "<h2>DVD</h2>", "<li class=\"kint\">kölcsönözve, várhatóan 2026.12.20 vissza</li>",
                                        "Műfaj: Vígjáték", "Sarki Téka", "1011 Budapest, Fő utca 1."}
                         << QStringList{"Órák"};
}

void TstBongeszo::customerSeesPage()
{
    QFETCH(QString, fajl);
    QFETCH(QString, cel);
    QFETCH(QStringList, van);
    QFETCH(QStringList, nincs);
    const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(cel);

    QByteArray dom;
    if (!bongeszo({QStringLiteral("--dump-dom")}, url, &dom))
        return;
    const QString szoveg = QString::fromUtf8(dom);
    for (const QString& s : van)
        QVERIFY2(szoveg.contains(s), qPrintable(s + QStringLiteral("\n---\n") + szoveg));
    for (const QString& s : nincs)
        QVERIFY2(!szoveg.contains(s), qPrintable(s));

    // A phone's screen; the engine in the file's name, as both runs keep theirs.
    const QString mappa = QCoreApplication::applicationDirPath() + QStringLiteral("/web-kepernyo");
    QVERIFY(QDir().mkpath(mappa));
    const QString png = QStringLiteral("%1/%2-%3.png").arg(mappa, fajl, m_t->kapcsolat().pg() ? "pg" : "sqlite");
    QFile::remove(png);
    QByteArray kimenet;
    if (!bongeszo({QStringLiteral("--screenshot=") + png, QStringLiteral("--window-size=412,915")}, url, &kimenet))
        return;
    const QImage kep(png);
    QVERIFY2(!kep.isNull(), qPrintable(png));
    QCOMPARE(kep.width(), 412);
    // The header's colour comes from the style sheet: it was let through the
    // page's security policy and applied.
    QCOMPARE(kep.pixelColor(2, 2).name(), QStringLiteral("#223344"));
}

QTEST_MAIN(TstBongeszo)
#include "tst_bongeszo.moc"
