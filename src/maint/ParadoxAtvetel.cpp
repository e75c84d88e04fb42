#include "maint/ParadoxAtvetel.h"

#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtMath>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <iconv.h>

#include <cstring>
#include <optional>
#include <vector>

namespace kz::maint {

using data::Field;
using data::FieldType;
using data::Table;

namespace {

const QString kKapcsolat = QStringLiteral("Kazetor_atvetel");

// Paradox counts days from 1 January of year 1 (day 1); Qt from the Julian
// epoch.
constexpr qint64 kNapEltolas = 1721425;

// --- Paradox field values --------------------------------------------------
// Every Paradox value is stored big-endian with a flipped sign bit, and a
// field of zero bytes is empty. pxlib's own readers miss some empty values,
// so the bytes of the record are decoded here.

bool nulla(const uchar* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

std::optional<qint64> egesz(const uchar* p, int n)
{
    if (nulla(p, n))
        return std::nullopt;
    quint64 u = 0;
    for (int i = 0; i < n; ++i)
        u = (u << 8) | p[i];
    const quint64 elojel = quint64(1) << (8 * n - 1);
    u ^= elojel;
    // Sign-extend from n bytes.
    if (u & elojel)
        return qint64(u) - qint64(elojel << 1);
    return qint64(u);
}

std::optional<double> valos(const uchar* p)
{
    if (nulla(p, 8))
        return std::nullopt;
    uchar b[8];
    std::memcpy(b, p, 8);
    if (b[0] & 0x80) {
        b[0] &= 0x7f;
    } else {
        for (uchar& c : b)
            c = uchar(~c);
    }
    quint64 u = 0;
    for (uchar c : b)
        u = (u << 8) | c;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

QDate napbol(qint64 nap)
{
    return QDate::fromJulianDay(nap + kNapEltolas);
}

// Text of the table's code page: Windows-1250 as a rule, anything else
// through iconv.
class Szoveg {
public:
    explicit Szoveg(int kodlap)
    {
        if (kodlap != 0 && kodlap != 1250)
            m_cd = iconv_open("UTF-8", QByteArray("CP").append(QByteArray::number(kodlap)).constData());
        m_ismert = kodlap == 0 || kodlap == 1250 || m_cd != iconv_t(-1);
    }
    ~Szoveg()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Szoveg(const Szoveg&) = delete;
    Szoveg& operator=(const Szoveg&) = delete;

    // False for a code page iconv does not know; such text is read as 1250.
    bool ismert() const { return m_ismert; }

    QString dekodol(const QByteArray& b) const
    {
        if (m_cd == iconv_t(-1))
            return data::cp1250::decode(b);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray ki(b.size() * 4 + 4, '\0');
        char* be = const_cast<char*>(b.constData());
        size_t beMarad = size_t(b.size());
        char* kiP = ki.data();
        size_t kiMarad = size_t(ki.size());
        if (iconv(m_cd, &be, &beMarad, &kiP, &kiMarad) == size_t(-1))
            return data::cp1250::decode(b);
        ki.truncate(ki.size() - qsizetype(kiMarad));
        return QString::fromUtf8(ki);
    }

private:
    iconv_t m_cd = iconv_t(-1);
    bool m_ismert = true;
};

// One field of a Paradox record as a plain value: integer, real, text,
// date, time, date-time or boolean; an empty field is an invalid QVariant.
std::optional<QVariant> pxErtek(const pxfield_t& f, const uchar* p, const Szoveg& szoveg)
{
    switch (f.px_ftype) {
    case pxfAlpha: {
        int n = 0;
        while (n < f.px_flen && p[n])
            ++n;
        if (n == 0)
            return QVariant();
        return QVariant(szoveg.dekodol(QByteArray(reinterpret_cast<const char*>(p), n)));
    }
    case pxfShort: {
        const auto v = egesz(p, 2);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        const auto v = egesz(p, 4);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfNumber:
    case pxfCurrency: {
        const auto v = valos(p);
        return v ? QVariant(*v) : QVariant();
    }
    case pxfDate: {
        const auto v = egesz(p, 4);
        if (!v)
            return QVariant();
        const QDate nap = napbol(*v);
        if (!nap.isValid() || *v <= 0)
            return std::nullopt;
        return QVariant(nap);
    }
    case pxfTime: {
        const auto v = egesz(p, 4);
        if (!v)
            return QVariant();
        if (*v < 0 || *v >= 86400000)
            return std::nullopt;
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(*v)));
    }
    case pxfTimestamp: {
        const auto v = valos(p);
        if (!v)
            return QVariant();
        const qint64 ms = qint64(*v);
        if (ms <= 0)
            return std::nullopt;
        return QVariant(QDateTime(napbol(ms / 86400000), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000))));
    }
    case pxfLogical:
        if (p[0] == 0)
            return QVariant();
        return QVariant(p[0] != 0x80);
    default:
        return std::nullopt; // memo, BLOB, BCD, bytes: not part of these tables
    }
}

bool tamogatott(char tipus)
{
    switch (tipus) {
    case pxfAlpha: case pxfShort: case pxfLong: case pxfAutoInc: case pxfNumber:
    case pxfCurrency: case pxfDate: case pxfTime: case pxfTimestamp: case pxfLogical:
        return true;
    default:
        return false;
    }
}

// The width every field of a type has; a header saying otherwise is damaged.
bool ervenyesHossz(const pxfield_t& f)
{
    switch (f.px_ftype) {
    case pxfAlpha: return f.px_flen >= 1 && f.px_flen <= 255;
    case pxfLogical: return f.px_flen == 1;
    case pxfShort: return f.px_flen == 2;
    case pxfLong: case pxfAutoInc: case pxfDate: case pxfTime: return f.px_flen == 4;
    case pxfNumber: case pxfCurrency: case pxfTimestamp: return f.px_flen == 8;
    default: return f.px_flen > 0;
    }
}

// A Paradox value in the form the column of `f` stores; nullopt when it
// does not fit (text where a number belongs, a fraction in an integer).
std::optional<QVariant> celErtek(const QVariant& v, const Field& f)
{
    if (!v.isValid())
        return QVariant();
    const int t = v.typeId();
    switch (f.type) {
    case FieldType::Autoincrement:
    case FieldType::LongInteger:
        if (t == QMetaType::LongLong)
            return v;
        if (t == QMetaType::Double) {
            const double d = v.toDouble();
            if (d == std::floor(d) && std::abs(d) <= 2147483647.0)
                return QVariant(qint64(d));
            return std::nullopt;
        }
        if (t == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const qint64 n = s.toLongLong(&ok);
            return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
        }
        return std::nullopt;
    case FieldType::Number:
        if (t == QMetaType::LongLong || t == QMetaType::Double)
            return QVariant(v.toDouble());
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
        }
        return std::nullopt;
    case FieldType::Alpha:
        if (t == QMetaType::QString)
            return v;
        if (t == QMetaType::LongLong)
            return QVariant(QString::number(v.toLongLong()));
        if (t == QMetaType::Double)
            return QVariant(QString::number(v.toDouble(), 'g', 15));
        if (t == QMetaType::Bool)
            return QVariant(data::flag(v.toBool()));
        return std::nullopt;
    case FieldType::Date:
        if (t == QMetaType::QDate)
            return data::dbDate(v.toDate());
        if (t == QMetaType::QDateTime)
            return data::dbDate(v.toDateTime().date());
        return std::nullopt;
    case FieldType::Time:
        if (t == QMetaType::QTime)
            return data::dbTime(v.toTime());
        if (t == QMetaType::QDateTime)
            return data::dbTime(v.toDateTime().time());
        return std::nullopt;
    }
    return std::nullopt;
}

