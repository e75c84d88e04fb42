/*
 * Copies a folder of Paradox tables into a new SQLite database. ParadoxAtvesz() first checks that
 * the source is complete and the target has no database, then creates the schema in a temporary
 * folder and lets one Atvevo fill the tables inside a single transaction. Each field goes from the
 * raw record through pxErtek() and celErtek() into a prepared INSERT. After the commit the
 * connection is closed and the finished file moved into place. Counts, notes and the first error
 * gather in one AtvetelEredmeny, which AtvetelJelentes() turns into text.
 */
#include "maint/ParadoxAtvetel.h"

#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/Ertek.h"
#include "data/Jelszo.h"
#include "data/Schema.h"
#include "maint/ParadoxTabla.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QLockFile>
#include <QtMath>

// The type codes of pxlib's header, which declares C functions without
// saying so.
extern "C" {
#include <paradox.h>
}

#include <optional>
#include <vector>

namespace kz::maint {

using data::Field;
using data::FieldType;
using data::Table;

namespace {

// The same name creates, finds and closes the connection in ParadoxAtvesz(), so the three uses
// must stay in step.
const QString kKapcsolat = QStringLiteral("Kazetor_atvetel");
const QString kMegszakitva = QStringLiteral("Az átvétel megszakítva.");
// The folders a run builds its database in, beside the final place.
const QString kIdeiglenesMinta = QStringLiteral(".kazetor-atvetel-");

// A Paradox value in the form the column of `f` stores; nullopt when it
// does not fit (text where a number belongs, a fraction in an integer).
std::optional<QVariant> celErtek(const QVariant& v, const Field& f)
{
    // An empty field gives an invalid QVariant inside a filled optional, which is stored as NULL.
    // That differs from nullopt, which makes Atvevo::tabla() stop the whole run.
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
            // 12.0 becomes 12, while 12.5 and 3000000000.0 are refused. The bound also keeps the
            // cast to qint64 within range, and a NaN fails the first comparison.
            if (d == std::floor(d) && std::abs(d) <= 2147483647.0)
                return QVariant(qint64(d));
            return std::nullopt;
        }
        if (t == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // Blank text counts as no value, not as an error; text such as "12a" fails the
            // conversion and is refused.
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
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 is written as "0.3",
        // and 1250.0 becomes "1250" without a fraction.
        if (t == QMetaType::Double)
            return QVariant(QString::number(v.toDouble(), 'g', 15));
        if (t == QMetaType::Bool)
            return QVariant(data::flag(v.toBool()));
        return std::nullopt;
    case FieldType::Date:
        if (t == QMetaType::QDate)
            return data::dbDate(v.toDate());
        // A timestamp gives its date half to a date column and, in the next case, its time half to
        // a time column. Text is refused for both, not parsed.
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

// Words a field type for the message that refuses it, so just the types reaching that message get
// a name; any other code is shown as its number.
QString mezoTipusNev(char tipus)
{
    switch (tipus) {
    case pxfMemoBLOb: case pxfFmtMemoBLOb: return QStringLiteral("memo");
    case pxfBLOb: case pxfOLE: case pxfGraphic: case pxfBytes: return QStringLiteral("bináris");
    case pxfBCD: return QStringLiteral("BCD");
    default: return QStringLiteral("ismeretlen (%1)").arg(int(tipus));
    }
}

bool exec(QSqlQuery& q, const QString& sql, QString* hiba)
{
    if (q.exec(sql))
        return true;
    *hiba = q.lastError().text();
    return false;
}

// Copies tables one after another over the same connection. It keeps references to the result and
// to the stop callback, so both must outlive it; ParadoxAtvesz() holds them for the whole run.
class Atvevo {
public:
    Atvevo(QSqlDatabase db, AtvetelEredmeny& e, const std::function<bool()>& megszakit)
        : m_db(std::move(db)), m_e(e), m_megszakit(megszakit)
    {
    }

    // One table into the open transaction; false with m_e.hiba set.
    bool tabla(const Table& t, const QString& fajl);

private:
    // The constant false lets a caller record the error and leave in one statement.
    bool hiba(const QString& fajl, const QString& szoveg)
    {
        m_e.hiba = QStringLiteral("%1: %2").arg(fajl, szoveg);
        return false;
    }

    QSqlDatabase m_db;
    AtvetelEredmeny& m_e;
    const std::function<bool()>& m_megszakit;
};

// Everything that can be judged from the header and the field list is checked before the first
// INSERT. The rows follow, and the updates for columns the old table lacks come last, because an
// UPDATE reaches just the rows already there.
bool Atvevo::tabla(const Table& t, const QString& fajl)
{
    const QString nev = QFileInfo(fajl).fileName();
    AtvettTabla eredmeny;
    eredmeny.tabla = t.name;
    eredmeny.fajl = nev;
    // The entry is added before the file is opened, so a table that fails still appears in the
    // report. The reference taken next stays valid because nothing is appended to the list until
    // this method returns.
    m_e.tablak << eredmeny;
    AtvettTabla& er = m_e.tablak.last();

    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly))
        return hiba(nev, QStringLiteral("a tábla nem olvasható (%1).").arg(f.errorString()));
    const PxTabla px(f.readAll());
    f.close();
    if (!px.ok())
        return hiba(nev, px.hiba());
    if (px.sorok() < px.fejlecSorok())
        // The header promises rows no block holds: they were lost.
        return hiba(nev, QStringLiteral("a(z) %1. sor nem olvasható (a fejléc szerint %2 sor van, a blokkokban %3).")
                             .arg(px.sorok() + 1).arg(px.fejlecSorok()).arg(px.sorok()));
    // Fewer rows than promised has already returned an error, so a difference here means more:
    // with 10 in the header and 12 in the blocks, all 12 are copied and the 10 is kept for the
    // report.
    if (px.sorok() != px.fejlecSorok())
        er.fejlecSzerint = px.fejlecSorok();

