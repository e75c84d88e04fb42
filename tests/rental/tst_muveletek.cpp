// The rental desk's data commands: renting out, taking back, membership fee
// and the cash book, each checked against the rows it leaves behind.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/Penztar.h"
#include "rental/Tagdij.h"
#include "rental/VisszavetelMuvelet.h"
#include "seged/Ora.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <future>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::rental;

namespace {

// Expected dates and periods in the tests that pin the clock are worked out from this moment: 24
// hours on is 2026-05-21 18:30, and the cash period reads 202605. Moving it means changing those
// literals too.
const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));

using teszt::arak;
using teszt::ugyfel;
using teszt::video;

// Gives back one value as text. Tests that check several columns join them in SQL, so a single
// comparison covers the whole row, and amounts show up in the database's own text form, such as
// 500.0.
QString sor(teszt::TesztAdatbazis& t, const QString& sql) { return t.ertek(sql).toString(); }

// Compared in full rather than by a fragment, so a change to the wording in the program has to be
// followed here.
const QString kMasikPult = QStringLiteral("Ez a tétel egy másik pult nyitott kölcsönzésében van.");

// Another counter's connection on the test's database, closed at the end
// (declare it before the commands that use it).
class MasikPult {
public:
    // A failed open only leaves a warning and ok() false. A check made in here could not end the
    // calling test, so each test that uses this class asks QVERIFY(m.ok()) straight after making
    // it.
    explicit MasikPult(const teszt::TesztAdatbazis& t)
    {
        QString hiba;
        m_ok = data::megnyit(t.kapcsolat(), &hiba, kNev);
        if (!m_ok)
            qWarning("%s", qPrintable(hiba));
    }
    ~MasikPult() { data::bezar(kNev); }
    bool ok() const { return m_ok; }
    // Looks the connection up by name on each call. The handles returned share that one
    // connection, so several commands built on db() act as the same counter.
    QSqlDatabase db() const { return QSqlDatabase::database(kNev); }
    // What the counter's end does to its claims: a crash, a lost session.
    void elveszti(int kolcsid) const
    {
        // Works on the database side only. The KolcsonzesMuvelet object whose number is given is
        // not told, so a test can go on calling it and see how it copes with a claim that is gone.
        QSqlDatabase d = db();
        data::Engine::of(d).releaseRental(d, kolcsid);
    }

private:
    // Qt keeps connections by name, so two objects of this class alive at once would stand for the
    // same connection, not for two counters.
    static inline const QString kNev = QStringLiteral("masik");
    bool m_ok = false;
};

// kint/kolcsid/ugyfel/fiztip of an item.
QString jelek(teszt::TesztAdatbazis& t, int video)
{
    // NULL and 0 read alike for the number and the customer, and a missing kind reads as a dash:
    // an item free in the shop gives N/0/0/-, a rental's first item something like N/51/1/1. The
    // cast is there because PostgreSQL refuses to mix a number and a text in COALESCE.
    return sor(t, QString("SELECT kint || '/' || COALESCE(kolcsid, 0) || '/' || COALESCE(ugyfel, 0) || '/' || "
                          "COALESCE(CAST(fiztip AS TEXT), '-') FROM video WHERE video = %1")
                      .arg(video));
}

} // namespace

// Checks the data commands through the rows they leave. Each test builds its own TesztAdatbazis,
// so rows do not carry over and the tests can run in any order; what they do share is the
// process-wide accept hook and the named connections. A slot ending in _data supplies the rows for
// the test of the same name.
class TstMuveletek : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nextRentalNumber();
    void newRentalTakesItsNumberInsideTheWrite();
    void rentalNumberReadUnderTheWriteLock();
    void emptiedRentalKeepsItsNumber();
    void itemInAnotherOpenRentalIsRefused_data();
    void itemInAnotherOpenRentalIsRefused();
    void itemsLostToAnotherCounter();
    void abandonedRentalIsReleased();
    void dueMoment_data();
    void dueMoment();
    void acceptStampsItems_data();
    void acceptStampsItems();
    void removeAndAddBeforeAccept();
    void cancelLeavesNoResidue();
    void failedStartLeavesNoNumber();
    void failedCancelChangesNothing_data();
    void failedCancelChangesNothing();
    void failedReadRefusesAccept_data();
    void failedReadRefusesAccept();
    void emptiedAcceptBooksZero_data();
    void emptiedAcceptBooksZero();
    void refusesItemThatWentOutMeanwhile();
    void crashDuringAcceptLeavesNoHalfRental();
    void takeBackAllRentalsOfCustomer_data();
    void takeBackAllRentalsOfCustomer();
    void takeBackRefusesStaleList();
    void overdue_data();
    void overdue();
    void feeExpiry_data();
    void feeExpiry();
    void feePaymentBooksAndExtends();
    void cashBalanceRule();
    void nextCustomerCode();
};

// Qt Test runs this before each test and each data row. The hook is static, so one left set would
// fire inside the accepts of later tests.
void TstMuveletek::init() { KolcsonzesMuvelet::elfogadHorog() = nullptr; }

// The next number is one above the highest stored: an empty table gives 1, and NULL, 7 and 0
// together give 8.
void TstMuveletek::nextRentalNumber()
{
    teszt::TesztAdatbazis t;
    QCOMPARE(kovetkezoKolcsid(), 1);
    t.exec("INSERT INTO video (azon, kolcsid) VALUES (1, NULL), (2, 7), (3, 0)");
    QCOMPARE(kovetkezoKolcsid(), 8);
    // A number that cannot be read is no number: 0 and the database's reason.
    t.exec("ALTER TABLE video RENAME COLUMN kolcsid TO regi_kolcsid");
    QString hiba;
    // With the column renamed the query itself fails. Returning 1 here, as for an empty table,
    // would hide that, so the caller can tell the two apart by the 0 and the filled message.
    QCOMPARE(kovetkezoKolcsid(&hiba), 0);
    QVERIFY(hiba.contains("kolcsid"));
}

void TstMuveletek::newRentalTakesItsNumberInsideTheWrite()
{
    // A rental begun with 0 takes the next number with its first item, under
    // the write lock; 0 itself (what every item in the shop carries) is never
    // a rental's number, or the rental would take them all.
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 1, {}, 1);
    const int b = video(t, 2, {}, 1);
    // Nothing but the stored 7 lifts the new rental's number to 8. The item itself is not part of
    // that rental and must still carry 7 at the end.
    t.exec("UPDATE video SET kolcsid = 7 WHERE video = ?", {b});
    KolcsonzesMuvelet k(u, 0, 1, 24);
    QString hiba;
    QVERIFY2(k.kezd(a, &hiba), qPrintable(hiba));
    QCOMPARE(k.kolcsid(), 8);
    QCOMPARE(t.ertek(QStringLiteral("SELECT kolcsid FROM video WHERE video = %1").arg(a)).toInt(), 8);
    QCOMPARE(t.ertek(QStringLiteral("SELECT ugyfel FROM video WHERE video = %1").arg(a)).toInt(), u);
    QCOMPARE(t.ertek(QStringLiteral("SELECT kolcsid FROM video WHERE video = %1").arg(b)).toInt(), 7);
    KolcsonzesMuvelet masik(u, 0, 1, 24);
    // This rental was made with 0 and has had no first item, so there is no number to load by. A
    // load by 0 would match what lies in the shop; the refusal leaves the list empty instead.
    QVERIFY(!masik.betolt(&hiba));
    QCOMPARE(hiba, QString("Érvénytelen kölcsönzési szám."));
    QVERIFY(masik.videok().isEmpty());
}

