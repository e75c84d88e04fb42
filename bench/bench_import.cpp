// Item import of a 100 000-line file, beside the sqlite3 command-line
// program's own .import of the same rows into a table of the same columns.
// Prints "name value unit" lines.

#include "data/Adatbazis.h"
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

#include <sys/resource.h>

namespace {

constexpr int kSorok = 100000;

// CPU seconds of this process (or of its finished children), so the figures
// mean something on a busy machine too.
double cpuMs(int kie)
{
    rusage r{};
    getrusage(kie, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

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
    kz::setProgramMappa(dir.path());

    // Kazetor: read the file, decode it, import every row. Once as the
    // program does it, once more without the title index, whose Hungarian
    // collation the command-line program's table does not have to keep.
    double kazetorMs = 0, kazetorCpu = 0, indexNelkulMs = 0, indexNelkulCpu = 0;
    for (const bool cimIndex : {true, false}) {
        QString hiba;
        const QString mappa = dir.path() + (cimIndex ? QStringLiteral("/Data") : QStringLiteral("/Data2"));
        if (!kz::data::letrehoz(mappa, QStringLiteral("x"), &hiba) || !kz::data::megnyit(mappa, &hiba)) {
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
        const QString szoveg = kz::fajlSzoveg(f.readAll());
        const kz::ImportEredmeny e = kz::TetelImport(kz::data::db()).importal(szoveg);
        (cimIndex ? kazetorMs : indexNelkulMs) = t.nsecsElapsed() / 1e6;
        (cimIndex ? kazetorCpu : indexNelkulCpu) = cpuMs(RUSAGE_SELF) - cpu0;
        kz::data::bezar();
        if (!e.ok || e.beirt != kSorok) {
            std::fprintf(stderr, "import: %d rows, %s\n", e.beirt, qPrintable(e.hiba));
            return 1;
        }
    }
    kiir("import_100k_kazetor", kazetorMs, "ms");
    kiir("import_100k_kazetor_cpu", kazetorCpu, "ms");
    kiir("import_100k_kazetor_rate", kSorok / (kazetorMs / 1000.0), "rows/s");
    kiir("import_100k_kazetor_no_title_index", indexNelkulMs, "ms");
    kiir("import_100k_kazetor_no_title_index_cpu", indexNelkulCpu, "ms");

    // sqlite3's own import into a table of the same seven columns.
    const QString cliDb = dir.path() + QStringLiteral("/cli.db");
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {cliDb});
    if (!p.waitForStarted()) {
        std::fprintf(stderr, "sqlite3 not found\n");
        return 0;
    }
    p.write(QStringLiteral("CREATE TABLE video (azon INTEGER, tipus INTEGER, arkat INTEGER, video_nev TEXT,"
                           " szoveg TEXT, mufaj INTEGER, beszar REAL);\n"
                           ".mode csv\n.separator ;\n.import --skip 1 %1 video\n.quit\n")
                .arg(fajl)
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double cliMs = t.nsecsElapsed() / 1e6;
    const double cliCpu = cpuMs(RUSAGE_CHILDREN);
    QProcess c;
    c.start(QStringLiteral("sqlite3"), {cliDb, QStringLiteral("SELECT COUNT(*) FROM video;")});
    c.waitForFinished(-1);
    if (c.readAllStandardOutput().trimmed().toInt() != kSorok) {
        std::fprintf(stderr, "sqlite3 import: %s\n", p.readAllStandardError().constData());
        return 1;
    }
    kiir("import_100k_sqlite3_cli", cliMs, "ms");
    kiir("import_100k_sqlite3_cli_cpu", cliCpu, "ms");
    // Wall time follows the machine's load and its disk; CPU time is the
    // steadier comparison on a busy machine.
    kiir("import_100k_kazetor_per_cli", kazetorMs / cliMs, "x");
    kiir("import_100k_kazetor_per_cli_cpu", kazetorCpu / cliCpu, "x");
    kiir("import_100k_kazetor_no_title_index_per_cli_cpu", indexNelkulCpu / cliCpu, "x");
    return 0;
}
