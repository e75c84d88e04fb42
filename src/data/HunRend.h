#pragma once
// Hungarian text order and case folding, independent of any database engine.
// The order is ICU's Hungarian collation at its default strength (tertiary):
// the digraphs cs, dz, dzs, gy, ly, ny, sz, ty, zs are letters of their own
// after their first letter (a doubled one such as ccs or ssz counts as the
// digraph twice), ö/ő come after o and ü/ű after u, an accented vowel sorts
// with its plain vowel, and accents then case break ties, lower case first.
// Texts ICU finds equal are ordered by their UTF-8 bytes, so two texts are
// equal only when they are the same text. A database server that sorts with
// ICU's Hungarian collation and breaks ties by bytes sees the same order.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct UCollator;

namespace kz::data::hun {

// Compares two UTF-8 texts; <0, 0 or >0. Safe from any thread.
int compareUtf8(const char* a, int lenA, const char* b, int lenB);
int compare(const QString& a, const QString& b);

// A collator of the order for one user at a time (an SQLite connection), and
// the comparison with it; null when ICU has no Hungarian collator, and then
// the texts compare by their bytes.
UCollator* newCollator();
void closeCollator(UCollator* collator);
int compareUtf8(UCollator* collator, const char* a, int lenA, const char* b, int lenB);

// Identifies the order: ICU's version of its Hungarian collator. A name
// index built under another value may be in another order.
uint32_t orderVersion();

// True when `text` begins with `prefix`, letter by letter, two letters being
// the same when the order sees them at first level as one (case and the
// accents that share a letter ignored; ö and ő are one letter, o another).
// A digraph is two letters here: "Csillag" begins with "c" and with "cs".
bool startsWith(const QString& text, const QString& prefix);

// A text at or below every text that startsWith() `prefix`, as close below
// the first of them as the order lets it be told; empty for an empty prefix.
// Texts that do not begin with `prefix` may lie between it and the first
// that does ("meccs" lies among the texts beginning with "mecs"), so a seek
// from it reads on until it finds one.
QString prefixLowerBound(const QString& prefix);
// A text above every text that startsWith() `prefix`: with prefixLowerBound()
// it bounds the stretch of a name-ordered index that holds the texts
// beginning with `prefix` (and maybe a few others). Empty when there is no
// bound it can be sure of.
QString prefixUpperBound(const QString& prefix);

// The stretches of a name-ordered index that together hold the texts that
// startsWith() `prefix`, in order and apart from each other. A digraph of
// the prefix may be spelled joined (sz, Sz, SZ: one letter) or not (sZ: an s
// and a z), and the two spellings sort far apart ("ŐsZi" among the "Ős"
// texts, below every "Ősz" one), so each way the prefix's digraphs can be
// spelled has a stretch of its own, as narrow as prefixLowerBound() and
// prefixUpperBound() make one (a few texts that do not begin with the
// prefix may lie in it). A prefix with too many digraphs to try every
// spelling, and the empty one, get one stretch: [prefixLowerBound(),
// prefixUpperBound()). An empty upper bound means none.
struct PrefixRange {
    QString lower;
    QString upper;
};
QList<PrefixRange> prefixRanges(const QString& prefix);

// The first `n` texts of several lists, each in the order and without
// repeats, merged into one list in the order; a text in several lists once.
QStringList mergeInOrder(const QList<QStringList>& lists, int n);

// SQL LIKE with % and _ (and an optional escape character), case ignored for
// every letter, accented ones included.
bool like(const QString& value, const QString& pattern, QChar escape = QChar());

} // namespace kz::data::hun
