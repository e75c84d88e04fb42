/*
 * Checks, then writes rows of the `video` table over one database connection shared by the
 * methods. Copy and delete open a transaction first, do their reads and their write inside it, and
 * report success only once the commit has gone through. The store takes a map of columns, checks
 * every name against the schema before any SQL is built, then inserts or updates. Failures leave
 * through one helper that fills the caller's text and yields the zero result.
 */
#include "items/TetelMuvelet.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Schema.h"
#include "data/Szamlalo.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <cmath>
#include <utility>

namespace kz::items {

namespace {

// The 0 doubles as "no key" in the int methods and turns into false in `torol`, so one return
// statement serves both. `hiba` may be null when the caller wants no text.
int hibaval(QString* hiba, const QString& szoveg)
{
    if (hiba)
        *hiba = szoveg;
    return 0;
}

} // namespace

// A QSqlDatabase is a handle, so copying or moving it opens no new connection.
TetelMuvelet::TetelMuvelet(QSqlDatabase d) : m_db(std::move(d)) {}

qint64 TetelMuvelet::kovetkezoAzon(QString* hiba) const
{
    return data::kovetkezoSzam(QStringLiteral("video"), QStringLiteral("azon"), hiba, m_db);
}

int TetelMuvelet::masol(int forras, double azon, QString* hiba)
{
    // The code is a 32-bit number; a larger one would not fit the field.
    if (!(std::fabs(azon) <= 2147483647.0))
        return hibaval(hiba, QStringLiteral("Nem megfelelő érték."));
    data::Tranzakcio tr(m_db);
    if (!tr.ok())
        return hibaval(hiba, tr.hiba());
    // One slot for each column of the SELECT below, in the same order. Slots left untouched go
    // into the new row as NULL.
    QVariantList masolt{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    if (forras > 0) {
        QSqlQuery r(m_db);
        r.prepare(QStringLiteral("SELECT tipus, arkat, video_nev, szoveg, mufaj FROM video WHERE video = ?"));
        r.addBindValue(forras);
        if (!r.exec())
            return hibaval(hiba, data::hibaSzoveg(r.lastError()));
        if (r.next())
            for (int i = 0; i < masolt.size(); ++i)
                masolt[i] = r.value(i);
    }
    QSqlQuery ins(m_db);
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    QVariantList ertekek{qint64(std::nearbyint(azon))}; // halves go to the even neighbour
    ertekek << masolt << QStringLiteral("N") << QStringLiteral("N") << data::dbDate(seged::ora::ma()) << 0;
    QVariant kulcs;
    // Names and values pair up by position: the code, the five copied fields, then the two flags,
    // the date and the zero, ten of each. A column added here needs its value at the same place in
    // `ertekek`.
    if (!data::beszur(ins, QStringLiteral("video"),
                      {QStringLiteral("azon"), QStringLiteral("tipus"), QStringLiteral("arkat"), QStringLiteral("video_nev"),
                       QStringLiteral("szoveg"), QStringLiteral("mufaj"), QStringLiteral("kint"), QStringLiteral("torolve"),
                       QStringLiteral("dat_besz"), QStringLiteral("kolcsonozve")},
                      ertekek, &kulcs))
        return hibaval(hiba, data::hibaSzoveg(ins.lastError()));
    if (!tr.commit())
        return hibaval(hiba, tr.hiba());
    return kulcs.toInt();
}

bool TetelMuvelet::torol(int video, QString* hiba)
{
    // Whether the item is out is read under the write lock: a counter that
    // rents it meanwhile either waits for the delete or is seen here.
    data::Tranzakcio tr(m_db);
    if (!tr.ok())
        return hibaval(hiba, tr.hiba());
    QSqlQuery r(m_db);
    // The LEFT JOIN keeps a rented item in the result even when its customer row is missing, so
    // the delete is still refused. No row means the item is not out, or does not exist.
    r.prepare(QStringLiteral("SELECT video.azon, video.video_nev, ugyfel.ugyfel, ugyfel.azon, ugyfel.ugyfel_nev "
                             "FROM video LEFT JOIN ugyfel ON ugyfel.ugyfel = video.ugyfel "
                             "WHERE video.video = ? AND video.kint = 'I'"));
    r.addBindValue(video);
    if (!r.exec())
        return hibaval(hiba, data::hibaSzoveg(r.lastError()));
    if (r.next()) {
        // Deleting it would drop the rental and its fee from the take-back.
        const QString ugyfel = r.value(2).isNull() ? QStringLiteral("ismeretlen ügyfél")
                                                   : seged::kodSzoveg(seged::VarEgesz(r.value(3))) + QLatin1Char(' ')
                                                         + seged::VarSzoveg(r.value(4));
        const QString tetel = seged::kodSzoveg(seged::VarEgesz(r.value(0))) + QLatin1Char(' ')
                              + seged::VarSzoveg(r.value(1));
        // The two-argument arg() fills both places in one pass, so a title that contains "%2"
        // stays as it is.
        return hibaval(hiba, QStringLiteral("A tétel nem törölhető, mert ki van kölcsönözve.\n"
                                            "Tétel: %1\nÜgyfél, akinél van: %2\n"
                                            "Előbb vegye vissza a tételt.")
                                 .arg(tetel, ugyfel));
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!q.exec())
        return hibaval(hiba, data::hibaSzoveg(q.lastError()));
    if (!tr.commit())
        return hibaval(hiba, tr.hiba());
    return true;
}

int TetelMuvelet::ment(int video, const QVariantMap& mezok, QString* hiba)
{
    // Only the columns of `video` reach the statement, under the schema's own
    // names; the key is the engine's.
    const data::Table* t = data::table(QStringLiteral("video"));
    QStringList nevek;
    QVariantList ertekek;
    for (auto it = mezok.cbegin(); it != mezok.cend(); ++it) {
        // Without a schema table every field counts as unknown, and the first bad name ends the
        // call before anything is written.
        const data::Field* f = t ? t->field(it.key()) : nullptr;
        if (!f || f->type == data::FieldType::Autoincrement)
            return hibaval(hiba, QStringLiteral("Nincs ilyen mező: %1").arg(it.key()));
        nevek << f->name;
        ertekek << it.value();
    }
    QSqlQuery q(m_db);
    if (video == 0) {
        QVariant kulcs;
        if (!data::beszur(q, QStringLiteral("video"), nevek, ertekek, &kulcs))
            return hibaval(hiba, data::hibaSzoveg(q.lastError()));
        return kulcs.toInt();
    }
    // An UPDATE with an empty SET list is not valid SQL, so nothing to change counts as success.
    if (nevek.isEmpty())
        return video;
    // The join supplies all but the last placeholder: mufaj and tipus give "SET mufaj = ?, tipus =
    // ? WHERE video = ?". Values are therefore bound in the order of the names, the key last.
    q.prepare(QStringLiteral("UPDATE video SET %1 = ? WHERE video = ?").arg(nevek.join(QStringLiteral(" = ?, "))));
    for (const QVariant& v : std::as_const(ertekek))
        q.addBindValue(v);
    q.addBindValue(video);
    if (!q.exec())
        return hibaval(hiba, data::hibaSzoveg(q.lastError()));
    return video;
}

} // namespace kz::items
