// What the engine layer promises on whichever engine the run uses: keys
// handed out as the embedded engine does, one writer at a time with a
// Hungarian message when the wait is too long, a backup that restores into
// an empty database with the same rows, a check of the indexes, and a
// database made, found and discarded whole.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Archivum.h"
#include "data/Engine.h"
#include "data/PgEngine.h"
#include "data/Szamlalo.h"
#include "data/TomegesOlvasas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

using namespace kz;
using namespace kz::data;

namespace {

// Every table's rows as text, in key order: two databases with the same
// rows give the same text.
QString tartalom(const QSqlDatabase& d)
{
    QString out;
    for (const Table& t : schema()) {
        QSqlQuery q(d);
        QStringList mezok;
        for (const Field& f : t.fields)
            mezok << f.name;
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(mezok.join(QStringLiteral(", ")), t.name, t.key.join(QStringLiteral(", ")))))
            return q.lastError().text();
        out += t.name + QLatin1Char('\n');
        while (q.next()) {
            QStringList sor;
            for (int i = 0; i < mezok.size(); ++i) {
                const QVariant v = q.value(i);
                const FieldType ft = t.fields.at(i).type;
                sor << (v.isNull()                  ? QStringLiteral("∅")
                        : ft == FieldType::Date     ? v.toDate().toString(Qt::ISODate)
                        : ft == FieldType::Time     ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                        : ft == FieldType::Number   ? QString::number(v.toDouble())
                                                    : v.toString());
            }
            out += sor.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

// A second connection to the test shop, for a bulk read of its own;
// closed with the object.
struct TomegesKapcsolat {
    TomegesKapcsolat() { ok = masodikKapcsolat(kNev, &hiba); }
    ~TomegesKapcsolat() { bezar(kNev); }
    QSqlDatabase db() const { return QSqlDatabase::database(kNev, false); }

    inline static const QString kNev = QStringLiteral("tomeges");
    bool ok = false;
    QString hiba;
};

} // namespace

class TstMotor : public QObject {
    Q_OBJECT
private slots:
    void keysFollowTheLargestStored();
    void secondWriterWaitsThenGetsAMessage();
    void archiveRestoresIntoAnEmptyDatabase();
    void integrityCheckRuns();
    void aDatabaseIsFoundAndDiscardedWhole();
    void bulkReadGivesTheQuerysValues();
    void bulkReadLeavesOtherStatementsToTheQuery_data();
    void bulkReadLeavesOtherStatementsToTheQuery();
    void bulkReadReportsARowStreamBrokenOff();
};

void TstMotor::keysFollowTheLargestStored()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QSqlQuery q(t.db());
    QVariant kulcs;
    QVERIFY2(beszur(q, "mufaj", {"mufaj_nev"}, {"Dráma"}, &kulcs), qPrintable(q.lastError().text()));
    QCOMPARE(kulcs.toInt(), 1);
    // A row stored with its own key moves the numbering past it.
    t.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (40, 'Vígjáték')");
    QVERIFY(beszur(q, "mufaj", {"mufaj_nev"}, {"Krimi"}, &kulcs));
    QCOMPARE(kulcs.toInt(), 41);
    // A deleted row's key is not given again.
    t.exec("DELETE FROM mufaj WHERE mufaj = 41");
    QVERIFY(beszur(q, "mufaj", {}, {}, &kulcs));
    QCOMPARE(kulcs.toInt(), 42);
    qint64 utolso = 0;
    QVERIFY(Engine::of(t.db()).lastSequence(t.db(), *table("mufaj"), &utolso, nullptr));
    QCOMPARE(utolso, 42);
}

void TstMotor::secondWriterWaitsThenGetsAMessage()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QString hiba;
    QVERIFY2(megnyit(t.kapcsolat(), &hiba, "masodik"), qPrintable(hiba));
    {
        QSqlDatabase masik = QSqlDatabase::database("masodik", false);
        Tranzakcio elso(masik);
        QVERIFY2(elso.ok(), qPrintable(elso.hiba()));
        // Readers are not held up by the writer.
        QCOMPARE(t.ertek("SELECT COUNT(*) FROM felhasznalo").toInt(), 1);
        QElapsedTimer ido;
        ido.start();
        Tranzakcio masodik(t.db());
        QVERIFY(!masodik.ok());
        QVERIFY(ido.elapsed() >= kIrasVarakozasMs - 500);
        QVERIFY2(masodik.hiba().startsWith("Egy másik pult éppen ír az adatbázisba"), qPrintable(masodik.hiba()));
        QVERIFY(elso.commit());
    }
    bezar("masodik");
    Tranzakcio harmadik(t.db());
    QVERIFY2(harmadik.ok(), qPrintable(harmadik.hiba()));
}

