/*
 * Holds the rows of a described table, checks and posts edited rows, and turns stored values into
 * what the list shows. nyit loads the drop-down lists and then the rows; dialogs change rows that
 * stay pending until rogzit checks each described field, tests the key and submits. ellenoriz both
 * judges a value and rewrites it to the form to be stored. After a successful post m_utolsoKulcs
 * lets the list window find the row at its new place.
 */
#include "masterdata/TorzsModell.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "seged/ModellMezo.h"
#include "seged/Seged.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <climits>
#include <cmath>

namespace kz::masterdata {

using namespace kz::seged;

namespace {

// Tells values held as numbers from those held as text, which line edits and older databases
// supply and which must be parsed first.
bool szamTipus(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number typed with the locale's decimal separator or a point, blanks
// between digit groups allowed.
bool szamBeolvas(QString s, double& ertek)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    bool ok = false;
    // The locale's reading comes first, the point form second. Under the Hungarian locale "1
    // 234,5" has lost its blank and reads as 1234.5, while "24.0" fails here and is read as 24
    // below.
    ertek = QLocale().toDouble(s, &ok);
    if (!ok)
        ertek = QLocale::c().toDouble(s, &ok);
    // QLocale also accepts words such as "inf" and "nan"; isfinite turns them away.
    return ok && std::isfinite(ertek);
}

QString nevvel(const QString& minta, const TorzsMezo& m)
{
    return minta.arg(m.cimke);
}

} // namespace

TorzsModell::TorzsModell(const TorzsLeiras& leiras, QObject* parent)
    : KulcsosModell(parent, data::db()), m_leiras(leiras)
{
    // Changes are only collected in the model until submitAll. This lets rogzit refuse a row
    // without touching the table and lets the list window undo with revertAll.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

bool TorzsModell::nyit(QString* hiba)
{
    setTable(m_leiras.tabla);
    if (!listakBetolt(hiba))
        return false;
    if (!select()) {
        if (hiba)
            *hiba = data::hibaSzoveg(lastError());
        return false;
    }
    return true;
}

bool TorzsModell::listakBetolt(QString* hiba)
{
    // Emptied first, because opening again would otherwise append the same entries to the lists a
    // second time.
    m_listak.clear();
    m_nevek.clear();
    for (const TorzsMezo& m : m_leiras.mezok) {
        if (m.fajta != MezoFajta::Lista)
            continue;
        QSqlQuery q(database());
        if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(m.listaKulcs, m.listaNev, m.listaTabla))) {
            if (hiba)
                *hiba = data::hibaSzoveg(q.lastError());
            return false;
        }
        // The same rows are kept twice: in key order for the drop-down, and by the key's text for
        // data(), which looks up a name for each cell it draws.
        auto& lista = m_listak[m.mezo];
        auto& nevek = m_nevek[m.mezo];
        while (q.next()) {
            lista.append({q.value(0), VarSzoveg(q.value(1))});
            nevek.insert(q.value(0).toString(), VarSzoveg(q.value(1)));
        }
    }
    return true;
}

bool TorzsModell::select()
{
    // submitAll calls select again after a successful post, so the full load below also happens
    // after each change, not just on opening.
    if (!QSqlTableModel::select())
        return false;
    // The tables are small; the list window searches and locates over all rows.
    mindBetolt(this);
    return true;
}

QString TorzsModell::orderByClause() const
{
    // The join puts the suffix between fields and the tail adds the last one: arkat_nev and arkat
    // give "ORDER BY arkat_nev NULLS FIRST, arkat NULLS FIRST".
    if (m_leiras.rend.isEmpty())
        return {};
    // Empty names first, as the item register has them, on every engine.
    return QStringLiteral("ORDER BY ") + m_leiras.rend.join(QStringLiteral(" NULLS FIRST, "))
           + QStringLiteral(" NULLS FIRST");
}

QVariantList TorzsModell::kulcs(int sor) const
{
    QVariantList out;
    // record() includes changes not yet posted, so during an edit this is the new key;
    // primaryValues gives the stored one.
    const QSqlRecord r = record(sor);
    for (const QString& k : m_leiras.kulcs)
        out << r.value(k);
    return out;
}

