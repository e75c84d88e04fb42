#pragma once
// The rental slip: who rented what until when at what expected price, the
// lender's data, the shop's note and a place for the customer's signature.

#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QString>

class QWidget;

namespace kz::rental {

class TqrKolcsonzes {
public:
    explicit TqrKolcsonzes(int kolcsid);

    // Reads the rental's items, the owner and the note; false with the reason.
    bool nyit(QString* hiba);
    // The slip laid out on A5 pages.
    reports::Dokumentum dokumentum() const;

    reports::TablaAdat Qry;
    reports::Tulajdonos Tbl;
    QString kolcsszoveg; // of the settings row (TblB)

private:
    reports::Jelentes jelentes() const;
    int m_kolcsid;
};

// Prints the slip of a rental on the default printer, without preview.
void PrintRptKolcsonzes(int kolcsid, QWidget* owner = nullptr);

} // namespace kz::rental
