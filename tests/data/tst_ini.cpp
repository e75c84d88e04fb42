// "Kazetor.ini": defaults, validation, wrong types, write-back that keeps
// every other line, and the shop-wide values of the beallit row.
#include "common/Teszt.h"
#include "data/Ini.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;

namespace {

// Writes the bytes as given, without text mode, so the line endings and encodings a test asks for
// reach the disk unchanged. The file closes on return, before the code under test opens it. A
// failed QVERIFY here leaves only this helper: the failure is recorded, but the calling test runs
// on.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened gives empty bytes, so the text checks of the caller fail.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstIni : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so dates written or read by the default
    // locale do not depend on the machine's own settings.
    void init() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void defaultsWithoutFile();
    void valuesAndWrongTypes();
    void missingFoldersFallBack();
    void utf16WithByteOrderMark_data();
    void utf16WithByteOrderMark();
    void writeBackKeepsOtherLines();
    void dateFormats_data();
    void dateFormats();
    void beallitRow();
};

void TstIni::defaultsWithoutFile()
{
    QTemporaryDir dir;
    data::IniErtekek b;
    // A fixed day instead of today: the default archive date ten days earlier is then 2026-12-05
    // on every run.
    const QDate ma(2026, 12, 15);
    QVERIFY(!data::iniBeolvas(b, dir.path(), ma)); // default Data folder does not exist: reported
    // The false result does not mean an empty structure: the defaults are filled in all the same.
    QVERIFY(b.TeljesKep);
    QCOMPARE(b.Bal, 5);
    QCOMPARE(b.Felul, 5);
    QCOMPARE(b.Magas, 400);
    QCOMPARE(b.Szeles, 640);
    QCOMPARE(b.Betumeret, 8);
    QCOMPARE(b.Utvonal, dir.path() + "/Data");
    QCOMPARE(b.MentesUtvonal, dir.path() + "/Archiv");
    QCOMPARE(b.MentesDatum, ma.addDays(-10));
    QVERIFY(b.VK_Kazetor);
    QVERIFY(!QFile::exists(dir.filePath("Kazetor.ini"))); // reading never creates it
}

void TstIni::valuesAndWrongTypes()
{
    QTemporaryDir dir;
    // Must exist before the read; a missing folder would be replaced by the default and the read
    // would return false.
    QDir(dir.path()).mkdir("Adat");
    write(dir.filePath("Kazetor.ini"),
          "[Alapertek]\r\nTeljesKep=0\r\nBal=100\r\nFelul=50\r\nSzeles=800\r\nMagas=abc\r\nBetumeret=30\r\n"
          "[Adatbazis]\r\nUtvonal=" + dir.filePath("Adat").toUtf8() + "\r\n[Vonalkod]\r\nVK_Kazetor=2\r\n");
    data::IniErtekek b;
    QVERIFY(data::iniBeolvas(b, dir.path(), QDate(2026, 12, 15)));
    QVERIFY(!b.TeljesKep);
    QCOMPARE(b.Bal, 100);
    QCOMPARE(b.Felul, 50);
    QCOMPARE(b.Szeles, 800);
    QCOMPARE(b.Magas, 400);     // not a number: the default
    QCOMPARE(b.Betumeret, 30);  // applied as read
    QVERIFY(b.VK_Kazetor);      // any integer other than 0
    QCOMPARE(b.Utvonal, dir.filePath("Adat"));
}

