#pragma once
// What the maintenance commands share: how they report to whoever runs
// them, and the shop's database held for the tool alone.

#include "data/Kapcsolat.h"
#include "data/Schema.h"
#include "seged/Uzenet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace kz::maint {

// The tool's own connection, kept apart from the desk program's name.
inline const QString kKapcsolat = QStringLiteral("Kazetor_Upd");

// How a command tells its progress and its messages; the window shows them
// in its status line, progress bar and message boxes. Each does nothing
// unless set.
struct Visszajelzes {
    // The number of steps, told once the database is held.
    std::function<void(int)> lepesSzam = [](int) {};
    // The next step begins.
    std::function<void()> lepes = [] {};
    // What runs now, for the status line.
    std::function<void(const QString&)> allapot = [](const QString&) {};
    // A message for the user, told when it arises.
    std::function<void(seged::UzenetTipus, const QString&)> uzenet = [](seged::UzenetTipus, const QString&) {};
    // Asked between steps: false when the user stopped the command (it
    // ends after the last whole step).
    std::function<bool()> folytat = [] { return true; };
};

// The table's file name of the older installations, which the status line
// and the messages keep using.
QString tablaFajl(const data::Table& t);

// The problems an integrity check found, for a message box: one to a line
// (an engine may put many in one), the first few only, then how many more.
QString gondokSzovege(const QStringList& gondok);

// The shop's database on the tool's connection, for this tool alone until
// bezar() or the end of the object.
class KizarolagosAdatbazis {
public:
    KizarolagosAdatbazis() = default;
    ~KizarolagosAdatbazis();
    KizarolagosAdatbazis(const KizarolagosAdatbazis&) = delete;
    KizarolagosAdatbazis& operator=(const KizarolagosAdatbazis&) = delete;

    // Opens the database `k` names; false after telling `v` why it cannot be
    // had. `hasznalatban` words a database another program holds; the
    // database's place (Kapcsolat::leiras()) follows it.
    bool megnyit(const data::Kapcsolat& k, const QString& hasznalatban, const Visszajelzes& v);
    QSqlDatabase& db() { return m_db; }
    void bezar();

private:
    QSqlDatabase m_db;
};

} // namespace kz::maint
