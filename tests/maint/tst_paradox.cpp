// Taking over Paradox data: tables written here with pxlib are read into a
// new database row for row, with their keys, and a folder with a missing,
// truncated or damaged table is refused at once and leaves nothing behind.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "maint/ParadoxAtvetel.h"
#include "maint/Upd_Main.h"
#include "seged/Seged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::maint;

namespace {

using Sorok = QList<QVariantList>;

// Shorthands that return a QVariant, so dates and times can stand among the texts and numbers of a
// fixture row.
QVariant d(int y, int m, int n) { return QDate(y, m, n); }
QVariant t(int h, int m, int s) { return QTime(h, m, s); }
// An invalid QVariant stands for an empty field: irTabla leaves the field's bytes at zero, and
// szoveg shows it as "<üres>", the same as a NULL from the database.
const QVariant ures;

// Rows of every table, values in the order of the table's fields.
QMap<QString, Sorok> adatok()
{
    // The rows of a table must stand in key order, because sorai sorts by key while vartSorok
    // takes them as they are. Several keys have gaps, such as 1, 2, 5 here, so keys renumbered on
    // the way would show.
    QMap<QString, Sorok> a;
    a["arkat"] = {{1, "Új film"}, {2, "Régi"}, {5, ures}};
    a["beallit"] = {{1, "I", 1500.5, 2800.0, 5000.0, "N", "Köszönjük, hogy nálunk kölcsönzött!", "I", "I", "N", "I",
                     10, "I", 5}};
    a["cassa"] = {{1, "B", d(2024, 2, 29), 7, 1200.0, 1200.0, "202402"},
                  {2, "K", d(2024, 3, 1), ures, -300.25, 899.75, ures}};
    a["cassatip"] = {{"B", "Bevétel", 1}, {"K", "Kiadás", -1}};
    // The second user has no password at all, the case where an empty one must still become a
    // hash.
    a["felhasznalo"] = {{"admin", "Árvíztűrő Tükör", "titok", "I", "N"}, {"pult", "Pult", ures, "N", "I"}};
    a["fiztip"] = {{1, "Egy nap", 24}, {2, "Négy óra", 4}, {3, "Nyolc óra", 8}, {4, "Hétvége", 72}};
    a["fiztip_arkat"] = {{1, 1, 300.0}, {2, 5, 150.5}};
    a["irsz"] = {{1, "1011", "Budapest"}, {2, "6720", "Szeged"}};
    a["mufaj"] = {{1, "Vígjáték"}, {3, "Dráma"}};
    a["tipus"] = {{1, "VHS"}, {2, "DVD"}};
    a["tulajdonos"] = {{"Őrség Videotéka", "06-1-234-5678", ures, ures, "9941", "Őriszentpéter", "Fő út 1.",
                        "12345678118", "117730001234567800000000"}};
    a["ugyfel"] = {{7, 12, "Kovács Éva", "123-456", ures, "06-30-111-2222", "eva@pelda.hu", "6720", "Szeged",
                    "Kárász u. 5.", d(2024, 12, 31), "N", "123456AB"},
                   {9, 13, "Ödön", ures, ures, ures, ures, ures, ures, ures, ures, "N", ures}};
    a["ugyfel_dij"] = {{1, 7, d(2024, 1, 1), 5000.0}};
    a["ugyfel_video"] = {{1, 7, 10, d(2024, 2, 29)}, {4, 9, 11, d(2024, 3, 1)}};
    // The second row holds values that are easily lost: a midnight time, a price of 0.0 and a
    // count of 0 must come back as values, not as empty fields, and -12.5 must keep its sign.
    a["video"] = {{10, 1, 1, 1, "Üvöltő szelek", "Regény alapján", 7, 1, d(2024, 2, 29), t(13, 5, 7),
                   d(2024, 3, 1), t(13, 5, 7), ures, ures, 300.0, "I", "N", d(2020, 5, 6), ures, 3, 15, 1, 2990.9},
                  {11, 2, 2, 5, "Zűrzavar", ures, 0, ures, ures, ures, ures, ures, d(2023, 1, 2), t(0, 0, 0),
                   0.0, "N", "N", d(1999, 12, 31), d(2024, 1, 1), 0, ures, 3, -12.5}};
    a["vkod"] = {{1, "00001"}};
    return a;
}

// A field written differently from the schema, to make a value unreadable.
struct Csere {
    QString mezo;
    char tipus;
    int hossz;
};

// Left at its defaults, it writes the tables with the schema's fields and no changed counter; a
// test fills in just the departure it needs.
struct Irasmod {
    QStringList kihagy;          // "tabla.mezo" left out: the older structure
    QMap<QString, Csere> cserek; // "tabla.mezo" with another Paradox type
    QMap<QString, int> autoinc;  // the header's counter of a table
};

// Gives the Paradox type of a schema field and, through hossz, the bytes it takes in a record.
// irTabla steps through the record by these lengths, so they must agree with what it writes: 4 for
// whole numbers, dates and times, 8 for a Number.
char pxTipus(const data::Field& f, int* hossz)
{
    switch (f.type) {
    case data::FieldType::Autoincrement: *hossz = 4; return pxfAutoInc;
    case data::FieldType::LongInteger: *hossz = 4; return pxfLong;
    // A Paradox alpha field holds at most 255 bytes, so longer schema fields are cut to that. The
    // password field is kept at 10, enough for the clear text of the fixture.
    case data::FieldType::Alpha: *hossz = f.name == "jelszo" ? 10 : qMin(f.size, 255); return pxfAlpha;
    case data::FieldType::Number: *hossz = 8; return pxfNumber;
    case data::FieldType::Date: *hossz = 4; return pxfDate;
    case data::FieldType::Time: *hossz = 4; return pxfTime;
    }
    return 0;
}

// A test that damages a file must use the name given here, since case counts on many file systems,
// and the take-over's report is expected to show the same spelling.
QString fajlNev(const QString& tabla)
{
    // Names in the case the old installations happen to have.
    if (tabla == "video")
        return "VIDEO.DB";
    if (tabla == "arkat")
        return "arkat.db";
    return tabla + ".DB";
}

// Writes one Paradox table with pxlib.
bool irTabla(const QString& mappa, const data::Table& tabla, const Sorok& sorok, const Irasmod& mod)
{
    struct Mezo {
        // Needed because left-out fields shift the rest: of three fields with the middle one left
        // out, mezok has two entries, whose forras is 0 and 2.
        int forras; // index in the fixture row
        char tipus;
        int hossz;
        QByteArray nev;
    };
    QList<Mezo> mezok;
    for (int i = 0; i < tabla.fields.size(); ++i) {
        const data::Field& f = tabla.fields[i];
        const QString kulcs = tabla.name + "." + f.name;
        if (mod.kihagy.contains(kulcs))
            continue;
        int hossz = 0;
        char tipus = pxTipus(f, &hossz);
        // The replacement overrides both type and length, as a type with the wrong length would
        // put the fields after it out of place.
        if (mod.cserek.contains(kulcs)) {
            tipus = mod.cserek[kulcs].tipus;
            hossz = mod.cserek[kulcs].hossz;
        }
        mezok << Mezo{i, tipus, hossz, f.name.toLatin1()};
    }
    auto* pf = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * mezok.size()));
    for (int i = 0; i < mezok.size(); ++i) {
        pf[i].px_fname = strdup(mezok[i].nev.constData());
        pf[i].px_ftype = mezok[i].tipus;
        pf[i].px_flen = mezok[i].hossz;
        pf[i].px_fdc = 0;
    }
    pxdoc_t* doc = PX_new();
    // pxlib takes the path as plain bytes, so it has to be in the encoding of the file system.
    const QByteArray ut = QFile::encodeName(QDir(mappa).filePath(fajlNev(tabla.name)));
    if (PX_create_file(doc, pf, int(mezok.size()), ut.constData(), pxfFileTypIndexDB) < 0)
        return false;
    // Set after the file is created, when the document has its header. Paradox takes its primary
    // key from the leading fields, so just their number is given; the schema's key fields must
    // therefore come first.
    PX_set_value(doc, "numprimkeys", float(tabla.key.size()));
    // Matches the cp1250 encoding used for the text fields below.
    PX_set_value(doc, "codepage", 1250);
    // Goes straight into the header structure. The number stands for the last key handed out: with
    // 20 here, the next customer is expected to get 21.
    if (mod.autoinc.contains(tabla.name))
        doc->px_head->px_autoinc = mod.autoinc[tabla.name];
    QByteArray rekord(PX_get_recordsize(doc), '\0');
    for (const QVariantList& sor : sorok) {
        // Zero bytes are how Paradox stores an empty field. The buffer is used again for each row,
        // so without this an empty value would keep the bytes of the row before.
        rekord.fill('\0');
        char* p = rekord.data();
        for (const Mezo& m : mezok) {
            // A replaced field gets "abc" in each row, whatever the fixture holds, so a field that
            // should be a number can't be read as one.
            const QVariant v = mod.cserek.contains(tabla.name + "." + m.nev) ? QVariant("abc") : sor.at(m.forras);
            if (v.isValid()) {
                switch (m.tipus) {
                case pxfAlpha: {
                    // One byte for each character in this code page, so an accented letter takes
                    // no more of the field's length than a plain one.
                    QByteArray b = data::cp1250::encode(v.toString());
                    PX_put_data_alpha(doc, p, m.hossz, b.data());
                    break;
                }
                case pxfAutoInc:
                case pxfLong: PX_put_data_long(doc, p, 4, v.toInt()); break;
                case pxfNumber: PX_put_data_double(doc, p, 8, v.toDouble()); break;
                // Paradox counts days with 1 January of year 1 as day 1, which is Julian day
                // 1721426. So 2024-02-29, Julian day 2460370, is stored as 738945.
                case pxfDate: PX_put_data_long(doc, p, 4, int(v.toDate().toJulianDay() - 1721425)); break;
                // Milliseconds since midnight: 13:05:07 is 47107 seconds, stored as 47107000.
                case pxfTime: PX_put_data_long(doc, p, 4, v.toTime().msecsSinceStartOfDay()); break;
                }
            }
            // Moves on for an empty value too, otherwise the fields after it would land in the
            // wrong place.
            p += m.hossz;
        }
        if (PX_put_record(doc, rekord.data()) < 0)
            return false;
    }
    // The document is closed before the function returns, so the tests can patch or cut the
    // finished file.
    PX_close(doc);
    PX_delete(doc);
    return true;
}

