#include "reports/chBevKiad.h"

#include "data/Adatbazis.h"
#include "shell/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtCharts>

namespace kz {

QString bevKiadLekerdezes()
{
    return QStringLiteral("SELECT\n"
                          "idoszak,\n"
                          "SUM(osszeg) AS osszeg\n"
                          "FROM cassa\n"
                          "WHERE (cassatip IN ('B','T')) AND (idoszak BETWEEN :pido1 AND :pido2)\n"
                          "GROUP BY idoszak\n"
                          "ORDER BY 1;");
}

bool bevKiadAdat(const QString& pido1, const QString& pido2, QList<DiagramErtek>* adat, QString* hiba)
{
    adat->clear();
    QSqlQuery q(data::db());
    q.setForwardOnly(true);
    if (!q.prepare(bevKiadLekerdezes())) {
        if (hiba)
            *hiba = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":pido1"), pido1);
    q.bindValue(QStringLiteral(":pido2"), pido2);
    if (!q.exec()) {
        if (hiba)
            *hiba = q.lastError().text();
        return false;
    }
    while (q.next())
        adat->append({q.value(0).toString(), q.value(1).toDouble()});
    return true;
}

QChart* bevKiadDiagram(const QList<DiagramErtek>& adat)
{
    auto* chart = new QChart;
    auto* halmaz = new QBarSet(QString());
    halmaz->setColor(Qt::red);
    halmaz->setBorderColor(Qt::darkRed);
    QStringList honapok;
    double max = 0;
    for (const DiagramErtek& e : adat) {
        *halmaz << e.ertek;
        honapok << e.felirat;
        max = qMax(max, e.ertek);
    }
    auto* s = new QBarSeries(chart);
    s->setObjectName(QStringLiteral("Series1"));
    s->append(halmaz);
    s->setLabelsVisible(true);
    s->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    s->setLabelsFormat(QStringLiteral("@value"));
    s->setLabelsPrecision(15);
    halmaz->setLabelColor(Qt::black);
    chart->addSeries(s);

    auto* x = new QBarCategoryAxis(chart);
    x->append(honapok);
    // Many months side by side leave no room for "yyyymm" written flat.
    if (honapok.size() > 6)
        x->setLabelsAngle(-90);
    chart->addAxis(x, Qt::AlignBottom);
    s->attachAxis(x);
    auto* y = new QValueAxis(chart);
    // Room above the highest bar for its value.
    y->setRange(0, max > 0 ? max * 1.12 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    s->attachAxis(y);

    chart->setTitle(QString());
    chart->legend()->setVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

Tfrm_chBevKiad::Tfrm_chBevKiad(const QList<DiagramErtek>& adat, QWidget* parent)
    : TDiagramAblak(QStringLiteral("Bevételek alakulása"), bevKiadDiagram(adat), parent)
{
    setObjectName(QStringLiteral("frm_chBevKiad"));
}

void ShowChBevKiad(const QString& pido1, const QString& pido2, QWidget* owner)
{
    QList<DiagramErtek> adat;
    QString hiba;
    if (!bevKiadAdat(pido1, pido2, &adat, &hiba)) {
        HibaUzenet(hiba, owner);
        return;
    }
    Tfrm_chBevKiad f(adat, owner);
    f.exec();
}

} // namespace kz
