/*
 * Writes model rows into a one-sheet workbook with libxlsxwriter. The constructor opens the book
 * under a temporary name and writes the header, folytat draws rows from the SorOlvaso and hands
 * each value to cella, and lezar sets the widths, closes the book and moves it to the target name.
 * Callers check ok first, call folytat until vege is true, then call lezar. A book that lezar has
 * not closed is discarded by the destructor. xlsxExport runs this sequence in one call.
 */
#include "csv/XlsxIro.h"

#include "csv/ExportMezo.h"

#include "data/Ertek.h"
#include "data/Schema.h"
#include "seged/ModellMezo.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QUuid>
#include <QVariant>

#include <xlsxwriter.h>

namespace kz::csv {

namespace {

// An invalid half stays zero. With no date the year is 0, which libxlsxwriter takes as a bare time
// of day: 12:00:00 is stored as 0.5.
lxw_datetime lxwDatum(const QDate& d, const QTime& t)
{
    lxw_datetime x{};
    if (d.isValid()) {
        x.year = d.year();
        x.month = d.month();
        x.day = d.day();
    }
    if (t.isValid()) {
        x.hour = t.hour();
        x.min = t.minute();
        // Seconds carry the milliseconds as a fraction: 5 s and 250 ms become 5.25.
        x.sec = t.second() + t.msec() / 1000.0;
    }
    return x;
}

// The workbook stores days from 1900; earlier days go in as text.
bool irhatoDatum(const QDate& d) { return d.isValid() && d.year() >= 1900 && d.year() <= 9999; }

QString hibaSzoveg(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

} // namespace

// What is kept for one output column. The width starts at the header's length and only grows as
// cella writes longer entries; lezar turns it into the sheet's column width.
struct XlsxIro::Oszlop {
    int modell = 0;
    data::FieldType tipus = data::FieldType::Alpha;
    double szelesseg = 0; // characters
};

bool xlsxFajl(const QString& fajl)
{
    return QFileInfo(fajl).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

// On an early return m_ws and m_olvaso stay null and m_vege keeps its initial true, so folytat
// adds nothing and ok reports m_hiba.
XlsxIro::XlsxIro(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
                 const QStringList& mezok, const QString& fajl)
    : m_oszlopok(new QList<Oszlop>), m_fajl(fajl)
{
    const QFileInfo fi(fajl);
    if (!fi.absoluteDir().exists()) {
        m_hiba = QStringLiteral("%1: a mappa nem létezik.").arg(QDir::toNativeSeparators(fajl));
        return;
    }
    // The temporary file lies in the target's own folder, so the final rename stays within one
    // file system. For "lista.xlsx" the name is ".lista.", eight random hex digits and ".xlsx".
    m_ideiglenes = fi.absoluteDir().filePath(QStringLiteral(".%1.%2.xlsx")
                                                 .arg(fi.completeBaseName(),
                                                      QUuid::createUuid().toString(QUuid::Id128).left(8)));
    lxw_workbook_options opciok{};
    opciok.constant_memory = LXW_FALSE;
    const QByteArray tmpMappa = QFile::encodeName(QDir::tempPath());
    opciok.tmpdir = const_cast<char*>(tmpMappa.constData());
    m_wb = workbook_new_opt(QFile::encodeName(m_ideiglenes).constData(), &opciok);
    if (!m_wb) {
        m_hiba = QStringLiteral("%1: a munkafüzet nem hozható létre.").arg(QDir::toNativeSeparators(fajl));
        return;
    }
    // A sheet name holds at most 31 characters and none of []:*?/\.
    QString lap = fi.completeBaseName();
    static const QString tiltott = QStringLiteral("[]:*?/\\");
    for (QChar& c : lap)
        if (tiltott.contains(c))
            c = QLatin1Char('_');
    // Trimming follows the cut, because cutting at 31 can leave a space at the end.
    lap = lap.left(31).trimmed();
    if (lap.isEmpty() || lap.startsWith(QLatin1Char('\'')))
        lap = QStringLiteral("Munka1");
    // The library returns null for a name it refuses; the fixed name is then tried instead.
    m_ws = workbook_add_worksheet(m_wb, lap.toUtf8().constData());
    if (!m_ws)
        m_ws = workbook_add_worksheet(m_wb, "Munka1");
    m_felkover = workbook_add_format(m_wb);
    format_set_bold(m_felkover);
    // A date or time cell holds a plain number; without one of these formats Excel would show the
    // number itself.
    m_datum = workbook_add_format(m_wb);
    format_set_num_format(m_datum, "yyyy.mm.dd");
    m_ido = workbook_add_format(m_wb);
    format_set_num_format(m_ido, "hh:mm:ss");
    m_datumIdo = workbook_add_format(m_wb);
    format_set_num_format(m_datumIdo, "yyyy.mm.dd hh:mm:ss");

    // value(i) gives an empty text when a list is shorter than the columns, so a missing header or
    // field name does not stop the export.
    for (int i = 0; i < oszlopok.size(); ++i) {
        Oszlop o;
        o.modell = oszlopok[i];
        o.tipus = mezoTipus(mezok.value(i));
        const QString cim = fejlec.value(i);
        o.szelesseg = cim.size();
        worksheet_write_string(m_ws, 0, lxw_col_t(i), cim.toUtf8().constData(), m_felkover);
        m_oszlopok->append(o);
    }
    worksheet_freeze_panes(m_ws, 1, 0);
    m_olvaso = std::make_unique<SorOlvaso>(adat);
    m_sorok = m_olvaso->sorok();
    // A count of 0 ends the export at once. A count of -1 means unknown, and then the end comes
    // when kovetkezo returns false.
    m_vege = m_sorok == 0;
}

// workbook_close frees the library's memory but also writes the file, so the file is removed after
// it. After lezar has closed the book m_wb is null and nothing is touched here.
XlsxIro::~XlsxIro()
{
    if (m_wb) {
        workbook_close(m_wb);
        QFile::remove(m_ideiglenes);
    }
    delete m_oszlopok;
}

bool XlsxIro::ok(QString* hiba) const
{
    if (m_hiba.isEmpty() && m_ws)
        return true;
    if (hiba)
        *hiba = m_hiba;
    return false;
}

// The variant's own type decides the cell first; the field type matters just for values that
// arrive as text. Null values leave the cell unwritten.
void XlsxIro::cella(int sor, Oszlop& o, int oszlop, const QVariant& v)
{
    const lxw_row_t r = lxw_row_t(sor);
    const lxw_col_t c = lxw_col_t(oszlop);
    if (v.isNull() || !v.isValid())
        return;
    const auto szoveg = [&](const QString& s) {
        if (s.isEmpty())
            return;
        worksheet_write_string(m_ws, r, c, s.toUtf8().constData(), nullptr);
        // The width counts UTF-16 units, not the UTF-8 bytes handed to the library, so an accented
        // letter counts as one.
        o.szelesseg = qMax(o.szelesseg, double(s.size()));
    };
    // Dates and times have a fixed width, the length of their format: 10, 8 or 19 characters.
    const auto datum = [&](const QDate& d, const QTime& t, lxw_format* f, double szel) {
        lxw_datetime x = lxwDatum(d, t);
        worksheet_write_datetime(m_ws, r, c, &x, f);
        o.szelesseg = qMax(o.szelesseg, szel);
    };
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        worksheet_write_number(m_ws, r, c, d, nullptr);
        o.szelesseg = qMax(o.szelesseg, double(QString::number(d, 'g', 15).size()));
        return;
    }
    case QMetaType::Bool:
        worksheet_write_boolean(m_ws, r, c, v.toBool() ? 1 : 0, nullptr);
        o.szelesseg = qMax(o.szelesseg, 5.0);
        return;
    case QMetaType::QDate:
        if (irhatoDatum(v.toDate()))
            return datum(v.toDate(), {}, m_datum, 10);
        return szoveg(v.toDate().toString(QStringLiteral("yyyy.MM.dd")));
    case QMetaType::QTime:
        if (v.toTime().isValid())
            return datum({}, v.toTime(), m_ido, 8);
        return;
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (irhatoDatum(t.date()))
            return datum(t.date(), t.time(), m_datumIdo, 19);
        return szoveg(t.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    }
    // Binary content is replaced by a marker word; its bytes do not reach the sheet.
    case QMetaType::QByteArray:
        return szoveg(QStringLiteral("BLOB"));
    default:
        break;
    }
    // Text in a date or time field becomes a real date or time cell if it can be read as one. Text
    // that cannot be read falls through to the last line and is written as stored.
    const QString s = v.toString();
    if (o.tipus == data::FieldType::Date) {
        const QDate d = data::toDate(s);
        if (irhatoDatum(d))
            return datum(d, {}, m_datum, 10);
        if (d.isValid())
            return szoveg(d.toString(QStringLiteral("yyyy.MM.dd")));
    } else if (o.tipus == data::FieldType::Time) {
        const QTime t = data::toTime(s);
        if (t.isValid())
            return datum({}, t, m_ido, 8);
    }
    szoveg(s);
}

// Data rows begin at sheet row 1, below the header, hence m_kesz + 1. A read that breaks off also
// ends the loop here; lezar tells it from a true end by the reader's error.
int XlsxIro::folytat(int n)
{
    if (!m_ws)
        return 0;
    int db = 0;
    while (db < n && !m_vege) {
        if (!m_olvaso->kovetkezo()) {
            m_vege = true;
            break;
        }
        for (int i = 0; i < m_oszlopok->size(); ++i) {
            Oszlop& o = (*m_oszlopok)[i];
            cella(m_kesz + 1, o, i, m_olvaso->ertek(o.modell));
        }
        ++m_kesz;
        ++db;
        // With a known count the end is seen together with the last row, without another read; -1
        // never matches.
        if (m_kesz == m_sorok)
            m_vege = true;
    }
    return db;
}

// Refusals before workbook_close leave the book open, and the destructor then removes it with its
// temporary file.
bool XlsxIro::lezar(QString* hiba)
{
    const auto hibaval = [&](const QString& s) {
        if (hiba)
            *hiba = s;
        return false;
    };
    if (!ok(hiba))
        return false;
    // A read that broke off is no end: the workbook would lack rows.
    if (!m_olvaso->hiba().isEmpty())
        return hibaval(m_olvaso->hiba());
    const QString nev = QDir::toNativeSeparators(m_fajl);
    const QFileInfo info(m_fajl);
    // A file that does not exist also counts as protected here, so the flag has meaning only
    // together with info.exists().
    const bool vedett = !(info.permissions() & QFile::WriteOwner) || !info.isWritable();
    if (info.exists() && (!info.isFile() || vedett))
        return hibaval(QStringLiteral("%1: a fájl nem írható.").arg(nev));
    for (int i = 0; i < m_oszlopok->size(); ++i) {
        // Room for the widest entry and a little air; no column wider than a screen.
        const double szel = qBound(6.0, (*m_oszlopok)[i].szelesseg * 1.1 + 2, 80.0);
        worksheet_set_column(m_ws, lxw_col_t(i), lxw_col_t(i), szel, nullptr);
    }
    // The library frees the book whether or not closing succeeds, so both pointers are cleared
    // before the result is looked at; otherwise the destructor would close it again.
    const lxw_error e = workbook_close(m_wb);
    m_wb = nullptr;
    m_ws = nullptr;
    if (e != LXW_NO_ERROR) {
        QFile::remove(m_ideiglenes);
        return hibaval(QStringLiteral("%1: a munkafüzet nem írható.\r\n%2").arg(nev, hibaSzoveg(e)));
    }
    // The finished workbook replaces the target in one step.
    if (QFile::exists(m_fajl) && !QFile::remove(m_fajl)) {
        QFile::remove(m_ideiglenes);
        return hibaval(QStringLiteral("%1: a fájl nem írható.").arg(nev));
    }
    // QFile::rename does not overwrite an existing file, which is why the old target is removed
    // first.
    if (!QFile::rename(m_ideiglenes, m_fajl)) {
        QFile::remove(m_ideiglenes);
        return hibaval(QStringLiteral("%1: a fájl nem írható.").arg(nev));
    }
    return true;
}

// Blocks until the end, without returning to the event loop between pieces. If lezar fails, the
// reason is in hiba and the local writer cleans up on return.
bool xlsxExport(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
                const QStringList& mezok, const QString& fajl, QString* hiba)
{
    XlsxIro iro(adat, oszlopok, fejlec, mezok, fajl);
    if (!iro.ok(hiba))
        return false;
    while (!iro.vege())
        iro.folytat(4096);
    return iro.lezar(hiba);
}

} // namespace kz::csv
