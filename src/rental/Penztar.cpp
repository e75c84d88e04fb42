/*
 * Keeps the cash book as a running balance: a new row stores the previous row's balance plus its
 * own amount, so the newest row alone tells the cash in hand. Booking reads that balance, adds the
 * signed amount and inserts the result, which is why both steps must share one transaction. The
 * error helpers fill in the reason and give back false, so a caller can report and fail in one
 * expression.
 */
#include "rental/Penztar.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "seged/Ora.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

using namespace kz::seged;

bool hibaval(QString* hiba, const QString& szoveg)
{
    if (hiba)
        *hiba = szoveg;
    return false;
}

bool irasHibaval(QString* hiba, const QString& motorSzoveg)
{
    return hibaval(hiba, QStringLiteral("Az adatbázisba írás nem sikerült: ") + motorSzoveg);
}

bool olvasasHibaval(QString* hiba, const QString& motorSzoveg)
{
    return hibaval(hiba, QStringLiteral("Az adatbázis olvasása nem sikerült: ") + motorSzoveg);
}

double penzKeszlet(const QSqlDatabase& d, bool* ok, QString* hiba)
{
    QSqlQuery q(d);
    const bool siker = q.exec(QStringLiteral("SELECT penzvan FROM cassa ORDER BY cassa DESC LIMIT 1"));
    // An empty book and a failed read both return 0; only this flag tells them apart.
    if (ok)
        *ok = siker;
    if (!siker) {
        olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
        return 0.0;
    }
    if (q.next())
        return q.value(0).isNull() ? 0.0 : q.value(0).toDouble();
    return 0.0;
}

bool penztarSor(QSqlDatabase d, const QString& cassatip, double osszeg, int ugyfel, bool idoszakkal,
                QString* hiba, double* ujKeszlet)
{
    // Every later row builds on this balance: a guessed one would spoil them all.
    bool ok = false;
    // With 1200 in hand and an amount of -200 the new row stores 1000. After a failed read the sum
    // is meaningless and is dropped by the check below.
    const double keszlet = penzKeszlet(d, &ok, hiba) + osszeg;
    if (!ok)
        return false;
    // Read once, so the row's date and its month cannot disagree around midnight.
    const QDate ma = ora::ma();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT INTO cassa (cassatip, datum, ugyfel, osszeg, penzvan, idoszak) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(cassatip);
    q.addBindValue(data::dbDate(ma));
    q.addBindValue(ugyfel != 0 ? QVariant(ugyfel) : QVariant(QMetaType(QMetaType::Int)));
    q.addBindValue(osszeg);
    q.addBindValue(keszlet);
    q.addBindValue(idoszakkal ? QVariant(ma.toString(QStringLiteral("yyyyMM")))
                              : QVariant(QMetaType(QMetaType::QString)));
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
    if (ujKeszlet)
        *ujKeszlet = keszlet;
    return true;
}

bool kezziKonyveles(const QString& cassatip, int szorzo, double osszeg, QString* hiba, QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    if (!penztarSor(d, cassatip, szorzo * osszeg, 0, false, hiba))
        return false;
    // A failed commit is reported as a write error, since the row counts only once committed.
    return t.commit() || irasHibaval(hiba, t.hiba());
}

} // namespace kz::rental
