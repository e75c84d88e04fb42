#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QSqlError>
#include <QtTest>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

namespace kz::teszt {

using namespace kz::seged;

// One recorder at a time: the destructor clears the handler and does not put an earlier one back.
UzenetFelvevo::UzenetFelvevo() { setUzenetkezelo(this); }
UzenetFelvevo::~UzenetFelvevo() { setUzenetkezelo(nullptr); }

// Records the message, then takes an answer from the queue for questions alone. With valaszok
// holding one true, a notice and two questions return true, true and false: the notice uses
// nothing up, and a question with no answer left counts as refused.
bool UzenetFelvevo::mutat(UzenetTipus tipus, const QString& szoveg, const QString& cim, QWidget*)
{
    uzenetek.append({tipus, szoveg, cim});
    if (tipus != UzenetTipus::Kerdes)
        return true;
    return valaszok.isEmpty() ? false : valaszok.takeFirst();
}

QStringList UzenetFelvevo::szovegek() const
{
    QStringList out;
    for (const Uzenet& u : uzenetek)
        out << u.szoveg;
    return out;
}

ParbeszedValasz::ParbeszedValasz() { setFajlparbeszed(this); }
ParbeszedValasz::~ParbeszedValasz() { setFajlparbeszed(nullptr); }

// The prepared name gets the extension the question asked for, so a test may queue a name without
// one. With the queue empty the result is an empty string, with no extension added.
QString ParbeszedValasz::mentes(QWidget*, const FajlKerdes& k)
{
    kerdesek << k;
    return valaszok.isEmpty() ? QString() : kiterjesztessel(valaszok.takeFirst(), k.kiterjesztes);
}

QString ParbeszedValasz::megnyitas(QWidget*, const FajlKerdes& k)
{
    kerdesek << k;
    return valaszok.isEmpty() ? QString() : valaszok.takeFirst();
}

// Folder questions share the list and the answer queue with saving and opening, so answers must be
// queued in the order the program will ask, whatever the kind of dialog.
QString ParbeszedValasz::mappa(QWidget*, const QString& cim, const QString& kezdo)
{
    kerdesek << FajlKerdes{cim, kezdo, {}, {}};
    return valaszok.isEmpty() ? QString() : valaszok.takeFirst();
}

bool pgTeszt() { return !qEnvironmentVariableIsEmpty("KAZETOR_TEST_PG"); }

// Reads the server's host from the first line of the state file and the user from the second. The
// process id and a counter make the database name, such as kzt_4711_1 and then kzt_4711_2, so test
// programs running side by side do not meet in one database. If the file cannot be opened, the
// SQLite connection goes back with a warning.
data::Kapcsolat pgKapcsolat(const QString& mappa)
{
    static int sorszam = 0;
    QFile f(qEnvironmentVariable("KAZETOR_TEST_PG"));
    data::Kapcsolat k = data::Kapcsolat::sqlite(mappa);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("a teszt PostgreSQL szerver nem fut: %s", qPrintable(f.fileName()));
        return k;
    }
    const QStringList sorok = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    k.motor = data::Motor::PostgreSQL;
    k.kiszolgalo = sorok.value(0).trimmed();
    k.felhasznalo = sorok.value(1).trimmed();
    k.adatbazis = QStringLiteral("kzt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++sorszam);
    return k;
}

// Connects to the "postgres" database, since PostgreSQL does not drop the database a session is
// connected to. FORCE ends sessions a test left behind, and IF EXISTS lets this run after a
// creation that failed.
void pgEldob(const data::Kapcsolat& k)
{
    const QString nev = QStringLiteral("teszt_eldob");
    {
        data::Kapcsolat m = k;
        m.adatbazis = QStringLiteral("postgres");
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nev);
        d.setHostName(m.kiszolgalo);
        d.setUserName(m.felhasznalo);
        d.setDatabaseName(m.adatbazis);
        if (d.open())
            QSqlQuery(d).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(k.adatbazis));
        d.close();
    }
    // The handle had to go out of scope first: Qt warns about removing a connection that is still
    // in use, and its queries stop working.
    QSqlDatabase::removeDatabase(nev);
}

