#include "data/Vonalkod.h"

namespace kz::data {

namespace {

bool szamjegyek(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int ean8Ellenorzo(QStringView het)
{
    if (het.size() != 7 || !szamjegyek(het))
        return -1;
    int osszeg = 0;
    for (int i = 0; i < 7; ++i)
        osszeg += (het[6 - i].unicode() - '0') * (i % 2 == 0 ? 3 : 1);
    return (10 - osszeg % 10) % 10;
}

qint64 beirtKod(const QString& szoveg)
{
    const QStringView s(szoveg);
    // A label scan wins over an item whose code is the eight digits as a
    // number: the label of item 12 (00000123) must not find item 123.
    if (s.size() == 8 && szamjegyek(s) && ean8Ellenorzo(s.left(7)) == s[7].unicode() - '0')
        return s.left(7).toLongLong();
    bool ok = false;
    const qint64 kod = szoveg.toLongLong(&ok);
    return ok ? kod : 0;
}

} // namespace kz::data
