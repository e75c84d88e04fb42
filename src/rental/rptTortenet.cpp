/*
 * Prints the rental history from either side: the items one customer had, or the customers who had
 * one item. The flag m_ugyfelre picks the WHERE clause in the query and, in dokumentum(), which
 * name heads the page and which fills the rows, so both places have to agree on its meaning.
 * nyit() must fill Qry before dokumentum() lays it out.
 */
#include "rental/rptTortenet.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "reports/Keret.h"
#include "reports/Nyomtato.h"
#include "seged/Seged.h"

#include <QSqlError>

namespace kz::rental {

using namespace kz::reports;
using namespace kz::seged;

QSqlQuery tortenetLekerdezes(bool ugyfelre, int id, QString* hiba)
{
    QSqlQuery q(data::db());
    // Both endings use the same :id placeholder, so one bind serves either case. Left joins keep a
    // history row whose customer or video is not found, and the rows are sorted by their own key,
    // not by date.
    q.prepare(QStringLiteral("SELECT\n"
                             " ugyfel_video.ugyfel_video,\n"
                             " ugyfel_video.ugyfel,\n"
                             " ugyfel.ugyfel_nev,\n"
                             " ugyfel_video.video,\n"
                             " video.video_nev,\n"
                             " ugyfel_video.datum\n"
                             "FROM ugyfel_video\n"
                             " LEFT OUTER JOIN ugyfel ON (ugyfel_video.ugyfel = ugyfel.ugyfel)\n"
                             " LEFT OUTER JOIN video ON (ugyfel_video.video = video.video)\n")
              + (ugyfelre ? QStringLiteral("WHERE ugyfel_video.ugyfel = :id ORDER BY ugyfel_video.ugyfel_video;")
                          : QStringLiteral("WHERE ugyfel_video.video = :id ORDER BY ugyfel_video.ugyfel_video;")));
    q.bindValue(QStringLiteral(":id"), id);
    // The failed query is still returned; nyit() recognises it by isActive().
    if (!q.exec() && hiba)
        *hiba = data::hibaSzoveg(q.lastError());
    return q;
}

TqrTortenet::TqrTortenet(bool ugyfelre, int id) : m_ugyfelre(ugyfelre), m_id(id) {}

bool TqrTortenet::nyit(QString* hiba)
{
    QSqlQuery q = tortenetLekerdezes(m_ugyfelre, m_id, hiba);
    if (!q.isActive())
        return false;
    Qry = TablaAdat::lekerdezesbol(q);
    return true;
}

Dokumentum TqrTortenet::dokumentum() const
{
    Jelentes j;
    j.cim = QStringLiteral("Kiadott tételek");
    const double w = j.szelesseg();
    // The two names swap roles: for a customer, ugyfel_nev stands once in the head and video_nev
    // in each row; for an item it is the other way round.
    const QString nevMezo = m_ugyfelre ? QStringLiteral("ugyfel_nev") : QStringLiteral("video_nev");
    const QString oszlopMezo = m_ugyfelre ? QStringLiteral("video_nev") : QStringLiteral("ugyfel_nev");
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;

    Keret k;
    k.fajta = KeretFajta::Pult;
    k.cim = QStringLiteral("Történet");
    k.cimBetu.csalad = QStringLiteral("Arial");
    k.azonosito = QStringLiteral("qrLista2");
    k.tulaj = Tulajdonos::betolt();
    Sav& f = j.oldalFej;
    // `f` refers to the report's own head, so this assignment fills it. It replaces the whole band
    // and must come before the labels added below, and after the frame data it is built from.
    f = oldalFej(k, w);
    const double cimSz = cimSzelesseg(k, w);
    f.felirat(QRectF(0, 9.5, cimSz, 5), m_ugyfelre ? QStringLiteral("ügyfél") : QStringLiteral("Tétel:"),
              Betu{QStringLiteral("Arial"), 10, false, true});
    // The WHERE clause holds the id fixed, so row 0 names the same customer or item as the other
    // rows. The name is known only from these rows: an empty history leaves it blank.
    f.felirat(QRectF(0, 14.5, cimSz, 5), Qry.sorok() > 0 ? VarSzoveg(Qry.ertek(0, nevMezo)) : QString(),
              Betu{QStringLiteral("Arial"), 10, true, false});
    const Betu dolt{QStringLiteral("Arial"), 8, false, true};
    const double y = keretMeret(k.fajta).feliratY;
    f.felirat(QRectF(9.3, y, 20.2, 4.5), QStringLiteral("dátum"), dolt, bal);
    f.felirat(QRectF(30.4, y, 51.9, 4.5), m_ugyfelre ? QStringLiteral("tétel") : QStringLiteral("ügyfél"), dolt, bal);

    const Betu sima{QStringLiteral("Arial"), 8, false, false};
    Sav& r = j.reszlet;
    r.magassag = 6.6;
    r.kifejezes(QRectF(9.3, 0, 20.2, 6.6), [](const Kornyezet& kr) {
        return datumSzoveg(kr.ertek(QStringLiteral("datum")));
    }, sima, bal);
    r.mezo(QRectF(30.4, 0, 51.9, 6.6), oszlopMezo, sima, bal);
    r.alsoVonal(0, w, 0.5, Ezust);

    // Set after the head is built, which carries "Történet", while the foot gets "Kiadott
    // tételek".
    k.cim = j.cim; // the foot names the report
    j.oldalLab = oldalLab(k, w);
    return j.tordel(Qry);
}

// On a failed read the reason is shown and neither print nor preview starts.
void PrintRptTortenet(bool nyomtat, bool ugyfelre, int id, QWidget* owner)
{
    TqrTortenet r(ugyfelre, id);
    QString hiba;
    if (!r.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return;
    }
    kiad(r.dokumentum(), nyomtat, owner);
}

} // namespace kz::rental
