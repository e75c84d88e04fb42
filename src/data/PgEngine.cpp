#include "data/PgEngine.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/TomegesBeszuras.h"
#include "data/TomegesOlvasas.h"
#include "data/Valtozasok.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QThread>
#include <QVariant>

#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace kz::data {

namespace {

// Advisory lock keys of the program: (class, object) pairs.
constexpr int kZarOsztaly = 0x4B5A; // "KZ"
constexpr int kJelenlet = 1;        // shared by every program, exclusive for maintenance
constexpr int kIras = 2;            // one writer at a time
constexpr int kKolcsonzes = 0x4B4B; // "KK": the open rentals, keyed on their number

QMutex& zarolo()
{
    static QMutex m;
    return m;
}

// How each open connection was opened, so a lost one can be opened again
// as it was.
struct Nyitas {
    Kapcsolat k;
    Zar zar = Zar::Megosztott;
    bool csakOlvas = false;
    QSet<int> kolcsonzesek; // the open rentals it holds (claimRental)
};

QHash<QString, Nyitas>& leirok()
{
    static QHash<QString, Nyitas> h;
    return h;
}

// The libpq connection under a Qt connection of this engine; null when
// there is none.
PGconn* pgKezelo(const QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    return h.isValid() ? *static_cast<PGconn* const*>(h.data()) : nullptr;
}

// Databases this process created, which discard() may drop again.
QSet<QString>& sajatok()
{
    static QSet<QString> s;
    return s;
}

bool egyErtek(QSqlQuery& q, const QString& sql, const QVariantList& ertekek, QVariant* ertek, QString* hiba)
{
    bool ok = q.prepare(sql);
    for (const QVariant& v : ertekek)
        q.addBindValue(v);
    ok = ok && q.exec() && q.next();
    if (ok && ertek)
        *ertek = q.value(0);
    if (!ok && hiba)
        *hiba = q.lastError().text();
    q.finish();
    return ok;
}

QString idezett(const QString& nev)
{
    return QLatin1Char('"') + QString(nev).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString sorrendNev(const Table& t, const Field& f) { return t.name + QLatin1Char('_') + f.name + QStringLiteral("_seq"); }

// Runs `program` (pg_dump, pg_restore) with the connection of `k` in its
// environment, so no password appears on a command line.
bool futtat(const QString& program, const QStringList& args, const Kapcsolat& k, QString* hiba)
{
    QString ut = QStandardPaths::findExecutable(program);
    if (ut.isEmpty()) {
        const QStringList verziok = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString& v : verziok) {
            ut = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v)});
            if (!ut.isEmpty())
                break;
        }
    }
    if (ut.isEmpty()) {
        if (hiba)
            *hiba = QStringLiteral("A(z) %1 program nem található (postgresql-client csomag).").arg(program);
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    auto tesz = [&env](const char* kulcs, const QString& ertek) {
        if (ertek.isEmpty())
            env.remove(QLatin1String(kulcs));
        else
            env.insert(QLatin1String(kulcs), ertek);
    };
    tesz("PGHOST", k.kiszolgalo);
    tesz("PGPORT", k.port > 0 ? QString::number(k.port) : QString());
    tesz("PGDATABASE", k.adatbazis);
    tesz("PGUSER", k.felhasznalo);
    tesz("PGSERVICE", k.szolgaltatas);
    if (!k.jelszo.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), k.jelszo);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ut, args);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (hiba) {
            const QString uzenet = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            *hiba = uzenet.isEmpty() ? p.errorString() : uzenet;
        }
        return false;
    }
    return true;
}

// A short connection to `k` (or to its server's maintenance database).
class Rovid {
public:
    Rovid(const Kapcsolat& k, bool karbantarto)
    {
        static int sorszam = 0;
        m_nev = QStringLiteral("Kazetor_pg_rovid_%1").arg(++sorszam);
        Kapcsolat c = k;
        if (karbantarto)
            c.adatbazis = QStringLiteral("postgres");
        QSqlDatabase d = PgEngine::addConnection(c, m_nev);
        if (!d.open())
            m_hiba = d.lastError().text();
    }
    ~Rovid()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(m_nev, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(m_nev);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nev, false); }
    bool ok() const { return db().isOpen(); }
    const QString& hiba() const { return m_hiba; }

private:
    QString m_nev;
    QString m_hiba;
};

// The other sessions on the database (-1 when that cannot be read). A
// session that has just closed leaves the server's list only when its
// process has ended, a moment later: up to `turelemMs` is given for that.
int masokSzama(const QSqlDatabase& db, int turelemMs = 0)
{
    QElapsedTimer ido;
    ido.start();
    for (;;) {
        QSqlQuery q(db);
        QVariant v;
        if (!egyErtek(q, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                        "AND pid <> pg_backend_pid()"),
                      {}, &v, nullptr))
            return -1;
        if (v.toInt() == 0 || ido.elapsed() >= turelemMs)
            return v.toInt();
        QThread::msleep(50);
    }
}

// What masokSzama() waits for a closed session to leave.
constexpr int kLezarasTurelemMs = 1000;

bool vanTablaja(const QSqlDatabase& db, QString* hiba)
{
    QSqlQuery q(db);
    QVariant v;
    return egyErtek(q, QStringLiteral("SELECT to_regclass('video') IS NOT NULL"), {}, &v, hiba) && v.toBool();
}

// True when the server of `k` answers and has no database of that name.
bool nincsIlyen(const Kapcsolat& k)
{
    Rovid m(k, true);
    if (!m.ok())
        return false;
    QSqlQuery q(m.db());
    QVariant van;
    return egyErtek(q, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {k.adatbazis}, &van,
                    nullptr)
           && van.toInt() == 0;
}

} // namespace

bool PgEngine::validName(const QString& nev)
{
    static const QRegularExpression minta(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return minta.match(nev).hasMatch();
}

QSqlDatabase PgEngine::addConnection(const Kapcsolat& k, const QString& nev)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nev);
    if (!k.kiszolgalo.isEmpty())
        d.setHostName(k.kiszolgalo);
    if (k.port > 0)
        d.setPort(k.port);
    d.setDatabaseName(k.adatbazis);
    if (!k.felhasznalo.isEmpty())
        d.setUserName(k.felhasznalo);
    if (!k.jelszo.isEmpty())
        d.setPassword(k.jelszo);
    QStringList opciok{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=Kazetor")};
    // The service name goes into libpq's connection text: only a plain name.
    static const QRegularExpression szolgaltatas(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (szolgaltatas.match(k.szolgaltatas).hasMatch())
        opciok << QStringLiteral("service=") + k.szolgaltatas;
    d.setConnectOptions(opciok.join(QLatin1Char(';')));
    return d;
}

Kapcsolat PgEngine::descriptor(const QSqlDatabase& db)
{
    QMutexLocker z(&zarolo());
    return leirok().value(db.connectionName()).k;
}

namespace {

// What every session of the program sets and holds once it is connected:
// the waits, the messages, read-only use, the shared (or exclusive) hold on
// the database. `hiba` gets the reason of a failure.
bool munkamenet(QSqlDatabase& d, const Kapcsolat& k, Zar zar, bool csakOlvas, QString* hiba)
{
    QSqlQuery q(d);
    QStringList beallitas{QStringLiteral("SET lock_timeout = %1").arg(kIrasVarakozasMs),
                          QStringLiteral("SET client_min_messages = warning")};
    if (csakOlvas)
        beallitas << QStringLiteral("SET default_transaction_read_only = on");
    for (const QString& sql : beallitas)
        if (!q.exec(sql)) {
            if (hiba)
                *hiba = q.lastError().text();
            return false;
        }
    QString err;
    if (!vanTablaja(d, &err)) {
        if (hiba)
            *hiba = err.isEmpty() ? QStringLiteral("Nincs Kazetor adatbázis: %1").arg(k.leiras()) : err;
        return false;
    }
    QVariant kapott;
    const QString zarSql = zar == Zar::Kizarolagos ? QStringLiteral("SELECT pg_try_advisory_lock(?, ?)")
                                                    : QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)");
    if (!egyErtek(q, zarSql, {kZarOsztaly, kJelenlet}, &kapott, &err)) {
        if (hiba)
            *hiba = err;
        return false;
    }
    if (!kapott.toBool() || (zar == Zar::Kizarolagos && masokSzama(d, kLezarasTurelemMs) != 0)) {
        if (hiba)
            *hiba = zar == Zar::Kizarolagos
                        ? QStringLiteral("Az adatbázist egy másik program használja: %1").arg(k.leiras())
                        : QStringLiteral("Az adatbázison éppen karbantartás fut: %1").arg(k.leiras());
        return false;
    }
    return true;
}

} // namespace

