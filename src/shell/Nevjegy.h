/*
 * Declares a dialog holding one label and one button, plus a function taking an optional owner
 * widget.
 */
#pragma once
// The about box.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kz::shell {

class Tfrm_Nevjegy : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Nevjegy(QWidget* parent = nullptr);
    QLabel* ProductName;
    QPushButton* btnOK;
};

void ShowNevjegy(QWidget* owner = nullptr);

} // namespace kz::shell
