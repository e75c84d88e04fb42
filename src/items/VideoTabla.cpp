#include "items/VideoTabla.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/HatterSzamlalo.h"
#include "data/Helyreallitas.h"
#include "data/HunRend.h"
#include "data/Kesedelem.h"
#include "data/TetelSor.h"
#include "seged/Kepek.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kz::items {

using namespace kz::seged;

namespace {

// Keys in a sample of the order: enough that an estimated position is
// within a few hundredths of the whole, few enough to read at once.
constexpr int kMintaMeret = 2000;

// The item row's fields the grid shows, one per column.
const char* const kMezok[VideoTabla::OszlopSzam] = {
    "kint", "azon", "video_nev", "tipus_nev", "arkat_nev", "dat_kiadva", "ido_kiadva", "dat_visszakell",
    "ido_visszakell", "ugyfel_nev", "kolcsonozve"};

// The key first, then the columns, then the set-aside hold of the copy.
const QStringList& sorMezok()
{
    static const QStringList l = [] {
        QStringList m{QStringLiteral("video")};
        for (const char* n : kMezok)
            m << QLatin1String(n);
        m << data::tetelsor::felretettMezok();
        return m;
    }();
    return l;
}

} // namespace

VideoTabla::VideoTabla(QObject* parent) : QAbstractTableModel(parent), m_szamlalo(new data::HatterSzamlalo(this))
{
    connect(m_szamlalo, &data::HatterSzamlalo::kesz, this, &VideoTabla::valaszok, Qt::QueuedConnection);
}

VideoTabla::~VideoTabla()
{
    // Its thread ends before the model it reports to.
    delete m_szamlalo;
}

QColor VideoTabla::felretettSzin() { return QColor(198, 232, 190); }

int VideoTabla::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sorok.size());
}

int VideoTabla::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : OszlopSzam;
}

QVariant VideoTabla::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_sorok.size())
        return {};
    const Sor& s = m_sorok.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant& v = s.mezo[index.column()];
        if (v.isNull())
            return {};
        switch (index.column()) {
        case OKint:
            return {};
        case ODatKi:
        case ODatVk:
            return seged::rovidDatum(v);
        case OIdoKi:
        case OIdoVk:
            return seged::idoSzoveg(v);
        default:
            return v;
        }
    }
    case Qt::DecorationRole:
        if (index.column() == OKint)
            return ImageList1(s.mezo[OKint].toString() == QLatin1String("N") ? 57 : 14);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == OAzon || index.column() == OKolcs)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case LejartSzerep:
        // The clock is read at every paint, so a row turns red when its time comes.
        return data::igen(s.mezo[OKint])
               && data::kesik(data::toDate(s.mezo[ODatVk]), data::toTime(s.mezo[OIdoVk]), ora::most());
    case Qt::BackgroundRole:
        if (!s.felretettNev.isNull())
            return felretettSzin();
        return {};
    case Qt::ToolTipRole:
        if (s.felretettNev.isNull())
            return {};
        return QStringLiteral("Félretéve: %1, átvételi határidő: %2")
            .arg(s.felretettNev.toString(), seged::datumSzoveg(s.felretettHatarido));
    case VideoSzerep:
        return s.video;
    case KintSzerep:
        return s.mezo[OKint];
    default:
        return {};
    }
}

QVariant VideoTabla::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= OszlopSzam)
        return {};
    if (role == Qt::DisplayRole)
        // The status column's title is the grid's own; the rest are the row's.
        return section == OKint ? QStringLiteral("!") : data::tetelsor::felirat(QLatin1String(kMezok[section]));
    if (role == Qt::TextAlignmentRole && section == OKint)
        return int(Qt::AlignCenter);
    return {};
}

QString VideoTabla::kulcsOszlop() const
{
    return data::tetelsor::rendezoMezo(m_sorrend == Cim);
}

QString VideoTabla::szuroFeltetel() const
{
    return m_szuro ? data::tetelsor::kintFeltetel() : QString();
}

QVector<VideoTabla::Sor> VideoTabla::futtat(const QString& feltetel, const QVariantList& ertekek, bool novekvo,
                                            int n, qint64 offset) const
{
    QStringList felt;
    if (!feltetel.isEmpty())
        felt << feltetel;
    if (m_szuro)
        felt << szuroFeltetel();
    const QString irany = novekvo ? QString() : QStringLiteral(" DESC");
    // Items without a title or code come first, on every engine.
    const QString nullok = novekvo ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    const QString rendezes = QStringLiteral("%1%2%3, video.video%2").arg(kulcsOszlop(), irany, nullok);
    const QString sql = data::tetelsor::lekerdezes(sorMezok(), felt.join(QStringLiteral(" AND ")), rendezes, n, offset);
    QVector<Sor> out;
    QSqlQuery* qp = lekerdezes(sql);
    if (!qp)
        return out;
    QSqlQuery& q = *qp;
    for (int i = 0; i < ertekek.size(); ++i)
        q.bindValue(i, ertekek.at(i));
    if (!q.exec()) {
        m_hiba = data::hibaSzoveg(q.lastError());
        return out;
    }
    const int kulcsMezo = m_sorrend == Kod ? OAzon : OCim;
    while (q.next()) {
        Sor s;
        s.video = q.value(0).toInt();
        for (int c = 0; c < OszlopSzam; ++c)
            s.mezo[c] = q.value(c + 1);
        s.felretettNev = q.value(OszlopSzam + 1);
        s.felretettHatarido = q.value(OszlopSzam + 2);
        s.kulcs = s.mezo[kulcsMezo];
        out.append(s);
    }
    q.finish();
    return out;
}

