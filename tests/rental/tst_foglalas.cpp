// Holds: placing them, the take-back setting a copy aside for the oldest
// fitting hold, the rental keeping it for its customer, and expiry.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Ertek.h"
#include "rental/Foglalas.h"
#include "rental/KolcsonzesMuvelet.h"
#include "rental/VisszavetelMuvelet.h"
#include "seged/Ora.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::rental;

namespace {

// Deadlines in the checks are counted from the date of this moment: with three hold days a copy
// set aside now is kept until 2026-05-23, with four until 2026-05-24. The time 18:30:00 comes back
// in the closing and set-aside times.
const QDateTime kMost(QDate(2026, 5, 20), QTime(18, 30, 0));
const QString kCim = QStringLiteral("A keresztapa");

using teszt::arak;
using teszt::ugyfel;
using teszt::video;

// An item out at `ugyfel`, as a rental leaves it.
void kiad(teszt::TesztAdatbazis& t, int v, int u)
{
    // Written straight into the table, so no rental operation runs and no hold is looked at or
    // fulfilled. The item was due at 10:00 on the 20th, so a take-back at kMost is already past
    // its due time.
    t.exec("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = 1, kolcsid = 99, dat_kiadva = '2026-05-19', "
           "ido_kiadva = '10:00:00', dat_visszakell = '2026-05-20', ido_visszakell = '10:00:00' WHERE video = ?",
           {u, v});
}

// A hold placed at a given moment.
int foglalVele(const UjFoglalas& f, const QDateTime& mikor)
{
    // foglal stamps a hold with the clock's date and time, so fixing the clock here is what gives
    // the hold its place in the queue. The clock is held only while this function runs; a test
    // that needs a fixed time afterwards sets its own.
    teszt::OraRogzit o(mikor);
    int kulcs = 0;
    QString hiba;
    // QVERIFY returns without a value, so a helper that returns a key cannot use it. A failure is
    // printed as a warning, and the caller has to notice it from the key or from the state of the
    // hold.
    if (!foglal(f, &kulcs, nullptr, &hiba))
        qWarning("%s", qPrintable(hiba));
    return kulcs;
}

// State, copy and deadline of a hold: "F/3/2026-05-23".
QString allapot(teszt::TesztAdatbazis& t, int foglalas)
{
    // The state letters the tests meet are V waiting, F set aside, T fulfilled and E expired. A
    // missing copy reads as 0 and a missing deadline as "-", so a hold that was never set aside
    // gives "V/0/-". Without the COALESCE one NULL would turn the whole string into NULL.
    return t.ertek(QString("SELECT allapot || '/' || COALESCE(video, 0) || '/' || COALESCE(CAST(dat_hatarido AS TEXT), '-') "
                           "FROM foglalas WHERE foglalas = %1")
                       .arg(foglalas))
        .toString();
}

// When a hold closed: "2026-05-20 18:30:00", "-" while it is open.
QString lezarva(teszt::TesztAdatbazis& t, int foglalas)
{
    // Joining with NULL gives NULL in SQL, so "-" appears as soon as either the date or the time
    // of closing is missing.
    return t.ertek(QString("SELECT COALESCE(CAST(dat_lezar AS TEXT) || ' ' || CAST(ido_lezar AS TEXT), '-') "
                           "FROM foglalas WHERE foglalas = %1")
                       .arg(foglalas))
        .toString();
}

// Takes back everything `u` has out; the holds it set aside come back.
QList<FelretettFoglalas> visszavesz(int u)
{
    // The order is fixed: betolt loads what the customer has out, elfogad takes it back and sets
    // copies aside, and only then is felretett worth reading. When betolt fails, elfogad is not
    // called and the error is printed as a warning.
    VisszavetelMuvelet m(u);
    QString hiba;
    if (!m.betolt(&hiba) || !m.elfogad(false, &hiba))
        qWarning("%s", qPrintable(hiba));
    return m.felretett();
}

// Sets for how many days a copy set aside waits for its customer. The setting outlives the test
// that changes it, which is why init puts it back.
void napok(int n)
{
    // The settings are read whole and written back whole, so the other fields keep their values.
    BoltBeallitas b = bolt();
    b.foglalasnap = n;
    boltBeallit(b);
}

} // namespace

