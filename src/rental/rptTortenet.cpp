#include "rental/rptTortenet.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "reports/Keret.h"
#include "reports/Nyomtato.h"
#include "shell/Seged.h"

#include <QSqlError>

namespace kz {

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
    if (!h.isEmpty()) {
        if (hiba)
            *hiba = h;
        return false;
    }
    Qry = TablaAdat::lekerdezesbol(q);
    return true;
}

Dokumentum TqrTortenet::dokumentum() const
{
    Jelentes j;
    j.cim = QStringLiteral("Kiadott tételek");
    const double w = j.szelesseg();
    const Tulajdonos tulaj = Tulajdonos::betolt();
    const QString nevMezo = m_ugyfelre ? QStringLiteral("ugyfel_nev") : QStringLiteral("video_nev");
    const QString oszlopMezo = m_ugyfelre ? QStringLiteral("video_nev") : QStringLiteral("ugyfel_nev");
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter;

    Sav& f = j.oldalFej;
    f.magassag = 30.1;
    f.vonal(0, 0, 55.9, 0.75);
    f.felirat(QRectF(0, 1.0, 55.9, 7.5), QStringLiteral("Történet"), Betu{QStringLiteral("Arial"), 16, true, false});
    f.felirat(QRectF(0, 9.5, 55.9, 5), m_ugyfelre ? QStringLiteral("ügyfél") : QStringLiteral("Tétel:"),
              Betu{QStringLiteral("Arial"), 10, false, true});
    f.felirat(QRectF(0, 14.5, 55.9, 5), Qry.sorok() > 0 ? VarSzoveg(Qry.ertek(0, nevMezo)) : QString(),
              Betu{QStringLiteral("Arial"), 10, true, false});
    f.vonal(21.5, 0, 55.9, 0.75);
    const double x = w - 49.3;
    f.vonal(0, x, w, 0.75);
    tulajdonosBlokk(f, tulaj, QRectF(x, 0, 49.3, 21.5), true, 10);
    f.vonal(21.5, x, w, 0.75);
    const Betu dolt{QStringLiteral("Arial"), 8, false, true};
    f.felirat(QRectF(9.3, 23.8, 20.2, 4.5), QStringLiteral("dátum"), dolt, bal);
    f.felirat(QRectF(30.4, 23.8, 51.9, 4.5), m_ugyfelre ? QStringLiteral("tétel") : QStringLiteral("ügyfél"), dolt, bal);
    f.alsoVonal(0, w, 2, Ezust);

    const Betu sima{QStringLiteral("Arial"), 8, false, false};
    Sav& r = j.reszlet;
    r.magassag = 6.6;
    r.kifejezes(QRectF(9.3, 0, 20.2, 6.6), [](const Kornyezet& k) {
        const QDate d = data::toDate(k.ertek(QStringLiteral("datum")));
        return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
    }, sima, bal);
    r.mezo(QRectF(30.4, 0, 51.9, 6.6), oszlopMezo, sima, bal);
    r.alsoVonal(0, w, 0.5, Ezust);

    Keret k;
    k.cim = j.cim;
    k.azonosito = QStringLiteral("qrLista2");
    Sav& l = j.oldalLab;
    l.magassag = 14.6;
    l.vonal(0, 0, w, 0.5, Ezust);
    labSorok(l, k, 1.0, w, Betu{QStringLiteral("Courier New"), 8, false, false});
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

} // namespace kz