namespace {

// Tells whether the SQLite connection it is installed on waits for a lock.
int varakozasJelzo(void* jelzo, int n)
{
    // SQLite calls this when the connection meets a lock; n counts the earlier calls for the same
    // wait. The flag goes up before the sleep, so the thread holding the lock learns of the wait
    // while it lasts. It is atomic because the two threads write and read it.
    static_cast<std::atomic<bool>*>(jelzo)->store(true);
    // A return of 0 makes SQLite give up with a busy error, 1 makes it try again. Calls 0 to 1000
    // sleep 10 ms each, so the wait ends after roughly ten seconds.
    if (n > 1000)
        return 0;
    sqlite3_sleep(10);
    return 1;
}

} // namespace

// The order of steps is forced: the helper thread writes 50 and reports, this thread calls kezd
// and blocks on the lock, the helper sees the wait and commits, and kezd goes on to take 51. If
// the helper committed without seeing the wait, a number read too early could pass unnoticed.
void TstMuveletek::rentalNumberReadUnderTheWriteLock()
{
    // Another counter holds the write lock and stores rental 50 while this
    // one waits for the lock: the new rental must come after it.
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1);
    std::atomic<bool> varakozik{false};
    sqlite3* kezelo = nullptr;
    // On SQLite the driver's handle is a QVariant holding a sqlite3 pointer, hence the cast of its
    // data. Installing the handler replaces the connection's busy timeout until it is put back
    // below. On PostgreSQL kezelo stays null, which later selects the other way of noticing the
    // wait.
    if (!teszt::pgTeszt()) {
        const QVariant h = t.db().driver()->handle();
        kezelo = *static_cast<sqlite3* const*>(h.data());
        sqlite3_busy_handler(kezelo, varakozasJelzo, &varakozik);
    }
    // Carries one message from the helper: an error text, or an empty string once the write lock
    // is held. Each path in the thread must set it, or the get() below would wait for ever.
    std::promise<QString> tartja;
    std::promise<void> kesz;
    // The future is moved into the thread under the promise's name: inside the lambda kesz is
    // waited on, outside it is set.
    std::thread masik([&, kesz = kesz.get_future()]() mutable {
        QString hiba;
        const QString nev = QStringLiteral("iro");
        // Opened inside the thread because a Qt database connection may be used only by the thread
        // that created it.
        if (!data::megnyit(t.kapcsolat(), &hiba, nev)) {
            tartja.set_value(hiba);
            return;
        }
        {
            // This block ends before bezar below, so the query, the transaction and the handle are
            // gone when their connection is closed.
            QSqlDatabase d = QSqlDatabase::database(nev);
            data::Tranzakcio tr(d);
            QSqlQuery q(d);
            q.prepare("UPDATE video SET kint = 'I', ugyfel = ?, kolcsid = 50 WHERE video = ?");
            q.addBindValue(u);
            q.addBindValue(a);
            if (!tr.ok() || !q.exec()) {
                tartja.set_value(tr.ok() ? q.lastError().text() : tr.hiba());
            } else {
                // Reported before the commit, while the row with 50 is written but not yet visible
                // to others. The main thread may start its rental from here on.
                tartja.set_value(QString());
                // Commits only once the other connection waits for the lock.
                QElapsedTimer ido;
                ido.start();
                QSqlQuery v(d);
                // Bounded to 20 seconds so that a wait that is not noticed cannot hang the test;
                // the commit follows in either case.
                while (ido.elapsed() < 20000) {
                    // SQLite tells of the wait through the flag; the whole chain after the colon
                    // is the PostgreSQL side, which looks for an advisory lock asked for but not
                    // granted. Limiting it to the current database keeps waits elsewhere on the
                    // same server from counting.
                    if (kezelo ? varakozik.load()
                               : v.exec("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
                                        "AND database = (SELECT oid FROM pg_database "
                                        "WHERE datname = current_database())")
                                     && v.next() && v.value(0).toInt() > 0)
                        break;
                    // Ends the result before the next poll; the same call after the loop does so
                    // before the commit.
                    v.finish();
                    QThread::msleep(10);
                }
                v.finish();
                tr.commit();
            }
            kesz.wait();
        }
        data::bezar(nev);
    });
    // Blocks until the helper holds the lock or has failed. On failure the rental is skipped and
    // the message is checked only after the thread has been joined.
    QString hiba = tartja.get_future().get();
    int szam = 0;
    if (hiba.isEmpty()) {
        KolcsonzesMuvelet k(u, 0, 1, 24);
        // A refusal without a message would leave hiba empty and look like success further down,
        // so a word is put in its place.
        if (!k.kezd(b, &hiba) && hiba.isEmpty())
            hiba = "kezd";
        szam = k.kolcsid();
    }
    // Failures above are collected in hiba instead of being checked on the spot. A QVERIFY there
    // would return from the test with the thread still running, and destroying a joinable
    // std::thread terminates the whole process.
    kesz.set_value();
    masik.join();
    // Takes the handler off the connection again, since it holds a pointer to the local varakozik.
    if (kezelo)
        sqlite3_busy_timeout(kezelo, data::kIrasVarakozasMs);
    QVERIFY2(hiba.isEmpty(), qPrintable(hiba));
    // One above the 50 the helper committed during the wait. A number read before the lock was
    // granted would have been 1.
    QCOMPARE(szam, 51);
    QCOMPARE(jelek(t, b), QString("N/51/%1/1").arg(u));
}

void TstMuveletek::emptiedRentalKeepsItsNumber()
{
    // A rental whose items were all removed is still open: its number stays
    // its own though no item carries it.
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1);
    MasikPult m(t);
    QVERIFY(m.ok());
    KolcsonzesMuvelet elso(u, 0, 1, 24, m.db());
    QString hiba;
    QVERIFY2(elso.kezd(a, &hiba), qPrintable(hiba));
    QCOMPARE(elso.kolcsid(), 1);
    QVERIFY(elso.torol(a, &hiba));
    // No item carries a number at this point, so the stored rows alone would give 1 again. The
    // expected 2 shows that the open but empty rental elso still holds its number, across two
    // connections.
    KolcsonzesMuvelet masodik(u, 0, 1, 24);
    QVERIFY2(masodik.kezd(b, &hiba), qPrintable(hiba));
    QCOMPARE(masodik.kolcsid(), 2);
    // Nor does this program give it twice.
    QVERIFY(masodik.torol(b, &hiba));
    // Same situation, but now masodik is on the same connection as the new rental, and both
    // earlier rentals are empty yet alive.
    KolcsonzesMuvelet harmadik(u, 0, 1, 24);
    QVERIFY2(harmadik.kezd(a, &hiba), qPrintable(hiba));
    QCOMPARE(harmadik.kolcsid(), 3);
}

