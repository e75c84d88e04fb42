/*
 * Works out membership periods and records a fee payment. tagdijFizet turns the dialog's choice
 * into an expiry date through tagdijLejarat, stores it, and books the cash row on the same
 * connection before committing.
 */
#include "rental/Tagdij.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Szamlalo.h"
#include "rental/Penztar.h"
#include "seged/Ora.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

using namespace kz::seged;

int kovetkezoUgyfelAzon(QString* hiba, const QSqlDatabase& d)
{
    return int(data::kovetkezoSzam(QStringLiteral("ugyfel"), QStringLiteral("azon"), hiba, d));
}

int tagdijHonapok(int valasztas)
{
    switch (valasztas) {
    case 1:
        return 6;
    case 2:
        return 12;
    default:
        return 3;
    }
}

// From 30 November, choice 0 adds 3 months and gives the last day of February.
QDate tagdijLejarat(const QDate& ma, int valasztas)
{
    // QDate::addMonths clamps a missing day to the month's last day.
    return ma.addMonths(tagdijHonapok(valasztas));
}

// The new period counts from today, whatever expiry was stored before. An early return leaves the
// transaction uncommitted.
bool tagdijFizet(int ugyfel, int valasztas, double osszeg, QString* hiba, QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery q(d);
    q.prepare(QStringLiteral("UPDATE ugyfel SET dijfizetve = ? WHERE ugyfel = ?"));
    q.addBindValue(data::dbDate(tagdijLejarat(ora::ma(), valasztas)));
    q.addBindValue(ugyfel);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError()));
    // A key that matches no row is not an SQL error, so the count is checked before any money is
    // booked.
    if (q.numRowsAffected() != 1)
        return hibaval(hiba, QStringLiteral("Az ügyfél nem található."));
    if (!penztarSor(d, QStringLiteral("T"), osszeg, ugyfel, true, hiba))
        return false;
    return t.commit() || irasHibaval(hiba, t.hiba());
}

} // namespace kz::rental
