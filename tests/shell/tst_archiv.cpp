// The database archive: the ZIP holds a database that opens again, the
// register comes back, a cancelled dialog does nothing, failures leave no
// half-written archive, and the archive offered at close.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Beall.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "data/PgEngine.h"
#include "shell/Main.h"
#include "items/VideoTabla.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::items;
using namespace kz::shell;

namespace {

// The day every test runs on. It appears again as the suggested file name 20240510.zip and as the
// saved MentesDatum.
const QDate kMa(2024, 5, 10);

// The names in the archive.
QStringList tagok(const QString& fajl)
{
    QStringList out;
    int err = 0;
    // The consistency check makes libzip refuse an archive whose directory does not agree with its
    // contents, so a damaged file is not listed as if it were whole.
    zip_t* z = zip_open(QFile::encodeName(fajl).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return {"<nem nyitható>"};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    // The order inside the archive does not matter, so the names are sorted here and the callers
    // sort their expected lists as well.
    out.sort();
    return out;
}

// The archive member that holds the database of the test's engine.
QString dbTag()
{
    return Engine::of(teszt::pgTeszt() ? Motor::PostgreSQL : Motor::SQLite).backupName();
}

// The database of an archive opened again as the connection "ellenor": the
// file written out, or the server's copy restored into a new database
// (dropped at the end).
class ArchivAdatbazis {
public:
    // Works in steps and stops at the first that fails, leaving m_ok false and the reason in
    // m_hiba. A caller has to ask ok() before it reads values.
    explicit ArchivAdatbazis(const QString& zip)
    {
        QFile ki(m_dir.filePath(dbTag()));
        if (!ki.open(QIODevice::WriteOnly) || zipTagKibont(zip, dbTag(), &ki, &m_hiba) != KibontEredmeny::Kesz)
            return;
        // Closing writes out what is still buffered; the engine opens the file by name next and
        // must find all of it.
        ki.close();
        if (!teszt::pgTeszt()) {
            m_ok = data::megnyit(m_dir.path(), &m_hiba, "ellenor");
            return;
        }
        m_kapcsolat = teszt::pgKapcsolat(m_dir.path());
        const auto& pg = static_cast<const PgEngine&>(Engine::of(Motor::PostgreSQL));
        if (!pg.createEmpty(m_kapcsolat, "ellenor", &m_hiba))
            return;
        // The name is freed before the restore, because megnyit opens the restored database under
        // it again.
        data::bezar("ellenor");
        m_ok = pg.restore(m_kapcsolat, ki.fileName(), &m_hiba) && data::megnyit(m_kapcsolat, &m_hiba, "ellenor");
    }
    ~ArchivAdatbazis()
    {
        // The connection goes first: PostgreSQL does not drop a database that is still in use, and
        // the temporary folder is removed only after this body has run.
        data::bezar("ellenor");
        if (m_kapcsolat.pg())
            teszt::pgEldob(m_kapcsolat);
    }
    bool ok() const { return m_ok; }
    const QString& hiba() const { return m_hiba; }
    // The second argument keeps Qt from opening a closed connection behind the test's back.
    QSqlDatabase db() const { return QSqlDatabase::database("ellenor", false); }
    QString ertek(const QString& sql) const
    {
        QSqlQuery q(db());
        // A failed query returns the database's error text in place of the value, so the reason
        // shows up in the failed comparison.
        return q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text();
    }

private:
    QTemporaryDir m_dir;
    Kapcsolat m_kapcsolat;
    QString m_hiba;
    bool m_ok = false;
};

} // namespace

// Drives the archive through the main window as a user would, by triggering aArchival or closing
// the window. Each test sets up a database, a fixed clock, a message recorder and a queue of file
// dialog answers before it creates the window; an empty queue means the dialog is cancelled. The
// results are then read from outside: the messages, the members of the ZIP, the saved MentesDatum
// and whether the register is open again. ArchivAdatbazis opens the archived database beside the
// one in use.
class TstArchiv : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void archiveOpensAgain();
    void cancelDoesNothing();
    void failuresLeaveNoArchive_data();
    void failuresLeaveNoArchive();
    void archivesTheDatabaseInUse_data();
    void archivesTheDatabaseInUse();
    void archiveAtClose_data();
    void archiveAtClose();
};