QString mezoTipusNev(char tipus)
{
    switch (tipus) {
    case pxfMemoBLOb: case pxfFmtMemoBLOb: return QStringLiteral("memo");
    case pxfBLOb: case pxfOLE: case pxfGraphic: case pxfBytes: return QStringLiteral("bináris");
    case pxfBCD: return QStringLiteral("BCD");
    default: return QStringLiteral("ismeretlen (%1)").arg(int(tipus));
    }
}

void pxHiba(pxdoc_t*, int tipus, const char* uzenet, void* adat)
{
    auto* hibak = static_cast<QStringList*>(adat);
    if (tipus != PX_Warning)
        hibak->append(QString::fromLocal8Bit(uzenet));
}

// One open Paradox table; closed with the object.
class PxTabla {
public:
    explicit PxTabla(const QString& fajl)
    {
        static const bool boot = (PX_boot(), true);
        Q_UNUSED(boot);
        m_doc = PX_new3(pxHiba, nullptr, nullptr, nullptr, &m_hibak);
        if (!m_doc) {
            m_hibak << QStringLiteral("A Paradox olvasó nem indítható.");
            return;
        }
        m_nyitva = PX_open_file(m_doc, QFile::encodeName(fajl).constData()) == 0;
        if (!m_nyitva && m_hibak.isEmpty())
            m_hibak << QStringLiteral("A fájl nem Paradox tábla.");
    }
    ~PxTabla()
    {
        if (m_doc) {
            if (m_nyitva)
                PX_close(m_doc);
            PX_delete(m_doc);
        }
    }
    PxTabla(const PxTabla&) = delete;
    PxTabla& operator=(const PxTabla&) = delete;

