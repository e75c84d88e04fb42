// Two counters on one shop: what counter A commits, counter B's open
// windows show without B doing anything but running its event loop — the
// register, the customers and the cash book, each keeping the operator's
// current row.

#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "items/VideoTabla.h"
#include "rental/Cassa.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/TorzsUgyfel.h"
#include "rental/VisszavetelMuvelet.h"
#include "seged/RacsSeged.h"
#include "shell/Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

#include <cstdio>

using namespace kz;
using namespace kz::items;
using namespace kz::shell;

namespace {

// Counter A: rents `video` to `ugyfel`, says "K", waits for a line on its
// input, takes the item back and says "V".
int pultA(const data::Kapcsolat& k, int video, int ugyfel)
{
    // Any failure is reported as an "X" line with its reason and exit code 1. The waiting test
    // reads that line in place of "K" or "V", so the reason shows up in its failure text.
    QString hiba;
    if (!data::megnyit(k, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    {
        // The block ends the rental operation before "K" is printed, so the object is gone when
        // the other side is told that the rental stands.
        rental::KolcsonzesMuvelet m(ugyfel, 0, 1, 24);
        if (!m.kezd(video, &hiba) || !m.elfogad(true, &hiba)) {
            std::printf("X %s\n", qPrintable(hiba));
            return 1;
        }
    }
    std::printf("K\n");
    // Standard output is a pipe here and therefore fully buffered. Without the flush "K" would
    // stay in this process while getchar blocks, and the test would wait until its timeout.
    std::fflush(stdout);
    // The character read is not looked at: a newline from the test releases the wait, and so does
    // the end of input.
    std::getchar();
    rental::VisszavetelMuvelet v(ugyfel);
    if (!v.betolt(&hiba) || !v.elfogad(true, &hiba)) {
        std::printf("X %s\n", qPrintable(hiba));
        return 1;
    }
    std::printf("V\n");
    std::fflush(stdout);
    data::bezar();
    return 0;
}

// Runs `sql` as one write of another counter: a connection of its own.
void masikPultIr(const teszt::TesztAdatbazis& t, const QStringList& sql)
{
    const QString nev = QStringLiteral("masik_pult");
    QString hiba;
    QVERIFY2(data::megnyit(t.kapcsolat(), &hiba, nev), qPrintable(hiba));
    {
        // The database handle, the transaction and the query live in this block so that they are
        // destroyed before the named connection is closed. Qt requires that no handle or query
        // still uses a connection when it is removed.
        QSqlDatabase d = QSqlDatabase::database(nev, false);
        // All statements share one transaction, so the open windows see them together at the
        // commit and never half of the list.
        data::Tranzakcio tr(d);
        QVERIFY2(tr.ok(), qPrintable(tr.hiba()));
        QSqlQuery q(d);
        for (const QString& s : sql)
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        QVERIFY2(tr.commit(), qPrintable(tr.hiba()));
    }
    data::bezar(nev);
}

QString cella(const QAbstractItemModel* m, int sor, int oszlop)
{
    return m->data(m->index(sor, oszlop)).toString();
}

} // namespace

class TstValtozasok : public QObject {
    Q_OBJECT
private slots:
    void registerFollowsAnotherCountersRentalAndTakeBack();
    void customersAndCashBookFollowKeepingTheCurrentRow();
};

void TstValtozasok::registerFollowsAnotherCountersRentalAndTakeBack()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::arak(t);
    teszt::video(t, 1, QStringLiteral("Alien"));
    const int cel = teszt::video(t, 2, QStringLiteral("Brazil"));
    teszt::video(t, 3, QStringLiteral("Cápa"));
    const int ugyfel = teszt::ugyfel(t, 1, QStringLiteral("Kovács Anna"));
    // No item carries a customer id at the start, so the customer cell checked below begins empty
    // and a name in it can only come from counter A.
    t.exec("UPDATE video SET ugyfel = 0");

    // Counter B: the main window standing on the item, a search typed.
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    w.show();
    QVERIFY(w.Tbl->nyitva());
    const int sor = w.Tbl->sorOf(cel);
    QVERIFY(sor >= 0);
    w.DBGrid1->aktival(sor);
    w.Edit1->setFocus();
    w.Edit1->setText(QStringLiteral("2"));
    QCOMPARE(w.Tbl->video(w.DBGrid1->currentIndex().row()), cel);
    QCOMPARE(cella(w.Tbl, sor, VideoTabla::OUgyfel), QString());

    const data::Kapcsolat& k = t.kapcsolat();
    QProcess a;
    // Counter A is this same executable started again; main() turns to pultA on the flag. The item
    // and the customer go last, where main() reads them as arguments 7 and 8.
    a.start(QCoreApplication::applicationFilePath(),
            teszt::pultArgumentumok(QStringLiteral("--pult-a"), k)
                << QString::number(cel) << QString::number(ugyfel));
    QVERIFY(a.waitForStarted());
    // The event loop runs meanwhile: B does nothing else.
    QTRY_VERIFY_WITH_TIMEOUT(a.canReadLine() || a.state() == QProcess::NotRunning, 60000);
    const QString kiadva = QString::fromUtf8(a.readLine()).trimmed();
    QVERIFY2(kiadva == QLatin1String("K"), qPrintable(kiadva + QString::fromUtf8(a.readAllStandardError())));

    // The row is looked up by item on every try, because a reread may move it.
    QTRY_COMPARE_WITH_TIMEOUT(cella(w.Tbl, w.Tbl->sorOf(cel), VideoTabla::OUgyfel), QString("Kovács Anna"), 20000);
    QCOMPARE(w.Tbl->data(w.Tbl->index(w.Tbl->sorOf(cel), 0), VideoTabla::KintSzerep).toString(), QString("I"));
    // The operator's place, search and focus are his still.
    QCOMPARE(w.Tbl->video(w.DBGrid1->currentIndex().row()), cel);
    QCOMPARE(w.Edit1->text(), QString("2"));
    // focusWidget() gives the window's own focus child, so the check holds even if the window is
    // not the active one on the desktop.
    QCOMPARE(w.focusWidget(), w.Edit1);

    // This newline releases the getchar in pultA, which then takes the item back.
    a.write("\n");
    QTRY_VERIFY_WITH_TIMEOUT(a.canReadLine() || a.state() == QProcess::NotRunning, 60000);
    const QString vissza = QString::fromUtf8(a.readLine()).trimmed();
    QVERIFY2(vissza == QLatin1String("V"), qPrintable(vissza + QString::fromUtf8(a.readAllStandardError())));
    // The exit code is valid only once the process has finished, so its end is awaited first.
    QTRY_COMPARE_WITH_TIMEOUT(a.state(), QProcess::NotRunning, 20000);
    QCOMPARE(a.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(cella(w.Tbl, w.Tbl->sorOf(cel), VideoTabla::OUgyfel), QString(), 20000);
    QCOMPARE(w.Tbl->data(w.Tbl->index(w.Tbl->sorOf(cel), 0), VideoTabla::KintSzerep).toString(), QString("N"));
    QCOMPARE(w.Tbl->video(w.DBGrid1->currentIndex().row()), cel);
    QVERIFY(u.uzenetek.isEmpty());
}

void TstValtozasok::customersAndCashBookFollowKeepingTheCurrentRow()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    teszt::ugyfel(t, 1, QStringLiteral("Bodnár Béla"));
    const int cili = teszt::ugyfel(t, 2, QStringLiteral("Csonka Cili"));
    // penzvan is the running balance: 100, then 100 + 200 = 300, then 300 + 300 = 600. The rows
    // added later go on with 1000 and 1500.
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-19', 100, 100), "
           "('B', '2026-05-19', 200, 300), ('B', '2026-05-19', 300, 600)");
    // The row's key, not its position, is kept for comparison after the cash book has grown.
    const int masodikSor = t.ertek("SELECT cassa FROM cassa WHERE osszeg = 200").toInt();
    teszt::UzenetFelvevo u;

