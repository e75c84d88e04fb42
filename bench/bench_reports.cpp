// Reports and export on 100 000 items: the full item list laid out into
// pages, and the export dialog writing the register's rows, each beside the
// sqlite3 command-line shell writing the same rows from the same database.

#include "data/Adatbazis.h"
#include "data/TetelSor.h"
#include "reports/Nyomtato.h"
#include "reports/rptLista.h"
#include "seged/Seged.h"
#include "csv/Hatarolt.h"

#include <QApplication>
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

#include <cstdio>

namespace {

constexpr int kTetelek = 100000;

class Csendes final : public kz::seged::Uzenetkezelo {
public:
    bool mutat(kz::seged::UzenetTipus, const QString& szoveg, const QString&, QWidget*) override
    {
        uzenet = szoveg;
        return false;
    }
    QString uzenet;
};

void kiir(const char* nev, double ertek, const char* egyseg) { std::printf("%s %.1f %s\n", nev, ertek, egyseg); }

bool feltolt()
{
    kz::data::Tranzakcio t;
    QSqlQuery q(kz::data::db());
    if (!q.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'DVD'), (2, 'VHS'), (3, 'Blu-ray')")
        || !q.exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új'), (2, 'Régi')")
        || !q.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Dráma'), (2, 'Vígjáték')"))
        return false;
    q.prepare("INSERT INTO video (azon, tipus, arkat, mufaj, video_nev, szoveg, kint, torolve, kolcsonozve, ar, "
              "dat_besz) VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, '2023-05-01')");
    for (int i = 1; i <= kTetelek; ++i) {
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

// Runs the sqlite3 shell writing `sql` as CSV into `fajl`; milliseconds, or -1.
double sqlite3Csv(const QString& db, const QString& sql, const QString& fajl)
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(fajl);
    QElapsedTimer t;
    t.start();
    p.start(sqlite3, {QStringLiteral("-csv"), db, sql});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return double(t.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QTemporaryDir dir;
    kz::seged::setProgramMappa(dir.path());
    const QString mappa = dir.path() + QStringLiteral("/Data");
    QString hiba;
    if (!kz::data::letrehoz(mappa, QStringLiteral("jelszo"), &hiba) || !kz::data::megnyit(mappa, &hiba)
        || !feltolt()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(hiba));
        return 1;
    }
    Csendes csendes;
    kz::seged::setUzenetkezelo(&csendes);
    const QString db = kz::data::adatbazisFajl(mappa);

    // The full list: query, then layout into pages.
    {
        QElapsedTimer t;
        t.start();
        kz::reports::TqrLista r;
        if (!r.megnyit(&hiba)) {
            std::fprintf(stderr, "%s\n", qPrintable(hiba));
            return 1;
        }
        const double lekerdezes = double(t.elapsed());
        const kz::reports::Dokumentum d = r.tordel();
        const double osszes = double(t.elapsed());
        kiir("lista_100k_lekerdezes", lekerdezes, "ms");
        kiir("lista_100k_tordeles_osszesen", osszes, "ms");
        kiir("lista_100k_oldalak", double(d.oldalak.size()), "oldal");
        t.restart();
        kz::reports::pdfbe(d, dir.filePath(QStringLiteral("lista.pdf")));
        kiir("lista_100k_pdf", double(t.elapsed()), "ms");
        // The same rows and columns straight from the shell (the name
        // columns' collation is the program's own, so no ORDER BY on them).
        const QString sql = kz::reports::listaLekerdezes() + QStringLiteral("ORDER BY video.tipus, video.azon;");
        kiir("lista_100k_sqlite3_csv", sqlite3Csv(db, sql, dir.filePath("lista_sqlite3.csv")), "ms");
    }

    // The export dialog writing the item register.
    {
        std::unique_ptr<QSqlQueryModel> m(kz::csv::videoExportModell(false, false));
        kz::csv::Tfrm_Hatarolt f(m.get());
        const QString fajl = dir.filePath(QStringLiteral("Video.csv"));
        f.Edit1->setText(fajl);
        QEventLoop vege;
        QObject::connect(&f, &kz::csv::Tfrm_Hatarolt::exportVege, &vege, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        f.Button1->click();
        vege.exec();
        kiir("export_100k_parbeszed", double(t.elapsed()), "ms");
        kiir("export_100k_meret", double(QFile(fajl).size()) / 1024.0, "KiB");
        const QString sql = kz::data::tetelsor::lekerdezes(kz::data::tetelsor::mezoNevek(), {},
                                                           QStringLiteral("video.azon, video.video"));
        kiir("export_100k_sqlite3_csv", sqlite3Csv(db, sql, dir.filePath("video_sqlite3.csv")), "ms");
    }
    kz::seged::setUzenetkezelo(nullptr);
    kz::data::bezar();
    return 0;
}
