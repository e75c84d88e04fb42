// The Hungarian name order: in memory, as the SQLite collation HU of the
// name columns, the bounds of a prefix seek in it, and the rebuild of name
// indexes a database built in another order.
#include "common/HunNevek.h"
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/HunRend.h"
#include "data/HunSqlite.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using namespace kz;
using namespace kz::data;

namespace {

QStringList kevert(QStringList l)
{
    QRandomGenerator r(5);
    std::shuffle(l.begin(), l.end(), r);
    return l;
}

void rendez(QStringList& l)
{
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return hun::compare(a, b) < 0; });
}

QString lista(const QStringList& l) { return QLatin1Char('[') + l.join(QStringLiteral("|")) + QLatin1Char(']'); }

// A statement on a raw handle; false (and the message) when it fails.
bool sql(sqlite3* db, const QString& s)
{
    char* hiba = nullptr;
    const int rc = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &hiba);
    if (rc != SQLITE_OK)
        qWarning("%s: %s", qPrintable(s), hiba ? hiba : "?");
    sqlite3_free(hiba);
    return rc == SQLITE_OK;
}

QStringList oszlop(sqlite3* db, const QString& s)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, s.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("hiba: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(st) == SQLITE_ROW)
        out << (sqlite3_column_type(st, 0) == SQLITE_NULL
                    ? QStringLiteral("NULL")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                        sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The order name indexes were built in before: bytes, which puts every
// upper case letter before every lower case one.
int regiRend(void*, int la, const void* a, int lb, const void* b)
{
    const int m = std::memcmp(a, b, size_t(std::min(la, lb)));
    return m ? m : la - lb;
}

} // namespace

class TstNevsor : public QObject {
    Q_OBJECT
private slots:
    void sorrend();
    void sqliteSorrend();
    void bajtokSzerintiRovidut();
    void kezdet_data();
    void kezdet();
    void kezdetHatarai();
    void kezdetHataraiMinden();
    void regiIndexUjraepul();
    void adatbazisSorrend();
    void kezdetSzakaszaiAdatbazisban();
};

void TstNevsor::sorrend()
{
    const QStringList vart = teszt::hunNevek();
    QStringList l = kevert(vart);
    rendez(l);
    QCOMPARE(lista(l), lista(vart));
    // Both comparisons agree, are antisymmetric, and call equal only the
    // same text (the two spellings of Pécs included).
    for (const QString& a : vart)
        for (const QString& b : vart) {
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            const int c = hun::compare(a, b);
            QVERIFY2(c == -hun::compare(b, a), qPrintable(a + " " + b));
            QVERIFY2((c == 0) == (a == b), qPrintable(a + " " + b));
            const int u = hun::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
            QVERIFY2((c > 0) - (c < 0) == (u > 0) - (u < 0), qPrintable(a + " " + b));
        }
}

void TstNevsor::sqliteSorrend()
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    QCOMPARE(hun::sqliteRegister(db), SQLITE_OK);
    QVERIFY(sql(db, "CREATE TABLE t (nev VARCHAR(50) COLLATE HU)"));
    QVERIFY(sql(db, "CREATE INDEX t_nev ON t (nev)"));
    QVERIFY(sql(db, "INSERT INTO t (nev) VALUES (NULL)"));
    for (const QString& n : kevert(teszt::hunNevek()))
        QVERIFY(sql(db, QStringLiteral("INSERT INTO t (nev) VALUES ('%1')").arg(n)));
    const QStringList vart = QStringList{"NULL"} + teszt::hunNevek();
    // Through the index and by a sort of its own.
    QCOMPARE(lista(oszlop(db, "SELECT nev FROM t INDEXED BY t_nev ORDER BY nev")), lista(vart));
    QCOMPARE(lista(oszlop(db, "SELECT nev FROM t NOT INDEXED ORDER BY nev")), lista(vart));
    QCOMPARE(oszlop(db, "PRAGMA integrity_check"), QStringList{"ok"});
    // Equal only when the same text: the two Pécs are two keys of a UNIQUE index.
    QVERIFY(sql(db, "CREATE UNIQUE INDEX t_egy ON t (nev)"));
    sqlite3_close(db);
}