namespace {

// The tests read their results with a few SQLite words (group_concat,
// ifnull, sqlite_master); on a test server's database they are defined
// once here, so one test text checks both engines. They live in a schema of
// their own, on the test user's search path: never among a shop's tables,
// where a restore would take them for code of a foreign database.
void pgParbeszed(const data::Kapcsolat& k)
{
    const QString nev = QStringLiteral("teszt_szotar");
    QString hiba;
    if (!data::megnyit(k, &hiba, nev)) {
        qWarning("teszt szótár: %s", qPrintable(hiba));
        return;
    }
    {
        // The query lives in this block so that it is gone before the connection is closed by name
        // below.
        QSqlQuery q(QSqlDatabase::database(nev, false));
        const QStringList utasitasok = {
            "CREATE SCHEMA kz_teszt",
            "CREATE FUNCTION kz_teszt.kz_gc(acc text, v anyelement, sep text) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT CASE WHEN v IS NULL THEN acc WHEN acc IS NULL THEN v::text ELSE acc || sep || v::text END $$",
            "CREATE FUNCTION kz_teszt.kz_gc(acc text, v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT kz_teszt.kz_gc(acc, v, ',') $$",
            "CREATE AGGREGATE kz_teszt.group_concat(anyelement, text) (SFUNC = kz_teszt.kz_gc, STYPE = text)",
            "CREATE AGGREGATE kz_teszt.group_concat(anyelement) (SFUNC = kz_teszt.kz_gc, STYPE = text)",
            "CREATE FUNCTION kz_teszt.ifnull(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, $2) $$",
            "CREATE FUNCTION kz_teszt.ifnull(integer, text) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT COALESCE($1::text, $2) $$",
            // A whole number as the embedded engine writes a real: "500.0".
            "CREATE FUNCTION kz_teszt.ifnull(double precision, text) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT COALESCE(CASE WHEN $1 = trunc($1) AND abs($1) < 1e15 THEN trunc($1)::bigint::text || '.0' "
            "ELSE $1::text END, $2) $$",
            "CREATE FUNCTION kz_teszt.ifnull(date, text) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT COALESCE($1::text, $2) $$",
            "CREATE FUNCTION kz_teszt.ifnull(time, text) RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT COALESCE($1::text, $2) $$",
            "CREATE FUNCTION kz_teszt.ifnull(integer, integer) RETURNS integer LANGUAGE sql IMMUTABLE AS "
            "$$ SELECT COALESCE($1, $2) $$",
            // The shop's tables stay in the first schema of the path.
            "ALTER ROLE CURRENT_USER SET search_path = \"$user\", public, kz_teszt",
            "CREATE VIEW kz_teszt.sqlite_master AS SELECT CASE c.relkind WHEN 'i' THEN 'index' ELSE 'table' END AS type, "
            "c.relname::text AS name, COALESCE(t.relname, c.relname)::text AS tbl_name FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_index x ON x.indexrelid = c.oid "
            "LEFT JOIN pg_class t ON t.oid = x.indrelid WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'i')"};
        // A failed statement gives a warning and the rest still run, so a missing word shows up
        // later, in the test that uses it.
        for (const QString& u : utasitasok)
            if (!q.exec(u))
                qWarning("teszt szótár: %s", qPrintable(q.lastError().text()));
    }
    data::bezar(nev);
}

} // namespace

bool iniKapcsolat(const QString& programMappa, const data::Kapcsolat& k)
{
    data::IniFajl ini(QDir(programMappa).filePath(data::kIniNev));
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"), k.mappa);
    data::kapcsolatIr(ini, k);
    return ini.save();
}

