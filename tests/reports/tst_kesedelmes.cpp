// The overdue customers list: which items it holds at a fixed moment, in
// which order, with what the operator needs to call the customer, and its
// preview.
#include "common/Teszt.h"
#include "reports/Nyomtato.h"
#include "reports/rptKesedelmes.h"
#include "seged/ModellMezo.h"
#include "seged/TagdijFizet.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace kz;
using namespace kz::reports;

namespace {

const QDateTime kMost(QDate(2026, 5, 22), QTime(12, 0, 0));

int ugyfel(const teszt::TesztAdatbazis& t, int azon, const QString& nev, const QString& telefon, const QString& mobil,
           const QString& emil)
{
    t.exec("INSERT INTO ugyfel (azon, ugyfel_nev, telefon, mobil, emil, torolve) VALUES (?, ?, ?, ?, ?, 'N')",
           {azon, nev, telefon, mobil, emil});
    return t.ertek("SELECT MAX(ugyfel) FROM ugyfel").toInt();
}

// An item out at `u`, due on `nap` at `ido` (empty: no time).
void kint(const teszt::TesztAdatbazis& t, int azon, int u, const QString& nap, const QString& ido,
          const QString& nev = {})
{
    const int v = teszt::video(t, azon, nev);
    t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 1, dat_visszakell = ?, ido_visszakell = ? "
           "WHERE video = ?",
           {u, nap, ido.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ido), v});
}

} // namespace

class TstKesedelmes : public QObject {
    Q_OBJECT
private slots:
    void rowsAndOrder_data();
    void rowsAndOrder();
    void previewAndExportModel();
};

void TstKesedelmes::rowsAndOrder_data()
{
    QTest::addColumn<QStringList>("vart"); // customer / code / lateness, in list order
    QTest::newRow("fixed clock")
        << QStringList{"Nagy Béla/3/3 nap 2 óra", "Nagy Béla/4/10 perc", "Árvai Ödön/1/1 nap 1 óra",
                       "Árvai Ödön/2/12 óra", "Cseh Éva/6/12 óra"};
}

void TstKesedelmes::rowsAndOrder()
{
    QFETCH(QStringList, vart);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    const int arvai = ugyfel(t, 1, "Árvai Ödön", "62/111-111", "", "odon@pelda.hu");
    const int nagy = ugyfel(t, 2, "Nagy Béla", "", "30/222-2222", "");
    const int cseh = ugyfel(t, 3, "Cseh Éva", "", "", "");
    const int pontos = ugyfel(t, 4, "Pontos Péter", "1", "", "");
    kint(t, 1, arvai, "2026-05-21", "11:00:00");   // 1 day 1 hour
    kint(t, 2, arvai, "2026-05-22", "00:00:00");   // 12 hours
    kint(t, 3, nagy, "2026-05-19", "10:00:00");    // 3 days 2 hours: the latest customer first
    kint(t, 4, nagy, "2026-05-22", "11:50:00");    // 10 minutes
    kint(t, 5, nagy, "2026-05-22", "12:00:00");    // due this very moment: not late
    kint(t, 6, cseh, "2026-05-21", "");            // a day without a time: due at its end
    kint(t, 7, pontos, "2026-05-23", "09:00:00");  // not yet due
    kint(t, 8, pontos, "2026-05-22", "18:00:00");  // due later today
    // In the shop again: not on the list, whatever its old due day.
    const int vissza = teszt::video(t, 9);
    t.exec("UPDATE video SET kint = 'N', ugyfel = 0, dat_visszakell = '2026-01-01' WHERE video = ?", {vissza});

    TqrKesedelmes r;
    QString hiba;
    QVERIFY2(r.megnyit(kMost, &hiba), qPrintable(hiba));
    QStringList sorok;
    for (int i = 0; i < r.Qry().sorok(); ++i)
        sorok << QString("%1/%2/%3").arg(r.Qry().ertek(i, "ugyfel_nev").toString(),
                                         r.Qry().ertek(i, "azon").toString(), r.Qry().ertek(i, "keses").toString());
    QCOMPARE(sorok, vart);
    QCOMPARE(r.Qry().ertek(0, "mobil").toString(), QString("30/222-2222"));
    QCOMPARE(r.Qry().ertek(2, "emil").toString(), QString("odon@pelda.hu"));
    QCOMPARE(r.Qry().ertek(2, "dat_visszakell").toDate(), QDate(2026, 5, 21));
    QCOMPARE(r.Qry().ertek(2, "ido_visszakell").toTime(), QTime(11, 0));

    // The printed list: one group per customer with its contacts and a count.
    const Dokumentum d = r.tordel();
    QCOMPARE(d.oldalak.size(), 1);
    const QStringList szovegek = d.oldalak[0].szovegek();
    QVERIFY(szovegek.contains("Késedelmes ügyfelek"));
    QVERIFY(szovegek.contains("állapot: 2026.05.22 12:00"));
    QVERIFY(szovegek.contains("mobil: 30/222-2222"));
    QVERIFY(szovegek.contains("telefon: 62/111-111   e-mail: odon@pelda.hu"));
    QVERIFY(szovegek.contains("nincs megadott elérhetőség"));
    QVERIFY(szovegek.contains("3 nap 2 óra"));
    QVERIFY(szovegek.contains("qrKesedelmes"));
    QCOMPARE(szovegek.count("késedelmes tétel"), 3);
    QVERIFY(szovegek.indexOf("Nagy Béla") < szovegek.indexOf("Árvai Ödön"));
    QVERIFY(!szovegek.contains("Pontos Péter"));
}

void TstKesedelmes::previewAndExportModel()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    const int u = ugyfel(t, 1, "Árvai Ödön", "62/111-111", "", "");
    kint(t, 1, u, "2026-05-20", "12:00:00", "Szőke Ödön kalandjai");

    // "Nyomtatási kép" from the chooser: the preview gets the laid-out list.
    NyomtatoFelvevo felvevo;
    teszt::modalisan([](QWidget* w) {
        auto* d = qobject_cast<seged::Tfrm_TagdijFizet*>(w);
        QVERIFY(d);
        d->setItemIndex(1);
        d->accept();
    });
    PrintRptKesedelmes();
    QCOMPARE(felvevo.elonezett.size(), 1);
    QCOMPARE(felvevo.elonezett[0].cim, QString("Késedelmes ügyfelek"));
    QVERIFY(felvevo.elonezett[0].oldalak[0].szovegek().contains("Szőke Ödön kalandjai"));
    QVERIFY(felvevo.elonezett[0].oldalak[0].szovegek().contains("2 nap"));

    // The export's rows keep their types and field names.
    TqrKesedelmes r;
    QVERIFY(r.megnyit(kMost, nullptr));
    std::unique_ptr<QStandardItemModel> m(r.modell(nullptr));
    QCOMPARE(m->rowCount(), 1);
    QStringList nevek;
    for (int c = 0; c < m->columnCount(); ++c)
        nevek << seged::modellMezoNev(m.get(), c);
    QVERIFY(nevek.contains("dat_visszakell"));
    const auto ertek = [&](const char* mezo) { return m->data(m->index(0, int(nevek.indexOf(mezo))), Qt::EditRole); };
    QCOMPARE(ertek("dat_visszakell").typeId(), int(QMetaType::QDate));
    QCOMPARE(ertek("azon").toInt(), 1);
    QCOMPARE(ertek("keses_nap").toDouble(), 2.0);
    QCOMPARE(ertek("video_nev").toString(), QString("Szőke Ödön kalandjai"));
}

QTEST_MAIN(TstKesedelmes)
#include "tst_kesedelmes.moc"
