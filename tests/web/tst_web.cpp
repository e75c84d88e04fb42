// The web catalogue over a small shop, on a loopback port: its pages and
// JSON, availability as the counter changes it, hostile requests, and the
// read-only connection.

#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "rental/Foglalas.h"
#include "rental/KolcsonzesMuvelet.h"
#include "data/Ini.h"
#include "web/Olvaso.h"
#include "web/WebBeall.h"
#include "web/WebSzerver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

using namespace kz;

namespace {

// Holds characters that HTML must escape: angle brackets, an ampersand and double quotes. init()
// stores it as the title of an ordinary copy, so it also turns up in full title lists, as in
// pagingGoesOnAfterLastTitle().
const QString kScript = QStringLiteral("<script>alert(1)</script> & \"társai\"");

// One parsed answer. A default-constructed value means no answer, and kuld() returns that when the
// connection fails, when it aborts on request, and when the answer breaks off before it is
// complete.
struct Http {
    int allapot = 0; // 0: no answer, the connection was closed
    // One value is kept for each name; if a header is repeated, the last one wins.
    QMap<QByteArray, QByteArray> fejlecek; // names in lower case
    QByteArray torzs;
    QString szoveg() const { return QString::fromUtf8(torzs); }
};

// Parses one answer from the bytes received so far; false while incomplete.
bool elemez(const QByteArray& b, Http* h, bool fejCsak = false)
{
    // The buffer is parsed from its start on each call, so callers can append bytes and call
    // again. Once the blank line has arrived, h is filled in even if the body is still short and
    // false is returned; its contents count only after a true result.
    const int vege = b.indexOf("\r\n\r\n");
    if (vege < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // "HTTP/1.1 200 OK" then splits into three parts, and part 1 gives 200. A status line without
    // a number gives 0, the same as no answer.
    const QList<QByteArray> sorok = b.left(vege).split('\n');
    const QList<QByteArray> statusz = sorok.value(0).trimmed().split(' ');
    h->allapot = statusz.value(1).toInt();
    h->fejlecek.clear();
    for (int i = 1; i < sorok.size(); ++i) {
        // Only the first colon separates name from value, so a value may contain colons itself.
        // Lines without a name before the colon are skipped.
        const int k = sorok[i].indexOf(':');
        if (k > 0)
            h->fejlecek.insert(sorok[i].left(k).trimmed().toLower(), sorok[i].mid(k + 1).trimmed());
    }
    // Without a Content-Length header this is 0, and the answer counts as complete as soon as its
    // headers have ended.
    const int hossz = h->fejlecek.value("content-length").toInt();
    // Takes everything after the four bytes of the blank line and does not cut at Content-Length.
    // When two answers arrive on one connection, the body may run on into the second;
    // slowPageHoldsUpNoOtherClient() therefore works out the end of the first one itself.
    h->torzs = b.mid(vege + 4);
    // The answer to a HEAD may announce a length and yet send no body, so waiting for that many
    // bytes would only end at the timeout.
    return fejCsak || h->torzs.size() >= hossz;
}

// Sends `keres` in pieces (`szunet` ms between them) and waits for one
// answer or for the server to close the connection.
Http kuld(quint16 port, const QList<QByteArray>& darabok, int szunet = 0, bool megszakit = false,
         bool fejCsak = false)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    // The wait runs this thread's event loop, which the server started by the test needs as well.
    // A blocking wait for the answer further down would keep the server from sending it.
    if (!QTest::qWaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }, 3000))
        return {};
    for (const QByteArray& d : darabok) {
        s.write(d);
        // Passes the piece to the operating system at once. Otherwise the abort() below could
        // throw it away while it is still in the socket's buffer, and the server would never see
        // the broken request.
        s.flush();
        if (szunet)
            QTest::qWait(szunet);
    }
    Http h;
    // Plays a client that disappears: the connection is dropped without waiting, and the result
    // has status 0.
    if (megszakit) {
        s.abort();
        return h;
    }
    QByteArray kapott;
    // Ends at the first complete answer, when the server closes, or after 5 seconds. The result of
    // the wait is not needed, because the bytes are parsed once more below.
    QTest::qWaitFor(
        [&] {
            if (s.isOpen())
                kapott += s.readAll();
            return elemez(kapott, &h, fejCsak) || s.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    // Picks up bytes that came in between the last check and the close. If the answer is still
    // incomplete, the half-filled result is cleared, so a connection cut in mid-answer looks the
    // same as one closed without a word.
    if (s.isOpen())
        kapott += s.readAll();
    if (!elemez(kapott, &h, fejCsak))
        h = {};
    return h;
}

Http get(quint16 port, const QByteArray& cel, const QByteArray& modszer = "GET")
{
    // The target goes into the request line exactly as given: nothing encodes it or resolves its
    // dots. Callers must encode accents themselves, and hostileRequests() can send raw ".." paths.
    return kuld(port, {modszer + " " + cel + " HTTP/1.1\r\nHost: localhost\r\n\r\n"}, 0, false, modszer == "HEAD");
}

QByteArray url(const QString& ut, const QString& nev, const QString& ertek)
{
    // Only the value is encoded, as UTF-8 bytes: "/cim", "nev" and "Óra" give "/cim?nev=%C3%93ra".
    // A percent sign in the value becomes "%25", so "%zz" reaches the server as text and not as a
    // broken escape.
    return ut.toUtf8() + "?" + nev.toUtf8() + "=" + QUrl::toPercentEncoding(ertek);
}

// The titles of a list page and the pages after it, following the "next"
// links for at most `lapok` pages.
void lapozva(quint16 port, QByteArray cel, int lapok, QStringList* latott)
{
    // Stops early when a page has no "next" link; `lapok` only keeps a chain of links that never
    // ends from running on.
    for (int lap = 0; lap < lapok && !cel.isEmpty(); ++lap) {
        const Http h = get(port, cel);
        // A failed check leaves this helper but not the test that called it, so each caller asks
        // QTest::currentTestFailed() afterwards.
        QCOMPARE(h.allapot, 200);
        const QString s = h.szoveg();
        // Captures the link text as it stands in the HTML, entities included, so expected titles
        // have to be written in escaped form.
        static const QRegularExpression cim("<li><a href=\"/cim\\?nev=[^\"]*\">([^<]*)</a>");
        for (auto it = cim.globalMatch(s); it.hasNext();)
            *latott << it.next().captured(1);
        static const QRegularExpression tovabb("<a rel=\"next\" href=\"([^\"]*)\">Következő oldal</a>");
        const auto m = tovabb.match(s);
        // The link is an HTML attribute, where "&" is written "&amp;". It must be turned back
        // before it is sent, or the parameters after the first would arrive under wrong names.
        // Without a match the target becomes empty and the loop ends.
        cel = m.hasMatch() ? m.captured(1).replace("&amp;", "&").toUtf8() : QByteArray();
    }
}

} // namespace