TesztAdatbazis::TesztAdatbazis(bool megnyit)
{
    // Comes before letrehoz, which is given a password.
    data::jelszo::useMinimalCost(true);
    if (!m_dir.isValid())
        return;
    qputenv("KAZETOR_HOME", m_dir.path().toUtf8());
    setProgramMappa(m_dir.path());
    m_kapcsolat = pgTeszt() ? pgKapcsolat(mappa()) : data::Kapcsolat::sqlite(mappa());
    if (m_kapcsolat.pg()) {
        // The programs find the server through the INI, as a shop's do.
        QDir().mkpath(mappa());
        iniKapcsolat(programMappa(), m_kapcsolat);
    }
    QString hiba;
    // From here m_ok follows the last step tried: a database that was created but could not be
    // opened counts as not ready.
    m_ok = data::letrehoz(m_kapcsolat, QStringLiteral("titok"), &hiba);
    if (!m_ok)
        qWarning("adatbázis: %s", qPrintable(hiba));
    // Must come before the opening below: a search_path set with ALTER ROLE takes effect in
    // sessions started afterwards, so a connection already open would not find kz_teszt.
    if (m_ok && m_kapcsolat.pg())
        pgParbeszed(m_kapcsolat);
    if (m_ok && megnyit) {
        m_ok = data::megnyit(m_kapcsolat, &hiba);
        if (!m_ok)
            qWarning("megnyitás: %s", qPrintable(hiba));
    }
}

// The default connection closes before the drop. A PostgreSQL database is dropped even if the
// constructor failed halfway.
TesztAdatbazis::~TesztAdatbazis()
{
    data::bezar();
    if (m_kapcsolat.pg())
        pgEldob(m_kapcsolat);
}

QSqlDatabase TesztAdatbazis::db() const { return data::db(); }

// Starts a server of the test's own and points KAZETOR_TEST_PG at its state file, which
// pgKapcsolat reads. Databases built while this object lives therefore land on that server. If the
// start fails, the variable keeps its old value.
SajatSzerver::SajatSzerver()
{
    m_regi = qgetenv("KAZETOR_TEST_PG");
    m_allapot = m_dir.filePath(QStringLiteral("allapot"));
    m_ok = futtat(QStringLiteral("start"));
    if (m_ok)
        qputenv("KAZETOR_TEST_PG", QFile::encodeName(m_allapot));
}

SajatSzerver::~SajatSzerver()
{
    futtat(QStringLiteral("stop"));
    // A variable that was unset comes back as an empty one, which pgTeszt treats the same way.
    qputenv("KAZETOR_TEST_PG", m_regi);
}

// Neither call touches the environment: the state file stays the same, so connections described
// before the halt fit the server after the resume.
bool SajatSzerver::leall() { return futtat(QStringLiteral("halt")); }
bool SajatSzerver::indul() { return futtat(QStringLiteral("resume")); }

bool SajatSzerver::futtat(const QString& parancs)
{
    const QString szkript = QDir(qEnvironmentVariable("KAZETOR_TEST_SOURCE"))
                                .filePath(QStringLiteral("../scripts/pg_teszt.sh"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Its stops are crashes: what it answered as committed must stay.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PG_TESZT_OSSZEOMLIK"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {szkript, parancs, m_allapot});
    // False also covers a script that could not be started, since waitForFinished then fails at
    // once. The limit is two minutes, and the output shown holds both channels because they were
    // merged above.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("pg_teszt.sh %s: %s", qPrintable(parancs), p.readAll().constData());
        return false;
    }
    return true;
}

namespace {

// A fixture statement that fails makes the running test fail: a fixture that
// did not build its rows must never let a test pass.
void elbukik(const QString& sql, const QSqlQuery& q)
{
    const QByteArray uzenet = (QStringLiteral("a teszt adatai nem állnak: ") + sql + QStringLiteral(": ")
                               + q.lastError().text())
                                  .toUtf8();
    // qFail records the failure but does not leave the calling function, so the callers have to
    // return or break themselves.
    QTest::qFail(uzenet.constData(), __FILE__, __LINE__);
}

} // namespace

bool TesztAdatbazis::exec(const QString& sql, const QVariantList& ertekek) const
{
    QSqlQuery q(data::db());
    bool ok = false;
    // Without values the text runs unprepared, so a question mark or colon inside it is not taken
    // for a placeholder. With values they are bound to the question marks in list order.
    if (ertekek.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : ertekek)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok)
        elbukik(sql, q);
    return ok;
}