void TstMuveletek::itemInAnotherOpenRentalIsRefused_data()
{
    // Names the call by which the second counter reaches for the item; all three must refuse it
    // with the same message.
    QTest::addColumn<QString>("hol");
    QTest::newRow("first item") << "kezd";
    QTest::newRow("item added") << "hozzaad";
    QTest::newRow("before the choosers") << "kiadhato";
}

void TstMuveletek::itemInAnotherOpenRentalIsRefused()
{
    QFETCH(QString, hol);
    teszt::TesztAdatbazis t;
    arak(t);
    const int u1 = ugyfel(t, "Első"), u2 = ugyfel(t, "Második");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1), c = video(t, 3, {}, 1);
    MasikPult m(t);
    QVERIFY(m.ok());
    // Counter A: `a` first, `b` added.
    KolcsonzesMuvelet pultA(u1, 0, 1, 24, m.db());
    QString hiba;
    QVERIFY2(pultA.kezd(a, &hiba), qPrintable(hiba));
    QVERIFY2(pultA.hozzaad(b, &hiba), qPrintable(hiba));
    const int szamA = pultA.kolcsid();

    // Counter B reaches for both.
    KolcsonzesMuvelet pultB(u2, 0, 3, 4);
    // The two items are marked differently: a, the first item, carries customer and kind, while b
    // has only the rental's number. Both must be refused.
    for (int v : {a, b}) {
        hiba.clear();
        if (hol == "kezd") {
            QVERIFY(!pultB.kezd(v, &hiba));
            // A refused start gives out no number, so the rental can still be begun with another
            // item.
            QCOMPARE(pultB.kolcsid(), 0);
        } else if (hol == "hozzaad") {
            // A rental made with 0 gets its number from its first item, so c opens this one. On
            // the second pass the number is no longer 0 and the start is skipped.
            if (pultB.kolcsid() == 0)
                QVERIFY2(pultB.kezd(c, &hiba), qPrintable(hiba));
            QVERIFY(!pultB.hozzaad(v, &hiba));
        } else {
            QVERIFY(!kiadhato(v, &hiba));
        }
        QCOMPARE(hiba, kMasikPult);
    }
    // The refused items must not slip into the second counter's list either; only c, where it was
    // used to open the rental, may be there.
    QVERIFY(pultB.videok() == (hol == "hozzaad" ? QList<int>{c} : QList<int>{}));
    QCOMPARE(jelek(t, a), QString("N/%1/%2/1").arg(szamA).arg(u1));
    // An added item gets just the rental's number until the accept; customer and kind are on the
    // first item alone.
    QCOMPARE(jelek(t, b), QString("N/%1/0/-").arg(szamA));
    // Where c opened the second counter's rental, either answer is accepted; in the other two
    // cases it must be free.
    QVERIFY(kiadhato(c, &hiba) || hol == "hozzaad");

    // Counter A goes on undisturbed.
    QVERIFY2(pultA.elfogad(true, &hiba), qPrintable(hiba));
    QCOMPARE(sor(t, "SELECT group_concat(video, ' ') FROM (SELECT video FROM video WHERE kint = 'I' ORDER BY video) AS s"),
             QString("%1 %2").arg(a).arg(b));
    // An item the operator took out of the open rental is free at once.
    if (hol == "hozzaad") {
        QVERIFY(pultB.torol(c, &hiba));
        // Begun on the first counter's connection, so it succeeds only if the second counter's
        // claim on c really ended with the removal.
        KolcsonzesMuvelet pultC(u1, 0, 1, 24, m.db());
        QVERIFY2(pultC.kezd(c, &hiba), qPrintable(hiba));
    }
}

void TstMuveletek::itemsLostToAnotherCounter()
{
    // Counter A lost its claim (its session ended under it); counter B took
    // A's first item, whose customer and kind were A's.
    teszt::TesztAdatbazis t;
    arak(t);
    // An opening cash row, so that a refused accept can be told by the count staying at 1.
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-01', 1000, 1000)");
    const int u1 = ugyfel(t, "Első"), u2 = ugyfel(t, "Második");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1), c = video(t, 3, {}, 1);
    MasikPult m(t);
    QVERIFY(m.ok());
    KolcsonzesMuvelet pultA(u1, 0, 1, 24, m.db());
    QString hiba;
    QVERIFY2(pultA.kezd(a, &hiba), qPrintable(hiba));
    QVERIFY2(pultA.hozzaad(b, &hiba), qPrintable(hiba));
    KolcsonzesMuvelet pultB(u2, 0, 3, 4);
    QVERIFY2(pultB.kezd(c, &hiba), qPrintable(hiba));
    // From here the first counter still has both items in its list but no claim behind them, which
    // is what lets the next line succeed.
    m.elveszti(pultA.kolcsid());
    QVERIFY2(pultB.hozzaad(a, &hiba), qPrintable(hiba));
    // Taken over: only B's number on it, nothing of A's.
    QCOMPARE(jelek(t, a), QString("N/%1/0/-").arg(pultB.kolcsid()));

    // A is told, and books nothing.
    QVERIFY(!pultA.elfogad(true, &hiba));
    // The message names the item by its azon padded to five digits, 1 giving 00001.
    QVERIFY2(hiba.startsWith("Ez a tétel időközben egy másik kölcsönzésbe került: 00001"), qPrintable(hiba));
    // Removing what B has leaves it to B; removing its own clears it.
    QVERIFY(pultA.torol(a, &hiba));
    // The first counter's removal clears an item only while it still carries that counter's
    // number. Without this rule it would strip the item from the rental it has moved to.
    QCOMPARE(jelek(t, a), QString("N/%1/0/-").arg(pultB.kolcsid()));
    QVERIFY(pultA.torol(b, &hiba));
    QCOMPARE(jelek(t, b), QString("N/0/0/-"));
    // The list went empty because of B: said, nothing booked.
    QVERIFY(!pultA.elfogad(true, &hiba));
    // Unlike a list the operator emptied, which can be accepted and books 0, this one lost an item
    // to another counter, so the accept is refused.
    QCOMPARE(hiba, QString("A kölcsönzés tételeit időközben egy másik pult vette el, a lista üres.\n"
                           "A kölcsönzés nem lett rögzítve."));
    QVERIFY(!pultA.elfogadva());
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    // B removes it again: it is back in the shop with no rental's marks.
    QVERIFY(pultB.torol(a, &hiba));
    QCOMPARE(jelek(t, a), QString("N/0/0/-"));
    QCOMPARE(jelek(t, c), QString("N/%1/%2/3").arg(pultB.kolcsid()).arg(u2));
}

