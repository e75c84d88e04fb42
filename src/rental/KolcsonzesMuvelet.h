#pragma once
// Renting out, as a command the rental dialog drives: the items of one
// rental (all carrying its rental number in `kolcsid`), their prices for the
// chosen rental kind, and the accept that turns them into items that are out.

#include "data/Adatbazis.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace kz::rental {

// The next rental number: the largest `kolcsid` plus 1 (1 when every
// `kolcsid` is empty). 0 with the database's message in `hiba` when it
// cannot be read.
int kovetkezoKolcsid(QString* hiba = nullptr, const QSqlDatabase& d = data::db());

// The price matrix entry for a rental kind and a price category into `ar`;
// `van` tells whether the pair has a row (a missing pair charges 0). False,
// with the database's message, when the matrix cannot be read.
bool tetelAr(int fiztip, int arkat, double* ar, bool* van, QString* hiba, const QSqlDatabase& d = data::db());

// The due moment: the wall-clock moment plus the hours.
QDateTime hatarido(const QDateTime& kiadva, int ora);

// An item can start a rental: not out, and in no other counter's open
// rental. False with the reason. Only a look before the choosers; kezd()
// decides under the write lock.
bool kiadhato(int video, QString* hiba, const QSqlDatabase& d = data::db());

struct KolcsonzesTetel {
    int video = 0;
    int azon = 0;
    QString nev;
    int arkat = 0;
    double ar = 0;     // what this rental will charge
    bool vanAr = false; // false: the price matrix has no row for the pair
};

// A rental that is open holds a claim on its number for as long as some
// KolcsonzesMuvelet of the program works on it (the start and the dialog
// hold the same one). The claim dies with the counter's connection, so
// the items of a counter that crashed are free again at once: whoever adds
// one takes it over, and the next rental begun anywhere clears what such a
// rental left on its first item.
class KolcsonzesMuvelet {
public:
    KolcsonzesMuvelet(int ugyfel, int kolcsid, int fiztip, int ora, QSqlDatabase d = data::db());
    ~KolcsonzesMuvelet();
    KolcsonzesMuvelet(const KolcsonzesMuvelet&) = delete;
    KolcsonzesMuvelet& operator=(const KolcsonzesMuvelet&) = delete;

    int ugyfel() const { return m_ugyfel; }
    int kolcsid() const { return m_kolcsid; }
    int fiztip() const { return m_fiztip; }
    int ora() const { return m_ora; }

    // The first item: gets the customer, the rental kind and the rental
    // number; a rental made with the number 0 takes the next free number
    // here, inside the write (kolcsid() tells it afterwards). An item that is
    // out, or in another counter's open rental, is refused.
    bool kezd(int video, QString* hiba);
    // Takes up a rental begun elsewhere in this program: the items carrying
    // its number (never 0, the number of the items in no rental). Refused
    // while another counter has it open.
    bool betolt(QString* hiba = nullptr);
    // Adds an item (once); an item that is out, or in another counter's open
    // rental, is refused.
    bool hozzaad(int video, QString* hiba);
    // Takes an item out of the rental: the rental's marks on it are cleared,
    // as long as they are still this rental's.
    bool torol(int video, QString* hiba);
    // Undoes what the open rental wrote, so nothing of it stays behind; one
    // transaction. False with the reason when it failed: then nothing changed.
    bool megszakit(QString* hiba = nullptr);

    QList<int> videok() const { return m_videok; }
    // The listed items in `video` order with this rental's prices. A failed
    // read puts the database's message into `hiba` (the items read so far
    // come back).
    QList<KolcsonzesTetel> tetelek(QString* hiba = nullptr) const;
    double fizetendo(QString* hiba = nullptr) const;

    // Stamps every item as out and writes the history rows, then books the
    // total when rentals are paid in advance (`elorefizet`); one
    // transaction. Refused, with nothing written, when an item went out or
    // left the rental meanwhile. A list the operator emptied changes no item
    // and books 0 when paid in advance; a list emptied because another
    // counter took its items is refused.
    bool elfogad(bool elorefizet, QString* hiba);
    bool elfogadva() const { return m_elfogadva; }

    // Called after each item an accept has written (tests interrupt it here).
    static std::function<void(int)>& elfogadHorog();

private:
    bool foglal(QString* hiba);
    bool ujSzam(QString* hiba);
    bool kezdIr(int video, QString* hiba);
    bool felvesz(int video, bool elso, QString* hiba);
    bool elhagyottakTorlese(QString* hiba);
    bool jeleketTorol(int video, bool* torolve, QString* hiba);

    QSqlDatabase m_db;
    int m_ugyfel;
    int m_kolcsid;
    int m_fiztip;
    int m_ora;
    int m_elso = 0;
    QList<int> m_videok;
    bool m_foglalt = false;  // this object holds the claim on m_kolcsid
    bool m_elvesztett = false; // an item left the rental through another counter
    bool m_elfogadva = false;
};

} // namespace kz::rental