QSqlQuery* VideoTabla::lekerdezes(const QString& sql) const
{
    // Statements are parsed once and reused; every search and slide runs one.
    auto it = m_kesz.find(sql);
    if (it != m_kesz.end())
        return &*it;
    if (m_kesz.size() > 40)
        m_kesz.clear();
    QSqlQuery q(data::db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_hiba = data::hibaSzoveg(q.lastError());
        return nullptr;
    }
    return &*m_kesz.insert(sql, q);
}

QVector<VideoTabla::Sor> VideoTabla::lekeres(bool elore, bool kezdet, const QVariant& kulcs, int video, bool zart,
                                             int n) const
{
    // NULL keys come first in the order (by `video`), then the keys in
    // (key, video) order; row-value comparisons skip NULLs, so the two parts
    // are read apart.
    const QString k = kulcsOszlop();
    const QString nullResz = k + QStringLiteral(" IS NULL");
    const QString ertekResz = k + QStringLiteral(" IS NOT NULL");
    const QString nagyobb = zart ? QStringLiteral(">=") : QStringLiteral(">");
    const QString kisebb = zart ? QStringLiteral("<=") : QStringLiteral("<");
    QVector<Sor> out;
    if (elore) {
        if (kezdet) {
            out = futtat(nullResz, {}, true, n);
        } else if (kulcs.isNull()) {
            out = futtat(nullResz + QStringLiteral(" AND video.video %1 ?").arg(nagyobb), {video}, true, n);
        } else {
            return futtat(QStringLiteral("(%1, video.video) %2 (?, ?)").arg(k, nagyobb), {kulcs, video}, true, n);
        }
        if (out.size() < n)
            out += futtat(ertekResz, {}, true, n - int(out.size()));
        return out;
    }
    if (kezdet) {
        out = futtat(ertekResz, {}, false, n);
    } else if (kulcs.isNull()) {
        return futtat(nullResz + QStringLiteral(" AND video.video %1 ?").arg(kisebb), {video}, false, n);
    } else {
        out = futtat(QStringLiteral("(%1, video.video) %2 (?, ?)").arg(k, kisebb), {kulcs, video}, false, n);
    }
    if (out.size() < n)
        out += futtat(nullResz, {}, false, n - int(out.size()));
    return out;
}

void VideoTabla::csere(QVector<Sor> sorok, bool elejen, bool vegen, qint64 kezdo)
{
    beginResetModel();
    m_sorok = std::move(sorok);
    m_elejen = elejen;
    m_vegen = vegen;
    m_kezdo = elejen ? 0 : kezdo;
    ++m_kezdoJel;
    m_kezdoHorgony = 0;
    endResetModel();
}

bool VideoTabla::nyit()
{
    m_hiba.clear();
    m_kesz.clear();
    if (!data::db().isOpen()) {
        m_hiba = QStringLiteral("Az adatbázis nincs megnyitva.");
        m_nyitva = false;
        csere({}, true, true, 0);
        return false;
    }
    m_nyitva = true;
    szamlalasElavul();
    m_osszesBecsles = -1;
    mintaElvet();
    elso();
    return m_hiba.isEmpty();
}

void VideoTabla::bezar()
{
    // The statements belong to the connection, which may be closed next.
    m_kesz.clear();
    m_nyitva = false;
    szamlalasElavul();
    m_osszesBecsles = -1;
    mintaElvet();
    // The database may be closed next, and held alone by maintenance: the
    // background lets its connection go first.
    m_szamlalo->elvet();
    m_szamlalo->bevar();
    m_szamlalo->atvesz();
    csere({}, true, true, 0);
}

void VideoTabla::setSorrend(Sorrend s)
{
    m_sorrend = s;
    mintaElvet();
    if (m_nyitva)
        elso();
}

void VideoTabla::setSzuro(bool csakKint)
{
    m_szuro = csakKint;
    szamlalasElavul();
    m_osszesBecsles = -1;
    mintaElvet();
    if (m_nyitva)
        elso();
}

void VideoTabla::elso()
{
    if (!m_nyitva)
        return;
    // A screen; the rows beyond are read as the cursor moves on.
    const int n = m_kepernyo + 1;
    QVector<Sor> s = lekeres(true, true, {}, 0, false, n);
    const bool vege = s.size() < n;
    csere(std::move(s), true, vege, 0);
}

void VideoTabla::utolso()
{
    if (!m_nyitva)
        return;
    const int n = m_kepernyo + 1;
    QVector<Sor> s = lekeres(false, true, {}, 0, false, n);
    std::reverse(s.begin(), s.end());
    const bool eleje = s.size() < n;
    csere(std::move(s), eleje, true, -1);
}

int VideoTabla::video(int sor) const
{
    return sor >= 0 && sor < m_sorok.size() ? m_sorok.at(sor).video : 0;
}

int VideoTabla::sorOf(int video) const
{
    for (int i = 0; i < m_sorok.size(); ++i)
        if (m_sorok.at(i).video == video)
            return i;
    return -1;
}