bool PgEngine::open(const Kapcsolat& k, const QString& nev, Zar zar, bool csakOlvas, QString* hiba) const
{
    QSqlDatabase d;
    auto bukik = [&](const QString& szoveg) {
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(nev);
        if (hiba)
            *hiba = szoveg;
        return false;
    };
    if (!validName(k.adatbazis))
        return bukik(QStringLiteral("Érvénytelen adatbázisnév: %1").arg(k.adatbazis));
    d = addConnection(k, nev);
    if (!d.open()) {
        // A database that is not there is told as a server without tables
        // of the program is, not in the server's words.
        const QString szoveg = d.lastError().text();
        return bukik(nincsIlyen(k) ? QStringLiteral("Nincs Kazetor adatbázis: %1").arg(k.leiras()) : szoveg);
    }
    QString err;
    if (!munkamenet(d, k, zar, csakOlvas, &err))
        return bukik(err);
    QMutexLocker z(&zarolo());
    leirok().insert(nev, Nyitas{k, zar, csakOlvas});
    return true;
}

bool PgEngine::connectionLost(const QSqlDatabase& db) const
{
    // A connection the program opened and the driver has since closed
    // after a broken statement is lost as well.
    PGconn* c = pgKezelo(db);
    if (!c || !db.isOpen()) {
        QMutexLocker z(&zarolo());
        return leirok().contains(db.connectionName());
    }
    // A server that ended the session (a restart, pg_terminate_backend) has
    // said so on the socket and closed it; reading what is waiting there,
    // without blocking, lets libpq see the end before the next statement is
    // sent. The farewell and the end may come in separate reads.
    for (int i = 0; i < 4 && PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_IDLE; ++i) {
        pollfd p{PQsocket(c), POLLIN, 0};
        if (p.fd < 0 || ::poll(&p, 1, 0) <= 0)
            break;
        PQconsumeInput(c);
    }
    return PQstatus(c) == CONNECTION_BAD;
}

bool PgEngine::lostConnectionError(const QSqlError& e) const
{
    const QString kod = e.nativeErrorCode();
    return kod.startsWith(QLatin1String("08")) || kod.startsWith(QLatin1String("57P"))
           || e.databaseText().contains(QLatin1String("server closed the connection"))
           || e.databaseText().contains(QLatin1String("no connection to the server"))
           || e.databaseText().contains(QLatin1String("terminating connection"))
           || e.databaseText().contains(QLatin1String("could not receive data from server"))
           || e.databaseText().contains(QLatin1String("could not send data to server"));
}

bool PgEngine::reopen(QSqlDatabase& db, QString* hiba) const
{
    Nyitas n;
    {
        QMutexLocker z(&zarolo());
        const auto it = leirok().constFind(db.connectionName());
        if (it == leirok().constEnd()) {
            if (hiba)
                *hiba = QStringLiteral("Az adatbázis nincs megnyitva.");
            return false;
        }
        n = *it;
    }
    // The channels it listened on, listened on again by the new session.
    const QStringList csatornak = db.driver() ? db.driver()->subscribedToNotifications() : QStringList();
    db.close();
    if (!db.open()) {
        if (hiba)
            *hiba = db.lastError().text();
        return false;
    }
    if (!munkamenet(db, n.k, n.zar, n.csakOlvas, hiba)) {
        db.close();
        return false;
    }
    for (const QString& c : csatornak)
        db.driver()->subscribeToNotification(c);
    // The session's claims on its open rentals went with it: taken again,
    // unless another counter has taken one meanwhile (its accept then says so).
    QSqlQuery q(db);
    for (int kulcs : std::as_const(n.kolcsonzesek)) {
        QVariant kapott;
        if (!egyErtek(q, QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {kKolcsonzes, kulcs}, &kapott, nullptr)
            || !kapott.toBool()) {
            QMutexLocker z(&zarolo());
            const auto i = leirok().find(db.connectionName());
            if (i != leirok().end())
                i->kolcsonzesek.remove(kulcs);
        }
    }
    return true;
}

bool PgEngine::committed(const QSqlDatabase& db, const QString& jel, bool* igen, QString* hiba) const
{
    // The server keeps the fate of recent transactions by their number.
    QSqlQuery q(db);
    QVariant v;
    QString err;
    if (jel.isEmpty() || !egyErtek(q, QStringLiteral("SELECT txid_status(CAST(? AS bigint))"), {jel}, &v, &err)
        || v.isNull()) {
        if (hiba)
            *hiba = err.isEmpty() ? QStringLiteral("A kiszolgáló már nem tudja, rögzült-e.") : err;
        return false;
    }
    const QString allapot = v.toString();
    if (allapot == QLatin1String("in progress")) {
        if (hiba)
            *hiba = QStringLiteral("A kiszolgáló még dolgozik rajta.");
        return false;
    }
    if (igen)
        *igen = allapot == QLatin1String("committed");
    return true;
}

void PgEngine::release(const QString& nev) const
{
    // The server lets go of the session's advisory locks when it closes.
    QMutexLocker z(&zarolo());
    leirok().remove(nev);
}

bool PgEngine::inUse(const Kapcsolat& k) const
{
    Rovid r(k, false);
    return r.ok() && masokSzama(r.db(), kLezarasTurelemMs) != 0;
}

bool PgEngine::exists(const Kapcsolat& k) const
{
    if (!validName(k.adatbazis))
        return false;
    Rovid r(k, false);
    return r.ok() && vanTablaja(r.db(), nullptr);
}

