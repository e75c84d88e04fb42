// Renting out and taking back 20 items on a large shop (100 000 items,
// 1 000 000 history rows), beside the same rows written by plain SQL in one
// transaction. Prints "name value unit" lines.
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Jelszo.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kz;
using namespace kz::data;
using namespace kz::rental;

namespace {

// The sizes are tied together: 1 000 000 history rows over 100 000 items give each item 10 rows.
// Each run uses up two blocks of kDarab items, one for the command and one for the plain SQL, so 7
// runs take items 1 to 280, which must stay within kTetelek.
constexpr int kTetelek = 100000;
constexpr int kTortenet = 1000000;
constexpr int kDarab = 20;
constexpr int kIsmetles = 7;

// Fills the database that main has just opened. One transaction spans all 1.1 million inserts, so
// they don't each pay for a commit.
void feltolt()
{
    QSqlQuery q(data::db());
    q.exec("BEGIN");
    q.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS')");
    q.exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új')");
    q.exec("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (1, 1, 500)");
    q.exec("INSERT INTO ugyfel (azon, ugyfel_nev, torolve) VALUES (1, 'Vevő', 'N')");
    // Sets `azon` but leaves `video` to the database. The history rows and the plain SQL updates
    // address items by `video`, so they rely on its values running from 1 to kTetelek as well.
    q.prepare("INSERT INTO video (azon, tipus, arkat, video_nev, kint, torolve, kolcsid, kolcsonozve) "
              "VALUES (?, 1, 1, ?, 'N', 'N', 0, 0)");
    for (int i = 1; i <= kTetelek; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Film %1").arg(i));
        q.exec();
    }
    q.prepare("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (1, ?, '2025-01-01')");
    for (int i = 0; i < kTortenet; ++i) {
        // Wraps round the items: row 0 goes to item 1, row 99 999 to item 100 000, and row 100 000
        // to item 1 again.
        q.addBindValue(i % kTetelek + 1);
        q.exec();
    }
    q.exec("COMMIT");
}

// Sorts its own copy and takes the middle element, for 7 runs index 3, so a single slow run
// doesn't shift the figure. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void sor(const char* nev, double ms) { std::printf("%s %.3f ms\n", nev, ms); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    data::jelszo::useMinimalCost(true);
    QTemporaryDir dir;
    QString hiba;
    if (!data::letrehoz(dir.path(), "bench", &hiba, {QStringLiteral("Bolt"), false})
        || !data::megnyit(dir.path(), &hiba)) {
        std::fprintf(stderr, "%s\n", qPrintable(hiba));
        return 1;
    }
    feltolt();
    const int ugyfel = 1;
    // The next item not yet rented. It only moves forward: the first run gives 1 to 20 to the
    // command and 21 to 40 to the plain SQL, the second starts at 41.
    int kovetkezo = 1;
    std::vector<double> kiad, vissza, visszaOlvas, kiadSql, visszaSql;

    for (int r = 0; r < kIsmetles; ++r) {
        // The command: accept, then take back.
        Beallitasok.elorefizet = true;
        rental::KolcsonzesMuvelet k(ugyfel, rental::kovetkezoKolcsid(), 1, 24);
        for (int i = 0; i < kDarab; ++i)
            k.hozzaad(kovetkezo++, nullptr);
        // Started after the items are added, so the figure covers elfogad alone.
        QElapsedTimer t;
        t.start();
        if (!k.elfogad(&hiba))
            std::fprintf(stderr, "%s\n", qPrintable(hiba));
        kiad.push_back(t.nsecsElapsed() / 1e6);

        // This setting is shared state, which is why the top of the loop turns it on again for the
        // next accept.
        Beallitasok.elorefizet = false;
        t.restart();
        rental::VisszavetelMuvelet v(ugyfel);
        v.betolt();
        // Finding the customer's items scans `video`: no index leads by `ugyfel`.
        visszaOlvas.push_back(t.nsecsElapsed() / 1e6);
        if (!v.elfogad(&hiba))
            std::fprintf(stderr, "%s\n", qPrintable(hiba));
        // The timer was not restarted after betolt, so this figure includes the list read stored
        // in visszaOlvas; the two must not be added together.
        vissza.push_back(t.nsecsElapsed() / 1e6);

        // The same rows by plain SQL in one transaction.
        const int elso = kovetkezo;
        kovetkezo += kDarab;
        t.restart();
        {
            data::Tranzakcio tr;
            QSqlQuery u(data::db());
            u.prepare("UPDATE video SET kint = 'I', ugyfel = 1, kolcsid = 999999, fiztip = 1, "
                      "kolcsonozve = kolcsonozve + 1, dat_kiadva = '2026-05-20', ido_kiadva = '18:30:00', ar = 500, "
                      "dat_visszakell = '2026-05-21', ido_visszakell = '18:30:00' WHERE video = ?");
            QSqlQuery h(data::db());
            h.prepare("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (1, ?, '2026-05-20')");
            for (int i = 0; i < kDarab; ++i) {
                u.addBindValue(elso + i);
                u.exec();
                h.addBindValue(elso + i);
                h.exec();
            }
            QSqlQuery c(data::db());
            // 20 items at the 500 set by feltolt make 10000.
            c.exec("INSERT INTO cassa (cassatip, datum, ugyfel, osszeg, penzvan, idoszak) "
                   "VALUES ('B', '2026-05-20', 1, 10000, 10000, '202605')");
            tr.commit();
        }
        // Read after the block has closed, so preparing the statements and committing are both
        // counted.
        kiadSql.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        {
            data::Tranzakcio tr;
            QSqlQuery u(data::db());
            u.prepare("UPDATE video SET fiztip = NULL, dat_kiadva = NULL, ido_kiadva = NULL, dat_visszakell = NULL, "
                      "ido_visszakell = NULL, kolcsid = 0, kint = 'N', ugyfel = 0 WHERE video = ?");
            for (int i = 0; i < kDarab; ++i) {
                // The same block from elso that was rented just above, so each update finds a row
                // to reset.
                u.addBindValue(elso + i);
                u.exec();
            }
            QSqlQuery c(data::db());
            c.exec("INSERT INTO cassa (cassatip, datum, ugyfel, osszeg, penzvan, idoszak) "
                   "VALUES ('B', '2026-05-20', 1, 10000, 20000, '202605')");
            tr.commit();
        }
        visszaSql.push_back(t.nsecsElapsed() / 1e6);
    }
    sor("rental_accept_20_items", median(kiad));
    sor("rental_accept_20_items_plain_sql", median(kiadSql));
    sor("rental_takeback_20_items", median(vissza));
    sor("rental_takeback_20_items_plain_sql", median(visszaSql));
    sor("rental_takeback_20_items_list_read", median(visszaOlvas));
    data::bezar();
    return 0;
}
