#include "rental/rptTortenet.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "reports/Keret.h"
#include "reports/Nyomtato.h"
#include "seged/RacsSeged.h"
#include "rental/rptSeged.h"
#include "seged/Seged.h"

#include <QSqlError>

namespace kz::rental {

using namespace kz::reports;
using namespace kz::seged;

using namespace reports;

QSqlQuery tortenetLekerdezes(bool ugyfelre, int id, QString* hiba)
{
    QSqlQuery q(data::db());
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
    if (!q.exec() && hiba)
        *hiba = q.lastError().text();
    return q;
}

TqrTortenet::TqrTortenet(bool ugyfelre, int id) : m_ugyfelre(ugyfelre), m_id(id) {}

bool TqrTortenet::nyit(QString* hiba)
{
    QString h;
    QSqlQuery q = tortenetLekerdezes(m_ugyfelre, m_id, &h);
    return rental::jelentesAdat(q, h, Qry, hiba);
}

Dokumentum TqrTortenet::dokumentum() const
{
    Jelentes j;
    j.cim = QStringLiteral("Kiadott tételek");
    const double w = j.szelesseg();
    const QString nevMezo = m_ugyfelre ? QStringLiteral("ugyfel_nev") : QStringLiteral("video_nev");
    const QString oszlopMezo = m_ugyfelre ? QStringLiteral("video_nev") : QStringLiteral("ugyfel_nev");
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;

    Sav& f = j.oldalFej;
    f = rental::listaFej(QStringLiteral("Történet"), QStringLiteral("Arial"), w);
    const double cimSz = rental::listaFejCimSzelesseg();
    f.felirat(QRectF(0, 9.5, cimSz, 5), m_ugyfelre ? QStringLiteral("ügyfél") : QStringLiteral("Tétel:"),
              Betu{QStringLiteral("Arial"), 10, false, true});
    f.felirat(QRectF(0, 14.5, cimSz, 5), Qry.sorok() > 0 ? VarSzoveg(Qry.ertek(0, nevMezo)) : QString(),
              Betu{QStringLiteral("Arial"), 10, true, false});
    const Betu dolt{QStringLiteral("Arial"), 8, false, true};
    const double y = rental::listaFejOszlopY();
    f.felirat(QRectF(9.3, y, 20.2, 4.5), QStringLiteral("dátum"), dolt, bal);
    f.felirat(QRectF(30.4, y, 51.9, 4.5), m_ugyfelre ? QStringLiteral("tétel") : QStringLiteral("ügyfél"), dolt, bal);

    const Betu sima{QStringLiteral("Arial"), 8, false, false};
    Sav& r = j.reszlet;
    r.magassag = 6.6;
    r.kifejezes(QRectF(9.3, 0, 20.2, 6.6), [](const Kornyezet& k) {
        return seged::datumSzoveg(k.ertek(QStringLiteral("datum")));
    }, sima, bal);
    r.mezo(QRectF(30.4, 0, 51.9, 6.6), oszlopMezo, sima, bal);
    r.alsoVonal(0, w, 0.5, Ezust);

    j.oldalLab = rental::listaLab(j.cim, QStringLiteral("qrLista2"), w);
    return j.tordel(Qry);
}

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