// Returns the first column of the first row. No row gives an invalid QVariant and an SQL NULL a
// null one, and toInt() makes 0 of both, so a test that must tell them apart has to look at the
// variant itself.
QVariant TesztAdatbazis::ertek(const QString& sql) const
{
    QSqlQuery q(data::db());
    if (!q.exec(sql)) {
        elbukik(sql, q);
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

// Makes the database refuse a change by a trigger that raises `uzenet`. `mikor` is written in
// SQLite's form for both engines. The message goes between quotes as it stands, so it must hold no
// single quote, and no percent sign either, which PostgreSQL's RAISE reads as a placeholder.
void tiltas(const TesztAdatbazis& t, const QString& nev, const QString& mikor, const QString& uzenet)
{
    if (!t.kapcsolat().pg()) {
        t.exec(QStringLiteral("CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, '%3'); END").arg(nev, mikor, uzenet));
        return;
    }
    // "BEFORE UPDATE ON video WHEN NEW.kint = 'I'" splits into "BEFORE UPDATE", "video" and
    // "NEW.kint = 'I'". The parts are needed separately because PostgreSQL wants FOR EACH ROW
    // between the table and the condition, and the condition in parentheses.
    static const QRegularExpression minta(QStringLiteral("^(.*) ON (\\w+)(?: WHEN (.+))?$"));
    const QRegularExpressionMatch m = minta.match(mikor);
    if (!m.hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("tiltás: ") + mikor), __FILE__, __LINE__);
        return;
    }
    t.exec(QStringLiteral("CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
               .arg(nev, uzenet));
    t.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1_f()")
               .arg(nev, m.captured(1), m.captured(2),
                    m.captured(3).isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(m.captured(3))));
}

void tiltasEldob(const TesztAdatbazis& t, const QString& nev)
{
    if (!t.kapcsolat().pg()) {
        t.exec(QStringLiteral("DROP TRIGGER %1").arg(nev));
        return;
    }
    // The trigger depends on its function, so CASCADE takes it along and the table's name is not
    // needed.
    t.exec(QStringLiteral("DROP FUNCTION %1_f() CASCADE").arg(nev));
}

// ---------------------------------------------------------------- builders

void arak(const TesztAdatbazis& t)
{
    // The rows that video() refers to through its tipus and arkat. Three pairs have a price: (1,
    // 1) is 500, (1, 2) is 300 and (3, 1) is 200. A lookup for arkat 3 finds none.
    t.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'VHS'), (2, 'DVD')");
    t.exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új'), (2, 'Régi'), (3, 'Akció')");
    t.exec("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (1, 1, 500), (1, 2, 300), (3, 1, 200)");
}

// A null name becomes one made from azon, such as "Film 7", while an empty but non-null name is
// stored as it is. A kolcsonozve not given is bound as a null of integer type.
int video(const TesztAdatbazis& t, int azon, const QString& nev, int arkat, int tipus, const QVariant& kolcsonozve)
{
    t.exec("INSERT INTO video (azon, tipus, arkat, video_nev, kint, torolve, kolcsid, kolcsonozve) "
           "VALUES (?, ?, ?, ?, 'N', 'N', 0, ?)",
           {azon, tipus, arkat, nev.isNull() ? QStringLiteral("Film %1").arg(azon) : nev,
            kolcsonozve.isValid() ? kolcsonozve : QVariant(QMetaType(QMetaType::Int))});
    // The highest key is taken for the new row's, which holds as long as keys grow and nobody else
    // inserts in between.
    return t.ertek("SELECT MAX(video) FROM video").toInt();
}

int ugyfel(const TesztAdatbazis& t, int azon, const QString& nev, const QString& dijfizetve)
{
    t.exec("INSERT INTO ugyfel (azon, ugyfel_nev, torolve, dijfizetve) VALUES (?, ?, 'N', ?)",
           {azon, nev, dijfizetve});
    return t.ertek("SELECT MAX(ugyfel) FROM ugyfel").toInt();
}

