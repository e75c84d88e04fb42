#pragma once
// The user edit dialog: login name, password (twice) and the two rights of
// the user register's current row. The password boxes start empty; for an
// existing user empty means "unchanged". A password is stored only as its
// hash.

#include "data/Adatbazis.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QDataWidgetMapper;
class QLineEdit;
class QPushButton;

namespace kz::masterdata {

class TorzsModell;

// Without an administrator the users, the settings and the free SQL window
// could never be opened again once login is on.
inline const QString kUtolsoRendszergazda =
    QStringLiteral("Legalább egy rendszergazda jogú felhasználónak maradnia kell.");

// Whether `felhasznalo` is, as stored, the one user with the administrator
// right (into `utolso`). False with the database's message when it cannot
// be read. Run it inside the write's transaction, so the answer still holds
// when the write happens.
bool utolsoRendszergazda(const QString& felhasznalo, bool* utolso, QString* hiba,
                         const QSqlDatabase& d = data::db());

class Tfrm_FelhasznaloSzerkeszt : public QDialog {
    Q_OBJECT
public:
    Tfrm_FelhasznaloSzerkeszt(TorzsModell* Tbl, int sor, bool uj, QWidget* parent = nullptr);

    QLineEdit* DBEdit1; // login name
    QLineEdit* DBEdit2; // password
    QLineEdit* Edit1;   // password again
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QCheckBox* DBCheckBox1; // administrator
    QCheckBox* DBCheckBox2; // master-data editing

    void btnOKClick();

private:
    TorzsModell* m_tbl;
    int m_sor;
    bool m_uj;
    QDataWidgetMapper* m_mapper;
};

} // namespace kz::masterdata