// Texts that first differ after a long shared start, where the comparison
// of their bytes may decide without the collator: random texts of pieces
// that merge (digraphs, doubled ones, combining accents) and pieces that
// do not, compared both ways.
void TstNevsor::bajtokSzerintiRovidut()
{
    const QStringList darabok{"a", "b", "c", "s", "z", "y", "g", "d", "l", "n", "t", "cs", "Cs", "cS", "CS", "ccs", "dzs",
                              "Dz", "gy", "ny", "ly", "ty", "zs", "sz", "ssz", "o", "ö", "ő", "O", "Ö", "Ő", "u", "ü",
                              "ű", "e", "é", "E", "É", "1", "2", "9", " ", "-", ".", "'", ",", "x", "q", "w", "k", "A",
                              "B", "Z", "o\u0308", "e\u0301", "\u0308", "\u00A0", "\u00E6", "ß", "Ł", "\t"};
    QRandomGenerator r(7);
    const auto szoveg = [&](int legfeljebb) {
        QString s;
        for (int n = int(r.bounded(legfeljebb + 1)); n > 0; --n)
            s += darabok.at(int(r.bounded(darabok.size())));
        return s;
    };
    for (int i = 0; i < 200000; ++i) {
        const QString eleje = szoveg(6);
        const QString a = eleje + szoveg(3), b = eleje + szoveg(3);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        const int vart = hun::compare(a, b);
        const int u = hun::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
        QVERIFY2((vart > 0) - (vart < 0) == (u > 0) - (u < 0), qPrintable(QStringLiteral("[%1] [%2]").arg(a, b)));
    }
}

void TstNevsor::kezdet_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<QString>("eleje");
    QTest::addColumn<bool>("vart");
    QTest::newRow("c, digraph") << "Csillag" << "c" << true;
    QTest::newRow("cs") << "Csillag" << "cs" << true;
    QTest::newRow("CS, case") << "csillag" << "CS" << true;
    QTest::newRow("cs, no digraph") << "Cukor" << "cs" << false;
    QTest::newRow("doubled digraph") << "meccs" << "mecs" << false;
    QTest::newRow("dz of dzs") << "Dzsungel" << "dz" << true;
    QTest::newRow("shared accent") << "Álmos" << "alm" << true;
    QTest::newRow("shared accent, typed") << "almos" << "ál" << true;
    QTest::newRow("ő is ö") << "Őz" << "ö" << true;
    QTest::newRow("ö is not o") << "Ödön" << "o" << false;
    QTest::newRow("ű is ü") << "ügyes" << "Ű" << true;
    QTest::newRow("longer prefix") << "Sas" << "Sasok" << false;
    QTest::newRow("empty prefix") << "Sas" << "" << true;
}

void TstNevsor::kezdet()
{
    QFETCH(QString, szoveg);
    QFETCH(QString, eleje);
    QFETCH(bool, vart);
    QCOMPARE(hun::startsWith(szoveg, eleje), vart);
}

