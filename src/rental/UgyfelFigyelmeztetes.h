#pragma once
// What the operator should know about a customer at the counter: an expired
// membership, the items out now and those overdue, the copies set aside for
// the customer's holds. The rental dialog shows it above its list, and the
// shop may refuse renting to an expired member.

#include "data/Adatbazis.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kz::rental {

struct UgyfelFigyelmeztetes {
    bool tagsagLejart = false; // no fee paid, or paid until a day not later than today
    QDate tagsagVege;          // the paid-until day (invalid: never paid)
    int kint = 0;              // items out now
    int kesik = 0;             // of them overdue
    qint64 leghosszabbKesesMp = 0; // the longest lateness, seconds
    struct Felretett {
        int azon = 0;
        QString videoNev;
        QDate hatarido;
    };
    QList<Felretett> felretett; // copies kept for the customer's holds, oldest deadline first

    bool vanMit() const { return tagsagLejart || kint > 0 || !felretett.isEmpty(); }
    bool figyelmeztet() const { return tagsagLejart || kesik > 0; }
    // One line per condition, plain Hungarian; empty when there is nothing to say.
    QString szoveg() const;

    // Reads the customer at `most`; false with the reason when it cannot.
    static bool olvas(int ugyfel, const QDateTime& most, UgyfelFigyelmeztetes* f, QString* hiba,
                      const QSqlDatabase& d = data::db());
};

// The refusal of "Lejárt tagsággal nem kölcsönözhet": true when the customer
// may rent; otherwise false with the message for the operator (also when the
// customer cannot be read).
bool kolcsonozhet(int ugyfel, bool lejartTilt, const QDateTime& most, QString* uzenet,
                  const QSqlDatabase& d = data::db());

} // namespace kz::rental