    PxSzoveg szoveg(px.kodlap());
    if (!szoveg.ismert())
        er.megjegyzesek << QStringLiteral("ismeretlen kódlap (%1), Windows-1250 szerint olvasva").arg(px.kodlap());

    // Paradox fields matched to the columns by name, case ignored.
    struct Par {
        const PxMezo* px; // the Paradox field
        const Field* cel; // the column
    };
    std::vector<Par> parok;
    QStringList vanMezo;
    for (const PxMezo& m : px.mezok()) {
        const Field* cel = t.field(m.nev);
        // An unsupported type matters just where its value would be stored. A field without a
        // column is left out with a note, whatever its type.
        if (cel && !pxTamogatott(m.tipus))
            return hiba(nev, QStringLiteral("a(z) %1 mező típusa (%2) nem vehető át.").arg(m.nev, mezoTipusNev(m.tipus)));
        if (cel) {
            parok.push_back({&m, cel});
            // The schema's spelling is stored, not the file's, because the later contains() calls
            // are case sensitive.
            vanMezo << cel->name;
        } else {
            er.megjegyzesek << QStringLiteral("a(z) %1 mező nem kerül át (az új adatbázisban nincs ilyen mező)").arg(m.nev);
        }
    }
    for (const QString& k : t.key)
        if (!vanMezo.contains(k))
            return hiba(nev, QStringLiteral("hiányzik a kulcsmező: %1.").arg(k));

    // Two older table layouts are recognised by a missing column. The flags are set here, before
    // the notes are written, and the values are filled in after the rows.
    const bool nincsOra = t.name == QLatin1String("fiztip") && !vanMezo.contains(QStringLiteral("ora"));
    const bool nincsElore = t.name == QLatin1String("beallit") && !vanMezo.contains(QStringLiteral("elorefizet"));
    // The counter additions of this program: switched off, as in a new database.
    const auto ujBeallitas = [](const QString& mezo) {
        return mezo == QLatin1String("ugyfeljelzes") || mezo == QLatin1String("lejarttilt")
               || mezo == QLatin1String("kesdijjavasol") || mezo == QLatin1String("kesdijturelem")
               || mezo == QLatin1String("olvasovissza") || mezo == QLatin1String("foglalasnap");
    };
    QList<const Field*> ujBeallitasok;
    // Each column without a Paradox field gets a note. The named exceptions receive a value
    // further down; the rest are left out of the INSERT.
    for (const Field& f : t.fields) {
        if (vanMezo.contains(f.name))
            continue;
        if (nincsOra && f.name == QLatin1String("ora"))
            er.megjegyzesek << QStringLiteral("régi szerkezet: ora kitöltve (1: 24, 2: 4, 3: 8 óra)");
        else if (nincsElore && f.name == QLatin1String("elorefizet"))
            er.megjegyzesek << QStringLiteral("régi szerkezet: elorefizet kitöltve (\"N\")");
        else if (t.name == QLatin1String("beallit") && ujBeallitas(f.name)) {
            // Collected for the updates after the copy, since no beallit row has been inserted
            // yet.
            ujBeallitasok << &f;
            er.megjegyzesek << (f.name == QLatin1String("foglalasnap")
                                    ? QStringLiteral("új beállítás alapértéken: foglalasnap (3 nap)")
                                    : QStringLiteral("új beállítás kikapcsolva: %1").arg(f.name));
        }
        else
            er.megjegyzesek << QStringLiteral("a(z) %1 mező hiányzik, üresen marad").arg(f.name);
    }