void TstNevsor::kezdetHatarai()
{
    // Every name beginning with a prefix lies in [lower, upper), for typed
    // prefixes and for every beginning of every name in any case.
    QStringList nevek = teszt::hunNevek();
    nevek << "Csó" << "cSó" << "Csodák" << "Ccsó" << "Dzsessz" << "dzsem" << "Dzéta" << "Szilva" << "ssz"
          << "Gyula" << "Ggy" << "Straße" << "STRASSE";
    rendez(nevek);
    QStringList beirtak{"c", "C", "cs", "Cs", "cS", "CSÓ", "d", "dz", "dzs", "Dzs", "DZS", "mecs", "me", "meccs",
                        "asz", "assz", "ö", "Ő", "o", "u", "Ü", "gy", "g", "ly", "l", "ny", "sz", "ty", "zs",
                        "ß", "ss", "xyz", "9", " "};
    for (const QString& n : std::as_const(nevek))
        for (qsizetype i = 1; i <= n.size(); ++i)
            beirtak << n.left(i) << n.left(i).toUpper() << n.left(i).toLower();
    for (const QString& beirt : std::as_const(beirtak)) {
        const QString also = hun::prefixLowerBound(beirt);
        const QString felso = hun::prefixUpperBound(beirt);
        QVERIFY2(!also.isEmpty() && !felso.isEmpty(), qPrintable(beirt));
        for (const QString& n : std::as_const(nevek)) {
            if (!hun::startsWith(n, beirt))
                continue;
            QVERIFY2(hun::compare(also, n) <= 0 && hun::compare(n, felso) < 0,
                     qPrintable(QStringLiteral("%1: [%2, %3) misses %4").arg(beirt, also, felso, n)));
        }
    }
    // The stretch of a digraph prefix: "c" holds the c's (cS is no digraph)
    // and the cs's (Ccsó is cs-cs-ó), up to d.
    QStringList c;
    for (const QString& n : std::as_const(nevek))
        if (hun::compare(hun::prefixLowerBound("c"), n) <= 0 && hun::compare(n, hun::prefixUpperBound("c")) < 0)
            c << n;
    QCOMPARE(lista(c), lista({"c", "C", "cS", "cSó", "Cukor", "Czakó", "cs", "Cs", "CS", "Ccsó", "Csillag", "Csó",
                              "Csodák"}));
}

void TstNevsor::kezdetHataraiMinden()
{
    // Every text of up to four characters from letters that merge in
    // (c, s, z, d, y) and next to them: for every prefix of up to three
    // characters, every text that begins with it lies within its bounds.
    const QString betuk = QStringLiteral("cCsSzZdyYaöőś ");
    QStringList szovegek{""}, sor{""};
    for (int hossz = 1; hossz <= 4; ++hossz) {
        QStringList kovetkezo;
        for (const QString& s : std::as_const(sor))
            for (QChar b : betuk)
                kovetkezo << s + b;
        szovegek << kovetkezo;
        sor = kovetkezo;
    }
    // The letter of each character, as startsWith() sees it.
    QHash<QChar, int> betu;
    for (QChar a : betuk) {
        betu[a] = int(betu.size());
        for (QChar b : betuk)
            if (betu.contains(b) && b != a && hun::startsWith(QString(a), QString(b)))
                betu[a] = betu[b];
    }
    for (const QString& eleje : std::as_const(szovegek)) {
        if (eleje.isEmpty() || eleje.size() > 3)
            continue;
        const QString also = hun::prefixLowerBound(eleje);
        const QString felso = hun::prefixUpperBound(eleje);
        QVERIFY2(!felso.isEmpty(), qPrintable(eleje));
        // The stretches for each spelling of the digraphs: in order, apart,
        // each bounded, and every text is in one of them too.
        const QList<hun::PrefixRange> szakaszok = hun::prefixRanges(eleje);
        for (qsizetype i = 0; i < szakaszok.size(); ++i) {
            QVERIFY2(!szakaszok[i].upper.isEmpty() && hun::compare(szakaszok[i].lower, szakaszok[i].upper) < 0,
                     qPrintable(eleje));
            QVERIFY2(i == 0 || hun::compare(szakaszok[i - 1].upper, szakaszok[i].lower) <= 0, qPrintable(eleje));
        }
        for (const QString& s : std::as_const(szovegek)) {
            if (s.size() < eleje.size())
                continue;
            bool kezdi = true;
            for (qsizetype i = 0; i < eleje.size() && kezdi; ++i)
                kezdi = betu[s[i]] == betu[eleje[i]];
            if (!kezdi)
                continue;
            if (!(hun::compare(also, s) <= 0 && hun::compare(s, felso) < 0))
                QFAIL(qPrintable(QStringLiteral("%1: [%2, %3) misses %4").arg(eleje, also, felso, s)));
            if (std::none_of(szakaszok.cbegin(), szakaszok.cend(), [&s](const hun::PrefixRange& r) {
                    return hun::compare(r.lower, s) <= 0 && hun::compare(s, r.upper) < 0;
                }))
                QFAIL(qPrintable(QStringLiteral("%1: no stretch holds %2").arg(eleje, s)));
        }
    }
}

