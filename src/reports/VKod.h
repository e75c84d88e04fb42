#pragma once
// The barcode label dialog: a range of item codes, printed or previewed as
// labels, with or without the code in digits.

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kz::reports {

class Tfrm_VKod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_VKod(QWidget* parent = nullptr);

    QCheckBox* CheckBox1;   // "A kód számmal is kiírva"
    QLineEdit* Edit1;       // from code
    QLineEdit* Edit2;       // to code
    QAction* aNyomtat;
    QAction* aNyomtatKep;
    QAction* aBezar;
    QPushButton* btnNyomtat;
    QPushButton* btnNyomtatKep;
    QPushButton* btnBezar;

    // Empties `vkod` and fills it with the range, in one transaction. False
    // (after the error message) when a bound is no whole number, and when
    // the operator declines a range of more than kCimkeKerdesFelett labels.
    bool vkodFeltolt();
    static constexpr qint64 kCimkeKerdesFelett = 5000;

private:
    void nyomtatas(bool nyomtat);
};

// Refills `vkod` with one row per code from `tol` to `ig` ("00000" format);
// nothing when `ig` < `tol`. One transaction.
bool vkodFeltolt(qint64 tol, qint64 ig, QString* hiba = nullptr);

void ShowVKod(QWidget* owner = nullptr);

} // namespace kz::reports
