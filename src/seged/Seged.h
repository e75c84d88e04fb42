#pragma once
// Helpers every window shares: the program folder, the message boxes, field
// value conversions, the forgiving text-to-number conversions, the texts
// values are shown as, and the one-line input dialog.

#include "data/Kapcsolat.h"
#include "seged/Uzenet.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

class QWidget;

namespace kz::seged {

// The program folder, without a trailing separator, computed once by the
// rule of seged/Helyek.h: the default data folder ("Data"), the archives,
// saved SQL and print files lie in it. For a portable copy it is the
// executable's folder; for an installed program $XDG_DATA_HOME/Kazetor.
QString ProgramMappa();
// The folder of "Kazetor.ini": the program folder, except for an installed
// program ($XDG_CONFIG_HOME/Kazetor).
QString IniMappa();
// Both folders at once (--mappa, tests); an empty text computes them again.
void setProgramMappa(const QString& mappa);

// Message boxes with the program's captions.
bool Kerdez(const QString& uzenet, const QString& cim, QWidget* owner = nullptr);
void HibaUzenet(const QString& uzenet, QWidget* owner = nullptr);
void FigyelmeztetUzenet(const QString& uzenet, QWidget* owner = nullptr);
void InfoUzenet(const QString& uzenet, QWidget* owner = nullptr);

// A value that should be a number and is not.
class KonverziosHiba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Field values: NULL gives empty text or 0; a value that is no number
// throws KonverziosHiba.
QString VarSzoveg(const QVariant& v);
int VarEgesz(const QVariant& v);
double VarValos(const QVariant& v);

// The n-th (from 1) field of a delimited line; no quoting.
QString Mezo(QChar elvalaszto, const QString& sor, int n);
QString SzokozTorol(const QString& s);
// Blanks and control characters off both ends, as the Windows Trim does.
QStringView Vag(QStringView s);
// Forgiving conversions: anything unreadable is 0.
double SzovegValos(const QString& s);
int SzovegEgesz(const QString& s);

// A number in its shortest form with the locale's decimal separator and no
// thousands separator (1500, 2750,5).
QString SzamSzoveg(double v);
// Money as "### ### ##0": whole units, groups of three separated by a blank.
QString PenzSzoveg(double v);

// An item or customer code as the lists show it ("00012").
QString kodSzoveg(int kod);
// A stored date as the desk's grids and printed lists show it ("2024.05.31"),
// empty for none.
QString datumSzoveg(const QVariant& datum);
// A stored time as hours and minutes ("09:05"), empty for none.
QString idoSzoveg(const QVariant& ido);
// A stored date or time in the locale's short form (the rental slip, the
// export), empty for none.
QString rovidDatum(const QVariant& datum);
QString rovidIdo(const QVariant& ido);

// One-line input dialog whose characters show as '*'. True and the new
// value on OK.
bool BeviteliAblak(const QString& cim, const QString& prompt, const QString& maszk, QString& ertek,
                   QWidget* owner = nullptr);

// Asks the operator for the password of the database server of `k`
// ("Adatbázis-kiszolgáló"; "Hibás jelszó." in front when `k` already had
// one) and puts it into `k`, for this run only. False when the operator
// gives up.
bool KiszolgaloJelszotKer(data::Kapcsolat& k, QWidget* owner = nullptr);
// Asks as KiszolgaloJelszotKer() does while the server of `k` wants a
// password `k` does not give (a short connection tries each). True at once
// for a database that needs none.
bool KiszolgaloJelszo(data::Kapcsolat& k, QWidget* owner = nullptr);

} // namespace kz::seged