void TstMuveletek::abandonedRentalIsReleased()
{
    // Counter A's rental is abandoned (the counter crashed: nobody holds its
    // claim); counter C's is open. A new rental begun at counter B clears
    // what A left on its first item and leaves C's alone.
    teszt::TesztAdatbazis t;
    arak(t);
    const int u1 = ugyfel(t, "Első"), u2 = ugyfel(t, "Második");
    const int a = video(t, 1, {}, 1), a2 = video(t, 2, {}, 1), c = video(t, 3, {}, 1), d = video(t, 4, {}, 1);
    MasikPult m(t);
    QVERIFY(m.ok());
    QString hiba;
    KolcsonzesMuvelet pultA(u1, 0, 1, 24, m.db());
    QVERIFY2(pultA.kezd(a, &hiba) && pultA.hozzaad(a2, &hiba), qPrintable(hiba));
    m.elveszti(pultA.kolcsid());
    // Shares a connection with the abandoned rental. The claim therefore has to be judged by
    // rental number: the lost one is cleared while this one, on the same connection, stays
    // protected.
    KolcsonzesMuvelet pultC(u1, 0, 3, 4, m.db());
    QVERIFY2(pultC.kezd(c, &hiba), qPrintable(hiba));
    const QString cJelei = jelek(t, c);

    // A's items are rentable again at once.
    QVERIFY2(kiadhato(a, &hiba) && kiadhato(a2, &hiba), qPrintable(hiba));
    KolcsonzesMuvelet pultB(u2, 0, 1, 24);
    // Starting with d, an item the abandoned rental did not have, is enough to clear both a and
    // a2. The clearing goes by the abandoned rental, not by the item being taken.
    QVERIFY2(pultB.kezd(d, &hiba), qPrintable(hiba));
    QCOMPARE(jelek(t, a), QString("N/0/0/-"));
    QCOMPARE(jelek(t, a2), QString("N/0/0/-"));
    QCOMPARE(jelek(t, c), cJelei);
    QVERIFY(!kiadhato(c, &hiba));
    QCOMPARE(hiba, kMasikPult);
    // Had counter A lived on, it is told.
    QVERIFY(!pultA.elfogad(false, &hiba));
    // Here the item carries no rental's number any more, so the text says it dropped out; had
    // another rental taken it, the message would speak of that rental instead.
    QCOMPARE(hiba, QString("Ez a tétel időközben kikerült a kölcsönzésből: 00001 Film 1\nA kölcsönzés nem lett rögzítve."));
}

void TstMuveletek::dueMoment_data()
{
    QTest::addColumn<QDateTime>("kiadva");
    QTest::addColumn<int>("ora");
    QTest::addColumn<QDateTime>("vissza");
    QTest::newRow("24 h") << kMost << 24 << QDateTime(QDate(2026, 5, 21), QTime(18, 30));
    // 20:00 and 8 hours make 28:00, which is 04:00 on the next day.
    QTest::newRow("8 h past midnight") << QDateTime(QDate(2026, 5, 20), QTime(20, 0)) << 8
                                       << QDateTime(QDate(2026, 5, 21), QTime(4, 0));
    QTest::newRow("4 h") << kMost << 4 << QDateTime(QDate(2026, 5, 20), QTime(22, 30));
    // Where the clocks go forward on 29 March 2026 at 02:00, 02:30 does not exist that day. What
    // is expected is the same wall clock time one day later, as QDateTime builds it from that date
    // and time.
    QTest::newRow("24 h over the clock change") << QDateTime(QDate(2026, 3, 28), QTime(2, 30)) << 24
                                                << QDateTime(QDate(2026, 3, 29), QTime(2, 30));
    QTest::newRow("year end") << QDateTime(QDate(2026, 12, 31), QTime(23, 0)) << 24
                              << QDateTime(QDate(2027, 1, 1), QTime(23, 0));
}

void TstMuveletek::dueMoment()
{
    QFETCH(QDateTime, kiadva);
    QFETCH(int, ora);
    QFETCH(QDateTime, vissza);
    const QDateTime h = hatarido(kiadva, ora);
    // Date and time are compared apart, as read off the wall clock, and a failure shows which of
    // the two is wrong.
    QCOMPARE(h.date(), vissza.date());
    QCOMPARE(h.time(), vissza.time());
}

void TstMuveletek::acceptStampsItems_data()
{
    // Paying in advance adds a cash row at the accept. The stamps on the items and the customer's
    // history are expected to be the same in both cases.
    QTest::addColumn<bool>("elorefizet");
    QTest::newRow("paid at return") << false;
    QTest::newRow("paid in advance") << true;
}

void TstMuveletek::acceptStampsItems()
{
    QFETCH(bool, elorefizet);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    arak(t);
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-01', 1000, 1000)");
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 10, {}, 1);        // 500, never rented
    const int b = video(t, 11, {}, 2, 1, 3);   // 300
    const int c = video(t, 12, {}, 3, 1, 0);   // no price for the pair

    KolcsonzesMuvelet k(u, kovetkezoKolcsid(), 1, 24);
    QString hiba;
    QVERIFY(k.kezd(a, &hiba));
    QVERIFY(k.hozzaad(c, &hiba));
    QVERIFY(k.hozzaad(b, &hiba));
    // c was added before b but comes last here, so the list does not follow the order of adding.
    // The indexes below depend on that.
    const QList<KolcsonzesTetel> l = k.tetelek();
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[0].video, a);
    QCOMPARE(l[1].ar, 300.0);
    QVERIFY(!l[2].vanAr);
    // 500 for a and 300 for b; c has no price and adds nothing.
    QCOMPARE(k.fizetendo(), 800.0);
    QVERIFY2(k.elfogad(elorefizet, &hiba), qPrintable(hiba));

    // Rows come in the order a, b, c. The rental count goes up by one on each: a from nothing to
    // 1, b from 3 to 4, c from 0 to 1. The missing price of c is stored as 0.0, not left NULL.
    QCOMPARE(sor(t, QString("SELECT group_concat(kint || ugyfel || '/' || kolcsid || '/' || fiztip || '/' || kolcsonozve "
                            "|| '/' || ifnull(ar, ''), ' ') FROM (SELECT * FROM video ORDER BY video) AS s")),
             QString("I%1/1/1/1/500.0 I%1/1/1/4/300.0 I%1/1/1/1/0.0").arg(u));
    QCOMPARE(sor(t, QString("SELECT dat_kiadva || ' ' || ido_kiadva || ' ' || dat_visszakell || ' ' || ido_visszakell "
                            "FROM video WHERE video = %1").arg(a)),
             QString("2026-05-20 18:30:00 2026-05-21 18:30:00"));
    QCOMPARE(sor(t, "SELECT group_concat(ugyfel || ':' || video || ':' || datum, ' ') FROM ugyfel_video"),
             QString("%1:%2:2026-05-20 %1:%3:2026-05-20 %1:%4:2026-05-20").arg(u).arg(a).arg(b).arg(c));
    // The new balance is the last row's 1000 plus the 800 due, so 1800.
    if (elorefizet)
        QCOMPARE(sor(t, "SELECT cassatip || ugyfel || '/' || ifnull(osszeg, '') || '/' || ifnull(penzvan, '') || '/' || idoszak || '/' || datum "
                        "FROM cassa ORDER BY cassa DESC LIMIT 1"),
                 QString("B%1/800.0/1800.0/202605/2026-05-20").arg(u));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), elorefizet ? 2 : 1);
}