int ugyfel(const TesztAdatbazis& t, const QString& nev)
{
    // Takes the next free azon: 8 when the highest is 7, and 1 in an empty table, where MAX gives
    // NULL and COALESCE turns it into 0.
    return ugyfel(t, t.ertek("SELECT COALESCE(MAX(azon), 0) + 1 FROM ugyfel").toInt(), nev);
}

void sqlFuttat(const QString& mappa, const QStringList& utasitasok)
{
    sqlFuttat(data::Kapcsolat::sqlite(mappa), utasitasok);
}

// Works on a connection of its own name, so the test's default connection stays as it was. The
// first failing statement fails the test and ends the run, but the connection is still closed.
void sqlFuttat(const data::Kapcsolat& k, const QStringList& utasitasok)
{
    const QString nev = QStringLiteral("teszt_sql");
    QString hiba;
    if (!data::megnyit(k, &hiba, nev)) {
        QTest::qFail(qPrintable(QStringLiteral("megnyitás: ") + hiba), __FILE__, __LINE__);
        return;
    }
    {
        QSqlQuery q(QSqlDatabase::database(nev, false));
        for (const QString& u : utasitasok)
            if (!q.exec(u)) {
                elbukik(u, q);
                break;
            }
    }
    data::bezar(nev);
}

// Cuts the session behind `d` from the server's side, for PostgreSQL alone. The session's process
// id is asked on `d` itself, then a second connection ends it and waits up to ten seconds for it
// to go. The Qt handle is not told, so the loss shows at its next use.
void munkamenetVege(const TesztAdatbazis& t, const QSqlDatabase& d)
{
    int pid = 0;
    {
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next()) {
            elbukik(QStringLiteral("pg_backend_pid()"), q);
            return;
        }
        pid = q.value(0).toInt();
    }
    sqlFuttat(t.kapcsolat(), {QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)});
}

namespace {

// The modalisan() calls still waiting for their dialog.
int& varakozoModalisan()
{
    static int n = 0;
    return n;
}

// The dialogs a modalisan() call was given (they stay open while it acts).
QList<QPointer<QWidget>>& kapottModalisak()
{
    // QPointers, because a dialog may be destroyed while it is listed; its entry then turns null
    // and modalisan() sweeps it out.
    static QList<QPointer<QWidget>> l;
    return l;
}

} // namespace

// Call it before the code that opens the dialog: that code blocks in the dialog's own event loop,
// where this timer keeps ticking and hands the dialog to `f`. The timer deletes itself, whether a
// dialog came or not.
void modalisan(std::function<void(QWidget*)> f, int timeoutMs)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    auto seen = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(10);
    // Counted from the call on, so that NincsModalis does not close the awaited dialog before `f`
    // gets it.
    ++varakozoModalisan();
    QObject::connect(timer, &QTimer::timeout, [timer, f, started, seen, timeoutMs] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            // Give the dialog its activation (and so its focus) before acting,
            // which a loaded machine may deliver a little later than the show.
            if (!seen->isValid())
                seen->start();
            // After a second of waiting `f` acts even on an inactive window, as some platforms
            // never activate one.
            if (!w->isActiveWindow() && seen->elapsed() < 1000)
                return;
            // Stopped before `f` runs: `f` may start an event loop of its own, and a further tick
            // would call it again on the same dialog.
            timer->stop();
            timer->deleteLater();
            // The wait ends before `f`, but the dialog is listed as handled. NincsModalis thus
            // leaves this one alone and still catches an unexpected second dialog that `f` brings
            // up.
            --varakozoModalisan();
            kapottModalisak().removeAll(nullptr);
            kapottModalisak().append(w);
            QPointer<QWidget> guard(w);
            f(w);
            // A failed check inside `f` returns early; close the dialog so the
            // test reports the failure instead of waiting forever.
            if (QTest::currentTestFailed() && guard && guard->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(guard.data()))
                    d->reject();
                else
                    guard->close();
            }
        } else if (started->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            --varakozoModalisan();
            // A warning and no failure: the test has to check for itself that `f` ran.
            qWarning("modalisan: no modal dialog appeared");
        }
    });
    timer->start();
}

