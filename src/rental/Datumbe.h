#pragma once
// The date prompt ("Dátum megadása").

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace kz::rental {

class Tfrm_Datumbe : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Datumbe(QWidget* parent = nullptr);
    QDateEdit* DateTimePicker1;
    QPushButton* btnOK;
    QPushButton* btnMegsem;
};

// Offers `datum`; on OK writes the picked date back and returns true.
bool DatumBeker(QDate& datum, QWidget* owner = nullptr);

} // namespace kz::rental
