#pragma once
// What the counter is told when copies were set aside for holds or set-aside
// holds expired, written once for every command that does either.

#include "rental/Foglalas.h"

#include <QList>
#include <QString>

class QWidget;

namespace kz::rental {

// The customer's phones as the message and the shelf slip show them
// ("telefon: …, mobil: …"; a missing one left out).
QString foglaloTelefon(const FelretettFoglalas& f);

// The text for the operator: each copy to put aside (code, title, customer,
// phones, deadline), then each expired hold and where its copy goes; empty
// when both lists are.
QString felreteszSzoveg(const QList<FelretettFoglalas>& felretett, const QList<LejartFoglalas>& lejart);

// Tells the operator in one box; when copies were set aside it asks whether
// to print their shelf slip, and prints it on yes. Nothing when both lists
// are empty.
void felreteszJelez(const QList<FelretettFoglalas>& felretett, const QList<LejartFoglalas>& lejart,
                    QWidget* owner = nullptr);

} // namespace kz::rental