// The argument list for a second program acting as another counter. The order must match
// pultKapcsolata(), and the password is not passed on.
QStringList pultArgumentumok(const QString& mod, const data::Kapcsolat& k)
{
    return {mod, data::motorNev(k.motor), k.mappa, k.kiszolgalo, k.adatbazis, k.felhasznalo};
}

data::Kapcsolat pultKapcsolata(const QStringList& a)
{
    // Indexes start at 2 because the received list has the program's name at 0 and `mod` at 1. It
    // needs at least seven entries, since at() allows no index past the end.
    data::Kapcsolat k = data::Kapcsolat::sqlite(a.at(3));
    k.motor = data::motorNevbol(a.at(2));
    k.kiszolgalo = a.at(4);
    k.adatbazis = a.at(5);
    k.felhasznalo = a.at(6);
    return k;
}

// Forks a second counter that lends the film in a transaction and keeps it open for half a second.
// The constructor returns once the change is made but not yet committed, so the test's next write
// meets it.
MasikPultKiad::MasikPultKiad(const TesztAdatbazis& t, int video, int ugyfel)
{
    int cso[2];
    if (pipe(cso) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(cso[0]);
        const QString nev = QStringLiteral("masik_pult");
        QString hiba;
        // The child leaves through _exit at each step, so the destructors and exit handlers of the
        // copied test process do not run on connections it shares with the parent. The code tells
        // the step that failed: 2 opening, 3 transaction, 4 update, 5 signal, 6 commit.
        if (!data::megnyit(t.kapcsolat(), &hiba, nev))
            _exit(2);
        const QSqlDatabase d = QSqlDatabase::database(nev);
        data::Tranzakcio tr(d);
        if (!tr.ok())
            _exit(3);
        QSqlQuery q(d);
        q.prepare(QStringLiteral("UPDATE video SET kint = 'I', ugyfel = ? WHERE video = ?"));
        q.addBindValue(ugyfel);
        q.addBindValue(video);
        if (!q.exec() || q.numRowsAffected() != 1)
            _exit(4);
        const char jel = 1;
        // Sent after the update and before the commit; this order is what lets the parent count on
        // an open change.
        if (::write(cso[1], &jel, 1) != 1)
            _exit(5);
        // The parent reads and starts its write meanwhile.
        QThread::msleep(500);
        _exit(tr.commit() ? 0 : 6);
    }
    ::close(cso[1]);
    m_pid = pid;
    char jel = 0;
    // The parent has closed its own writing end, so a child that exits early makes read return 0
    // and m_ok false, where it would otherwise wait forever.
    m_ok = pid > 0 && ::read(cso[0], &jel, 1) == 1;
    ::close(cso[0]);
}

MasikPultKiad::~MasikPultKiad() { vege(); }

// Waits for the child and returns its exit code, 0 for a committed lending, or -1 if a signal
// ended it. m_pid is cleared, so a second call, such as the destructor's, returns -1 without
// waiting.
int MasikPultKiad::vege()
{
    if (m_pid <= 0)
        return -1;
    int allapot = 0;
    const pid_t pid = waitpid(pid_t(m_pid), &allapot, 0);
    m_pid = -1;
    return pid > 0 && WIFEXITED(allapot) ? WEXITSTATUS(allapot) : -1;
}

// Looks every 10 ms for a visible modal dialog nobody expects, fails the test and closes the
// dialog so that the blocked code can return. It stays quiet while a modalisan() call is waiting
// or its dialog is open. `hol` is kept as a pointer, so its text must outlive this object.
NincsModalis::NincsModalis(const char* hol) : m_ora(std::make_unique<QTimer>())
{
    m_ora->setInterval(10);
    QObject::connect(m_ora.get(), &QTimer::timeout, [hol] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || varakozoModalisan() > 0 || kapottModalisak().contains(w))
            return;
        QTest::qFail(qPrintable(QStringLiteral("váratlan párbeszédablak (%1): %2")
                                    .arg(QString::fromUtf8(hol), QString::fromLatin1(w->metaObject()->className()))),
                     __FILE__, __LINE__);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    m_ora->start();
}

