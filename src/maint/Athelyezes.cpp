/*
 * Copies a whole SQLite database into a newly created PostgreSQL one, table by table as the shared
 * schema lists them. `futtat` opens the source, creates the target, then builds the tables and
 * fills them in one transaction, passing each value through `atalakit` and checking each table
 * with `sorSzam`. Any error returns early, and the local guard objects then roll back, discard the
 * target and close both connections. Their order of declaration therefore matters as much as the
 * order of the steps.
 */
#include "maint/Athelyezes.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Schema.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QVariant>

namespace kz::maint {

namespace {

using seged::UzenetTipus;

// Qt finds connections by name across the whole process, so the guards in `futtat` reach the same
// two connections through these names.
const QString kForras = QStringLiteral("Kazetor_Upd_forras");
const QString kCel = QStringLiteral("Kazetor_Upd_cel");

// A stored value as the target column takes it. The embedded engine keeps
// whatever text a column got; the server takes only what its type allows,
// so a value that is no date, time or number stops the move.
bool atalakit(const data::Field& f, const QVariant& v, QVariant* ki, QString* hiba)
{
    // Null is settled before the type is looked at, so it never counts as a bad value.
    if (v.isNull()) {
        *ki = v;
        return true;
    }
    const QString s = v.toString().trimmed();
    switch (f.type) {
    case data::FieldType::Date: {
        // Empty text means no date and becomes a typed null. Number columns have no such case:
        // empty text there fails the conversion and stops the move.
        if (s.isEmpty()) {
            *ki = QVariant(QMetaType(QMetaType::QDate));
            return true;
        }
        // Only the first ten characters are read, so "2024-03-05 00:00:00" gives 2024-03-05 and a
        // time part is dropped.
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        *ki = d;
        if (!d.isValid())
            *hiba = QStringLiteral("nem dátum: \"%1\"").arg(s);
        return d.isValid();
    }
    case data::FieldType::Time: {
        if (s.isEmpty()) {
            *ki = QVariant(QMetaType(QMetaType::QTime));
            return true;
        }
        // Seconds are optional: "14:30" fails the first pattern, passes the second and becomes
        // 14:30:00.
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("HH:mm"));
        *ki = t;
        if (!t.isValid())
            *hiba = QStringLiteral("nem időpont: \"%1\"").arg(s);
        return t.isValid();
    }
    case data::FieldType::Autoincrement:
    case data::FieldType::LongInteger: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        *ki = n;
        // The value is read as 64 bits and then held to the 32-bit range, so 2147483647 passes and
        // 2147483648 is refused instead of being cut.
        if (!ok || n < INT_MIN || n > INT_MAX)
            *hiba = QStringLiteral("nem egész szám: \"%1\"").arg(s);
        return ok && n >= INT_MIN && n <= INT_MAX;
    }
    case data::FieldType::Number: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        *ki = d;
        if (!ok)
            *hiba = QStringLiteral("nem szám: \"%1\"").arg(s);
        return ok;
    }
    case data::FieldType::Alpha: {
        // Taken from `v`, not from the trimmed `s`: surrounding spaces are kept and count towards
        // the length. With a size of 10, a text of 11 is refused, never shortened.
        const QString t = v.toString();
        *ki = t;
        if (t.size() > f.size)
            *hiba = QStringLiteral("%1 karakternél hosszabb: \"%2\"").arg(f.size).arg(t);
        return t.size() <= f.size;
    }
    }
    *ki = v;
    // Types without a case above go through unchanged.
    return true;
}

// Returns -1 with the error text when the count fails. No real row count can equal that, so the
// caller's one comparison catches this too.
qint64 sorSzam(const QSqlDatabase& d, const QString& tabla, QString* hiba)
{
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)) || !q.next()) {
        *hiba = q.lastError().text();
        return -1;
    }
    return q.value(0).toLongLong();
}

} // namespace