// QTest calls init() before and cleanup() after each test function, and for each row of a
// data-driven one. Every case therefore starts from the same small shop and its own server, and
// may change the data freely.
class TstWeb : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void iniWebSection_data();
    void iniWebSection();

    void pages_data();
    void pages();
    void searchFollowsRegisterRules_data();
    void searchFollowsRegisterRules();
    void pagingGoesOnAfterLastTitle();
    void digraphSearchPagesInOrder_data();
    void digraphSearchPagesInOrder();
    void genrePagesInOrder_data();
    void genrePagesInOrder();
    void jsonCarriesTheSameData();
    void rentalAndHoldsChangeAvailability();
    void pageReadsOneStateOfTheShop();
    void pricesOnlyWhenAsked();
    void hostileRequests_data();
    void hostileRequests();
    void brokenClientsLeaveServerAnswering();
    void clientTooSlowIsDropped();
    void slowPageHoldsUpNoOtherClient();
    void connectionIsReadOnlyAndLetGo();
    void unreachableDatabaseAsksToTryLater();
    void maintenanceGetsTheDatabaseWhenIdle();
    void selectOnlyRoleSuffices();

private:
    // Declared before the server, so that the server is destroyed first even where cleanup() has
    // not run.
    std::unique_ptr<teszt::TesztAdatbazis> m_t;
    std::unique_ptr<web::WebSzerver> m_szerver;
    quint16 m_port = 0;
    // What teszt::video() returned for the two copies of "Közös film": m_kozos1 is the VHS,
    // m_kozos2 the DVD. It is the only title here with two copies.
    int m_kozos1 = 0;
    int m_kozos2 = 0;
};

void TstWeb::init()
{
    m_t = std::make_unique<teszt::TesztAdatbazis>();
    QVERIFY(m_t->ok());
    teszt::TesztAdatbazis& t = *m_t;
    teszt::arak(t);
    // The name needs HTML escaping. The tax number and the bank account are filled in so that
    // pages() can check that the front page leaves them out.
    t.exec("UPDATE tulajdonos SET tulajdonos = ?, irsz = '1011', varos = 'Budapest', cim = 'Fő utca 1.', "
           "telefon = '+36 1 234 5678', mobil = '+36 30 123 4567', adoszam = '12345678-1-41', "
           "bankszamlaszam = '11111111-22222222'",
           {QStringLiteral("Kazetta & Társa <Bt>")});
    t.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Vígjáték'), (2, 'Dráma')");
    // Counts up through all the copies: 1 to 5 for the single titles, 6 and 7 for "Közös film", 8
    // for the deleted copy and 9 for the written-off one. Tests that add copies start above 1000.
    int azon = 1;
    for (const QString& nev : {QStringLiteral("Óra"), QStringLiteral("Órák"), QStringLiteral("Oravecz"),
                               QStringLiteral("Alma"), kScript})
        teszt::video(t, azon++, nev);
    m_kozos1 = teszt::video(t, azon++, QStringLiteral("Közös film"), 1, 1);
    m_kozos2 = teszt::video(t, azon++, QStringLiteral("Közös film"), 1, 2);
    // The order of these two updates matters. The first gives all seven copies genre 2, a purchase
    // price that no page may show, and one shelf date; the second then moves "Alma" to genre 1
    // with a later date. That makes "Alma" the only title of its genre and the newest arrival.
    t.exec("UPDATE video SET mufaj = 2, beszar = 98765, dat_besz = '2026-05-01'");
    t.exec("UPDATE video SET mufaj = 1, dat_besz = '2026-05-10' WHERE video_nev = 'Alma'");
    // A deleted copy and a written-off one are no longer the shop's.
    teszt::video(t, azon++, QStringLiteral("Törölt film"));
    t.exec("UPDATE video SET torolve = 'I' WHERE video_nev = 'Törölt film'");
    teszt::video(t, azon++, QStringLiteral("Selejtezett film"));
    t.exec("UPDATE video SET dat_selejt = '2026-01-01' WHERE video_nev = 'Selejtezett film'");

    m_szerver = std::make_unique<web::WebSzerver>(t.kapcsolat(), false);
    QString hiba;
    // Port 0 lets the system pick a free port, so that runs side by side do not collide. The port
    // actually used is returned, and 0 means that the start failed.
    m_port = m_szerver->indit(QHostAddress::LocalHost, 0, &hiba);
    QVERIFY2(m_port, qPrintable(hiba));
}

void TstWeb::cleanup()
{
    // The server goes before the database it reads from.
    m_szerver.reset();
    m_t.reset();
}

void TstWeb::iniWebSection_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("cim");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("arak");
    // The file has another section but no [Web], so all three settings come from the defaults:
    // loopback only, port 8080, no prices.
    QTest::newRow("nincs szakasz") << QByteArray("[Adatbazis]\r\nUtvonal=/x\r\n") << "127.0.0.1" << 8080 << false;
    QTest::newRow("minden kulcs") << QByteArray("[Web]\r\nCim=0.0.0.0\r\nPort=8181\r\nArak=1\r\n") << "0.0.0.0"
                                  << 8181 << true;
    // An empty address and a port that is not a number each fall back to the default instead of
    // being an error.
    QTest::newRow("üres cím, rossz port") << QByteArray("[Web]\r\nCim=\r\nPort=sok\r\nArak=0\r\n") << "127.0.0.1"
                                          << 8080 << false;
}

void TstWeb::iniWebSection()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, cim);
    QFETCH(int, port);
    QFETCH(bool, arak);
    // Parsed straight from bytes, so no settings file is needed; the server from init() plays no
    // part here.
    const web::WebBeallitas w = web::webBeallitas(data::IniFajl::fromBytes(ini));
    QCOMPARE(w.Cim, cim);
    QCOMPARE(w.Port, port);
    QCOMPARE(w.Arak, arak);
}