// Every test builds its own database, so customers, copies and holds do not carry over between
// tests or data rows. The hold days and the clock are not in that database: init resets the first,
// and OraRogzit objects govern the second for the length of their scope.
class TstFoglalas : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a test that
    // sets four days cannot shift the deadlines of the next one.
    void init() { napok(3); }
    void placing_data();
    void placing();
    void takeBackSetsAsideForOldestFitting_data();
    void takeBackSetsAsideForOldestFitting();
    void takeBackOfManySetsAsideOnlyTheHeldTitle();
    void rentingKeepsCopyForItsCustomer_data();
    void rentingKeepsCopyForItsCustomer();
    void expiryReleasesToNextInQueue_data();
    void expiryReleasesToNextInQueue();
    void rentingFulfilsOwnWaitingHold_data();
    void rentingFulfilsOwnWaitingHold();
    void twoCountersSetAsideOneCopy();
    void anyMediumKeptAsZeroSetAsideAtOnce();
};

void TstFoglalas::placing_data()
{
    QTest::addColumn<QString>("elozo");  // an earlier hold of the customer: "V1", "F0" (state, medium)
    QTest::addColumn<int>("tipus");      // the new hold's medium
    QTest::addColumn<bool>("bentVhs");   // a VHS copy is in the shop
    QTest::addColumn<QString>("hiba");   // empty: placed
    QTest::addColumn<bool>("bentLatszik");
    // A hold is a duplicate when customer, title and medium all agree and the earlier one is still
    // open, that is V or F. "Any" counts as a medium of its own here: any after any is refused,
    // but any after a DVD hold is placed. Closed holds, T and E, do not stand in the way.
    const QString dupla = "Az ügyfélnek már van foglalása erre a filmre ezen a hordozón: " + kCim;
    QTest::newRow("első") << "" << 1 << false << "" << false;
    QTest::newRow("ugyanaz várakozik") << "V1" << 1 << false << dupla << false;
    QTest::newRow("ugyanaz félretéve") << "F1" << 1 << false << dupla << false;
    QTest::newRow("bármely kétszer") << "V0" << 0 << false << dupla << false;
    QTest::newRow("más hordozó") << "V2" << 1 << false << "" << false;
    QTest::newRow("bármely a DVD mellett") << "V2" << 0 << true << "" << true;
    QTest::newRow("teljesült után") << "T1" << 1 << false << "" << false;
    QTest::newRow("lejárt után") << "E1" << 1 << true << "" << true;
    QTest::newRow("bent van") << "" << 1 << true << "" << true;
    // The hold is placed, but the copy in the shop is not offered, because its medium 1 does not
    // fit the wanted 2.
    QTest::newRow("csak DVD kell, VHS van bent") << "" << 2 << true << "" << false;
}

