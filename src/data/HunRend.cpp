#include "data/HunRend.h"

#include <QList>
#include <QtEndian>

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kz::data::hun {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The Hungarian collator every user clones; opened once and only read.
const UCollator* base()
{
    static UCollator* const c = [] {
        UErrorCode st = U_ZERO_ERROR;
        UCollator* out = ucol_open("hu", &st);
        if (U_FAILURE(st)) {
            ucol_close(out);
            return static_cast<UCollator*>(nullptr);
        }
        return out;
    }();
    return c;
}

UCollator* cloneBase(UCollationStrength strength)
{
    if (!base())
        return nullptr;
    UErrorCode st = U_ZERO_ERROR;
    UCollator* c = ucol_clone(base(), &st);
    if (U_FAILURE(st)) {
        ucol_close(c);
        return nullptr;
    }
    ucol_setStrength(c, strength);
    return c;
}

// This thread's collators: the full order, and one that sees only letters
// (first level).
UCollator* own()
{
    thread_local const Collator c(cloneBase(UCOL_DEFAULT_STRENGTH));
    return c.get();
}

UCollator* firstLevel()
{
    thread_local const Collator c(cloneBase(UCOL_PRIMARY));
    return c.get();
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int byteOrder(const char* a, int lenA, const char* b, int lenB)
{
    const int m = std::memcmp(a, b, size_t(std::min(lenA, lenB)));
    return m ? sign(m) : sign(lenA - lenB);
}

// Code point order, which is the UTF-8 byte order.
int codePointOrder(const QString& a, const QString& b)
{
    const QList<uint> ua = a.toUcs4(), ub = b.toUcs4();
    const auto m = std::mismatch(ua.cbegin(), ua.cend(), ub.cbegin(), ub.cend());
    if (m.first != ua.cend() && m.second != ub.cend())
        return *m.first < *m.second ? -1 : 1;
    return sign(int(ua.size() - ub.size()));
}

int collate(const UCollator* c, const QString& a, const QString& b)
{
    if (!c)
        return 0;
    return sign(ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())));
}

QString ucs4(char32_t cp) { return QString::fromUcs4(&cp, 1); }

// The letter of a character: its first-level sort key, the same for every
// character the order sees at first level as one, empty for a character it
// skips there (a combining accent, a control character).
QByteArray letterKey(const UCollator* primary, const QString& s)
{
    uint8_t buf[64];
    const auto* p = reinterpret_cast<const UChar*>(s.utf16());
    int32_t n = ucol_getSortKey(primary, p, int32_t(s.size()), buf, sizeof buf);
    if (n <= int32_t(sizeof buf))
        return QByteArray(reinterpret_cast<const char*>(buf), n);
    QByteArray big(n, Qt::Uninitialized);
    ucol_getSortKey(primary, p, int32_t(s.size()), reinterpret_cast<uint8_t*>(big.data()), n);
    return big;
}

bool sameLetter(char32_t a, char32_t b)
{
    if (a == b)
        return true;
    const UCollator* c = firstLevel();
    return c && collate(c, ucs4(a), ucs4(b)) == 0;
}

// What the order's contractions (several characters sorting as one: cs,
// ccs, dzs, and the canonical equivalents of precomposed letters) mean for
// a prefix. Built once from the collator's own list.
struct Contractions {
    // Letters that can stand next to each other inside a contraction; only
    // across such a pair can the characters of a text merge.
    std::set<std::pair<QByteArray, QByteArray>> pairs;
    // Contractions by the letter of their first character.
    std::map<QByteArray, std::vector<QString>> byFirst;
    // Letters some contraction beginning with them sorts below (none in the
    // Latin script): after one of them a longer text may sort lower.
    std::set<QByteArray> lowering;
    // Characters in the full order, from which the bound above a letter is
    // taken; the last is U+FFFF, above every letter.
    std::vector<QString> ladder;
    // The least character, and the least upper case one, of each letter
    // among those.
    std::map<QByteArray, char32_t> least, leastUpper;
};

