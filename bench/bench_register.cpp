// How fast the item register opens and searches on large item tables.
// For each size: opening the main window until its first screen is drawn
// (the fill written back to the database first), one keystroke of code
// search and of title search until the found row is current (model), until
// it is drawn (and the grid's repaint alone), and the work left to the idle
// event loop (which puts the scroll bar at the estimated position); the
// total count behind the scroll bar and the position of the row found, each
// as the window's thread spends on it and until the background made it
// exact, and how far the estimate was from it.
// Beside each the plain query that does the same work ("sql_"). On each
// engine (first argument: sqlite, pg or mind; a second one gives the size),
// the engine at the end of each name.
#include "BenchMotor.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "data/TomegesBeszuras.h"
#include "shell/Main.h"
#include "seged/Seged.h"
#include "seged/Uzenet.h"
#include "items/VideoTabla.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::items;
using namespace kz::shell;

namespace {

class Csendes final : public Uzenetkezelo {
public:
    bool mutat(UzenetTipus, const QString& szoveg, const QString&, QWidget*) override
    {
        std::fprintf(stderr, "uzenet: %s\n", qPrintable(szoveg));
        return false;
    }
};

const char* const kElso[] = {"Az utolsó", "A nagy", "Egy kis", "Az éjféli", "A kék", "Öreg", "Az ezüst",
                             "A bátor", "Csendes", "Vad", "Titkos", "Elveszett", "A sötét", "Ünnepi",
                             "Őszi", "Tavaszi", "A fehér", "Forró", "Hideg", "Álmos"};
const char* const kMasodik[] = {"vonat", "folyó", "város", "szív", "éjszaka", "kalandor", "nyomozó", "hegy",
                                "tenger", "erdő", "király", "ház", "út", "csillag", "tánc", "dal",
                                "sziget", "kert", "hajó", "nyár"};

QString cim(QRandomGenerator& r)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kElso[r.bounded(20)]), QString::fromUtf8(kMasodik[r.bounded(20)]))
        .arg(r.bounded(100000));
}

