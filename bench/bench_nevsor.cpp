// How fast names sort in the Hungarian name order: 100 000 register titles
// sorted in memory with hun::compare, and the same titles put into a table
// whose name column is indexed in the name order (the index build is one
// sort by the collation). Beside each figure its baseline in the same run:
// the plain sort by code units in memory, and the index built in the
// engine's byte order ("C", SQLite's BINARY). Arguments: the engines
// (sqlite, pg or mind, as the other timing programs take them) and the
// number of names.
#include "BenchMotor.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/HunRend.h"
#include "data/HunSqlite.h"
#include "data/Jelszo.h"
#include "data/PgEngine.h"
#include "seged/Seged.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace kz;
using namespace kz::data;

namespace {

// The first words mix leading articles, accented initials and Hungarian multi-letter consonants
// such as Gy, Zs and Dzs, cases a comparison by code units does not order the Hungarian way.
const char* const kElso[] = {"Az utolsó", "A nagy", "Egy kis", "Az éjféli", "A kék", "Öreg", "Az ezüst",
                             "A bátor", "Csendes", "Vad", "Titkos", "Elveszett", "A sötét", "Ünnepi",
                             "Őszi", "Tavaszi", "A fehér", "Forró", "Hideg", "Álmos", "Gyöngyös", "Szép",
                             "Zsivány", "Lyukas", "Nyári", "Dzsungel", "Tyúk", "Ccs"};
// 28 first words and 24 second ones give 672 pairs, so among 100 000 names about 149 share each
// pair and a comparison between them is settled only by the number at the end.
const char* const kMasodik[] = {"vonat", "folyó", "város", "szív", "éjszaka", "kalandor", "nyomozó", "hegy",
                                "tenger", "erdő", "király", "ház", "út", "csillag", "tánc", "dal",
                                "sziget", "kert", "hajó", "nyár", "meccs", "asszony", "ösvény", "űr"};

// Taken from nanoseconds to keep the fraction: 1 234 567 ns gives 1.234567, where elapsed() would
// give a whole 1.
double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Both columns hold the same text and the database is in memory, so the two index builds differ in
// the collation and not in data or disk work.
void sqliteMeres(const QStringList& nevek)
{
    const int n = int(nevek.size());
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // A collation belongs to the connection and is not stored in the database, so it has to be
    // registered before an index on the HU column is built.
    hun::sqliteRegister(db);
    sqlite3_exec(db, "CREATE TABLE t (nev VARCHAR(60) COLLATE HU, b VARCHAR(60))", nullptr, nullptr, nullptr);
    // One transaction for the whole load; otherwise each INSERT would commit on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (nev, b) VALUES (?, ?)", -1, &st, nullptr);
    for (const QString& s : std::as_const(nevek)) {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy: bindings outlive sqlite3_reset, while b
        // is freed at the end of each pass.
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "CREATE INDEX t_nev ON t (nev)", nullptr, nullptr, nullptr);
    std::printf("name_index_build_%d_sqlite %.1f ms\n", n, ms(t));
    t.restart();
    sqlite3_exec(db, "CREATE INDEX t_b ON t (b)", nullptr, nullptr, nullptr);
    std::printf("sql_index_build_binary_%d_sqlite %.1f ms\n", n, ms(t));
    t.restart();
    // Rebuilds the indexes that use the HU collation, here t_nev alone; t_b is in byte order and
    // stays as it is.
    sqlite3_exec(db, "REINDEX HU", nullptr, nullptr, nullptr);
    std::printf("name_reindex_%d_sqlite %.1f ms\n", n, ms(t));
    sqlite3_close(db);
}

void pgMeres(const data::Kapcsolat& k, const QStringList& nevek)
{
    const int n = int(nevek.size());
    QString hiba;
    if (!data::letrehoz(k, QStringLiteral("x"), &hiba) || !data::megnyit(k, &hiba)) {
        std::fprintf(stderr, "%s\n", qPrintable(hiba));
        return;
    }
    {
        // The inner block destroys the query before bezar() closes the connection it runs on.
        QSqlQuery q(data::db());
        // The program's name column and its twin in byte order, loaded at once.
        bool ok = q.exec(QStringLiteral("CREATE TABLE t (nev VARCHAR(60) COLLATE \"%1\", b VARCHAR(60) COLLATE \"C\")")
                             .arg(QLatin1String(data::PgEngine::kNameCollation)))
                  && q.prepare(QStringLiteral("INSERT INTO t (nev, b) SELECT x, x FROM unnest(string_to_array(?, E'\\n')) AS x"));
        if (ok) {
            // All names travel as one parameter and the server splits them at the line feeds,
            // which no generated name contains: "Vad dal 5\nA kék ház 7" becomes two rows.
            q.addBindValue(nevek.join(QLatin1Char('\n')));
            ok = q.exec();
        }
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        } else {
            // Run before the clock starts, so that the first index build does not also pay for the
            // first visit to freshly written rows. VACUUM cannot run inside a transaction, so none
            // may be open here.
            q.exec(QStringLiteral("VACUUM ANALYZE t"));
            QElapsedTimer t;
            t.start();
            q.exec(QStringLiteral("CREATE INDEX t_nev ON t (nev)"));
            std::printf("name_index_build_%d_pg %.1f ms\n", n, ms(t));
            t.restart();
            q.exec(QStringLiteral("CREATE INDEX t_b ON t (b)"));
            std::printf("sql_index_build_binary_%d_pg %.1f ms\n", n, ms(t));
            t.restart();
            q.exec(QStringLiteral("REINDEX INDEX t_nev"));
            std::printf("name_reindex_%d_pg %.1f ms\n", n, ms(t));
        }
    }
    // Closed first, as PostgreSQL refuses to drop a database that still has a session.
    data::bezar();
    data::Engine::of(data::Motor::PostgreSQL).discard(k);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    data::jelszo::useMinimalCost(true);
    // The count is the second argument, so an engine must precede it, as in "pg 50000"; text that
    // is not a number gives 0 names.
    const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    const bench::Motorok motorok(argc, argv);
    // A fixed seed yields the same names in every run, which keeps figures comparable.
    QRandomGenerator r(7);
    QStringList nevek;
    nevek.reserve(n);
    for (int i = 0; i < n; ++i)
        nevek << QStringLiteral("%1 %2 %3")
                     .arg(QString::fromUtf8(kElso[r.bounded(int(std::size(kElso)))]),
                          QString::fromUtf8(kMasodik[r.bounded(int(std::size(kMasodik)))]))
                     .arg(r.bounded(100000));

    // Sorting a copy leaves nevek in its generated order for the tables filled later.
    QStringList rendezett = nevek;
    QElapsedTimer t;
    t.start();
    std::sort(rendezett.begin(), rendezett.end(), [](const QString& a, const QString& b) { return hun::compare(a, b) < 0; });
    std::printf("name_sort_memory_%d %.1f ms\n", n, ms(t));
    // Back to the unsorted names, since the previous result would hand this sort nearly ordered
    // input.
    rendezett = nevek;
    t.restart();
    std::sort(rendezett.begin(), rendezett.end());
    std::printf("plain_sort_memory_%d %.1f ms\n", n, ms(t));

    QTemporaryDir dir;
    seged::setProgramMappa(dir.path());
    for (const data::Kapcsolat& k : motorok.kapcsolatok(dir.path() + QStringLiteral("/Data"))) {
        if (k.pg())
            pgMeres(k, nevek);
        else
            sqliteMeres(nevek);
    }
    return 0;
}