// The texts the order's contractions are made of, and the ranges of
// single characters the collator lists beside them.
struct ContractionSet {
    std::vector<QString> texts;
    std::vector<std::pair<UChar32, UChar32>> ranges;
};

const ContractionSet& contractionSet()
{
    static const ContractionSet k = [] {
        ContractionSet out;
        if (!base())
            return out;
        UErrorCode st = U_ZERO_ERROR;
        USet* set = uset_openEmpty();
        ucol_getContractionsAndExpansions(base(), set, nullptr, true, &st);
        const int32_t items = U_SUCCESS(st) ? uset_getItemCount(set) : 0;
        std::vector<UChar> buf(64);
        for (int32_t i = 0; i < items; ++i) {
            UChar32 from, to;
            st = U_ZERO_ERROR;
            int32_t len = uset_getItem(set, i, &from, &to, buf.data(), int32_t(buf.size()), &st);
            if (st == U_BUFFER_OVERFLOW_ERROR) {
                buf.resize(size_t(len) + 1);
                st = U_ZERO_ERROR;
                len = uset_getItem(set, i, &from, &to, buf.data(), int32_t(buf.size()), &st);
            }
            if (U_FAILURE(st))
                continue;
            if (len == 0)
                out.ranges.emplace_back(from, to);
            else
                out.texts.push_back(QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()), len));
        }
        uset_close(set);
        return out;
    }();
    return k;
}

const Contractions& contractions()
{
    static const Contractions k = [] {
        Contractions out;
        const Collator primary(cloneBase(UCOL_PRIMARY));
        const Collator full(cloneBase(UCOL_DEFAULT_STRENGTH));
        if (!primary || !full)
            return out;
        for (const QString& s : contractionSet().texts) {
            const QList<uint> cps = s.toUcs4();
            if (cps.size() < 2)
                continue;
            for (qsizetype j = 1; j < cps.size(); ++j)
                out.pairs.emplace(letterKey(primary.get(), ucs4(cps[j - 1])), letterKey(primary.get(), ucs4(cps[j])));
            const QString first = ucs4(cps[0]);
            const QByteArray firstKey = letterKey(primary.get(), first);
            out.byFirst[firstKey].push_back(s);
            if (collate(primary.get(), s, first) < 0)
                out.lowering.insert(firstKey);
        }
        // Latin, Greek and Cyrillic letters, digits and signs.
        for (char32_t cp = 0x20; cp < 0x530; ++cp)
            if (QChar::category(cp) != QChar::Other_NotAssigned && cp != 0x7F && (cp < 0x80 || cp >= 0xA0))
                out.ladder.push_back(ucs4(cp));
        std::stable_sort(out.ladder.begin(), out.ladder.end(),
                         [&](const QString& a, const QString& b) { return collate(full.get(), a, b) < 0; });
        for (const QString& ch : out.ladder) {
            const char32_t cp = ch.toUcs4().first();
            const QByteArray key = letterKey(primary.get(), ch);
            out.least.emplace(key, cp);
            if (QChar::toLower(cp) != cp)
                out.leastUpper.emplace(key, cp);
        }
        out.ladder.push_back(ucs4(0xFFFF));
        return out;
    }();
    return k;
}

// The least character the order sees as `cp` at first level, among its
// lower and upper case, accented and plain forms, and the least upper case
// one (where case decides whether characters merge: cs does, cS does not).
struct Forms {
    char32_t lower;
    char32_t upper;
};