void TstNevsor::regiIndexUjraepul()
{
    KZ_CSAK_SQLITE();
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    {
        // A new database carries the mark of the order.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(adatbazisFajl(t.mappa())).constData(), &db), SQLITE_OK);
        QCOMPARE(oszlop(db, "PRAGMA user_version"), QStringList{QString::number(hun::sqliteOrderMark())});
        // Names written in the order of before, as an older program did, and
        // no mark.
        QCOMPARE(sqlite3_create_collation(db, "HU", SQLITE_UTF8, nullptr, regiRend), SQLITE_OK);
        QStringList ertekek;
        int azon = 0;
        for (const QString& n : kevert(teszt::hunNevek()))
            ertekek << QStringLiteral("(%1, '%2')").arg(++azon).arg(n);
        QVERIFY(sql(db, "INSERT INTO ugyfel (azon, ugyfel_nev) VALUES " + ertekek.join(", ")));
        QVERIFY(sql(db, "PRAGMA user_version = 0"));
        sqlite3_close(db);
    }
    // Integrity, the mark, a seek and a walk on the name index.
    auto allapot = [](const QString& nev) {
        QSqlQuery q(QSqlDatabase::database(nev));
        QStringList out;
        q.exec("PRAGMA integrity_check");
        out << (q.next() ? q.value(0).toString() : QString("-"));
        q.exec("PRAGMA user_version");
        out << (q.next() ? q.value(0).toString() : QString("-"));
        q.exec("SELECT ugyfel_nev FROM ugyfel INDEXED BY idx_ugyfel_nev WHERE ugyfel_nev >= 'cs' "
               "ORDER BY ugyfel_nev LIMIT 1");
        out << (q.next() ? q.value(0).toString() : QString("-"));
        q.exec("SELECT ugyfel_nev FROM ugyfel INDEXED BY idx_ugyfel_nev ORDER BY ugyfel_nev");
        QStringList nevek;
        while (q.next())
            nevek << q.value(0).toString();
        return out << lista(nevek);
    };
    QString hiba;
    // A read-only connection leaves the database as it is (and finds the
    // index out of order).
    csakOlvasvaNyit(true);
    const bool nyitva = megnyit(t.mappa(), &hiba, QStringLiteral("olvaso"));
    csakOlvasvaNyit(false);
    QVERIFY2(nyitva, qPrintable(hiba));
    const QStringList olvaso = allapot(QStringLiteral("olvaso"));
    bezar(QStringLiteral("olvaso"));
    QVERIFY2(olvaso[0] != "ok", qPrintable(olvaso.join("\n")));
    QCOMPARE(olvaso[1], QString("0"));
    // The program's connection rebuilds the name indexes and marks the database.
    QVERIFY2(megnyit(t.mappa(), &hiba), qPrintable(hiba));
    const QStringList iro = allapot(kKapcsolat);
    bezar();
    QCOMPARE(iro, (QStringList{"ok", QString::number(hun::sqliteOrderMark()), "cs", lista(teszt::hunNevek())}));
}

// The register's titles in the database of the engine the run uses: one
// order on every engine, read through the name index.
void TstNevsor::adatbazisSorrend()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    t.exec("INSERT INTO video (azon, video_nev) VALUES (0, NULL)");
    int azon = 0;
    for (const QString& n : kevert(teszt::hunNevek()))
        t.exec("INSERT INTO video (azon, video_nev) VALUES (?, ?)", {++azon, n});
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT video_nev FROM video ORDER BY video_nev NULLS FIRST, video"));
    QStringList kapott;
    while (q.next())
        kapott << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    QCOMPARE(lista(kapott), lista(QStringList{"NULL"} + teszt::hunNevek()));
}