void TstFoglalas::placing()
{
    QFETCH(QString, elozo);
    QFETCH(int, tipus);
    QFETCH(bool, bentVhs);
    QFETCH(QString, hiba);
    QFETCH(bool, bentLatszik);
    teszt::TesztAdatbazis t;
    arak(t);
    teszt::OraRogzit o(kMost);
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int masik = ugyfel(t, 2, "Nagy Béla");
    // This copy is out in all rows, so the second one is the only copy that foglal can report as
    // being in the shop.
    const int kint = video(t, 1, kCim, 1, 1);
    kiad(t, kint, masik);
    const int bent = video(t, 2, kCim, 1, 1);
    if (!bentVhs)
        kiad(t, bent, masik);
    // The earlier hold is inserted directly because it may need a closed or set-aside state, which
    // foglal does not produce. "V0" splits into state V and medium 0, and NULLIF stores that 0 as
    // NULL, so the row for any medium twice checks that a stored NULL and a requested 0 count as
    // the same.
    if (!elozo.isEmpty())
        t.exec("INSERT INTO foglalas (ugyfel, video_nev, tipus, dat_foglal, ido_foglal, allapot, video) "
               "VALUES (?, ?, NULLIF(?, 0), '2026-05-01', '10:00:00', ?, 0)",
               {a, kCim, elozo.mid(1).toInt(), elozo.left(1)});
    // Counted after the earlier hold is in, so a refusal must leave exactly this number and a
    // success one more.
    const int elotte = t.ertek("SELECT COUNT(*) FROM foglalas").toInt();

    int kulcs = 0;
    BentPeldany b;
    QString h;
    const bool ok = foglal({a, kCim, tipus, "telefonon kérte"}, &kulcs, &b, &h);
    QCOMPARE(h, hiba);
    QCOMPARE(ok, hiba.isEmpty());
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM foglalas").toInt(), elotte + (ok ? 1 : 0));
    if (!ok)
        return;
    // A copy key of 0 means that no fitting copy is in the shop. The hold is placed either way and
    // stays in state V, as the next check shows; reporting the copy does not set it aside.
    QCOMPARE(b.video, bentLatszik ? bent : 0);
    QCOMPARE(t.ertek(QString("SELECT ugyfel || '/' || video_nev || '/' || COALESCE(tipus, 0) || '/' || allapot || '/' "
                             "|| dat_foglal || '/' || ido_foglal || '/' || megjegyzes FROM foglalas WHERE foglalas = %1")
                         .arg(kulcs))
                 .toString(),
             QString("%1/%2/%3/V/2026-05-20/18:30:00/telefonon kérte").arg(a).arg(kCim).arg(tipus));
    if (bentLatszik) {
        // Set aside at once, the copy is no longer free for another hold.
        QString h2;
        QVERIFY2(felreteszMost(kulcs, bent, 3, nullptr, &h2), qPrintable(h2));
        QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(bent));
        // Repeating the call for the same hold and copy must fail, since the hold is no longer
        // waiting.
        QVERIFY(!felreteszMost(kulcs, bent, 3, nullptr, &h2));
    }
}

void TstFoglalas::takeBackSetsAsideForOldestFitting_data()
{
    // Holds of three customers, each "tipus@HH:mm" placed that day (tipus 0: any).
    QTest::addColumn<QStringList>("foglalasok");
    QTest::addColumn<int>("visszaTipus"); // the medium of the copy taken back
    QTest::addColumn<int>("kapja");       // index of the hold that gets it; -1: none
    // The time of placing decides, not the key: the hold of 09:00 was inserted second and wins
    // with index 1. When the times are equal, as in the next row, the lower key wins, index 0.
    QTest::newRow("a legrégebbi") << QStringList{"1@10:00", "1@09:00", "1@11:00"} << 1 << 1;
    QTest::newRow("azonos időben a korábbi kulcs") << QStringList{"1@10:00", "1@10:00"} << 1 << 0;
    QTest::newRow("más hordozó kimarad") << QStringList{"2@08:00", "1@09:00"} << 1 << 1;
    QTest::newRow("bármely hordozó illik") << QStringList{"0@08:00", "1@09:00"} << 1 << 0;
    // The copy back is a DVD, so the older hold of 08:00 for medium 1 is passed over and the one
    // for any medium gets it, index 1.
    QTest::newRow("bármely DVD-re is") << QStringList{"1@08:00", "0@09:00"} << 2 << 1;
    QTest::newRow("egyik sem illik") << QStringList{"2@08:00"} << 1 << -1;
}

