#pragma once
// Item types: list window and edit dialog of the `tipus` table.

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsTipusLeiras();

// The list window; in select mode the key of the accepted row (0 when the
// list was empty), -1 when it was closed any other way. `kezdo` is the row
// to start on (-1: the first).
int ShowTorzsTipus(int kezdo, bool valaszt, QWidget* owner = nullptr);

} // namespace kz::masterdata
