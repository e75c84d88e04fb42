// A counter outlives its server: a session ended under it or a server
// restarted is opened again at the next command, a command tried while the
// server is away is refused plainly with nothing written, and a COMMIT whose
// answer was lost is looked up, so the operator hears whether it reached the
// database. Every engine error reaches the operator in one Hungarian form.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::data;

class TstHelyreallitas : public QObject {
    Q_OBJECT
private slots:
    // A notice left over from the test before is not this test's.
    void init() { QCoreApplication::sendPostedEvents(); }
    void endedSessionIsOpenedAgainAtTheNextCommand();
    void serverAwayRefusesEachCommandUntilItIsBack();
    void commitCutOffIsLookedUp_data();
    void commitCutOffIsLookedUp();
    void engineErrorsAreSaidInOneHungarianForm();
};

namespace {

int mufajok(const teszt::TesztAdatbazis& t) { return t.ertek("SELECT COUNT(*) FROM mufaj").toInt(); }

bool mufajtIr(QSqlDatabase d, const QString& nev, QString* hiba)
{
    Tranzakcio tr(d);
    if (!tr.ok()) {
        *hiba = tr.hiba();
        return false;
    }
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT INTO mufaj (mufaj_nev) VALUES (?)"));
    q.addBindValue(nev);
    if (!q.exec()) {
        *hiba = hibaSzoveg(q.lastError(), d);
        return false;
    }
    if (!tr.commit()) {
        *hiba = tr.hiba();
        return false;
    }
    return true;
}

} // namespace

void TstHelyreallitas::endedSessionIsOpenedAgainAtTheNextCommand()
{
    KZ_CSAK_PG();
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QSignalSpy jelzes(&Helyreallitas::egy(), &Helyreallitas::helyreallt);
    teszt::munkamenetVege(t, db());

    // Nothing to be cut off: the next command finds the line dead before it
    // sends anything, opens it again and runs.
    QString hiba;
    QVERIFY2(mufajtIr(db(), QStringLiteral("Dráma"), &hiba), qPrintable(hiba));
    QCOMPARE(mufajok(t), 1);
    QTRY_COMPARE(jelzes.size(), 1);
    QCOMPARE(jelzes.at(0).at(0).toString(), kKapcsolat);
    QCOMPARE(jelzes.at(0).at(1).toString(), QString());
    // The new session holds the database as a desk does: maintenance is kept out.
    QVERIFY(hasznalatban(t.kapcsolat()));
    QVERIFY(!megnyit(t.kapcsolat(), &hiba, QStringLiteral("karbantartas"), Zar::Kizarolagos));

    // A session ended inside a write: that write is refused in Hungarian,
    // nothing of it stays, and the one after it works again.
    {
        Tranzakcio tr(db());
        QVERIFY(tr.ok());
        QSqlQuery q(db());
        QVERIFY(q.exec("INSERT INTO mufaj (mufaj_nev) VALUES ('Krimi')"));
        teszt::munkamenetVege(t, db());
        QVERIFY(!q.exec("INSERT INTO mufaj (mufaj_nev) VALUES ('Western')"));
        QCOMPARE(hibaSzoveg(q.lastError(), db()), kMegszakadt);
    }
    QCOMPARE(mufajok(t), 1);
    QVERIFY2(mufajtIr(db(), QStringLiteral("Vígjáték"), &hiba), qPrintable(hiba));
    QCOMPARE(mufajok(t), 2);
}

