#pragma once
// Items out at customers, and those overdue.

#include "reports/rptLista.h"

namespace kz::reports {

class TqrLista2 : public TqrLista {
public:
    // Overdue: due before today; otherwise every item out.
    explicit TqrLista2(bool lejart);
};

void PrintRptLista2(bool lejart, QWidget* owner = nullptr);

} // namespace kz::reports