NincsModalis::~NincsModalis() = default;

OraRogzit::OraRogzit(const QDateTime& pillanat) { ora::rogzit(pillanat); }
// An empty moment replaces the pinned one, so it does not carry over into the next test.
OraRogzit::~OraRogzit() { ora::rogzit({}); }

namespace {

// Keeps its counts in the HaladasValasz that opened it, by reference, so it must not outlive that
// object.
class FelvettHaladas final : public seged::HaladasAblak {
public:
    explicit FelvettHaladas(HaladasValasz& v) : m_v(v) {}
    void frissit(const QString&, qint64, qint64 osszes) override
    {
        ++m_v.lepesek;
        m_v.utolsoOsszes = osszes;
        // With megszakitas at 3 the third update cancels; a negative value never does, and 0 acts
        // at the first update. The steps add up over successive windows, so one opened after the
        // limit was reached is cancelled at its first update.
        if (m_v.megszakitas >= 0 && m_v.lepesek >= m_v.megszakitas)
            m_megszakitva = true;
    }
    bool megszakitva() override { return m_megszakitva; }

private:
    HaladasValasz& m_v;
    bool m_megszakitva = false;
};

} // namespace

HaladasValasz::HaladasValasz() { seged::setHaladaskezelo(this); }

HaladasValasz::~HaladasValasz() { seged::setHaladaskezelo(nullptr); }

std::unique_ptr<seged::HaladasAblak> HaladasValasz::nyit(const QString& cim, QWidget*)
{
    cimek << cim;
    return std::make_unique<FelvettHaladas>(*this);
}

// Makes a login role with a password and returns `k` changed to that user. Roles belong to the
// whole server and outlive a test's database, hence the check before CREATE ROLE.
data::Kapcsolat jelszavasFelhasznalo(const data::Kapcsolat& k)
{
    const QString szerep = QStringLiteral("kazetor_jelszavas");
    auto futtat = [&k](const QString& adatbazis, const QStringList& utasitasok) {
        const QString nev = QStringLiteral("teszt_szerep");
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nev);
            d.setHostName(k.kiszolgalo);
            d.setUserName(k.felhasznalo);
            d.setDatabaseName(adatbazis);
            if (!d.open()) {
                QTest::qFail(qPrintable(d.lastError().text()), __FILE__, __LINE__);
            } else {
                QSqlQuery q(d);
                for (const QString& u : utasitasok)
                    if (!q.exec(u)) {
                        elbukik(u, q);
                        break;
                    }
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(nev);
    };
    futtat(QStringLiteral("postgres"),
           {QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN "
                           "CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'; END IF; END$$")
                .arg(szerep, QLatin1String(kJelszavasJelszo))});
    // Grants are given inside the database itself and cover the tables and sequences present now,
    // not later ones. A database not yet created is skipped.
    if (data::Engine::of(data::Motor::PostgreSQL).exists(k))
        futtat(k.adatbazis, {QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(szerep),
                             QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(szerep)});
    data::Kapcsolat j = k;
    j.felhasznalo = szerep;
    // The password is left out on purpose of the returned value: the caller has to supply it to
    // log in.
    j.jelszo.clear();
    return j;
}

// Looks for one pixel of exactly this colour, so a blended edge does not count. Both bounds are
// inclusive, as QRect(0, 0, 10, 10) has right() 9, and an empty rectangle gives false. The
// rectangle is in image pixels and must lie inside the image.
bool vanSzin(const QImage& kep, const QRect& r, const QColor& szin)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (kep.pixelColor(x, y) == szin)
                return true;
    return false;
}

} // namespace kz::teszt