// The shop's items the way a bulk load stores them: the engine's fast
// insert in one transaction, the indexes dropped before the rows and built
// once after them, so that a ten-million-item shop is made in minutes.
bool feltolt(int n)
{
    QRandomGenerator r(42);
    const QSqlDatabase d = data::db();
    const data::Engine& e = data::Engine::of(d);
    const data::Table* t = data::table(QStringLiteral("video"));
    data::Tranzakcio tr;
    QSqlQuery q(d);
    q.exec(QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES ('VHS'), ('DVD'), ('Blu-ray')"));
    q.exec(QStringLiteral("INSERT INTO arkat (arkat_nev) VALUES ('Új'), ('Normál')"));
    for (const data::Index& i : t->indexes)
        q.exec(e.dropIndex(*t, i));
    const QStringList oszlopok{QStringLiteral("azon"), QStringLiteral("tipus"), QStringLiteral("arkat"),
                               QStringLiteral("video_nev"), QStringLiteral("kint"), QStringLiteral("torolve"),
                               QStringLiteral("kolcsonozve"), QStringLiteral("dat_kiadva"),
                               QStringLiteral("ido_kiadva"), QStringLiteral("dat_visszakell"),
                               QStringLiteral("ido_visszakell"), QStringLiteral("ugyfel")};
    const QString sor = QStringLiteral("?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, 0");
    const int egyszerre = data::TomegesBeszuras::sorokEgyszerre(d);
    std::unique_ptr<data::TomegesBeszuras> b;
    for (int i = 0; i < n;) {
        const int db = qMin(egyszerre, n - i);
        if (!b || b->sorok() != db)
            b = std::make_unique<data::TomegesBeszuras>(d, QStringLiteral("video"), oszlopok, sor, db);
        for (int s = 0; s < db; ++s, ++i) {
            const bool kint = r.bounded(20) == 0;
            b->egesz(s, 0, i + 1);
            b->egesz(s, 1, 1 + r.bounded(3));
            b->egesz(s, 2, 1 + r.bounded(2));
            b->szoveg(s, 3, cim(r));
            b->szoveg(s, 4, kint ? QStringLiteral("I") : QStringLiteral("N"));
            b->egesz(s, 5, r.bounded(50));
            b->szoveg(s, 6, kint ? QStringLiteral("2024-05-01") : QString());
            b->szoveg(s, 7, kint ? QStringLiteral("10:00:00") : QString());
            b->szoveg(s, 8, kint ? QStringLiteral("2024-05-02") : QString());
            b->szoveg(s, 9, kint ? QStringLiteral("10:00:00") : QString());
        }
        if (!b->ok() || !b->vegrehajt()) {
            std::fprintf(stderr, "%s\n", qPrintable(b->hiba()));
            return false;
        }
    }
    for (const data::Index& i : t->indexes)
        if (!q.exec(e.createIndex(*t, i))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return false;
        }
    if (!tr.commit())
        return false;
    // The statistics a shop's database has once the server's autovacuum has
    // seen the new rows.
    return QSqlQuery(data::db()).exec(QStringLiteral("ANALYZE"));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The SQL a plain program would run to find the row.
double sqlIdo(const QString& sql, const QVariant& ertek)
{
    QList<double> idok;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(data::db());
        q.prepare(sql);
        q.addBindValue(ertek);
        q.exec();
        q.next();
        idok << ms(t);
    }
    return median(idok);
}

void meres(const bench::Motorok& motorok, int n, QTextStream& out)
{
    QTemporaryDir dir;
    setProgramMappa(dir.path());
    qputenv("KAZETOR_HOME", dir.path().toUtf8());
    for (const data::Kapcsolat& k : motorok.kapcsolatok(dir.path() + QStringLiteral("/Data"))) {
    const QString motor = bench::Motorok::nev(k);
    // Each figure's name ends with its size and engine.
    const QString nm = QStringLiteral("%1_%2").arg(n).arg(motor);
    QString hiba;
    if (!data::letrehoz(k, QStringLiteral("x"), &hiba) || !data::megnyit(k, &hiba)) {
        std::fprintf(stderr, "%s\n", qPrintable(hiba));
        return;
    }
    {
        // The window finds the database through the INI, as a shop's does.
        data::IniFajl ini(QDir(dir.path()).filePath(data::kIniNev));
        ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"), k.mappa);
        data::kapcsolatIr(ini, k);
        ini.save();
    }
    QElapsedTimer t;
    t.start();
    if (!feltolt(n))
        return;
    out << "register_fill_" << nm << ' ' << ms(t) / 1000 << " s\n";
    out.flush();
    // The fill's pages reach the database file now, not inside the open.
    QSqlQuery(data::db()).exec(k.pg() ? QStringLiteral("CHECKPOINT") : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    t.start();
    auto* w = new Tfrm_Main;
    w->resize(1200, 800);
    w->show();
    w->DBGrid1->viewport()->repaint();
    out << "register_open_" << nm << ' ' << ms(t) << " ms\n";
    t.start();
    QApplication::processEvents();
    out << "register_open_idle_" << nm << ' ' << ms(t) << " ms\n";
    out.flush();

    // The total behind the scroll bar, as after an edit: the window's share,
    // the time until the exact figure is there, the plain COUNT.
    {
        QList<double> ablak, pontos, sql;
        for (int i = 0; i < 5; ++i) {
            w->Tbl->ervenytelenit();
            t.start();
            w->Tbl->osszes();
            ablak << ms(t);
            w->Tbl->pontosit();
            pontos << ms(t);
            t.start();
            QSqlQuery q(data::db());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM video"));
            q.next();
            sql << ms(t);
        }
        out << "register_count_window_" << nm << ' ' << median(ablak) << " ms\n";
        out << "register_count_exact_" << nm << ' ' << median(pontos) << " ms\n";
        out << "sql_count_" << nm << ' ' << median(sql) << " ms\n";
        out.flush();
    }

    // One keystroke: "model" until the found row is current and scrolled to,
    // "drawn" with the repaint of the grid, "idle" the work the event loop
    // does right after it, "position" the count that places the scroll bar
    // once typing pauses.
    struct Idok {
        QList<double> modell, rajzolt, ujrarajz, tetlen, becsles, becslesHiba, pozicio, pontos, sql, sqlPozicio;
    };
    auto leutes = [&](Idok& idok, const QString& szoveg) {
        QElapsedTimer t;
        t.start();
        w->Edit1->setText(szoveg);
        idok.modell << ms(t);
        QElapsedTimer rajz;
        rajz.start();
        w->DBGrid1->viewport()->repaint();
        idok.ujrarajz << ms(rajz);
        idok.rajzolt << ms(t);
        t.start();
        QApplication::processEvents();
        idok.tetlen << ms(t);
        t.start();
        const qint64 becsult = w->Tbl->kezdoBecsles();
        idok.becsles << ms(t);
        t.start();
        w->Tbl->kezdoPozicio();
        idok.pozicio << ms(t);
        w->Tbl->pontosit();
        idok.pontos << ms(t);
        // How far the estimate was from the exact position, in hundredths of
        // the whole.
        idok.becslesHiba << (becsult < 0 ? 100.0
                                         : 100.0 * double(qAbs(becsult - w->Tbl->kezdoPozicio()))
                                               / double(qMax<qint64>(1, w->Tbl->osszes())));
        // The plain count of the rows before the window's first one.
        const bool cimSzerint = w->Tbl->sorrend() == VideoTabla::Cim;
        t.start();
        QSqlQuery q(data::db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM video WHERE (%1, video) < (?, ?)")
                      .arg(cimSzerint ? QStringLiteral("video_nev") : QStringLiteral("azon")));
        q.addBindValue(w->Tbl->data(w->Tbl->index(0, cimSzerint ? VideoTabla::OCim : VideoTabla::OAzon)));
        q.addBindValue(w->Tbl->video(0));
        q.exec();
        q.next();
        idok.sqlPozicio << ms(t);
    };
    auto kiir = [&](const char* nev, const Idok& idok) {
        out << "register_" << nev << "_search_model_" << nm << ' ' << median(idok.modell) << " ms\n";
        out << "register_" << nev << "_search_drawn_" << nm << ' ' << median(idok.rajzolt) << " ms\n";
        out << "register_" << nev << "_search_repaint_" << nm << ' ' << median(idok.ujrarajz) << " ms\n";
        out << "register_" << nev << "_search_idle_" << nm << ' ' << median(idok.tetlen) << " ms\n";
        out << "register_" << nev << "_search_position_estimate_window_" << nm << ' ' << median(idok.becsles) << " ms\n";
        out << "register_" << nev << "_search_position_estimate_error_" << nm << ' ' << median(idok.becslesHiba) << " %\n";
        out << "register_" << nev << "_search_position_window_" << nm << ' ' << median(idok.pozicio) << " ms\n";
        out << "register_" << nev << "_search_position_exact_" << nm << ' ' << median(idok.pontos) << " ms\n";
        out << "sql_" << nev << "_seek_" << nm << ' ' << median(idok.sql) << " ms\n";
        out << "sql_" << nev << "_position_" << nm << ' ' << median(idok.sqlPozicio) << " ms\n";
    };
    QRandomGenerator r(7);
    Idok kod, cimIdo;
    for (int i = 0; i < 9; ++i) {
        const int azon = 1 + r.bounded(n);
        leutes(kod, QString::number(azon));
        if (w->Tbl->data(w->Tbl->index(w->DBGrid1->currentIndex().row(), VideoTabla::OAzon)).toInt() != azon)
            std::fprintf(stderr, "code %d not found\n", azon);
        kod.sql << sqlIdo(QStringLiteral("SELECT video FROM video WHERE azon = ? ORDER BY azon NULLS FIRST, video LIMIT 1"), azon);
    }
    w->aKeres2->trigger();
    QApplication::processEvents();
    for (int i = 0; i < 9; ++i) {
        QRandomGenerator rc(1000 + i);
        const QString elotag = cim(rc).left(8 + i % 5);
        leutes(cimIdo, elotag);
        cimIdo.sql << sqlIdo(
            QStringLiteral("SELECT video FROM video WHERE video_nev >= ? ORDER BY video_nev NULLS FIRST, video LIMIT 1"), elotag);
    }
    out << "register_rows_held_" << nm << ' ' << w->Tbl->rowCount() << " rows\n";
    kiir("code", kod);
    kiir("title", cimIdo);
    out.flush();
    delete w;
    data::bezar();
    if (k.pg())
        data::Engine::of(data::Motor::PostgreSQL).discard(k);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    data::jelszo::useMinimalCost(true);
    Csendes csendes;
    setUzenetkezelo(&csendes);
    QTextStream out(stdout);
    const bench::Motorok motorok(argc, argv);
    QList<int> meretek{10000, 100000, 1000000};
    if (argc > 2)
        meretek = {QString::fromLocal8Bit(argv[2]).toInt()};
    for (int n : meretek)
        meres(motorok, n, out);
    setUzenetkezelo(nullptr);
    return 0;
}
