#pragma once
// The EAN-8 rule of the item labels: seven data digits (the item code padded
// with zeros) and a check digit. The label printer writes it, and every code
// search that finds items reads it back from a barcode reader.

#include <QString>
#include <QtGlobal>

namespace kz::data {

// The EAN check digit of seven digits (weights 3 and 1 alternating from the
// rightmost), -1 when `het` is not exactly seven digits 0-9.
int ean8Ellenorzo(QStringView het);

// The item code an entry of a code search means. Exactly eight digits whose
// last is the check digit of the first seven are a label scan: the code is
// the first seven. Anything else is the code as typed, a whole number (0
// when it is not one).
qint64 beirtKod(const QString& szoveg);

} // namespace kz::data