void TstFoglalas::takeBackSetsAsideForOldestFitting()
{
    QFETCH(QStringList, foglalasok);
    QFETCH(int, visszaTipus);
    QFETCH(int, kapja);
    teszt::TesztAdatbazis t;
    arak(t);
    // Four days instead of the three from init, so the expected deadline, 20 + 4 = 24 May, shows
    // that the take-back uses the setting.
    napok(4);
    const int vissza = ugyfel(t, 9, "Visszahozó Vilma");
    const int v = video(t, 1, kCim, 1, visszaTipus);
    kiad(t, v, vissza);
    t.exec("UPDATE ugyfel SET telefon = '62 555 111', mobil = '30 555 222' WHERE ugyfel <> ?", {vissza});
    QList<int> kulcsok, ugyfelek;
    for (int i = 0; i < foglalasok.size(); ++i) {
        const QStringList r = foglalasok[i].split('@');
        ugyfelek << ugyfel(t, i + 1, QString("Ügyfél %1").arg(i + 1));
        t.exec("UPDATE ugyfel SET telefon = '62 555 111', mobil = '30 555 222' WHERE ugyfel = ?", {ugyfelek.last()});
        // The holds are placed in the order of the list, so their keys rise with the index, which
        // the tie row depends on. "1@09:00" becomes medium 1 placed on 2026-05-18 at 09:00.
        kulcsok << foglalVele({ugyfelek.last(), kCim, r[0].toInt(), {}},
                              QDateTime(kMost.date().addDays(-2), QTime::fromString(r[1], "HH:mm")));
        QVERIFY(kulcsok.last() > 0);
    }

    teszt::OraRogzit o(kMost);
    const QList<FelretettFoglalas> f = visszavesz(vissza);
    QCOMPARE(t.ertek(QString("SELECT kint FROM video WHERE video = %1").arg(v)).toString(), QString("N"));
    QCOMPARE(f.size(), kapja < 0 ? 0 : 1);
    // All holds are checked, not just the winner: the ones passed over must still be waiting, with
    // no copy and no deadline.
    for (int i = 0; i < kulcsok.size(); ++i)
        QCOMPARE(allapot(t, kulcsok[i]), i == kapja ? QString("F/%1/2026-05-24").arg(v) : QString("V/0/-"));
    if (kapja < 0)
        return;
    QCOMPARE(f[0].foglalas, kulcsok[kapja]);
    QCOMPARE(f[0].video, v);
    // azon is the number given to the copy when it was created, here 1, while video is its key in
    // the table.
    QCOMPARE(f[0].azon, 1);
    QCOMPARE(f[0].ugyfelNev, QString("Ügyfél %1").arg(kapja + 1));
    QCOMPARE(f[0].telefon + " " + f[0].mobil, QString("62 555 111 30 555 222"));
    QCOMPARE(f[0].hatarido, QDate(2026, 5, 24));
    QCOMPARE(t.ertek(QString("SELECT dat_felrete || ' ' || ido_felrete FROM foglalas WHERE foglalas = %1")
                         .arg(kulcsok[kapja]))
                 .toString(),
             QString("2026-05-20 18:30:00"));
}

void TstFoglalas::takeBackOfManySetsAsideOnlyTheHeldTitle()
{
    // Several copies back at once, holds on some of their titles: only the
    // copy whose title and medium a waiting hold fits is set aside, the rest
    // go back on the shelf; a hold for another medium keeps waiting.
    teszt::TesztAdatbazis t;
    arak(t);
    napok(4);
    const int vissza = ugyfel(t, 9, "Visszahozó Vilma");
    const int elso = video(t, 1, "Első film", 1, 1);
    const int tartott = video(t, 2, kCim, 1, 1);
    const int masHordozo = video(t, 3, "Harmadik film", 1, 1);
    // All three are out at one customer, so a single take-back handles them together.
    for (int v : {elso, tartott, masHordozo})
        kiad(t, v, vissza);
    const int varo = ugyfel(t, 1, "Váró Vera");
    const int kulcs = foglalVele({varo, kCim, 1, {}}, kMost.addDays(-1));
    // Same title as the third copy but medium 2, while the copy is medium 1, so this hold must not
    // get it.
    const int dvdre = foglalVele({varo, "Harmadik film", 2, {}}, kMost.addDays(-1));
    QVERIFY(kulcs > 0 && dvdre > 0);

    teszt::OraRogzit o(kMost);
    const QList<FelretettFoglalas> f = visszavesz(vissza);
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].video, tartott);
    QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-24").arg(tartott));
    QCOMPARE(allapot(t, dvdre), QString("V/0/-"));
    // A copy set aside is in the shop as well, so kint is 'N' for all three; only the hold's row
    // tells that one of them is kept.
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM video WHERE kint = 'N'").toInt(), 3);
}