void TstArchiv::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

void TstArchiv::archiveOpensAgain()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    t.exec("INSERT INTO video (azon, video_nev, kint) VALUES (1, 'Első', 'N'), (2, 'Második', 'N')");
    // A file of the user's own in the database folder has to go into the archive next to the
    // database.
    QFile jegyzet(t.mappa() + "/jegyzet.txt");
    QVERIFY(jegyzet.open(QIODevice::WriteOnly));
    jegyzet.write("x");
    jegyzet.close();
    teszt::OraRogzit ora(QDateTime(kMa, QTime(12, 0)));
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    p.valaszok << t.programMappa() + "/mentes"; // typed without extension
    Tfrm_Main w;
    // Item 2 is made current so that the check after archiving can tell a restored position from a
    // register that merely opened again.
    QVERIFY(w.lokal(2));
    w.aArchival->trigger();

    QCOMPARE(p.kerdesek.size(), 1);
    QCOMPARE(p.kerdesek.first().cim, QString("Adatbázis mentése"));
    QCOMPARE(p.kerdesek.first().javaslat, t.programMappa() + "/Archiv/20240510.zip");
    QCOMPARE(p.kerdesek.first().szuro, QString("ZIP archívumok (*.zip)"));
    QCOMPARE(p.kerdesek.first().kiterjesztes, QString("zip"));
    // The folder of the suggested name is made even though the answer points elsewhere.
    QVERIFY(QFileInfo(t.programMappa() + "/Archiv").isDir());
    QCOMPARE(u.szovegek(), QStringList{"Archív állomány kész."});
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Info);
    QCOMPARE(data::ini().MentesDatum, kMa);
    // The register is back on the same item.
    QVERIFY(data::nyitva());
    QVERIFY(w.Tbl->nyitva());
    QCOMPARE(w.aktualisVideo(), 2);

    // The program has added the extension to the typed name.
    const QString zipFajl = t.programMappa() + "/mentes.zip";
    QStringList vart{"jegyzet.txt", dbTag()};
    vart.sort();
    QCOMPARE(tagok(zipFajl), vart);
    ArchivAdatbazis a(zipFajl);
    QVERIFY2(a.ok(), qPrintable(a.hiba()));
    // The list starts with an entry, so finding it empty afterwards shows that the check really
    // filled it in and found nothing.
    QStringList gondok{"?"};
    QString hiba;
    QVERIFY2(Engine::of(a.db()).checkIntegrity(a.db(), &gondok, &hiba), qPrintable(hiba));
    QCOMPARE(gondok, QStringList());
    // The inner query does the sorting, because group_concat joins the rows in the order they
    // arrive.
    QCOMPARE(a.ertek("SELECT group_concat(video_nev, ',') FROM (SELECT video_nev FROM video ORDER BY azon) AS s"),
             QString("Első,Második"));
}

void TstArchiv::cancelDoesNothing()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit ora(QDateTime(kMa, QTime(12, 0)));
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    Tfrm_Main w;
    // Noted before the action: a cancelled archive must not count as made, so the date has to be
    // the same afterwards.
    const QDate elotte = data::ini().MentesDatum;
    w.aArchival->trigger();
    QCOMPARE(p.kerdesek.size(), 1);
    QVERIFY(u.uzenetek.isEmpty());
    QCOMPARE(data::ini().MentesDatum, elotte);
    QVERIFY(QDir(t.programMappa() + "/Archiv").isEmpty());
    QVERIFY(w.Tbl->nyitva());
}