    rental::Tfrm_TorzsUgyfel ugyfelek(false);
    QString hiba;
    QVERIFY2(ugyfelek.nyit(&hiba), qPrintable(hiba));
    ugyfelek.show();
    QVERIFY(ugyfelek.lokal(cili));
    const int nevOszlop = ugyfelek.Tbl->fieldIndex(QStringLiteral("ugyfel_nev"));

    rental::Tfrm_Cassa cassa;
    QVERIFY2(cassa.nyit(&hiba), qPrintable(hiba));
    cassa.show();
    seged::sorraAll(cassa.DBGrid1, 1);

    // A customer who sorts first comes, Cili is renamed, a cash row is booked.
    masikPultIr(t, {"INSERT INTO ugyfel (azon, ugyfel_nev, torolve) VALUES (3, 'Ábel Ádám', 'N')",
                    QString("UPDATE ugyfel SET ugyfel_nev = 'Csonka Cecília' WHERE ugyfel = %1").arg(cili),
                    "INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-19', 400, 1000)"});
    // Once the count is 3 the current row is checked without further waiting, so the reread and
    // the return to the customer must be done in the same turn of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(ugyfelek.Tbl->rowCount(), 3, 20000);
    QCOMPARE(ugyfelek.aktualis(), cili);
    QCOMPARE(cella(ugyfelek.Tbl, seged::aktualisSor(ugyfelek.DBGrid1), nevOszlop), QString("Csonka Cecília"));
    QTRY_COMPARE_WITH_TIMEOUT(cassa.Qry->rowCount(), 4, 20000);
    const int cs = seged::aktualisSor(cassa.DBGrid1);
    QCOMPARE(cassa.Qry->data(cassa.Qry->index(cs, 0), Qt::EditRole).toInt(), masodikSor);

    // A row the operator is editing is not read over: the list waits.
    const int aktSor = seged::aktualisSor(ugyfelek.DBGrid1);
    // The new name is set in the model and not submitted, which leaves the row in the middle of an
    // edit.
    QVERIFY(ugyfelek.Tbl->setData(ugyfelek.Tbl->index(aktSor, nevOszlop), QStringLiteral("Gépelés alatt")));
    masikPultIr(t, {"INSERT INTO ugyfel (azon, ugyfel_nev, torolve) VALUES (4, 'Dénes Dóra', 'N')",
                    "INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-19', 500, 1500)"});
    // The cash book shows that the change was heard.
    QTRY_COMPARE_WITH_TIMEOUT(cassa.Qry->rowCount(), 5, 20000);
    QCOMPARE(ugyfelek.Tbl->rowCount(), 3);
    QCOMPARE(cella(ugyfelek.Tbl, aktSor, nevOszlop), QString("Gépelés alatt"));
    QVERIFY(u.uzenetek.isEmpty());
}

int main(int argc, char** argv)
{
    // The count is the program name, six arguments from the flag through the connection, then the
    // item and the customer: 1 + 6 + 2 = 9. This branch comes before QApplication because counter
    // A needs no windows, and a process may hold only one application object.
    if (argc == 9 && qstrcmp(argv[1], "--pult-a") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList a = app.arguments();
        const data::Kapcsolat k = teszt::pultKapcsolata(a);
        return pultA(k, a.at(7).toInt(), a.at(8).toInt());
    }
    QApplication app(argc, argv);
    TstValtozasok t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_valtozasok.moc"
