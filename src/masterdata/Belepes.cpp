/*
 * Turns a name and a password into a result object, and that object into the session's rights.
 * belepes reads the user's row, compares the typed password with what is stored there, and copies
 * the rights only after a match. A clear-text match also goes through jelszoBeir, on the same
 * connection. The session itself changes only when the caller calls alkalmaz on the result.
 */
#include "masterdata/Belepes.h"

#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Jelszo.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::masterdata {

// Does not look at ok: a refused login would put an operator without rights or name into the
// session, so call it only after a successful check.
void BelepesEredmeny::alkalmaz() const
{
    data::Munkamenet m;
    m.torzsszerkeszt = torzsszerkeszt;
    m.rendszergazda = rendszergazda;
    m.felhasznalo_nev = felhasznaloNev;
    data::munkamenetBeallit(m);
}

bool jelszoBeir(const QString& felhasznalo, const QString& jelszo, QString* hiba, const QSqlDatabase& d)
{
    const QString h = data::jelszo::hash(jelszo);
    // An empty hash is the sign of failure; leaving here keeps the stored password as it was.
    if (h.isEmpty()) {
        *hiba = QStringLiteral("A jelszó titkosítása nem sikerült.");
        return false;
    }
    QSqlQuery q(d);
    q.prepare(QStringLiteral("UPDATE felhasznalo SET jelszo = ? WHERE felhasznalo = ?"));
    q.addBindValue(h);
    q.addBindValue(felhasznalo);
    if (!q.exec()) {
        *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    return true;
}

BelepesEredmeny belepes(const QString& felhasznalo, const QString& jelszo, const QSqlDatabase& d)
{
    BelepesEredmeny e;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT jelszo, rendszergazda, torzsszerkeszt, felhasznalo_nev FROM felhasznalo "
                             "WHERE felhasznalo = ?"));
    q.addBindValue(felhasznalo);
    if (!q.exec()) {
        e.uzenet = QStringLiteral("Hiba: ") + data::hibaSzoveg(q.lastError());
        return e;
    }
    bool tisztaSzoveg = false;
    // With no such user ok stays false, and the message below is the same as for a wrong password.
    if (q.next()) {
        const QString tarolt = seged::VarSzoveg(q.value(0));
        if (data::jelszo::isHash(tarolt)) {
            e.ok = data::jelszo::verify(tarolt, jelszo);
        } else {
            // An older database keeps the password as typed: accepted once
            // when it matches exactly, then stored as a hash.
            e.ok = tarolt == jelszo;
            tisztaSzoveg = e.ok;
        }
    }
    if (!e.ok) {
        e.uzenet = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");
        return e;
    }
    // The numbers follow the SELECT list: 0 is jelszo, 1 rendszergazda, 2 torzsszerkeszt, 3
    // felhasznalo_nev. A change there must be followed here.
    e.rendszergazda = data::igen(q.value(1));
    e.torzsszerkeszt = data::igen(q.value(2));
    e.felhasznaloNev = seged::VarSzoveg(q.value(3));
    // The update below must not wait for this read to end.
    q.finish();
    QString hiba;
    // A failed rewrite leaves ok true and the clear text in place, so the next login tries again.
    if (tisztaSzoveg && !jelszoBeir(felhasznalo, jelszo, &hiba, d))
        e.uzenet = QStringLiteral("Hiba: ") + hiba;
    return e;
}

} // namespace kz::masterdata
