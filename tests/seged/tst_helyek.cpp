// Where the settings and the data live (the same rule in both programs), and
// the progress window of long jobs.
#include "seged/Haladas.h"
#include "seged/Helyek.h"
#include "seged/Seged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace kz::seged;

// Qt Test keeps column values in a `QVariant`, so the enum has to be known to the meta-type
// system. The macro stands outside any namespace and before the first use.
Q_DECLARE_METATYPE(kz::seged::HelyMod)

class TstHelyek : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    QString m_hordozhato; // a folder with Kazetor.ini
    QString m_bin;        // <prefix>/bin beside <prefix>/share/kazetor
    QString m_binNincsShare;
    QString m_forditas;   // a build folder: no INI, not installed

private slots:
    // Runs once before the tests, and so before `rule_data` reads these paths. The folders are
    // real because the rule looks at the disk. The INI file stays empty: its presence alone marks
    // a portable copy.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        const QDir d(m_tmp.path());
        m_hordozhato = d.filePath("bolt");
        QVERIFY(QDir().mkpath(m_hordozhato));
        QFile ini(m_hordozhato + "/Kazetor.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.close();
        m_bin = d.filePath("usr/bin");
        QVERIFY(QDir().mkpath(m_bin));
        QVERIFY(QDir().mkpath(d.filePath("usr/share/kazetor")));
        m_binNincsShare = d.filePath("opt/bin");
        QVERIFY(QDir().mkpath(m_binNincsShare));
        m_forditas = d.filePath("build/src/shell");
        QVERIFY(QDir().mkpath(m_forditas));
    }

    // The rows fix the order of precedence: a given folder, then a portable copy, then an
    // installation, and finally the program's own folder. The portable row sets the XDG folders as
    // well, to show that they have no effect there. A trailing slash is dropped, so "/bolt/masik/"
    // gives "/bolt/masik".
    void rule_data()
    {
        QTest::addColumn<QString>("megadott");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("xdgConfig");
        QTest::addColumn<QString>("xdgData");
        QTest::addColumn<HelyMod>("mod");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("adat");
        const QString home = "/home/pult";
        QTest::newRow("KAZETOR_HOME wins over an installed program")
            << "/bolt/masik/" << m_bin << "" << "" << HelyMod::Megadott << "/bolt/masik" << "/bolt/masik";
        QTest::newRow("KAZETOR_HOME wins over a portable copy")
            << "/bolt/masik" << m_hordozhato << "" << "" << HelyMod::Megadott << "/bolt/masik" << "/bolt/masik";
        QTest::newRow("portable copy: Kazetor.ini beside the program")
            << "" << m_hordozhato << "/x/conf" << "/x/data" << HelyMod::Hordozhato << m_hordozhato << m_hordozhato;
        QTest::newRow("installed, XDG defaults")
            << "" << m_bin << "" << "" << HelyMod::Telepitett << home + "/.config/Kazetor"
            << home + "/.local/share/Kazetor";
        QTest::newRow("installed, XDG folders set")
            << "" << m_bin << "/x/conf/" << "/x/data" << HelyMod::Telepitett << "/x/conf/Kazetor" << "/x/data/Kazetor";
        QTest::newRow("installed, relative XDG values are ignored")
            << "" << m_bin << "conf" << "data" << HelyMod::Telepitett << home + "/.config/Kazetor"
            << home + "/.local/share/Kazetor";
        QTest::newRow("a bin folder without share/kazetor is no installation")
            << "" << m_binNincsShare << "" << "" << HelyMod::Sajat << m_binNincsShare << m_binNincsShare;
        QTest::newRow("build folder") << "" << m_forditas << "" << "" << HelyMod::Sajat << m_forditas << m_forditas;
    }
    void rule()
    {
        QFETCH(QString, megadott);
        QFETCH(QString, program);
        QFETCH(QString, xdgConfig);
        QFETCH(QString, xdgData);
        // All input comes in through this structure, so the result does not depend on the
        // environment of the test run. `home` must equal the value used in `rule_data`.
        HelyBemenet be;
        be.megadott = megadott;
        be.programKonyvtar = program;
        be.xdgConfigHome = xdgConfig;
        be.xdgDataHome = xdgData;
        be.home = "/home/pult";
        const Helyek h = helyekSzamit(be);
        QTEST(h.mod, "mod");
        QTEST(h.iniMappa, "ini");
        QTEST(h.adatGyoker, "adat");
    }

    // The process's own folders follow KAZETOR_HOME; --mappa (setProgramMappa)
    // sets both at once.
    void processFolders()
    {
        qputenv("KAZETOR_HOME", QFile::encodeName(m_hordozhato + "/"));
        // The empty argument makes the folders be worked out again, now with the variable set. The
        // next call shows that an explicit folder wins even while the variable is still there.
        setProgramMappa({});
        QCOMPARE(ProgramMappa(), m_hordozhato);
        QCOMPARE(IniMappa(), m_hordozhato);
        setProgramMappa("/bolt/pult1");
        QCOMPARE(IniMappa(), QString("/bolt/pult1"));
        // The variable is removed before the reset. In the other order the reset would read it
        // again, and later tests would keep its folder.
        qunsetenv("KAZETOR_HOME");
        setProgramMappa({});
    }

    // The real window: it appears only when the job runs past the delay, and
    // its "Mégsem" stops the job.
    void progressWindowAppearsLateAndCancels()
    {
        // Ten steps without a pause finish well inside the delay, so no window may appear.
        Haladas rovid("Rövid munka", 10);
        for (int i = 0; i < 10; ++i)
            QVERIFY(rovid.lep(i));
        QVERIFY(!QApplication::activeModalWidget());

        Haladas h("Hosszú munka", 1000);
        QElapsedTimer ido;
        ido.start();
        QProgressDialog* ablak = nullptr;
        int lepes = 0;
        // The time limit keeps the test from hanging if the window never comes. With at least 5 ms
        // a pass, 5000 ms allow no more than about 1000 steps, which stays within the announced
        // total.
        while (!ablak && ido.elapsed() < 5000) {
            QVERIFY(h.lep(lepes++));
            QThread::msleep(5);
            for (auto* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                    ablak = d;
        }
        QVERIFY(ablak);
        QVERIFY(ido.elapsed() >= kHaladasKesleltetes);
        auto* megsem = ablak->findChild<QPushButton*>();
        QVERIFY(megsem);
        QCOMPARE(megsem->text(), QString("Mégsem"));
        // The click does not interrupt anything by itself. The job learns of it when its next
        // `lep` returns false, so a caller has to check that result.
        megsem->click();
        QThread::msleep(50); // past the refresh interval
        QVERIFY(!h.lep(lepes));
        QVERIFY(h.megszakitva());
        QVERIFY(!h.lep(lepes + 1)); // stays stopped
    }
};

QTEST_MAIN(TstHelyek)
#include "tst_helyek.moc"