void TstMuveletek::removeAndAddBeforeAccept()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Nagy Béla");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1), c = video(t, 3, {}, 2);
    KolcsonzesMuvelet k(u, 5, 1, 24);
    QString hiba;
    // The rental is emptied straight after its start and then goes on with other items under the
    // same number 5, which the later count relies on.
    QVERIFY(k.kezd(a, &hiba));
    QVERIFY(k.torol(a, &hiba));
    QVERIFY(k.hozzaad(b, &hiba));
    QVERIFY(k.hozzaad(c, &hiba));
    QVERIFY(k.hozzaad(b, &hiba)); // twice: still once
    QCOMPARE(k.tetelek().size(), 2);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kolcsid = 5").toInt(), 2);
    QVERIFY(k.elfogad(false, &hiba));
    QCOMPARE(sor(t, "SELECT group_concat(video || kint, ' ') FROM video WHERE kint = 'I'"),
             QString("%1I %2I").arg(b).arg(c));
    // The item that began the rental had customer and kind on it; its removal must clear those
    // together with the number.
    QCOMPARE(sor(t, QString("SELECT kint || '/' || kolcsid || '/' || ugyfel || '/' || ifnull(fiztip, '-') "
                            "FROM video WHERE video = %1").arg(a)),
             QString("N/0/0/-"));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 2);
}

void TstMuveletek::cancelLeavesNoResidue()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Nagy Béla");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1);
    {
        // The command lives only in this block, so the checks after it see what is left in the
        // rows and nothing held in memory.
        KolcsonzesMuvelet k(u, 3, 1, 24);
        QVERIFY(k.kezd(a, nullptr));
        QVERIFY(k.hozzaad(b, nullptr));
        k.megszakit();
    }
    QCOMPARE(sor(t, "SELECT group_concat(kint || kolcsid || COALESCE(ugyfel, 0) || ifnull(fiztip, '-'), ' ') FROM video"),
             QString("N00- N00-"));
    // The customer's take-back list is the second look at the same rule: a cancelled rental must
    // not appear there as something to bring back.
    VisszavetelMuvelet v(u);
    QVERIFY(v.betolt());
    QVERIFY(v.tetelek().isEmpty());
}

// The first item's customer cannot be written: its rental number must not
// stay behind either.
void TstMuveletek::failedStartLeavesNoNumber()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Nagy Béla");
    const int a = video(t, 1, {}, 1);
    // The trigger fires only on an update that writes ugyfel. Both columns must read 0 afterwards,
    // so a number written with or before the customer has to be undone too.
    teszt::tiltas(t, "tilt", "BEFORE UPDATE OF ugyfel ON video", "tiltva");
    KolcsonzesMuvelet k(u, 3, 1, 24);
    QString hiba;
    QVERIFY(!k.kezd(a, &hiba));
    QVERIFY2(hiba.contains("tiltva"), qPrintable(hiba));
    QCOMPARE(sor(t, "SELECT kolcsid || '/' || COALESCE(ugyfel, 0) FROM video"), QString("0/0"));
    QVERIFY(k.tetelek().isEmpty());
}

void TstMuveletek::failedCancelChangesNothing_data()
{
    // The two triggers stop the cancel at different points: one on clearing the second item's
    // number, the other on clearing the customer. Neither may leave a half cleared rental.
    QTest::addColumn<QString>("tilt");
    QTest::newRow("second item's number") << "BEFORE UPDATE OF kolcsid ON video WHEN OLD.azon = 2";
    QTest::newRow("first item's customer") << "BEFORE UPDATE OF ugyfel ON video";
}

void TstMuveletek::failedCancelChangesNothing()
{
    QFETCH(QString, tilt);
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Nagy Béla");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 1);
    const QString allapot = "SELECT group_concat(video || kint || kolcsid || COALESCE(ugyfel, 0) || ifnull(fiztip, '-'), ' ') "
                            "FROM (SELECT * FROM video ORDER BY video) AS s";
    KolcsonzesMuvelet k(u, 3, 1, 24);
    QVERIFY(k.kezd(a, nullptr));
    QVERIFY(k.hozzaad(b, nullptr));
    // A picture of all items taken before the trigger exists; the failed cancel must leave exactly
    // this.
    const QString elotte = sor(t, allapot);
    teszt::tiltas(t, "tilt", tilt, "tilos");
    QString hiba;
    QVERIFY(!k.megszakit(&hiba));
    QVERIFY2(hiba.startsWith("Az adatbázisba írás nem sikerült: ") && hiba.contains("tilos"), qPrintable(hiba));
    QCOMPARE(sor(t, allapot), elotte);
    // Nothing was lost: once the database lets it, the cancel completes.
    teszt::tiltasEldob(t, "tilt");
    // The second try works only if the command kept its number and items after the failed one.
    QVERIFY(k.megszakit(&hiba));
    QCOMPARE(sor(t, allapot), QString("%1N00- %2N00-").arg(a).arg(b));
}

void TstMuveletek::failedReadRefusesAccept_data()
{
    // Statements that break a read, followed by a fragment the database's own message must
    // contain. The balance row relies on the lowest 64-bit integer having no positive counterpart:
    // SQLite's abs() fails on it with an integer overflow whenever penzvan is read.
    QTest::addColumn<QStringList>("rontas");
    QTest::addColumn<QString>("ok");
    QTest::newRow("price matrix") << QStringList{"ALTER TABLE fiztip_arkat RENAME TO regi_arak"} << "fiztip_arkat";
    // The balance column cannot be read while rows can still be appended.
    QTest::newRow("cash balance") << QStringList{
        "ALTER TABLE cassa RENAME TO cassa_t",
        "CREATE VIEW cassa AS SELECT cassa, cassatip, datum, ugyfel, osszeg, "
        "abs(-9223372036854775807 - 1) AS penzvan, idoszak FROM cassa_t",
        "CREATE TRIGGER cassa_be INSTEAD OF INSERT ON cassa BEGIN INSERT INTO cassa_t "
        "(cassatip, datum, ugyfel, osszeg, penzvan, idoszak) VALUES (NEW.cassatip, NEW.datum, NEW.ugyfel, "
        "NEW.osszeg, NEW.penzvan, NEW.idoszak); END"} << "overflow";
}

