#pragma once
// The daily cash report ("Napi cassa") over the cash book rows.

#include "reports/Jelentes.h"

#include <QDate>
#include <QSqlQuery>

class QWidget;

namespace kz::rental {

// The cash book rows with their type and customer names, in booking order;
// filtered to the day `nap` when `szurt`.
QSqlQuery cassaLekerdezes(bool szurt, const QDate& nap, QString* hiba = nullptr);

class TqrCassa {
public:
    TqrCassa(const QDate& nap, bool szurt);
    bool nyit(QString* hiba);
    reports::Dokumentum dokumentum() const;
    reports::TablaAdat Qry;

private:
    QDate m_nap;
    bool m_szurt;
};

// Exactly the rows the cash book window lists; printed on the default
// printer (nyomtat) or previewed.
void PrintRptCassa(const QDate& nap, bool szurt, bool nyomtat, QWidget* owner = nullptr);

} // namespace kz::rental
