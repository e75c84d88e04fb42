#include "data/Adatbazis.h"

#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/HunSqlite.h"
#include "data/Jelszo.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static void initAdatResource() { Q_INIT_RESOURCE(adat); }

namespace kz::data {

namespace {

// A shared lock on the database file for as long as a connection is open.
// flock() locks are separate from the POSIX locks SQLite itself takes.
QHash<QString, int>& jelzok()
{
    static QHash<QString, int> h;
    return h;
}

void jelzoEngedese(const QString& nev)
{
    const int fd = jelzok().take(nev);
    if (fd > 0)
        ::close(fd);
}

bool exec(QSqlQuery& q, const QString& sql, QString* hiba)
{
    if (q.exec(sql))
        return true;
    if (hiba)
        *hiba = q.lastError().text();
    return false;
}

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

QSqlDatabase db()
{
    return QSqlDatabase::database(kKapcsolat, false);
}

bool nyitva(const QString& nev)
{
    return QSqlDatabase::contains(nev) && QSqlDatabase::database(nev, false).isOpen();
}

void bezar(const QString& nev)
{
    if (QSqlDatabase::contains(nev)) {
        {
            QSqlDatabase d = QSqlDatabase::database(nev, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(nev);
    }
    jelzoEngedese(nev);
}

namespace {
bool& csakOlvasvaJelzo()
{
    static bool igen = false;
    return igen;
}
} // namespace

namespace {

// Marks a new SQLite database with the order its name indexes were built
// in, so that opening it does not rebuild them.
void rendJelol(const QSqlDatabase& d)
{
    const QVariant h = d.driver() ? d.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (sqlite3* kezelo = *static_cast<sqlite3* const*>(h.data()))
            hun::sqliteAlign(kezelo);
}

} // namespace

void csakOlvasvaNyit(bool igen) { csakOlvasvaJelzo() = igen; }

bool csakOlvashato(const QString& nev)
{
    if (!nyitva(nev))
        return false;
    const QSqlDatabase d = QSqlDatabase::database(nev, false);
    const QVariant h = d.driver() ? d.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* kezelo = *static_cast<sqlite3* const*>(h.data());
    return kezelo && sqlite3_db_readonly(kezelo, "main") == 1;
}

bool megnyit(const QString& mappa, QString* hiba, const QString& nev, Zar zar)
{
    bezar(nev);
    const QString fajl = adatbazisFajl(mappa);
    if (!QFileInfo(mappa).isDir()) {
        if (hiba)
            *hiba = QStringLiteral("Az adatbázis mappa nem létezik: %1").arg(QDir::toNativeSeparators(mappa));
        return false;
    }
    if (!QFileInfo::exists(fajl)) {
        if (hiba)
            *hiba = QStringLiteral("Nincs adatbázis a mappában: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    const int fd = ::open(QFile::encodeName(fajl).constData(), O_RDONLY | O_CLOEXEC);
    const int mod = zar == Zar::Kizarolagos ? LOCK_EX : LOCK_SH;
    if (fd < 0 || ::flock(fd, mod | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        if (hiba)
            *hiba = zar == Zar::Kizarolagos
                        ? QStringLiteral("Az adatbázist egy másik program használja: %1").arg(QDir::toNativeSeparators(fajl))
                        : QStringLiteral("Az adatbázison éppen karbantartás fut: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nev);
    d.setDatabaseName(fajl);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000")
                        + (csakOlvasvaJelzo() ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    QString err;
    if (!d.open()) {
        err = d.lastError().text();
    } else if (!Engine::of(d).prepareConnection(d, &err)) {
        d.close();
    }
    if (!d.isOpen()) {
        ::close(fd);
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(nev);
        if (hiba)
            *hiba = err;
        return false;
    }
    jelzok().insert(nev, fd);
    return true;
}

bool hasznalatban(const QString& mappa)
{
    const int fd = ::open(QFile::encodeName(adatbazisFajl(mappa)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool foglalt = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return foglalt;
}

bool letrehoz(const QString& mappa, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok)
{
    if (!QDir().mkpath(mappa)) {
        if (hiba)
            *hiba = QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(mappa));
        return false;
    }
    const QString fajl = adatbazisFajl(mappa);
    if (QFileInfo::exists(fajl)) {
        if (hiba)
            *hiba = QStringLiteral("A mappában már van adatbázis: %1").arg(QDir::toNativeSeparators(fajl));
        return false;
    }
    const QString hash = jelszo::hash(adminJelszo);
    if (hash.isEmpty()) {
        if (hiba)
            *hiba = QStringLiteral("A jelszó titkosítása nem sikerült.");
        return false;
    }

    const QString nev = QStringLiteral("Kazetor_letrehoz");
    bool ok = false;
    QString err;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nev);
        d.setDatabaseName(fajl);
        if (!d.open()) {
            err = d.lastError().text();
        } else if (Engine::of(d).prepareConnection(d, &err)) {
            const Engine& e = Engine::of(d);
            QSqlQuery q(d);
            ok = exec(q, QStringLiteral("BEGIN IMMEDIATE"), &err);
            for (const Table& t : schema())
                for (const QString& sql : e.createTable(t))
                    ok = ok && exec(q, sql, &err);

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
            insert(QStringLiteral("INSERT INTO beallit (vanbelep, dijnegyed, dijfel, dijev, autonyom, "
                                  "kolcsszoveg, elorefizet) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("N"), 0.0, 0.0, 0.0, QStringLiteral("N"), QString(), QStringLiteral("N")});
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
            insert(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, "
                                  "rendszergazda, torzsszerkeszt) VALUES (?, ?, ?, 'I', 'I')"),
                   {QStringLiteral("rendszergazda"), QStringLiteral("Rendszergazda"), hash});
            if (ok && opciok.iranyitoszamok)
                ok = iranyitoszamok(d, &err);
            ok = ok && exec(q, QStringLiteral("COMMIT"), &err);
            if (!ok)
                q.exec(QStringLiteral("ROLLBACK"));
            else
                rendJelol(d);
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(nev);
    if (!ok) {
        QFile::remove(fajl);
        QFile::remove(fajl + QStringLiteral("-journal"));
        if (hiba)
            *hiba = err;
    }
    return ok;
}

Tranzakcio::Tranzakcio(QSqlDatabase d) : m_db(std::move(d))
{
    QSqlQuery q(m_db);
    m_aktiv = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_aktiv)
        m_hiba = q.lastError().text();
}

Tranzakcio::~Tranzakcio()
{
    if (m_aktiv) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

bool Tranzakcio::commit()
{
    if (!m_aktiv)
        return false;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        m_hiba = q.lastError().text();
        return false;
    }
    m_aktiv = false;
    return true;
}

} // namespace kz::data