void TstMotor::archiveRestoresIntoAnEmptyDatabase()
{
    if (!teszt::pgTeszt())
        QSKIP("az SQLite archívum visszaállítását a karbantartó eszköz tesztjei fedik");
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    teszt::video(t, 1, "Égig érő fű");
    teszt::ugyfel(t, 5, "Őri Ödön");
    t.exec("UPDATE video SET dat_kiadva = '2026-12-01', ido_kiadva = '10:15:00', ar = 450.5 WHERE azon = 1");
    const QString eredeti = tartalom(t.db());

    QTemporaryDir ide;
    const QString zip = ide.filePath("archiv.zip");
    const Archivalas a = adatbazisArchival(zip);
    QCOMPARE(int(a.eredmeny), int(ArchivEredmeny::Kesz));
    QFile dump(ide.filePath("kazetor.pgdump"));
    QVERIFY(dump.open(QIODevice::WriteOnly));
    QCOMPARE(int(zipTagKibont(zip, "kazetor.pgdump", &dump, nullptr)), int(KibontEredmeny::Kesz));
    dump.close();

    Kapcsolat uj = teszt::pgKapcsolat(ide.path());
    const auto& pg = static_cast<const PgEngine&>(Engine::of(Motor::PostgreSQL));
    QString hiba;
    QVERIFY2(pg.createEmpty(uj, "ures", &hiba), qPrintable(hiba));
    bezar("ures");
    QVERIFY2(pg.restore(uj, dump.fileName(), &hiba), qPrintable(hiba));
    QVERIFY2(megnyit(uj, &hiba, "visszaallitott"), qPrintable(hiba));
    QCOMPARE(tartalom(QSqlDatabase::database("visszaallitott", false)), eredeti);
    // The restored database hands out the next keys.
    QSqlQuery q(QSqlDatabase::database("visszaallitott", false));
    QVariant kulcs;
    QVERIFY(beszur(q, "tipus", {"tipus_nev"}, {"BD"}, &kulcs));
    QCOMPARE(kulcs.toInt(), 3);
    q = QSqlQuery();
    bezar("visszaallitott");
    teszt::pgEldob(uj);
}

void TstMotor::integrityCheckRuns()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::video(t, 1, "Alma");
    QStringList gondok{"előző"};
    QString hiba;
    QVERIFY2(Engine::of(t.db()).checkIntegrity(t.db(), &gondok, &hiba), qPrintable(hiba));
    QCOMPARE(gondok, QStringList());
    QVERIFY(Engine::of(t.db()).indexNames(t.db(), "video").contains("idx_video_ugyfel"));
}

