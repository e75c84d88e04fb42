#include "csv/ExportMezo.h"

#include "csv/Hatarolt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Helyreallitas.h"
#include "data/TomegesOlvasas.h"
#include "seged/ModellMezo.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <typeinfo>

namespace kz::csv {

data::FieldType mezoTipus(const QString& mezo)
{
    static const QHash<QString, data::FieldType> tipusok = [] {
        QHash<QString, data::FieldType> h;
        for (const data::Table& t : data::schema())
            for (const data::Field& f : t.fields)
                if (f.type == data::FieldType::Date || f.type == data::FieldType::Time)
                    h.insert(f.name.toLower(), f.type);
        return h;
    }();
    return tipusok.value(mezo.toLower(), data::FieldType::Alpha);
}

QVariant mezoErtek(QAbstractItemModel* m, int sor, int oszlop)
{
    const QModelIndex ix = m->index(sor, oszlop);
    QVariant v = m->data(ix, Qt::EditRole);
    if (!v.isValid())
        v = m->data(ix, Qt::DisplayRole);
    return v;
}

namespace {

QSqlQueryModel* egyszeruLekerdezes(QAbstractItemModel* m)
{
    // Only a model of exactly this class shows its query's values unchanged.
    auto* q = qobject_cast<QSqlQueryModel*>(m);
    return q && typeid(*q) == typeid(QSqlQueryModel) ? q : nullptr;
}

} // namespace

SorOlvaso::SorOlvaso(QAbstractItemModel* adat) : m_adat(adat)
{
    if (!lekerdezesbolOlvas()) {
        seged::mindBetolt(adat);
        m_sorok = adat->rowCount();
    }
}

SorOlvaso::~SorOlvaso()
{
    // The statement lets go of its connection before the connection closes.
    m_tomeges.reset();
    m_lekerdezes.reset();
    if (!m_sajatKapcsolat.isEmpty())
        data::bezar(m_sajatKapcsolat);
}

bool SorOlvaso::lekerdezesbolOlvas()
{
    QString sql;
    QVariantList ertekek;
    QSqlDatabase kapcsolat;
    if (const auto* forras = dynamic_cast<const LekerdezesForras*>(m_adat)) {
        sql = forras->forrasSql().trimmed();
        kapcsolat = forras->forrasKapcsolat();
    } else if (QSqlQueryModel* qm = egyszeruLekerdezes(m_adat)) {
        const QSqlQuery eredeti = qm->query();
        if (qm->columnCount() != eredeti.record().count())
            return false;
        sql = eredeti.lastQuery().trimmed();
        ertekek = eredeti.boundValues();
        // The program's query models all read its one connection.
        kapcsolat = data::db();
        if (eredeti.driver() != kapcsolat.driver())
            return false;
    } else {
        return false;
    }
    // Only a plain SELECT may be run a second time.
    if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || !kapcsolat.isOpen())
        return false;
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    // Values are bound again by position; where that fails (a placeholder
    // name used twice) the statement does not run and the model is read.
    auto futtat = [&](const QSqlDatabase& d, bool egyenkent) {
        auto q = std::make_unique<QSqlQuery>(d);
        q->setForwardOnly(egyenkent);
        if (!q->prepare(sql))
            return std::unique_ptr<QSqlQuery>();
        for (int i = 0; i < ertekek.size(); ++i)
            q->bindValue(i, ertekek[i]);
        if (!q->exec() || q->record().count() != m_adat->columnCount())
            return std::unique_ptr<QSqlQuery>();
        return q;
    };
    const bool egyFolyam = data::Engine::of(kapcsolat).oneResultStreamPerConnection();
    if (egyFolyam && kapcsolat.connectionName() == data::kKapcsolat) {
        // The program goes on with statements of its own while the rows are
        // written, and on such an engine they would break the stream off:
        // the rows come through a connection of their own.
        static int sorszam = 0;
        const QString nev = QStringLiteral("Kazetor_export_%1").arg(++sorszam);
        QString hiba;
        if (data::masodikKapcsolat(nev, &hiba)) {
            m_sajatKapcsolat = nev;
            const QSqlDatabase sajat = QSqlDatabase::database(nev, false);
            // Nothing else runs on this connection: the engine's own bulk
            // output can carry the rows, where the statement binds nothing.
            if (ertekek.isEmpty()) {
                m_tomeges = data::Engine::of(sajat).bulkReader(sajat, sql);
                if (m_tomeges && m_tomeges->oszlopok() == m_adat->columnCount())
                    return true;
                m_tomeges.reset();
            }
            m_lekerdezes = futtat(sajat, true);
            if (m_lekerdezes)
                return true;
            // A statement that needs this session (a temporary table, say)
            // runs where the model ran it.
            data::bezar(nev);
            m_sajatKapcsolat.clear();
        }
    }
    // An engine that keeps several statements going on one connection reads
    // through its bulk output where it is.
    if (!egyFolyam && ertekek.isEmpty()) {
        m_tomeges = data::Engine::of(kapcsolat).bulkReader(kapcsolat, sql);
        if (m_tomeges && m_tomeges->oszlopok() == m_adat->columnCount())
            return true;
        m_tomeges.reset();
    }
    // Where the connection is shared with other statements of such an engine,
    // the rows come at once.
    m_lekerdezes = futtat(kapcsolat, !egyFolyam);
    return m_lekerdezes != nullptr;
}

bool SorOlvaso::kovetkezo()
{
    if (m_tomeges) {
        if (m_tomeges->kovetkezo())
            return true;
        m_hiba = m_tomeges->hiba();
        return false;
    }
    if (m_lekerdezes) {
        if (m_lekerdezes->next())
            return true;
        if (m_lekerdezes->lastError().isValid())
            m_hiba = data::hibaSzoveg(m_lekerdezes->lastError());
        return false;
    }
    if (m_sor + 1 >= m_sorok)
        return false;
    ++m_sor;
    return true;
}

bool SorOlvaso::utf8Szoveg(int oszlop, QByteArrayView* ki) const
{
    return m_tomeges && m_tomeges->szoveg(oszlop, ki);
}

QVariant SorOlvaso::ertek(int oszlop) const
{
    if (m_tomeges)
        return m_tomeges->ertek(oszlop);
    return m_lekerdezes ? m_lekerdezes->value(oszlop) : mezoErtek(m_adat, m_sor, oszlop);
}

} // namespace kz::csv