void TstIni::missingFoldersFallBack()
{
    QTemporaryDir dir;
    write(dir.filePath("Kazetor.ini"), "[Adatbazis]\nUtvonal=/nincs/ilyen\n[Archiv]\nMentesUtvonal=/nincs/sem\n");
    data::IniErtekek b;
    QVERIFY(!data::iniBeolvas(b, dir.path(), QDate(2026, 12, 15)));
    QCOMPARE(b.Utvonal, dir.path() + "/Data");
    QCOMPARE(b.MentesUtvonal, dir.path() + "/Archiv");
    // MentesUtvonal holds the folder now in use, MentesUtvonalIni the path from the file that
    // could not be used.
    QCOMPARE(b.MentesUtvonalIni, QString("/nincs/sem"));
    // The data folder that fell back is what the next close writes; the
    // archive folder stays the setting (a drive not there today, say).
    QVERIFY(data::iniIr(b, dir.path(), QRect(1, 2, 300, 200)));
    // Opened only after the write, so it reads what iniIr left on disk.
    data::IniFajl ini(dir.filePath("Kazetor.ini"));
    QCOMPARE(ini.readString("Adatbazis", "Utvonal", {}), dir.path() + "/Data");
    QCOMPARE(ini.readString("Archiv", "MentesUtvonal", {}), QString("/nincs/sem"));
    // Once the operator sets another, that one is written.
    b.MentesUtvonal = "/uj/mentes";
    // In the write above the kept path won over MentesUtvonal. Emptied, it lets the new folder
    // through.
    b.MentesUtvonalIni.clear();
    QVERIFY(data::iniIr(b, dir.path(), QRect(1, 2, 300, 200)));
    QCOMPARE(data::IniFajl(dir.filePath("Kazetor.ini")).readString("Archiv", "MentesUtvonal", {}),
             QString("/uj/mentes"));
    // The default folder not made yet is no setting that failed.
    write(dir.filePath("Kazetor.ini"), "[Archiv]\nMentesUtvonal=" + dir.path().toUtf8() + "/Archiv\n");
    // The result is not checked, as the Data folder is missing too; only the archive setting
    // matters here.
    data::iniBeolvas(b, dir.path(), QDate(2026, 12, 15));
    QCOMPARE(b.MentesUtvonalIni, QString());
}

void TstIni::utf16WithByteOrderMark_data()
{
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("UTF-16 LE") << true;
    QTest::newRow("UTF-16 BE") << false;
}

// Notepad's "Unicode" file: every key as written, not the defaults.
void TstIni::utf16WithByteOrderMark()
{
    QFETCH(bool, littleEndian);
    QTemporaryDir dir;
    // The ő (U+0151) has a high byte that is not zero, so a reader that dropped every second byte
    // would not find this folder.
    QDir(dir.path()).mkdir("Adat ő");
    const QString text = "[Alapertek]\r\nBal=123\r\nBetumeret=11\r\n[Adatbazis]\r\nUtvonal=" +
                         dir.filePath("Adat ő") + "\r\n";
    // The first two bytes tell the reader the byte order: FF FE for little endian, FE FF for big
    // endian.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        // Splits each 16-bit unit in two: ő gives lo 0x51 and hi 0x01, stored as 51 01 in little
        // endian and 01 51 in big endian.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    write(dir.filePath("Kazetor.ini"), bytes);
    data::IniErtekek b;
    QVERIFY(data::iniBeolvas(b, dir.path(), QDate(2026, 12, 15)));
    QCOMPARE(b.Bal, 123);
    QCOMPARE(b.Betumeret, 11);
    QCOMPARE(b.Utvonal, dir.filePath("Adat ő"));
}