void TstHelyreallitas::serverAwayRefusesEachCommandUntilItIsBack()
{
    KZ_CSAK_PG();
    teszt::SajatSzerver szerver;
    QVERIFY(szerver.ok());
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QSignalSpy jelzes(&Helyreallitas::egy(), &Helyreallitas::helyreallt);
    QVERIFY(szerver.leall());

    QString hiba;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!mufajtIr(db(), QStringLiteral("Dráma"), &hiba));
        QCOMPARE(hiba, kElerhetetlen);
        QSqlQuery q(db());
        QVERIFY(!q.exec("SELECT COUNT(*) FROM mufaj"));
        QCOMPARE(hibaSzoveg(q.lastError(), db()), kElerhetetlen);
    }
    QVERIFY(szerver.indul());
    // The next try after the server is back (tries come at most once a second).
    QTest::qWait(1100);
    QVERIFY2(mufajtIr(db(), QStringLiteral("Dráma"), &hiba), qPrintable(hiba));
    QCOMPARE(mufajok(t), 1);
    QTRY_COMPARE(jelzes.size(), 1);
    QTest::qWait(50);
    QCOMPARE(jelzes.size(), 1);
}

void TstHelyreallitas::commitCutOffIsLookedUp_data()
{
    QTest::addColumn<bool>("rogzult");
    // The server committed and the line broke before the answer came.
    QTest::newRow("rögzítve") << true;
    // The session ended before the COMMIT reached the server.
    QTest::newRow("nem rögzült") << false;
}

void TstHelyreallitas::commitCutOffIsLookedUp()
{
    KZ_CSAK_PG();
    QFETCH(bool, rogzult);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QSignalSpy jelzes(&Helyreallitas::egy(), &Helyreallitas::helyreallt);
    bool sikerult = false;
    QString hiba;
    {
        Tranzakcio tr(db());
        QVERIFY(tr.ok());
        QSqlQuery q(db());
        QVERIFY(q.exec("INSERT INTO mufaj (mufaj_nev) VALUES ('Dráma')"));
        q.finish();
        if (rogzult) {
            Tranzakcio::valaszHorog() = [&t](QSqlDatabase& d) {
                teszt::munkamenetVege(t, d);
                return false;
            };
        } else {
            teszt::munkamenetVege(t, db());
        }
        sikerult = tr.commit();
        Tranzakcio::valaszHorog() = nullptr;
        hiba = tr.hiba();
    }
    QCOMPARE(sikerult, rogzult);
    QCOMPARE(mufajok(t), rogzult ? 1 : 0);
    if (!rogzult)
        QCOMPARE(hiba, QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval a rögzítés pillanatában; a "
                                      "művelet nem rögzült. Próbálja újra."));
    QTRY_COMPARE(jelzes.size(), 1);
    QCOMPARE(jelzes.at(0).at(1).toString(),
             rogzult ? QStringLiteral("A kapcsolat a rögzítés pillanatában szakadt meg; a művelet rögzítve.") : QString());
}

void TstHelyreallitas::engineErrorsAreSaidInOneHungarianForm()
{
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    QString hiba;
    QVERIFY2(megnyit(t.kapcsolat(), &hiba, QStringLiteral("masodik")), qPrintable(hiba));
    {
        // Another counter holds the write lock: a write outside a
        // transaction of the program's own waits, then is told in Hungarian.
        Tranzakcio masik(QSqlDatabase::database(QStringLiteral("masodik"), false));
        QVERIFY(masik.ok());
        QSqlQuery m(QSqlDatabase::database(QStringLiteral("masodik"), false));
        QVERIFY(m.exec("UPDATE beallit SET autonyom = 'I'"));
        QSqlQuery q(db());
        QVERIFY(!q.exec("UPDATE beallit SET autonyom = 'N'"));
        QVERIFY2(hibaSzoveg(q.lastError(), db()).startsWith("Egy másik pult éppen ír az adatbázisba"),
                 qPrintable(hibaSzoveg(q.lastError(), db())));
    }
    bezar(QStringLiteral("masodik"));
    // An error without words is never said as an empty reason.
    QVERIFY(!hibaSzoveg(QSqlError(), db()).trimmed().isEmpty());
    // Anything else in the engine's own words.
    QSqlQuery q(db());
    QVERIFY(!q.exec("SELECT nincs_ilyen FROM mufaj"));
    QVERIFY(hibaSzoveg(q.lastError(), db()).contains("nincs_ilyen"));
}

QTEST_MAIN(TstHelyreallitas)
#include "tst_helyreallitas.moc"
