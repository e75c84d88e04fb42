#pragma once
// Renting out the register's current item, in the desk's order: the item is
// looked at, the customer is chosen and checked, the rental kind is chosen,
// and the first item's write opens the rental and takes its number. The
// choosers belong to the window; this class asks them in turn.

#include "data/Adatbazis.h"
#include "rental/KolcsonzesMuvelet.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace kz::rental {

class Kiadas {
public:
    struct Valasztok {
        // The customer's key; 0 or less when declined (or nobody was chosen).
        std::function<int()> ugyfel;
        // The rental kind's key, its hours into `ora`; 0 or less when declined.
        std::function<int(int* ora)> fiztip;
    };
    enum Eredmeny {
        Megszakitva, // a chooser was declined: nothing written, nothing to say
        Elutasitva,  // refused before anything was written, the reason in `hiba`
        NemIndult,   // the first item's write was refused, the reason in `hiba`
        Indult,      // the rental is open on its first item
    };

    // `lejartTilt`: the shop refuses renting to a member whose fee expired.
    Kiadas(int video, bool lejartTilt, QSqlDatabase d = data::db());
    ~Kiadas();
    Kiadas(const Kiadas&) = delete;
    Kiadas& operator=(const Kiadas&) = delete;

    Eredmeny futtat(const Valasztok& v, QString* hiba);

    // The open rental after Indult. It holds the claim on the rental's number
    // while this object lives, so keep it until the rental dialog has taken
    // the rental up.
    int ugyfel() const { return m_ugyfel; }
    int kolcsid() const { return m_kezdet ? m_kezdet->kolcsid() : 0; }
    int fiztip() const { return m_fiztip; }
    int ora() const { return m_ora; }

private:
    QSqlDatabase m_db;
    int m_video;
    bool m_lejartTilt;
    int m_ugyfel = 0;
    int m_fiztip = 0;
    int m_ora = 0;
    std::unique_ptr<KolcsonzesMuvelet> m_kezdet;
};

// The take-back's look at the item: true, with the customer it is out at,
// when the item is out. Otherwise false with the reason ("Ez a tétel még
// nincs kiadva", or the database's message); an item that no longer exists
// leaves `hiba` empty, nothing to tell.
bool visszaveheto(int video, int* ugyfel, QString* hiba, const QSqlDatabase& d = data::db());

} // namespace kz::rental
