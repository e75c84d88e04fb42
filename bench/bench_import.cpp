// Item import of a 100 000-line file on each engine (argument: sqlite, pg or
// mind), beside the engine's own bulk load of the same rows into a table of
// the same columns: the sqlite3 command-line program's .import, PostgreSQL's
// COPY (through psql's \copy). Prints "name value unit" lines, the engine at
// the end of each name.
#include "BenchMotor.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Jelszo.h"
#include "seged/Seged.h"
#include "tools/SQL.h"
#include "tools/TetelImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>


namespace {

constexpr int kSorok = 100000;

using kz::bench::cpuMs;

void kiir(const char* nev, double ertek, const char* egyseg)
{
    std::printf("%s %.3f %s\n", nev, ertek, egyseg);
    std::fflush(stdout);
}

QByteArray fajlTartalom()
{
    QByteArray b = "kód;tipus;arkat;cím;szöveg;mufaj;beszar\r\n";
    b.reserve(kSorok * 64);
    for (int i = 1; i <= kSorok; ++i)
        b += QStringLiteral("%1;%2;%3;Film címe %1 – árvíztűrő;leírás %1;%4;%5,50\r\n")
                 .arg(i)
                 .arg(1 + i % 2)
                 .arg(1 + i % 4)
                 .arg(1 + i % 12)
                 .arg(1000 + i % 3000)
                 .toUtf8();
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    kz::data::jelszo::useMinimalCost(true);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString fajl = dir.path() + QStringLiteral("/tetelek.csv");
    {
        QFile f(fajl);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(fajlTartalom());
    }
    kz::seged::setProgramMappa(dir.path());
    const kz::bench::Motorok motorok(argc, argv);
    for (const kz::data::Kapcsolat& alap : motorok.kapcsolatok(dir.path() + QStringLiteral("/Data"))) {
        const QString motor = kz::bench::Motorok::nev(alap);
        auto sor = [&motor](const char* nev, double ertek, const char* egyseg) {
            kiir(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(nev), motor)), ertek, egyseg);
        };

        // Kazetor: read the file, decode it, import every row. Once as the
        // program does it, once more without the title index, whose Hungarian
        // collation the engine's own load into a plain table does not keep.
        // A first import into a database of its own goes before them: it
        // pays what a fresh process pays once (the heap's first pages, the
        // libraries' lazy set-up, the collator's data), which the program
        // pays at its start, not per import.
        double kazetorMs = 0, kazetorCpu = 0, indexNelkulMs = 0, indexNelkulCpu = 0, hidegMs = 0, hidegCpu = 0;
        kz::data::Kapcsolat utolso;
        enum Futas { Hideg, CimIndexszel, IndexNelkul };
        for (const Futas futas : {Hideg, CimIndexszel, IndexNelkul}) {
            const bool cimIndex = futas != IndexNelkul;
            const QString utotag = futas == Hideg ? QStringLiteral("0") : cimIndex ? QString() : QStringLiteral("2");
            QString hiba;
            kz::data::Kapcsolat k = alap;
            k.mappa += utotag;
            if (k.pg() && !utotag.isEmpty())
                k.adatbazis += QLatin1Char('_') + utotag;
            if (!kz::data::letrehoz(k, QStringLiteral("x"), &hiba) || !kz::data::megnyit(k, &hiba)) {
                std::fprintf(stderr, "%s\n", qPrintable(hiba));
                return 1;
            }
            if (!cimIndex)
                QSqlQuery(kz::data::db()).exec(QStringLiteral("DROP INDEX idx_video_nev"));
            QElapsedTimer t;
            t.start();
            const double cpu0 = cpuMs(RUSAGE_SELF);
            QFile f(fajl);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            const QString szoveg = kz::tools::fajlSzoveg(f.readAll());
            const kz::tools::ImportEredmeny e = kz::tools::TetelImport(kz::data::db()).importal(szoveg);
            const double ms = t.nsecsElapsed() / 1e6, cpu = cpuMs(RUSAGE_SELF) - cpu0;
            (futas == Hideg ? hidegMs : cimIndex ? kazetorMs : indexNelkulMs) = ms;
            (futas == Hideg ? hidegCpu : cimIndex ? kazetorCpu : indexNelkulCpu) = cpu;
            kz::data::bezar();
            if (!e.ok || e.beirt != kSorok) {
                std::fprintf(stderr, "import: %d rows, %s\n", e.beirt, qPrintable(e.hiba));
                return 1;
            }
            if (cimIndex && k.pg())
                kz::data::Engine::of(kz::data::Motor::PostgreSQL).discard(k);
            if (futas == IndexNelkul)
                utolso = k;
        }
        sor("import_100k_kazetor_first_in_process", hidegMs, "ms");
        sor("import_100k_kazetor_first_in_process_cpu", hidegCpu, "ms");
        sor("import_100k_kazetor", kazetorMs, "ms");
        sor("import_100k_kazetor_cpu", kazetorCpu, "ms");
        sor("import_100k_kazetor_rate", kSorok / (kazetorMs / 1000.0), "rows/s");
        sor("import_100k_kazetor_no_title_index", indexNelkulMs, "ms");
        sor("import_100k_kazetor_no_title_index_cpu", indexNelkulCpu, "ms");

