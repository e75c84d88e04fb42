/*
 * Prints the slip handed out with a rental. PrintRptKolcsonzes() calls nyit(), which loads the
 * items into Qry, the shop owner into Tbl and the shop's note into kolcsszoveg; dokumentum() then
 * lays out these three without querying again, so nyit() has to succeed first. Customer and due
 * moment come from the first item row, the table from all rows, and the total from the sum of
 * their prices.
 */
#include "rental/rptKolcsonzes.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "reports/Nyomtato.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kz::rental {

using namespace kz::reports;
using namespace kz::seged;

namespace {

// Items are found by the rental number stored on the video row itself. In SQL, joining text with
// NULL gives NULL, so COALESCE keeps the rest of an address when one part is missing: without a
// postcode, town "Szeged" and street "Fő u. 1" give " Szeged, Fő u. 1". The sort order also
// decides which item becomes row 0, the one the slip's head reads.
const QString kSql = QStringLiteral(
    "SELECT\n"
    " video.video,\n video.azon,\n video.tipus,\n tipus.tipus_nev,\n video.arkat,\n arkat.arkat_nev,\n"
    " video.video_nev,\n video.szoveg,\n video.ugyfel,\n ugyfel.ugyfel_nev,\n"
    " COALESCE(ugyfel.cim_irsz, '') || ' ' || COALESCE(ugyfel.cim_varos, '') || ', ' || COALESCE(ugyfel.cim_cim, '')"
    " AS ugyfelcim,\n"
    " video.fiztip,\n fiztip.fiztip_nev,\n video.dat_kiadva,\n video.ido_kiadva,\n video.dat_visszakell,\n"
    " video.ido_visszakell,\n video.dat_vissza,\n video.ido_vissza,\n video.ar,\n video.kint,\n video.torolve,\n"
    " video.dat_besz,\n video.dat_selejt,\n video.kolcsid,\n video.kolcsonozve,\n video.mufaj,\n mufaj.mufaj_nev\n"
    "FROM video\n"
    " LEFT OUTER JOIN tipus ON (video.tipus = tipus.tipus)\n"
    " LEFT OUTER JOIN arkat ON (video.arkat = arkat.arkat)\n"
    " LEFT OUTER JOIN ugyfel ON (video.ugyfel = ugyfel.ugyfel)\n"
    " LEFT OUTER JOIN fiztip ON (video.fiztip = fiztip.fiztip)\n"
    " LEFT OUTER JOIN mufaj ON (video.mufaj = mufaj.mufaj)\n"
    "WHERE video.kolcsid = :pkolcsid\n"
    "ORDER BY video.tipus NULLS FIRST, video.azon NULLS FIRST;");

// An item without a price prints a blank cell instead of 0.
QString szam(const QVariant& v) { return v.isNull() ? QString() : SzamSzoveg(v.toDouble()); }

} // namespace

TqrKolcsonzes::TqrKolcsonzes(int kolcsid) : m_kolcsid(kolcsid) {}