int VideoTabla::keresKod(qint64 azon, QVariant* kulcs) const
{
    if (!m_nyitva)
        return 0;
    QSqlQuery* q = lekerdezes(
        QStringLiteral("SELECT video.video, %1 FROM video WHERE video.azon = ?%2 "
                       "ORDER BY video.azon, video.video LIMIT 1")
            .arg(kulcsOszlop(), m_szuro ? QStringLiteral(" AND ") + szuroFeltetel() : QString()));
    if (!q)
        return 0;
    q->bindValue(0, azon);
    int video = 0;
    if (q->exec() && q->next()) {
        video = q->value(0).toInt();
        if (kulcs)
            *kulcs = q->value(1);
    }
    q->finish();
    return video;
}

int VideoTabla::keresCim(const QString& eleje, QVariant* kulcs) const
{
    if (!m_nyitva)
        return 0;
    if (eleje.isEmpty()) {
        // The first title in title order, empty titles included.
        const QVector<Sor> s = lekeres(true, true, {}, 0, false, 1);
        if (s.isEmpty())
            return 0;
        if (kulcs)
            *kulcs = s.first().kulcs;
        return s.first().video;
    }
    const QString szuro = m_szuro ? QStringLiteral(" AND ") + szuroFeltetel() : QString();
    // First seek: the first title that begins with the text with the shared
    // accents ignored. The titles that do lie in a few stretches of the name
    // index, one for each way the text's digraphs can be spelled ("sz" as
    // one letter, "sZ" as two, far apart in the order); the first title of
    // each stretch is sought and the least of them taken. A digraph of the
    // order can put titles that do not begin with the text among those that
    // do ("meccs" among the "mecs" ones), so the seek reads on through the
    // bounded stretch. Typed accents are meant, so when that title does not
    // carry them, a second seek looks for the first that does in the same
    // stretches; only when none does, the first one stands.
    // A stretch is read a few rows at a time, each read a seek on the
    // name index with a limit: where its first rows begin with the text (as
    // a rule) no more is read, however many titles the stretch holds. The
    // reads are ordered by the title alone, as the index is, so that the
    // server walks the index and stops at the limit; ordered by the item
    // too, a server that misjudges the stretch as short reads all of it
    // and sorts. Items of one title either all begin with the text or none
    // does, so a read goes on after the last title read, and the first item
    // of the title found is looked up apart when it has namesakes.
    const QList<data::hun::PrefixRange> szakaszok = data::hun::prefixRanges(eleje);
    const QString sorrend = QStringLiteral(" ORDER BY video.video_nev NULLS FIRST LIMIT ?");
    const QString mezok = QStringLiteral("SELECT video.video, video.video_nev, %1 FROM video WHERE ").arg(kulcsOszlop());
    const auto hatar = [](const data::hun::PrefixRange& r) {
        return r.upper.isEmpty() ? QString() : QStringLiteral(" AND video.video_nev < ?");
    };
    int video = 0;
    QVariant talalt;
    QString talaltNev;
    bool tobb = false; // the title found may have namesakes
    bool pontos = false;
    // Takes a title found in one stretch when it comes before the one found so far.
    const auto jelolt = [&](int v, const QVariant& k, const QString& nev, bool t) {
        if (video && data::hun::compare(nev, talaltNev) >= 0)
            return;
        video = v;
        talalt = k;
        talaltNev = nev;
        tobb = t;
        pontos = nev.startsWith(eleje, Qt::CaseInsensitive);
    };
    m_keresOlvasott = 0;
    for (const data::hun::PrefixRange& r : szakaszok) {
        const QString elsoSql = mezok + QStringLiteral("video.video_nev >= ?%1%2").arg(hatar(r), szuro) + sorrend;
        const QString tovabbSql = mezok + QStringLiteral("video.video_nev > ?%1%2").arg(hatar(r), szuro) + sorrend;
        QVariant utolsoNev;
        for (int limit = 8;; limit = qMin(limit * 4, 4096)) {
            QSqlQuery* qp = lekerdezes(utolsoNev.isValid() ? tovabbSql : elsoSql);
            if (!qp)
                return 0;
            QSqlQuery& q = *qp;
            int i = 0;
            q.bindValue(i++, utolsoNev.isValid() ? utolsoNev : QVariant(r.lower));
            if (!r.upper.isEmpty())
                q.bindValue(i++, r.upper);
            q.bindValue(i, limit);
            if (!q.exec()) {
                m_hiba = data::hibaSzoveg(q.lastError());
                return 0;
            }
            int olvasott = 0;
            bool van = false;
            while (q.next()) {
                ++olvasott;
                const QString nev = q.value(1).toString();
                utolsoNev = q.value(1);
                if (data::hun::startsWith(nev, eleje)) {
                    const int v = q.value(0).toInt();
                    const QVariant k = q.value(2);
                    // The next row tells whether the title goes on.
                    const bool t = q.next() ? (++olvasott, q.value(1).toString() == nev) : olvasott == limit;
                    jelolt(v, k, nev, t);
                    van = true;
                    break;
                }
            }
            q.finish();
            m_keresOlvasott += olvasott;
            if (van || olvasott < limit)
                break;
        }
    }
    if (video && !pontos) {
        QString minta = eleje;
        minta.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        minta += QLatin1Char('%');
        const QString like = data::Engine::of(data::db()).likeNoCase();
        bool ekezetes = false;
        for (const data::hun::PrefixRange& r : szakaszok) {
            QSqlQuery* p = lekerdezes(
                QStringLiteral("SELECT video.video, video.video_nev, %1 FROM video WHERE video.video_nev >= ?%2 "
                               "AND video.video_nev %4 ? ESCAPE '\\'%3 ORDER BY video.video_nev NULLS FIRST LIMIT 2")
                    .arg(kulcsOszlop(), hatar(r), szuro, like));
            if (!p)
                continue;
            int i = 0;
            p->bindValue(i++, r.lower);
            if (!r.upper.isEmpty())
                p->bindValue(i++, r.upper);
            p->bindValue(i, minta);
            if (p->exec() && p->next()) {
                const int v = p->value(0).toInt();
                const QVariant k = p->value(2);
                const QString nev = p->value(1).toString();
                const bool t = p->next() && p->value(1).toString() == nev;
                // The first title without the accents gives way to any that has them.
                if (!ekezetes)
                    video = 0;
                ekezetes = true;
                jelolt(v, k, nev, t);
            }
            p->finish();
        }
    }
    if (video && tobb) {
        // Of the items of that title the register shows the lowest key first.
        QSqlQuery* p = lekerdezes(QStringLiteral("SELECT video.video, %1 FROM video WHERE video.video_nev = ?%2 "
                                                 "ORDER BY video.video LIMIT 1")
                                      .arg(kulcsOszlop(), szuro));
        if (!p)
            return 0;
        p->bindValue(0, talaltNev);
        if (!p->exec()) {
            m_hiba = data::hibaSzoveg(p->lastError());
            return 0;
        }
        if (p->next()) {
            video = p->value(0).toInt();
            talalt = p->value(1);
        }
        p->finish();
    }
    if (video && kulcs)
        *kulcs = talalt;
    return video;
}

