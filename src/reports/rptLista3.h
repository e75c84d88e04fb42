#pragma once
// Items in the shop.

#include "reports/rptLista.h"

namespace kz::reports {

class TqrLista3 : public TqrLista {
public:
    TqrLista3();
};

void PrintRptLista3(QWidget* owner = nullptr);

} // namespace kz::reports
