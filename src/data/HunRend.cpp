#include "data/HunRend.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kz::data::hun {

namespace {

struct Weight {
    uint32_t primary;
    uint16_t secondary;
    uint8_t tertiary;
};

constexpr char32_t kTableSize = 0x250; // Latin-1 and Latin Extended-A/B

Weight computeWeight(char32_t cp)
{
    const char32_t lower = QChar::toLower(cp);
    const uint8_t tertiary = lower != cp ? 1 : 0;
    char32_t base = lower;
    if (lower >= 0x80) {
        const QString d = QChar(char16_t(lower)).decomposition();
        if (!d.isEmpty() && QChar(char16_t(lower)).decompositionTag() == QChar::Canonical)
            base = d.at(0).unicode();
    }
    uint32_t sub = 0;
    if (lower == 0xF6 || lower == 0x151 || lower == 0xFC || lower == 0x171)
        sub = 1; // ö, ő, ü, ű are letters of their own after o and u
    uint16_t secondary = 0;
    if (lower != base) {
        if (lower < 0x100)
            secondary = uint16_t(lower - 0xBF);
        else
            secondary = uint16_t(65 + (lower - 0x100));
    }
    return {uint32_t(base) * 4 + sub, secondary, tertiary};
}

const std::array<Weight, kTableSize>& table()
{
    static const std::array<Weight, kTableSize> t = [] {
        std::array<Weight, kTableSize> w{};
        for (char32_t c = 0; c < kTableSize; ++c)
            w[c] = computeWeight(c);
        return w;
    }();
    return t;
}

inline Weight weight(char32_t cp)
{
    if (cp < kTableSize)
        return table()[cp];
    const char32_t lower = QChar::toLower(cp);
    return {uint32_t(lower) * 4, 0, uint8_t(lower != cp ? 1 : 0)};
}

// For each code point of the table, the least one of equal first level.
const std::array<char32_t, kTableSize>& leastTable()
{
    static const std::array<char32_t, kTableSize> t = [] {
        std::array<char32_t, kTableSize> least{};
        for (char32_t c = 0; c < kTableSize; ++c) {
            least[c] = c;
            const Weight w = weight(c);
            for (char32_t d = 0; d < kTableSize; ++d) {
                const Weight v = weight(d);
                if (v.primary != w.primary)
                    continue;
                const Weight cur = weight(least[c]);
                if (v.secondary < cur.secondary || (v.secondary == cur.secondary && v.tertiary < cur.tertiary))
                    least[c] = d;
            }
        }
        return least;
    }();
    return t;
}

// Decodes one UTF-8 code point; malformed bytes are taken one by one.
inline char32_t nextUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return c;
    if (end - p < extra)
        return c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

template <typename NextA, typename NextB>
int compareWith(NextA nextA, NextB nextB)
{
    int secondary = 0, tertiary = 0;
    for (;;) {
        char32_t ca, cb;
        const bool hasA = nextA(ca), hasB = nextB(cb);
        if (!hasA || !hasB) {
            if (hasA != hasB)
                return hasA ? 1 : -1;
            break;
        }
        if (ca == cb)
            continue;
        const Weight wa = weight(ca), wb = weight(cb);
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (!secondary && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
        if (!tertiary && wa.tertiary != wb.tertiary)
            tertiary = wa.tertiary < wb.tertiary ? -1 : 1;
    }
    return secondary ? secondary : tertiary;
}

struct Utf16Reader {
    const QChar* p;
    const QChar* end;
    bool operator()(char32_t& out)
    {
        if (p == end)
            return false;
        char16_t c = (p++)->unicode();
        if (QChar::isHighSurrogate(c) && p != end && p->isLowSurrogate())
            out = QChar::surrogateToUcs4(c, (p++)->unicode());
        else
            out = c;
        return true;
    }
};

} // namespace

int compareUtf8(const char* a, int lenA, const char* b, int lenB)
{
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    // Identical leading bytes cannot decide the order at any level; skip
    // them, stepping back to the start of a character cut in the middle.
    int common = 0;
    const int shorter = lenA < lenB ? lenA : lenB;
    while (common < shorter && pa[common] == pb[common])
        ++common;
    while (common > 0 && (pa[common] & 0xC0) == 0x80 && common < shorter)
        --common;
    if (common == shorter) {
        if (lenA == lenB)
            return 0;
        while (common > 0 && (((common < lenA ? pa[common] : 0) & 0xC0) == 0x80
                              || ((common < lenB ? pb[common] : 0) & 0xC0) == 0x80))
            --common;
    }
    pa += common;
    pb += common;
    lenA -= common;
    lenB -= common;
    const unsigned char* ea = pa + lenA;
    const unsigned char* eb = pb + lenB;
    auto readA = [&](char32_t& out) { if (pa == ea) return false; out = nextUtf8(pa, ea); return true; };
    auto readB = [&](char32_t& out) { if (pb == eb) return false; out = nextUtf8(pb, eb); return true; };
    return compareWith(readA, readB);
}

int compare(const QString& a, const QString& b)
{
    return compareWith(Utf16Reader{a.constData(), a.constData() + a.size()},
                       Utf16Reader{b.constData(), b.constData() + b.size()});
}

bool startsWith(const QString& text, const QString& prefix)
{
    Utf16Reader t{text.constData(), text.constData() + text.size()};
    Utf16Reader p{prefix.constData(), prefix.constData() + prefix.size()};
    char32_t cp, ct;
    while (p(cp)) {
        if (!t(ct))
            return false;
        if (cp != ct && weight(cp).primary != weight(ct).primary)
            return false;
    }
    return true;
}

QString prefixLowerBound(const QString& prefix)
{
    QString out;
    out.reserve(prefix.size());
    Utf16Reader r{prefix.constData(), prefix.constData() + prefix.size()};
    char32_t cp;
    while (r(cp)) {
        // Beyond the table a letter shares its first level only with its case.
        const char32_t least = cp < kTableSize ? leastTable()[cp] : QChar::toLower(cp);
        out += QString::fromUcs4(&least, 1);
    }
    return out;
}

QString prefixUpperBound(const QString& prefix)
{
    QString also = prefixLowerBound(prefix);
    if (also.isEmpty())
        return {};
    // The last letter gives way to the least letter of the next first level.
    qsizetype utolso = also.size() - 1;
    if (utolso > 0 && also.at(utolso).isLowSurrogate() && also.at(utolso - 1).isHighSurrogate())
        --utolso;
    const char32_t cp = utolso + 1 < also.size() ? QChar::surrogateToUcs4(also.at(utolso), also.at(utolso + 1))
                                                 : char32_t(also.at(utolso).unicode());
    const uint32_t p = weight(cp).primary;
    char32_t kovetkezo = 0;
    uint32_t legkisebb = UINT32_MAX;
    for (char32_t c = 0; c < kTableSize; ++c) {
        const uint32_t w = weight(c).primary;
        if (w > p && w < legkisebb) {
            legkisebb = w;
            kovetkezo = c;
        }
    }
    // Beyond the table a letter's first level is its lower case; the least
    // such above the last letter may come before the table's.
    char32_t tul = std::max<char32_t>(kTableSize, p / 4 + 1);
    while (tul < 0x110000 && (QChar::toLower(tul) != tul || QChar::isSurrogate(tul)))
        ++tul;
    if (tul < 0x110000 && weight(tul).primary < legkisebb) {
        legkisebb = weight(tul).primary;
        kovetkezo = tul;
    }
    if (!kovetkezo)
        return {};
    if (kovetkezo < kTableSize)
        kovetkezo = leastTable()[kovetkezo];
    also.truncate(utolso);
    also += QString::fromUcs4(&kovetkezo, 1);
    return also;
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