void TstFoglalas::rentingKeepsCopyForItsCustomer_data()
{
    QTest::addColumn<bool>("tulajBerli"); // the hold's customer rents the copy
    QTest::addColumn<bool>("elso");       // as the rental's first item (else added later)
    QTest::newRow("más, első tétel") << false << true;
    QTest::newRow("más, további tétel") << false << false;
    QTest::newRow("az ügyfél, első tétel") << true << true;
    QTest::newRow("az ügyfél, további tétel") << true << false;
}

void TstFoglalas::rentingKeepsCopyForItsCustomer()
{
    QFETCH(bool, tulajBerli);
    QFETCH(bool, elso);
    teszt::TesztAdatbazis t;
    arak(t);
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int b = ugyfel(t, 2, "Nagy Béla");
    const int v = video(t, 1, kCim);
    const int masik = video(t, 2, "Másik film");
    const int kulcs = foglalVele({a, kCim, 0, {}}, kMost.addDays(-1));
    // The copy goes out and comes back so that it is set aside by the take-back itself: on 20 May
    // with three days, hence the deadline of 23 May below.
    kiad(t, v, b);
    teszt::OraRogzit o(kMost);
    QCOMPARE(visszavesz(b).size(), 1);

    const int berlo = tulajBerli ? a : b;
    KolcsonzesMuvelet m(berlo, 0, 1, 24);
    QString hiba;
    // The first item goes in through kezd and later ones through hozzaad, and both have to refuse
    // a copy kept for someone else. In the second case another title opens the rental, so the copy
    // under test reaches hozzaad.
    const bool ok = elso ? m.kezd(v, &hiba) : (m.kezd(masik, &hiba) && m.hozzaad(v, &hiba));
    if (!tulajBerli) {
        QVERIFY(!ok);
        QCOMPARE(hiba, QString("Ez a tétel félre van téve Kovács Anna foglalására (átvételi határidő: 2026.05.23), "
                               "más ügyfélnek nem adható ki."));
        QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(v));
        return;
    }
    QVERIFY2(ok, qPrintable(hiba));
    // Still set aside until the rental is accepted: a cancelled rental leaves it so.
    QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(v));
    QCOMPARE(lezarva(t, kulcs), QString("-"));
    QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));
    // A fulfilled hold keeps its copy and its deadline; the state and the closing time are what
    // change.
    QCOMPARE(allapot(t, kulcs), QString("T/%1/2026-05-23").arg(v));
    QCOMPARE(lezarva(t, kulcs), QString("2026-05-20 18:30:00"));
}

void TstFoglalas::expiryReleasesToNextInQueue_data()
{
    QTest::addColumn<bool>("varakozo");  // a second customer waits
    QTest::addColumn<QString>("ut");      // "parancs": the command; "kiadas": a rental touching the copy
    QTest::newRow("parancs, a következőé") << true << "parancs";
    QTest::newRow("parancs, a polcra") << false << "parancs";
    QTest::newRow("kiadás, a következőé") << true << "kiadas";
    QTest::newRow("kiadás, a polcra") << false << "kiadas";
}

