// The command line of both programs: help, version, the program folder and
// wrong input.
#include "seged/Parancssor.h"
#include "seged/Seged.h"

#include <QtTest>

using namespace kz::seged;

// Hands argument lists to parancssorOlvas and compares the returned Parancssor field by field:
// going on or not, exit code, error flag and output. A folder option has a second effect, since it
// changes the program folder that ProgramMappa() reads, and that state is shared by the whole
// process. For this reason cleanup() withdraws the folder after each test and each data row.
class TstParancssor : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setProgramMappa({}); }

    void endsOrGoesOn_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("folytat");
        QTest::addColumn<int>("kilepes");
        QTest::addColumn<bool>("hiba");
        QTest::addColumn<QString>("tartalmaz");
        QTest::newRow("semmi") << QStringList{"Kazetor"} << true << 0 << false << "";
        QTest::newRow("--help") << QStringList{"Kazetor", "--help"} << false << 0 << false << "Használat: Kazetor";
        QTest::newRow("-h") << QStringList{"Kazetor", "-h"} << false << 0 << false << "--mappa <mappa>";
        QTest::newRow("--version") << QStringList{"Kazetor", "--version"} << false << 0 << false << "Kazetor 1.2.3";
        // Wrong input ends with exit code 2 and the error flag set, while help and version also
        // end the program but with 0 and no flag.
        QTest::newRow("ismeretlen") << QStringList{"Kazetor", "--nincs"} << false << 2 << true
                                    << "Ismeretlen kapcsoló: nincs";
        QTest::newRow("mappa nélkül") << QStringList{"Kazetor", "--mappa"} << false << 2 << true << "Hibás parancssor";
        QTest::newRow("fölösleges") << QStringList{"Kazetor", "x"} << false << 2 << true << "Fölösleges argumentum: x";
    }
    void endsOrGoesOn()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, folytat);
        QFETCH(int, kilepes);
        QFETCH(bool, hiba);
        QFETCH(QString, tartalmaz);
        const Parancssor e = parancssorOlvas(args, "Kazetor", "Leírás.", "1.2.3");
        QCOMPARE(e.folytat, folytat);
        QCOMPARE(e.kilepes, kilepes);
        QCOMPARE(e.hiba, hiba);
        QVERIFY2(e.kimenet.contains(tartalmaz), qPrintable(e.kimenet));
    }

    // The folder option wins over KAZETOR_HOME, relative paths are made whole.
    void folderOptionNamesTheProgramFolder()
    {
        qputenv("KAZETOR_HOME", "/mashol");
        setProgramMappa({});
        QVERIFY(parancssorOlvas({"Kazetor", "--mappa", "/bolt/pult1/"}, "Kazetor", "", "1").folytat);
        QCOMPARE(ProgramMappa(), QString("/bolt/pult1"));
        QVERIFY(parancssorOlvas({"Kazetor", "-m", "relativ"}, "Kazetor", "", "1").folytat);
        // The current directory is the base for a relative path; -m is the short form of --mappa.
        QCOMPARE(ProgramMappa(), QDir::current().absoluteFilePath("relativ"));
        // The variable belongs to the process and cleanup() leaves it alone, so it has to go
        // before another test asks for the folder.
        qunsetenv("KAZETOR_HOME");
    }

    void versionIsTheBuilds() { QCOMPARE(programValtozat(), QString("1.4.0.59")); }
};

QTEST_GUILESS_MAIN(TstParancssor)
#include "tst_parancssor.moc"