void TstArchiv::failuresLeaveNoArchive_data()
{
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QString>("elotag");
    QTest::newRow("unreadable file") << "symlink" << "Hiba az archiválás közben\r\n";
    QTest::newRow("4 GB file") << "nagy" << "Hiba az archiválás közben\r\n";
    // The program's own sentence, then the system's words.
    QTest::newRow("folder of the archive missing")
        << "cel" << "Az archív állomány nem hozható létre, a mappa nem létezik:\r\n<program>/nincs/mappa";
    // The mark <program> stands for the program folder, which is known only when the test runs and
    // is filled in there.
    QTest::newRow("a folder in the archive's place")
        << "mappa" << "Az archív állomány nem hozható létre:\r\n<program>/mappa.zip\r\n";
}

void TstArchiv::failuresLeaveNoArchive()
{
    QFETCH(QString, eset);
    QFETCH(QString, elotag);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit ora(QDateTime(kMa, QTime(12, 0)));
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    QString cel = t.programMappa() + "/hibas.zip";
    elotag.replace("<program>", QDir::toNativeSeparators(t.programMappa()));
    if (eset == "symlink") {
        // The link points to a file that does not exist, so it is listed in the folder but cannot
        // be read.
        QVERIFY(QFile::link(t.programMappa() + "/nincs-ilyen", t.mappa() + "/eltunt.db"));
    } else if (eset == "nagy") {
        QFile f(t.mappa() + "/nagy.bin");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4 << 30 is 4294967296, one more than the largest 32-bit size a plain ZIP entry can
        // record. The shift has to be done in 64 bits, as an int would overflow. Resizing writes
        // no data, so the file takes little room where sparse files are supported.
        if (!f.resize(qint64(4) << 30))
            QSKIP("no room for a sparse 4 GB file");
    } else if (eset == "mappa") {
        cel = t.programMappa() + "/mappa.zip";
        QVERIFY(QDir().mkpath(cel));
    } else {
        cel = t.programMappa() + "/nincs/mappa/hibas.zip";
    }
    p.valaszok << cel;
    Tfrm_Main w;
    const QDate elotte = data::ini().MentesDatum;
    w.aArchival->trigger();
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
    // For the missing folder the program's sentence is the whole message. In the other cases
    // something must follow the prefix, more than three characters, so that the system's reason is
    // not lost.
    QVERIFY2(u.uzenetek.first().szoveg.startsWith(elotag)
                 && (eset == "cel" ? u.uzenetek.first().szoveg == elotag
                                   : u.uzenetek.first().szoveg.size() > elotag.size() + 3),
             qPrintable(u.uzenetek.first().szoveg));
    // The folder standing in the archive's place must survive; in the other cases nothing may
    // exist under the chosen name.
    QVERIFY(eset == "mappa" ? QFileInfo(cel).isDir() : !QFileInfo::exists(cel));
    // libzip writes to a temporary file beside the target, named after it with a further ending.
    // None may remain, hidden ones included.
    QCOMPARE(QDir(QFileInfo(cel).absolutePath()).entryList({"*.zip.*"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(data::ini().MentesDatum, elotte);
    QVERIFY(w.Tbl->nyitva());
}

void TstArchiv::archivesTheDatabaseInUse_data()
{
    QTest::addColumn<QString>("eset");
    // A folder chosen in the settings takes effect at the next start: the
    // files of another shop's folder stay out of this one's archive.
    QTest::newRow("settings point to another database") << "masik";
    QTest::newRow("settings point to a missing folder") << "nincs";
    // No database in use: an archive without one is no archive.
    QTest::newRow("no database open") << "zarva";
}

void TstArchiv::archivesTheDatabaseInUse()
{
    QFETCH(QString, eset);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    t.exec("INSERT INTO video (azon, video_nev, kint) VALUES (1, 'Használatban', 'N')");
    teszt::OraRogzit ora(QDateTime(kMa, QTime(12, 0)));
    teszt::UzenetFelvevo u;
    teszt::ParbeszedValasz p;
    const QString cel = t.programMappa() + "/mentes.zip";
    p.valaszok << cel;
    Tfrm_Main w;
    // Remembered before the settings change, to show later that archiving did not switch
    // databases.
    const QString hasznalt = data::db().databaseName();
    // Only the presence of such a file in the archive counts, not its contents. It is closed on
    // leaving the function, before the archive is made.
    auto fajl = [](const QString& ut) {
        QFile f(ut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    fajl(t.mappa() + "/sajat.txt");
    if (eset == "masik") {
        teszt::iniModosit([&](data::IniErtekek& e) { e.Utvonal = t.programMappa() + "/Masik"; });
        QString hiba;
        UjAdatbazis o;
        o.iranyitoszamok = false;
        QVERIFY2(data::letrehoz(data::ini().Utvonal, "jelszo", &hiba, o), qPrintable(hiba));
        fajl(data::ini().Utvonal + "/masik.txt");
    } else if (eset == "nincs") {
        // This folder is never created, so archiving would fail if it followed the settings
        // instead of the open connection.
        teszt::iniModosit([&](data::IniErtekek& e) { e.Utvonal = t.programMappa() + "/Nincs"; });
    } else {
        // The register lets go of its table before the connection it uses is closed.
        w.Tbl->bezar();
        data::bezar();
    }
    const QDate elotte = data::ini().MentesDatum;
    w.aArchival->trigger();

    if (eset == "zarva") {
        QCOMPARE(u.uzenetek.size(), 1);
        QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
        QVERIFY2(u.uzenetek.first().szoveg.startsWith("Hiba az archiválás közben\r\n"),
                 qPrintable(u.uzenetek.first().szoveg));
        QVERIFY(!QFileInfo::exists(cel));
        QCOMPARE(data::ini().MentesDatum, elotte);
        // No archive was made, so there is nothing to open and compare.
        return;
    }
    QCOMPARE(u.szovegek(), QStringList{"Archív állomány kész."});
    QCOMPARE(data::ini().MentesDatum, kMa);
    // The program goes on with the database it had.
    QCOMPARE(data::db().databaseName(), hasznalt);
    QVERIFY(w.Tbl->nyitva());
    // Exactly two members: masik.txt, placed in the folder the settings name, must not be among
    // them.
    QStringList vart{dbTag(), "sajat.txt"};
    vart.sort();
    QCOMPARE(tagok(cel), vart);
    ArchivAdatbazis a(cel);
    QVERIFY2(a.ok(), qPrintable(a.hiba()));
    QCOMPARE(a.ertek("SELECT group_concat(video_nev, ',') FROM video"), QString("Használatban"));
}

void TstArchiv::archiveAtClose_data()
{
    QTest::addColumn<QString>("valasz");
    QTest::addColumn<QDate>("mentesDatum");
    QTest::newRow("archived") << "ment.zip" << kMa;
    // Closing without an archive keeps the earlier date, 30 April 2024, so the program does not
    // take the day's archive as made.
    QTest::newRow("dialog cancelled") << "" << kMa.addDays(-10);
}

void TstArchiv::archiveAtClose()
{
    QFETCH(QString, valasz);
    QFETCH(QDate, mentesDatum);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit ora(QDateTime(kMa, QTime(19, 0)));
    teszt::UzenetFelvevo u;
    // This yes answers the question asked at closing; the file dialog comes only after it.
    u.valaszok << true;
    teszt::ParbeszedValasz p;
    if (!valasz.isEmpty())
        p.valaszok << t.programMappa() + "/" + valasz;
    {
        // The inner block destroys the window, so the checks below see the state a finished
        // program leaves behind.
        Tfrm_Main w;
        w.close();
    }
    QVERIFY(!data::nyitva());
    QCOMPARE(p.kerdesek.size(), 1);
    // The file is read anew instead of asking data::ini(), which shows that the date was really
    // written to disk. A missing entry would give an invalid date and fail the comparison.
    const data::IniFajl ini(QDir(t.programMappa()).filePath(data::kIniNev));
    QCOMPARE(ini.readDate("Archiv", "MentesDatum", {}), mentesDatum);
    if (!valasz.isEmpty())
        QCOMPARE(tagok(t.programMappa() + "/" + valasz), QStringList{dbTag()});
}

QTEST_MAIN(TstArchiv)
#include "tst_archiv.moc"
