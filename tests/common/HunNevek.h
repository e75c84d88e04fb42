#pragma once
// Names in the Hungarian name order, for every test that checks an engine's
// order of the name columns against the one order of the program.

#include <QStringList>

namespace kz::teszt {

// Names with digraphs (doubled ones too), accents, case, digits, signs, the
// empty name and a name written once with a precomposed and once with a
// combining accent, listed in the expected order: ICU's Hungarian collation
// at its default strength, ties broken by the UTF-8 bytes. A server column
// ordered with ICU's "hu-HU" collation (and NULLS FIRST, as SQLite sorts
// NULL) must give the same list.
QStringList hunNevek();

} // namespace kz::teszt
