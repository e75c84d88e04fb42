#pragma once
// Overdue customers ("Késedelmes ügyfelek"): every customer with items past
// their due moment, with the phone, mobile and e-mail to call them on, the
// items, their due moments and how late they are; the latest first.

#include "reports/Jelentes.h"
#include "reports/Keret.h"

#include <QDateTime>
#include <QString>

class QStandardItemModel;
class QObject;
class QWidget;

namespace kz::reports {

class TqrKesedelmes {
public:
    TqrKesedelmes();

    QString riportCim;  // report title: page foot, preview, export file name
    QString azonosito;  // identifier in the page foot

    // Reads the overdue items at `most` (the data layer's late rule) and the
    // owner row. Rows come customer by customer, the customer whose longest
    // lateness is the largest first, and within a customer the latest item
    // first. False and the database's message when the query fails.
    bool megnyit(const QDateTime& most, QString* hiba);
    const TablaAdat& Qry() const { return m_adat; }
    QDateTime most() const { return m_most; }

    Jelentes jelentes() const;
    Dokumentum tordel() const { return jelentes().tordel(m_adat); }
    // The rows for the export: numbers, dates and times typed as such, the
    // field names in MezoNevSzerep, the captions as headers.
    QStandardItemModel* modell(QObject* parent) const;

    // Opens the list at the program's clock, asks the kind of output and
    // produces it.
    void futtat(QWidget* owner);

private:
    TablaAdat m_adat;
    Tulajdonos m_tulaj;
    QDateTime m_most;
};

void PrintRptKesedelmes(QWidget* owner = nullptr);

} // namespace kz::reports
