#pragma once
// The rental history report ("Kiadott tételek"), by customer or by item.

#include "reports/Jelentes.h"

#include <QSqlQuery>

class QWidget;

namespace kz::rental {

// The history rows of a customer (`ugyfelre`) or of an item, in the order
// they were written, with the customer's and the item's names.
QSqlQuery tortenetLekerdezes(bool ugyfelre, int id, QString* hiba = nullptr);

class TqrTortenet {
public:
    TqrTortenet(bool ugyfelre, int id);
    bool nyit(QString* hiba);
    reports::Dokumentum dokumentum() const;
    reports::TablaAdat Qry;

private:
    bool m_ugyfelre;
    int m_id;
};

void PrintRptTortenet(bool nyomtat, bool ugyfelre, int id, QWidget* owner = nullptr);

} // namespace kz::rental
