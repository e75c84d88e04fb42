// How fast names sort in the Hungarian name order: 100 000 register titles
// sorted in memory with hun::compare, and the same titles put into a table
// whose name column is indexed with the collation HU (the index build is one
// sort by the collation) and read back in name order.
#include "data/HunRend.h"
#include "data/HunSqlite.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace kz::data;

namespace {

const char* const kElso[] = {"Az utolsó", "A nagy", "Egy kis", "Az éjféli", "A kék", "Öreg", "Az ezüst",
                             "A bátor", "Csendes", "Vad", "Titkos", "Elveszett", "A sötét", "Ünnepi",
                             "Őszi", "Tavaszi", "A fehér", "Forró", "Hideg", "Álmos", "Gyöngyös", "Szép",
                             "Zsivány", "Lyukas", "Nyári", "Dzsungel", "Tyúk", "Ccs"};
const char* const kMasodik[] = {"vonat", "folyó", "város", "szív", "éjszaka", "kalandor", "nyomozó", "hegy",
                                "tenger", "erdő", "király", "ház", "út", "csillag", "tánc", "dal",
                                "sziget", "kert", "hajó", "nyár", "meccs", "asszony", "ösvény", "űr"};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QRandomGenerator r(7);
    QStringList nevek;
    nevek.reserve(n);
    for (int i = 0; i < n; ++i)
        nevek << QStringLiteral("%1 %2 %3")
                     .arg(QString::fromUtf8(kElso[r.bounded(int(std::size(kElso)))]),
                          QString::fromUtf8(kMasodik[r.bounded(int(std::size(kMasodik)))]))
                     .arg(r.bounded(100000));

    QStringList rendezett = nevek;
    QElapsedTimer t;
    t.start();
    std::sort(rendezett.begin(), rendezett.end(), [](const QString& a, const QString& b) { return hun::compare(a, b) < 0; });
    std::printf("name_sort_memory_%d %.1f ms\n", n, ms(t));

    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    hun::sqliteRegister(db);
    sqlite3_exec(db, "CREATE TABLE t (nev VARCHAR(60) COLLATE HU)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (nev) VALUES (?)", -1, &st, nullptr);
    for (const QString& s : std::as_const(nevek)) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.restart();
    sqlite3_exec(db, "CREATE INDEX t_nev ON t (nev)", nullptr, nullptr, nullptr);
    std::printf("name_index_build_%d %.1f ms\n", n, ms(t));
    t.restart();
    sqlite3_exec(db, "REINDEX HU", nullptr, nullptr, nullptr);
    std::printf("name_reindex_%d %.1f ms\n", n, ms(t));
    sqlite3_close(db);
    return 0;
}
