// The archive of the database in use without the main window: a copy taken
// on the open connection, consistent while another program writes, and the
// way a member comes back out of the ZIP file.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/HunSqlite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace kz;
using namespace kz::data;

// Packs the open database and its neighbours into a ZIP, then proves the result by listing it,
// unpacking it and opening the copy on a second connection. The remaining tests work on zipKeszit
// and zipTagKibont directly, with small files made on the spot, and cover outcomes such as a
// missing member, too little room or a stop half way. Results come back as enum values, and the
// metatype declarations let those values travel through the QTest data columns.
Q_DECLARE_METATYPE(kz::data::ArchivEredmeny)
Q_DECLARE_METATYPE(kz::data::KibontEredmeny)

namespace {

// Member names in sorted order, so expected lists must be sorted as well. ZIP_CHECKCONS makes
// libzip examine the archive's structure more strictly on opening. An archive that won't open
// yields a marker in place of the names, which then shows up in the failed comparison.
QStringList tagok(const QString& fajl)
{
    QStringList out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(fajl).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return {"<nem nyitható>"};
    // The names belong to the open archive, so they are copied into QStrings before zip_close
    // releases them.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    out.sort();
    return out;
}

// The archive's database unpacked into `mappa`.
bool kibont(const QString& zip, const QString& mappa)
{
    // The folder must exist already. The file closes when f goes out of scope, so the whole
    // database is on disk before the caller opens it.
    QFile f(adatbazisFajl(mappa));
    return f.open(QIODevice::WriteOnly) && zipTagKibont(zip, kFajlNev, &f, nullptr) == KibontEredmeny::Kesz;
}

} // namespace

class TstArchivum : public QObject {
    Q_OBJECT
private slots:
    void archival_data();
    void archival();
    void copyIsConsistentWhileAnotherProgramWrites();
    void unpackMember();
    void unpackKeepsToTheSizeAndRoom_data();
    void unpackKeepsToTheSizeAndRoom();
    void stoppedArchiveLeavesNoFile();
};

void TstArchivum::archival_data()
{
    // "eset" picks the obstacle that archival() sets up, and "vart" is the outcome it must lead
    // to; "jo" matches no branch there and so runs undisturbed.
    QTest::addColumn<QString>("eset");
    QTest::addColumn<ArchivEredmeny>("vart");
    QTest::newRow("kész") << "jo" << ArchivEredmeny::Kesz;
    QTest::newRow("a cél nem hozható létre") << "cel" << ArchivEredmeny::NemLetrehozhato;
    QTest::newRow("olvashatatlan fájl") << "symlink" << ArchivEredmeny::Hiba;
    // Without a database in use there is nothing to archive.
    QTest::newRow("nincs megnyitott adatbázis") << "zarva" << ArchivEredmeny::Hiba;
}

