/*
 * Sums the `cassa` income rows by month and draws them as a bar chart. One query text and one
 * parameter map serve both the plain data call and the window, so the two select the same rows.
 * The chart builder works only from the list it is given and never touches the database.
 */
#include "reports/chBevKiad.h"

#include <QtCharts>

namespace kz::reports {

QString bevKiadLekerdezes()
{
    // A month without matching rows yields no row, so it gets no bar rather than a zero one. The
    // sort puts the months in order for the axis.
    return QStringLiteral("SELECT\n"
                          "idoszak,\n"
                          "SUM(osszeg) AS osszeg\n"
                          "FROM cassa\n"
                          "WHERE (cassatip IN ('B','T')) AND (idoszak BETWEEN :pido1 AND :pido2)\n"
                          "GROUP BY idoszak\n"
                          "ORDER BY 1;");
}

namespace {

// The keys must match the placeholders in the query, without the colon.
QVariantMap bevKiadParameterek(const QString& pido1, const QString& pido2)
{
    return {{QStringLiteral("pido1"), pido1}, {QStringLiteral("pido2"), pido2}};
}

} // namespace

bool bevKiadAdat(const QString& pido1, const QString& pido2, QList<DiagramErtek>* adat, QString* hiba)
{
    return diagramAdat(bevKiadLekerdezes(), bevKiadParameterek(pido1, pido2), adat, hiba);
}

QChart* bevKiadDiagram(const QList<DiagramErtek>& adat)
{
    // Created without a parent, so the caller has to take ownership.
    auto* chart = new QChart;
    auto* halmaz = new QBarSet(QString());
    halmaz->setColor(Qt::red);
    halmaz->setBorderColor(Qt::darkRed);
    // Labels and bar values are matched by position, so both are filled in the same loop.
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
    // With Qt's default of six significant digits, 1234567 would be written as 1.23457e+06.
    s->setLabelsPrecision(15);
    halmaz->setLabelColor(Qt::black);
    chart->addSeries(s);

    auto* x = new QBarCategoryAxis(chart);
    x->append(honapok);
    // Many months side by side leave no room for "yyyymm" written flat.
    if (honapok.size() > 6)
        x->setLabelsAngle(-90);
    // An axis can be attached only once both it and the series belong to the chart.
    chart->addAxis(x, Qt::AlignBottom);
    s->attachAxis(x);
    // A highest bar of 1000 gives a range up to 1120; with no positive value the top is 1, so the
    // axis keeps some height.
    auto* y = new QValueAxis(chart);
    // Room above the highest bar for its value.
    y->setRange(0, max > 0 ? max * 1.12 : 1);
    // Rounds the range just set to even tick values, so it has to follow `setRange`.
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
    diagramMutat<Tfrm_chBevKiad>(bevKiadLekerdezes(), bevKiadParameterek(pido1, pido2), owner);
}

} // namespace kz::reports
