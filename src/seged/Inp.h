#pragma once
// The number prompt.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kz::seged {

class Tfrm_Inp : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Inp(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    double ertek = 0;

    void aElfogadExecute();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Asks for a number; true and the number on OK, false and `ertek` unchanged
// otherwise. Only digits, the comma, the minus sign and Backspace can be typed.
bool SzamBeker(const QString& cim, const QString& prompt, double& ertek, QWidget* owner = nullptr);

} // namespace kz::seged