bool VideoTabla::horgony(int video)
{
    if (!m_nyitva)
        return false;
    QSqlQuery q(data::db());
    q.prepare(QStringLiteral("SELECT %1 FROM video WHERE video.video = ?%2")
                  .arg(kulcsOszlop(), m_szuro ? QStringLiteral(" AND ") + szuroFeltetel() : QString()));
    q.addBindValue(video);
    if (!q.exec() || !q.next())
        return false;
    return horgony(video, q.value(0));
}

bool VideoTabla::horgony(int video, const QVariant& kulcs)
{
    if (!m_nyitva)
        return false;
    // Half a screen above the row and the rest of the screen from it; near
    // either end of the order the screen is filled from the other side.
    const int fel = m_kepernyo / 2;
    const int lent = m_kepernyo - fel + 1;
    QVector<Sor> utana = lekeres(true, false, kulcs, video, true, lent);
    if (utana.isEmpty() || utana.first().video != video)
        return false;
    bool vege = utana.size() < lent;
    const int kell = qMax(fel, m_kepernyo + 1 - int(utana.size()));
    QVector<Sor> elotte = lekeres(false, false, kulcs, video, false, kell);
    const bool eleje = elotte.size() < kell;
    if (!vege && elotte.size() < fel) {
        const int tobb = fel - int(elotte.size());
        const Sor& utolsoSor = utana.last();
        const QVector<Sor> meg = lekeres(true, false, utolsoSor.kulcs, utolsoSor.video, false, tobb);
        vege = meg.size() < tobb;
        utana += meg;
    }
    std::reverse(elotte.begin(), elotte.end());
    elotte += utana;
    csere(std::move(elotte), eleje, vege, -1);
    return true;
}

void VideoTabla::ugrik(qint64 n)
{
    if (!m_nyitva)
        return;
    n = qMax<qint64>(0, n);
    QVector<Sor> s = futtat({}, {}, true, m_darab, n);
    if (s.isEmpty() && n > 0) {
        utolso();
        return;
    }
    const bool vege = s.size() < m_darab;
    csere(std::move(s), n == 0, vege, n);
}

int VideoTabla::elore()
{
    if (!m_nyitva || m_vegen || m_sorok.isEmpty())
        return 0;
    const Sor& utolsoSor = m_sorok.last();
    QVector<Sor> uj = lekeres(true, false, utolsoSor.kulcs, utolsoSor.video, false, m_darab);
    if (uj.size() < m_darab)
        m_vegen = true;
    if (uj.isEmpty())
        return 0;
    const int n = int(uj.size());
    beginInsertRows({}, int(m_sorok.size()), int(m_sorok.size()) + n - 1);
    m_sorok += uj;
    endInsertRows();
    const int tobblet = int(m_sorok.size()) - 3 * m_darab;
    if (tobblet > 0) {
        beginRemoveRows({}, 0, tobblet - 1);
        m_sorok.remove(0, tobblet);
        endRemoveRows();
        m_elejen = false;
        if (m_kezdo >= 0)
            m_kezdo += tobblet;
    }
    return n;
}

int VideoTabla::hatra()
{
    if (!m_nyitva || m_elejen || m_sorok.isEmpty())
        return 0;
    const Sor& elsoSor = m_sorok.first();
    QVector<Sor> uj = lekeres(false, false, elsoSor.kulcs, elsoSor.video, false, m_darab);
    if (uj.size() < m_darab) {
        m_elejen = true;
        if (m_kezdo < 0)
            m_kezdo = uj.size();
    }
    if (uj.isEmpty())
        return 0;
    std::reverse(uj.begin(), uj.end());
    const int n = int(uj.size());
    beginInsertRows({}, 0, n - 1);
    m_sorok = uj + m_sorok;
    endInsertRows();
    if (m_kezdo >= 0)
        m_kezdo = qMax<qint64>(0, m_kezdo - n);
    if (m_elejen)
        m_kezdo = 0;
    const int tobblet = int(m_sorok.size()) - 3 * m_darab;
    if (tobblet > 0) {
        beginRemoveRows({}, int(m_sorok.size()) - tobblet, int(m_sorok.size()) - 1);
        m_sorok.resize(m_sorok.size() - tobblet);
        endRemoveRows();
        m_vegen = false;
    }
    return n;
}

