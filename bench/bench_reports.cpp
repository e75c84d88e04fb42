// Reports and export on each engine (first argument: sqlite, pg or mind;
// second: the number of items, 100 000 unless given; third: the runs of
// each figure, whose median is printed, 3 unless given): the full item list
// laid out and written to PDF, and the export dialog writing the register's
// rows, each beside the engine's own tool writing the same rows of the same
// database as CSV (the sqlite3 shell's -csv, psql's \copy). Prints "name
// value unit" lines, the engine at the end of each name. With
// KAZETOR_BENCH_KIMENET naming a folder, the last run's files are kept there;
// with KAZETOR_BENCH_CSAK_EXPORT set, only the export is timed.
#include "BenchMotor.h"

#include "csv/Hatarolt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Jelszo.h"
#include "data/TetelSor.h"
#include "reports/Nyomtato.h"
#include "reports/rptLista.h"
#include "seged/Seged.h"
#include "seged/Uzenet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Csendes final : public kz::seged::Uzenetkezelo {
public:
    bool mutat(kz::seged::UzenetTipus, const QString& szoveg, const QString&, QWidget*) override
    {
        uzenet = szoveg;
        return false;
    }
    QString uzenet;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool feltolt(int tetelek)
{
    kz::data::Tranzakcio t;
    QSqlQuery q(kz::data::db());
    if (!q.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'DVD'), (2, 'VHS'), (3, 'Blu-ray')")
        || !q.exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új'), (2, 'Régi')")
        || !q.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Dráma'), (2, 'Vígjáték')"))
        return false;
    q.prepare("INSERT INTO video (azon, tipus, arkat, mufaj, video_nev, szoveg, kint, torolve, kolcsonozve, ar, "
              "dat_besz) VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, '2023-05-01')");
    for (int i = 1; i <= tetelek; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, i % 3 + 1);
        q.bindValue(2, i % 2 + 1);
        q.bindValue(3, i % 2 + 1);
        q.bindValue(4, QStringLiteral("Árvíztűrő tükörfúrógép %1").arg(i));
        q.bindValue(5, QStringLiteral("megjegyzés %1").arg(i % 97));
        q.bindValue(6, i % 5 == 0 ? "I" : "N");
        q.bindValue(7, i % 41);
        q.bindValue(8, 450.0 + (i % 3) * 0.5);
        if (!q.exec())
            return false;
    }
    return t.commit();
}