void TstFoglalas::expiryReleasesToNextInQueue()
{
    QFETCH(bool, varakozo);
    QFETCH(QString, ut);
    teszt::TesztAdatbazis t;
    arak(t);
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int b = ugyfel(t, 2, "Nagy Béla");
    const int c = ugyfel(t, 3, "Szabó Cecília");
    const int v = video(t, 1, kCim);
    // The first hold dates from 10 May and the second from 11 May, so the second is next in the
    // queue. The copy comes back on 15 May, is set aside for the first, and with three days its
    // deadline is 18 May, two days before kMost.
    const int elso = foglalVele({a, kCim, 1, {}}, kMost.addDays(-10));
    const int masodik = varakozo ? foglalVele({b, kCim, 0, {}}, kMost.addDays(-9)) : 0;
    kiad(t, v, c);
    {
        teszt::OraRogzit o(kMost.addDays(-5));
        QCOMPARE(visszavesz(c).size(), 1);
    }
    QCOMPARE(allapot(t, elso), QString("F/%1/2026-05-18").arg(v));

    // The deadline day still belongs to the customer.
    {
        // One minute before the end of the deadline day the hold must not yet be listed as
        // expired: expiry goes by the date, and starts on the following day.
        teszt::OraRogzit o(QDateTime(QDate(2026, 5, 18), QTime(23, 59)));
        QList<LejartFoglalas> l;
        QString hiba;
        QVERIFY2(lejartak(3, &l, nullptr, &hiba), qPrintable(hiba));
        QVERIFY(l.isEmpty());
    }

    teszt::OraRogzit o(kMost);
    if (ut == "parancs") {
        QList<LejartFoglalas> l;
        QList<FelretettFoglalas> f;
        QString hiba;
        // The first list receives the expired holds, the second the holds that got the freed
        // copies. Without a waiting customer the second stays empty and the copy is free.
        QVERIFY2(lejartak(3, &l, &f, &hiba), qPrintable(hiba));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].foglalas, elso);
        QCOMPARE(l[0].ugyfelNev, QString("Kovács Anna"));
        QCOMPARE(l[0].hatarido, QDate(2026, 5, 18));
        QCOMPARE(l[0].azon, 1);
        QCOMPARE(f.size(), varakozo ? 1 : 0);
        if (varakozo)
            QCOMPARE(f[0].ugyfelNev, QString("Nagy Béla"));
    } else {
        // Someone not in the queue asks for the copy: the expired hold lets
        // it go, and it is rented only when no one else waits.
        KolcsonzesMuvelet m(c, 0, 1, 24);
        QString hiba;
        // With nobody waiting, kezd succeeds and the expiry it made remains although the rental is
        // never accepted. With somebody waiting, it refuses in the name of the next customer, with
        // the deadline that hold would get.
        QCOMPARE(m.kezd(v, &hiba), !varakozo);
        if (varakozo) {
            QCOMPARE(hiba, QString("Ez a tétel félre van téve Nagy Béla foglalására (átvételi határidő: 2026.05.23), "
                                   "más ügyfélnek nem adható ki."));
            // The refused rental wrote nothing, its expiry included: the
            // command (or the next touch) finds the same.
            QCOMPARE(allapot(t, elso), QString("F/%1/2026-05-18").arg(v));
            // Both lists may be left out when only the effect matters. This brings the refused
            // case to the same state as the command, so the checks below serve both ways.
            QVERIFY2(lejartak(3, nullptr, nullptr, &hiba), qPrintable(hiba));
        }
    }
    QCOMPARE(allapot(t, elso), QString("E/%1/2026-05-18").arg(v));
    QCOMPARE(lezarva(t, elso), QString("2026-05-20 18:30:00"));
    if (varakozo) {
        // The next customer's days run from the day the expiry is handled, 20 + 3 = 23 May, not
        // from the old deadline of the 18th.
        QCOMPARE(allapot(t, masodik), QString("F/%1/2026-05-23").arg(v));
        QCOMPARE(lezarva(t, masodik), QString("-"));
    }
    else
        QCOMPARE(t.ertek(QString("SELECT COUNT(*) FROM foglalas WHERE allapot = 'F'")).toInt(), 0);
}