bool PgEngine::createEmpty(const Kapcsolat& k, const QString& nev, QString* hiba) const
{
    auto bukik = [hiba](const QString& szoveg) {
        if (hiba)
            *hiba = szoveg;
        return false;
    };
    if (!validName(k.adatbazis))
        return bukik(QStringLiteral("Érvénytelen adatbázisnév: %1 (betű, számjegy és _ lehet benne).").arg(k.adatbazis));
    {
        Rovid m(k, true);
        if (!m.ok())
            return bukik(m.hiba());
        QSqlQuery q(m.db());
        QVariant van;
        QString err;
        if (!egyErtek(q, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {k.adatbazis}, &van, &err))
            return bukik(err);
        if (van.toInt() == 0) {
            // Hungarian ICU locale: upper() and lower() fold every Hungarian letter.
            const QString alap = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' ").arg(idezett(k.adatbazis));
            if (!q.exec(alap + QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'"))
                && !q.exec(alap + QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU' LOCALE 'C'")))
                return bukik(q.lastError().text());
            QMutexLocker z(&zarolo());
            sajatok().insert(k.adatbazis);
        }
    }
    QSqlDatabase d = addConnection(k, nev);
    QSqlQuery q(d);
    QVariant tablak;
    QString err;
    if (!d.open()) {
        err = d.lastError().text();
    } else if (!q.exec(QStringLiteral("SET client_min_messages = warning"))) {
        err = q.lastError().text();
    } else if (!egyErtek(q, QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"),
                         {}, &tablak, &err)) {
    } else if (tablak.toInt() != 0) {
        err = QStringLiteral("Az adatbázisban már vannak táblák: %1").arg(k.leiras());
    } else {
        return true;
    }
    q = QSqlQuery();
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(nev);
    return bukik(err);
}

void PgEngine::discard(const Kapcsolat& k) const
{
    {
        QMutexLocker z(&zarolo());
        if (!sajatok().remove(k.adatbazis))
            return;
    }
    Rovid m(k, true);
    if (m.ok())
        QSqlQuery(m.db()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(idezett(k.adatbazis)));
}

bool PgEngine::readOnly(const QSqlDatabase& db) const
{
    QSqlQuery q(db);
    QVariant v;
    return egyErtek(q, QStringLiteral("SELECT current_setting('transaction_read_only') = 'on' OR pg_is_in_recovery() "
                                      "OR NOT has_table_privilege('video', 'UPDATE')"),
                    {}, &v, nullptr)
           && v.toBool();
}

bool PgEngine::needsPassword(const QString& hiba) const
{
    return hiba.contains(QLatin1String("no password supplied")) || hiba.contains(QLatin1String("password authentication failed"));
}

bool PgEngine::passwordMissing(const Kapcsolat& k, QString* hiba) const
{
    // The server authenticates before it looks for the database, so a
    // database not made yet answers here too.
    Rovid r(k, false);
    if (r.ok() || !needsPassword(r.hiba()))
        return false;
    if (hiba)
        *hiba = r.hiba();
    return true;
}

bool PgEngine::beginWrite(QSqlDatabase& db, QString* hiba, QString* jel) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN"))) {
        if (hiba)
            *hiba = message(q.lastError());
        return false;
    }
    // The transaction's number comes along, so a COMMIT whose answer is lost
    // can be looked up after the connection is back.
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?), CAST(txid_current() AS text)"));
    q.addBindValue(kZarOsztaly);
    q.addBindValue(kIras);
    if (q.exec() && q.next()) {
        if (jel)
            *jel = q.value(1).toString();
        return true;
    }
    const QString uzenet = message(q.lastError());
    q.finish();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    if (hiba)
        *hiba = uzenet;
    return false;
}

QString PgEngine::message(const QSqlError& e) const
{
    const QString kod = e.nativeErrorCode();
    if (kod == QLatin1String("55P03") || kod == QLatin1String("40P01") || kod == QLatin1String("40001"))
        return QStringLiteral("Egy másik pult éppen ír az adatbázisba, és %1 másodperc alatt sem végzett. "
                              "Semmi sem változott; próbálja újra.")
            .arg(kIrasVarakozasMs / 1000);
    // The server went away under the program (restarted, stopped, the
    // network cut): the statement did not run; the next command connects
    // again.
    if (lostConnectionError(e))
        return kMegszakadt;
    return e.text();
}

QString PgEngine::columnType(const Field& f) const
{
    switch (f.type) {
    case FieldType::Autoincrement: return QStringLiteral("INTEGER");
    case FieldType::LongInteger: return QStringLiteral("INTEGER");
    case FieldType::Alpha:
        return f.nameOrder ? QStringLiteral("VARCHAR(%1) COLLATE \"%2\"").arg(f.size).arg(QLatin1String(kNameCollation))
                           : QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldType::Number: return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    }
    return {};
}

QString PgEngine::createIndex(const Table& t, const Index& i) const
{
    // Nulls first, as the embedded engine orders them, so the lists' order
    // (empty titles first) reads straight from the index.
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3 NULLS FIRST)")
        .arg(i.name, t.name, i.fields.join(QStringLiteral(" NULLS FIRST, ")));
}

QStringList PgEngine::createTable(const Table& t) const
{
    QStringList cols;
    for (const Field& f : t.fields)
        cols << columnDefinition(t, f);
    cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")))};
    // An autoincrement key behaves as in the embedded engine: a row stored
    // without it gets the next number, a row stored with a larger one moves
    // the numbering past it.
    for (const Field& f : t.fields) {
        if (f.type != FieldType::Autoincrement)
            continue;
        const QString s = sorrendNev(t, f);
        const QString fv = t.name + QLatin1Char('_') + f.name + QStringLiteral("_kulcs");
        out << QStringLiteral("CREATE SEQUENCE %1 MINVALUE 0 START WITH 1 OWNED BY %2.%3").arg(s, t.name, f.name);
        out << QStringLiteral(
                   "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                   "DECLARE utolso bigint; hivott boolean;\n"
                   "BEGIN\n"
                   "  IF NEW.%2 IS NULL THEN\n"
                   "    NEW.%2 := nextval('%3');\n"
                   "  ELSE\n"
                   "    SELECT last_value, is_called INTO utolso, hivott FROM %3;\n"
                   "    IF (hivott AND NEW.%2 > utolso) OR (NOT hivott AND NEW.%2 >= utolso) THEN\n"
                   "      PERFORM setval('%3', NEW.%2, true);\n"
                   "    END IF;\n"
                   "  END IF;\n"
                   "  RETURN NEW;\n"
                   "END $$")
                   .arg(fv, f.name, s);
        out << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(fv, t.name);
    }
    for (const Index& i : t.indexes)
        out << createIndex(t, i);
    return out;
}

QStringList PgEngine::columnNames(const QSqlDatabase& db, const QString& table) const
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = lower(?) ORDER BY ordinal_position"));
    q.addBindValue(table);
    const Table* leiras = data::table(table);
    if (q.exec())
        while (q.next()) {
            // The server folds unquoted names to lower case; the schema's
            // spelling is the program's name for the column.
            const Field* f = leiras ? leiras->field(q.value(0).toString()) : nullptr;
            out << (f ? f->name : q.value(0).toString());
        }
    return out;
}

QStringList PgEngine::indexNames(const QSqlDatabase& db, const QString& table) const
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                             "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                             "WHERE n.nspname = current_schema() AND t.relname = lower(?) AND NOT x.indisprimary "
                             "ORDER BY 1"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

bool PgEngine::lastSequence(const QSqlDatabase& db, const Table& t, qint64* value, QString* error) const
{
    *value = 0;
    for (const Field& f : t.fields) {
        if (f.type != FieldType::Autoincrement)
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1").arg(sorrendNev(t, f)))
            || !q.next()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        *value = q.value(0).toLongLong();
    }
    return true;
}

