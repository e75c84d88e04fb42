#pragma once
// The shelf slip of copies set aside for holds: per copy the customer's
// name and phones, the code and title and the pick-up deadline, cut apart
// and put on the copies.

#include "rental/Foglalas.h"
#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QList>

class QWidget;

namespace kz::rental {

class TqrFoglalas {
public:
    explicit TqrFoglalas(const QList<FelretettFoglalas>& felretett);

    // The slips laid out on A5 pages, one block per copy.
    reports::Dokumentum dokumentum() const;

    reports::TablaAdat Qry;
    reports::Tulajdonos Tbl;

private:
    reports::Jelentes jelentes() const;
};

// Prints the slips on the default printer, without preview.
void PrintRptFoglalas(const QList<FelretettFoglalas>& felretett, QWidget* owner = nullptr);

} // namespace kz::rental