void TstWeb::pages_data()
{
    // `cel` is the raw request target, `van` the fragments the page must contain and `nincs` those
    // it must not. They are compared with the HTML source, so names with special characters appear
    // in escaped form.
    QTest::addColumn<QByteArray>("cel");
    QTest::addColumn<int>("allapot");
    QTest::addColumn<QStringList>("van");
    QTest::addColumn<QStringList>("nincs");
    const QStringList bolt{"Kazetta &amp; Társa &lt;Bt&gt;", "1011 Budapest, Fő utca 1.", "+36 1 234 5678",
                           "+36 30 123 4567"};
    QTest::newRow("kezdőlap") << QByteArray("/") << 200 << bolt + QStringList{"Műfajok", "Vígjáték", "Hordozók", "DVD"}
                              << QStringList{"12345678-1-41", "11111111-22222222"};
    // An empty search lists the whole shop. The count line belongs to "Közös film", whose two
    // copies are both in; the deleted and the written-off titles must be missing.
    QTest::newRow("minden film") << QByteArray("/kereses?q=") << 200
                                 << QStringList{"Alma", "Közös film", "Oravecz", "2 példány, ebből 2 a boltban"}
                                 << QStringList{"Törölt film", "Selejtezett film"};
    QTest::newRow("műfaj") << QByteArray("/mufaj?id=1") << 200 << QStringList{"<h1>Vígjáték</h1>", "Alma"}
                           << QStringList{"Oravecz"};
    QTest::newRow("hordozó") << QByteArray("/hordozo?id=2") << 200 << QStringList{"<h1>DVD</h1>", "Közös film"}
                             << QStringList{"Alma"};
    QTest::newRow("új a polcon") << QByteArray("/uj") << 200
                                 << QStringList{"Alma", "polcra került: 2026.05.10", "Közös film"} << QStringList{};
    // The server from init() runs without prices, so not even the currency may appear. The
    // purchase price is looked for both in plain digits and with a space between the thousands.
    QTest::newRow("cím") << url("/cim", "nev", "Közös film") << 200
                         << QStringList{"<h1>Közös film</h1>", "<h2>VHS</h2>", "<h2>DVD</h2>", "a boltban", "Dráma"}
                         << QStringList{"98765", "98 765", "Ft"};
    QTest::newRow("script szövegként") << url("/cim", "nev", kScript) << 200
                                       << QStringList{"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;társai&quot;"}
                                       << QStringList{"<script>"};
    // What was typed comes back inside the search field's value attribute, and the matching title
    // from kScript is listed below it. Both places have to be escaped.
    QTest::newRow("script a keresőben") << url("/kereses", "q", "<script>") << 200
                                        << QStringList{"value=\"&lt;script&gt;\"", "&lt;script&gt;alert(1)"}
                                        << QStringList{"<script>"};
    // An unknown title or genre still gets a full HTML page, and pages() checks the same headers
    // on it as on a page that was found.
    QTest::newRow("nincs ilyen cím") << url("/cim", "nev", "Nincs ilyen") << 404 << QStringList{"Nincs ilyen film."}
                                     << QStringList{};
    QTest::newRow("ismeretlen műfaj") << QByteArray("/mufaj?id=99") << 404 << QStringList{"Az oldal nem található."}
                                      << QStringList{};
}

void TstWeb::pages()
{
    QFETCH(QByteArray, cel);
    QFETCH(int, allapot);
    QFETCH(QStringList, van);
    QFETCH(QStringList, nincs);
    const Http h = get(m_port, cel);
    QCOMPARE(h.allapot, allapot);
    QCOMPARE(h.fejlecek.value("content-type"), QByteArray("text/html; charset=utf-8"));
    QVERIFY(h.fejlecek.value("content-security-policy").startsWith("default-src 'none'; style-src 'self'"));
    QCOMPARE(h.fejlecek.value("referrer-policy"), QByteArray("no-referrer"));
    QCOMPARE(h.fejlecek.value("x-content-type-options"), QByteArray("nosniff"));
    const QString s = h.szoveg();
    QVERIFY(s.contains("<meta name=\"viewport\""));
    // The policy checked above allows styles only from the server's own style sheet, so a browser
    // would ignore inline ones. A page that contains any would look different from what its source
    // says.
    QVERIFY(!s.contains("style=") && !s.contains("<style"));
    for (const QString& v : van)
        QVERIFY2(s.contains(v), qPrintable(v + "\n" + s));
    for (const QString& v : nincs)
        QVERIFY2(!s.contains(v), qPrintable(v + "\n" + s));
}

void TstWeb::searchFollowsRegisterRules_data()
{
    QTest::addColumn<QString>("q");
    QTest::addColumn<QStringList>("cimek");
    // "ora" finds "Oravecz", which begins with exactly these letters, and therefore not "Óra". The
    // row with "ál" shows the other case: no title begins that way, so the search falls back to
    // the unaccented letters and finds "Alma".
    QTest::newRow("ékezet nélkül: ami úgy kezdődik") << "ora" << QStringList{"Oravecz"};
    QTest::newRow("ékezettel: ami úgy kezdődik") << "óra" << QStringList{"Óra"};
    QTest::newRow("kis- és nagybetű mindegy") << "ÓR" << QStringList{"Óra", "Órák"};
    QTest::newRow("ékezet nincs: ékezet nélkül") << "ál" << QStringList{"Alma"};
    // "ö" is a letter of its own and not an accented "o", so there is no fallback to "Óra" or
    // "Oravecz".
    QTest::newRow("ö más betű") << "ör" << QStringList{};
    QTest::newRow("szóközök") << "  alma " << QStringList{"Alma"};
    QTest::newRow("rossz százalékjel szövegként") << "%zz" << QStringList{};
}

void TstWeb::searchFollowsRegisterRules()
{
    QFETCH(QString, q);
    QFETCH(QStringList, cimek);
    const Http h = get(m_port, url("/api/kereses", "q", q));
    QCOMPARE(h.allapot, 200);
    QCOMPARE(h.fejlecek.value("content-type"), QByteArray("application/json; charset=utf-8"));
    QStringList kapott;
    for (const QJsonValue& v : QJsonDocument::fromJson(h.torzs).object().value("talalatok").toArray())
        kapott << v.toObject().value("cim").toString();
    // The lists are compared in order, so this also checks that "Óra" comes before "Órák".
    QCOMPARE(kapott, cimek);
}