void TstArchivum::archival()
{
    QFETCH(QString, eset);
    QFETCH(ArchivEredmeny, vart);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS')"));
    // An ordinary file beside the database, to show that the archive takes in the rest of the data
    // folder too.
    QFile jegyzet(t.mappa() + "/jegyzet.txt");
    QVERIFY(jegyzet.open(QIODevice::WriteOnly));
    jegyzet.close();
    QString cel = t.programMappa() + "/mentes.zip";
    // The parent folder "nincs" doesn't exist, so the target can't be created.
    if (eset == "cel")
        cel = t.programMappa() + "/nincs/mentes.zip";
    else if (eset == "symlink")
        QVERIFY(QFile::link(t.programMappa() + "/nincs-ilyen", t.mappa() + "/eltunt.db"));
    else if (eset == "zarva")
        data::bezar();

    const Archivalas a = adatbazisArchival(cel);
    QCOMPARE(a.eredmeny, vart);
    // The error text and the outcome must agree both ways: empty on success, filled on every
    // failure.
    QCOMPARE(a.hiba.isEmpty(), vart == ArchivEredmeny::Kesz);
    // The connection is never let go, and no copy is left lying about.
    QCOMPARE(data::nyitva(), eset != "zarva");
    // The pattern catches leftovers named after the target with something appended, and it is
    // checked for failed runs as well as the good one.
    QCOMPARE(QDir(t.programMappa()).entryList({"mentes.zip.*"}, QDir::Files), QStringList());
    if (data::nyitva())
        QCOMPARE(t.ertek("SELECT tipus_nev FROM tipus WHERE tipus_nev = 'VHS'").toString(), QString("VHS"));
    // After a failure there must be no half-written target, and nothing further to look into.
    if (vart != ArchivEredmeny::Kesz) {
        QVERIFY(!QFileInfo::exists(cel));
        return;
    }
    QCOMPARE(tagok(cel), (QStringList{"jegyzet.txt", Engine::of(t.db()).backupName()}));
    if (t.kapcsolat().pg())
        return; // the server's copy goes back through pg_restore (tst_motor)
    QTemporaryDir ki;
    QVERIFY(kibont(cel, ki.path()));
    QString hiba;
    // The copy gets a connection name of its own, so the test database stays open on its own
    // connection meanwhile.
    QVERIFY2(data::megnyit(ki.path(), &hiba, "ellenor"), qPrintable(hiba));
    {
        // The braces end the query and its database handle before the connection is closed; Qt
        // does not allow a connection to be removed while either still uses it.
        QSqlQuery q(QSqlDatabase::database("ellenor"));
        QVERIFY(q.exec("SELECT count(*) FROM tipus WHERE tipus_nev = 'VHS'") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    data::bezar("ellenor");
}

// Another program commits one change after the other: every transaction
// adds 1 to the rental count of all 20000 items and appends one type. A copy
// that is whole holds one state: every item with the same count, as many
// types as that count, and a sound file.
void TstArchivum::copyIsConsistentWhileAnotherProgramWrites()
{
    KZ_CSAK_SQLITE(); // the server's copy is one snapshot of pg_dump
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    // 20000 rows with 200 characters each make over 4 MB, so copying takes long enough for commits
    // to fall in between. Rental counts start at 0 and there are no types yet, so the two numbers
    // start out equal.
    QVERIFY(t.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                   "INSERT INTO video (azon, video_nev, szoveg, kolcsonozve) "
                   "SELECT i, 'Film ' || i, printf('%.200c', 'x'), 0 FROM n"));

    // Shared by the two threads, hence atomic. The writer only sets irohiba on trouble, because a
    // QVERIFY inside the lambda would return from the lambda and not from the test.
    std::atomic<bool> leall{false};
    std::atomic<int> kesz{0};
    std::atomic<bool> irohiba{false};
    const QByteArray fajl = QFile::encodeName(adatbazisFajl(t.mappa()));
    std::thread iro([&] {
        sqlite3* h = nullptr;
        // SQLite knows added collations and functions per connection, so this raw connection has
        // to register them itself before it touches the tables. The handle is closed even when
        // opening failed, as sqlite3_open may still have allocated it.
        if (sqlite3_open(fajl.constData(), &h) != SQLITE_OK || hun::sqliteRegister(h) != SQLITE_OK) {
            irohiba = true;
            sqlite3_close(h);
            return;
        }
        // The copying side may hold a lock for a while; the writer waits up to 10 seconds for it
        // instead of failing at once.
        sqlite3_busy_timeout(h, 10000);
        while (!leall) {
            // BEGIN IMMEDIATE takes the write lock at the start, so the wait for it happens there
            // and not in the middle of the change. sqlite3_exec stops at the first failing
            // statement, which can leave the transaction open; hence the ROLLBACK below.
            const int rc = sqlite3_exec(h,
                                        "BEGIN IMMEDIATE;"
                                        "UPDATE video SET kolcsonozve = kolcsonozve + 1;"
                                        "INSERT INTO tipus (tipus_nev) VALUES ('Típus');"
                                        "COMMIT;",
                                        nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                irohiba = true;
                break;
            }
            ++kesz;
        }
        sqlite3_close(h);
    });

    QTemporaryDir ki;
    Archivalas a;
    for (int i = 0; i < 3 && !irohiba; ++i) {
        // Three fresh commits must pass before each copy: if kesz stands at 5, copying starts at 8
        // or later. This shows the writer is really at work and makes the count in every copy
        // greater than zero.
        const int elotte = kesz;
        while (kesz < elotte + 3 && !irohiba)
            QThread::msleep(2);
        a = adatbazisArchival(t.programMappa() + QStringLiteral("/mentes%1.zip").arg(i));
        if (a.eredmeny != ArchivEredmeny::Kesz)
            break;
    }
    // The writer is stopped and joined before the first QVERIFY. A failing check returns from the
    // function, and destroying a std::thread that is still joinable ends the whole program.
    leall = true;
    iro.join();
    QVERIFY(!irohiba);
    QCOMPARE(a.eredmeny, ArchivEredmeny::Kesz);

    for (int i = 0; i < 3; ++i) {
        const QString mappa = ki.filePath(QString::number(i));
        QVERIFY(QDir().mkpath(mappa));
        QVERIFY(kibont(t.programMappa() + QStringLiteral("/mentes%1.zip").arg(i), mappa));
        QString hiba;
        QVERIFY2(data::megnyit(mappa, &hiba, "ellenor"), qPrintable(hiba));
        {
            QSqlQuery q(QSqlDatabase::database("ellenor"));
            QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
            QCOMPARE(q.value(0).toString(), QString("ok"));
            // If min and max differ, the copy caught an UPDATE half done. If the types differ from
            // the count, it split one transaction: a copy taken after 7 commits must show 7, 7,
            // 20000 and 7.
            QVERIFY(q.exec("SELECT min(kolcsonozve), max(kolcsonozve), count(*), "
                           "(SELECT count(*) FROM tipus) FROM video") && q.next());
            QCOMPARE(q.value(0).toInt(), q.value(1).toInt());
            QCOMPARE(q.value(2).toInt(), 20000);
            QCOMPARE(q.value(3).toInt(), q.value(0).toInt());
            QVERIFY(q.value(0).toInt() > 0);
        }
        data::bezar("ellenor");
    }
}

void TstArchivum::unpackMember()
{
    QTemporaryDir d;
    QFile be(d.filePath("be.txt"));
    QVERIFY(be.open(QIODevice::WriteOnly));
    be.write("tartalom");
    be.close();
    QVERIFY(zipKeszit({{"be.txt", be.fileName()}}, d.filePath("a.zip"), nullptr) == ArchivEredmeny::Kesz);
    QFile nemZip(d.filePath("nem.zip"));
    QVERIFY(nemZip.open(QIODevice::WriteOnly));
    nemZip.write("ez nem zip");
    nemZip.close();

    QBuffer ki;
    ki.open(QIODevice::WriteOnly);
    QCOMPARE(zipTagKibont(d.filePath("a.zip"), "be.txt", &ki, nullptr), KibontEredmeny::Kesz);
    QCOMPARE(ki.data(), QByteArray("tartalom"));
    QString hiba;
    // A sound archive without the wanted member is told apart from a file that is no archive. A
    // missing file, tried last, counts as the latter.
    QCOMPARE(zipTagKibont(d.filePath("a.zip"), kFajlNev, &ki, &hiba), KibontEredmeny::NincsTag);
    QVERIFY(!hiba.isEmpty());
    QCOMPARE(zipTagKibont(d.filePath("nem.zip"), kFajlNev, &ki, &hiba), KibontEredmeny::NemZip);
    QCOMPARE(zipTagKibont(d.filePath("nincs.zip"), kFajlNev, &ki, &hiba), KibontEredmeny::NemZip);
}

void TstArchivum::unpackKeepsToTheSizeAndRoom_data()
{
    QTest::addColumn<int>("mondott");    // the size the member's headers say
    QTest::addColumn<qint64>("hely");    // the room given
    QTest::addColumn<KibontEredmeny>("vart");
    QTest::addColumn<int>("legfeljebb"); // bytes written at most
    // 1 MB of zeros, a kilobyte packed: the room is weighed against the
    // unpacked size, before anything is written.
    QTest::newRow("fits") << (1 << 20) << qint64(1 << 20) << KibontEredmeny::Kesz << (1 << 20);
    // One byte short of the unpacked size is already too little, and not a single byte may be
    // written.
    QTest::newRow("no room") << (1 << 20) << qint64((1 << 20) - 1) << KibontEredmeny::NincsHely << 0;
    // A member that says less than it holds is cut off where its size ends.
    QTest::newRow("more than it says") << 1000 << qint64(-1) << KibontEredmeny::Hiba << 1000;
}

void TstArchivum::unpackKeepsToTheSizeAndRoom()
{
    QFETCH(int, mondott);
    QFETCH(qint64, hely);
    QFETCH(KibontEredmeny, vart);
    QFETCH(int, legfeljebb);
    QTemporaryDir d;
    QFile be(d.filePath("nullak"));
    QVERIFY(be.open(QIODevice::WriteOnly));
    be.write(QByteArray(1 << 20, '\0'));
    be.close();
    const QString zip = d.filePath("a.zip");
    QCOMPARE(zipKeszit({{"nullak", be.fileName()}}, zip, nullptr), ArchivEredmeny::Kesz);
    {
        // The size in the local and the central header alike.
        QFile f(zip);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // The first central header follows the packed data. Its signature is searched for, since
        // its place depends on how small the zeros were packed.
        const qsizetype kozponti = b.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(b.startsWith(QByteArray("PK\x03\x04", 4)) && kozponti > 0);
        // The unpacked size stands at offset 22 of a local header and 24 of a central one, in four
        // bytes with the lowest first: 1000 is written as E8 03 00 00. The length of the file
        // doesn't change, so it can be overwritten from the start.
        for (qsizetype hol : {qsizetype(22), kozponti + 24})
            for (int i = 0; i < 4; ++i)
                b[hol + i] = char((quint32(mondott) >> (8 * i)) & 0xff);
        f.seek(0);
        f.write(b);
    }
    QBuffer ki;
    ki.open(QIODevice::WriteOnly);
    QString hiba;
    QCOMPARE(zipTagKibont(zip, "nullak", &ki, &hiba, hely), vart);
    QVERIFY2(ki.size() <= legfeljebb, qPrintable(QString::number(ki.size())));
    // Megabytes are rounded down in the message, so room for 1048575 bytes reads as 0 MB.
    if (vart == KibontEredmeny::NincsHely)
        QCOMPARE(hiba, QString("A(z) nullak kibontva 1 MB, a szabad hely csak 0 MB."));
}

// The progress is told while packing; a stop leaves neither the archive nor
// libzip's temporary file.
void TstArchivum::stoppedArchiveLeavesNoFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString nagy = tmp.filePath("nagy.bin");
    {
        QFile f(nagy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray darab(1 << 20, Qt::Uninitialized);
        // Fixed start, so the same bytes come on every run, yet varied enough that they hardly
        // compress. The 8 MB keep the packing going long enough for several progress calls.
        quint32 x = 12345;
        for (int i = 0; i < 8; ++i) {
            for (char& c : darab) {
                x = x * 1664525u + 1013904223u;
                c = char(x >> 24);
            }
            f.write(darab);
        }
    }
    // The archive gets a folder to itself, so the listing after the stop sees only what packing
    // left there.
    const QString zip = tmp.filePath("ki/archiv.zip");
    QVERIFY(QDir().mkpath(tmp.filePath("ki")));
    QList<double> aranyok;
    QString hiba;
    // The first two calls return true and the third false. Exactly three recorded values also
    // prove that no further call comes after the refusal.
    QCOMPARE(zipKeszit({{"nagy.bin", nagy}}, zip, &hiba, [&](double a) {
                 aranyok << a;
                 return aranyok.size() < 3;
             }),
             ArchivEredmeny::Megszakitva);
    QCOMPARE(aranyok.size(), 3);
    QCOMPARE(QDir(tmp.filePath("ki")).entryList(QDir::Files | QDir::Hidden), QStringList());

    aranyok.clear();
    // The same target again, this time to the end: the stopped run must not stand in its way.
    QCOMPARE(zipKeszit({{"nagy.bin", nagy}}, zip, &hiba, [&](double a) {
                 aranyok << a;
                 return true;
             }),
             ArchivEredmeny::Kesz);
    QVERIFY(aranyok.size() > 3);
    QVERIFY(std::is_sorted(aranyok.begin(), aranyok.end()));
    QCOMPARE(tagok(zip), QStringList{"nagy.bin"});
}

QTEST_MAIN(TstArchivum)
#include "tst_archivum.moc"
