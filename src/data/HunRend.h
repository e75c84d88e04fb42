#pragma once
// Hungarian text order and case folding, independent of any database engine.
// Names sort as a Hungarian reader expects: case is ignored, an accented
// vowel sorts with its plain vowel (á with a, é with e, í with i, ó with o,
// ú with u), while ö/ő come after o and ü/ű after u. Ties are broken by the
// accent, then by case, so the order is stable.

#include <QString>

namespace kz::data::hun {

// Compares two UTF-8 texts; <0, 0 or >0.
int compareUtf8(const char* a, int lenA, const char* b, int lenB);
int compare(const QString& a, const QString& b);

// True when `text` begins with `prefix`, letters compared as the order above
// sees them at first level (case and the accents that share a letter ignored).
bool startsWith(const QString& text, const QString& prefix);

// The least text in the order above that startsWith() `prefix`: every letter
// replaced by the least one it shares its first level with (lower case, no
// accent; ő and ű by ö and ü). A seek for it in a name-ordered index lands on
// the first text that begins with `prefix`, if there is one.
QString prefixLowerBound(const QString& prefix);
// A text above every text that startsWith() `prefix` and below every other
// text above them: with prefixLowerBound() it bounds the stretch of a
// name-ordered index that holds the texts beginning with `prefix`. Empty
// when there is no such bound (an empty prefix, or a last letter of the
// highest first level).
QString prefixUpperBound(const QString& prefix);

// SQL LIKE with % and _ (and an optional escape character), case ignored for
// every letter, accented ones included.
bool like(const QString& value, const QString& pattern, QChar escape = QChar());

} // namespace kz::data::hun
