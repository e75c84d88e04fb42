#pragma once
// Rentals of a period broken down by genre, as a pie chart. The unit also
// holds what both chart windows share: the window with "Nyomtat", "Mentés"
// and "Bezár", landscape printing and saving as a bitmap.

#include "seged/Seged.h"

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

class QChart;
class QChartView;
class QPushButton;

namespace kz::reports {

// One value of a chart: a slice or a bar.
struct DiagramErtek {
    QString felirat;
    double ertek = 0;
    bool operator==(const DiagramErtek& o) const { return felirat == o.felirat && ertek == o.ertek; }
};

// The chart window both charts use: the chart on the left, the buttons on
// the right.
class TDiagramAblak : public QDialog {
    Q_OBJECT
public:
    TDiagramAblak(const QString& cim, QChart* chart, QWidget* parent);

    QChartView* Chart1 = nullptr;
    QPushButton* btnNyomtat = nullptr;
    QPushButton* btnMentes = nullptr;
    QPushButton* btnBezar = nullptr;

    QChart* chart() const;
    // The chart drawn on a white background at `meret` pixels.
    QImage kep(const QSize& meret) const;

    // Prints the chart on one landscape A4 page.
    void btnNyomtatClick();
    // Saves the chart as a Windows bitmap.
    void btnMentesClick();
};

// The rows of a chart's query: a label and a value each, in the query's
// order; false and the database's message when it fails.
bool diagramAdat(const QString& sql, const QVariantMap& parameterek, QList<DiagramErtek>* adat,
                 QString* hiba = nullptr);
// Reads a chart's rows and shows them in an `Ablak` window, modally; a
// failing query is reported instead.
template <typename Ablak>
void diagramMutat(const QString& sql, const QVariantMap& parameterek, QWidget* owner)
{
    QList<DiagramErtek> adat;
    QString hiba;
    if (!diagramAdat(sql, parameterek, &adat, &hiba)) {
        seged::HibaUzenet(hiba, owner);
        return;
    }
    Ablak f(adat, owner);
    f.exec();
}

QString megoszlasLekerdezes();
// The query's rows for a period, both ends included, in the query's order;
// false and the database's message when it fails.
bool megoszlasAdat(const QDate& d1, const QDate& d2, QList<DiagramErtek>* adat, QString* hiba = nullptr);
// The pie chart of the rows: one slice each, labelled with the genre name.
QChart* megoszlasDiagram(const QList<DiagramErtek>& adat);

class Tfrm_chMegoszlas : public TDiagramAblak {
    Q_OBJECT
public:
    Tfrm_chMegoszlas(const QList<DiagramErtek>& adat, QWidget* parent = nullptr);
};

void ShowChMegoszlas(const QDate& d1, const QDate& d2, QWidget* owner = nullptr);

} // namespace kz::reports