// The stretches of a prefix's digraph spellings, sought on the title index
// of the engine the run uses: together they hold exactly the titles that
// begin with the prefix, and no long run of titles that do not (the "Őszi"
// titles in front of "Őszi von", the "Öreg sziget" ones in front of "Öreg
// szív").
void TstNevsor::kezdetSzakaszaiAdatbazisban()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QStringList cimek{"Őszi", "ŐSZI", "ŐsZi", "Ősz", "Őszi von", "ŐsZi von", "ŐSZI VONAT", "Ősi", "Őssz",
                      "Öreg sziget", "Öreg szív", "Öreg sZív", "ÖREG SZÍV", "Öreg szivárvány", "Öreg siv",
                      "meccs", "mecs", "Mecset", "Cseh", "CSEH", "cSeh", "Cs", "Dzsungel", "DZSUNGEL", "dZsungel",
                      "dzSungel", "Dzéta", "ggy", "Ggyógy", "gGy", "Nyúl", "nYúl", "NYÚL", "Szegény legények",
                      "SzeGény leGények", "Szegény lEgénYek", "szegény legény", "Csongor és Tünde",
                      "Gyöngyösbokréta", "GYÖNGYÖS", "gYöngyös", "Ártér", "Artúr", "", " ", "  Ősz"};
    for (int i = 0; i < 40; ++i)
        cimek << QStringLiteral("Őszi erdő %1").arg(i) << QStringLiteral("Öreg sziget %1").arg(i)
              << QStringLiteral("Gyöngyös nap %1").arg(i);
    int azon = 0;
    for (const QString& c : std::as_const(cimek))
        t.exec("INSERT INTO video (azon, video_nev) VALUES (?, ?)", {++azon, c});
    QStringList elejek{"Őszi von", "őszi v", "ŐSZI", "ŐsZi", "Őszi", "Ősz", "ősz", "Őssz", "Öreg szív", "öreg sZí",
                       "Öreg sziv", "Öreg szi", "mecs", "meccs", "Cseh", "cSeh", "CSE", "Dzsu", "dZsu", "dzSu",
                       "Dzé", "ggy", "gGy", "Nyú", "nYú", "Szegény legé", "szegény legény", "SZEGÉNY LEGÉNYEK",
                       "Csongor és T", "Gyöngyös n", "gyöngyösb", "Árt", "art", " ", "  Ő", "Ősi"};
    QStringList hosszuElejek{"Őszi von", "ŐSZI VO", "Öreg szív", "Öreg szivá", "Gyöngyösb"};
    for (const QString& e : std::as_const(hosszuElejek))
        elejek << e;
    QSqlQuery q(t.db());
    for (const QString& eleje : std::as_const(elejek)) {
        QStringList vart;
        for (const QString& c : std::as_const(cimek))
            if (hun::startsWith(c, eleje))
                vart << c;
        rendez(vart);
        QList<QStringList> talalt;
        int tobbi = 0; // titles in the stretches that do not begin with the prefix
        for (const hun::PrefixRange& r : hun::prefixRanges(eleje)) {
            q.prepare(r.upper.isEmpty() ? QStringLiteral("SELECT video_nev FROM video WHERE video_nev >= ? "
                                                         "ORDER BY video_nev")
                                        : QStringLiteral("SELECT video_nev FROM video WHERE video_nev >= ? AND "
                                                         "video_nev < ? ORDER BY video_nev"));
            q.addBindValue(r.lower);
            if (!r.upper.isEmpty())
                q.addBindValue(r.upper);
            QVERIFY2(q.exec(), qPrintable(eleje));
            QStringList l;
            while (q.next()) {
                const QString c = q.value(0).toString();
                if (hun::startsWith(c, eleje))
                    l << c;
                else
                    ++tobbi;
            }
            talalt << l;
        }
        QCOMPARE(lista(hun::mergeInOrder(talalt, int(cimek.size()))), lista(vart));
        if (hosszuElejek.contains(eleje))
            QVERIFY2(tobbi <= 2, qPrintable(QStringLiteral("%1: %2 others").arg(eleje).arg(tobbi)));
    }
}

QTEST_MAIN(TstNevsor)
#include "tst_nevsor.moc"