int TorzsModell::sorKulccsal(const QVariantList& keresett) const
{
    if (keresett.size() != m_leiras.kulcs.size())
        return -1;
    for (int sor = 0; sor < rowCount(); ++sor) {
        const QVariantList k = kulcs(sor);
        bool egyezik = true;
        // Keys are compared as text, so an int 5 matches a 64-bit 5 or "5" whatever type the
        // driver delivers. Null matches nothing, so a new row without a key is not found.
        for (int i = 0; i < k.size() && egyezik; ++i)
            egyezik = !k[i].isNull() && !keresett[i].isNull() && k[i].toString() == keresett[i].toString();
        if (egyezik)
            return sor;
    }
    return -1;
}

// Returns an empty string when the value is good and has been rewritten for storing; otherwise the
// message, with `ertek` left as it came.
QString TorzsModell::ellenoriz(const TorzsMezo& m, QVariant& ertek)
{
    const QString ures = nevvel(QStringLiteral("A(z) „%1” nem lehet üres."), m);
    switch (m.fajta) {
    case MezoFajta::Szoveg:
    case MezoFajta::Betu: {
        QString s = ertek.isNull() ? QString() : ertek.toString();
        if (m.fajta == MezoFajta::Betu)
            s = s.trimmed().toUpper();
        // The length is measured after a code letter has been trimmed, but plain text counts its
        // blanks.
        if (m.meret > 0 && s.size() > m.meret)
            return QStringLiteral("A(z) „%1” legfeljebb %2 karakter lehet.").arg(m.cimke).arg(m.meret);
        if (m.kotelezo && s.trimmed().isEmpty())
            return ures;
        // Empty text is stored as null, which the list order then puts first.
        ertek = s.isEmpty() ? QVariant() : QVariant(s);
        return {};
    }
    case MezoFajta::Egesz:
    case MezoFajta::Szam: {
        const bool egesz = m.fajta == MezoFajta::Egesz;
        const QString nemSzam = nevvel(egesz ? QStringLiteral("A(z) „%1” mezőbe csak egész szám írható.")
                                             : QStringLiteral("A(z) „%1” mezőbe csak szám írható."),
                                       m);
        double d = 0;
        if (szamTipus(ertek)) {
            d = ertek.toDouble();
        } else {
            const QString s = ertek.toString().trimmed();
            if (s.isEmpty()) {
                if (m.kotelezo)
                    return ures;
                ertek = QVariant();
                return {};
            }
            // A whole number may come as "24,0" / "24.0", as an older database holds it.
            if (!szamBeolvas(s, d))
                return nemSzam;
        }
        // Refuses 2.5 and sizes far beyond any integer field. A value such as 3000000000 passes
        // here and gets the clearer "too large" message further down.
        if (egesz && (d != std::floor(d) || std::fabs(d) > 4e18))
            return nemSzam;
        if (d < 0)
            return nevvel(QStringLiteral("A(z) „%1” nem lehet negatív."), m);
        if (!egesz) {
            ertek = d;
            return {};
        }
        if (d > INT_MAX)
            return nevvel(QStringLiteral("A(z) „%1” túl nagy szám."), m);
        // Converted only after the sign and INT_MAX tests, since casting a double outside the
        // range of int is undefined.
        ertek = int(d);
        return {};
    }
    case MezoFajta::Irany: {
        if (ertek.isNull() || ertek.toString().isEmpty()) {
            if (m.kotelezo)
                return ures;
            ertek = QVariant();
            return {};
        }
        const int n = ertek.toInt();
        // Text that is no number reads as 0 and is refused here along with other values such as 2.
        if (n != 1 && n != -1)
            return nevvel(QStringLiteral("A(z) „%1” értéke csak „Bevétel” vagy „Kiadás” lehet."), m);
        ertek = n;
        return {};
    }
    case MezoFajta::Lista:
        if (ertek.isNull() || ertek.toString().isEmpty()) {
            if (m.kotelezo)
                return nevvel(QStringLiteral("A(z) „%1” nincs kiválasztva."), m);
            ertek = QVariant();
            return {};
        }
        ertek = ertek.toInt();
        return {};
    case MezoFajta::Jelzo:
        ertek = data::flag(data::igen(ertek));
        return {};
    }
    return {};
}

