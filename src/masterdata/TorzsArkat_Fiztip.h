#pragma once
// The price matrix: one price per rental kind and price category
// (`fiztip_arkat`), listed by rental kind, then category.

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsArkat_FiztipLeiras();

void ShowTorzsArkat_Fiztip(QWidget* owner = nullptr);

} // namespace kz::masterdata