// Writes the fixture's set of tables into one folder, with the same departures offered to each
// table, and stops at the first that can't be written.
bool irParadox(const QString& mappa, const Irasmod& mod = {})
{
    const auto a = adatok();
    for (const data::Table& t : data::schema())
        // The holds came with this program, after the Paradox tables.
        if (t.name != "foglalas" && !irTabla(mappa, t, a.value(t.name), mod))
            return false;
    return true;
}

// Overwrites bytes of a written table, as a damaged copy would have them.
bool folt(const QString& fajl, qint64 hol, const QByteArray& bajtok)
{
    // ReadWrite keeps the rest of the file; WriteOnly would empty it first. A failed open, a
    // failed seek or a short write gives false.
    QFile f(fajl);
    return f.open(QIODevice::ReadWrite) && f.seek(hol) && f.write(bajtok) == bajtok.size();
}

// Low byte first, the order Paradox uses in its headers: 9 becomes 09 00, and le32(59) becomes 3B
// 00 00 00.
QByteArray le16(int n) { return QByteArray(1, char(n & 0xff)).append(char((n >> 8) & 0xff)); }
QByteArray le32(int n) { return le16(n & 0xffff).append(le16((n >> 16) & 0xffff)); }

// Where the first data block of a written table starts (the header's size).
int fejlecMeret(const QString& fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.read(4);
    // The header's own size stands in its bytes 2 and 3, low byte first: 00 08 means 2048, so the
    // first block starts at byte 2048. The casts to uchar keep bytes above 127 from turning
    // negative.
    return b.size() < 4 ? -1 : uchar(b[2]) | uchar(b[3]) << 8;
}