bool PgEngine::continueSequence(QSqlDatabase& db, const Table& t, qint64 lastValue, QString* error) const
{
    for (const Field& f : t.fields) {
        if (f.type != FieldType::Autoincrement)
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT setval('%1', ?, true)").arg(sorrendNev(t, f)));
        q.addBindValue(qMax<qint64>(0, lastValue));
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool PgEngine::readCatalog(const QSqlDatabase& db, QString* error) const
{
    QSqlQuery q(db);
    return egyErtek(q, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class"), {}, nullptr, error);
}

QString PgEngine::rebuildIndexes(const Table& t) const
{
    return QStringLiteral("REINDEX TABLE %1").arg(t.name);
}

bool PgEngine::checkIntegrity(const QSqlDatabase& db, QStringList* problems, QString* error) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"))) {
        if (error)
            *error = QStringLiteral("Az ellenőrzéshez az amcheck bővítmény kell (postgresql-contrib, "
                                    "CREATE EXTENSION amcheck): %1")
                         .arg(q.lastError().text());
        return false;
    }
    QStringList indexek;
    if (!q.exec(QStringLiteral("SELECT c.relname FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_am a ON a.oid = c.relam "
                               "WHERE n.nspname = current_schema() AND a.amname = 'btree' ORDER BY 1"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        indexek << q.value(0).toString();
    QStringList talalt;
    for (const QString& i : indexek) {
        QSqlQuery c(db);
        c.prepare(QStringLiteral("SELECT bt_index_check(to_regclass(?), true)"));
        c.addBindValue(i);
        if (!c.exec())
            talalt << i + QStringLiteral(": ") + c.lastError().databaseText();
    }
    if (problems)
        *problems = talalt;
    return true;
}

QString PgEngine::compact() const
{
    return QStringLiteral("VACUUM (FULL, ANALYZE)");
}

QString PgEngine::refreshStatisticsAfterLoad(const QSqlDatabase& db, const QString& table, qint64 rows) const
{
    // Statistics that still count most of the rows are left to autovacuum,
    // which refreshes them once a tenth of the table has changed.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)"));
    q.addBindValue(table);
    if (q.exec() && q.next() && q.value(0).toDouble() >= 0 && double(rows) * 10 < q.value(0).toDouble())
        return {};
    // Only the columns the searches seek or filter by: the key and the
    // indexed ones. The row count comes with them, and the other columns'
    // figures (the longest part of a full ANALYZE) follow with autovacuum.
    const Table* t = kz::data::table(table);
    if (!t)
        return refreshStatistics(table);
    QStringList mezok = t->key;
    for (const Index& i : t->indexes)
        for (const QString& m : i.fields)
            if (!mezok.contains(m))
                mezok << m;
    return QStringLiteral("ANALYZE %1 (%2)").arg(table, mezok.join(QStringLiteral(", ")));
}

QString PgEngine::estimatedRows(const QString& table) const
{
    // The figure the statistics last saw (NULL before any): read from the
    // catalogue alone, so it is had even while the table is held by another
    // session.
    return QStringLiteral("SELECT CASE WHEN reltuples < 0 THEN NULL ELSE reltuples::bigint END "
                          "FROM pg_class WHERE oid = to_regclass('%1')")
        .arg(table);
}

bool PgEngine::lockExclusively(QSqlDatabase& db, int waitMs, bool* busy, QString* error) const
{
    if (busy)
        *busy = false;
    QElapsedTimer ido;
    ido.start();
    QSqlQuery q(db);
    for (;;) {
        QVariant kapott;
        if (!egyErtek(q, QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {kZarOsztaly, kJelenlet}, &kapott, error))
            return false;
        const int masok = masokSzama(db);
        if (kapott.toBool() && masok == 0)
            return true;
        if (masok < 0 || ido.elapsed() >= waitMs) {
            if (busy)
                *busy = masok != 0;
            if (error)
                *error = QStringLiteral("Az adatbázishoz más programok is kapcsolódnak.");
            return false;
        }
        QThread::msleep(50);
    }
}

bool PgEngine::backup(const QSqlDatabase& db, const QString& target, QString* error) const
{
    // pg_dump reads the whole database in one snapshot: a transaction
    // committed meanwhile is either all in the copy or not at all.
    const Kapcsolat k = descriptor(db);
    if (k.adatbazis.isEmpty()) {
        if (error)
            *error = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");
        return false;
    }
    QFile::remove(target);
    return futtat(QStringLiteral("pg_dump"),
                  {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                   QStringLiteral("--file=") + target},
                  k, error);
}

bool PgEngine::renameDatabase(const Kapcsolat& k, const QString& regi, const QString& uj, QString* error) const
{
    if (!validName(regi) || !validName(uj)) {
        if (error)
            *error = QStringLiteral("Érvénytelen adatbázisnév: %1").arg(validName(regi) ? uj : regi);
        return false;
    }
    Rovid m(k, true);
    if (!m.ok()) {
        if (error)
            *error = m.hiba();
        return false;
    }
    QSqlQuery q(m.db());
    if (q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(idezett(regi), idezett(uj)))) {
        QMutexLocker z(&zarolo());
        if (sajatok().remove(regi))
            sajatok().insert(uj);
        return true;
    }
    if (error)
        *error = q.lastError().text();
    return false;
}

bool PgEngine::restore(const Kapcsolat& k, const QString& source, QString* error) const
{
    return futtat(QStringLiteral("pg_restore"),
                  {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
                   QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + k.adatbazis, source},
                  k, error);
}

bool PgEngine::foreignCode(const QSqlDatabase& db, QList<CodeObject>* found, QString* error) const
{
    // The schema's own code: the key functions and triggers createTable()
    // makes, each function known by its body.
    QHash<QString, QString> torzsek; // function name -> body
    QHash<QString, QString> tablak;  // trigger name -> table
    for (const Table& t : schema()) {
        for (const QString& sql : createTable(t)) {
            if (!sql.startsWith(QLatin1String("CREATE FUNCTION ")))
                continue;
            const QString nev = sql.mid(16, sql.indexOf(QLatin1Char('(')) - 16);
            const qsizetype eleje = sql.indexOf(QLatin1String("$$")) + 2;
            torzsek.insert(nev, sql.mid(eleje, sql.lastIndexOf(QLatin1String("$$")) - eleje));
            tablak.insert(nev, t.name);
        }
    }
    QList<CodeObject> out;
    QSqlQuery q(db);
    auto olvas = [&](const QString& sql, auto sor) {
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        while (q.next())
            sor();
        return true;
    };
    // Functions of extensions (amcheck for the integrity check) belong to those.
    QSet<qint64> sajatFuggvenyek;
    bool ok = olvas(QStringLiteral("SELECT p.oid, p.proname, l.lanname, p.prosrc FROM pg_proc p "
                                   "JOIN pg_namespace n ON n.oid = p.pronamespace JOIN pg_language l ON l.oid = p.prolang "
                                   "WHERE n.nspname = current_schema() AND NOT EXISTS (SELECT 1 FROM pg_depend d "
                                   "WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') "
                                   "ORDER BY p.proname"),
                    [&] {
                        const QString nev = q.value(1).toString();
                        if (torzsek.contains(nev) && q.value(2).toString() == QLatin1String("plpgsql")
                            && q.value(3).toString() == torzsek.value(nev))
                            sajatFuggvenyek.insert(q.value(0).toLongLong());
                        else
                            out << CodeObject{CodeObject::Function, nev, QString()};
                    });
    // A key trigger is the schema's when it fires before each inserted row
    // of its table, unconditionally, into the schema's own function. The
    // engine's internal triggers carry constraints, told below.
    constexpr int kSorElottBeszuras = 1 | 2 | 4; // ROW | BEFORE | INSERT
    ok = ok && olvas(QStringLiteral("SELECT t.tgname, r.relname, t.tgfoid, t.tgtype, t.tgqual IS NULL FROM pg_trigger t "
                                    "JOIN pg_class r ON r.oid = t.tgrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                    "WHERE n.nspname = current_schema() AND NOT t.tgisinternal ORDER BY r.relname, t.tgname"),
                     [&] {
                         const QString nev = q.value(0).toString();
                         const QString tabla = q.value(1).toString();
                         const bool sajat = tablak.contains(nev)
                                            && tablak.value(nev).compare(tabla, Qt::CaseInsensitive) == 0
                                            && sajatFuggvenyek.contains(q.value(2).toLongLong())
                                            && q.value(3).toInt() == kSorElottBeszuras && q.value(4).toBool();
                         if (!sajat)
                             out << CodeObject{CodeObject::Trigger, nev, tabla};
                     });
    // The schema has primary keys and NOT NULL keys only (the latter among
    // the constraints of newer servers), and no column defaults.
    ok = ok && olvas(QStringLiteral("SELECT c.conname, r.relname FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
                                    "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                    "WHERE n.nspname = current_schema() AND c.contype NOT IN ('p', 'n') ORDER BY 2, 1"),
                     [&] { out << CodeObject{CodeObject::Constraint, q.value(0).toString(), q.value(1).toString()}; });
    ok = ok && olvas(QStringLiteral("SELECT a.attname, r.relname FROM pg_attrdef d JOIN pg_class r ON r.oid = d.adrelid "
                                    "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                    "JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
                                    "WHERE n.nspname = current_schema() ORDER BY 2, 1"),
                     [&] { out << CodeObject{CodeObject::Default, q.value(0).toString(), q.value(1).toString()}; });
    ok = ok && olvas(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                    "WHERE n.nspname = current_schema() AND c.relkind IN ('v', 'm') ORDER BY 1"),
                     [&] { out << CodeObject{CodeObject::View, q.value(0).toString(), QString()}; });
    ok = ok && olvas(QStringLiteral("SELECT rulename, tablename FROM pg_rules WHERE schemaname = current_schema() "
                                    "ORDER BY 2, 1"),
                     [&] { out << CodeObject{CodeObject::Rule, q.value(0).toString(), q.value(1).toString()}; });
    // Event triggers fire on the statements of the whole database.
    ok = ok && olvas(QStringLiteral("SELECT evtname FROM pg_event_trigger ORDER BY 1"),
                     [&] { out << CodeObject{CodeObject::Trigger, q.value(0).toString(), QString()}; });
    if (ok && found)
        *found = out;
    return ok;
}

bool PgEngine::claimRental(QSqlDatabase& db, int key, bool* got, QString* error) const
{
    QSqlQuery q(db);
    QVariant kapott;
    if (!egyErtek(q, QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {kKolcsonzes, key}, &kapott, nullptr)) {
        // Said as every other failed read is: a session cut off here is the
        // operator's "try again", not the driver's English.
        if (error)
            *error = hibaSzoveg(q.lastError(), db);
        return false;
    }
    *got = kapott.toBool();
    if (*got) {
        QMutexLocker z(&zarolo());
        const auto i = leirok().find(db.connectionName());
        if (i != leirok().end())
            i->kolcsonzesek.insert(key);
    }
    return true;
}

void PgEngine::releaseRental(QSqlDatabase& db, int key) const
{
    {
        QMutexLocker z(&zarolo());
        const auto i = leirok().find(db.connectionName());
        if (i != leirok().end())
            i->kolcsonzesek.remove(key);
    }
    QSqlQuery q(db);
    egyErtek(q, QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {kKolcsonzes, key}, nullptr, nullptr);
}

namespace {

class PgRestoration final : public Engine::Restoration {
public:
    PgRestoration(const PgEngine& e, const Kapcsolat& k, const QString& stamp) : m_e(e), m_k(k), m_stamp(stamp)
    {
        m_uj = k;
        m_uj.adatbazis = k.adatbazis.left(40) + QStringLiteral("_uj_") + stamp;
    }
    ~PgRestoration() override
    {
        if (!m_nev.isEmpty())
            bezar(m_nev);
        if (!m_helyen)
            m_e.discard(m_uj);
    }

    QFile* staging(QString* error) override
    {
        // Unpacked among the temporary files, removed on every path.
        if (m_dump.open())
            return &m_dump;
        if (error)
            *error = m_dump.errorString();
        return nullptr;
    }

    bool load(const QString& nev, Failure* why, QString* error) override
    {
        m_nev = nev;
        bezar(nev);
        if (!m_e.createEmpty(m_uj, nev, error)) {
            *why = Failure::NotMade;
            return false;
        }
        bezar(nev);
        if (!m_e.restore(m_uj, m_dump.fileName(), error)) {
            *why = Failure::Damaged;
            return false;
        }
        if (!megnyit(m_uj, error, nev)) {
            *why = Failure::Other;
            return false;
        }
        return true;
    }

    QString description() const override { return m_uj.leiras(); }

    bool replace(QString* previous, Failure* why, QString* error) override
    {
        // Two renames: the database in use steps aside under a dated name,
        // the restored one takes its name; a failed second rename is undone.
        if (m_e.inUse(m_k)) {
            *why = Failure::InUse;
            return false;
        }
        const QString elozo = m_k.adatbazis.left(44) + QStringLiteral("_") + m_stamp;
        *why = Failure::Replace;
        if (!m_e.renameDatabase(m_k, m_k.adatbazis, elozo, error))
            return false;
        if (!m_e.renameDatabase(m_k, m_uj.adatbazis, m_k.adatbazis, error)) {
            QString vissza;
            m_e.renameDatabase(m_k, elozo, m_k.adatbazis, &vissza);
            return false;
        }
        m_helyen = true;
        *previous = elozo;
        return true;
    }

    QString previousLabel() const override { return QStringLiteral("Az előző adatbázis a kiszolgálón:"); }

private:
    const PgEngine& m_e;
    Kapcsolat m_k;
    Kapcsolat m_uj;
    QString m_stamp;
    QString m_nev;
    QTemporaryFile m_dump;
    bool m_helyen = false;
};

// A statement prepared on the server under a name of its own; the values go
// as text, kept from statement to statement so binding allocates nothing.
class PgBulkInserter final : public BulkInserter {
public:
    PgBulkInserter(PGconn* pg, const QString& sql, int ertekek)
        : m_pg(pg), m_szovegek(size_t(ertekek)), m_null(size_t(ertekek), 1)
    {
        if (!m_pg) {
            m_hiba = QStringLiteral("Az adatbázis-kapcsolat nem érhető el.");
            return;
        }
        static std::atomic<int> sorszam{0};
        m_nev = "kazetor_tomeges_" + QByteArray::number(++sorszam);
        PGresult* r = PQprepare(m_pg, m_nev.constData(), sql.toUtf8().constData(), 0, nullptr);
        m_kesz = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!m_kesz)
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
        PQclear(r);
    }
    ~PgBulkInserter() override
    {
        if (m_kesz && PQtransactionStatus(m_pg) != PQTRANS_INERROR)
            PQclear(PQexec(m_pg, ("DEALLOCATE " + m_nev).constData()));
    }

    bool ok() const override { return m_kesz; }
    const QString& hiba() const override { return m_hiba; }
    void egesz(int hely, qint64 v) override
    {
        m_szovegek[size_t(hely)].setNum(v);
        m_null[size_t(hely)] = 0;
    }
    void valos(int hely, double v) override
    {
        m_szovegek[size_t(hely)].setNum(v, 'g', 17);
        m_null[size_t(hely)] = 0;
    }
    void szoveg(int hely, QStringView v) override
    {
        m_null[size_t(hely)] = v.isEmpty() ? 1 : 0;
        QByteArray& b = m_szovegek[size_t(hely)];
        b.resize(m_utf8.requiredSpace(v.size()) + 1);
        char* vege = m_utf8.appendToBuffer(b.data(), v);
        *vege = '\0';
        b.resize(vege - b.constData() + 1);
    }
    bool vegrehajt() override
    {
        if (!m_kesz)
            return false;
        // A failed statement aborts a PostgreSQL transaction; the savepoint
        // keeps the rows stored before it, as the embedded engine does.
        auto parancs = [this](const char* sql) {
            PGresult* r = PQexec(m_pg, sql);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            return ok;
        };
        const bool tranzakcio = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
        if (tranzakcio && !parancs("SAVEPOINT kazetor_tomeges")) {
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
            return false;
        }
        std::vector<const char*> ertekek(m_szovegek.size());
        for (size_t i = 0; i < ertekek.size(); ++i)
            ertekek[i] = m_null[i] ? nullptr : m_szovegek[i].constData();
        PGresult* r = PQexecPrepared(m_pg, m_nev.constData(), int(ertekek.size()), ertekek.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) {
            // The server's own words without its "ERROR:" and context lines.
            const char* fo = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            m_hiba = QString::fromUtf8(fo ? fo : PQresultErrorMessage(r)).trimmed();
        }
        PQclear(r);
        if (tranzakcio)
            parancs(ok ? "RELEASE SAVEPOINT kazetor_tomeges" : "ROLLBACK TO SAVEPOINT kazetor_tomeges");
        std::fill(m_null.begin(), m_null.end(), 1);
        return ok;
    }
    bool tranzakcioban() const override { return m_pg && PQtransactionStatus(m_pg) == PQTRANS_INTRANS; }

private:
    PGconn* m_pg = nullptr;
    QByteArray m_nev;
    bool m_kesz = false;
    QString m_hiba;
    std::vector<QByteArray> m_szovegek;
    std::vector<char> m_null;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

// The server numbers its parameters.
QString sorszamozott(int n) { return QStringLiteral("$%1").arg(n); }

// Appends UTF-8 `utf8` to `out` as a value of COPY's text format: the
// separator, line ends and the escape character itself escaped. The server
// keeps no NUL in a text and a value bound to a statement ends at one, so
// the value ends there too.
void masolasiSzoveg(const char* utf8, qsizetype n, QByteArray* out)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\0': return;
        case '\\': out->append("\\\\", 2); break;
        case '\t': out->append("\\t", 2); break;
        case '\n': out->append("\\n", 2); break;
        case '\r': out->append("\\r", 2); break;
        default: out->append(c);
        }
    }
}

// The constants of a row's values ("?, ?, 'N', 0") as COPY's text format
// writes them, one per column, none for a "?"; false when a value is
// something COPY cannot carry (an expression).
bool masolasiAllandok(const QString& sor, qsizetype oszlopok, std::vector<std::optional<QByteArray>>* out)
{
    out->clear();
    QString ertek;
    bool idezet = false;
    auto lezar = [&]() -> bool {
        const QString e = ertek.trimmed();
        ertek.clear();
        if (e == QLatin1String("?")) {
            out->emplace_back();
        } else if (e.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            out->emplace_back(QByteArrayLiteral("\\N"));
        } else if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\''))) {
            const QByteArray utf8 = e.mid(1, e.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")).toUtf8();
            QByteArray b;
            masolasiSzoveg(utf8.constData(), utf8.size(), &b);
            out->emplace_back(b);
        } else {
            bool szam = false;
            e.toDouble(&szam);
            if (!szam)
                return false;
            out->emplace_back(e.toLatin1());
        }
        return true;
    };
    for (QChar c : sor) {
        if (c == QLatin1Char('\''))
            idezet = !idezet;
        if (c == QLatin1Char(',') && !idezet) {
            if (!lezar())
                return false;
        } else {
            ertek += c;
        }
    }
    return !idezet && lezar() && qsizetype(out->size()) == oszlopok;
}

