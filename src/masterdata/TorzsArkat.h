#pragma once
// Price categories: list window and edit dialog of the `arkat` table.

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsArkatLeiras();

// Results as ShowTorzsTipus.
int ShowTorzsArkat(int kezdo, bool valaszt, QWidget* owner = nullptr);

} // namespace kz::masterdata
