/*
 * Opens, closes and creates databases under named Qt connections and wraps writes in transactions.
 * Engine::of picks the engine that does the specific work, from the connection data or from an
 * open connection. The opening functions first drop any connection of the same name. letrehoz
 * builds a new database on a connection of its own and discards it if a step fails. A Tranzakcio
 * begins its write in the constructor and rolls back in the destructor unless commit has settled
 * the outcome.
 */
#include "data/Adatbazis.h"

#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "data/SqliteEngine.h"
#include "data/Valtozasok.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

// Q_INIT_RESOURCE declares an external function and so cannot be used inside a namespace; that is
// why this wrapper stands before kz::data.
static void initAdatResource() { Q_INIT_RESOURCE(adat); }

namespace kz::data {

namespace {

// hiba may be null, and it is left unchanged on success.
bool exec(QSqlQuery& q, const QString& sql, QString* hiba)
{
    if (q.exec(sql))
        return true;
    if (hiba)
        *hiba = q.lastError().text();
    return false;
}

// Loads the postcode list from the built-in resource, one "code;town" per line, split at the first
// semicolon: "1234;Falu" gives irsz 1234 and varos Falu. Empty lines, lines starting with # and
// lines without a semicolon are skipped and use up no Id. It opens no transaction itself; letrehoz
// calls it inside its own, so rows added before a failure are rolled back there.
bool iranyitoszamok(QSqlDatabase& d, QString* hiba)
{
    initAdatResource();
    QFile f(QStringLiteral(":/kazetor/irsz.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (hiba)
            *hiba = QStringLiteral("Az irányítószám-lista nem olvasható.");
        return false;
    }
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT INTO irsz (Id, irsz, varos) VALUES (?, ?, ?)"));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int id = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype sep = line.indexOf(QLatin1Char(';'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || sep < 0)
            continue;
        q.addBindValue(++id);
        q.addBindValue(line.left(sep));
        q.addBindValue(line.mid(sep + 1));
        if (!q.exec()) {
            if (hiba)
                *hiba = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

QString adatbazisFajl(const QString& mappa)
{
    return QDir(mappa).filePath(kFajlNev);
}

// The result of kapcsolatRendben is not passed on, so the returned connection may be closed;
// masodikKapcsolat, for one, checks isOpen.
QSqlDatabase db()
{
    QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
    kapcsolatRendben(d);
    return d;
}

// The false argument keeps Qt from opening a closed connection merely because it was asked for.
bool nyitva(const QString& nev)
{
    return QSqlDatabase::contains(nev) && QSqlDatabase::database(nev, false).isOpen();
}

// An unknown name is no error, so the opening functions can call this unconditionally.
void bezar(const QString& nev)
{
    if (QSqlDatabase::contains(nev)) {
        {
            // The handle lives in an inner block because removeDatabase must run when no
            // QSqlDatabase copy of the connection is left. The engine releases its hold before the
            // connection is closed.
            QSqlDatabase d = QSqlDatabase::database(nev, false);
            Engine::of(d).release(nev);
            d.close();
        }
        QSqlDatabase::removeDatabase(nev);
    }
}

namespace {
// One flag for the whole process, false at start. megnyit reads it at the moment of opening, so a
// change does not affect connections already open.
bool& csakOlvasvaJelzo()
{
    static bool igen = false;
    return igen;
}
} // namespace

void csakOlvasvaNyit(bool igen) { csakOlvasvaJelzo() = igen; }

// False also when the connection is not open, so it does not by itself mean that writing is
// possible.
bool csakOlvashato(const QString& nev)
{
    if (!nyitva(nev))
        return false;
    const QSqlDatabase d = QSqlDatabase::database(nev, false);
    return Engine::of(d).readOnly(d);
}

bool jelszoKell(const Kapcsolat& k) { return Engine::of(k.motor).passwordMissing(k, nullptr); }

// The old connection of this name is closed before the new one is tried, so a failed open leaves
// the name without a connection. Valtozasok hears just of the main connection, not of second ones.
bool megnyit(const Kapcsolat& k, QString* hiba, const QString& nev, Zar zar)
{
    bezar(nev);
    const bool ok = Engine::of(k.motor).open(k, nev, zar, csakOlvasvaJelzo(), hiba);
    if (ok && nev == kKapcsolat)
        Valtozasok::egy().kapcsolatNyilt();
    return ok;
}

// Asks for read-only whatever the process-wide flag says, and does not notify Valtozasok.
bool olvasasraMegnyit(const Kapcsolat& k, QString* hiba, const QString& nev)
{
    bezar(nev);
    return Engine::of(k.motor).open(k, nev, Zar::Megosztott, true, hiba);
}

bool megnyit(const QString& mappa, QString* hiba, const QString& nev, Zar zar)
{
    return megnyit(Kapcsolat::sqlite(mappa), hiba, nev, zar);
}

// Opens the database of the main connection once more under another name, with the connection data
// the engine reports for it. It goes through megnyit, so the read-only flag applies here too.
bool masodikKapcsolat(const QString& nev, QString* hiba)
{
    const QSqlDatabase d = db();
    if (!d.isOpen()) {
        if (hiba)
            *hiba = QStringLiteral("Az adatbázis nincs megnyitva.");
        return false;
    }
    return megnyit(Engine::of(d).openedAs(d), hiba, nev);
}

// Uses the SQLite engine directly, whichever engine the main connection has, and takes read-only
// from its argument instead of the flag.
bool fajlMegnyit(const QString& fajl, QString* hiba, const QString& nev, bool csakOlvas)
{
    bezar(nev);
    return SqliteEngine::openFile(fajl, nev, csakOlvas, hiba);
}

bool hasznalatban(const Kapcsolat& k) { return Engine::of(k.motor).inUse(k); }

bool hasznalatban(const QString& mappa) { return hasznalatban(Kapcsolat::sqlite(mappa)); }

bool letrehoz(const QString& mappa, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok)
{
    return letrehoz(Kapcsolat::sqlite(mappa), adminJelszo, hiba, opciok);
}

bool letrehoz(const Kapcsolat& k, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok)
{
    // The password is hashed before anything is created, so a failure here leaves nothing to clean
    // up.
    const QString hash = jelszo::hash(adminJelszo);
    if (hash.isEmpty()) {
        if (hiba)
            *hiba = QStringLiteral("A jelszó titkosítása nem sikerült.");
        return false;
    }
    const Engine& e = Engine::of(k.motor);
    const QString nev = QStringLiteral("Kazetor_letrehoz");
    QString err;
    if (!e.createEmpty(k, nev, &err)) {
        if (hiba)
            *hiba = err;
        return false;
    }
    bool ok = false;
    {
        // d and the query inside must both be gone before removeDatabase below, hence the two
        // nested blocks.
        QSqlDatabase d = QSqlDatabase::database(nev, false);
        {
            QSqlQuery q(d);
            ok = e.beginWrite(d, &err);
            // Once ok is false the remaining statements are skipped, so err keeps the first cause.
            for (const Table& t : schema())
                for (const QString& sql : e.createTable(t))
                    ok = ok && exec(q, sql, &err);
            // Does nothing after an earlier failure, like the table loop. Values are bound by
            // position, so their order must follow the column list.
            auto insert = [&](const QString& sql, const QVariantList& values) {
                if (!ok)
                    return;
                q.prepare(sql);
                for (const QVariant& v : values)
                    q.addBindValue(v);
                ok = q.exec();
                if (!ok)
                    err = q.lastError().text();
            };
            const QString vanbelep = opciok.belepes ? QStringLiteral("I") : QStringLiteral("N");
            // Thirteen columns, thirteen marks and thirteen values: a new column needs all three,
            // at the same position.
            insert(QStringLiteral("INSERT INTO beallit (vanbelep, dijnegyed, dijfel, dijev, autonyom, "
                                  "kolcsszoveg, elorefizet, ugyfeljelzes, lejarttilt, kesdijjavasol, kesdijturelem, "
                                  "olvasovissza, foglalasnap) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {vanbelep, 0.0, 0.0, 0.0, QStringLiteral("N"), QString(), QStringLiteral("N"),
                    QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), 0, QStringLiteral("N"), 3});
            insert(QStringLiteral("INSERT INTO tulajdonos (tulajdonos) VALUES (?)"), {opciok.tulajdonos});
            insert(QStringLiteral("INSERT INTO fiztip (fiztip, fiztip_nev, ora) VALUES (1, ?, 24)"),
                   {QStringLiteral("Egy nap")});
            insert(QStringLiteral("INSERT INTO fiztip (fiztip, fiztip_nev, ora) VALUES (2, ?, 4)"),
                   {QStringLiteral("Négy óra")});
            insert(QStringLiteral("INSERT INTO fiztip (fiztip, fiztip_nev, ora) VALUES (3, ?, 8)"),
                   {QStringLiteral("Nyolc óra")});
            insert(QStringLiteral("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES (?, ?, 1)"),
                   {QStringLiteral("B"), QStringLiteral("Bevétel")});
            insert(QStringLiteral("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES (?, ?, 1)"),
                   {QStringLiteral("T"), QStringLiteral("Tagdíj")});
            // The first user gets both rights, and the stored password is the hash made at the
            // start.
            insert(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, "
                                  "rendszergazda, torzsszerkeszt) VALUES (?, ?, ?, 'I', 'I')"),
                   {QStringLiteral("rendszergazda"), QStringLiteral("Rendszergazda"), hash});
            if (ok && opciok.iranyitoszamok)
                ok = iranyitoszamok(d, &err);
            // A failed COMMIT counts as a failed creation too: it leads to the ROLLBACK and to
            // discard below. The engine's created step runs after a successful COMMIT.
            ok = ok && exec(q, QStringLiteral("COMMIT"), &err);
            if (!ok)
                q.exec(QStringLiteral("ROLLBACK"));
            else
                e.created(d);
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(nev);
    // The engine discards the unfinished database after its connection has been closed and
    // removed.
    if (!ok) {
        e.discard(k);
        if (hiba)
            *hiba = err;
    }
    return ok;
}

// Failure does not throw: m_aktiv stays false, m_hiba holds the reason and commit will refuse.
// beginWrite also fills m_jel, which commit needs later to ask whether this transaction was
// recorded.
Tranzakcio::Tranzakcio(QSqlDatabase d) : m_db(std::move(d))
{
    const Engine& e = Engine::of(m_db);
    if (!kapcsolatRendben(m_db, &m_hiba))
        return;
    m_aktiv = e.beginWrite(m_db, &m_hiba, &m_jel);
    // Broken off before anything was written: once more on a new connection.
    if (!m_aktiv && e.connectionLost(m_db)) {
        if (kapcsolatRendben(m_db, &m_hiba))
            m_aktiv = e.beginWrite(m_db, &m_hiba, &m_jel);
    }
    if (!m_aktiv && m_hiba.trimmed().isEmpty())
        m_hiba = QStringLiteral("Az írás nem kezdhető el: az adatbázis-kezelő nem adott meg okot.");
    // Marks the connection as being in a write. Each place that ends the transaction must take the
    // mark back, as the destructor and both ending paths of commit do.
    if (m_aktiv)
        irasbanJelol(m_db, true);
}

// Also runs after a commit that failed with an ordinary error, since m_aktiv is still true then.
Tranzakcio::~Tranzakcio()
{
    if (m_aktiv) {
        irasbanJelol(m_db, false);
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

// Empty unless set. When set, commit calls it after a successful COMMIT, and a false answer is
// handled as if the reply had been lost.
std::function<bool(QSqlDatabase&)>& Tranzakcio::valaszHorog()
{
    static std::function<bool(QSqlDatabase&)> h;
    return h;
}

// True means the write is recorded. False can also mean that the outcome is unknown, so a caller
// must not take it as proof that nothing was written; m_hiba tells the cases apart.
bool Tranzakcio::commit()
{
    if (!m_aktiv) {
        if (m_hiba.isEmpty())
            m_hiba = QStringLiteral("Nincs folyamatban írás.");
        return false;
    }
    const Engine& e = Engine::of(m_db);
    QSqlError err;
    {
        QSqlQuery q(m_db);
        // The other counters hear of the write with its commit.
        const QString hir = e.changeNotice();
        // The notice goes out inside the transaction, before COMMIT; if it fails, COMMIT is not
        // sent.
        const bool ok = (hir.isEmpty() || q.exec(hir)) && q.exec(QStringLiteral("COMMIT"));
        if (ok && (!valaszHorog() || valaszHorog()(m_db))) {
            m_aktiv = false;
            irasbanJelol(m_db, false);
            return true;
        }
        err = ok ? QSqlError(QStringLiteral("connection lost"), QStringLiteral("server closed the connection"),
                             QSqlError::ConnectionError, QStringLiteral("08006"))
                 : q.lastError();
    }
    // An ordinary error with the line still up: the transaction stays active and the destructor
    // rolls it back.
    if (!e.lostConnectionError(err) && !e.connectionLost(m_db)) {
        m_hiba = hibaSzoveg(err, m_db);
        return false;
    }
    // The COMMIT was sent and its answer lost: the server may have committed.
    // Nothing is left to roll back on this line. The server is waited for a
    // while, as another counter's write is: the operator must know which.
    m_aktiv = false;
    irasbanJelol(m_db, false);
    QString h;
    bool rogzult = false;
    bool tudni = false;
    bool kapcsolat = false;
    QElapsedTimer ido;
    ido.start();
    // committed returns whether an answer could be had, and rogzult carries the answer. Both the
    // reconnection and the question are repeated with 100 ms pauses, blocking this thread; the
    // time limit is checked between rounds, so a slow call can run past it.
    while (!tudni && ido.elapsed() < 2 * kIrasVarakozasMs) {
        kapcsolat = kapcsolatRendben(m_db, &h, false);
        tudni = kapcsolat && e.committed(m_db, m_jel, &rogzult, &h);
        if (!tudni)
            QThread::msleep(100);
    }
    // kapcsolat holds the result of the last round, so the message separates a server that was
    // reached but gave no answer from one that could not be reached.
    if (!tudni) {
        m_hiba = kapcsolat ? QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval a rögzítés "
                                            "pillanatában; nem tudni, rögzült-e a művelet (%1). Nézze meg, "
                                            "mielőtt megismétli.")
                                 .arg(h)
                           : QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval a rögzítés "
                                            "pillanatában, és a kiszolgáló most nem érhető el: nem tudni, "
                                            "rögzült-e a művelet. Nézze meg, amikor a kiszolgáló ismét "
                                            "elérhető, mielőtt megismétli.");
        if (kapcsolat)
            Helyreallitas::egy().jelez(m_db.connectionName(), QString());
        return false;
    }
    // The transaction did go through although its reply was lost, so the caller gets true and must
    // not repeat the write.
    if (rogzult) {
        Helyreallitas::egy().jelez(m_db.connectionName(),
                                   QStringLiteral("A kapcsolat a rögzítés pillanatában szakadt meg; a művelet "
                                                  "rögzítve."));
        return true;
    }
    m_hiba = QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval a rögzítés pillanatában; a művelet "
                            "nem rögzült. Próbálja újra.");
    Helyreallitas::egy().jelez(m_db.connectionName(), QString());
    return false;
}

} // namespace kz::data