Athelyezes::Eredmeny Athelyezes::futtat(const Visszajelzes& v) const
{
    Eredmeny r;
    // The failure exit: it records and reports the text, and the caller's `return` then sets off
    // the guards' clean-up.
    auto bukik = [&](const QString& szoveg) {
        r.hiba = szoveg;
        v.uzenet(UzenetTipus::Hiba, QStringLiteral("Az áthelyezés nem sikerült, semmi sem változott:\r\n") + szoveg);
        return r;
    };
    if (!m_cel.pg())
        return bukik(QStringLiteral("A cél nem PostgreSQL adatbázis."));
    const data::Kapcsolat forras = data::Kapcsolat::sqlite(m_forras);
    const data::Engine& fe = data::Engine::of(data::Motor::SQLite);
    const data::Engine& ce = data::Engine::of(data::Motor::PostgreSQL);
    QString hiba;
    v.allapot(QStringLiteral("Forrás megnyitása"));
    // Read only and held for the tool alone: the copy is of one moment.
    if (!fe.open(forras, kForras, data::Zar::Kizarolagos, true, &hiba))
        return bukik(hiba);
    // Locals are destroyed in reverse order, so the queries and database handles declared below
    // are gone before the connections are closed.
    struct Bezaro {
        ~Bezaro()
        {
            data::bezar(kCel);
            data::bezar(kForras);
        }
    } bezaro;
    QSqlDatabase fd = QSqlDatabase::database(kForras, false);

    v.allapot(QStringLiteral("Az adatbázis létrehozása: ") + m_cel.leiras());
    if (!ce.createEmpty(m_cel, kCel, &hiba))
        return bukik(hiba);
    bool kesz = false;
    // Declared only after `createEmpty` succeeded, so a target that could not be created is never
    // discarded. It holds `kesz` by reference and reads it at scope exit. The connection is closed
    // first because PostgreSQL does not drop a database that is still in use.
    struct Takarito {
        const data::Engine& e;
        const data::Kapcsolat& k;
        const bool& kesz;
        ~Takarito()
        {
            if (!kesz) {
                data::bezar(kCel);
                e.discard(k);
            }
        }
    } takarito{ce, m_cel, kesz};
    QSqlDatabase cd = QSqlDatabase::database(kCel, false);
    {
        // The tables and their rows in one transaction: a failed move
        // leaves no table behind.
        data::Tranzakcio tr(cd);
        if (!tr.ok())
            return bukik(tr.hiba());
        QSqlQuery ddl(cd);
        for (const data::Table& t : data::schema())
            for (const QString& sql : ce.createTable(t))
                if (!ddl.exec(sql))
                    return bukik(t.name + QStringLiteral(": ") + ddl.lastError().text());
        v.lepesSzam(int(data::schema().size()));
        for (const data::Table& t : data::schema()) {
            v.lepes();
            v.allapot(QStringLiteral("Másolás: ") + t.name);
            QStringList mezok, jelek;
            for (const data::Field& f : t.fields) {
                mezok << f.name;
                jelek << QStringLiteral("?");
            }
            QSqlQuery olvas(fd);
            // Forward only, so Qt need not cache the rows already passed and a large table does
            // not pile up in memory.
            olvas.setForwardOnly(true);
            // Ordering by the key gives the row numbers in the error messages a fixed meaning: the
            // n-th row by key, counted from 1.
            if (!olvas.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(mezok.join(QStringLiteral(", ")), t.name, t.key.join(QStringLiteral(", ")))))
                return bukik(t.name + QStringLiteral(": ") + olvas.lastError().text());
            // Prepared once per table and run for each row. Values are bound by position, so they
            // must be added in the order of `mezok`.
            QSqlQuery ir(cd);
            ir.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(t.name, mezok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))));
            qint64 n = 0;
            while (olvas.next()) {
                ++n;
                for (int i = 0; i < t.fields.size(); ++i) {
                    QVariant ertek;
                    QString gond;
                    if (!atalakit(t.fields.at(i), olvas.value(i), &ertek, &gond))
                        return bukik(QStringLiteral("%1, %2. sor, %3 mező: %4").arg(t.name).arg(n).arg(t.fields.at(i).name, gond));
                    ir.addBindValue(ertek);
                }
                if (!ir.exec())
                    return bukik(QStringLiteral("%1, %2. sor: %3").arg(t.name).arg(n).arg(ir.lastError().text()));
            }
            if (t.hasAutoincrement()) {
                qint64 utolso = 0;
                if (!fe.lastSequence(fd, t, &utolso, &hiba))
                    return bukik(t.name + QStringLiteral(": ") + hiba);
                // The larger of the last number issued and the highest key present is carried
                // over. If 120 was issued but rows 119 and 120 were deleted, the maximum is 118
                // and 120 is passed on, so deleted keys are not given out again. An empty table's
                // MAX is null and reads as 0.
                QSqlQuery legnagyobb(fd);
                if (!legnagyobb.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.key.first(), t.name)) || !legnagyobb.next())
                    return bukik(t.name + QStringLiteral(": ") + legnagyobb.lastError().text());
                if (!ce.continueSequence(cd, t, qMax(utolso, legnagyobb.value(0).toLongLong()), &hiba))
                    return bukik(t.name + QStringLiteral(": ") + hiba);
            }
            // Counted on the target's own connection, which sees the rows of its still open
            // transaction. An empty `hiba` tells a differing count from a count that failed.
            const qint64 celban = sorSzam(cd, t.name, &hiba);
            if (celban != n)
                return bukik(hiba.isEmpty() ? QStringLiteral("%1: %2 sor helyett %3 került át.").arg(t.name).arg(n).arg(celban)
                                            : hiba);
            r.tablak << qMakePair(t.name, n);
        }
        if (!tr.commit())
            return bukik(tr.hiba());
        for (const auto& t : std::as_const(r.tablak)) {
            const QString sql = ce.refreshStatistics(t.first);
            if (!sql.isEmpty())
                QSqlQuery(cd).exec(sql); // only speeds up the first searches
        }
    }
    // Set only after the commit; every return before this point leaves it false and the target is
    // discarded.
    kesz = true;
    r.ok = true;
    qint64 osszes = 0;
    for (const auto& t : std::as_const(r.tablak))
        osszes += t.second;
    v.uzenet(UzenetTipus::Info, QStringLiteral("Az áthelyezés kész: %1 sor, %2 tábla.\r\nAz új adatbázis: %3")
                                    .arg(osszes)
                                    .arg(r.tablak.size())
                                    .arg(m_cel.leiras()));
    return r;
}

} // namespace kz::maint
