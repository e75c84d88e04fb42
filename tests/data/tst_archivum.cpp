// The archive of a data folder without the main window: the connection is
// let go for the packing and, when asked, taken again whatever became of
// the archive.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <zip.h>

using namespace kz;
using namespace kz::data;

Q_DECLARE_METATYPE(kz::data::ArchivEredmeny)

namespace {

QStringList tagok(const QString& fajl)
{
    QStringList out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(fajl).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return {"<nem nyitható>"};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    out.sort();
    return out;
}

} // namespace

class TstArchivum : public QObject {
    Q_OBJECT
private slots:
    void archival_data();
    void archival();
};

void TstArchivum::archival_data()
{
    QTest::addColumn<QString>("eset");
    QTest::addColumn<bool>("ujranyit");
    QTest::addColumn<ArchivEredmeny>("vart");
    QTest::addColumn<bool>("nyitva");
    QTest::newRow("kész, újranyitva") << "jo" << true << ArchivEredmeny::Kesz << true;
    // At the program's close nothing is to be opened again.
    QTest::newRow("kész, zárva marad") << "jo" << false << ArchivEredmeny::Kesz << false;
    QTest::newRow("a cél nem hozható létre") << "cel" << true << ArchivEredmeny::NemLetrehozhato << true;
    QTest::newRow("olvashatatlan fájl") << "symlink" << true << ArchivEredmeny::Hiba << true;
    // The archive is made; the database has gone from the folder meanwhile.
    QTest::newRow("nem nyitható újra") << "eltunt" << true << ArchivEredmeny::Kesz << false;
}

void TstArchivum::archival()
{
    QFETCH(QString, eset);
    QFETCH(bool, ujranyit);
    QFETCH(ArchivEredmeny, vart);
    QFETCH(bool, nyitva);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO tipus (tipus_nev) VALUES ('VHS')"));
    QString mappa = t.mappa();
    QString cel = t.programMappa() + "/mentes.zip";
    if (eset == "cel") {
        cel = t.programMappa() + "/nincs/mentes.zip";
    } else if (eset == "symlink") {
        QVERIFY(QFile::link(t.programMappa() + "/nincs-ilyen", mappa + "/eltunt.db"));
    } else if (eset == "eltunt") {
        // Another folder, whose database is not there.
        mappa = t.programMappa() + "/Masik";
        QVERIFY(QDir().mkpath(mappa));
        QFile f(mappa + "/jegyzet.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    const Archivalas a = adatbazisArchival(mappa, cel, ujranyit);
    QCOMPARE(a.eredmeny, vart);
    QCOMPARE(a.hiba.isEmpty(), vart == ArchivEredmeny::Kesz);
    QCOMPARE(a.megnyitva, nyitva);
    QCOMPARE(data::nyitva(), nyitva);
    QCOMPARE(a.nyitasHiba.isEmpty(), !ujranyit || nyitva);
    if (nyitva)
        QCOMPARE(t.ertek("SELECT tipus_nev FROM tipus WHERE tipus_nev = 'VHS'").toString(), QString("VHS"));
    if (vart != ArchivEredmeny::Kesz)
        QVERIFY(!QFileInfo::exists(cel));
    else if (eset == "jo")
        QCOMPARE(tagok(cel), QStringList{kFajlNev});
    else
        QCOMPARE(tagok(cel), QStringList{"jegyzet.txt"});
}

QTEST_MAIN(TstArchivum)
#include "tst_archivum.moc"