        // The engine's own load into a table of the same seven columns.
        QProcess p;
        QElapsedTimer t;
        QString hiba;
        double sajatMs = 0;
        if (alap.pg()) {
            // psql's \copy: COPY FROM STDIN, the server's fastest load. Into
            // a plain table of the seven columns, and into the shop's own
            // item table with its indexes and key trigger (from the same rows
            // with a decimal point, which COPY wants).
            auto masol = [&](const kz::data::Kapcsolat& k, const QString& elotte, const QString& tabla,
                             const QString& forras) -> double {
                const QStringList alapArgs{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), k.kiszolgalo,
                                           QStringLiteral("-U"), k.felhasznalo, QStringLiteral("-d"), k.adatbazis};
                if (!elotte.isEmpty() && QProcess::execute(QStringLiteral("psql"), alapArgs + QStringList{QStringLiteral("-c"), elotte}) != 0)
                    return -1;
                QProcess m;
                QElapsedTimer ido;
                ido.start();
                m.start(QStringLiteral("psql"),
                        alapArgs + QStringList{QStringLiteral("-c"),
                                               QStringLiteral("\\copy %1 FROM '%2' WITH (FORMAT csv, DELIMITER ';', HEADER true)")
                                                   .arg(tabla, forras)});
                m.waitForFinished(-1);
                const double eltelt = ido.nsecsElapsed() / 1e6;
                QProcess c;
                c.start(QStringLiteral("psql"), alapArgs + QStringList{QStringLiteral("-t"), QStringLiteral("-c"),
                                                                       QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla.section(QLatin1Char(' '), 0, 0))});
                c.waitForFinished(-1);
                if (c.readAllStandardOutput().trimmed().toInt() != kSorok) {
                    std::fprintf(stderr, "COPY: %s\n", m.readAllStandardError().constData());
                    return -1;
                }
                return eltelt;
            };
            const double sima = masol(utolso, QStringLiteral("CREATE TABLE video_copy (azon integer, tipus integer, arkat integer, "
                                                             "video_nev text, szoveg text, mufaj integer, beszar text)"),
                                      QStringLiteral("video_copy"), fajl);
            kz::data::Engine::of(kz::data::Motor::PostgreSQL).discard(utolso);
            const QString pontos = dir.path() + QStringLiteral("/tetelek_pont.csv");
            {
                QFile f(pontos);
                if (!f.open(QIODevice::WriteOnly))
                    return 1;
                f.write(fajlTartalom().replace(",50\r\n", ".50\r\n"));
            }
            kz::data::Kapcsolat bolt = alap;
            bolt.mappa += QStringLiteral("3");
            bolt.adatbazis += QStringLiteral("_3");
            if (!kz::data::letrehoz(bolt, QStringLiteral("x"), &hiba)) {
                std::fprintf(stderr, "%s\n", qPrintable(hiba));
                return 1;
            }
            const double boltba = masol(bolt, {}, QStringLiteral("video (azon, tipus, arkat, video_nev, szoveg, mufaj, beszar)"), pontos);
            kz::data::Engine::of(kz::data::Motor::PostgreSQL).discard(bolt);
            if (sima < 0 || boltba < 0)
                return 1;
            sor("import_100k_copy_plain_table", sima, "ms");
            sor("import_100k_copy_item_table", boltba, "ms");
            // The server does the work, in another process: wall time only.
            sor("import_100k_kazetor_per_copy_plain_table", kazetorMs / sima, "x");
            sor("import_100k_kazetor_per_copy_item_table", kazetorMs / boltba, "x");
            sor("import_100k_kazetor_no_title_index_per_copy_plain_table", indexNelkulMs / sima, "x");
            continue;
        }
        const QString cliDb = dir.path() + QStringLiteral("/cli.db");
        const double gyerekCpu0 = cpuMs(RUSAGE_CHILDREN);
        t.start();
        p.start(QStringLiteral("sqlite3"), {cliDb});
        if (!p.waitForStarted()) {
            std::fprintf(stderr, "sqlite3 not found\n");
            continue;
        }
        p.write(QStringLiteral("CREATE TABLE video (azon INTEGER, tipus INTEGER, arkat INTEGER, video_nev TEXT,"
                               " szoveg TEXT, mufaj INTEGER, beszar REAL);\n"
                               ".mode csv\n.separator ;\n.import --skip 1 %1 video\n.quit\n")
                    .arg(fajl)
                    .toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const double cliMs = t.nsecsElapsed() / 1e6;
        const double cliCpu = cpuMs(RUSAGE_CHILDREN) - gyerekCpu0;
        QProcess c;
        c.start(QStringLiteral("sqlite3"), {cliDb, QStringLiteral("SELECT COUNT(*) FROM video;")});
        c.waitForFinished(-1);
        if (c.readAllStandardOutput().trimmed().toInt() != kSorok) {
            std::fprintf(stderr, "sqlite3 import: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        sor("import_100k_sqlite3_cli", cliMs, "ms");
        sor("import_100k_sqlite3_cli_cpu", cliCpu, "ms");
        // The same load followed by an index on the title, as the program
        // builds its own after the rows: the work of the index's pages,
        // without the Hungarian order, which the command-line program lacks
        // (it orders by bytes).
        const QString cliIndexDb = dir.path() + QStringLiteral("/cli_index.db");
        const double gyerekCpu1 = cpuMs(RUSAGE_CHILDREN);
        QProcess pi;
        pi.start(QStringLiteral("sqlite3"), {cliIndexDb});
        pi.waitForStarted();
        pi.write(QStringLiteral("PRAGMA journal_mode=WAL;\nBEGIN;\n"
                                "CREATE TABLE video (azon INTEGER, tipus INTEGER, arkat INTEGER, video_nev TEXT,"
                                " szoveg TEXT, mufaj INTEGER, beszar REAL);\n"
                                ".mode csv\n.separator ;\n.import --skip 1 %1 video\n"
                                "CREATE INDEX idx_video_nev ON video (video_nev);\nCOMMIT;\n.quit\n")
                     .arg(fajl)
                     .toUtf8());
        pi.closeWriteChannel();
        pi.waitForFinished(-1);
        const double cliIndexCpu = cpuMs(RUSAGE_CHILDREN) - gyerekCpu1;
        if (pi.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 import with index: %s\n", pi.readAllStandardError().constData());
            return 1;
        }
        sor("import_100k_sqlite3_cli_title_index_cpu", cliIndexCpu, "ms");
        // Wall time follows the machine's load and its disk; CPU time is the
        // steadier comparison on a busy machine.
        sor("import_100k_kazetor_per_cli", kazetorMs / cliMs, "x");
        sor("import_100k_kazetor_per_cli_cpu", kazetorCpu / cliCpu, "x");
        sor("import_100k_kazetor_no_title_index_per_cli_cpu", indexNelkulCpu / cliCpu, "x");
        sor("import_100k_kazetor_per_cli_title_index_cpu", kazetorCpu / cliIndexCpu, "x");
    }
    return 0;
}