// Brings fixture values and database values to one text, since the same value can have different
// types on the two sides: a date written here as a QDate may be read back as text.
QString szoveg(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return "<üres>";
    switch (v.typeId()) {
    // Fifteen digits hide the binary rounding, so 2990.9 stays "2990.9", and 5000.0 gives "5000",
    // the same as a whole number.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd");
    case QMetaType::QTime: return v.toTime().toString("HH:mm:ss");
    default: return v.toString();
    }
}

// Every row of `tabla` in key order, one text per row.
QStringList sorai(QSqlDatabase db, const data::Table& tabla)
{
    QStringList out;
    QSqlQuery q(db);
    // SELECT * gives the columns in the table's order, which the fixture rows follow as well. A
    // failing query returns its error as the one row, so the comparison prints it.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabla.name, tabla.key.join(','))))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList s;
        for (int i = 0; i < q.record().count(); ++i)
            s << szoveg(q.value(i));
        out << s.join(" | ");
    }
    return out;
}

// The expected side of sorai: same texts, same separator, with the rows left in the order of the
// fixture.
QStringList vartSorok(const Sorok& sorok)
{
    QStringList out;
    for (const QVariantList& sor : sorok) {
        QStringList s;
        for (const QVariant& v : sor)
            s << szoveg(v);
        out << s.join(" | ");
    }
    return out;
}

} // namespace