    QStringList oszlopok, jelek;
    // Column names and placeholders follow the order of parok, and the values are bound by
    // position in that same order. Changing one loop alone would put values into the wrong
    // columns.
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

    // The old tables keep passwords as typed; the new database keeps none so.
    const bool jelszavak = t.name == QLatin1String("felhasznalo");
    // r runs on across blocks while i restarts in each, so messages can give the row's place in
    // the table: with 40 rows in the first block, the second block's first row is reported as 41.
    int r = 0;
    for (const PxBlokk& blokk : px.blokkok()) {
        // Asked once per block, so a large table can be stopped midway. The false return keeps
        // ParadoxAtvesz() from committing, and the rows written so far are discarded with the
        // temporary folder.
        if (m_megszakit && m_megszakit()) {
            m_e.megszakitva = true;
            m_e.hiba = kMegszakitva;
            return false;
        }
        for (int i = 0; i < blokk.sorok; ++i, ++r) {
            const uchar* adat = px.rekord(blokk, i);
            for (const Par& p : parok) {
                const auto nyers = pxErtek(*p.px, adat, szoveg);
                // A field that cannot be decoded and one that does not fit its column both end as
                // nullopt and share one message.
                std::optional<QVariant> v = nyers ? celErtek(*nyers, *p.cel) : std::nullopt;
                if (!v)
                    return hiba(nev, QStringLiteral("a(z) %1. sor %2 mezőjének értéke nem vehető át.").arg(r + 1).arg(p.cel->name));
                if (t.key.contains(p.cel->name) && !v->isValid()) {
                    // An empty text key is a blank name; an empty number key has no row to refer to.
                    if (p.cel->type != FieldType::Alpha)
                        return hiba(nev, QStringLiteral("a(z) %1. sor kulcsa (%2) üres.").arg(r + 1).arg(p.cel->name));
                    v = QVariant(QString(QLatin1String("")));
                }
                // Tracks the highest key copied, for the counter continued at the end.
                if (p.cel == autoKulcs)
                    legnagyobb = qMax(legnagyobb, v->toLongLong());
                if (jelszavak && p.cel->name == QLatin1String("jelszo")) {
                    // An empty password is hashed too: logging in works the same.
                    const QString jelszo = v->toString();
                    // A value already in hashed form is kept, as hashing it again would make the
                    // password unusable.
                    if (!data::jelszo::isHash(jelszo)) {
                        const QString h = data::jelszo::hash(jelszo);
                        if (h.isEmpty())
                            return hiba(nev, QStringLiteral("a(z) %1. sor jelszava nem alakítható át.").arg(r + 1));
                        v = QVariant(h);
                    }
                }
                ins.addBindValue(*v);
            }
            // Counted before the INSERT, with irva counted after it, so a refused row leaves the
            // two numbers one apart in the report.
            ++er.olvasva;
            if (!ins.exec())
                return hiba(nev, QStringLiteral("a(z) %1. sor nem írható: %2").arg(r + 1).arg(ins.lastError().text()));
            ++er.irva;
        }
    }