void TstWeb::pagingGoesOnAfterLastTitle()
{
    // Two copies of one title count once, on one page.
    QStringList latott;
    // Six titles at two a page fill three pages; the limit of 10 leaves room for a fault to show
    // as extra titles.
    lapozva(m_port, "/kereses?db=2", 10, &latott);
    if (QTest::currentTestFailed())
        return;
    // In Hungarian order the accent counts only when the letters are otherwise equal. "Órák"
    // therefore comes before "Oravecz", because k precedes v.
    QCOMPARE(latott, (QStringList{"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;társai&quot;", "Alma",
                                  "Közös film", "Óra", "Órák", "Oravecz"}));
}

void TstWeb::digraphSearchPagesInOrder_data()
{
    QTest::addColumn<QString>("q");
    // Empty in the rows that need no extra title. The last row adds "Öreg sZív 6", so that the
    // accented search also has matches under both spellings.
    QTest::addColumn<QString>("tobb"); // one more title
    QTest::addColumn<QStringList>("cimek");
    // "Öreg sZiv" (s and z two letters) sorts below every "Öreg sziget",
    // and those below "Öreg sziv": the pages go on from one to the other.
    QTest::newRow("both spellings") << "öreg sziv" << "" << QStringList{"Öreg sZiv 3", "Öreg sziv 4"};
    // The accents typed are honoured though many titles lie between the
    // two spellings.
    QTest::newRow("accents typed") << "Öreg szív" << ""
                                   << QStringList{"Öreg szív 1", "Öreg szív 2", "ÖREG SZÍV 5"};
    QTest::newRow("accents typed, both spellings")
        << "Öreg szív" << "Öreg sZív 6" << QStringList{"Öreg sZív 6", "Öreg szív 1", "Öreg szív 2", "ÖREG SZÍV 5"};
}

void TstWeb::digraphSearchPagesInOrder()
{
    QFETCH(QString, q);
    QFETCH(QString, tobb);
    QFETCH(QStringList, cimek);
    {
        // Over 1500 rows go in as one transaction, which spares a commit for each row and lets the
        // server's own connections see either none of them or all. The block ends before the first
        // page is requested.
        data::Tranzakcio tr(m_t->db());
        QSqlQuery ins(m_t->db());
        ins.prepare("INSERT INTO video (azon, video_nev, kint, torolve) VALUES (?, ?, 'N', 'N')");
        int azon = 1000;
        QStringList nevek{"Öreg szív 1", "Öreg szív 2", "Öreg sZiv 3", "Öreg sziv 4", "ÖREG SZÍV 5"};
        if (!tobb.isEmpty())
            nevek << tobb;
        // The numbers are padded to four digits, as in "Öreg sziget 0007". These 1500 titles do
        // not match the search but lie between its two groups of matches, so paging has to get
        // across them.
        for (int i = 0; i < 1500; ++i)
            nevek << QString("Öreg sziget %1").arg(i, 4, 10, QChar('0'));
        for (const QString& n : std::as_const(nevek)) {
            ins.addBindValue(++azon);
            ins.addBindValue(n);
            QVERIFY(ins.exec());
        }
        QVERIFY(tr.commit());
    }
    QStringList latott;
    // With one title on a page, each step from match to match goes through a "next" link,
    // including the step across the 1500 titles in between.
    lapozva(m_port, url("/kereses", "q", q) + "&db=1", 10, &latott);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(latott, cimek);
}

void TstWeb::genrePagesInOrder_data()
{
    QTest::addColumn<int>("mufaj");
    QTest::addColumn<QStringList>("cimek");
    // A genre of few copies among many of another: its titles in order,
    // each once, though its copies lie far apart along the title index.
    QTest::newRow("few copies") << 1 << QStringList{"abc", "Ábel", "Alma", "Cukor", "Csiga", "Zab"};
    // A genre of many copies is read along the index: the first pages.
    QTest::newRow("many copies") << 3 << QStringList{"Cím 0000", "Cím 0001", "Cím 0002", "Cím 0003", "Cím 0004", "Cím 0005"};
}