void TstMuveletek::failedReadRefusesAccept()
{
    QFETCH(QStringList, rontas);
    QFETCH(QString, ok);
    // The balance row's trigger has its body written in place, as SQLite takes it; PostgreSQL
    // wants a function there, so that row is left out.
    if (teszt::pgTeszt() && rontas.join(' ').contains("INSTEAD OF"))
        QSKIP("a nézet mögötti tábla az SQLite triggerével íródik");
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    arak(t);
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-01', 1000, 1000)");
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 10, {}, 1);
    KolcsonzesMuvelet k(u, 1, 1, 24);
    QVERIFY(k.kezd(a, nullptr));
    // The tables are broken only now, after the start succeeded, so it is the accept that meets
    // the failed read.
    for (const QString& r : rontas)
        t.exec(r);
    QString hiba;
    QVERIFY(!k.elfogad(true, &hiba));
    QVERIFY2(hiba.startsWith("Az adatbázis olvasása nem sikerült: ") && hiba.contains(ok), qPrintable(hiba));
    QVERIFY(!k.elfogadva());
    // The item is still in the shop under its open rental's number 1 and without a price, so the
    // accept left nothing half done.
    QCOMPARE(sor(t, "SELECT kint || kolcsid || ifnull(ar, '-') FROM video"), QString("N1-"));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    // In the balance row cassa is now a view. Counting its rows does not read penzvan, so this
    // works although the balance cannot be read.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
}

void TstMuveletek::emptiedAcceptBooksZero_data()
{
    QTest::addColumn<bool>("elorefizet");
    QTest::newRow("paid at return") << false;
    QTest::newRow("paid in advance") << true;
}

void TstMuveletek::emptiedAcceptBooksZero()
{
    // The operator removed every item: the accept changes no item and writes
    // no history; paid in advance it books the rental's sum, 0.
    QFETCH(bool, elorefizet);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    arak(t);
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('B', '2026-05-01', 1000, 1000)");
    const int u = ugyfel(t, "Nagy Béla");
    const int a = video(t, 1, {}, 1);
    KolcsonzesMuvelet k(u, 1, 1, 24);
    QVERIFY(k.kezd(a, nullptr));
    QVERIFY(k.torol(a, nullptr));
    QString hiba;
    QVERIFY2(k.elfogad(elorefizet, &hiba), qPrintable(hiba));
    QVERIFY(k.elfogadva());
    // Amounts are cast to whole numbers so that their text is the same on both databases. The
    // opening row has no period, hence the two slashes side by side; the booked 0 leaves the
    // balance at 1000.
    QCOMPARE(sor(t, "SELECT group_concat(x, ';') FROM (SELECT cassatip || '/' || COALESCE(ugyfel, 0) || '/' || "
                    "CAST(osszeg AS INTEGER) || '/' || CAST(penzvan AS INTEGER) || '/' || COALESCE(idoszak, '') || '/' "
                    "|| datum AS x FROM cassa ORDER BY cassa) AS s"),
             QString("B/0/1000/1000//2026-05-01") + (elorefizet ? QString(";B/%1/0/1000/202605/2026-05-20").arg(u) : QString()));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    // A comparison with NULL is not true in SQL, so items whose marks are NULL count as clear,
    // just like those with 0.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I' OR ugyfel <> 0 OR kolcsid <> 0").toInt(), 0);
}

void TstMuveletek::refusesItemThatWentOutMeanwhile()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u1 = ugyfel(t, "Első"), u2 = ugyfel(t, "Második");
    const int a = video(t, 1, {}, 1), b = video(t, 42, {}, 1);
    // The first counter lost its claim on the rental (its session ended
    // under it), so the second could take its item.
    MasikPult m(t);
    QVERIFY(m.ok());
    KolcsonzesMuvelet k1(u1, 1, 1, 24, m.db());
    QVERIFY(k1.kezd(a, nullptr));
    QVERIFY(k1.hozzaad(b, nullptr));
    // 1 is the number k1 was made with. Without this release the other counter's hozzaad two lines
    // below would be refused.
    m.elveszti(1);
    KolcsonzesMuvelet k2(u2, 2, 1, 24);
    QVERIFY(k2.hozzaad(b, nullptr));
    QVERIFY(k2.elfogad(true, nullptr));

    QString hiba;
    QVERIFY(!k1.elfogad(true, &hiba));
    // The item both carries another rental's number and is out; being out is what gets reported.
    QVERIFY2(hiba.startsWith("Ez a tétel már kölcsönözve lett: 00042"), qPrintable(hiba));
    // The lost item b stops the whole accept: a, which could have gone out, stays in the shop.
    QCOMPARE(sor(t, QString("SELECT kint FROM video WHERE video = %1").arg(a)), QString("N"));
    QCOMPARE(sor(t, QString("SELECT ugyfel FROM video WHERE video = %1").arg(b)), QString::number(u2));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 1);
    // The single cash row is the second counter's advance payment.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
    // An item that is out cannot be added either.
    KolcsonzesMuvelet k3(u1, 3, 1, 24);
    QVERIFY(!k3.hozzaad(b, &hiba));
    QCOMPARE(hiba, QString("Ez a tétel már kölcsönözve lett"));
}

void TstMuveletek::crashDuringAcceptLeavesNoHalfRental()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Nagy Béla");
    const QList<int> videok{video(t, 1, {}, 1), video(t, 2, {}, 1), video(t, 3, {}, 2)};
    {
        KolcsonzesMuvelet k(u, 1, 1, 24);
        for (int v : videok)
            QVERIFY(k.hozzaad(v, nullptr));
    }
    // The child gets a copy of the parent's open connection, which must not be used on both sides
    // of a fork, so it opens one of its own. Its exit code is its only report: 2 for a failed
    // open, 7 for dying in the hook, 3 if the accept ran to its end.
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        // The child accepts on its own connection and dies right after the
        // first item is written, before anything is committed.
        QString hiba;
        if (!data::megnyit(t.kapcsolat(), &hiba, "gyerek"))
            _exit(2);
        KolcsonzesMuvelet k(u, 1, 1, 24, QSqlDatabase::database("gyerek"));
        for (int v : videok)
            k.hozzaad(v, nullptr);
        // Set in the child's memory only, so the parent's hook stays empty. _exit ends the process
        // without destructors or exit handlers, so nothing gets a chance to roll back or to touch
        // the connection inherited from the parent.
        KolcsonzesMuvelet::elfogadHorog() = [](int n) {
            if (n == 0)
                _exit(7);
        };
        k.elfogad(true, nullptr);
        _exit(3);
    }
    int allapot = 0;
    QCOMPARE(waitpid(pid, &allapot, 0), pid);
    QVERIFY(WIFEXITED(allapot));
    QCOMPARE(WEXITSTATUS(allapot), 7);

    QString hiba;
    // Closing and reopening puts the parent in the place of a program started after the crash.
    data::bezar();
    QVERIFY2(data::megnyit(t.kapcsolat(), &hiba), qPrintable(hiba));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kolcsonozve IS NOT NULL").toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM ugyfel_video").toInt(), 0);
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 0);
    // The rental can be accepted after the crash.
    KolcsonzesMuvelet k(u, 1, 1, 24);
    for (int v : videok)
        QVERIFY(k.hozzaad(v, nullptr));
    QVERIFY(k.elfogad(true, &hiba));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'I'").toInt(), 3);
}