void TstFoglalas::rentingFulfilsOwnWaitingHold_data()
{
    // Waiting holds "<whose><medium>@HH:mm", placed two days ago: whose is
    // "a" (the renter) or "b"; medium "*" any (kept empty), "0" any (kept
    // as 0), else the medium; "/más" for another title.
    QTest::addColumn<QStringList>("foglalasok");
    QTest::addColumn<QList<int>>("kiadott"); // the media of the copies rented, in order
    QTest::addColumn<QStringList>("varhato"); // per hold: "V" waiting, "T<n>" fulfilled by the n-th copy
    // The number after T is an index from 0 into the rented copies, so "T0" means the hold was
    // fulfilled by the first copy.
    QTest::newRow("saját, azonos hordozó") << QStringList{"a1@10:00"} << QList<int>{1} << QStringList{"T0"};
    QTest::newRow("saját bármely, DVD-t visz") << QStringList{"a*@10:00"} << QList<int>{2} << QStringList{"T0"};
    QTest::newRow("saját bármely 0-val, DVD-t visz") << QStringList{"a0@10:00"} << QList<int>{2} << QStringList{"T0"};
    QTest::newRow("saját DVD, VHS-t visz") << QStringList{"a2@10:00"} << QList<int>{1} << QStringList{"V"};
    QTest::newRow("másé érintetlen") << QStringList{"b1@09:00", "b*@09:30", "a1@10:00"} << QList<int>{1}
                                     << QStringList{"V", "V", "T0"};
    QTest::newRow("másé egyedül") << QStringList{"b1@09:00"} << QList<int>{1} << QStringList{"V"};
    QTest::newRow("saját legrégebbi") << QStringList{"a1@11:00", "a*@10:00"} << QList<int>{1}
                                      << QStringList{"V", "T0"};
    // The first copy goes to the older hold, placed at 10:00 and second in the list; the second
    // copy goes to the one left, of 11:00. In the order of the list that reads T1, T0. One copy
    // fulfils one hold.
    QTest::newRow("két példány, két foglalás") << QStringList{"a1@11:00", "a*@10:00"} << QList<int>{1, 1}
                                               << QStringList{"T1", "T0"};
    // The DVD fits the second hold by medium, but that hold belongs to the other customer and
    // keeps waiting.
    QTest::newRow("VHS és DVD, VHS-foglalás") << QStringList{"a1@10:00", "b2@09:00"} << QList<int>{1, 2}
                                              << QStringList{"T0", "V"};
    QTest::newRow("más film") << QStringList{"a*@10:00/más"} << QList<int>{1} << QStringList{"V"};
}

void TstFoglalas::rentingFulfilsOwnWaitingHold()
{
    // Renting a copy of a title fulfils the renter's oldest waiting hold it
    // fits; other customers' holds, other media and other titles stay.
    QFETCH(QStringList, foglalasok);
    QFETCH(QList<int>, kiadott);
    QFETCH(QStringList, varhato);
    teszt::TesztAdatbazis t;
    arak(t);
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int b = ugyfel(t, 2, "Nagy Béla");
    QList<int> kulcsok;
    for (const QString& f : std::as_const(foglalasok)) {
        // In "a*@10:00/más" position 0 is the customer, 1 the medium and 3 to 7 the time. The row
        // is inserted directly so that "any" can be stored in either form: "*" binds a null
        // QVariant, which becomes NULL, and "0" binds a plain 0.
        const QString tipus = f.mid(1, 1);
        t.exec("INSERT INTO foglalas (ugyfel, video_nev, tipus, dat_foglal, ido_foglal, allapot, video) "
               "VALUES (?, ?, ?, ?, ?, 'V', 0)",
               {f.startsWith('a') ? a : b, f.endsWith("/más") ? QString("Másik film") : kCim,
                tipus == "*" ? QVariant(QMetaType::fromType<int>()) : QVariant(tipus.toInt()),
                dbDate(kMost.date().addDays(-2)), dbTime(QTime::fromString(f.mid(3, 5), "HH:mm"))});
        kulcsok << t.ertek("SELECT MAX(foglalas) FROM foglalas").toInt();
    }
    QList<int> videok;
    for (int i = 0; i < kiadott.size(); ++i)
        videok << video(t, i + 1, kCim, 1, kiadott[i]);
    // The other title has a copy in the shop too, numbered 99 to stay clear of the numbers from 1
    // used above. It is not rented.
    video(t, 99, "Másik film");

    teszt::OraRogzit o(kMost);
    KolcsonzesMuvelet m(a, 0, 1, 24);
    QString hiba;
    QVERIFY2(m.kezd(videok[0], &hiba), qPrintable(hiba));
    for (int i = 1; i < videok.size(); ++i)
        QVERIFY2(m.hozzaad(videok[i], &hiba), qPrintable(hiba));
    QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));
    for (int i = 0; i < kulcsok.size(); ++i) {
        // These holds go from waiting straight to fulfilled without having been set aside, so they
        // get a copy but their deadline stays "-". "T1" is looked up as videok[1].
        QCOMPARE(allapot(t, kulcsok[i]),
                 varhato[i] == "V" ? QString("V/0/-") : QString("T/%1/-").arg(videok[varhato[i].mid(1).toInt()]));
        QCOMPARE(lezarva(t, kulcsok[i]), varhato[i] == "V" ? QString("-") : QString("2026-05-20 18:30:00"));
    }
}