// Many rows at once through COPY FROM STDIN, the server's own bulk load:
// the rows are written as COPY's text and sent in one go. Triggers, column
// defaults and key sequences work as for an INSERT.
class PgCopyInserter final : public BulkInserter {
public:
    PgCopyInserter(PGconn* pg, const QString& tabla, const QStringList& oszlopok,
                   std::vector<std::optional<QByteArray>> allandok, int sorok)
        : m_pg(pg), m_allandok(std::move(allandok)), m_sorok(sorok)
    {
        for (const auto& a : m_allandok)
            m_ertekek += a ? 0 : 1;
        m_szovegek.resize(size_t(m_ertekek) * size_t(sorok));
        m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabla, oszlopok.join(QStringLiteral(", "))).toUtf8();
    }

    bool ok() const override { return m_pg != nullptr; }
    const QString& hiba() const override { return m_hiba; }
    void egesz(int hely, qint64 v) override { m_szovegek[size_t(hely)].setNum(v); }
    void valos(int hely, double v) override { m_szovegek[size_t(hely)].setNum(v, 'g', 17); }
    void szoveg(int hely, QStringView v) override
    {
        QByteArray& b = m_szovegek[size_t(hely)];
        if (v.isEmpty()) {
            b = QByteArrayLiteral("\\N");
            return;
        }
        m_utf8.resize(m_kodolo.requiredSpace(v.size()));
        const char* vege = m_kodolo.appendToBuffer(m_utf8.data(), v);
        b.clear();
        masolasiSzoveg(m_utf8.constData(), vege - m_utf8.constData(), &b);
    }
    bool vegrehajt() override
    {
        m_adat.clear();
        size_t hely = 0;
        for (int s = 0; s < m_sorok; ++s) {
            for (size_t o = 0; o < m_allandok.size(); ++o) {
                if (o > 0)
                    m_adat += '\t';
                m_adat += m_allandok[o] ? *m_allandok[o] : m_szovegek[hely++];
            }
            m_adat += '\n';
        }
        // A refused COPY aborts a PostgreSQL transaction; the savepoint keeps
        // the rows stored before it, as the embedded engine does.
        const bool tranzakcio = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
        if (tranzakcio && !parancs("SAVEPOINT kazetor_tomeges")) {
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
            return false;
        }
        bool ok = false;
        PGresult* r = PQexec(m_pg, m_copy.constData());
        const bool masol = PQresultStatus(r) == PGRES_COPY_IN;
        if (!masol)
            hibaBol(r);
        PQclear(r);
        if (masol) {
            // In pieces: libpq moves what a send left over to the front of
            // its buffer, which costs the more the larger the buffer.
            constexpr qsizetype kDarab = 64 * 1024;
            bool kuldve = true;
            for (qsizetype i = 0; kuldve && i < m_adat.size(); i += kDarab)
                kuldve = PQputCopyData(m_pg, m_adat.constData() + i, int(qMin(kDarab, m_adat.size() - i))) == 1;
            if (!kuldve || PQputCopyEnd(m_pg, nullptr) != 1)
                m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
            while ((r = PQgetResult(m_pg)) != nullptr) {
                ok = PQresultStatus(r) == PGRES_COMMAND_OK;
                if (!ok)
                    hibaBol(r);
                PQclear(r);
            }
        }
        if (tranzakcio)
            parancs(ok ? "RELEASE SAVEPOINT kazetor_tomeges" : "ROLLBACK TO SAVEPOINT kazetor_tomeges");
        return ok;
    }
    bool tranzakcioban() const override { return m_pg && PQtransactionStatus(m_pg) == PQTRANS_INTRANS; }

