#include "rental/UgyfelMuvelet.h"
#include "data/Helyreallitas.h"

#include "rental/Penztar.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace kz::rental {

using namespace kz::seged;

namespace {

// More lines would push the message box's button off the screen.
constexpr int kFelsoroltTetelek = 10;

} // namespace

bool ugyfelTorol(int ugyfel, QString* hiba, QSqlDatabase d)
{
    // The items out are read under the write lock, so a rental accepted at
    // another counter meanwhile is either seen here or waits for the delete.
    data::Tranzakcio t(d);
    if (!t.ok())
        return irasHibaval(hiba, t.hiba());
    QSqlQuery r(d);
    r.prepare(QStringLiteral("SELECT video.azon, video.video_nev, ugyfel.azon, ugyfel.ugyfel_nev "
                             "FROM video JOIN ugyfel ON ugyfel.ugyfel = video.ugyfel "
                             "WHERE video.ugyfel = ? AND video.kint = 'I' ORDER BY video.azon, video.video"));
    r.addBindValue(ugyfel);
    if (!r.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(r.lastError()));
    QStringList tetelek;
    QString kie;
    int tobb = 0;
    while (r.next()) {
        kie = kodSzoveg(VarEgesz(r.value(2))) + QLatin1Char(' ') + VarSzoveg(r.value(3));
        if (tetelek.size() < kFelsoroltTetelek)
            tetelek << kodSzoveg(VarEgesz(r.value(0))) + QLatin1Char(' ') + VarSzoveg(r.value(1));
        else
            ++tobb;
    }
    if (!tetelek.isEmpty()) {
        // Deleting the customer would leave these items out to nobody.
        if (tobb)
            tetelek << QStringLiteral("… és még %1 tétel").arg(tobb);
        return hibaval(hiba, QStringLiteral("Az ügyfél nem törölhető, mert tételek vannak nála kölcsönben.\n"
                                            "Ügyfél: %1\nNála lévő tételek:\n%2\n"
                                            "Előbb vegye vissza a tételeket.")
                                 .arg(kie, tetelek.join(QLatin1Char('\n'))));
    }
    QSqlQuery q(d);
    q.prepare(QStringLiteral("DELETE FROM ugyfel WHERE ugyfel = ?"));
    q.addBindValue(ugyfel);
    if (!q.exec())
        return irasHibaval(hiba, data::hibaSzoveg(q.lastError()));
    return t.commit() || irasHibaval(hiba, t.hiba());
}

} // namespace kz::rental