    QSqlQuery q(m_db);
    if (nincsOra) {
        const int orak[][2] = {{1, 24}, {2, 4}, {3, 8}};
        // Each pair is a fiztip key and its hours, so the row with key 2 gets 4. A key the table
        // lacks matches no row and is no error.
        for (const auto& o : orak) {
            q.prepare(QStringLiteral("UPDATE fiztip SET ora = ? WHERE fiztip = ?"));
            q.addBindValue(o[1]);
            q.addBindValue(o[0]);
            if (!q.exec())
                return hiba(nev, q.lastError().text());
        }
    }
    if (nincsElore) {
        // Without a WHERE clause the value goes into each beallit row; the settings below are
        // filled the same way.
        q.prepare(QStringLiteral("UPDATE beallit SET elorefizet = ?"));
        q.addBindValue(QStringLiteral("N"));
        if (!q.exec())
            return hiba(nev, q.lastError().text());
    }
    for (const Field* f : std::as_const(ujBeallitasok)) {
        q.prepare(QStringLiteral("UPDATE beallit SET %1 = ?").arg(f->name));
        // The value follows the setting: 3 for foglalasnap, "N" for another text column, 0 for
        // another number.
        q.addBindValue(f->name == QLatin1String("foglalasnap") ? QVariant(3)
                       : f->type == FieldType::Alpha            ? QVariant(QStringLiteral("N"))
                                                                : QVariant(0));
        if (!q.exec())
            return hiba(nev, q.lastError().text());
    }
    // With 40 as the highest key copied and 57 from px.autoinc(), the sequence continues after 57.
    // For an empty table legnagyobb is 0 and px.autoinc() decides alone.
    if (autoKulcs) {
        // New rows continue after every number the old table ever handed out,
        // so a history row of a deleted customer never points at a new one.
        const qint64 utolso = qMax(legnagyobb, qint64(px.autoinc()));
        QString err;
        if (!data::Engine::of(m_db).continueSequence(m_db, t, utolso, &err))
            return hiba(nev, err);
    }
    return true;
}

} // namespace

// Lists the folder and compares names without case, because on a case-sensitive file system
// "FIZTIP.DB" would not be found by opening "fiztip.db". It returns the first match or an empty
// string; the caller checks for several matches.
QString ParadoxFajl(const QString& mappa, const QString& tabla)
{
    const QString keresett = tabla + QStringLiteral(".db");
    const QFileInfoList fajlok = QDir(mappa).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& fi : fajlok)
        if (fi.fileName().compare(keresett, Qt::CaseInsensitive) == 0)
            return fi.filePath();
    return {};
}

