#pragma once
// Rental kinds: list window and edit dialog of the `fiztip` table (the
// rental periods with their length in hours).

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsFizTipLeiras();

// Results as ShowTorzsTipus.
int ShowTorzsFizTip(int kezdo, bool valaszt, QWidget* owner = nullptr);
// The same; on acceptance also the row's name (empty when none) and hours (0
// when none). When the result is -1, `nev` and `ora` are left as they were.
int ShowTorzsFizTipOra(int kezdo, bool valaszt, QString& nev, int& ora, QWidget* owner = nullptr);

} // namespace kz::masterdata
