#pragma once
// The operator login at start: a name and a password checked against the
// `felhasznalo` table, with a password change. A successful login fixes the
// operator's rights and name in the session (data::munkamenet()).

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kz::masterdata {

class Tfrm_Login : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Login(QWidget* parent = nullptr);

    QLineEdit* edtFelhasznalo;
    QLineEdit* edtJelszo;
    QPushButton* btnOK;
    QPushButton* btnUjJelszo;
    QPushButton* btnMegsem;

    // Tests the typed name and password (both exact, case counts); on
    // success sets the rights and the name in the session. A password an
    // older database kept in clear text is replaced by its hash here.
    bool BelepesEllenoriz();

    void btnOKClick();
    void btnUjJelszoClick();

private:
    QString m_felhasznalo; // the login name BelepesEllenoriz accepted last
};

// Shows the login dialog; true after a successful login, false when it was
// cancelled or closed. There is no limit on the tries.
bool ShowLogin(QWidget* owner = nullptr);

} // namespace kz::masterdata
