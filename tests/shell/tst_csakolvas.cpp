// A database or settings file the program may not write: said in Hungarian
// at start, the settings left alone at close, and the write errors of the
// desk worded in Hungarian.
//
// The tests run as root in CI, where the permission bits stop no write, so
// they open the database read-only and mark the INI file unwritable through
// the data layer's test switches; a write-protected file gives a user the
// same read-only connection and the same unwritable INI file.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Ini.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/Penztar.h"
#include "rental/Tagdij.h"
#include "shell/Main.h"
#include "items/VideoTabla.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kz;
using namespace kz::shell;

namespace {

QByteArray tartalom(const QString& fajl)
{
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCsakOlvas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void cleanup()
    {
        data::csakOlvasvaNyit(false);
        data::iniCsakOlvashatonakTekint(false);
    }
    void readOnlyDatabaseIsToldAndWritesSayWhy();
    void readOnlyIniIsToldAndNotWritten();
};

void TstCsakOlvas::readOnlyDatabaseIsToldAndWritesSayWhy()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    const int u = teszt::ugyfel(t, 1, "Kiss Anna");
    const int v = teszt::video(t, 1, "Alien");
    data::bezar();
    data::csakOlvasvaNyit(true);
    teszt::UzenetFelvevo uz;
    Tfrm_Main w;
    const QString hol = t.kapcsolat().pg() ? t.kapcsolat().leiras()
                                           : QDir::toNativeSeparators(data::adatbazisFajl(t.mappa()));
    QCOMPARE(uz.szovegek(), QStringList{"Az adatbázis csak olvasható: " + hol + ". Módosítás nem menthető."});
    QCOMPARE(uz.uzenetek[0].cim, QString("Figyelmeztetés"));
    QVERIFY(data::csakOlvashato());
    QVERIFY(w.Tbl->nyitva()); // reading still works

    // Every write of the desk names its failure in Hungarian, the engine's
    // text after it.
    QString hiba;
    QVERIFY(!rental::kezziKonyveles("B", 1, 100, &hiba));
    QVERIFY2(hiba.startsWith("Az adatbázisba írás nem sikerült: "), qPrintable(hiba));
    QVERIFY(!rental::tagdijFizet(u, 0, 500, &hiba));
    QVERIFY2(hiba.startsWith("Az adatbázisba írás nem sikerült: "), qPrintable(hiba));
    rental::KolcsonzesMuvelet k(u, 1, 1, 24);
    QVERIFY(!k.kezd(v, &hiba));
    QVERIFY2(hiba.startsWith("Az adatbázisba írás nem sikerült: "), qPrintable(hiba));
    w.close();
}

void TstCsakOlvas::readOnlyIniIsToldAndNotWritten()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const QString ini = QDir(t.programMappa()).filePath(data::kIniNev);
    {
        data::IniFajl f(ini);
        f.writeString("Adatbazis", "Utvonal", t.mappa());
        f.writeInteger("Alapertek", "Betumeret", 9);
        f.writeDate("Archiv", "MentesDatum", QDate::currentDate()); // no archive question at close
        QVERIFY(f.save());
    }
    const QByteArray elotte = tartalom(ini);
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    data::iniCsakOlvashatonakTekint(true);
    teszt::UzenetFelvevo uz;
    {
        Tfrm_Main w;
        QCOMPARE(uz.szovegek(), QStringList{"A beállítások fájlja csak olvasható: " + QDir::toNativeSeparators(ini)
                                            + ". A beállítások nem menthetők."});
        QCOMPARE(uz.uzenetek[0].cim, QString("Figyelmeztetés"));
        QCOMPARE(data::ini().Betumeret, 9); // read as usual
        teszt::iniModosit([](data::IniErtekek& e) { e.Betumeret = 12; });
        w.close();
    }
    // Closing adds no message (no English one from the file layer) and
    // leaves the file as it was.
    QCOMPARE(uz.uzenetek.size(), 1);
    QCOMPARE(tartalom(ini), elotte);
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_MAIN(TstCsakOlvas)
#include "tst_csakolvas.moc"