class TstParadox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { data::jelszo::useMinimalCost(true); }
    void takesOverEveryRowWithItsKeys();
    void upgradesOlderStructure();
    void refusesAndLeavesNothing_data();
    void refusesAndLeavesNothing();
    void readsEveryStoredRowWhateverTheHeaderCount();
    void windowReportsPerTable();
    void cancelLeavesNothing();
};

// Source and target are the same folder here, so the test also watches what the take-over leaves
// among the old tables. Each table is compared as a whole with the fixture, apart from the users,
// whose passwords must change on the way.
void TstParadox::takesOverEveryRowWithItsKeys()
{
    QTemporaryDir dir;
    // The usual case: the new database goes beside the old tables.
    const QString mappa = dir.path();
    Irasmod mod;
    mod.autoinc["ugyfel"] = 20; // customers up to 20 were once handed out
    QVERIFY(irParadox(mappa, mod));
    // A run killed half-way left its working folder behind.
    QVERIFY(QDir(mappa).mkpath(".kazetor-atvetel-x1Y2z3/belso"));
    // A file inside makes the left-over folder more than an empty directory; the count of entries
    // at the end shows whether it was cleared away.
    QVERIFY(QFile(mappa + "/.kazetor-atvetel-x1Y2z3/kazetor.db").open(QIODevice::WriteOnly));
    QStringList lepesek;
    const AtvetelEredmeny e = ParadoxAtvesz(mappa, mappa, [&](const QString& f) { lepesek << f; });
    QVERIFY2(e.ok, qPrintable(e.hiba));
    // The step carries the file's name as it is on the disk, here in lower case.
    QCOMPARE(lepesek.first(), QString("arkat.db"));
    // The schema's tables without foglalas, which irParadox doesn't write.
    QCOMPARE(lepesek.size(), 16);
    QCOMPARE(e.tablak.size(), 16);

    QString hiba;
    QVERIFY2(data::megnyit(mappa, &hiba), qPrintable(hiba));
    QSqlDatabase db = data::db();
    const auto a = adatok();
    for (const AtvettTabla& at : e.tablak) {
        const Sorok& sorok = a.value(at.tabla);
        QCOMPARE(at.olvasva, int(sorok.size()));
        QCOMPARE(at.irva, int(sorok.size()));
        QVERIFY2(at.megjegyzesek.isEmpty(), qPrintable(at.megjegyzesek.join("; ")));
        // The stored passwords differ from the fixture's by design, so this table is checked field
        // by field below.
        if (at.tabla != "felhasznalo")
            QCOMPARE(sorai(db, *data::table(at.tabla)), vartSorok(sorok));
    }
    // No password stays in clear text, an empty one included; each still
    // lets its user in.
    QSqlQuery j(db);
    QVERIFY(j.exec("SELECT felhasznalo, felhasznalo_nev, jelszo FROM felhasznalo ORDER BY felhasznalo"));
    for (const QVariantList& sor : a.value("felhasznalo")) {
        QVERIFY(j.next());
        QCOMPARE(j.value(0).toString(), sor.at(0).toString());
        QCOMPARE(j.value(1).toString(), sor.at(1).toString());
        const QString tarolt = j.value(2).toString();
        QVERIFY2(data::jelszo::isHash(tarolt), qPrintable(tarolt));
        // The missing password of the second user reads as an empty text here, and its hash must
        // accept exactly that.
        QVERIFY(data::jelszo::verify(tarolt, sor.at(2).toString()));
        // Asked for the user without a password too: an empty one must not let a wrong one
        // through.
        QVERIFY(!data::jelszo::verify(tarolt, "rossz"));
    }
    j = QSqlQuery();
    QVERIFY(AtvetelJelentes(e).contains("VIDEO.DB: 2 sor olvasva, 2 sor átírva"));

    // New rows continue after the largest key, or after the old counter.
    QSqlQuery q(db);
    QVERIFY(q.exec("INSERT INTO video (video_nev) VALUES ('Új')"));
    // The largest key taken over is 11.
    QCOMPARE(q.lastInsertId().toInt(), 12);
    QVERIFY(q.exec("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Új')"));
    // The largest customer key is 9, but the old counter stood at 20. Going on from 10 would hand
    // out numbers that deleted customers once had.
    QCOMPARE(q.lastInsertId().toInt(), 21);
    // Name columns sort in Hungarian order.
    QVERIFY(q.exec("SELECT group_concat(ugyfel_nev, ',') FROM (SELECT ugyfel_nev FROM ugyfel ORDER BY ugyfel_nev) AS s"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Kovács Éva,Ödön,Új"));
    // Both the query and the copy of the connection are given up before the connection is closed.
    q = QSqlQuery();
    db = QSqlDatabase();
    data::bezar();
    // Nothing but the database was added to the folder.
    const QStringList fajlok = QDir(mappa).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The 16 Paradox tables and the new database. Hidden entries are listed too, so a working
    // folder, old or new, would make it more.
    QCOMPARE(fajlok.size(), 17);
    QVERIFY(fajlok.contains(data::kFajlNev));
}

// Fields missing from the old tables must be filled in during the take-over, and the report must
// say which ones they were.
void TstParadox::upgradesOlderStructure()
{
    QTemporaryDir dir;
    Irasmod mod;
    // Left out of the written files altogether, so whatever these columns hold afterwards was
    // supplied by the take-over and not read.
    mod.kihagy = QStringList{"fiztip.ora",          "beallit.elorefizet",    "beallit.ugyfeljelzes",
                             "beallit.lejarttilt",  "beallit.kesdijjavasol", "beallit.kesdijturelem",
                             "beallit.olvasovissza"};
    QVERIFY(irParadox(dir.path(), mod));
    const QString cel = dir.path() + "/Data";
    const AtvetelEredmeny e = ParadoxAtvesz(dir.path(), cel);
    QVERIFY2(e.ok, qPrintable(e.hiba));
    QString hiba;
    QVERIFY2(data::megnyit(cel, &hiba), qPrintable(hiba));
    QSqlQuery q(data::db());
    QVERIFY(q.exec("SELECT group_concat(fiztip || ':' || ifnull(ora, '-'), ',') FROM (SELECT * FROM fiztip ORDER BY fiztip) AS s"));
    QVERIFY(q.next());
    // The fixture's fourth row has 72 hours, but the column was never written. The first three
    // therefore come from the upgrade, and the fourth, for which it has no value, stays empty.
    QCOMPARE(q.value(0).toString(), QString("1:24,2:4,3:8,4:-"));
    QVERIFY(q.exec("SELECT elorefizet, kolcsszoveg FROM beallit"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("N"));
    // The text still lands in its own column although other fields of its table are missing.
    QCOMPARE(q.value(1).toString(), QString("Köszönjük, hogy nálunk kölcsönzött!"));
    // The counter additions came later still: switched off.
    QVERIFY(q.exec("SELECT ugyfeljelzes || lejarttilt || kesdijjavasol || kesdijturelem || olvasovissza FROM beallit"));
    QVERIFY(q.next());
    // The fourth of these settings is a number, so switched off reads 0 there and N for the rest.
    QCOMPARE(q.value(0).toString(), QString("NNN0N"));
    q = QSqlQuery();
    data::bezar();
    const QString jelentes = AtvetelJelentes(e);
    QVERIFY(jelentes.contains("fiztip.DB: 4 sor olvasva, 4 sor átírva\r\n   - régi szerkezet: ora"));
    QVERIFY(jelentes.contains("beallit.DB: 1 sor olvasva, 1 sor átírva\r\n   - régi szerkezet: elorefizet"));
    QVERIFY(jelentes.contains("új beállítás kikapcsolva: olvasovissza"));
}

// The first column picks the damage done in the test below, the second is how the error must
// begin. A new row needs its own branch there; without one the tables stay whole and the take-over
// succeeds.
void TstParadox::refusesAndLeavesNothing_data()
{
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QString>("hiba");
    // Both missing tables are expected in one message, and not in the order in which the test
    // removes them.
    QTest::newRow("hiányzó tábla") << "hianyzik" << "Hiányzó Paradox táblák: ugyfel_dij.DB, vkod.DB";
    QTest::newRow("csonka tábla") << "csonka" << "VIDEO.DB: a tábla csonka";
    QTest::newRow("olvashatatlan érték") << "ertek" << "ugyfel.DB: a(z) 1. sor azon mezőjének értéke nem vehető át.";
    QTest::newRow("nem Paradox fájl") << "szemet" << "tipus.DB: a tábla nem olvasható";
    QTest::newRow("több sort ígérő fejléc") << "fejlec" << "mufaj.DB: a(z) 3. sor nem olvasható";
    QTest::newRow("van már adatbázis") << "vanmar" << "A mappában már van adatbázis: ";
    // Files that made the reader loop or crawl: refused before any row.
    QTest::newRow("önmagára mutató blokklánc") << "hurok"
                                               << "VIDEO.DB: a tábla nem olvasható (a blokklánc körbe ér a(z) 1. blokknál).";
    QTest::newRow("fájlon túl mutató blokklánc") << "tulmutat"
                                                 << "VIDEO.DB: a tábla nem olvasható (a blokklánc a(z) 9. blokkra mutat";
    QTest::newRow("83 bájtra vágott tábla") << "83" << "VIDEO.DB: a tábla csonka (a fájl 83 bájt, legalább 88 kellene).";
    QTest::newRow("65 535 mezős fejléc") << "mezok" << "VIDEO.DB: a tábla nem olvasható (a fejléc szerint 65535 mező van).";
    QTest::newRow("hibás sorszám a blokkban") << "blokksorok" << "VIDEO.DB: a tábla nem olvasható (a(z) 1. blokk sorainak";
}

// Writes a whole set, damages one thing in it, and expects a prompt refusal with the right
// message, an unchanged source folder and no target folder.
void TstParadox::refusesAndLeavesNothing()
{
    QFETCH(QString, eset);
    QFETCH(QString, hiba);
    QTemporaryDir dir;
    const QString px = dir.path() + "/px";
    QString cel = dir.path() + "/Uj/Data";
    QVERIFY(QDir().mkpath(px));
    Irasmod mod;
    // The one kind of damage chosen before the tables are written, since the field's type is part
    // of the file; the others patch finished files.
    if (eset == "ertek")
        mod.cserek["ugyfel.azon"] = {"azon", pxfAlpha, 10};
    QVERIFY(irParadox(px, mod));
    if (eset == "hianyzik") {
        QVERIFY(QFile::remove(px + "/vkod.DB"));
        QVERIFY(QFile::remove(px + "/ugyfel_dij.DB"));
    } else if (eset == "csonka") {
        QFile f(px + "/VIDEO.DB");
        // The header stays whole, but the last 1000 bytes its data should fill are gone.
        QVERIFY(f.resize(f.size() - 1000));
    } else if (eset == "szemet") {
        QFile f(px + "/tipus.DB");
        // WriteOnly empties the table first. The 5500 bytes of text that follow are longer than
        // the shortest size accepted for a table, so it has to be refused for its content.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("nem tábla\n").repeated(500));
    } else if (eset == "fejlec") {
        // The header's row count (bytes 6-9) says 50 where the blocks hold 2.
        QFile f(px + "/mufaj.DB");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(6));
        // Hexadecimal 32 is 50. The length is given because the bytes include zeros, at which a
        // plain C string would end. The two stored rows can be read, so the error names the third.
        f.write(QByteArray("\x32\x00\x00\x00", 4));
    } else if (eset == "hurok") {
        const QString f = px + "/VIDEO.DB";
        // A data block begins with the number of the block that follows it. Block 1 naming itself
        // as the next would send a reader round for ever.
        QVERIFY(folt(f, fejlecMeret(f), le16(1)));
    } else if (eset == "tulmutat") {
        const QString f = px + "/VIDEO.DB";
        // Two rows need a single block, so a link to block 9 leads past the end of the file.
        QVERIFY(folt(f, fejlecMeret(f), le16(9)));
    } else if (eset == "83") {
        QFile f(px + "/VIDEO.DB");
        // Five bytes short of the 88 that the message asks for, so even the start of the header is
        // incomplete.
        QVERIFY(f.resize(83));
    } else if (eset == "mezok") {
        // The header's field count, set to the largest number that two bytes can hold.
        QVERIFY(folt(px + "/VIDEO.DB", 0x21, le16(65535)));
    } else if (eset == "blokksorok") {
        const QString f = px + "/VIDEO.DB";
        // After the numbers of the next and the previous block come two bytes with the distance of
        // the last row from the first. That must be a multiple of the row length, and 7 is not.
        QVERIFY(folt(f, fejlecMeret(f) + 4, le16(7)));
    } else if (eset == "vanmar") {
        // The target becomes the folder of the tables itself, with a database already in it.
        cel = px;
        QString h;
        QVERIFY(data::letrehoz(cel, "x", &h));
    }
    // Listed after the damage is done, so it is the state that the take-over must leave behind.
    const QStringList elotte = QDir(px).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QElapsedTimer ido;
    ido.start();
    const AtvetelEredmeny e = ParadoxAtvesz(px, cel);
    // Far more than a set this small needs; it is aimed at the cases where the reader could circle
    // or crawl.
    QVERIFY2(ido.elapsed() < 10000, "a take-over must not crawl through a damaged table");
    QVERIFY(!e.ok);
    QVERIFY2(e.hiba.startsWith(hiba), qPrintable(e.hiba));
    // The tables before the refused one were read in full.
    const auto a = adatok();
    // The last entry may be the table that was refused, with part of its rows, so it is left out:
    // of three entries, 0 and 1 are checked. With no entries the loop doesn't run.
    for (qsizetype i = 0; i + 1 < e.tablak.size(); ++i)
        QCOMPARE(e.tablak[i].olvasva, int(a.value(e.tablak[i].tabla).size()));
    QCOMPARE(QDir(px).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), elotte);
    // In the remaining case the target is the source folder, and the listing above already covers
    // it.
    if (eset != "vanmar")
        QVERIFY(!QFileInfo::exists(dir.path() + "/Uj/Data"));
}

// The counterpart of the header that promises too many rows: one that counts too few is no reason
// to refuse. The rows in the blocks are taken, and the report mentions the difference.
void TstParadox::readsEveryStoredRowWhateverTheHeaderCount()
{
    // Enough rows for several blocks; the headers then count fewer.
    QTemporaryDir dir;
    auto a = adatok();
    Sorok mufajok, arkatok;
    for (int i = 1; i <= 135; ++i)
        mufajok << QVariantList{i, QString("Műfaj %1").arg(i)};
    for (int i = 1; i <= 60; ++i)
        arkatok << QVariantList{i, QString("Kategória %1").arg(i)};
    a["mufaj"] = mufajok;
    a["arkat"] = arkatok;
    // Written table by table because irParadox takes its rows from adatok and not from the copy
    // changed here. The holds get a file as well, with no rows.
    for (const data::Table& t : data::schema())
        QVERIFY(irTabla(dir.path(), t, a.value(t.name), {}));
    QVERIFY(folt(dir.path() + "/mufaj.DB", 6, le32(59)));
    // A count of 0 is the hardest case, as the table must not be taken for an empty one.
    QVERIFY(folt(dir.path() + "/arkat.db", 6, le32(0)));

    const QString cel = dir.path() + "/Data";
    const AtvetelEredmeny e = ParadoxAtvesz(dir.path(), cel);
    QVERIFY2(e.ok, qPrintable(e.hiba));
    const QString jelentes = AtvetelJelentes(e);
    QVERIFY2(jelentes.contains("mufaj.DB: 135 sor olvasva (a fejléc szerint 59), 135 sor átírva\r\n"), qPrintable(jelentes));
    QVERIFY(jelentes.contains("arkat.db: 60 sor olvasva (a fejléc szerint 0), 60 sor átírva\r\n"));
    // Where header and blocks agree, the report leaves the header's count out.
    QVERIFY(jelentes.contains("VIDEO.DB: 2 sor olvasva, 2 sor átírva"));
    QString hiba;
    QVERIFY2(data::megnyit(cel, &hiba), qPrintable(hiba));
    // Comparing the rows, and not just their number, shows that none was repeated or skipped
    // between blocks.
    QCOMPARE(sorai(data::db(), *data::table("mufaj")), vartSorok(mufajok));
    QCOMPARE(sorai(data::db(), *data::table("arkat")), vartSorok(arkatok));
    data::bezar();
}

void TstParadox::windowReportsPerTable()
{
    QTemporaryDir dir;
    // Set before the window is made, because its folder field is filled from it.
    setProgramMappa(dir.path());
    const QString px = dir.path() + "/regi";
    QVERIFY(QDir().mkpath(px));
    QVERIFY(irParadox(px));
    Tfrm_Upd_Main w;
    QCOMPARE(w.Edit1->text(), dir.path() + "/Data");
    teszt::ParbeszedValasz p;
    teszt::UzenetFelvevo u;
    // Cancelled, then a folder without the tables: nothing is made.
    p.valaszok << "" << dir.path();
    w.btnParadox->click();
    // Cancelling the question is no error, so no message comes.
    QVERIFY(u.uzenetek.isEmpty());
    w.btnParadox->click();
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Hiba);
    // Just the beginning is compared, as the list goes on with the other missing tables.
    QVERIFY2(u.uzenetek.first().szoveg.startsWith("A Paradox adatok átvétele nem sikerült, új adatbázis nem jött "
                                                  "létre.\r\nHiányzó Paradox táblák: arkat.DB, beallit.DB"),
             qPrintable(u.uzenetek.first().szoveg));
    QVERIFY(!QFileInfo::exists(dir.path() + "/Data"));
    // The progress text must not stay behind after a failed run.
    QVERIFY(w.Label2->text().isEmpty());

    u.uzenetek.clear();
    p.valaszok << px;
    w.btnParadox->click();
    QCOMPARE(u.uzenetek.size(), 1);
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Info);
    const QStringList sorok = u.uzenetek.first().szoveg.split("\r\n");
    QCOMPARE(sorok.first(), QString("A Paradox adatok átvétele kész:"));
    QVERIFY(sorok.contains("felhasznalo.DB: 2 sor olvasva, 2 sor átírva"));
    QVERIFY(sorok.contains("VIDEO.DB: 2 sor olvasva, 2 sor átírva"));
    QVERIFY(QFile::exists(data::adatbazisFajl(dir.path() + "/Data")));
    // Clear-text passwords come across as hashes.
    QString hiba;
    QVERIFY(data::megnyit(dir.path() + "/Data", &hiba));
    {
        // The inner block ends the query before the connection is closed.
        QSqlQuery q(data::db());
        QVERIFY(q.exec("SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'admin'") && q.next());
        QVERIFY(data::jelszo::verify(q.value(0).toString(), "titok"));
    }
    data::bezar();

    // A second take-over into the same folder is refused before any question.
    u.uzenetek.clear();
    w.btnParadox->click();
    QCOMPARE(u.szovegek(), QStringList{"A mappában már van adatbázis:\r\n"
                                       + QDir::toNativeSeparators(data::adatbazisFajl(dir.path() + "/Data"))});
    // Four presses but three questions: cancelled, the wrong folder and the right one. The last
    // press was refused without asking.
    QCOMPARE(p.kerdesek.size(), 3);
}