void TstMuveletek::takeBackAllRentalsOfCustomer_data()
{
    // The items brought back cost 500, 300 and 500, so 1300 is due at return; two surcharges of
    // 100 make it 1500, a discount of 50 makes it 1250. When the rental was paid in advance only
    // the surcharges are booked, and a sum of 0 writes no cash row.
    QTest::addColumn<bool>("elorefizet");
    QTest::addColumn<QList<double>>("potdijak"); // on the first item
    QTest::addColumn<QString>("konyveles");      // the take-back's cash row, "" for none
    QTest::newRow("at return") << false << QList<double>{} << "B/1300.0";
    QTest::newRow("at return, surcharges add up") << false << QList<double>{100, 100} << "B/1500.0";
    QTest::newRow("at return, discount") << false << QList<double>{-50} << "B/1250.0";
    QTest::newRow("in advance, no surcharge") << true << QList<double>{} << "";
    QTest::newRow("in advance, surcharges booked") << true << QList<double>{100, 100} << "B/200.0";
    QTest::newRow("in advance, cancelling surcharges") << true << QList<double>{100, -100} << "";
}

void TstMuveletek::takeBackAllRentalsOfCustomer()
{
    QFETCH(bool, elorefizet);
    QFETCH(QList<double>, potdijak);
    QFETCH(QString, konyveles);
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    arak(t);
    const int u = ugyfel(t, "Kiss Anna"), masik = ugyfel(t, "Más");
    const int a = video(t, 1, {}, 1), b = video(t, 2, {}, 2), c = video(t, 3, {}, 1), d = video(t, 4, {}, 1), e = video(t, 5, {}, 1);
    // Rents the items out under the given number. With elorefizet set each call also writes its
    // own cash row, which is why the rows are counted only after all three rentals.
    auto kolcsonoz = [&](int uf, int kid, QList<int> l) {
        KolcsonzesMuvelet k(uf, kid, 1, 24);
        for (int v : l)
            QVERIFY(k.hozzaad(v, nullptr));
        QVERIFY(k.elfogad(elorefizet, nullptr));
    };
    kolcsonoz(u, 1, {a, b});
    kolcsonoz(u, 2, {c, d});
    kolcsonoz(masik, 3, {e});
    // Left behind by a rental cancelled in an older version: in the shop, not listed.
    t.exec(QString("UPDATE video SET ugyfel = %1, fiztip = 1, kolcsid = 9 WHERE video = %2").arg(u).arg(video(t, 6, {}, 1)));
    const int cassaElotte = t.ertek("SELECT COUNT(*) FROM cassa").toInt();

    VisszavetelMuvelet v(u);
    QVERIFY(v.betolt());
    QCOMPARE(v.tetelek().size(), 4);
    // All four listed items: 500, 300, 500 and 500.
    QCOMPARE(v.fizetendo(), 1800.0);
    // The argument is a position in the list, not an item's id; position 3 is d, which then stays
    // out and unpaid.
    v.torol(3); // the customer keeps d
    for (double p : potdijak)
        v.potdij(0, p);
    QString hiba;
    QVERIFY2(v.elfogad(elorefizet, &hiba), qPrintable(hiba));

    // The four dashes are the four date and time fields of the rental, all emptied. The rental
    // count stays at 1, and the return moment is the pinned clock's.
    QCOMPARE(sor(t, QString("SELECT kint || '/' || ugyfel || '/' || kolcsid || '/' || ifnull(fiztip, '-') || '/' || "
                            "ifnull(dat_kiadva, '-') || ifnull(ido_kiadva, '-') || ifnull(dat_visszakell, '-') || "
                            "ifnull(ido_visszakell, '-') || '/' || kolcsonozve || '/' || dat_vissza || ' ' || ido_vissza "
                            "FROM video WHERE video = %1").arg(b)),
             QString("N/0/0/-/----/1/2026-05-20 18:30:00"));
    // The item keeps its price with the surcharges added, 700 after twice 100 and 450 after the
    // discount, whether or not it was paid in advance.
    double elso = 500;
    for (double p : potdijak)
        elso += p;
    QCOMPARE(t.ertek(QString("SELECT ar FROM video WHERE video = %1").arg(a)).toDouble(), elso);
    QCOMPARE(sor(t, QString("SELECT kint || ugyfel || '/' || kolcsid || '/' || dat_visszakell FROM video WHERE video = %1")
                        .arg(d)),
             QString("I%1/2/2026-05-21").arg(u));
    QCOMPARE(sor(t, QString("SELECT kint || ugyfel FROM video WHERE video = %1").arg(e)), QString("I%1").arg(masik));

    const int uj = t.ertek("SELECT COUNT(*) FROM cassa").toInt() - cassaElotte;
    QCOMPARE(uj, konyveles.isEmpty() ? 0 : 1);
    if (!konyveles.isEmpty()) {
        QCOMPARE(sor(t, QString("SELECT cassatip || '/' || ifnull(osszeg, '') || '/' || ugyfel || '/' || idoszak FROM cassa "
                                "ORDER BY cassa DESC LIMIT 1")),
                 konyveles + QString("/%1/202605").arg(u));
        // The book started empty, so the running balance must equal the sum of all amounts.
        QCOMPARE(t.ertek("SELECT penzvan FROM cassa ORDER BY cassa DESC LIMIT 1").toDouble(),
                 t.ertek("SELECT SUM(osszeg) FROM cassa").toDouble());
    }
}

void TstMuveletek::takeBackRefusesStaleList()
{
    teszt::TesztAdatbazis t;
    arak(t);
    const int u = ugyfel(t, "Kiss Anna");
    const int a = video(t, 1, {}, 1), b = video(t, 7, {}, 1);
    KolcsonzesMuvelet k(u, 1, 1, 24);
    QVERIFY(k.hozzaad(a, nullptr) && k.hozzaad(b, nullptr) && k.elfogad(false, nullptr));
    VisszavetelMuvelet v1(u), v2(u);
    QVERIFY(v1.betolt() && v2.betolt());
    // Drops a from this list, so the accept brings back b alone while v1 still lists both.
    v2.torol(0);
    QVERIFY(v2.elfogad(false, nullptr)); // b came back through another window
    v1.potdij(0, 100);
    QString hiba;
    QVERIFY(!v1.elfogad(false, &hiba));
    QVERIFY2(hiba.startsWith("Ez a tétel már nincs kiadva: 00007"), qPrintable(hiba));
    // The price is still 500.0 and not 600.0: the surcharge on a is not stored when another item
    // on the list makes the take-back fail.
    QCOMPARE(sor(t, QString("SELECT kint || ifnull(ar, '') FROM video WHERE video = %1").arg(a)), QString("I500.0"));
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 1);
}

void TstMuveletek::overdue_data()
{
    // An item is late only strictly after its due moment. A due date without a time lasts to the
    // end of that day, and without a date nothing is late.
    QTest::addColumn<QDate>("dat");
    QTest::addColumn<QTime>("ido");
    QTest::addColumn<QTime>("most");
    QTest::addColumn<bool>("kesik");
    const QDate ma(2026, 5, 20);
    QTest::newRow("today, a minute late") << ma << QTime(18, 0) << QTime(18, 1) << true;
    QTest::newRow("today, a minute early") << ma << QTime(18, 0) << QTime(17, 59) << false;
    QTest::newRow("yesterday") << ma.addDays(-1) << QTime(23, 59) << QTime(0, 0) << true;
    QTest::newRow("tomorrow") << ma.addDays(1) << QTime(0, 0) << QTime(23, 0) << false;
    QTest::newRow("no due date") << QDate() << QTime() << QTime(12, 0) << false;
    QTest::newRow("exactly at the due moment") << ma << QTime(18, 0) << QTime(18, 0) << false;
    QTest::newRow("due today, no time, day's end") << ma << QTime() << QTime(23, 59, 59) << false;
    QTest::newRow("due yesterday, no time") << ma.addDays(-1) << QTime() << QTime(0, 0) << true;
}

