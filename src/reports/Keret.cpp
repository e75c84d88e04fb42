/*
 * Builds the head and foot bands that frame a report page, in one of two sizes. keretMeret picks
 * the fixed measures; oldalFej and oldalLab read them, place rules and texts in a Sav in
 * millimetres and set its height. The owner's data come from the database through betolt and
 * travel in the Keret the caller fills, so building a band runs no query.
 */
#include "reports/Keret.h"

#include "data/Adatbazis.h"
#include "seged/Seged.h"

#include <QSqlQuery>

namespace kz::reports {

using namespace kz::seged;

Tulajdonos Tulajdonos::betolt()
{
    Tulajdonos t;
    QSqlQuery q(kz::data::db());
    // A failed query and an empty table end the same way: t keeps its empty texts and no error is
    // raised.
    if (q.exec(QStringLiteral("SELECT tulajdonos, telefon, varos, cim, irsz FROM tulajdonos "
                              "ORDER BY tulajdonos LIMIT 1"))
        && q.next()) {
        t.tulajdonos = VarSzoveg(q.value(0));
        t.telefon = VarSzoveg(q.value(1));
        t.varos = VarSzoveg(q.value(2));
        t.cim = VarSzoveg(q.value(3));
        t.irsz = VarSzoveg(q.value(4));
    }
    return t;
}

QString nyomtatasIdo(const QDateTime& t) { return t.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")); }

void tulajdonosBlokk(Sav& s, const Tulajdonos& t, const QRectF& hely, bool telefon, double meret)
{
    const Qt::Alignment jobbra = Qt::AlignRight | Qt::AlignTop;
    const double sor = meret * 0.5; // mm per line
    QStringList sorok{t.tulajdonos, t.varos, t.cim};
    if (telefon)
        sorok << t.telefon;
    for (int i = 0; i < sorok.size(); ++i) {
        const Betu b{QStringLiteral("Tahoma"), meret, i == 0, false};
        // The row comes from the index, so an empty text still takes its line. At 10 point a row
        // is 5 mm and the phone, i = 3, runs from 15.8 to 20.8 mm, just above the rule at 21.5.
        s.felirat(QRectF(hely.left(), hely.top() + 0.8 + i * sor, hely.width(), sor), sorok[i], b, jobbra);
    }
}

const KeretMeret& keretMeret(KeretFajta f)
{
    // The values follow the field order of KeretMeret, so a new field must go into both lists at
    // the same place.
    static const KeretMeret lista{fejMagassag(), 18.5, 1.2, 0, true, 0, 8, fejFeliratY(),
                                  Betu{QStringLiteral("Tahoma"), 7, false, false}, 0.75, 0};
    static const KeretMeret pult{30.1, 21.5, 1.0, 55.9, false, 49.3, 10, 23.8,
                                 Betu{QStringLiteral("Courier New"), 8, false, false}, 0.5, 14.6};
    return f == KeretFajta::Pult ? pult : lista;
}

double cimSzelesseg(const Keret& k, double szelesseg)
{
    const KeretMeret& m = keretMeret(k.fajta);
    return m.cimSzelesseg > 0 ? m.cimSzelesseg : szelesseg * 0.55;
}

Sav oldalFej(const Keret& k, double szelesseg)
{
    const KeretMeret& m = keretMeret(k.fajta);
    Sav s;
    s.magassag = m.fejMagassag;
    const double cimSz = cimSzelesseg(k, szelesseg);
    // Title block, ruled above and below.
    s.vonal(0, 0, cimSz, 0.75);
    s.felirat(QRectF(0, m.cimFelso, cimSz, 7.5), k.cim, k.cimBetu);
    // Must stay directly after the title's felirat, before the subtitle adds another item.
    s.utolso().nyulik = m.cimNyulik;
    if (k.vanAlcim) {
        const double w = k.alcimSzelesseg > 0 ? k.alcimSzelesseg : cimSz;
        s.felirat(QRectF(0, 9.5, w, 6), k.alcim, k.alcimBetu);
    }
    s.vonal(m.blokkAlja, 0, cimSz, 0.75);
    // Owner block at the right.
    const double x = m.tulajSzelesseg > 0 ? szelesseg - m.tulajSzelesseg : cimSz + 5;
    s.vonal(0, x, szelesseg, 0.75);
    tulajdonosBlokk(s, k.tulaj, QRectF(x, 0, szelesseg - x, m.blokkAlja), k.telefon, m.tulajMeret);
    s.vonal(m.blokkAlja, x, szelesseg, 0.75);
    s.alsoVonal(0, szelesseg, 2, Ezust);
    return s;
}

void labSorok(Sav& s, const Keret& k, double y, double szelesseg, const Betu& b)
{
    const double h = b.meret * 0.5;
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment jobb = Qt::AlignRight | Qt::AlignTop;
    const double fel = szelesseg / 3;
    s.felirat(QRectF(0, y, fel, h), ProgramNev, b, bal);
    // The time and the page number are read from the Kornyezet when the expression is evaluated;
    // the lambdas capture nothing, so they do not depend on k staying alive.
    s.kifejezes(QRectF(szelesseg - fel, y, fel, h), [](const Kornyezet& kr) { return nyomtatasIdo(kr.nyomtatva); },
                b, jobb);
    s.felirat(QRectF(szelesseg - 2 * fel, y + h, 2 * fel, h), k.cim, b, jobb);
    s.kifejezes(QRectF(0, y + 2 * h, fel, h),
                [](const Kornyezet& kr) { return QStringLiteral("oldal: ") + QString::number(kr.oldal); }, b,
                bal);
    s.felirat(QRectF(fel, y + 2 * h, fel, h), GyartoHonlap, b, Qt::AlignHCenter | Qt::AlignTop);
    s.felirat(QRectF(szelesseg - fel, y + 2 * h, fel, h), k.azonosito, b, jobb);
}

Sav oldalLab(const Keret& k, double szelesseg)
{
    const KeretMeret& m = keretMeret(k.fajta);
    Sav s;
    s.vonal(0, 0, szelesseg, m.labVonal, Ezust);
    labSorok(s, k, 1, szelesseg, m.labBetu);
    // The leading 1 is the y given to labSorok; at 7 point the sum is 1 + 10.5 + 0.5 = 12 mm.
    s.magassag = m.labMagassag > 0 ? m.labMagassag : 1 + 3 * m.labBetu.meret * 0.5 + 0.5;
    return s;
}

} // namespace kz::reports
