#pragma once
// The clock of the program: today and now. Tests fix it to a moment.

#include <QDateTime>

namespace kz::seged::ora {

QDateTime most();
QDate ma();
QTime ido();

// Fixes the clock at `pillanat` (an invalid value lets it run again).
void rogzit(const QDateTime& pillanat);

} // namespace kz::seged::ora
