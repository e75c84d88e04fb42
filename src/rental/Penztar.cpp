#include "rental/Penztar.h"

#include "data/Ertek.h"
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

double penzKeszlet(const QSqlDatabase& d)
{
    QSqlQuery q(d);
    if (q.exec(QStringLiteral("SELECT penzvan FROM cassa ORDER BY cassa DESC LIMIT 1")) && q.next())
        return q.value(0).isNull() ? 0.0 : q.value(0).toDouble();
    return 0.0;
}

bool penztarSor(QSqlDatabase d, const QString& cassatip, double osszeg, int ugyfel, bool idoszakkal,
                QString* hiba, double* ujKeszlet)
{
    const double keszlet = penzKeszlet(d) + osszeg;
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
        return hibaval(hiba, q.lastError().text());
    if (ujKeszlet)
        *ujKeszlet = keszlet;
    return true;
}

bool kezziKonyveles(const QString& cassatip, int szorzo, double osszeg, QString* hiba, QSqlDatabase d)
{
    data::Tranzakcio t(d);
    if (!t.ok())
        return hibaval(hiba, t.hiba());
    if (!penztarSor(d, cassatip, szorzo * osszeg, 0, false, hiba))
        return false;
    return t.commit() || hibaval(hiba, t.hiba());
}

} // namespace kz::rental