// Only a failing item query makes this return false, and it does so before Qry, Tbl or the note is
// touched.
bool TqrKolcsonzes::nyit(QString* hiba)
{
    QSqlQuery q(data::db());
    q.prepare(kSql);
    q.bindValue(QStringLiteral(":pkolcsid"), m_kolcsid);
    if (!q.exec()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    Qry = TablaAdat::lekerdezesbol(q);
    Tbl = Tulajdonos::betolt();
    QSqlQuery b(data::db());
    // The note is optional: when the settings query fails or finds no row, kolcsszoveg stays as it
    // was and the slip is still printed.
    if (b.exec(QStringLiteral("SELECT kolcsszoveg FROM beallit ORDER BY beallit LIMIT 1")) && b.next())
        kolcsszoveg = VarSzoveg(b.value(0));
    return true;
}

Jelentes TqrKolcsonzes::jelentes() const
{
    Jelentes j;
    j.cim = QStringLiteral("Kölcsönzés");
    j.meret = QPageSize::A5;
    const double w = j.szelesseg();
    const Betu sima{QStringLiteral("Tahoma"), 8, false, false};
    const Betu dolt{QStringLiteral("Tahoma"), 8, false, true};
    const Betu kover{QStringLiteral("Tahoma"), 8, true, false};
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment jobb = Qt::AlignRight | Qt::AlignVCenter;
    // Reads a field of the first item for the head. With no items it gives a null value instead of
    // reaching for a row that does not exist.
    auto elso = [this](const QString& mezo) { return Qry.sorok() > 0 ? Qry.ertek(0, mezo) : QVariant(); };

    Sav& f = j.oldalFej;
    // The boxes form two columns that end level: at the left 18.0 + 17.2 = 35.2, at the right 10.6
    // + 24.6 = 35.2, with 0.8 mm between neighbours. The column headings start below them at 36.5,
    // so a taller box means moving the headings and raising this height.
    f.magassag = 42.1;
    f.keret(QRectF(0, 0, 62.7, 17.2));
    f.felirat(QRectF(1.1, 0.6, 60, 4), QStringLiteral("ügyfél adatok"), dolt, bal);
    f.felirat(QRectF(1.1, 6.0, 10, 4), QStringLiteral("név"), dolt, bal);
    f.felirat(QRectF(11.9, 6.0, 50, 4), VarSzoveg(elso(QStringLiteral("ugyfel_nev"))), kover, bal);
    f.felirat(QRectF(1.1, 11.4, 10, 4), QStringLiteral("cím"), dolt, bal);
    f.felirat(QRectF(11.9, 11.4, 50, 4), VarSzoveg(elso(QStringLiteral("ugyfelcim"))), sima, bal);
    f.keret(QRectF(0, 18.0, 62.7, 17.2));
    f.felirat(QRectF(1.1, 18.6, 60, 4), QStringLiteral("kölcsönzés adatai"), dolt, bal);
    f.felirat(QRectF(1.1, 24.0, 20, 4), QStringLiteral("lejárat napja"), dolt, bal);
    f.felirat(QRectF(21.4, 24.0, 40, 4), rovidDatum(elso(QStringLiteral("dat_visszakell"))), kover, bal);
    f.felirat(QRectF(1.1, 29.4, 20, 4), QStringLiteral("lejárat ideje"), dolt, bal);
    f.felirat(QRectF(21.4, 29.4, 40, 4), rovidIdo(elso(QStringLiteral("ido_visszakell"))), kover, bal);

    f.keret(QRectF(63.5, 0, 63.8, 9.8));
    f.felirat(QRectF(63.5, 0, 63.8, 9.8), QStringLiteral("Kölcsönzés"), Betu{QStringLiteral("Tahoma"), 16, true, false},
              Qt::AlignCenter);
    f.keret(QRectF(63.5, 10.6, 63.8, 24.6));
    f.felirat(QRectF(64.6, 11.2, 60, 4), QStringLiteral("kölcsönbe adó adatok"), dolt, bal);
    f.felirat(QRectF(64.6, 16.6, 62, 4), Tbl.tulajdonos, kover, bal);
    f.felirat(QRectF(64.6, 22.0, 11, 4), QStringLiteral("cím"), dolt, bal);
    f.felirat(QRectF(76.2, 22.0, 19.8, 4), Tbl.varos, sima, bal);
    f.felirat(QRectF(96.3, 22.0, 30.8, 4), Tbl.cim, sima, bal);
    f.felirat(QRectF(64.6, 27.4, 11, 4), QStringLiteral("telefon"), dolt, bal);
    f.felirat(QRectF(76.2, 27.4, 50, 4), Tbl.telefon, sima, bal);

    f.felirat(QRectF(1.1, 36.5, 13, 4), QStringLiteral("kód"), dolt, bal);
    f.felirat(QRectF(14.8, 36.5, 60, 4), QStringLiteral("tétel megnevezés"), dolt, bal);
    f.felirat(QRectF(77.3, 36.5, 25, 4), QStringLiteral("árkat"), dolt, bal);
    f.felirat(QRectF(102.3, 36.5, 25, 4), QStringLiteral("várható ár"), dolt, jobb);
    f.alsoVonal(0, w, 2, Ezust);

    Sav& r = j.reszlet;
    r.magassag = 6.6;
    r.mezo(QRectF(1.1, 0, 12.7, 6.6), QStringLiteral("azon"), sima, bal);
    r.mezo(QRectF(14.8, 0, 61.6, 6.6), QStringLiteral("video_nev"), sima, bal);
    r.mezo(QRectF(77.0, 0, 25.9, 6.6), QStringLiteral("arkat_nev"), sima, bal);
    // Heading, price cells and total have different boxes but share one right edge, 127.3 mm
    // (102.3 + 25, 104.8 + 22.5, 102.7 + 24.6), so the right-aligned figures stand under each
    // other.
    r.kifejezes(QRectF(104.8, 0, 22.5, 6.6), [](const Kornyezet& k) { return szam(k.ertek(QStringLiteral("ar"))); },
                sima, jobb);
    r.alsoVonal(0, w, 0.5, Ezust);

    Sav& o = j.osszegzes;
    o.magassag = 12.4;
    o.felirat(QRectF(58.2, 0, 40, 6), QStringLiteral("várható összesen"), dolt, bal);
    // Summed once here, over the whole of Qry, because the label below takes finished text.
    const double osszes = Qry.osszeg(QStringLiteral("ar"));
    o.felirat(QRectF(102.7, 0, 24.6, 6), SzamSzoveg(osszes), kover, jobb);
    o.vonal(6.4, 0, w, 0.5, Ezust);
    o.felirat(QRectF(0, 6.8, w, 5.0), kolcsszoveg, Betu{QStringLiteral("Times New Roman"), 8, false, false});
    // utolso() is the element added last, so this line must directly follow the note's label; an
    // element added in between would get the setting instead.
    o.utolso().tordel = true;
    o.alsoVonal(0, w, 0.5, Ezust);

    // Only the foot uses this frame data, so title and identifier are enough and no owner is set.
    Keret k;
    k.cim = j.cim;
    k.azonosito = QStringLiteral("qrKolcsonzes");
    Sav& l = j.oldalLab;
    l.magassag = 29.6;
    l.vonal(0, 0, w, 0.5, Ezust);
    // The signature line, from 74.1 to 113.5 mm across, with its caption 0.3 mm below it.
    l.vonal(8.5, 74.1, 74.1 + 39.4, 0.5, Ezust);
    l.felirat(QRectF(74.1, 8.8, 39.4, 4), QStringLiteral("átvétel igazolása"), dolt, Qt::AlignHCenter | Qt::AlignTop);
    labSorok(l, k, 15.1, w, Betu{QStringLiteral("Courier New"), 8, false, false});
    return j;
}

Dokumentum TqrKolcsonzes::dokumentum() const { return jelentes().tordel(Qry); }

// A failed read shows the reason and prints nothing.
void PrintRptKolcsonzes(int kolcsid, QWidget* owner)
{
    TqrKolcsonzes r(kolcsid);
    QString hiba;
    if (!r.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    kiad(r.dokumentum(), true, owner);
}

} // namespace kz::rental