Forms forms(const UCollator* full, char32_t cp, const QByteArray& key)
{
    std::vector<char32_t> cand{cp, QChar::toLower(cp), QChar::toUpper(cp)};
    const Contractions& k = contractions();
    if (const auto it = k.least.find(key); it != k.least.end())
        cand.push_back(it->second);
    if (const auto it = k.leastUpper.find(key); it != k.leastUpper.end())
        cand.push_back(it->second);
    for (auto mode : {QString::NormalizationForm_D, QString::NormalizationForm_KD}) {
        const QList<uint> d = ucs4(cp).normalized(mode).toUcs4();
        if (!d.isEmpty()) {
            cand.push_back(d.first());
            cand.push_back(QChar::toLower(d.first()));
            cand.push_back(QChar::toUpper(d.first()));
        }
    }
    auto least = [&](bool upper) {
        char32_t best = cp;
        bool found = false;
        for (char32_t c : cand) {
            if (!sameLetter(c, cp) || (upper && QChar::toLower(c) == c && QChar::toUpper(c) != c))
                continue;
            if (!found || collate(full, ucs4(c), ucs4(best)) < 0 || (collate(full, ucs4(c), ucs4(best)) == 0 && c < best))
                best = c;
            found = true;
        }
        return best;
    };
    return {least(false), least(true)};
}

// Per character of a prefix: its letter and its forms, whether it may
// merge with the character before it, and whether the order skips it at
// first level (a combining accent, a control character).
struct Letter {
    char32_t cp;
    Forms f;
    QByteArray key;
    bool joinsPrevious;
    bool skipped;
};

std::vector<uint32_t> weights(const QString& s);

std::vector<Letter> letters(const QString& prefix)
{
    std::vector<Letter> out;
    const UCollator* full = own();
    const UCollator* primary = firstLevel();
    if (!full || !primary)
        return out;
    const Contractions& k = contractions();
    for (uint cp : prefix.toUcs4()) {
        const QByteArray key = letterKey(primary, ucs4(cp));
        Letter l{cp, forms(full, cp, key), key, false, weights(ucs4(cp)).empty()};
        if (!out.empty())
            l.joinsPrevious = k.pairs.count({out.back().key, l.key}) > 0;
        out.push_back(std::move(l));
    }
    return out;
}

constexpr int kMostJoined = 8; // 256 spellings to try at most

// The spelling of letters [0, n) in their least forms, lower or upper case
// where characters may merge, that sorts lowest (or highest): the order of
// a spelling depends on which of its characters merge.
QString extreme(const std::vector<Letter>& ls, size_t n, bool highest, bool* sure)
{
    std::vector<size_t> joined;
    for (size_t i = 0; i < n; ++i)
        if ((ls[i].joinsPrevious || (i + 1 < n && ls[i + 1].joinsPrevious)) && ls[i].f.lower != ls[i].f.upper)
            joined.push_back(i);
    *sure = joined.size() <= size_t(kMostJoined);
    if (!*sure)
        return {};
    const UCollator* full = own();
    QString best;
    for (uint32_t mask = 0; mask < (1u << joined.size()); ++mask) {
        std::vector<char32_t> cps(n);
        for (size_t i = 0; i < n; ++i)
            cps[i] = ls[i].f.lower;
        for (size_t j = 0; j < joined.size(); ++j)
            if (mask & (1u << j))
                cps[joined[j]] = ls[joined[j]].f.upper;
        const QString s = QString::fromUcs4(cps.data(), qsizetype(n));
        if (mask == 0) {
            best = s;
            continue;
        }
        int c = collate(full, s, best);
        if (c == 0)
            c = codePointOrder(s, best);
        if (highest ? c > 0 : c < 0)
            best = s;
    }
    return best;
}

// The first-level weights of a text, in order.
std::vector<uint32_t> weights(const QString& s)
{
    std::vector<uint32_t> out;
    UErrorCode st = U_ZERO_ERROR;
    UCollationElements* it = ucol_openElements(own(), reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()), &st);
    if (U_FAILURE(st))
        return out;
    for (int32_t ce; st = U_ZERO_ERROR, (ce = ucol_next(it, &st)) != UCOL_NULLORDER && U_SUCCESS(st);)
        if (const uint32_t p = uint32_t(ucol_primaryOrder(ce)))
            out.push_back(p);
    ucol_closeElements(it);
    return out;
}

