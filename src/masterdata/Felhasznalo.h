#pragma once
// The user register: the operators of the `felhasznalo` table with their
// rights, kept through the common list window with its own edit dialog.

#include "masterdata/Torzs.h"

namespace kz::masterdata {

const TorzsLeiras& FelhasznaloLeiras();

class Tfrm_Felhasznalo : public Tfrm_Torzs {
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalo(QWidget* parent = nullptr);

    // "Töröl": as in every register, but the last administrator stays.
    void felhasznaloTorol();

protected:
    std::unique_ptr<QDialog> szerkeszto(int sor, bool uj) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Shows the register modally; the caller tests the administrator right.
void ShowFelhasznalo(QWidget* owner = nullptr);

} // namespace kz::masterdata