void TstIni::writeBackKeepsOtherLines()
{
    QTemporaryDir dir;
    // An older installation wrote Windows-1250 text.
    write(dir.filePath("Kazetor.ini"),
          "; megjegyz\xE9s\r\n[Alapertek]\r\nSajat=\xF5rz\xF6tt\r\nBal=1\r\n[Egyeb]\r\nx=y\r\n");
    data::IniErtekek b;
    b.Utvonal = "/adat/bolt";
    b.TeljesKep = false;
    b.MentesUtvonal = "/adat/mentes";
    b.MentesDatum = QDate(2026, 12, 5);
    b.Betumeret = 12;
    b.VK_Kazetor = false;
    // The window's place comes from the rectangle, not from b: x goes to Bal, y to Felul, width to
    // Szeles and height to Magas.
    QVERIFY(data::iniIr(b, dir.path(), QRect(100, 50, 800, 600)));
    // Decoding as UTF-8 proves the conversion: the old single bytes, such as E9 for é, would not
    // decode to the letters looked for below.
    const QString text = QString::fromUtf8(read(dir.filePath("Kazetor.ini")));
    QVERIFY(text.contains("; megjegyzés"));
    QVERIFY(text.contains("Sajat=őrzött"));
    QVERIFY(text.contains("[Egyeb]\r\nx=y"));
    data::IniFajl ini(dir.filePath("Kazetor.ini"));
    QCOMPARE(ini.readInteger("Alapertek", "Bal", 0), 100);
    QCOMPARE(ini.readInteger("Alapertek", "Felul", 0), 50);
    QCOMPARE(ini.readInteger("Alapertek", "Szeles", 0), 800);
    QCOMPARE(ini.readInteger("Alapertek", "Magas", 0), 600);
    QCOMPARE(ini.readInteger("Alapertek", "Betumeret", 0), 12);
    QCOMPARE(ini.readString("Alapertek", "TeljesKep", {}), QString("0"));
    QCOMPARE(ini.readString("Vonalkod", "VK_Kazetor", {}), QString("0"));
    QCOMPARE(ini.readString("Archiv", "MentesUtvonal", {}), QString("/adat/mentes"));
    // The fallback is an invalid date, so a missing or unreadable key cannot pass as the right
    // one.
    QCOMPARE(ini.readDate("Archiv", "MentesDatum", {}), QDate(2026, 12, 5));
    // The old Bal=1 was replaced; a second line added beside it would make this 2.
    QCOMPARE(text.count("Bal="), 1);
}

void TstIni::dateFormats_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<QDate>("datum");
    // The default for the day dateFormats passes in: 2026-12-15 less ten days.
    const QDate def(2026, 12, 5);
    QTest::newRow("locale short") << data::rovidDatum(QDate(2026, 11, 30)) << QDate(2026, 11, 30);
    QTest::newRow("compact dots") << "2026.11.30." << QDate(2026, 11, 30);
    QTest::newRow("other order") << "11/30/2026" << def;
    QTest::newRow("garbage") << "tegnap" << def;
    // Well formed, but February has no 31st day, so the default applies.
    QTest::newRow("impossible day") << "2026. 02. 31." << def;
}

void TstIni::dateFormats()
{
    QFETCH(QString, szoveg);
    QFETCH(QDate, datum);
    QTemporaryDir dir;
    write(dir.filePath("Kazetor.ini"), "[Archiv]\nMentesDatum=" + szoveg.toUtf8() + "\n");
    data::IniErtekek b;
    data::iniBeolvas(b, dir.path(), QDate(2026, 12, 15));
    QCOMPARE(b.MentesDatum, datum);
}

void TstIni::beallitRow()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.exec("UPDATE beallit SET vanbelep='I', dijnegyed=1500, dijfel=NULL, dijev=5000, autonyom='x', elorefizet='I'"));
    data::BoltBeallitas b;
    QString hiba;
    QVERIFY(data::beallitBeolvas(b, t.db(), &hiba));
    QVERIFY(b.vanbelep);
    QCOMPARE(b.dijnegyed, 1500.0);
    QCOMPARE(b.dijfel, 0.0);
    QCOMPARE(b.dijev, 5000.0);
    QVERIFY(!b.autonyom);
    QVERIFY(b.elorefizet);
    QVERIFY(t.exec("DELETE FROM beallit"));
    // A missing row is no error. Since b still holds the first read's values, this also shows they
    // are reset: dijev goes from 5000 to 0.
    QVERIFY(data::beallitBeolvas(b, t.db(), &hiba));
    QVERIFY(!b.vanbelep && !b.elorefizet && !b.autonyom);
    QCOMPARE(b.dijev, 0.0);
    QVERIFY(t.exec("DROP TABLE beallit"));
    // Without the table the read does fail, and the message has to name it.
    QVERIFY(!data::beallitBeolvas(b, t.db(), &hiba));
    QVERIFY(hiba.contains("beallit"));
}

// The class with Q_OBJECT is defined in a source file, so the moc include below has to stay or the
// program will not link.
QTEST_MAIN(TstIni)
#include "tst_ini.moc"