void TstMuveletek::overdue()
{
    QFETCH(QDate, dat);
    QFETCH(QTime, ido);
    QFETCH(QTime, most);
    QFETCH(bool, kesik);
    // The namespace is needed because the fetched variable kesik hides the function of the same
    // name.
    QCOMPARE(rental::kesik(dat, ido, QDateTime(QDate(2026, 5, 20), most)), kesik);
}

void TstMuveletek::feeExpiry_data()
{
    // Choice 0 adds three months, 1 six and 2 twelve; any other value counts as 0. A day the
    // target month lacks becomes its last day: 31 August and six months give 28 February, or 29 in
    // a leap year.
    QTest::addColumn<QDate>("ma");
    QTest::addColumn<int>("valasztas");
    QTest::addColumn<QDate>("lejarat");
    QTest::newRow("quarter") << QDate(2026, 3, 15) << 0 << QDate(2026, 6, 15);
    QTest::newRow("half from Aug 31") << QDate(2026, 8, 31) << 1 << QDate(2027, 2, 28);
    QTest::newRow("half from Aug 31, leap") << QDate(2027, 8, 31) << 1 << QDate(2028, 2, 29);
    QTest::newRow("quarter from Nov 30") << QDate(2026, 11, 30) << 0 << QDate(2027, 2, 28);
    QTest::newRow("year from Feb 29") << QDate(2028, 2, 29) << 2 << QDate(2029, 2, 28);
    QTest::newRow("unknown choice is a quarter") << QDate(2026, 1, 31) << 7 << QDate(2026, 4, 30);
}

void TstMuveletek::feeExpiry()
{
    QFETCH(QDate, ma);
    QFETCH(int, valasztas);
    QFETCH(QDate, lejarat);
    QCOMPARE(tagdijLejarat(ma, valasztas), lejarat);
}

void TstMuveletek::feePaymentBooksAndExtends()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    const int u = ugyfel(t, "Kiss Anna");
    // Paid beyond the pinned day on purpose: the year below runs from 2026-05-20 to 2027-05-20,
    // not from the old expiry in June.
    t.exec(QString("UPDATE ugyfel SET dijfizetve = '2026-06-10' WHERE ugyfel = %1").arg(u));
    // Amount and balance differ so that the new balance shows its source: 250 + 6000 = 6250, taken
    // from the last row's penzvan.
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('X', '2026-05-01', 100, 250)");
    QString hiba;
    QVERIFY2(tagdijFizet(u, 2, 6000, &hiba), qPrintable(hiba));
    QCOMPARE(sor(t, QString("SELECT dijfizetve FROM ugyfel WHERE ugyfel = %1").arg(u)), QString("2027-05-20"));
    QCOMPARE(sor(t, "SELECT cassatip || '/' || ugyfel || '/' || ifnull(osszeg, '') || '/' || ifnull(penzvan, '') || '/' || idoszak || '/' || datum "
                    "FROM cassa ORDER BY cassa DESC LIMIT 1"),
             QString("T/%1/6000.0/6250.0/202605/2026-05-20").arg(u));
    // A fee of 0 still extends and books.
    QVERIFY(tagdijFizet(u, 0, 0, &hiba));
    // Counted from the pinned day again, three months on, and it replaces the 2027-05-20 stored by
    // the payment before.
    QCOMPARE(sor(t, QString("SELECT dijfizetve FROM ugyfel WHERE ugyfel = %1").arg(u)), QString("2026-08-20"));
    QCOMPARE(sor(t, "SELECT ifnull(osszeg, '') || '/' || ifnull(penzvan, '') FROM cassa ORDER BY cassa DESC LIMIT 1"), QString("0.0/6250.0"));
    // An unknown customer books nothing.
    QVERIFY(!tagdijFizet(9999, 0, 500, &hiba));
    // The opening row and the two fees; the refused payment added none.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassa").toInt(), 3);
}

void TstMuveletek::cashBalanceRule()
{
    teszt::TesztAdatbazis t;
    teszt::OraRogzit o(kMost);
    QCOMPARE(penzKeszlet(), 0.0);
    QString hiba;
    // The amount is stored multiplied by the sign given with it: 12000 in, then -1 times 5000
    // brings the balance to 7000, and -1 times -300 adds 300 to make 7300.
    QVERIFY(kezziKonyveles("B", 1, 12000, &hiba));
    QCOMPARE(sor(t, "SELECT ifnull(osszeg, '') || '/' || ifnull(penzvan, '') FROM cassa"), QString("12000.0/12000.0"));
    QVERIFY(kezziKonyveles("K", -1, 5000, &hiba));
    QCOMPARE(sor(t, "SELECT cassatip || '/' || ifnull(osszeg, '') || '/' || ifnull(penzvan, '') || '/' || datum || '/' || "
                    "ifnull(ugyfel, '-') || ifnull(idoszak, '-') FROM cassa ORDER BY cassa DESC LIMIT 1"),
             QString("K/-5000.0/7000.0/2026-05-20/--"));
    QVERIFY(kezziKonyveles("K", -1, -300, &hiba)); // a negative amount turns the sign
    QCOMPARE(penzKeszlet(), 7300.0);
    // A last row with no balance counts as 0.
    t.exec("INSERT INTO cassa (cassatip, datum, osszeg, penzvan) VALUES ('X', '2026-05-20', 5, NULL)");
    QVERIFY(kezziKonyveles("B", 1, 40, &hiba));
    // The balance continues from the last row alone. Its NULL counts as 0, so the result is 40 and
    // not 7340.
    QCOMPARE(penzKeszlet(), 40.0);
}

void TstMuveletek::nextCustomerCode()
{
    teszt::TesztAdatbazis t;
    QCOMPARE(kovetkezoUgyfelAzon(), 1);
    t.exec("INSERT INTO ugyfel (azon, ugyfel_nev, torolve) VALUES (41, 'Rejtett', 'I'), (3, 'Látható', 'N')");
    // The customer marked as deleted holds the highest code, 41, and still counts, so a new
    // customer does not get a code that was already given out.
    QCOMPARE(kovetkezoUgyfelAzon(), 42);
    t.exec("ALTER TABLE ugyfel RENAME COLUMN azon TO regi_azon");
    QString hiba;
    // As with rental numbers, a failed read gives 0, which cannot be mistaken for the 1 of an
    // empty table.
    QCOMPARE(kovetkezoUgyfelAzon(&hiba), 0);
    QVERIFY(hiba.contains("azon"));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstMuveletek)
#include "tst_muveletek.moc"