void TstMotor::aDatabaseIsFoundAndDiscardedWhole()
{
    QTemporaryDir tmp;
    const Kapcsolat k = teszt::pgTeszt() ? teszt::pgKapcsolat(tmp.path()) : Kapcsolat::sqlite(tmp.filePath("Data"));
    const auto eldob = qScopeGuard([&] {
        if (teszt::pgTeszt())
            teszt::pgEldob(k);
    });
    const Engine& e = Engine::of(k);
    QVERIFY(!e.exists(k));
    // Only a data folder without its file leads to the first start; a
    // server is not even asked.
    QCOMPARE(e.folderWithoutDatabase(k), e.inFolder());
    QString hiba;
    QVERIFY2(letrehoz(k, "jelszo", &hiba), qPrintable(hiba));
    QVERIFY(e.exists(k));
    QVERIFY(!e.folderWithoutDatabase(k));
    // What SQLite keeps beside its file (a write broken off leaves them) goes
    // with it.
    if (e.inFolder())
        for (const char* vege : {"-journal", "-wal", "-shm"}) {
            QFile mellek(adatbazisFajl(k.mappa) + vege);
            QVERIFY(mellek.open(QIODevice::WriteOnly));
            mellek.write("x");
        }
    e.discard(k);
    QVERIFY(!e.exists(k));
    for (const QString& f : e.files(k))
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    if (e.inFolder())
        QCOMPARE(QDir(k.mappa).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TstMotor::bulkReadGivesTheQuerysValues()
{
    // The bulk read hands over each value as the driver's query does: the
    // same type, nullness and value, with the row stream's escapes undone.
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const TomegesKapcsolat k;
    QVERIFY2(k.ok, qPrintable(k.hiba));
    const QSqlDatabase d = k.db();
    const QString sql = teszt::pgTeszt()
        ? QStringLiteral(
              "SELECT * FROM (VALUES "
              "(true, 1::int2, -7, -9000000000::int8, -12.50::numeric, 1.5::float4, 0.1::float8, '2024-02-29'::date, "
              " '09:05:00.25'::time, 'ab'::char(4), 'név'::name, E'tab\\there\\\\N', 'ő/ű \"q\"'::varchar), "
              "(false, NULL, '2147483647', '9000000000', 'NaN', '-Infinity', 'Infinity', NULL, '23:59:59', NULL, NULL, "
              " E'\\\\N', ''), "
              "(NULL, '-32768', NULL, NULL, NULL, NULL, '-1e-300', '1900-01-01', NULL, 'x', 'y', "
              " E'két\\nsor\\r\\nvége\\\\', NULL), "
              "(NULL, NULL, '0', '0', '0.1', '0', '1e300', NULL, '00:00:00', '', '', E'\\b\\f\\x0b\\x01', NULL)"
              ") AS v ORDER BY 3 NULLS LAST")
        // Every storage class, and a column whose rows differ in it.
        : QStringLiteral("SELECT * FROM (VALUES "
                         "(1, -9000000000, 0.1, 'ő/ű \"q\"', NULL, x'00ff', '', 5), "
                         "(2, 9223372036854775807, -1e-300, 'két\nsor' || char(0) || 'vége', 'x', x'', ' ', 'öt'), "
                         "(3, 0, 1e300, 'tab\there\\N', NULL, NULL, 'y', 5.5), "
                         "(4, -1, 0.0, '東京', 'z', x'41', NULL, NULL)) ORDER BY 1");
    std::vector<std::vector<QVariant>> vart;
    {
        QSqlQuery q(d);
        q.setForwardOnly(true);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            vart.emplace_back();
            for (int c = 0; c < q.record().count(); ++c)
                vart.back().push_back(q.value(c));
        }
    }
    QCOMPARE(vart.size(), size_t(4));
    const std::unique_ptr<BulkReader> r = Engine::of(d).bulkReader(d, sql);
    QVERIFY(r);
    QCOMPARE(r->oszlopok(), teszt::pgTeszt() ? 13 : 8);
    for (const std::vector<QVariant>& sor : vart) {
        QVERIFY(r->kovetkezo());
        for (int c = 0; c < r->oszlopok(); ++c) {
            const QVariant v = r->ertek(c);
            const QByteArray hol = QByteArray::number(&sor - vart.data()) + "/" + QByteArray::number(c);
            QVERIFY2(v.metaType() == sor[c].metaType(), hol + ": " + v.metaType().name());
            QVERIFY2(v.isNull() == sor[c].isNull(), hol);
            if (v.typeId() == QMetaType::Double && std::isnan(v.toDouble()))
                QVERIFY2(std::isnan(sor[c].toDouble()), hol);
            else
                QVERIFY2(v == sor[c], hol + ": " + v.toString().toUtf8() + " / " + sor[c].toString().toUtf8());
        }
    }
    QVERIFY(!r->kovetkezo());
    QCOMPARE(r->hiba(), QString());
    QVERIFY(!r->kovetkezo());
}

void TstMotor::bulkReadLeavesOtherStatementsToTheQuery_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("tranzakcioban");
    if (teszt::pgTeszt()) {
        QTest::newRow("bound value") << "SELECT $1::int AS a" << false;
        QTest::newRow("a type read otherwise") << "SELECT now() AS most, 1 AS a" << false;
        QTest::newRow("in a transaction") << "SELECT 1 AS a" << true;
    } else {
        QTest::newRow("bound value") << "SELECT ? AS a" << false;
        QTest::newRow("a write") << "DELETE FROM video" << true;
        QTest::newRow("a write that returns rows") << "DELETE FROM video RETURNING video" << false;
    }
    QTest::newRow("no such table") << "SELECT a FROM nincs_ilyen" << false;
    QTest::newRow("two statements") << "SELECT 1; SELECT 2" << false;
}

void TstMotor::bulkReadLeavesOtherStatementsToTheQuery()
{
    // No bulk read where its values or its run could differ from the
    // query's, and none that writes; the connection goes on as before, its
    // transaction intact, nothing changed.
    QFETCH(QString, sql);
    QFETCH(bool, tranzakcioban);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::video(t, 1);
    const TomegesKapcsolat k;
    QVERIFY2(k.ok, qPrintable(k.hiba));
    QSqlDatabase d = k.db();
    QSqlQuery q(d);
    if (tranzakcioban)
        QVERIFY(q.exec("BEGIN"));
    QVERIFY(!Engine::of(d).bulkReader(d, sql));
    QVERIFY2(q.exec("SELECT COUNT(*) FROM video") && q.next(), qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toInt(), 1);
    if (tranzakcioban)
        QVERIFY2(q.exec("COMMIT"), qPrintable(q.lastError().text()));
}

void TstMotor::bulkReadReportsARowStreamBrokenOff()
{
    // A statement that fails after its first rows ends the read with the
    // server's words, never as a shorter but complete-looking result.
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const TomegesKapcsolat k;
    QVERIFY2(k.ok, qPrintable(k.hiba));
    const QSqlDatabase d = k.db();
    const std::unique_ptr<BulkReader> r = Engine::of(d).bulkReader(
        d, teszt::pgTeszt() ? QStringLiteral("SELECT 10 / (5000 - i) AS h FROM generate_series(1, 10000) AS i")
                            // abs() of the smallest integer overflows.
                            : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 10000) "
                                             "SELECT CASE WHEN i < 5000 THEN i ELSE abs(-9223372036854775807 - 1) END FROM s"));
    QVERIFY(r);
    int sorok = 0;
    while (r->kovetkezo())
        ++sorok;
    QVERIFY(sorok < 5000);
    QVERIFY(!r->hiba().isEmpty());
}

QTEST_MAIN(TstMotor)
#include "tst_motor.moc"
