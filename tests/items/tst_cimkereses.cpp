// The register's title seek: reading on from the key it seeks with, up to
// the upper bound, must reach the first title, in name order, that begins
// with what was typed, and the bounds must hold every such title.
#include "data/HunRend.h"

#include <QTest>

#include <algorithm>

using namespace kz::data;

class TstCimKereses : public QObject {
    Q_OBJECT
private slots:
    void seekLandsOnFirstMatch();
};

void TstCimKereses::seekLandsOnFirstMatch()
{
    // Case, accents that share a letter, ö/ő and ü/ű, letters beyond Latin-1,
    // and titles equal to the typed text at first level.
    QStringList cimek{"alma",  "Álom", "ALFA", "alfa", "Alfa", "álfa", "öböl", "Őz",    "ostor",  "Ostor",
                      "óra",   "Ének", "eper", "űr",   "ür",   "Uborka", "úr",  "ǖber", "Ǖ",      "ubi",
                      "ά",     "α",    "Β",    "Straße", "STRASSE", "ß", "",    "a",    "A",      "á"};
    std::sort(cimek.begin(), cimek.end(), [](const QString& a, const QString& b) { return hun::compare(a, b) < 0; });
    QStringList beirtak;
    for (const QString& c : cimek)
        for (int n = 1; n <= c.size(); ++n)
            beirtak << c.left(n) << c.left(n).toUpper() << c.left(n).toLower();
    beirtak << "o" << "ö" << "Ő" << "u" << "Ü" << "ű" << "xyz";
    for (const QString& beirt : std::as_const(beirtak)) {
        const QString kulcs = hun::prefixLowerBound(beirt);
        const QString felso = hun::prefixUpperBound(beirt);
        QVERIFY2(!felso.isEmpty(), qPrintable(beirt));
        auto bent = [&](const QString& c) { return hun::compare(c, kulcs) >= 0 && hun::compare(c, felso) < 0; };
        const auto elso = std::find_if(cimek.cbegin(), cimek.cend(),
                                       [&](const QString& c) { return bent(c) && hun::startsWith(c, beirt); });
        const auto vart = std::find_if(cimek.cbegin(), cimek.cend(),
                                       [&](const QString& c) { return hun::startsWith(c, beirt); });
        QVERIFY2(elso == vart, qPrintable(beirt + " -> " + kulcs + " lands on " + (elso == cimek.cend() ? "the end" : *elso)));
        for (const QString& c : std::as_const(cimek))
            QVERIFY2(!hun::startsWith(c, beirt) || bent(c), qPrintable(beirt + " .. " + felso + ": " + c));
    }
}

QTEST_MAIN(TstCimKereses)
#include "tst_cimkereses.moc"