// Checks and posts row `sor`; any failure returns false with a message and leaves the changes
// pending, so the user can correct them or the list window can revert them.
bool TorzsModell::rogzit(int sor, bool uj, QString* hiba)
{
    auto hibas = [hiba](const QString& szoveg) {
        if (hiba)
            *hiba = szoveg;
        return false;
    };
    if (sor < 0 || sor >= rowCount())
        return hibas(QStringLiteral("Nincs rögzítendő sor."));

    for (const TorzsMezo& m : m_leiras.mezok) {
        const int oszl = fieldIndex(m.mezo);
        // A described field the table does not have is passed over, unchecked.
        if (oszl < 0)
            continue;
        QVariant v = record(sor).value(oszl);
        const QString h = ellenoriz(m, v);
        if (!h.isEmpty())
            return hibas(h);
        // Writes the cleaned value back, so the key test and the submit below work with the stored
        // form, for example "B" for a typed "b".
        setData(index(sor, oszl), v);
    }

    // A key typed by the user must be new (or the row's own); the database
    // would refuse it too, but with a message in English.
    QVariantList ujKulcs = kulcs(sor);
    if (!m_leiras.autoKulcs) {
        // An edit that keeps its key must skip the count, because the row would find itself.
        // Changing only the price of (1, 2) needs no test; moving it to (1, 3) does.
        bool valtozott = uj;
        if (!uj) {
            const QSqlRecord eredeti = primaryValues(sor);
            for (int i = 0; i < m_leiras.kulcs.size() && !valtozott; ++i)
                valtozott = eredeti.value(m_leiras.kulcs[i]).toString() != ujKulcs[i].toString();
        }
        if (valtozott) {
            QStringList feltetel;
            for (const QString& k : m_leiras.kulcs)
                feltetel << k + QStringLiteral(" = ?");
            QSqlQuery q(database());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                          .arg(m_leiras.tabla, feltetel.join(QStringLiteral(" AND "))));
            // Bound in the same order as the conditions were built, as the placeholders are
            // matched by position: for the price table "fiztip = ? AND arkat = ?".
            for (const QVariant& v : ujKulcs)
                q.addBindValue(v);
            if (!q.exec() || !q.next())
                return hibas(data::hibaSzoveg(q.lastError()));
            if (q.value(0).toInt() > 0)
                return hibas(QStringLiteral("Kulcsmegsértés: ilyen kulcsú sor már van a táblában."));
        }
    }

    // A successful submit reloads and reorders the rows, after which `sor` may be a different row.
    // The key was therefore read beforehand.
    if (!submitAll())
        return hibas(data::hibaSzoveg(lastError()));
    // A key assigned by the database is not known until the insert is done, so it replaces the one
    // read from the pending row.
    if (m_leiras.autoKulcs && uj)
        ujKulcs = {KulcsosModell::ujKulcs()};
    m_utolsoKulcs = ujKulcs;
    return true;
}

const TorzsOszlop* TorzsModell::oszlop(int section) const
{
    // Matched by field name, since the description's column order need not be the table's. Null
    // means the list does not describe this field.
    const QString nev = record().fieldName(section);
    for (const TorzsOszlop& o : m_leiras.oszlopok)
        if (o.mezo == nev)
            return &o;
    return nullptr;
}

QVariant TorzsModell::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && (role == Qt::DisplayRole || role == Qt::TextAlignmentRole)) {
        if (const TorzsOszlop* o = oszlop(index.column())) {
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(o->igazitas);
            // Starts from the stored value, not the base class's display text. The edit role
            // itself falls through to the base class, so the delegate receives keys and numbers,
            // not names and formatted text.
            const QVariant v = QSqlTableModel::data(index, Qt::EditRole);
            const TorzsMezo* m = m_leiras.mezo(o->mezo);
            // A price row with fiztip 2 shows the name loaded for key 2; a key without a loaded
            // name shows as empty.
            if (m && m->fajta == MezoFajta::Lista)
                return m_nevek.value(o->mezo).value(v.toString());
            // A number held as text is shown unchanged, as SzamSzoveg needs a real number.
            if (m && m->fajta == MezoFajta::Szam)
                return v.isNull() ? QString() : szamTipus(v) ? SzamSzoveg(v.toDouble()) : v.toString();
            return v.isNull() ? QString() : v.toString();
        }
    }
    return QSqlTableModel::data(index, role);
}

QVariant TorzsModell::headerData(int section, Qt::Orientation o, int role) const
{
    // Fields outside the description, and the row headers, keep the base class's answer.
    if (o == Qt::Horizontal) {
        if (const TorzsOszlop* osz = oszlop(section)) {
            if (role == Qt::DisplayRole)
                return osz->cim;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(osz->cimIgazitas);
        }
    }
    return QSqlTableModel::headerData(section, o, role);
}

} // namespace kz::masterdata
