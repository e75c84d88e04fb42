#pragma once
// Rental and membership-fee income by month, as a bar chart.

#include "reports/chMegoszlas.h"

namespace kz::reports {

QString bevKiadLekerdezes();
// Months from `pido1` to `pido2` (text order, both ends included) with the
// sum of their rental ("B") and fee ("T") rows, in ascending month order.
bool bevKiadAdat(const QString& pido1, const QString& pido2, QList<DiagramErtek>* adat,
                 QString* hiba = nullptr);
// One red bar per month, its value above it; no legend.
QChart* bevKiadDiagram(const QList<DiagramErtek>& adat);

class Tfrm_chBevKiad : public TDiagramAblak {
    Q_OBJECT
public:
    Tfrm_chBevKiad(const QList<DiagramErtek>& adat, QWidget* parent = nullptr);
};

void ShowChBevKiad(const QString& pido1, const QString& pido2, QWidget* owner = nullptr);

} // namespace kz::reports
