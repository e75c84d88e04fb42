#pragma once
// Genres: list window and edit dialog of the `mufaj` table.

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsMufajLeiras();

// Results as ShowTorzsTipus.
int ShowTorzsMufaj(int kezdo, bool valaszt, QWidget* owner = nullptr);

} // namespace kz::masterdata