    bool nyitva() const { return m_nyitva; }
    pxdoc_t* doc() const { return m_doc; }
    const pxhead_t& fej() const { return *m_doc->px_head; }
    QStringList& hibak() { return m_hibak; }

private:
    pxdoc_t* m_doc = nullptr;
    bool m_nyitva = false;
    QStringList m_hibak;
};

bool exec(QSqlQuery& q, const QString& sql, QString* hiba)
{
    if (q.exec(sql))
        return true;
    *hiba = q.lastError().text();
    return false;
}

class Atvevo {
public:
    Atvevo(QSqlDatabase db, AtvetelEredmeny& e) : m_db(std::move(db)), m_e(e) {}

    // One table into the open transaction; false with m_e.hiba set.
    bool tabla(const Table& t, const QString& fajl);

private:
    bool hiba(const QString& fajl, const QString& szoveg)
    {
        m_e.hiba = QStringLiteral("%1: %2").arg(fajl, szoveg);
        return false;
    }

    QSqlDatabase m_db;
    AtvetelEredmeny& m_e;
};

bool Atvevo::tabla(const Table& t, const QString& fajl)
{
    const QString nev = QFileInfo(fajl).fileName();
    AtvettTabla eredmeny;
    eredmeny.tabla = t.name;
    eredmeny.fajl = nev;
    m_e.tablak << eredmeny;
    AtvettTabla& er = m_e.tablak.last();

    PxTabla px(fajl);
    if (!px.nyitva() || !px.hibak().isEmpty())
        return hiba(nev, QStringLiteral("a tábla nem olvasható (%1).").arg(px.hibak().join(QStringLiteral("; "))));
    const pxhead_t& fej = px.fej();
    if (fej.px_filetype != pxfFileTypIndexDB && fej.px_filetype != pxfFileTypNonIndexDB)
        return hiba(nev, QStringLiteral("a fájl nem Paradox adattábla."));
    // A table cut short still has its header; the blocks it promises must
    // all be there, or rows would be read from beyond the end of the file.
    const qint64 vart = qint64(fej.px_headersize) + qint64(fej.px_fileblocks) * fej.px_maxtablesize * 1024;
    if (QFileInfo(fajl).size() < vart || fej.px_numrecords < 0)
        return hiba(nev, QStringLiteral("a tábla csonka (a fájl %1 bájt, legalább %2 kellene).")
                             .arg(QFileInfo(fajl).size()).arg(vart));

    Szoveg szoveg(fej.px_doscodepage);
    if (!szoveg.ismert())
        er.megjegyzesek << QStringLiteral("ismeretlen kódlap (%1), Windows-1250 szerint olvasva").arg(fej.px_doscodepage);

    // Paradox fields matched to the columns by name, case ignored.
    struct Par {
        int px;           // index of the Paradox field
        int offset;       // byte offset in the record
        const Field* cel; // the column
    };
    std::vector<Par> parok;
    QStringList vanMezo;
    const int mezok = PX_get_num_fields(px.doc());
    int offset = 0;
    for (int i = 0; i < mezok; ++i) {
        const pxfield_t* f = PX_get_field(px.doc(), i);
        const QString mnev = QString::fromLatin1(f->px_fname);
        if (!ervenyesHossz(*f))
            return hiba(nev, QStringLiteral("a tábla szerkezete sérült (%1 mező).").arg(mnev));
        const Field* cel = t.field(mnev);
        if (cel && !tamogatott(f->px_ftype))
            return hiba(nev, QStringLiteral("a(z) %1 mező típusa (%2) nem vehető át.").arg(mnev, mezoTipusNev(f->px_ftype)));
        if (cel) {
            parok.push_back({i, offset, cel});
            vanMezo << cel->name;
        } else {
            er.megjegyzesek << QStringLiteral("a(z) %1 mező nem kerül át (az új adatbázisban nincs ilyen mező)").arg(mnev);
        }
        offset += f->px_flen;
    }
    if (offset > fej.px_recordsize)
        return hiba(nev, QStringLiteral("a tábla szerkezete sérült."));
    for (const QString& k : t.key)
        if (!vanMezo.contains(k))
            return hiba(nev, QStringLiteral("hiányzik a kulcsmező: %1.").arg(k));

    const bool nincsOra = t.name == QLatin1String("fiztip") && !vanMezo.contains(QStringLiteral("ora"));
    const bool nincsElore = t.name == QLatin1String("beallit") && !vanMezo.contains(QStringLiteral("elorefizet"));
    for (const Field& f : t.fields) {
        if (vanMezo.contains(f.name))
            continue;
        if (nincsOra && f.name == QLatin1String("ora"))
            er.megjegyzesek << QStringLiteral("régi szerkezet: ora kitöltve (1: 24, 2: 4, 3: 8 óra)");
        else if (nincsElore && f.name == QLatin1String("elorefizet"))
            er.megjegyzesek << QStringLiteral("régi szerkezet: elorefizet kitöltve (\"N\")");
        else
            er.megjegyzesek << QStringLiteral("a(z) %1 mező hiányzik, üresen marad").arg(f.name);
    }

    QStringList oszlopok, jelek;
    for (const Par& p : parok) {
        oszlopok << p.cel->name;
        jelek << QStringLiteral("?");
    }
    QSqlQuery ins(m_db);
    if (!ins.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(t.name, oszlopok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", ")))))
        return hiba(nev, ins.lastError().text());

    const Field* autoKulcs = nullptr;
    for (const Field& f : t.fields)
        if (f.type == FieldType::Autoincrement)
            autoKulcs = &f;
    qint64 legnagyobb = 0;

    const int sorok = PX_get_num_records(px.doc());
    QByteArray rekord(fej.px_recordsize, '\0');
    for (int r = 0; r < sorok; ++r) {
        rekord.fill('\0');
        px.hibak().clear();
        if (!PX_get_record(px.doc(), r, rekord.data()) || !px.hibak().isEmpty())
            return hiba(nev, QStringLiteral("a(z) %1. sor nem olvasható%2").arg(r + 1)
                                 .arg(px.hibak().isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(px.hibak().first())));
        const auto* adat = reinterpret_cast<const uchar*>(rekord.constData());
        for (const Par& p : parok) {
            const pxfield_t* f = PX_get_field(px.doc(), p.px);
            const auto nyers = pxErtek(*f, adat + p.offset, szoveg);
            std::optional<QVariant> v = nyers ? celErtek(*nyers, *p.cel) : std::nullopt;
            if (!v)
                return hiba(nev, QStringLiteral("a(z) %1. sor %2 mezőjének értéke nem vehető át.").arg(r + 1).arg(p.cel->name));
            if (t.key.contains(p.cel->name) && !v->isValid()) {
                // An empty text key is a blank name; an empty number key has no row to refer to.
                if (p.cel->type != FieldType::Alpha)
                    return hiba(nev, QStringLiteral("a(z) %1. sor kulcsa (%2) üres.").arg(r + 1).arg(p.cel->name));
                v = QVariant(QString(QLatin1String("")));
            }
            if (p.cel == autoKulcs)
                legnagyobb = qMax(legnagyobb, v->toLongLong());
            ins.addBindValue(*v);
        }
        ++er.olvasva;
        if (!ins.exec())
            return hiba(nev, QStringLiteral("a(z) %1. sor nem írható: %2").arg(r + 1).arg(ins.lastError().text()));
        ++er.irva;
    }

    QSqlQuery q(m_db);
    if (nincsOra) {
        const int orak[][2] = {{1, 24}, {2, 4}, {3, 8}};
        for (const auto& o : orak) {
            q.prepare(QStringLiteral("UPDATE fiztip SET ora = ? WHERE fiztip = ?"));
            q.addBindValue(o[1]);
            q.addBindValue(o[0]);
            if (!q.exec())
                return hiba(nev, q.lastError().text());
        }
    }
    if (nincsElore) {
        q.prepare(QStringLiteral("UPDATE beallit SET elorefizet = ?"));
        q.addBindValue(QStringLiteral("N"));
        if (!q.exec())
            return hiba(nev, q.lastError().text());
    }
    if (autoKulcs) {
        // New rows continue after every number the old table ever handed out,
        // so a history row of a deleted customer never points at a new one.
        const qint64 utolso = qMax(legnagyobb, qint64(fej.px_autoinc));
        QString err;
        if (!data::Engine::of(m_db).continueSequence(m_db, t, utolso, &err))
            return hiba(nev, err);
    }
    return true;
}

} // namespace