void TstWeb::genrePagesInOrder()
{
    QFETCH(int, mufaj);
    QFETCH(QStringList, cimek);
    {
        data::Tranzakcio tr(m_t->db());
        QSqlQuery ins(m_t->db());
        QVERIFY(ins.exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (3, 'Western')"));
        ins.prepare("INSERT INTO video (azon, video_nev, mufaj, kint, torolve) VALUES (?, ?, ?, 'N', 'N')");
        int azon = 1000;
        QList<QPair<QString, int>> sorok;
        for (int i = 0; i < 1200; ++i)
            sorok << qMakePair(QString("Cím %1").arg(i, 4, 10, QChar('0')), 3);
        // Each copy of genre 1 is put into the middle of the list, so its number falls among those
        // of the 1200 copies of genre 3 and not at either end.
        for (const char* n : {"Zab", "Csiga", "Cukor", "Ábel", "abc", "Csiga"})
            sorok.insert(sorok.size() / 2, qMakePair(QString::fromUtf8(n), 1));
        for (const auto& [nev, m] : std::as_const(sorok)) {
            ins.addBindValue(++azon);
            ins.addBindValue(nev);
            ins.addBindValue(m);
            QVERIFY(ins.exec());
        }
        QVERIFY(tr.commit());
    }
    QStringList latott;
    // One page more than the titles expected. For genre 1 a seventh title would show up here; for
    // genre 3, which goes on far longer, it only ends the reading.
    lapozva(m_port, "/mufaj?id=" + QByteArray::number(mufaj) + "&db=1", cimek.size() + 1, &latott);
    if (QTest::currentTestFailed())
        return;
    // Only the beginning is compared, as genre 3 has further pages; that the list ends after the
    // last title is checked for genre 1 alone.
    QCOMPARE(latott.mid(0, cimek.size()), cimek);
    if (mufaj == 1)
        QCOMPARE(latott.size(), cimek.size());
}

void TstWeb::jsonCarriesTheSameData()
{
    const Http c = get(m_port, url("/api/cim", "nev", "Közös film"));
    QCOMPARE(c.allapot, 200);
    const QJsonObject o = QJsonDocument::fromJson(c.torzs).object();
    QCOMPARE(o.value("cim").toString(), QString("Közös film"));
    QCOMPARE(o.value("hordozok").toArray().size(), 2);
    // The DVD group comes first although the VHS copy was added first.
    // rentalAndHoldsChangeAvailability() builds on this order: index 0 is the DVD and index 1 the
    // VHS.
    QCOMPARE(o.value("hordozok").toArray().at(0).toObject().value("hordozo").toString(), QString("DVD"));
    QCOMPARE(o.value("varakozok").toInt(), 0);
    QVERIFY(!o.contains("dijak") && !c.szoveg().contains("98765"));

    const Http u = get(m_port, "/api/uj?db=1");
    const QJsonArray ujak = QJsonDocument::fromJson(u.torzs).object().value("talalatok").toArray();
    QCOMPARE(ujak.size(), 1);
    QCOMPARE(ujak.at(0).toObject().value("cim").toString(), QString("Alma"));
    // The JSON carries the date in ISO form, while the HTML page shows the same day as 2026.05.10.
    QCOMPARE(ujak.at(0).toObject().value("erkezett").toString(), QString("2026-05-10"));

    const Http n = get(m_port, url("/api/cim", "nev", "Nincs ilyen"));
    QCOMPARE(n.allapot, 404);
    QCOMPARE(QJsonDocument::fromJson(n.torzs).object().value("hiba").toString(), QString("Nincs ilyen film."));
}

void TstWeb::rentalAndHoldsChangeAvailability()
{
    teszt::TesztAdatbazis& t = *m_t;
    const int berlo = teszt::ugyfel(t, 1, "Titkos Tamás");
    const int varo = teszt::ugyfel(t, 2, "Várakozó Vera");
    const int masik = teszt::ugyfel(t, 3, "Másik Márta");
    // Fetches the title's whole JSON object anew on each call, so the result shows the shop at
    // that moment.
    auto dvd = [this] {
        const QJsonObject o = QJsonDocument::fromJson(get(m_port, url("/api/cim", "nev", "Közös film")).torzs).object();
        return o;
    };
    {
        // The rental is made at a fixed time, so that its due date is known: taken on 19 May 2026,
        // it is due on the 20th, which the page and the JSON must both show below.
        teszt::OraRogzit o(QDateTime(QDate(2026, 5, 19), QTime(10, 0)));
        rental::KolcsonzesMuvelet m(berlo, 0, 1, 24);
        QString hiba;
        QVERIFY2(m.kezd(m_kozos1, &hiba), qPrintable(hiba));
        QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));
    }
    const Http oldal = get(m_port, url("/cim", "nev", "Közös film"));
    QVERIFY2(oldal.szoveg().contains("<li class=\"kint\">kölcsönözve, várhatóan 2026.05.20 vissza</li>"),
             qPrintable(oldal.szoveg()));
    QVERIFY(oldal.szoveg().contains("<li class=\"bent\">a boltban</li>"));
    // The page says that the copy is out, but never who has it.
    QVERIFY(!oldal.szoveg().contains("Titkos"));
    QJsonObject o = dvd();
    QCOMPARE(o.value("hordozok").toArray().at(1).toObject().value("peldanyok").toArray().at(0).toObject().value("vissza").toString(),
             QString("2026-05-20"));
    // "K%C3%B6z" is "Köz" in UTF-8. With the VHS rented, the count of copies in the shop has gone
    // from two to one.
    QVERIFY(!get(m_port, "/kereses?q=K%C3%B6z").szoveg().contains("2 példány, ebből 2 a boltban"));
    QVERIFY(get(m_port, "/kereses?q=K%C3%B6z").szoveg().contains("2 példány, ebből 1 a boltban"));

    // A hold on any medium takes the DVD in the shop; a second customer waits.
    int kulcs = 0;
    rental::BentPeldany bent;
    QString hiba;
    // Fills in the key of the hold and the copy that can be given at once. As the VHS is out, that
    // must be the DVD.
    QVERIFY2(rental::foglal({varo, "Közös film", 0, {}}, &kulcs, &bent, &hiba), qPrintable(hiba));
    QCOMPARE(bent.video, m_kozos2);
    // Must come before the next foglal() call, which overwrites `kulcs` with the key of the second
    // hold.
    QVERIFY2(rental::felreteszMost(kulcs, bent.video, 3, nullptr, &hiba), qPrintable(hiba));
    QVERIFY2(rental::foglal({masik, "Közös film", 0, {}}, &kulcs, nullptr, &hiba), qPrintable(hiba));
    const QString s = get(m_port, url("/cim", "nev", "Közös film")).szoveg();
    QVERIFY2(s.contains("<li class=\"felrete\">félretéve</li>"), qPrintable(s));
    QVERIFY(s.contains("1 ügyfél vár rá."));
    // The VHS is rented and the DVD set aside, so no copy may be called available, and neither
    // customer's name may appear.
    QVERIFY(!s.contains("a boltban") && !s.contains("Várakozó") && !s.contains("Másik"));
    o = dvd();
    // Only the second customer counts as waiting; the first already has the DVD set aside.
    QCOMPARE(o.value("varakozok").toInt(), 1);
    QCOMPARE(o.value("hordozok").toArray().at(0).toObject().value("peldanyok").toArray().at(0).toObject().value("allapot").toString(),
             QString("felreteve"));
}

void TstWeb::pageReadsOneStateOfTheShop()
{
    // A rental committed by a counter while a page is being read does not
    // show in half of it: the page's reads are one read transaction; the
    // next page sees the rental.
    KZ_CSAK_SQLITE();
    // A reader used directly, without the server, so that the test can make a rental between two
    // reads of the same transaction.
    web::Olvaso olvaso(m_t->kapcsolat(), QStringLiteral("pillanatkep"));
    QString hiba;
    web::Katalogus* kat = olvaso.kezd(&hiba);
    QVERIFY2(kat, qPrintable(hiba));
    auto kint = [kat] {
        web::CimAdat a;
        if (!kat->cim(QStringLiteral("Közös film"), false, &a))
            return -1;
        int n = 0;
        for (const web::Hordozo& h : a.hordozok)
            for (const web::Peldany& p : h.peldanyok)
                n += p.allapot == web::PeldanyAllapot::Kolcsonozve;
        return n;
    };
    QVERIFY(kat->olvasasKezd());
    // This read is more than a check of the starting state. A plain SQLite transaction fixes what
    // it sees at its first read, so one has to take place before the rental.
    QCOMPARE(kint(), 0);
    {
        const int berlo = teszt::ugyfel(*m_t, 1, "Titkos Tamás");
        teszt::OraRogzit o(QDateTime(QDate(2026, 5, 19), QTime(10, 0)));
        rental::KolcsonzesMuvelet m(berlo, 0, 1, 24);
        QVERIFY2(m.kezd(m_kozos1, &hiba), qPrintable(hiba));
        QVERIFY2(m.elfogad(false, &hiba), qPrintable(hiba));
    }
    // The rental is committed by now, yet the transaction that is still open must go on seeing no
    // copy out.
    QCOMPARE(kint(), 0);
    kat->olvasasVege();
    QVERIFY(kat->olvasasKezd());
    QCOMPARE(kint(), 1);
    kat->olvasasVege();
    olvaso.vege(true);
}