private:
    bool parancs(const char* sql)
    {
        PGresult* r = PQexec(m_pg, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }
    // The server's own words without its "ERROR:" and context lines.
    void hibaBol(const PGresult* r)
    {
        const char* fo = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        m_hiba = QString::fromUtf8(fo ? fo : PQresultErrorMessage(r)).trimmed();
    }

    PGconn* m_pg = nullptr;
    std::vector<std::optional<QByteArray>> m_allandok; // per column; none: bound
    int m_sorok = 0;
    int m_ertekek = 0;
    QByteArray m_copy;
    QString m_hiba;
    std::vector<QByteArray> m_szovegek; // bound values, already in COPY's text
    QByteArray m_utf8;
    QByteArray m_adat;
    QStringEncoder m_kodolo{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

// Type oids whose values are read from COPY's text as Qt's driver reads
// them from a result; a column of any other type leaves the rows to a query.
enum class Olvasat { Logikai, Egesz, Egesz64, Valos, Datum, Ido, Szoveg };

std::optional<Olvasat> olvasat(Oid tipus)
{
    switch (tipus) {
    case 16: return Olvasat::Logikai;                 // bool
    case 21: case 23: return Olvasat::Egesz;          // int2, int4
    case 20: return Olvasat::Egesz64;                 // int8
    case 700: case 701: case 1700: return Olvasat::Valos; // float4, float8, numeric
    case 1082: return Olvasat::Datum;                 // date
    case 1083: return Olvasat::Ido;                   // time
    case 18: case 19: case 25: case 1042: case 1043: return Olvasat::Szoveg; // char, name, text, bpchar, varchar
    default: return std::nullopt;
    }
}

// The rows of COPY ... TO STDOUT in the text format: one message a row,
// values parted by tabs, \N for null, backslash escapes inside values.
class PgCopyReader final : public BulkReader {
public:
    explicit PgCopyReader(PGconn* pg) : m_pg(pg) {}
    ~PgCopyReader() override
    {
        PQfreemem(m_sor);
        if (!m_masol)
            return;
        // Stopped before the end: the server is told to stop sending, and
        // what is already on its way is read off so the session is usable.
        if (PGcancel* c = PQgetCancel(m_pg)) {
            char b[256];
            PQcancel(c, b, sizeof b);
            PQfreeCancel(c);
        }
        char* s = nullptr;
        while (PQgetCopyData(m_pg, &s, 0) > 0)
            PQfreemem(s);
        while (PGresult* r = PQgetResult(m_pg))
            PQclear(r);
    }

    // Checks the statement and its columns, then starts the copy; false
    // (nothing running) when it is not one plain SELECT of known types.
    bool indit(const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        PGresult* r = PQprepare(m_pg, "", utf8.constData(), 0, nullptr);
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            return false;
        r = PQdescribePrepared(m_pg, "");
        ok = PQresultStatus(r) == PGRES_COMMAND_OK && PQnparams(r) == 0 && PQnfields(r) > 0;
        for (int i = 0; ok && i < PQnfields(r); ++i) {
            const std::optional<Olvasat> o = olvasat(PQftype(r, i));
            ok = o.has_value();
            if (ok) {
                m_oszlopok.emplace_back();
                m_oszlopok.back().olvasat = *o;
            }
        }
        PQclear(r);
        if (!ok)
            return false;
        // Line ends around the statement keep a closing comment of it from
        // hiding the parenthesis; the extended protocol runs one statement.
        const QByteArray copy = "COPY (\n" + utf8 + "\n) TO STDOUT";
        r = PQexecParams(m_pg, copy.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        // A copy that started is stopped by the destructor if it is not used.
        m_masol = PQresultStatus(r) == PGRES_COPY_OUT;
        const bool illik = PQnfields(r) == int(m_oszlopok.size());
        PQclear(r);
        return m_masol && illik;
    }

    int oszlopok() const override { return int(m_oszlopok.size()); }
    const QString& hiba() const override { return m_hiba; }

    bool kovetkezo() override
    {
        if (!m_masol)
            return false;
        PQfreemem(m_sor);
        m_sor = nullptr;
        const int n = PQgetCopyData(m_pg, &m_sor, 0);
        if (n > 0)
            return szetbont(m_sor, n);
        m_masol = false;
        if (n == -2)
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
        // The copy's own result tells a finished read from one the server
        // broke off.
        while (PGresult* r = PQgetResult(m_pg)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && m_hiba.isEmpty()) {
                const char* fo = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
                m_hiba = QString::fromUtf8(fo ? fo : PQresultErrorMessage(r)).trimmed();
            }
            PQclear(r);
        }
        if (m_hiba.isEmpty() && PQstatus(m_pg) != CONNECTION_OK)
            m_hiba = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
        return false;
    }

    bool szoveg(int oszlop, QByteArrayView* utf8) const override
    {
        if (oszlop < 0 || oszlop >= int(m_oszlopok.size()))
            return false;
        const Oszlop& o = m_oszlopok[size_t(oszlop)];
        if (o.null || o.olvasat != Olvasat::Szoveg)
            return false;
        *utf8 = QByteArrayView(m_sor + o.kezdet, o.hossz);
        return true;
    }

    QVariant ertek(int oszlop) const override
    {
        if (oszlop < 0 || oszlop >= int(m_oszlopok.size()))
            return {};
        const Oszlop& o = m_oszlopok[size_t(oszlop)];
        if (o.null)
            return QVariant(tipusa(o.olvasat), nullptr);
        const char* e = m_sor + o.kezdet;
        const QByteArrayView v(e, o.hossz);
        switch (o.olvasat) {
        case Olvasat::Logikai:
            return QVariant(bool(o.hossz > 0 && e[0] == 't'));
        case Olvasat::Egesz:
            return QVariant(int(std::strtol(e, nullptr, 10)));
        case Olvasat::Egesz64:
            if (o.hossz > 0 && e[0] == '-')
                return QVariant(v.toLongLong());
            return QVariant(v.toULongLong());
        case Olvasat::Valos: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                return QVariant(d);
            if (v.compare("NaN", Qt::CaseInsensitive) == 0)
                return QVariant(qQNaN());
            if (v.compare("Infinity", Qt::CaseInsensitive) == 0)
                return QVariant(qInf());
            if (v.compare("-Infinity", Qt::CaseInsensitive) == 0)
                return QVariant(-qInf());
            return QVariant();
        }
        case Olvasat::Datum:
        case Olvasat::Ido:
            // Dates and times repeat from row to row: the last one is kept.
            if (!o.utolso || o.utolsoBe.size() != v.size()
                || std::memcmp(o.utolsoBe.constData(), v.data(), size_t(v.size())) != 0) {
                const QString s = QString::fromLatin1(v);
                o.utolso = true;
                o.utolsoBe = v.toByteArray();
                o.utolsoKi = o.olvasat == Olvasat::Datum ? QVariant(QDate::fromString(s, Qt::ISODate))
                                                          : QVariant(QTime::fromString(s, Qt::ISODate));
            }
            return o.utolsoKi;
        case Olvasat::Szoveg:
            return QVariant(QString::fromUtf8(v));
        }
        return {};
    }

private:
    struct Oszlop {
        Olvasat olvasat = Olvasat::Szoveg;
        qsizetype kezdet = 0;
        qsizetype hossz = 0;
        bool null = false;
        mutable bool utolso = false;
        mutable QByteArray utolsoBe;
        mutable QVariant utolsoKi;
    };

    static QMetaType tipusa(Olvasat o)
    {
        switch (o) {
        case Olvasat::Logikai: return QMetaType(QMetaType::Bool);
        case Olvasat::Egesz: return QMetaType(QMetaType::Int);
        case Olvasat::Egesz64: return QMetaType(QMetaType::LongLong);
        case Olvasat::Valos: return QMetaType(QMetaType::Double);
        case Olvasat::Datum: return QMetaType(QMetaType::QDate);
        case Olvasat::Ido: return QMetaType(QMetaType::QTime);
        case Olvasat::Szoveg: break;
        }
        return QMetaType(QMetaType::QString);
    }

    // Splits a row at its tabs and undoes the escapes in place (a value
    // never grows by it); each value ends in a NUL for the number readers.
    bool szetbont(char* s, int n)
    {
        if (n > 0 && s[n - 1] == '\n')
            --n;
        size_t oszlop = 0;
        int i = 0;
        while (true) {
            if (oszlop >= m_oszlopok.size()) {
                m_hiba = QStringLiteral("COPY: a sor több mezőt hozott a vártnál.");
                m_masol = false;
                return false;
            }
            Oszlop& o = m_oszlopok[oszlop];
            o.kezdet = i;
            o.null = false;
            char* ki = s + i;
            const char* const eleje = ki;
            while (i < n && s[i] != '\t') {
                char c = s[i++];
                if (c == '\\' && i < n) {
                    c = s[i++];
                    switch (c) {
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'v': c = '\v'; break;
                    case 'N':
                        if (ki == eleje && (i == n || s[i] == '\t'))
                            o.null = true;
                        break;
                    case 'x':
                        if (i < n && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                            int e = 0;
                            for (int k = 0; k < 2 && i < n && std::isxdigit(static_cast<unsigned char>(s[i])); ++k, ++i)
                                e = e * 16 + (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10);
                            c = char(e);
                        }
                        break;
                    default:
                        if (c >= '0' && c <= '7') {
                            int e = c - '0';
                            for (int k = 0; k < 2 && i < n && s[i] >= '0' && s[i] <= '7'; ++k, ++i)
                                e = e * 8 + (s[i] - '0');
                            c = char(e);
                        }
                        break;
                    }
                }
                *ki++ = c;
            }
            o.hossz = ki - eleje;
            const bool vege = i >= n;
            *ki = '\0'; // over the tab, the line end, or an escape's leftover
            ++oszlop;
            if (vege)
                break;
            ++i; // the tab
        }
        if (oszlop != m_oszlopok.size()) {
            m_hiba = QStringLiteral("COPY: a sor kevesebb mezőt hozott a vártnál.");
            m_masol = false;
            return false;
        }
        return true;
    }

    PGconn* m_pg;
    std::vector<Oszlop> m_oszlopok;
    char* m_sor = nullptr;
    bool m_masol = false;
    QString m_hiba;
};


} // namespace

