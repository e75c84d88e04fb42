#pragma once
// Taking back, as a command the take-back dialog drives: every item the
// customer has out, whichever rental it came from. The working list
// (removals, surcharges) lives here until the accept, which writes it all
// in one transaction; a cancelled take-back writes nothing.

#include "data/Adatbazis.h"
#include "data/Kesedelem.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

namespace kz::rental {

struct VisszavetelTetel {
    int video = 0;
    int azon = 0;
    QString nev;
    QDate datVisszakell;
    QTime idoVisszakell;
    double ar = 0;     // the stored price of the rental
    double potdij = 0; // surcharges added in this take-back
    double fizetendo() const { return ar + potdij; }
};

// The take-back's list is marked late by the one rule of the data layer.
using data::kesik;

class VisszavetelMuvelet {
public:
    explicit VisszavetelMuvelet(int ugyfel, QSqlDatabase d = data::db());

    int ugyfel() const { return m_ugyfel; }
    // Reads the customer's items that are out, in `video` order.
    bool betolt(QString* hiba = nullptr);

    const QList<VisszavetelTetel>& tetelek() const { return m_tetelek; }
    // The customer keeps the item at `index`.
    void torol(int index);
    // Adds a surcharge (negative: a discount) to the item at `index`.
    void potdij(int index, double osszeg);

    double fizetendo() const;     // prices with surcharges
    double potdijOsszesen() const;

    // Puts the listed items back in the shop (rental fields emptied, price
    // with surcharges kept, moment of return recorded) and books the money:
    // the payable sum when rentals are paid at return, else (`elorefizet`)
    // the surcharges when they are not 0. One transaction; an empty list
    // writes nothing.
    bool elfogad(bool elorefizet, QString* hiba);

private:
    QSqlDatabase m_db;
    int m_ugyfel;
    QList<VisszavetelTetel> m_tetelek;
};

} // namespace kz::rental