QString ParadoxFajl(const QString& mappa, const QString& tabla)
{
    const QString keresett = tabla + QStringLiteral(".db");
    const QFileInfoList fajlok = QDir(mappa).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& fi : fajlok)
        if (fi.fileName().compare(keresett, Qt::CaseInsensitive) == 0)
            return fi.filePath();
    return {};
}

AtvetelEredmeny ParadoxAtvesz(const QString& paradoxMappa, const QString& celMappa,
                              const std::function<void(const QString&)>& lepes)
{
    AtvetelEredmeny e;
    if (!QFileInfo(paradoxMappa).isDir()) {
        e.hiba = QStringLiteral("A Paradox adatok mappája nem létezik: %1").arg(QDir::toNativeSeparators(paradoxMappa));
        return e;
    }
    QStringList hianyzik, tobbszor;
    QList<QString> fajlok;
    for (const Table& t : data::schema()) {
        const QString f = ParadoxFajl(paradoxMappa, t.name);
        if (f.isEmpty())
            hianyzik << t.name + QStringLiteral(".DB");
        fajlok << f;
        int db = 0;
        for (const QString& n : QDir(paradoxMappa).entryList(QDir::Files | QDir::Hidden))
            if (n.compare(t.name + QStringLiteral(".db"), Qt::CaseInsensitive) == 0)
                ++db;
        if (db > 1)
            tobbszor << t.name + QStringLiteral(".DB");
    }
    if (!hianyzik.isEmpty()) {
        e.hiba = QStringLiteral("Hiányzó Paradox táblák: %1").arg(hianyzik.join(QStringLiteral(", ")));
        return e;
    }
    if (!tobbszor.isEmpty()) {
        e.hiba = QStringLiteral("Ugyanaz a tábla több fájlban is megvan (kis- és nagybetűs névvel): %1")
                     .arg(tobbszor.join(QStringLiteral(", ")));
        return e;
    }

    const QString cel = data::adatbazisFajl(celMappa);
    if (QFileInfo::exists(cel)) {
        e.hiba = QStringLiteral("A mappában már van adatbázis: %1").arg(QDir::toNativeSeparators(cel));
        return e;
    }
    const bool ujMappa = !QFileInfo(celMappa).isDir();
    if (!QDir().mkpath(celMappa)) {
        e.hiba = QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(celMappa));
        return e;
    }

    bool ok = false;
    {
        // Built beside its final place (same disk), so the finished file
        // appears with one rename and a failed run leaves nothing.
        QTemporaryDir ideiglenes(QDir(celMappa).filePath(QStringLiteral(".kazetor-atvetel-XXXXXX")));
        if (!ideiglenes.isValid()) {
            e.hiba = QStringLiteral("Az ideiglenes mappa nem hozható létre: %1").arg(ideiglenes.errorString());
        } else {
            const QString uj = data::adatbazisFajl(ideiglenes.path());
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kKapcsolat);
                d.setDatabaseName(uj);
                QString err;
                if (!d.open()) {
                    e.hiba = d.lastError().text();
                } else if (!data::Engine::of(d).prepareConnection(d, &err)) {
                    e.hiba = err;
                } else {
                    data::Tranzakcio tr(d);
                    ok = tr.ok();
                    if (!ok)
                        e.hiba = tr.hiba();
                    QSqlQuery q(d);
                    for (const Table& t : data::schema())
                        for (const QString& sql : data::Engine::of(d).createTable(t))
                            if (ok && !exec(q, sql, &err)) {
                                ok = false;
                                e.hiba = err;
                            }
                    Atvevo atvevo(d, e);
                    for (qsizetype i = 0; ok && i < data::schema().size(); ++i) {
                        if (lepes)
                            lepes(QFileInfo(fajlok.at(i)).fileName());
                        ok = atvevo.tabla(data::schema().at(i), fajlok.at(i));
                    }
                    if (ok && !tr.commit()) {
                        ok = false;
                        e.hiba = tr.hiba();
                    }
                }
                d.close();
            }
            QSqlDatabase::removeDatabase(kKapcsolat);
            if (ok && !QFile::rename(uj, cel)) {
                ok = false;
                e.hiba = QStringLiteral("Az új adatbázis nem tehető a helyére: %1").arg(QDir::toNativeSeparators(cel));
            }
        }
    }
    if (!ok && ujMappa)
        QDir().rmdir(celMappa);
    e.ok = ok;
    return e;
}

QString AtvetelJelentes(const AtvetelEredmeny& e)
{
    QStringList sorok;
    for (const AtvettTabla& t : e.tablak) {
        sorok << QStringLiteral("%1: %2 sor olvasva, %3 sor átírva").arg(t.fajl).arg(t.olvasva).arg(t.irva);
        for (const QString& m : t.megjegyzesek)
            sorok << QStringLiteral("   - ") + m;
    }
    return sorok.join(QStringLiteral("\r\n"));
}

} // namespace kz::maint