void TstFoglalas::twoCountersSetAsideOneCopy()
{
    // Two counters take back one copy each of a title with one waiting hold:
    // exactly one copy is set aside, and the other counter cannot rent it
    // to someone else.
    teszt::TesztAdatbazis t;
    arak(t);
    QString hiba;
    QVERIFY2(data::megnyit(t.kapcsolat(), &hiba, "masik"), qPrintable(hiba));
    // The guard closes the second connection even when a failed check leaves the test early. The
    // connection handle and the operations declared after it are destroyed before it runs, so keep
    // it above them.
    const auto zar = qScopeGuard([] { data::bezar("masik"); });
    QSqlDatabase masik = QSqlDatabase::database("masik");
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int x = ugyfel(t, 2, "Nagy Béla");
    const int y = ugyfel(t, 3, "Szabó Cecília");
    const int v1 = video(t, 1, kCim);
    const int v2 = video(t, 2, kCim);
    kiad(t, v1, x);
    kiad(t, v2, y);
    // The hold takes any medium, so either copy would do; which one is kept depends on who comes
    // back first.
    const int kulcs = foglalVele({a, kCim, 0, {}}, kMost.addDays(-1));
    teszt::OraRogzit o(kMost);
    VisszavetelMuvelet egyik(y, masik);
    QVERIFY2(egyik.betolt(&hiba) && egyik.elfogad(false, &hiba), qPrintable(hiba));
    QCOMPARE(egyik.felretett().size(), 1);
    // The second take-back runs on the default connection and must see what the other one wrote:
    // the hold is no longer waiting, so this copy simply goes back on the shelf.
    QCOMPARE(visszavesz(x).size(), 0);
    QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(v2));
    KolcsonzesMuvelet m(x, 0, 1, 24, masik);
    QVERIFY(!m.kezd(v2, &hiba));
    QVERIFY2(hiba.startsWith("Ez a tétel félre van téve Kovács Anna foglalására"), qPrintable(hiba));
    // A refusal does not use up the operation: the same object can start again with the free copy.
    QVERIFY2(m.kezd(v1, &hiba), qPrintable(hiba));
    QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));
    // The renter has no hold on the title, and renting the other copy must leave Kovács Anna's
    // hold as it was, with v2 still kept for her.
    QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(v2));
}

void TstFoglalas::anyMediumKeptAsZeroSetAsideAtOnce()
{
    // A hold for any medium kept with medium 0 takes a DVD in the shop.
    teszt::TesztAdatbazis t;
    arak(t);
    const int a = ugyfel(t, 1, "Kovács Anna");
    const int dvd = video(t, 1, kCim, 1, 2);
    // Inserted directly with a literal 0, so the test does not depend on how foglal stores "any".
    t.exec("INSERT INTO foglalas (ugyfel, video_nev, tipus, dat_foglal, ido_foglal, allapot, video) "
           "VALUES (?, ?, 0, '2026-05-19', '10:00:00', 'V', 0)",
           {a, kCim});
    const int kulcs = t.ertek("SELECT MAX(foglalas) FROM foglalas").toInt();
    teszt::OraRogzit o(kMost);
    QString hiba;
    QVERIFY2(felreteszMost(kulcs, dvd, 3, nullptr, &hiba), qPrintable(hiba));
    QCOMPARE(allapot(t, kulcs), QString("F/%1/2026-05-23").arg(dvd));
}

// These tests open no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstFoglalas)
#include "tst_foglalas.moc"