// True when no characters of `s` merge: its weights are those of its
// characters one by one.
bool unmerged(const QString& s)
{
    std::vector<uint32_t> each;
    for (uint cp : s.toUcs4()) {
        const std::vector<uint32_t> w = weights(ucs4(cp));
        each.insert(each.end(), w.begin(), w.end());
    }
    return weights(s) == each;
}

// Where the last stretch of characters that may merge begins; characters
// the order skips belong to the stretch before them.
size_t lastStretch(const std::vector<Letter>& ls)
{
    size_t k = ls.size() - 1;
    while (k > 0 && (ls[k].joinsPrevious || ls[k].skipped))
        --k;
    return k;
}

// The first-level weights of an ASCII character that sorts as a letter of
// its own and takes part in no contraction (not c, s, z, …): one or two
// (a digit has two), packed in order; none for the rest.
struct PlainWeight {
    uint32_t packed = 0;
    int count = 0;
};

const std::array<PlainWeight, 128>& plainWeights()
{
    static const std::array<PlainWeight, 128> w = [] {
        std::array<PlainWeight, 128> out{};
        if (!base())
            return out;
        std::set<char32_t> merging;
        const ContractionSet& all = contractionSet();
        for (const auto& [from, to] : all.ranges)
            for (UChar32 c = from; c <= to && c < 128; ++c)
                merging.insert(char32_t(c));
        for (const QString& text : all.texts) {
            // The collator's own marks (noncharacters such as U+FDD1) head
            // contractions no text of a shop holds.
            const QList<uint> cps = text.toUcs4();
            if (std::any_of(cps.cbegin(), cps.cend(), [](uint cp) { return cp >= 0xFDD0 && cp <= 0xFDEF; }))
                continue;
            merging.insert(cps.cbegin(), cps.cend());
        }
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            const std::vector<uint32_t> ws = weights(ucs4(c));
            if (ws.empty() || ws.size() > 2 || merging.count(c) || merging.count(char32_t(QChar::toLower(c)))
                || merging.count(char32_t(QChar::toUpper(c))))
                continue;
            // First-level orders are 16 bits wide.
            out[c].count = int(ws.size());
            for (uint32_t x : ws)
                out[c].packed = out[c].packed << 16 | (x & 0xFFFF);
        }
        return out;
    }();
    return w;
}

// True when the character after the plain one at `at` keeps to itself: no
// combining accent, nothing canonical composition joins to it.
bool composesWithNothing(const char* s, int len, int at)
{
    UChar32 next;
    int32_t i = at + 1;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s), i, len, next);
    UErrorCode st = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&st);
    return next >= 0 && U_SUCCESS(st) && unorm2_getCombiningClass(nfc, next) == 0
        && unorm2_composePair(nfc, UChar32(uint8_t(s[at])), next) < 0;
}

