#pragma once
// The operator login without its dialog: a name and a password checked
// against the `felhasznalo` table, and a password stored for a user.

#include "data/Adatbazis.h"
#include "data/Beall.h"

#include <QSqlDatabase>
#include <QString>

namespace kz::masterdata {

struct BelepesEredmeny {
    bool ok = false; // name and password accepted
    bool rendszergazda = false;
    bool torzsszerkeszt = false;
    QString felhasznaloNev;
    // For the error box, empty when there is nothing to tell. A login can
    // succeed with a message: the clear-text password could not be rehashed.
    QString uzenet;

    // The operator's rights and name become the session's (the login's write).
    void alkalmaz() const;
};

// Tests a login name and password (both exact, case counts). A password an
// older database kept in clear text is accepted once as typed and replaced
// by its hash.
BelepesEredmeny belepes(const QString& felhasznalo, const QString& jelszo, const QSqlDatabase& d = data::db());

// Stores the hash of `jelszo` as the password of `felhasznalo`.
bool jelszoBeir(const QString& felhasznalo, const QString& jelszo, QString* hiba,
                const QSqlDatabase& d = data::db());

} // namespace kz::masterdata