bool VideoTabla::ujraOlvasHelyben()
{
    if (!m_nyitva || m_sorok.isEmpty())
        return false;
    ervenytelenit();
    // One row more than held: a row after the last tells that the end moved.
    const int n = int(m_sorok.size()) + 1;
    const Sor elsoSor = m_sorok.first();
    m_hiba.clear();
    QVector<Sor> uj = m_elejen ? lekeres(true, true, {}, 0, false, n)
                               : lekeres(true, false, elsoSor.kulcs, elsoSor.video, true, n);
    const bool vege = uj.size() < n;
    if (!m_hiba.isEmpty() || vege != m_vegen)
        return false;
    if (!vege)
        uj.removeLast();
    if (uj.size() != m_sorok.size())
        return false;
    for (int i = 0; i < uj.size(); ++i)
        if (uj.at(i).video != m_sorok.at(i).video)
            return false;
    m_sorok = std::move(uj);
    // Rows before the window may have come or gone.
    if (!m_elejen) {
        m_kezdo = -1;
        ++m_kezdoJel;
        m_kezdoHorgony = 0;
    }
    emit dataChanged(index(0, 0), index(int(m_sorok.size()) - 1, OszlopSzam - 1));
    return true;
}

void VideoTabla::szamlalasElavul()
{
    m_osszes = -1;
    m_osszesKert = false;
    ++m_osszesJel;
    ++m_kezdoJel;
    m_kezdoHorgony = 0;
    if (!m_elejen)
        m_kezdo = -1;
}

void VideoTabla::ervenytelenit()
{
    // The last count stays the estimate: an edit moves it by a row or so.
    if (m_osszes >= 0)
        m_osszesBecsles = m_osszes;
    ++m_mintaOta;
    szamlalasElavul();
}

qint64 VideoTabla::osszes()
{
    if (!m_nyitva)
        return 0;
    if (m_osszes >= 0)
        return m_osszes;
    osszesKer();
    if (m_osszesBecsles < 0 && !m_szuro) {
        const QString sql = data::Engine::of(data::db()).estimatedRows(QStringLiteral("video"));
        QSqlQuery q(data::db());
        if (!sql.isEmpty() && q.exec(sql) && q.next() && !q.value(0).isNull())
            m_osszesBecsles = q.value(0).toLongLong();
    }
    // At least the rows the window holds and those before them.
    const qint64 latott = qMax<qint64>(0, m_kezdo) + m_sorok.size() + (m_vegen ? 0 : 1);
    return qMax(m_osszesBecsles, latott);
}

qint64 VideoTabla::kezdoPozicio()
{
    if (!m_nyitva)
        return 0;
    if (m_kezdo >= 0)
        return m_kezdo;
    if (m_sorok.isEmpty())
        return m_kezdo = 0;
    kezdoKer();
    return -1;
}

qint64 VideoTabla::kezdoBecsles()
{
    if (!m_nyitva)
        return 0;
    // Asked for ahead, so that the first seek finds it there.
    mintaKer();
    if (m_sorok.isEmpty())
        return 0;
    if (m_kezdo >= 0)
        return m_kezdo;
    if (m_vegen && m_osszes >= 0)
        return qMax<qint64>(0, m_osszes - m_sorok.size());
    if (m_minta.isEmpty())
        return -1;
    const Sor& s = m_sorok.first();
    const qint64 ossz = osszes();
    const qint64 becsles = qint64(double(mintaElott(s.kulcs, s.video)) / double(m_minta.size()) * double(ossz) + 0.5);
    return qBound<qint64>(0, becsles, qMax<qint64>(0, ossz - m_sorok.size()));
}

