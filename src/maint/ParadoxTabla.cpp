#include "maint/ParadoxTabla.h"

#include "data/Cp1250.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// The type codes of pxlib's header, which declares C functions without
// saying so; nothing of the library itself is called here.
extern "C" {
#include <paradox.h>
}

#include <cstring>

namespace kz::maint {

namespace {

// Where the parts of the header are (all little-endian).
constexpr int kFejAlap = 0x58;    // the common header
constexpr int kFejAdattal = 0x78; // with the data header of version 4 and later
constexpr int kBlokkFej = 6;      // next block, previous block, offset of the last record

// Paradox counts days from 1 January of year 1 (day 1); Qt from the Julian
// epoch.
constexpr qint64 kNapEltolas = 1721425;

// The width every field of a type has; a header saying otherwise is damaged.
bool ervenyesHossz(char tipus, int hossz)
{
    switch (tipus) {
    case pxfAlpha: return hossz >= 1 && hossz <= 255;
    case pxfLogical: return hossz == 1;
    case pxfShort: return hossz == 2;
    case pxfLong: case pxfAutoInc: case pxfDate: case pxfTime: return hossz == 4;
    case pxfNumber: case pxfCurrency: case pxfTimestamp: return hossz == 8;
    default: return hossz > 0;
    }
}

// --- Paradox field values --------------------------------------------------
// Every Paradox value is stored big-endian with a flipped sign bit, and a
// field of zero bytes is empty.

bool nulla(const uchar* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

std::optional<qint64> egesz(const uchar* p, int n)
{
    if (nulla(p, n))
        return std::nullopt;
    quint64 u = 0;
    for (int i = 0; i < n; ++i)
        u = (u << 8) | p[i];
    const quint64 elojel = quint64(1) << (8 * n - 1);
    u ^= elojel;
    // Sign-extend from n bytes.
    if (u & elojel)
        return qint64(u) - qint64(elojel << 1);
    return qint64(u);
}

std::optional<double> valos(const uchar* p)
{
    if (nulla(p, 8))
        return std::nullopt;
    uchar b[8];
    std::memcpy(b, p, 8);
    if (b[0] & 0x80) {
        b[0] &= 0x7f;
    } else {
        for (uchar& c : b)
            c = uchar(~c);
    }
    quint64 u = 0;
    for (uchar c : b)
        u = (u << 8) | c;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

QDate napbol(qint64 nap)
{
    return QDate::fromJulianDay(nap + kNapEltolas);
}

} // namespace

PxTabla::PxTabla(QByteArray bajtok) : m_b(std::move(bajtok))
{
    if (!olvas()) {
        m_mezok.clear();
        m_blokkok.clear();
        m_sorok = 0;
    }
}

bool PxTabla::csonka(qint64 kell)
{
    m_hiba = QStringLiteral("a tábla csonka (a fájl %1 bájt, legalább %2 kellene).").arg(m_b.size()).arg(kell);
    return false;
}

bool PxTabla::serult(const QString& miert)
{
    m_hiba = QStringLiteral("a tábla nem olvasható (%1).").arg(miert);
    return false;
}

bool PxTabla::olvas()
{
    const qint64 meret = m_b.size();
    const auto* p = reinterpret_cast<const uchar*>(m_b.constData());
    auto u16 = [p](qint64 o) { return int(p[o] | (p[o + 1] << 8)); };
    auto u32 = [p](qint64 o) { return quint32(p[o]) | quint32(p[o + 1]) << 8 | quint32(p[o + 2]) << 16 | quint32(p[o + 3]) << 24; };

    if (meret < kFejAlap)
        return csonka(kFejAlap);
    m_rekordMeret = u16(0);
    const int fejMeret = u16(2);
    const int tipus = p[4];
    const int blokkKb = p[5];
    m_fejlecSorok = qint32(u32(6));
    const int blokkSzam = u16(0x0C);
    const int elso = u16(0x0E);
    const int mezoSzam = u16(0x21);
    const quint32 titok = u32(0x25);
    const int valtozat = p[0x39];
    m_autoinc = qint32(u32(0x49));

    if (tipus > 8)
        return serult(QStringLiteral("ismeretlen fájltípus: %1").arg(tipus));
    if (blokkKb < 1 || blokkKb > 32)
        return serult(QStringLiteral("ismeretlen blokkméret: %1 KB").arg(blokkKb));
    if (valtozat < 3 || valtozat > 15)
        return serult(QStringLiteral("ismeretlen változat: %1").arg(valtozat));
    if (tipus != pxfFileTypIndexDB && tipus != pxfFileTypNonIndexDB) {
        m_hiba = QStringLiteral("a fájl nem Paradox adattábla.");
        return false;
    }
    const bool adatFej = valtozat >= 5;
    const int mezokEleje = adatFej ? kFejAdattal : kFejAlap;
    if (fejMeret < mezokEleje)
        return serult(QStringLiteral("a fejléc hossza %1 bájt").arg(fejMeret));
    if (meret < fejMeret)
        return csonka(fejMeret);
    const int blokk = blokkKb * 1024;
    if (m_rekordMeret == 0 || m_rekordMeret > blokk - kBlokkFej)
        return serult(QStringLiteral("a rekord hossza %1 bájt").arg(m_rekordMeret));
    // A Paradox table has at most 255 fields; a larger count is a damaged
    // header, whose field list would run far past the header.
    if (mezoSzam < 1 || mezoSzam > 255)
        return serult(QStringLiteral("a fejléc szerint %1 mező van").arg(mezoSzam));
    if (m_fejlecSorok < 0)
        return serult(QStringLiteral("a fejléc szerint %1 sor van").arg(m_fejlecSorok));
    // Encrypted blocks would be read as garbage.
    if ((titok != 0 && titok != 0xFF00FF00u) || (titok == 0xFF00FF00u && adatFej && u32(0x5C) != 0))
        return serult(QStringLiteral("jelszóval védett tábla"));
    if (adatFej)
        m_kodlap = u16(0x6A);

    // After the field types: the table name's pointer, one pointer per field
    // name, the table name, then the field names, each ending in a zero.
    const qint64 nevHossz = valtozat == 12 ? 261 : 79;
    qint64 nev = mezokEleje + qint64(mezoSzam) * (2 + 4) + 4 + nevHossz;
    if (nev > fejMeret)
        return serult(QStringLiteral("a mezők leírása nem fér a fejlécbe"));
    int eltolas = 0;
    for (int i = 0; i < mezoSzam; ++i) {
        PxMezo m;
        m.tipus = char(p[mezokEleje + 2 * i]);
        m.hossz = m.tipus == pxfBCD ? 17 : p[mezokEleje + 2 * i + 1];
        m.eltolas = eltolas;
        const auto* vege = static_cast<const uchar*>(std::memchr(p + nev, 0, size_t(fejMeret - nev)));
        if (!vege)
            return serult(QStringLiteral("a mezők neve nem fér a fejlécbe"));
        m.nev = QString::fromLatin1(reinterpret_cast<const char*>(p + nev), vege - (p + nev));
        nev = vege - p + 1;
        if (!ervenyesHossz(m.tipus, m.hossz)) {
            m_hiba = QStringLiteral("a tábla szerkezete sérült (%1 mező).").arg(m.nev);
            return false;
        }
        eltolas += m.hossz;
        m_mezok << m;
    }
    if (eltolas > m_rekordMeret) {
        m_hiba = QStringLiteral("a tábla szerkezete sérült.");
        return false;
    }

    // Every block the header counts must be in the file, and the chain must
    // stay among them and visit each at most once.
    const qint64 kell = fejMeret + qint64(blokkSzam) * blokk;
    if (meret < kell)
        return csonka(kell);
    const int blokkSorok = (blokk - kBlokkFej) / m_rekordMeret;
    std::vector<bool> latott(size_t(blokkSzam) + 1, false);
    int n = elso;
    while (n != 0) {
        if (n > blokkSzam)
            return serult(QStringLiteral("a blokklánc a(z) %1. blokkra mutat, a fájlban %2 blokk van").arg(n).arg(blokkSzam));
        if (latott[size_t(n)])
            return serult(QStringLiteral("a blokklánc körbe ér a(z) %1. blokknál").arg(n));
        latott[size_t(n)] = true;
        const qint64 kezd = fejMeret + qint64(n - 1) * blokk;
        const int kovetkezo = u16(kezd);
        // Offset of the block's last record; one record less than none
        // marks an empty block.
        const int utolso = qint16(u16(kezd + 4));
        if (utolso < -m_rekordMeret || utolso % m_rekordMeret != 0 || utolso / m_rekordMeret + 1 > blokkSorok)
            return serult(QStringLiteral("a(z) %1. blokk sorainak száma hibás").arg(n));
        const int sorok = utolso / m_rekordMeret + 1;
        if (sorok > 0)
            m_blokkok.push_back({kezd + kBlokkFej, sorok});
        m_sorok += sorok;
        n = kovetkezo;
    }
    return true;
}

PxSzoveg::PxSzoveg(int kodlap)
{
    if (kodlap != 0 && kodlap != 1250)
        m_cd = iconv_open("UTF-8", QByteArray("CP").append(QByteArray::number(kodlap)).constData());
    m_ismert = kodlap == 0 || kodlap == 1250 || m_cd != iconv_t(-1);
}

PxSzoveg::~PxSzoveg()
{
    if (m_cd != iconv_t(-1))
        iconv_close(m_cd);
}

QString PxSzoveg::dekodol(const QByteArray& b) const
{
    if (m_cd == iconv_t(-1))
        return data::cp1250::decode(b);
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray ki(b.size() * 4 + 4, '\0');
    char* be = const_cast<char*>(b.constData());
    size_t beMarad = size_t(b.size());
    char* kiP = ki.data();
    size_t kiMarad = size_t(ki.size());
    if (iconv(m_cd, &be, &beMarad, &kiP, &kiMarad) == size_t(-1))
        return data::cp1250::decode(b);
    ki.truncate(ki.size() - qsizetype(kiMarad));
    return QString::fromUtf8(ki);
}

std::optional<QVariant> pxErtek(const PxMezo& m, const uchar* rekord, const PxSzoveg& szoveg)
{
    const uchar* p = rekord + m.eltolas;
    switch (m.tipus) {
    case pxfAlpha: {
        int n = 0;
        while (n < m.hossz && p[n])
            ++n;
        if (n == 0)
            return QVariant();
        return QVariant(szoveg.dekodol(QByteArray(reinterpret_cast<const char*>(p), n)));
    }
    case pxfShort: {
        const auto v = egesz(p, 2);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        const auto v = egesz(p, 4);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfNumber:
    case pxfCurrency: {
        const auto v = valos(p);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfDate: {
        const auto v = egesz(p, 4);
        if (!v)
            return QVariant();
        const QDate nap = napbol(*v);
        if (!nap.isValid() || *v <= 0)
            return std::nullopt;
        return QVariant(nap);
    }
    case pxfTime: {
        const auto v = egesz(p, 4);
        if (!v)
            return QVariant();
        if (*v < 0 || *v >= 86400000)
            return std::nullopt;
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(*v)));
    }
    case pxfTimestamp: {
        const auto v = valos(p);
        if (!v)
            return QVariant();
        // NaN, infinities and days beyond any calendar are no time stamp.
        if (!(*v > 0 && *v < 1e17))
            return std::nullopt;
        const qint64 ms = qint64(*v);
        if (ms <= 0)
            return std::nullopt;
        const QDate nap = napbol(ms / 86400000);
        if (!nap.isValid())
            return std::nullopt;
        return QVariant(QDateTime(nap, QTime::fromMSecsSinceStartOfDay(int(ms % 86400000))));
    }
    case pxfLogical:
        if (p[0] == 0)
            return QVariant();
        return QVariant(p[0] != 0x80);
    default:
        return std::nullopt; // memo, BLOB, BCD, bytes: not part of these tables
    }
}

bool pxTamogatott(char tipus)
{
    switch (tipus) {
    case pxfAlpha: case pxfShort: case pxfLong: case pxfAutoInc: case pxfNumber:
    case pxfCurrency: case pxfDate: case pxfTime: case pxfTimestamp: case pxfLogical:
        return true;
    default:
        return false;
    }
}

} // namespace kz::maint
