#include "data/Adatbazis.h"

#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/HunSqlite.h"
#include "data/Jelszo.h"
#include "data/PgEngine.h"
#include "data/Schema.h"
#include "data/SqliteEngine.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <sqlite3.h>

static void initAdatResource() { Q_INIT_RESOURCE(adat); }

namespace kz::data {

namespace {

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
            Engine::of(d).release(nev);
            d.close();
        }
        QSqlDatabase::removeDatabase(nev);
    }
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
    return Engine::of(d).readOnly(d);
}

bool jelszoKell(const Kapcsolat& k) { return Engine::of(k.motor).passwordMissing(k, nullptr); }

bool megnyit(const Kapcsolat& k, QString* hiba, const QString& nev, Zar zar)
{
    bezar(nev);
    return Engine::of(k.motor).open(k, nev, zar, csakOlvasvaJelzo(), hiba);
}

bool megnyit(const QString& mappa, QString* hiba, const QString& nev, Zar zar)
{
    return megnyit(Kapcsolat::sqlite(mappa), hiba, nev, zar);
}

bool masodikKapcsolat(const QString& nev, QString* hiba)
{
    const QSqlDatabase d = db();
    if (!d.isOpen()) {
        if (hiba)
            *hiba = QStringLiteral("Az adatbázis nincs megnyitva.");
        return false;
    }
    const Engine& e = Engine::of(d);
    const Kapcsolat k = e.motor() == Motor::PostgreSQL ? PgEngine::descriptor(d) : Kapcsolat::sqlite(e.dataFolder(d));
    return megnyit(k, hiba, nev);
}

bool fajlMegnyit(const QString& fajl, QString* hiba, const QString& nev, bool csakOlvas)
{
    bezar(nev);
    return static_cast<const SqliteEngine&>(Engine::of(Motor::SQLite)).openFile(fajl, nev, csakOlvas, hiba);
}

bool hasznalatban(const Kapcsolat& k) { return Engine::of(k.motor).inUse(k); }

bool hasznalatban(const QString& mappa) { return hasznalatban(Kapcsolat::sqlite(mappa)); }

bool letrehoz(const QString& mappa, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok)
{
    return letrehoz(Kapcsolat::sqlite(mappa), adminJelszo, hiba, opciok);
}

bool letrehoz(const Kapcsolat& k, const QString& adminJelszo, QString* hiba, const UjAdatbazis& opciok)
{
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
        QSqlDatabase d = QSqlDatabase::database(nev, false);
        {
            QSqlQuery q(d);
            ok = e.beginWrite(d, &err);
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
            const QString vanbelep = opciok.belepes ? QStringLiteral("I") : QStringLiteral("N");
            insert(QStringLiteral("INSERT INTO beallit (vanbelep, dijnegyed, dijfel, dijev, autonyom, "
                                  "kolcsszoveg, elorefizet, ugyfeljelzes, lejarttilt, kesdijjavasol, kesdijturelem, "
                                  "olvasovissza) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {vanbelep, 0.0, 0.0, 0.0, QStringLiteral("N"), QString(), QStringLiteral("N"),
                    QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), 0, QStringLiteral("N")});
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
        e.discard(k);
        if (hiba)
            *hiba = err;
    }
    return ok;
}

Tranzakcio::Tranzakcio(QSqlDatabase d) : m_db(std::move(d))
{
    m_aktiv = Engine::of(m_db).beginWrite(m_db, &m_hiba);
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
        m_hiba = Engine::of(m_db).message(q.lastError());
        return false;
    }
    m_aktiv = false;
    return true;
}

} // namespace kz::data