qint64 VideoTabla::mintaElott(const QVariant& kulcs, int video) const
{
    // The order of the statements: NULL first, the key, then `video`; titles
    // in the name order, which the sample's reader sorted by too.
    const bool cim = m_sorrend == Cim;
    auto hasonlit = [cim](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        if (cim)
            return data::hun::compare(a.toString(), b.toString());
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    const auto it = std::partition_point(m_minta.cbegin(), m_minta.cend(), [&](const MintaKulcs& m) {
        const int c = hasonlit(m.kulcs, kulcs);
        return c < 0 || (c == 0 && m.video < video);
    });
    return it - m_minta.cbegin();
}

void VideoTabla::mintaElvet()
{
    m_minta.clear();
    m_mintaVan = false;
    m_mintaKert = false;
    m_mintaOsszes = -1;
    m_mintaOta = 0;
    ++m_mintaJel;
}

void VideoTabla::mintaKer()
{
    // Stale: many changes since, or the count moved by more than a tenth.
    const qint64 ossz = m_osszes >= 0 ? m_osszes : m_osszesBecsles;
    if (m_mintaVan && m_mintaOsszes >= 0 && ossz >= 0 && qAbs(ossz - m_mintaOsszes) * 10 > m_mintaOsszes)
        m_mintaElavult = true;
    if (m_mintaOta > 100)
        m_mintaElavult = true;
    if (m_mintaKert || (m_mintaVan && !m_mintaElavult))
        return;
    m_mintaKert = true;
    // Items whose keys lie evenly between the lowest and the highest `video`,
    // each found through the primary key: the same few reads on any size.
    // The filter keeps only some of them, so it reads more.
    const QString k = kulcsOszlop();
    data::HatterSzamlalo::Keres r{2, m_mintaJel, {}, {}};
    r.sql = QStringLiteral("WITH RECURSIVE hatar (also, felso) AS (SELECT MIN(video), MAX(video) FROM video), "
                           "sorszam (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM sorszam WHERE i < %1) "
                           "SELECT DISTINCT %2, video.video FROM hatar, sorszam, video "
                           "WHERE video.video = hatar.also + CAST(hatar.felso - hatar.also AS BIGINT) * sorszam.i / %1%3 "
                           "ORDER BY %2 NULLS FIRST, video.video")
                .arg((m_szuro ? 4 * kMintaMeret : kMintaMeret) - 1)
                .arg(k, m_szuro ? QStringLiteral(" AND ") + szuroFeltetel() : QString());
    const QSqlDatabase d = data::db();
    m_szamlalo->ker(data::Engine::of(d).openedAs(d), r);
}

void VideoTabla::pontosit()
{
    if (!m_nyitva)
        return;
    osszes();
    kezdoPozicio();
    m_szamlalo->bevar();
    valaszok();
}

void VideoTabla::osszesKer()
{
    if (m_osszesKert)
        return;
    m_osszesKert = true;
    const QSqlDatabase d = data::db();
    m_szamlalo->ker(data::Engine::of(d).openedAs(d),
                    {0, m_osszesJel,
                     QStringLiteral("SELECT COUNT(*) FROM video%1")
                         .arg(m_szuro ? QStringLiteral(" WHERE ") + szuroFeltetel() : QString()),
                     {}});
}

void VideoTabla::kezdoKer()
{
    const Sor& s = m_sorok.first();
    if (m_kezdoHorgony == s.video)
        return;
    m_kezdoHorgony = s.video;
    const QString k = kulcsOszlop();
    const QString szuro = m_szuro ? QStringLiteral(" AND ") + szuroFeltetel() : QString();
    data::HatterSzamlalo::Keres r{1, m_kezdoJel, {}, {}};
    if (s.kulcs.isNull()) {
        r.sql = QStringLiteral("SELECT COUNT(*) FROM video WHERE %1 IS NULL AND video.video < ?%2").arg(k, szuro);
        r.ertekek = {s.video};
    } else {
        r.sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM video WHERE %1 IS NULL%2) + "
                               "(SELECT COUNT(*) FROM video WHERE (%1, video.video) < (?, ?)%2)")
                    .arg(k, szuro);
        r.ertekek = {s.kulcs, s.video};
    }
    const QSqlDatabase d = data::db();
    m_szamlalo->ker(data::Engine::of(d).openedAs(d), r);
}

void VideoTabla::valaszok()
{
    bool uj = false;
    for (const data::HatterSzamlalo::Valasz& v : m_szamlalo->atvesz()) {
        if (v.fajta == 2 && v.jel == m_mintaJel) {
            m_mintaKert = false;
            if (v.ok) {
                m_minta.clear();
                m_minta.reserve(v.sorok.size());
                for (const QVariantList& sor : v.sorok)
                    m_minta.append({sor.value(0), sor.value(1).toInt()});
                m_mintaVan = true;
                m_mintaElavult = false;
                m_mintaOta = 0;
                m_mintaOsszes = m_osszes >= 0 ? m_osszes : m_osszesBecsles;
                uj = true;
            }
        } else if (v.fajta == 0 && v.jel == m_osszesJel) {
            m_osszesKert = false;
            if (v.ok) {
                m_osszes = m_osszesBecsles = v.ertek;
                if (m_mintaVan && m_mintaOsszes < 0)
                    m_mintaOsszes = v.ertek;
                uj = true;
            }
        } else if (v.fajta == 1 && v.jel == m_kezdoJel) {
            // The window may have slid since: the row counted tells where
            // its first row is; a row slid out of it is counted again.
            const int sor = sorOf(m_kezdoHorgony);
            m_kezdoHorgony = 0;
            if (v.ok && m_kezdo < 0) {
                if (sor >= 0)
                    m_kezdo = qMax<qint64>(0, v.ertek - sor);
                uj = true;
            }
        }
    }
    if (uj)
        emit pozicioSzamolva();
}

// ---------------------------------------------------------------------------

// A text laid out as the style lays out an item's text: one line the width
// of the cell less its margins, the elided text when the whole is wider.
struct VideoRajzolo::Szedes {
    Szedes(const QString& szoveg, const QFont& betu) : egesz(szoveg, betu) {}
    QTextLayout egesz;
    std::unique_ptr<QTextLayout> elhagyott; // when the whole does not fit
    QSize meret; // the whole text's bounds, which place the line vertically
    const QTextLayout& sor() const { return elhagyott ? *elhagyott : egesz; }
};

namespace {

// Texts kept at most; a screen holds a few hundred.
constexpr int kSzedesMax = 2000;

void sorbaSzed(QTextLayout& l, const QTextOption& o, int szeles)
{
    l.setTextOption(o);
    // The shaped glyphs stay with the layout for the next paint.
    l.setCacheEnabled(true);
    l.beginLayout();
    for (qreal y = 0;;) {
        QTextLine sor = l.createLine();
        if (!sor.isValid())
            break;
        sor.setLineWidth(szeles);
        sor.setPosition(QPointF(0, y));
        y += sor.height();
    }
    l.endLayout();
}

} // namespace

VideoRajzolo::~VideoRajzolo() { qDeleteAll(m_szedesek); }