// Call it with the lock held, as ParadoxAtvesz() does, or it could delete the folder of a run
// still going on. The lock file shares the name prefix but survives because directories alone are
// listed. Symbolic links are skipped, so nothing outside the folder is removed.
void AtvetelMaradekTorol(const QString& celMappa)
{
    const QFileInfoList maradek = QDir(celMappa).entryInfoList(QStringList{kIdeiglenesMinta + QStringLiteral("*")},
                                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : maradek)
        if (!fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
}

// The source checks come before anything is created, so a refused source leaves the disk
// untouched. Each failure puts its reason in e.hiba, and e.ok turns true just at the end, after
// the move succeeded.
AtvetelEredmeny ParadoxAtvesz(const QString& paradoxMappa, const QString& celMappa,
                              const std::function<void(const QString&)>& lepes,
                              const std::function<bool()>& megszakit)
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
        // The holds came with this program: older data has none, and the
        // table starts empty.
        if (f.isEmpty() && t.name != QLatin1String("foglalas"))
            hianyzik << t.name + QStringLiteral(".DB");
        // Added even when empty, so that position i here belongs to position i of the schema in
        // the copy loop.
        fajlok << f;
        int db = 0;
        for (const QString& n : QDir(paradoxMappa).entryList(QDir::Files | QDir::Hidden))
            if (n.compare(t.name + QStringLiteral(".db"), Qt::CaseInsensitive) == 0)
                ++db;
        // fiztip.db beside FIZTIP.DB would leave it to the listing order which one is copied, so
        // the run is refused.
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

    const data::Kapcsolat cel = data::Kapcsolat::sqlite(celMappa);
    const data::Engine& motor = data::Engine::of(cel);
    if (motor.exists(cel)) {
        e.hiba = QStringLiteral("A mappában már van adatbázis: %1").arg(cel.leiras());
        return e;
    }
    // Must be noted before mkpath(), which also succeeds on an existing folder; a failed run
    // removes just a folder it made itself.
    const bool ujMappa = !QFileInfo(celMappa).isDir();
    if (!QDir().mkpath(celMappa)) {
        e.hiba = QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(celMappa));
        return e;
    }

    bool ok = false;
    {
        // Held while the run lasts, so that the folders left by a run that
        // was killed can be told from the one of a run going on; a lock of a
        // dead process is taken over.
        QLockFile zar(QDir(celMappa).filePath(kIdeiglenesMinta + QStringLiteral("zar")));
        // Zero turns off expiry by age, so a long run keeps its lock however old the lock file
        // gets. tryLock(0) then answers at once instead of waiting.
        zar.setStaleLockTime(0);
        if (!zar.tryLock(0)) {
            e.hiba = QStringLiteral("Ebben a mappában éppen egy másik átvétel fut.");
            if (ujMappa)
                QDir().rmdir(celMappa);
            return e;
        }
        AtvetelMaradekTorol(celMappa);
        // Built beside its final place (same disk), so the finished file
        // appears with one rename and a failed run leaves nothing.
        QTemporaryDir ideiglenes(QDir(celMappa).filePath(kIdeiglenesMinta + QStringLiteral("XXXXXX")));
        if (!ideiglenes.isValid()) {
            e.hiba = QStringLiteral("Az ideiglenes mappa nem hozható létre: %1").arg(ideiglenes.errorString());
        } else {
            const data::Kapcsolat uj = data::Kapcsolat::sqlite(ideiglenes.path());
            QString err;
            {
                if (!motor.createEmpty(uj, kKapcsolat, &err)) {
                    e.hiba = err;
                } else {
                    // False fetches the connection createEmpty() made without opening it again.
                    // This handle, the transaction and the queries all live in this inner block,
                    // so they are gone before bezar() removes the connection.
                    QSqlDatabase d = QSqlDatabase::database(kKapcsolat, false);
                    data::Tranzakcio tr(d);
                    ok = tr.ok();
                    if (!ok)
                        e.hiba = tr.hiba();
                    QSqlQuery q(d);
                    // After a failure ok stays false and the remaining statements are skipped, so
                    // the first error is the one kept.
                    for (const Table& t : data::schema())
                        for (const QString& sql : data::Engine::of(d).createTable(t))
                            if (ok && !exec(q, sql, &err)) {
                                ok = false;
                                e.hiba = err;
                            }
                    Atvevo atvevo(d, e, megszakit);
                    for (qsizetype i = 0; ok && i < data::schema().size(); ++i) {
                        if (fajlok.at(i).isEmpty())
                            continue; // a table the older program did not have stays empty
                        if (lepes)
                            lepes(QFileInfo(fajlok.at(i)).fileName());
                        // Checked here as well as per block, so a stop takes effect before the
                        // next file is read into memory.
                        if (megszakit && megszakit()) {
                            ok = false;
                            e.megszakitva = true;
                            e.hiba = kMegszakitva;
                            break;
                        }
                        ok = atvevo.tabla(data::schema().at(i), fajlok.at(i));
                    }
                    if (ok && !tr.commit()) {
                        ok = false;
                        e.hiba = tr.hiba();
                    }
                }
            }
            data::bezar(kKapcsolat);
            // The connection is closed first, so the file is no longer in use when it moves. The
            // temporary folder still exists at this point, as its object is destroyed at the end
            // of this block.
            if (ok && !motor.move(uj, cel, &err)) {
                ok = false;
                e.hiba = QStringLiteral("Az új adatbázis nem tehető a helyére: %1").arg(cel.leiras());
            }
        }
    }
    // By now the lock file and the temporary folder are gone, which rmdir() needs, since it
    // removes just an empty folder.
    if (!ok && ujMappa)
        QDir().rmdir(celMappa);
    e.ok = ok;
    return e;
}

// One line per table, its notes indented below. A negative fejlecSzerint adds nothing; with 10
// there and 12 rows copied the line reads "FIZTIP.DB: 12 sor olvasva (a fejléc szerint 10), 12 sor
// átírva". After a failed run the counts describe rows that were never kept.
QString AtvetelJelentes(const AtvetelEredmeny& e)
{
    QStringList sorok;
    for (const AtvettTabla& t : e.tablak) {
        const QString fejlec = t.fejlecSzerint < 0 ? QString()
                                                   : QStringLiteral(" (a fejléc szerint %1)").arg(t.fejlecSzerint);
        sorok << QStringLiteral("%1: %2 sor olvasva%3, %4 sor átírva").arg(t.fajl).arg(t.olvasva).arg(fejlec).arg(t.irva);
        for (const QString& m : t.megjegyzesek)
            sorok << QStringLiteral("   - ") + m;
    }
    return sorok.join(QStringLiteral("\r\n"));
}

} // namespace kz::maint
