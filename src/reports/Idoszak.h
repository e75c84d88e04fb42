#pragma once
// The period dialog of the rentals-by-genre chart: a start and an end day.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QHBoxLayout;

namespace kz::reports {

// The default start of the period: the same day three calendar months
// earlier, clipped to the length of that month (31 May gives the last day
// of February).
QDate haromHonappalKorabban(const QDate& nap);

// The "OK" and "Mégsem" buttons of the period dialogs, side by side; they
// close the dialog.
QHBoxLayout* idoszakGombok(QDialog* d);

class Tfrm_Idoszak : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Idoszak(QWidget* parent = nullptr);

    QDateEdit* eAlso = nullptr;
    QDateEdit* eFelso = nullptr;
};

// True on OK; the two dates are then the pickers' dates (else unchanged).
bool IdoszakBeker(QDate& also, QDate& felso, QWidget* owner = nullptr);

} // namespace kz::reports
