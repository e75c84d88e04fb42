#pragma once
// The choice dialog, used for the membership fee period and for the kind
// of output of the item lists.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace kz::seged {

class Tfrm_TagdijFizet : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_TagdijFizet(QWidget* parent = nullptr);

    void addItem(const QString& szoveg);
    int itemIndex() const;
    void setItemIndex(int i);

    QGroupBox* RadioGroup1;
    QPushButton* btnOK;
    QPushButton* btnMegsem;

private:
    QButtonGroup* m_csoport;
};

// Membership fee: period 0 quarter, 1 half, 2 whole year, with its fee.
bool TagdijValaszt(int& idoszak, double& dij, QWidget* owner = nullptr);
// 0 print, 1 preview, 2 CSV export, -1 cancelled.
int NyomtatasTipusValaszt(QWidget* owner = nullptr);

} // namespace kz::seged