const VideoRajzolo::Szedes* VideoRajzolo::szedes(const QStyleOptionViewItem& opt, int szeles) const
{
    if (opt.font != m_betu) {
        qDeleteAll(m_szedesek);
        m_szedesek.clear();
        m_betu = opt.font;
    }
    const SzedesKulcs kulcs{opt.text, szeles, int(opt.displayAlignment), int(opt.textElideMode)};
    if (Szedes* s = m_szedesek.value(kulcs))
        return s;
    if (m_szedesek.size() >= kSzedesMax) {
        qDeleteAll(m_szedesek);
        m_szedesek.clear();
    }
    QTextOption o;
    o.setWrapMode(QTextOption::ManualWrap);
    o.setTextDirection(opt.direction);
    o.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    auto* s = new Szedes(opt.text, opt.font);
    sorbaSzed(s->egesz, o, szeles);
    if (s->egesz.lineCount() != 1) {
        delete s;
        return nullptr;
    }
    s->meret = s->egesz.boundingRect().size().toSize();
    if (s->egesz.lineAt(0).naturalTextWidth() > szeles) {
        s->elhagyott = std::make_unique<QTextLayout>(
            QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, szeles), opt.font);
        sorbaSzed(*s->elhagyott, o, szeles);
    }
    m_szedesek.insert(kulcs, s);
    return s;
}

bool VideoRajzolo::gyorsan(QPainter* p, const QStyleOptionViewItem& opt) const
{
    const QWidget* w = opt.widget;
    QStyle* st = w ? w->style() : QApplication::style();
    // These draw an item through the common style's own steps; another style
    // (or a proxy over one) may draw it its own way.
    const QString stilus = st->name();
    if (stilus != QLatin1String("fusion") && stilus != QLatin1String("windows"))
        return false;
    if (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        return false;
    if (opt.features
        & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator
           | QStyleOptionViewItem::HasDecoration))
        return false;
    // The text takes the whole cell only when the selection covers it; the
    // texts are kept for one direction.
    if (!opt.showDecorationSelected || opt.direction != Qt::LeftToRight)
        return false;
    const int margo = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect szovegHely = opt.rect.adjusted(margo, 0, -margo, 0);
    const Szedes* s = nullptr;
    if (!opt.text.isEmpty()) {
        if (opt.text.contains(QChar::LineSeparator))
            return false;
        s = szedes(opt, szovegHely.width());
        if (!s)
            return false;
    }
    p->save();
    p->setClipRect(opt.rect);
    st->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);
    if (s) {
        QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
            cg = QPalette::Inactive;
        p->setPen(opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                            : QPalette::Text));
        const QRect hely = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, s->meret, szovegHely);
        s->sor().draw(p, QPointF(szovegHely.x(), hely.top()));
    }
    p->restore();
    return true;
}

void VideoRajzolo::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool kivalasztott = opt.state & QStyle::State_Selected;
    QStyle* st = opt.widget ? opt.widget->style() : QApplication::style();
    if (index.column() == VideoTabla::OKint) {
        // Background as the grid chose it, then the picture at the left edge.
        const QIcon ikon = opt.icon;
        opt.icon = QIcon();
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        if (!gyorsan(p, opt))
            st->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        const int meret = qMin(16, opt.rect.height());
        ikon.paint(p, QRect(opt.rect.left() + 1, opt.rect.top(), meret, meret));
        return;
    }
    if (index.data(VideoTabla::LejartSzerep).toBool()) {
        const QColor szin = kivalasztott ? QColor(255, 255, 0) : QColor(255, 0, 0);
        opt.palette.setColor(QPalette::Text, szin);
        opt.palette.setColor(QPalette::HighlightedText, szin);
    }
    if (!gyorsan(p, opt))
        st->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
}