void TstWeb::pricesOnlyWhenAsked()
{
    // A second server on the same database, with prices switched on; the one from init() keeps
    // them off.
    web::WebSzerver arakkal(m_t->kapcsolat(), true);
    QString hiba;
    const quint16 port = arakkal.indit(QHostAddress::LocalHost, 0, &hiba);
    QVERIFY2(port, qPrintable(hiba));
    // Changed while the server is already running: the new price must show in the next answer
    // without a restart.
    m_t->exec("UPDATE fiztip_arkat SET ar = 1500 WHERE fiztip = 1 AND arkat = 1");
    const QString s = get(port, url("/cim", "nev", "Közös film")).szoveg();
    QVERIFY2(s.contains("Kölcsönzési díj: ") && s.contains(": 1 500 Ft"), qPrintable(s));
    // "98" begins the purchase price both as 98765 and as 98 765, so one check covers both
    // spellings.
    QVERIFY(!s.contains("98") );
    const QJsonObject o = QJsonDocument::fromJson(get(port, url("/api/cim", "nev", "Közös film")).torzs).object();
    QCOMPARE(o.value("hordozok").toArray().at(0).toObject().value("dijak").toArray().at(0).toObject().value("ar").toInt(),
             1500);
}

void TstWeb::hostileRequests_data()
{
    QTest::addColumn<QByteArray>("modszer");
    QTest::addColumn<QByteArray>("cel");
    QTest::addColumn<int>("allapot");
    QTest::newRow("túl hosszú keresés") << QByteArray("GET") << url("/kereses", "q", QString(101, 'a')) << 400;
    QTest::newRow("túl hosszú keresés (api)") << QByteArray("GET") << url("/api/kereses", "q", QString(101, 'a')) << 400;
    // C3 opens a two-byte UTF-8 character, but 28 is a plain "(" and cannot continue it.
    QTest::newRow("rossz UTF-8") << QByteArray("GET") << QByteArray("/kereses?q=%C3%28") << 400;
    QTest::newRow("NUL") << QByteArray("GET") << QByteArray("/kereses?q=a%00b") << 400;
    QTest::newRow("túl nagy oldal") << QByteArray("GET") << QByteArray("/kereses?db=100000") << 400;
    // A number parser that accepts exponents would read this as 1000; only plain digits are
    // allowed.
    QTest::newRow("nem szám oldal") << QByteArray("GET") << QByteArray("/kereses?db=1e3") << 400;
    QTest::newRow("sok paraméter") << QByteArray("GET") << QByteArray("/kereses?a&b&c&d&e&f&g&h&i") << 400;
    // A long title is no error in the request, unlike a long search: it is a title that the shop
    // does not have, hence 404.
    QTest::newRow("túl hosszú cím") << QByteArray("GET") << url("/cim", "nev", QString(5000, 'x')) << 404;
    QTest::newRow("pont-pont") << QByteArray("GET") << QByteArray("/../../etc/passwd") << 404;
    QTest::newRow("kódolt pont-pont") << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404;
    // Starts with the path of the style sheet, which the server does have, so a comparison of the
    // beginning alone would let it through.
    QTest::newRow("stílus mögött") << QByteArray("GET") << QByteArray("/stilus.css/../../etc/passwd") << 404;
    QTest::newRow("ismeretlen api") << QByteArray("GET") << QByteArray("/api/ugyfel") << 404;
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/kereses?q=a") << 405;
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/cim?nev=Alma") << 405;
}

void TstWeb::hostileRequests()
{
    QFETCH(QByteArray, modszer);
    QFETCH(QByteArray, cel);
    QFETCH(int, allapot);
    const Http h = get(m_port, cel, modszer);
    QCOMPARE(h.allapot, allapot);
    // Error answers must carry the protective headers too, not just pages that were found.
    QVERIFY(!h.fejlecek.value("content-security-policy").isEmpty());
    QCOMPARE(h.fejlecek.value("x-content-type-options"), QByteArray("nosniff"));
    QVERIFY(!h.szoveg().contains("root:"));
    // Asked on a new connection after each bad request, to see that the server still serves
    // others.
    QCOMPARE(get(m_port, "/").allapot, 200);
}

void TstWeb::brokenClientsLeaveServerAnswering()
{
    const QByteArray keres = "GET /cim?nev=Alma HTTP/1.1\r\nHost: localhost\r\n\r\n";
    // Garbage is refused or dropped, a request larger than the limit is
    // dropped unread; the server answers the next client either way.
    const QList<QPair<QByteArray, bool>> rosszak{
        {QByteArray("\x00\x01\x02\xff\xfe garbage\r\n\r\n", 20), false},
        {QByteArray("GET / HTTP/9.9 extra words\r\n\r\n"), false},
        {QByteArray("GET /" + QByteArray(20000, 'a') + " HTTP/1.1\r\n\r\n"), true},
        {QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(40000, 'b') + "\r\n\r\n"), true}};
    for (const auto& [szemet, nagy] : rosszak) {
        const Http h = kuld(m_port, {szemet});
        // An oversized request may be answered with a 4xx status or simply cut off, which shows as
        // 0. For the small ones the answer is left open, and only the request after them is
        // checked.
        if (nagy)
            QVERIFY2(h.allapot == 0 || (h.allapot >= 400 && h.allapot < 500), qPrintable(QString::number(h.allapot)));
        QCOMPARE(get(m_port, "/stilus.css").allapot, 200);
    }
    // Gone in the middle of a request.
    kuld(m_port, {keres.left(20)}, 0, true);
    // A slow client within the time limit is answered.
    QList<QByteArray> darabok;
    // The request is 47 bytes long, so it goes out as five pieces of 8 bytes and a last one of 7.
    // At 20 ms after each, it takes at least 120 ms, and the server has to put it together from
    // many reads.
    for (int i = 0; i < keres.size(); i += 8)
        darabok << keres.mid(i, 8);
    const Http lassu = kuld(m_port, darabok, 20);
    QCOMPARE(lassu.allapot, 200);
    QVERIFY(lassu.szoveg().contains("<h1>Alma</h1>"));
    // A HEAD carries the headers alone.
    const Http fej = get(m_port, "/cim?nev=Alma", "HEAD");
    QCOMPARE(fej.allapot, 200);
    QVERIFY(fej.torzs.isEmpty());
    QCOMPARE(get(m_port, "/stilus.css").fejlecek.value("content-type"), QByteArray("text/css; charset=utf-8"));
}