// The engine's own tool writing the rows of `sql` as CSV into `fajl`;
// milliseconds, or -1. `cpu`, when given, gets the tool's own CPU time.
double nyersCsv(const kz::data::Kapcsolat& k, const QString& sql, const QString& fajl, double* cpu = nullptr)
{
    QProcess p;
    QString program;
    QStringList args;
    if (k.pg()) {
        program = QStringLiteral("psql");
        args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
             << QStringLiteral("-h") << k.kiszolgalo << QStringLiteral("-U") << k.felhasznalo << QStringLiteral("-d")
             << k.adatbazis << QStringLiteral("-c")
             << QStringLiteral("\\copy (%1) TO '%2' WITH (FORMAT csv, HEADER true)").arg(sql, fajl);
    } else {
        program = QStringLiteral("sqlite3");
        args << QStringLiteral("-csv") << QStringLiteral("-header") << kz::data::adatbazisFajl(k.mappa) << sql;
        p.setStandardOutputFile(fajl);
    }
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    QElapsedTimer t;
    const double gyerek0 = kz::bench::cpuMs(RUSAGE_CHILDREN);
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    if (cpu)
        *cpu = kz::bench::cpuMs(RUSAGE_CHILDREN) - gyerek0;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    kz::data::jelszo::useMinimalCost(true);
    const int tetelek = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 100000;
    const int futasok = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3;
    const QString meret = tetelek % 1000 == 0 ? QStringLiteral("%1k").arg(tetelek / 1000) : QString::number(tetelek);
    const QString kimenet = qEnvironmentVariable("KAZETOR_BENCH_KIMENET");
    const bool csakExport = !qEnvironmentVariable("KAZETOR_BENCH_CSAK_EXPORT").isEmpty();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    kz::seged::setProgramMappa(dir.path());
    Csendes csendes;
    kz::seged::setUzenetkezelo(&csendes);
    const kz::bench::Motorok motorok(argc, argv);
    for (const kz::data::Kapcsolat& k : motorok.kapcsolatok(dir.path() + QStringLiteral("/Data"))) {
        const QString motor = kz::bench::Motorok::nev(k);
        auto sor = [&](const char* nev, double ertek, const char* egyseg) {
            std::printf("%s_%s_%s %.1f %s\n", nev, qPrintable(meret), qPrintable(motor), ertek, egyseg);
            std::fflush(stdout);
        };
        QString hiba;
        if (!kz::data::letrehoz(k, QStringLiteral("jelszo"), &hiba) || !kz::data::megnyit(k, &hiba)
            || !feltolt(tetelek)) {
            std::fprintf(stderr, "set-up failed: %s\n", qPrintable(hiba));
            return 1;
        }
        auto megtart = [&](const QString& fajl) {
            if (kimenet.isEmpty())
                return;
            const QString cel = QDir(kimenet).filePath(motor + QLatin1Char('_') + QFileInfo(fajl).fileName());
            QFile::remove(cel);
            QFile::copy(fajl, cel);
        };

        // The full list: query, layout into pages, the PDF file.
        std::vector<double> lekerdezes, tordeles, pdf, lista, listaNyers;
        int oldalak = 0;
        qint64 pdfBajt = 0;
        for (int i = 0; i < (csakExport ? 0 : futasok); ++i) {
            QElapsedTimer t;
            t.start();
            kz::reports::TqrLista r;
            if (!r.megnyit(&hiba)) {
                std::fprintf(stderr, "%s\n", qPrintable(hiba));
                return 1;
            }
            lekerdezes.push_back(t.nsecsElapsed() / 1e6);
            const kz::reports::Dokumentum d = r.tordel();
            tordeles.push_back(t.nsecsElapsed() / 1e6 - lekerdezes.back());
            oldalak = int(d.oldalak.size());
            const QString fajl = dir.filePath(QStringLiteral("lista.pdf"));
            QElapsedTimer p;
            p.start();
            if (!kz::reports::pdfbe(d, fajl, &hiba)) {
                std::fprintf(stderr, "pdf: %s\n", qPrintable(hiba));
                return 1;
            }
            pdf.push_back(p.nsecsElapsed() / 1e6);
            lista.push_back(t.nsecsElapsed() / 1e6);
            pdfBajt = QFile(fajl).size();
            if (i + 1 == futasok)
                megtart(fajl);
            // The same rows in the same order from the engine's own tool.
            listaNyers.push_back(nyersCsv(k, r.sql, dir.filePath(QStringLiteral("lista_nyers.csv"))));
        }
        if (!csakExport) { // the list's figures
            sor("lista_lekerdezes", median(lekerdezes), "ms");
            sor("lista_tordeles", median(tordeles), "ms");
            sor("lista_pdf", median(pdf), "ms");
            sor("lista_oldalak", oldalak, "oldal");
            sor("lista_pdf_meret", double(pdfBajt) / 1024.0, "KiB");
            sor("lista_osszesen", median(lista), "ms");
            sor("lista_nyers_csv", median(listaNyers), "ms");
            sor("lista_per_nyers_csv", median(lista) / median(listaNyers), "x");
        }

        // The export dialog writing the item register, from the click.
        std::vector<double> export_, exportNyers, exportCpu, exportNyersCpu;
        qint64 bajt = 0;
        const QString sql = kz::data::tetelsor::lekerdezes(
            kz::data::tetelsor::mezoNevek(), {},
            kz::data::tetelsor::rendezoMezo(false) + QStringLiteral(" NULLS FIRST, video.video"));
        for (int i = 0; i < futasok; ++i) {
            const QString fajl = dir.filePath(QStringLiteral("Video.csv"));
            QElapsedTimer t;
            t.start();
            const double cpu0 = kz::bench::cpuMs(RUSAGE_SELF);
            std::unique_ptr<QSqlQueryModel> m(kz::csv::videoExportModell(false, false));
            kz::csv::Tfrm_Hatarolt f(m.get());
            f.Edit1->setText(fajl);
            QEventLoop vege;
            QObject::connect(&f, &kz::csv::Tfrm_Hatarolt::exportVege, &vege, &QEventLoop::quit);
            f.Button1->click();
            vege.exec();
            export_.push_back(t.nsecsElapsed() / 1e6);
            exportCpu.push_back(kz::bench::cpuMs(RUSAGE_SELF) - cpu0);
            bajt = QFile(fajl).size();
            if (i + 1 == futasok)
                megtart(fajl);
            double nyersCpu = 0;
            exportNyers.push_back(nyersCsv(k, sql, dir.filePath(QStringLiteral("video_nyers.csv")), &nyersCpu));
            exportNyersCpu.push_back(nyersCpu);
        }
        sor("export_parbeszed", median(export_), "ms");
        sor("export_meret", double(bajt) / 1024.0, "KiB");
        sor("export_nyers_csv", median(exportNyers), "ms");
        // Each run's export against the tool's run right after it: the pair
        // shares the machine's spell, which a ratio of two medians does not.
        auto aranyok = [](const std::vector<double>& a, const std::vector<double>& b) {
            std::vector<double> r;
            for (size_t i = 0; i < a.size() && i < b.size(); ++i)
                r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
            return median(r);
        };
        sor("export_per_nyers_csv", aranyok(export_, exportNyers), "x");
        if (!k.pg()) {
            // Both sides do the whole work in their own process here; on
            // PostgreSQL the server does much of it, outside both.
            sor("export_parbeszed_cpu", median(exportCpu), "ms");
            sor("export_nyers_csv_cpu", median(exportNyersCpu), "ms");
            sor("export_per_nyers_csv_cpu", aranyok(exportCpu, exportNyersCpu), "x");
        }

        // The same rows through the driver's row-by-row stream, the way a
        // statement with a bound value is read (the value keeps every row),
        // and a check that both reads give the same bytes.
        std::vector<double> soronkent;
        bool azonos = true;
        const QString kotott = kz::data::tetelsor::lekerdezes(
            kz::data::tetelsor::mezoNevek(), QStringLiteral("? = 1"),
            kz::data::tetelsor::rendezoMezo(false) + QStringLiteral(" NULLS FIRST, video.video"));
        for (int i = 0; i < futasok; ++i) {
            const QString fajl = dir.filePath(QStringLiteral("Video_soronkent.csv"));
            QSqlQuery q(kz::data::db());
            q.prepare(kotott);
            q.bindValue(0, 1);
            q.exec();
            QSqlQueryModel m;
            m.setQuery(std::move(q));
            // From the click: the model's own fetch is not the export's.
            QElapsedTimer t;
            t.start();
            kz::csv::Tfrm_Hatarolt f(&m);
            f.Edit1->setText(fajl);
            QEventLoop vege;
            QObject::connect(&f, &kz::csv::Tfrm_Hatarolt::exportVege, &vege, &QEventLoop::quit);
            f.Button1->click();
            vege.exec();
            soronkent.push_back(t.nsecsElapsed() / 1e6);
            QFile a(fajl), b(dir.filePath(QStringLiteral("Video.csv")));
            // The header names the fields here, the labels there.
            azonos = azonos && a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly);
            a.readLine();
            b.readLine();
            azonos = azonos && a.readAll() == b.readAll();
        }
        sor("export_soronkent", median(soronkent), "ms");
        sor("export_soronkent_per_nyers_csv", median(soronkent) / median(exportNyers), "x");
        sor("export_soronkent_azonos_bajtok", azonos ? 1 : 0, "bool");
        kz::data::bezar();
        if (k.pg())
            kz::data::Engine::of(kz::data::Motor::PostgreSQL).discard(k);
    }
    kz::seged::setUzenetkezelo(nullptr);
    return 0;
}