VideoRacs::VideoRacs(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setItemDelegate(new VideoRajzolo(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    m_igazito = new QTimer(this);
    m_igazito->setSingleShot(true);
    connect(m_igazito, &QTimer::timeout, this, [this] { gorgetoSzamol(true); });
    m_becslo = new QTimer(this);
    m_becslo->setSingleShot(true);
    connect(m_becslo, &QTimer::timeout, this, [this] { gorgetoSzamol(false); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { gorgetoIgazit(); });
}

void VideoRacs::setTabla(VideoTabla* t)
{
    m_tabla = t;
    setModel(t);
    horizontalHeader()->setSectionResizeMode(VideoTabla::OKint, QHeaderView::Fixed);
    setColumnWidth(VideoTabla::OKint, 18);
    connect(t, &VideoTabla::pozicioSzamolva, this, &VideoRacs::gorgetoIgazit);
    connect(t, &QAbstractItemModel::modelReset, this, [this] {
        if (m_tabla->rowCount() > 0 && !currentIndex().isValid())
            setCurrentIndex(m_tabla->index(0, VideoTabla::OAzon));
        gorgetoIgazit();
        emit aktualisValtozott();
    });
}

void VideoRacs::setGorgeto(QScrollBar* s)
{
    m_gorgeto = s;
    s->setTracking(false);
    connect(s, &QScrollBar::actionTriggered, this, &VideoRacs::gorgetoMuvelet);
    connect(s, &QScrollBar::sliderReleased, this, &VideoRacs::gorgetoElengedve);
}

int VideoRacs::lathatoSorok() const
{
    const int h = qMax(1, rowHeight(0) > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize());
    return qMax(1, viewport()->height() / h);
}

void VideoRacs::aktival(int sor)
{
    if (!m_tabla || sor < 0 || sor >= m_tabla->rowCount())
        return;
    const QModelIndex i = m_tabla->index(sor, qMax(1, currentIndex().column()));
    setCurrentIndex(i);
    scrollTo(i, QAbstractItemView::EnsureVisible);
}

void VideoRacs::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // More rows are read only when the screen shows fewer than it could, or
    // when the cursor moves on (keyPressEvent).
    toltesKer();
    gorgetoIgazit();
    emit aktualisValtozott();
}

void VideoRacs::toltesKer()
{
    // The model must not change while the view is still moving its cursor.
    if (m_szelKert)
        return;
    m_szelKert = true;
    QTimer::singleShot(0, this, [this] {
        m_szelKert = false;
        kepernyoToltes();
    });
}

void VideoRacs::kepernyoToltes()
{
    if (!m_tabla || !m_tabla->nyitva())
        return;
    const int lathato = lathatoSorok();
    while (!m_tabla->vegen() && verticalScrollBar()->value() + lathato >= m_tabla->rowCount())
        if (m_tabla->elore() == 0)
            break;
}

void VideoRacs::helyBiztosit(int elotte, int utana)
{
    if (!m_tabla || !m_tabla->nyitva())
        return;
    auto sor = [this] { return currentIndex().isValid() ? currentIndex().row() : 0; };
    while (sor() + utana >= m_tabla->rowCount() && !m_tabla->vegen())
        if (m_tabla->elore() == 0)
            break;
    while (sor() - elotte < 0 && !m_tabla->elejen()) {
        // Rows inserted above would push the screen down; keep it where it was.
        const int elozo = verticalScrollBar()->value();
        const int n = m_tabla->hatra();
        if (n == 0)
            break;
        verticalScrollBar()->setValue(elozo + n);
    }
    gorgetoIgazit();
}

void VideoRacs::keyPressEvent(QKeyEvent* e)
{
    if (m_tabla && (e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        if (e->key() == Qt::Key_Home) {
            m_tabla->elso();
            aktival(0);
        } else {
            m_tabla->utolso();
            aktival(m_tabla->rowCount() - 1);
        }
        e->accept();
        return;
    }
    // Rows beyond the window's edge are fetched before the cursor moves there.
    const int lap = lathatoSorok();
    switch (e->key()) {
    case Qt::Key_Down: helyBiztosit(0, 2); break;
    case Qt::Key_Up: helyBiztosit(2, 0); break;
    case Qt::Key_PageDown: helyBiztosit(0, lap + 2); break;
    case Qt::Key_PageUp: helyBiztosit(lap + 2, 0); break;
    default: break;
    }
    QTableView::keyPressEvent(e);
}

void VideoRacs::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // A seek reads about a screen; moving past the rows held reads a page
    // above or below the screen at a time.
    if (m_tabla) {
        m_tabla->setKepernyo(lathatoSorok());
        m_tabla->setDarab(2 * lathatoSorok());
        toltesKer();
    }
    gorgetoIgazit();
}

void VideoRacs::gorgetoIgazit()
{
    if (!m_gorgeto)
        return;
    // The bar is drawn after the screen, so a seek shows its row first; a
    // position that must be counted is asked for once typing pauses, and
    // meanwhile the bar goes to where it is estimated.
    const bool ismert = m_tabla && m_tabla->pozicioIsmert();
    if (!ismert)
        m_becslo->start(0);
    m_igazito->start(ismert ? 0 : 150);
}

void VideoRacs::gorgetoSzamol(bool pontos)
{
    if (!m_gorgeto || !m_tabla || m_csuszik || m_gorgeto->isSliderDown())
        return;
    const int lathato = lathatoSorok();
    const qint64 ossz = m_tabla->osszes();
    const qint64 becsles = m_tabla->kezdoBecsles();
    const qint64 kezdo = pontos && m_tabla->kezdoPozicio() >= 0 ? m_tabla->kezdoPozicio() : becsles;
    const qint64 max = qMax<qint64>(0, ossz - lathato);
    const QSignalBlocker b(m_gorgeto);
    m_gorgeto->setRange(0, int(qMin<qint64>(max, INT_MAX)));
    m_gorgeto->setPageStep(lathato);
    m_gorgeto->setSingleStep(1);
    // With neither a count nor an estimate the bar stays where it was.
    if (kezdo >= 0)
        m_gorgeto->setValue(int(qMin<qint64>(kezdo + verticalScrollBar()->value(), INT_MAX)));
}

void VideoRacs::gorgetoMuvelet(int muvelet)
{
    auto billentyu = [this](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        keyPressEvent(&e);
    };
    switch (muvelet) {
    case QAbstractSlider::SliderSingleStepAdd: billentyu(Qt::Key_Down); break;
    case QAbstractSlider::SliderSingleStepSub: billentyu(Qt::Key_Up); break;
    case QAbstractSlider::SliderPageStepAdd: billentyu(Qt::Key_PageDown); break;
    case QAbstractSlider::SliderPageStepSub: billentyu(Qt::Key_PageUp); break;
    default: return; // a drag is taken when the slider is let go
    }
    gorgetoIgazit();
}

void VideoRacs::gorgetoElengedve()
{
    if (!m_tabla || !m_gorgeto)
        return;
    // A drag goes straight to that position of the whole order.
    m_tabla->ugrik(m_gorgeto->sliderPosition());
    verticalScrollBar()->setValue(0);
    aktival(0);
    gorgetoIgazit();
}

} // namespace kz::items