std::unique_ptr<Engine::Restoration> PgEngine::restoration(const Kapcsolat& k, const QString& stamp) const
{
    return std::make_unique<PgRestoration>(*this, k, stamp);
}

std::unique_ptr<BulkInserter> PgEngine::bulkInserter(const QSqlDatabase& db, const QString& tabla,
                                                     const QStringList& oszlopok, const QString& sor, int sorok) const
{
    PGconn* pg = pgKezelo(db);
    // Qt's driver speaks UTF-8 with the server (naming it "UNICODE");
    // COPY's text is written so.
    std::vector<std::optional<QByteArray>> allandok;
    const QByteArray kodolas = pg ? QByteArray(PQparameterStatus(pg, "client_encoding")).toUpper() : QByteArray();
    if (pg && sorok > 1 && (kodolas == "UTF8" || kodolas == "UNICODE") && masolasiAllandok(sor, oszlopok.size(), &allandok))
        return std::make_unique<PgCopyInserter>(pg, tabla, oszlopok, std::move(allandok), sorok);
    return std::make_unique<PgBulkInserter>(pg, TomegesBeszuras::sql(tabla, oszlopok, sor, sorok, sorszamozott),
                                            sorok * int(sor.count(QLatin1Char('?'))));
}

std::unique_ptr<BulkReader> PgEngine::bulkReader(const QSqlDatabase& db, const QString& sql) const
{
    // Outside a transaction only: a statement the server refuses would
    // leave one aborted. The values are read as UTF-8, as the driver reads them.
    PGconn* pg = pgKezelo(db);
    if (!pg || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return nullptr;
    const QByteArray kodolas = QByteArray(PQparameterStatus(pg, "client_encoding")).toUpper();
    if (kodolas != "UTF8" && kodolas != "UNICODE")
        return nullptr;
    auto olvaso = std::make_unique<PgCopyReader>(pg);
    if (!olvaso->indit(sql))
        return nullptr;
    return olvaso;
}
QString PgEngine::changeNotice() const { return QStringLiteral("NOTIFY ") + QLatin1String(kCsatorna); }

namespace {

// Listens on the channel the writers notify; a notification of this
// session's own commit is not news.
class ErtesitesFigyelo final : public ValtozasFigyelo {
public:
    void nez(QSqlDatabase& db) override
    {
        QSqlDriver* d = db.driver();
        const QString csatorna = QLatin1String(PgEngine::kCsatorna);
        if (!d || (d == m_driver && d->subscribedToNotifications().contains(csatorna)))
            return;
        if (d != m_driver) {
            QObject::disconnect(m_kotes);
            m_kotes = QObject::connect(d, &QSqlDriver::notification, this,
                                       [this, csatorna](const QString& nev, QSqlDriver::NotificationSource forras) {
                                           if (nev == csatorna && forras == QSqlDriver::OtherSource)
                                               emit valtozott();
                                       });
        }
        if (!d->subscribeToNotification(csatorna))
            return;
        // Listening again on the same connection: what was committed
        // meanwhile went unheard. (A connection is first listened on when
        // it opens, before anything is read on it.)
        if (d == m_driver)
            emit valtozott();
        m_driver = d;
    }

private:
    const QSqlDriver* m_driver = nullptr;
    QMetaObject::Connection m_kotes;
};

} // namespace

std::unique_ptr<ValtozasFigyelo> PgEngine::watch() const { return std::make_unique<ErtesitesFigyelo>(); }

} // namespace kz::data
