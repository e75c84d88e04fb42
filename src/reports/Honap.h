#pragma once
// The month range dialog of the income chart: two "yyyymm" texts chosen
// from the months of the cash book, or typed.

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace kz::reports {

// Every month value of the cash book in ascending order (a blank entry
// first when hand-booked rows without a month exist).
QStringList cassaHonapok();

class Tfrm_Honap : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Honap(QWidget* parent = nullptr);

    QComboBox* cbTol = nullptr;
    QComboBox* cbIg = nullptr;
};

// True on OK; the two texts are then the boxes' texts.
bool HonapBeker(QString& tol, QString& ig, QWidget* owner = nullptr);

} // namespace kz::reports
