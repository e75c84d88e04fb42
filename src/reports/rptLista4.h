#pragma once
// Every item, the most rented first within each type.

#include "reports/rptLista.h"

namespace kz::reports {

class TqrLista4 : public TqrLista {
public:
    TqrLista4();
};

void PrintRptLista4(QWidget* owner = nullptr);

} // namespace kz::reports
