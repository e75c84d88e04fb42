#include "rental/Kiadas.h"

#include "data/Helyreallitas.h"
#include "rental/Penztar.h"
#include "rental/UgyfelFigyelmeztetes.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kz::rental {

Kiadas::Kiadas(int video, bool lejartTilt, QSqlDatabase d)
    : m_db(std::move(d)), m_video(video), m_lejartTilt(lejartTilt)
{
}

Kiadas::~Kiadas() = default;

Kiadas::Eredmeny Kiadas::futtat(const Valasztok& v, QString* hiba)
{
    // An item out or in another counter's open rental is refused before the
    // operator chooses anything.
    if (!kiadhato(m_video, hiba, m_db))
        return Elutasitva;
    m_ugyfel = v.ugyfel ? v.ugyfel() : 0;
    if (m_ugyfel <= 0) // declined, or accepted in an empty list: nobody to rent to
        return Megszakitva;
    if (!kolcsonozhet(m_ugyfel, m_lejartTilt, seged::ora::most(), hiba, m_db))
        return Elutasitva;
    m_ora = 0;
    m_fiztip = v.fiztip ? v.fiztip(&m_ora) : 0;
    if (m_fiztip <= 0)
        return Megszakitva;
    // The rental number is taken with the first item's write.
    m_kezdet = std::make_unique<KolcsonzesMuvelet>(m_ugyfel, 0, m_fiztip, m_ora, m_db);
    if (m_kezdet->kezd(m_video, hiba))
        return Indult;
    m_kezdet.reset();
    return NemIndult;
}

bool visszaveheto(int video, int* ugyfel, QString* hiba, const QSqlDatabase& d)
{
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT kint, ugyfel FROM video WHERE video = ?"));
    q.addBindValue(video);
    if (!q.exec())
        return olvasasHibaval(hiba, data::hibaSzoveg(q.lastError(), d));
    if (!q.next()) {
        if (hiba)
            hiba->clear();
        return false;
    }
    if (seged::VarSzoveg(q.value(0)) != QLatin1String("I"))
        return hibaval(hiba, QStringLiteral("Ez a tétel még nincs kiadva"));
    if (ugyfel)
        *ugyfel = q.value(1).toInt();
    return true;
}

} // namespace kz::rental