// The order of two texts decided where their bytes first differ, when that
// can be told without the collator: the texts agree up to a character that
// merges with nothing, and there one has a plain letter, digit or sign of
// another first-level weight than the other's (or has ended). Whatever
// follows cannot undo a first-level difference. 0 when it cannot be told.
int plainOrder(const char* a, int lenA, const char* b, int lenB)
{
    const int n = std::min(lenA, lenB);
    int i = 0;
    // Eight bytes at a time; names share long beginnings.
    for (; i + 8 <= n; i += 8) {
        const uint64_t d = qFromLittleEndian<uint64_t>(a + i) ^ qFromLittleEndian<uint64_t>(b + i);
        if (d) {
            i += qCountTrailingZeroBits(d) / 8;
            break;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    const auto byte = [](const char* s, int len, int at) { return at < len ? uint8_t(s[at]) : uint8_t(0); };
    const std::array<PlainWeight, 128>& w = plainWeights();
    if (i > 0) {
        const uint8_t prev = uint8_t(a[i - 1]);
        if (prev >= 0x80 || !w[prev].count)
            return 0;
    }
    // What follows the differing character must not merge into it: a
    // combining accent would make another letter of it (o and ̈ are ö).
    const auto standsAlone = [i](const char* s, int len) {
        return i + 1 >= len || uint8_t(s[i + 1]) < 0x80 || composesWithNothing(s, len, i);
    };
    // An ended text has the lower weights: its letters are a first part of
    // the other's.
    static constexpr PlainWeight ended{0, 2};
    const uint8_t ca = byte(a, lenA, i), cb = byte(b, lenB, i);
    const PlainWeight wa = i < lenA ? (ca < 0x80 ? w[ca] : PlainWeight{}) : ended;
    const PlainWeight wb = i < lenB ? (cb < 0x80 ? w[cb] : PlainWeight{}) : ended;
    if (!wa.count || !wb.count || (i < lenA && !standsAlone(a, lenA)) || (i < lenB && !standsAlone(b, lenB)))
        return 0;
    // Weights of unlike count compare by their first; where that is the
    // same, the next character would have its say.
    uint32_t pa = wa.packed, pb = wb.packed;
    if (wa.count != wb.count) {
        pa = wa.count == 2 ? pa >> 16 : pa;
        pb = wb.count == 2 ? pb >> 16 : pb;
    }
    return pa == pb ? 0 : pa < pb ? -1 : 1;
}

// Full order with the code points breaking ties, as compare() has it.
int order(const UCollator* full, const QString& a, const QString& b)
{
    const int c = collate(full, a, b);
    return c ? c : codePointOrder(a, b);
}

// The least character above every text that begins with letter `k` of the
// prefix, that letter's contractions included: a text beginning with the
// letters before it, then this character, lies above every text that
// begins with the letters before it and then letter `k`. Empty when there
// is none.
QString aboveLetter(const std::vector<Letter>& ls, size_t k)
{
    const Contractions& c = contractions();
    const UCollator* primary = firstLevel();
    if (!primary || c.ladder.empty() || ls[k].skipped)
        return {};
    std::vector<QString> tops{ucs4(ls[k].cp)};
    if (const auto it = c.byFirst.find(ls[k].key); it != c.byFirst.end())
        tops.insert(tops.end(), it->second.begin(), it->second.end());
    const QString max = ucs4(0xFFFF);
    auto above = [&](const QString& x) {
        return std::all_of(tops.cbegin(), tops.cend(), [&](const QString& t) { return collate(primary, t + max, x) < 0; });
    };
    const auto it = std::partition_point(c.ladder.cbegin(), c.ladder.cend(), [&](const QString& x) { return !above(x); });
    return it == c.ladder.cend() ? QString() : *it;
}

// Ignored by the order at every level, yet no contraction spans it: in a
// bound it spells two letters that would merge as two letters, lowest.
constexpr char32_t kNoJoin = 0x034F;
constexpr int kMostChoices = 10; // 1024 spellings of the letters before the last stretch
constexpr int kMostRanges = 8;

} // namespace

UCollator* newCollator()
{
    return cloneBase(UCOL_DEFAULT_STRENGTH);
}

void closeCollator(UCollator* collator)
{
    ucol_close(collator);
}

int compareUtf8(UCollator* collator, const char* a, int lenA, const char* b, int lenB)
{
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0;
    if (collator) {
        if (const int c = plainOrder(a, lenA, b, lenB))
            return c;
        UErrorCode st = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator, a, lenA, b, lenB, &st);
        if (U_SUCCESS(st) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    return byteOrder(a, lenA, b, lenB);
}

int compareUtf8(const char* a, int lenA, const char* b, int lenB)
{
    return compareUtf8(own(), a, lenA, b, lenB);
}

int compare(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    const int c = collate(own(), a, b);
    return c ? c : codePointOrder(a, b);
}

uint32_t orderVersion()
{
    if (!base())
        return 0;
    UVersionInfo v;
    ucol_getVersion(base(), v);
    return uint32_t(v[0]) << 24 | uint32_t(v[1]) << 16 | uint32_t(v[2]) << 8 | uint32_t(v[3]);
}

bool startsWith(const QString& text, const QString& prefix)
{
    const QList<uint> t = text.left(prefix.size() * 2).toUcs4();
    const QList<uint> p = prefix.toUcs4();
    if (t.size() < p.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i)
        if (!sameLetter(p[i], t[i]))
            return false;
    return true;
}

QString prefixLowerBound(const QString& prefix)
{
    std::vector<Letter> ls = letters(prefix);
    // A character the order skips matches any other it skips, which may sort
    // lower by its bytes alone: the bound ends before it.
    ls.erase(std::find_if(ls.begin(), ls.end(), [](const Letter& l) { return l.skipped; }), ls.end());
    if (ls.empty())
        return {};
    // A text beginning with the prefix sorts at least like the prefix's
    // letters one by one: merging characters into one letter (cs, ccs) only
    // raises a Latin text, and so does a longer text. The bound is the
    // lowest spelling of the prefix, or of as much of it as can be spelled
    // so that nothing merges (sz, Sz, SZ and SZs all merge; sZ does not).
    // After a letter whose contractions sort below it, the bound stops
    // before that letter's stretch.
    const size_t k = lastStretch(ls);
    size_t n = ls.size();
    for (size_t i = k; i < ls.size(); ++i)
        if (contractions().lowering.count(ls[i].key))
            n = k;
    for (; n > 0; --n) {
        bool sure = false;
        const QString out = extreme(ls, n, false, &sure);
        if (sure && unmerged(out))
            return out;
    }
    return {};
}

QString prefixUpperBound(const QString& prefix)
{
    const std::vector<Letter> ls = letters(prefix);
    if (ls.empty())
        return {};
    // Nothing merges across the start of the last stretch: a text beginning
    // with the prefix sorts at most like the highest spelling of what comes
    // before it, followed by a letter at or below the highest a character of
    // the stretch's first letter can begin. The least character above that
    // closes the bound.
    const size_t k = lastStretch(ls);
    bool sure = false;
    const QString head = extreme(ls, k, true, &sure);
    if (!sure || ls[k].skipped)
        return {};
    const QString above = aboveLetter(ls, k);
    return above.isEmpty() ? QString() : head + above;
}

QList<PrefixRange> prefixRanges(const QString& prefix)
{
    const auto wide = [&prefix] { return QList<PrefixRange>{{prefixLowerBound(prefix), prefixUpperBound(prefix)}}; };
    const std::vector<Letter> ls = letters(prefix);
    if (ls.empty() || std::any_of(ls.cbegin(), ls.cend(), [](const Letter& l) { return l.skipped; }))
        return wide();
    // Nothing merges across the start of the last stretch, so a text that
    // begins with the prefix sorts first by the letters its first k
    // characters make, and those depend on how its digraphs there are
    // spelled (merged or not). Each way they can be spelled is a stretch of
    // its own: from the lowest spelling that makes those letters, followed
    // by the lowest unmerged spelling of the rest (as prefixLowerBound()),
    // to the highest one followed by a letter above the last stretch's (as
    // prefixUpperBound()). Every spelling of a character that may merge is
    // tried: its least lower and upper case form, and parted from the
    // character before it, as an accent or any other form of the letter
    // that does not merge parts it.
    const size_t k = lastStretch(ls);
    std::vector<size_t> kis, szunet;
    for (size_t i = 0; i < k; ++i) {
        if ((ls[i].joinsPrevious || (i + 1 < k && ls[i + 1].joinsPrevious)) && ls[i].f.lower != ls[i].f.upper)
            kis.push_back(i);
        if (ls[i].joinsPrevious)
            szunet.push_back(i);
    }
    if (szunet.empty())
        return wide();
    const size_t bitek = kis.size() + szunet.size();
    if (bitek > size_t(kMostChoices))
        return wide();
    const QString above = aboveLetter(ls, k);
    if (above.isEmpty())
        return wide();
    const UCollator* full = own();
    struct Szelek {
        QString lo, hi;
    };
    std::map<std::vector<uint32_t>, Szelek> osztalyok;
    for (uint32_t mask = 0; mask < (1u << bitek); ++mask) {
        std::vector<char32_t> cps;
        size_t ki = 0, si = 0;
        for (size_t i = 0; i < k; ++i) {
            if (si < szunet.size() && szunet[si] == i && (mask & (1u << (kis.size() + si++))))
                cps.push_back(kNoJoin);
            const bool nagy = ki < kis.size() && kis[ki] == i && (mask & (1u << ki++));
            cps.push_back(nagy ? ls[i].f.upper : ls[i].f.lower);
        }
        const QString s = QString::fromUcs4(cps.data(), qsizetype(cps.size()));
        const auto [it, uj] = osztalyok.try_emplace(weights(s), Szelek{s, s});
        if (!uj) {
            if (order(full, s, it->second.lo) < 0)
                it->second.lo = s;
            if (order(full, s, it->second.hi) > 0)
                it->second.hi = s;
        }
    }
    if (osztalyok.size() < 2 || osztalyok.size() > size_t(kMostRanges))
        return wide();
    // The rest of the prefix, lowest and unmerged, as far as it can be.
    QString tobbi;
    const std::vector<Letter> rest(ls.cbegin() + qsizetype(k), ls.cend());
    bool csokkento = false;
    for (const Letter& l : rest)
        csokkento = csokkento || contractions().lowering.count(l.key) > 0;
    for (size_t n = csokkento ? 0 : rest.size(); n > 0; --n) {
        bool sure = false;
        const QString out = extreme(rest, n, false, &sure);
        if (sure && unmerged(out)) {
            tobbi = out;
            break;
        }
    }
    QList<PrefixRange> out;
    for (const auto& [suly, sz] : osztalyok)
        out.append({sz.lo + tobbi, sz.hi + above});
    std::sort(out.begin(), out.end(), [](const PrefixRange& a, const PrefixRange& b) { return compare(a.lower, b.lower) < 0; });
    return out;
}

QStringList mergeInOrder(const QList<QStringList>& lists, int n)
{
    QStringList out;
    for (const QStringList& l : lists)
        out << l;
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return compare(a, b) < 0; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.size() > n)
        out.erase(out.begin() + n, out.end());
    return out;
}

bool like(const QString& value, const QString& pattern, QChar escape)
{
    // Iterative matcher: on a mismatch after a '%', retry from one character
    // further in the value. Linear for the usual one-'%' patterns.
    const QString v = value.toLower();
    const QString p = pattern.toLower();
    const QChar esc = escape.isNull() ? QChar() : escape.toLower();
    qsizetype vi = 0, pi = 0, starP = -1, starV = -1;
    while (vi < v.size()) {
        if (pi < p.size()) {
            QChar pc = p.at(pi);
            if (!esc.isNull() && pc == esc && pi + 1 < p.size()) {
                if (p.at(pi + 1) == v.at(vi)) { pi += 2; ++vi; continue; }
            } else if (pc == u'%') {
                starP = pi++;
                starV = vi;
                continue;
            } else if (pc == u'_' || pc == v.at(vi)) {
                ++pi; ++vi;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP + 1;
        vi = ++starV;
    }
    while (pi < p.size() && p.at(pi) == u'%')
        ++pi;
    return pi == p.size();
}

} // namespace kz::data::hun