// Stops a take-over in two ways, through the callback of the command and through the window's
// button, and expects the same clean end from both.
void TstParadox::cancelLeavesNothing()
{
    QTemporaryDir dir;
    setProgramMappa(dir.path());
    const QString px = dir.path() + "/regi";
    QVERIFY(QDir().mkpath(px));
    QVERIFY(irParadox(px));
    const QStringList elotte = QDir(px).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // The command: stopped after the third table.
    int kerdes = 0;
    // The callback answers whether to stop: false for the first three questions, true at the
    // fourth, when the counter reaches 4.
    const AtvetelEredmeny e = ParadoxAtvesz(px, dir.path() + "/Data", {}, [&] { return ++kerdes > 3; });
    QVERIFY(!e.ok);
    // Tells a stop asked for by the user from a failure, as ok is false for both.
    QVERIFY(e.megszakitva);
    QVERIFY(!QFileInfo::exists(dir.path() + "/Data"));

    // The window: "Mégsem" pressed while the take-over runs.
    Tfrm_Upd_Main w;
    teszt::ParbeszedValasz p;
    teszt::UzenetFelvevo u;
    p.valaszok << px;
    QString feliratKozben;
    bool tobbiTiltva = false;
    // Set up before the take-over starts, because the call below returns only when that is over.
    // The timer fires once the running take-over lets the window handle events; if it never did,
    // the caption read here would stay empty and the check below would fail.
    QTimer::singleShot(0, &w, [&] {
        // Noted here and checked afterwards, since a failed QCOMPARE inside the lambda would leave
        // just the lambda and not the test.
        feliratKozben = w.btnParadox->text();
        tobbiTiltva = !w.Button1->isEnabled() && !w.Button2->isEnabled();
        // The same button now stops the run it started.
        w.btnParadox->click();
    });
    w.btnParadoxClick();
    QCOMPARE(feliratKozben, QString("Mégsem"));
    QVERIFY(tobbiTiltva);
    QCOMPARE(u.szovegek(), QStringList{"A Paradox adatok átvétele megszakítva, új adatbázis nem jött létre."});
    // Stopping on request is told as information, not as an error.
    QCOMPARE(u.uzenetek.first().tipus, UzenetTipus::Info);
    QVERIFY(!QFileInfo::exists(dir.path() + "/Data"));
    QCOMPARE(QDir(px).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), elotte);
    // The caption and the other buttons must be back to normal, or the window could not be used
    // for another try.
    QCOMPARE(w.btnParadox->text(), QString("Paradox adatok átvétele"));
    QVERIFY(w.Button1->isEnabled());
    QVERIFY(w.Label2->text().isEmpty());
}

QTEST_MAIN(TstParadox)
#include "tst_paradox.moc"