void TstWeb::clientTooSlowIsDropped()
{
    // A client that never finishes its request, and one that keeps an idle
    // connection after its answer, are cut off when their time is up.
    web::WebSzerver szerver(m_t->kapcsolat(), false, 300);
    QString hiba;
    const quint16 port = szerver.indit(QHostAddress::LocalHost, 0, &hiba);
    QVERIFY2(port, qPrintable(hiba));
    QTcpSocket felbe;
    felbe.connectToHost(QHostAddress::LocalHost, port);
    // A blocking wait is enough here: the operating system completes the connection to a listening
    // port before the server accepts it. The QTRY checks below then run the event loop.
    QVERIFY(felbe.waitForConnected(3000));
    felbe.write("GET /kereses?q=a HTTP/1.1\r\nHost: loc");
    QTcpSocket tetlen;
    tetlen.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(tetlen.waitForConnected(3000));
    tetlen.write("GET /stilus.css HTTP/1.1\r\nHost: localhost\r\n\r\n");
    // The answer must have arrived before the cut-off is awaited; only then is this connection
    // idle after an answer and not unfinished like the other one.
    QTRY_VERIFY_WITH_TIMEOUT(tetlen.bytesAvailable() > 0, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(felbe.state(), QAbstractSocket::UnconnectedState, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(tetlen.state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(!felbe.readAll().contains("HTTP/1.1"));
    QCOMPARE(get(port, "/").allapot, 200);
}

void TstWeb::slowPageHoldsUpNoOtherClient()
{
    // One page held on its worker (as a long query or a lock would hold
    // it): another client is answered meanwhile, and the held client's
    // next request, sent at once behind the first, is answered after it.
    auto bent = std::make_shared<QSemaphore>();
    auto mehet = std::make_shared<QSemaphore>();
    m_szerver->setElotte([bent, mehet](const web::Keres& k) {
        if (k.lekerdezes.contains("lassu")) {
            bent->release();
            // The time limit frees the worker after 10 seconds even if nobody releases it.
            mehet->tryAcquire(1, 10000);
        }
    });
    // Frees the held page when a failed check leaves the test early. On the normal path it
    // releases a second time, which only leaves a spare permit.
    const auto elenged = qScopeGuard([mehet] { mehet->release(); });
    QTcpSocket lassu;
    lassu.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(lassu.waitForConnected(3000));
    lassu.write("GET /kereses?q=lassu HTTP/1.1\r\nHost: localhost\r\n\r\n");
    // From here on the page is known to be held on its worker; without this wait the other client
    // might simply have been faster.
    QTRY_COMPARE_WITH_TIMEOUT(bent->available(), 1, 5000);
    lassu.write("GET /stilus.css HTTP/1.1\r\nHost: localhost\r\n\r\n");

    const Http masik = get(m_port, url("/cim", "nev", "Alma"));
    QCOMPARE(masik.allapot, 200);
    QVERIFY(masik.szoveg().contains("<h1>Alma</h1>"));
    // Nothing may have come yet, not even the style sheet: it was asked for second on this
    // connection, and an answer sent ahead would be taken for the first one.
    QCOMPARE(lassu.bytesAvailable(), 0);

    mehet->release();
    QByteArray kapott;
    Http elso;
    // QTRY evaluates this expression again and again. That does no harm, as new bytes are added to
    // `kapott` and elemez() starts from the beginning of the buffer each time.
    QTRY_VERIFY_WITH_TIMEOUT((kapott += lassu.readAll(), elemez(kapott, &elso)), 5000);
    QCOMPARE(elso.allapot, 200);
    QVERIFY(elso.fejlecek.value("content-type").startsWith("text/html"));
    // The length of the first answer: headers, the four bytes of the blank line and the announced
    // body. What remains after the cut is the start of the second answer, which may have arrived
    // in the same read.
    const int hossz = kapott.indexOf("\r\n\r\n") + 4 + elso.fejlecek.value("content-length").toInt();
    kapott.remove(0, hossz);
    Http masodik;
    QTRY_VERIFY_WITH_TIMEOUT((kapott += lassu.readAll(), elemez(kapott, &masodik)), 5000);
    QCOMPARE(masodik.fejlecek.value("content-type"), QByteArray("text/css; charset=utf-8"));
}

void TstWeb::connectionIsReadOnlyAndLetGo()
{
    // A reader opens its connection when a page needs it, so one request comes first; otherwise
    // there might be nothing open to examine.
    QCOMPARE(get(m_port, "/").allapot, 200);
    QVERIFY(m_szerver->nyitva());
    // The findings are collected in these variables and checked after the visit, because a failed
    // QVERIFY inside the lambda would leave only the lambda.
    int nyitott = 0;
    bool csakOlvas = true;
    bool olvas = true;
    bool ir = false;
    QStringList nevek;
    m_szerver->olvasokon([&](web::Olvaso& o) {
        nevek << o.nev();
        if (!o.nyitva())
            return;
        ++nyitott;
        csakOlvas = csakOlvas && data::csakOlvashato(o.nev());
        QSqlQuery q(QSqlDatabase::database(o.nev(), false));
        olvas = olvas && q.exec("SELECT COUNT(*) FROM video");
        // The insert is tried only if the update was refused; one write that succeeds is enough to
        // set `ir`.
        ir = ir || q.exec("UPDATE video SET video_nev = 'Átírva' WHERE video_nev = 'Alma'")
             || q.exec("INSERT INTO mufaj (mufaj_nev) VALUES ('Új')");
    });
    QVERIFY(nyitott >= 1);
    QVERIFY(csakOlvas);
    QVERIFY(olvas);
    QVERIFY(!ir);
    // Read through the test's own connection, so it shows what is really stored and not only what
    // the reader reported.
    QCOMPARE(m_t->ertek("SELECT COUNT(*) FROM video WHERE video_nev = 'Alma'").toInt(), 1);
    // Idle, it lets the database go.
    QTRY_VERIFY_WITH_TIMEOUT(!m_szerver->nyitva(), 3000);
    // The connections must be gone from Qt's list as well, not merely closed. The request after
    // this shows that they are made again when needed.
    for (const QString& nev : std::as_const(nevek))
        QVERIFY(!QSqlDatabase::contains(nev));
    QCOMPARE(get(m_port, "/").allapot, 200);
}

void TstWeb::unreachableDatabaseAsksToTryLater()
{
    // A changed copy of the settings: it names a database, or for SQLite a folder, that does not
    // exist. The test's own connection stays as it was.
    data::Kapcsolat k = m_t->kapcsolat();
    if (k.pg())
        k.adatbazis += QStringLiteral("_nincs");
    else
        k.mappa += QStringLiteral("/nincs");
    web::WebSzerver sehol(k, false);
    QString hiba;
    const quint16 port = sehol.indit(QHostAddress::LocalHost, 0, &hiba);
    // The server starts even without a database; the fault shows only when a page is asked for, as
    // a 503 with advice on when to retry.
    QVERIFY2(port, qPrintable(hiba));
    const Http h = get(port, "/kereses?q=a");
    QCOMPARE(h.allapot, 503);
    QVERIFY(h.szoveg().contains("A katalógus most nem érhető el. Kérjük, próbálja újra néhány perc múlva."));
    QCOMPARE(h.fejlecek.value("retry-after"), QByteArray("30"));
    QCOMPARE(get(port, "/api/uj").allapot, 503);

    // The rest concerns sessions held by a PostgreSQL server, which SQLite does not have.
    if (!k.pg())
        return;
    // A session the server ended is opened again by the next request.
    QCOMPARE(get(m_port, "/").allapot, 200);
    QList<int> pidek;
    m_szerver->olvasokon([&](web::Olvaso& o) {
        QSqlQuery q(QSqlDatabase::database(o.nev(), false));
        if (o.nyitva() && q.exec("SELECT pg_backend_pid()") && q.next())
            pidek << q.value(0).toInt();
    });
    QVERIFY(!pidek.isEmpty());
    for (int pid : std::as_const(pidek))
        QVERIFY(m_t->exec("SELECT pg_terminate_backend(?)", {pid}));
    // pg_terminate_backend() only sends a signal, so the sessions get a moment to end before the
    // next request meets them.
    QTest::qWait(200);
    QCOMPARE(get(m_port, url("/cim", "nev", "Alma")).allapot, 200);
}

void TstWeb::maintenanceGetsTheDatabaseWhenIdle()
{
    QCOMPARE(get(m_port, "/").allapot, 200);
    // The exclusive opening below needs the database to itself, so the server must have let go
    // first. The test's own connection is closed for the same reason.
    QTRY_VERIFY_WITH_TIMEOUT(!m_szerver->nyitva(), 3000);
    const data::Kapcsolat k = m_t->kapcsolat();
    data::bezar();
    QString hiba;
    QVERIFY2(data::megnyit(k, &hiba, QStringLiteral("karbantartas"), data::Zar::Kizarolagos), qPrintable(hiba));
    const Http h = get(m_port, "/kereses?q=a");
    // While maintenance holds the lock, a visitor is asked to try again. Once it is released, the
    // next request must work without restarting the server.
    QCOMPARE(h.allapot, 503);
    QVERIFY(h.szoveg().contains("próbálja újra"));
    data::bezar(QStringLiteral("karbantartas"));
    QCOMPARE(get(m_port, "/kereses?q=a").allapot, 200);
    // Opens the test's own connection again, so that cleanup() finds things as init() left them.
    QVERIFY2(data::megnyit(k, &hiba), qPrintable(hiba));
}

void TstWeb::selectOnlyRoleSuffices()
{
    KZ_CSAK_PG();
    // The role the README gives the catalogue: what it shows, and no more.
    data::Kapcsolat k = m_t->kapcsolat();
    k.felhasznalo = QStringLiteral("kazetor_web_teszt");
    // A PostgreSQL role belongs to the whole server and not to one database, so it may still be
    // there from an earlier run; it is created only if missing.
    QVERIFY(m_t->exec("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'kazetor_web_teszt') THEN "
                      "CREATE ROLE kazetor_web_teszt LOGIN; END IF; END$$"));
    // The rights on `video` are given column by column and leave out `beszar`; the customer table
    // `ugyfel` gets none at all. A page that starts to read another column needs it added here.
    for (const QString& sql :
         {QStringLiteral("GRANT CONNECT ON DATABASE %1 TO kazetor_web_teszt").arg(k.adatbazis),
          QStringLiteral("GRANT USAGE ON SCHEMA public TO kazetor_web_teszt"),
          QStringLiteral("GRANT SELECT (video, azon, tipus, arkat, mufaj, video_nev, kint, torolve, dat_besz, dat_selejt, "
                         "dat_visszakell) ON video TO kazetor_web_teszt"),
          QStringLiteral("GRANT SELECT (video, video_nev, allapot, ugyfel) ON foglalas TO kazetor_web_teszt"),
          QStringLiteral("GRANT SELECT (tulajdonos, irsz, varos, cim, telefon, mobil) ON tulajdonos TO kazetor_web_teszt"),
          QStringLiteral("GRANT SELECT ON tipus, mufaj, fiztip, fiztip_arkat TO kazetor_web_teszt")})
        QVERIFY(m_t->exec(sql));
    // Prices are switched on so that the price tables are read under this role too.
    web::WebSzerver szerver(k, true);
    QString hiba;
    const quint16 port = szerver.indit(QHostAddress::LocalHost, 0, &hiba);
    QVERIFY2(port, qPrintable(hiba));
    for (const QByteArray& cel : {QByteArray("/"), QByteArray("/kereses?q=%C3%B3r"), QByteArray("/kereses?q="),
                                  url("/cim", "nev", "Közös film"), QByteArray("/uj"), QByteArray("/mufaj?id=2"),
                                  QByteArray("/hordozo?id=1"), QByteArray("/api/uj")}) {
        const Http h = get(port, cel);
        QVERIFY2(h.allapot == 200, cel.constData());
    }
    web::Olvaso olvaso(k);
    QVERIFY(olvaso.kezd(&hiba));
    {
        QSqlQuery q(QSqlDatabase::database(olvaso.nev(), false));
        QVERIFY(q.exec("SELECT COUNT(video_nev) FROM video"));
        // The role must be refused both a whole table and a single column of a table that it may
        // otherwise read.
        QVERIFY(!q.exec("SELECT ugyfel_nev FROM ugyfel"));
        QVERIFY(!q.exec("SELECT beszar FROM video"));
    }
    olvaso.vege(true);
}

QTEST_MAIN(TstWeb)
#include "tst_web.moc"
