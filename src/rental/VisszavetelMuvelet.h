#pragma once
// Taking back, as a command the take-back dialog drives: every item the
// customer has out, whichever rental it came from. The working list
// (removals, surcharges) lives here until the accept, which writes it all
// in one transaction; a cancelled take-back writes nothing.

#include "data/Adatbazis.h"
#include "data/Kesedelem.h"
#include "rental/Foglalas.h"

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
    double potdij = 0; // surcharges typed in this take-back
    int fiztip = 0;    // rental kind, its period in hours and the price category
    int ora = 0;
    int arkat = 0;

    // The late fee proposed for the item (javasol()): the periods begun
    // since the due moment times the period's price. It counts as a
    // surcharge until the operator removes it.
    enum class Javaslat { Nincs, Javasolt, NincsAr, Elvetve };
    Javaslat javaslat = Javaslat::Nincs;
    int idoszak = 0;       // periods begun, when the item is late past the grace
    double idoszakAr = 0;  // the price of one period
    double javasolt() const { return javaslat == Javaslat::Javasolt ? idoszak * idoszakAr : 0; }

    bool jelolt = false; // ticked as brought back (a code typed or scanned)

    double potdijOsszesen() const { return potdij + javasolt(); }
    double fizetendo() const { return ar + potdijOsszesen(); }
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

    // Proposes the late fee of every item late at `most` by more than
    // `turelemPerc` minutes (its rental kind's price for its price category,
    // once per period begun); an item whose pair has no price gets none and
    // is marked so. False with the reason when a price cannot be read: then
    // no item carries a proposal.
    bool javasol(const QDateTime& most, int turelemPerc, QString* hiba = nullptr);
    // Removes the proposal of the item at `index` (typed surcharges stay).
    void javaslatElvet(int index);

    // Ticks the item at `index` as brought back, or clears the tick.
    void jelol(int index, bool jelolt);
    // The item whose code a search box entry means (a label scan included),
    // ticked; its index, or -1 when no listed item has that code.
    int kodraJelol(const QString& beirt);
    bool vanJelolt() const;
    // What "Elfogad" takes back: the ticked items when any is ticked, else
    // every listed item; `maradKint` gets how many listed items stay out.
    QList<VisszavetelTetel> visszaveendo(int* maradKint = nullptr) const;

    double fizetendo() const;     // prices with surcharges of what is taken back
    double potdijOsszesen() const;

    // Puts the items to take back (visszaveendo()) back in the shop (rental fields emptied, price
    // with surcharges kept, moment of return recorded) and books the money:
    // the payable sum when rentals are paid at return, else (`elorefizet`)
    // the surcharges when they are not 0. The others stay out as they
    // were. One transaction; an empty list writes nothing.
    // In the same transaction, a copy taken back goes to the oldest waiting
    // hold it fits, kept for the shop's days (after the holds past their
    // deadline expired): felretett() tells what to put aside for whom.
    bool elfogad(bool elorefizet, QString* hiba);

    // The holds the last accept set aside copies for, and those it let expire.
    const QList<FelretettFoglalas>& felretett() const { return m_felretett; }
    const QList<LejartFoglalas>& lejart() const { return m_lejart; }

private:
    QSqlDatabase m_db;
    int m_ugyfel;
    QList<VisszavetelTetel> m_tetelek;
    QList<FelretettFoglalas> m_felretett;
    QList<LejartFoglalas> m_lejart;
};

} // namespace kz::rental
