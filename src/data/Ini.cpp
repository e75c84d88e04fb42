/*
 * Keeps settings in an INI file and reads the shop's settings row from the database. An IniFajl
 * holds the text as a list of lines: readers search it through find(), writers change it through
 * writeString(), and nothing reaches the disk before save(). iniBeolvas() fills the settings and
 * replaces missing folders; iniIr() loads the file afresh before writing, so lines it does not
 * touch survive. Dates pass through rovidDatum() and rovidDatumOlvas(), both bound to the default
 * locale, so a stored date relies on that locale staying the same.
 */
#include "data/Ini.h"

#include "data/Cp1250.h"
#include "data/Engine.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace kz::data {

namespace {

// Text after the closing bracket is ignored: "[Archiv] x" names the section Archiv. `name` is set
// only on success.
bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

// Splits at the first equals sign, so "a=b=c" gives the key a and the value b=c. A line without
// one, with one at its very start, or opening with a semicolon is no key.
bool isKey(const QString& line, QString* key, QString* value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

IniFajl::IniFajl(QString path) : m_path(std::move(path))
{
    QFile f(m_path);
    // A file that cannot be opened leaves no lines, so reads give their defaults and save() can
    // still create the file.
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    setText(f.readAll());
}

IniFajl IniFajl::fromBytes(const QByteArray& bytes)
{
    IniFajl ini;
    ini.m_exists = true;
    ini.setText(bytes);
    return ini;
}

void IniFajl::setText(const QByteArray& bytes)
{
    QString text = cp1250::decodeAuto(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(QLatin1Char('\n'));
    // The closing line end leaves an empty last piece; kept, it would add a blank line at each
    // load and save.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

bool IniFajl::find(const QString& section, const QString& key, QString* value) const
{
    QString current, k, v;
    bool in = false;
    // The first match wins when a key is repeated, also across several sections of the same name.
    // `value` is left alone when nothing matches.
    for (const QString& line : m_lines) {
        if (isSection(line, &current)) {
            in = current.compare(section, Qt::CaseInsensitive) == 0;
        } else if (in && isKey(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

QString IniFajl::readString(const QString& section, const QString& key, const QString& def) const
{
    QString v;
    // An empty value in the file counts as found and comes back empty; only an absent key gives
    // `def`.
    return find(section, key, &v) ? v : def;
}

int IniFajl::readInteger(const QString& section, const QString& key, int def) const
{
    QString v;
    if (!find(section, key, &v))
        return def;
    bool ok = false;
    // "0x1F" is read as 31. Text that is not a whole number, such as "12 px", or a number too
    // large for an int gives the default.
    int n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}

bool IniFajl::readBool(const QString& section, const QString& key, bool def) const
{
    // Any number but 0 is true; a word such as "true" is no number and gives the default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QDate IniFajl::readDate(const QString& section, const QString& key, const QDate& def) const
{
    QString v;
    if (!find(section, key, &v) || v.isEmpty())
        return def;
    const QDate d = rovidDatumOlvas(v);
    return d.isValid() ? d : def;
}

// Replaces the first line with this key, keeping the key's spelling in the file; failing that,
// adds a line to the section, or the section itself.
void IniFajl::writeString(const QString& section, const QString& key, const QString& value)
{
    QString current, k, v;
    bool in = false;
    qsizetype lastInSection = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines.at(i);
        if (isSection(line, &current)) {
            in = current.compare(section, Qt::CaseInsensitive) == 0;
            if (in)
                lastInSection = i;
        } else if (in) {
            if (isKey(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
                m_lines[i] = k + QLatin1Char('=') + value;
                return;
            }
            // A new key goes after the section's last line with text, so the blank lines before
            // the next section stay there: with [A], x=1, blank, [B] it is inserted at index 2,
            // ahead of the blank. Among several sections of the name, the last one takes it.
            if (!line.trimmed().isEmpty())
                lastInSection = i;
        }
    }
    if (lastInSection >= 0) {
        m_lines.insert(lastInSection + 1, key + QLatin1Char('=') + value);
    } else {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
    }
}

void IniFajl::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFajl::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFajl::writeDate(const QString& section, const QString& key, const QDate& value)
{
    writeString(section, key, rovidDatum(value));
}

bool IniFajl::save(QString* hiba) const
{
    // An installed program's first INI goes into a folder of its own.
    const QString mappa = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(mappa)) {
        if (hiba)
            *hiba = QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(mappa);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure leaves
    // the old INI whole. The writes are not checked one by one because commit() fails after a
    // failed write.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (hiba)
            *hiba = f.errorString();
        return false;
    }
    f.write(m_lines.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
    if (!f.commit()) {
        if (hiba)
            *hiba = f.errorString();
        return false;
    }
    return true;
}

QString rovidDatum(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

QDate rovidDatumOlvas(const QString& s)
{
    QLocale loc;
    QDate d = loc.toDate(s.trimmed(), QLocale::ShortFormat);
    if (d.isValid())
        return d;
    // Like the Windows date reading: three numbers in the order of the
    // locale's short format, whatever the separators.
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]+"));
    const QStringList parts = s.trimmed().split(nonDigits, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    const QString fmt = loc.dateFormat(QLocale::ShortFormat);
    const qsizetype py = fmt.indexOf(QLatin1Char('y')), pm = fmt.indexOf(QLatin1Char('M')),
                    pd = fmt.indexOf(QLatin1Char('d'));
    if (py < 0 || pm < 0 || pd < 0)
        return {};
    // Sorting by position in the format tells which number is which. With M/d/yy the positions are
    // M 0, d 2, y 4, so "5-3-24" puts 5 in the month, 3 in the day and 24 in the year.
    QList<QPair<qsizetype, int>> order{{py, 0}, {pm, 1}, {pd, 2}};
    std::sort(order.begin(), order.end());
    int ymd[3];
    for (int i = 0; i < 3; ++i)
        ymd[order[i].second] = parts[i].toInt();
    // Only a year typed with one or two digits gets a century: 49 becomes 2049, 50 becomes 1950,
    // while 0024 stays.
    if (ymd[0] < 100 && parts[order.indexOf({py, 0})].size() <= 2)
        ymd[0] += ymd[0] < 50 ? 2000 : 1900;
    // Impossible numbers, such as month 13, give an invalid date, which readDate() turns into its
    // default.
    return QDate(ymd[0], ymd[1], ymd[2]);
}

Kapcsolat kapcsolatBeolvas(const IniFajl& ini)
{
    const QString sz = QStringLiteral("Adatbazis");
    // `mappa` stays empty here; iniBeolvas() reads the Utvonal key of the same section into a
    // field of its own.
    Kapcsolat k;
    k.motor = motorNevbol(ini.readString(sz, QStringLiteral("Motor"), QStringLiteral("SQLite")));
    k.kiszolgalo = ini.readString(sz, QStringLiteral("Kiszolgalo"), QString()).trimmed();
    k.port = ini.readInteger(sz, QStringLiteral("Port"), 0);
    k.adatbazis = ini.readString(sz, QStringLiteral("Nev"), QStringLiteral("kazetor")).trimmed();
    k.felhasznalo = ini.readString(sz, QStringLiteral("Felhasznalo"), QString()).trimmed();
    k.szolgaltatas = ini.readString(sz, QStringLiteral("Szolgaltatas"), QString()).trimmed();
    return k;
}

void kapcsolatIr(IniFajl& ini, const Kapcsolat& k)
{
    const QString sz = QStringLiteral("Adatbazis");
    ini.writeString(sz, QStringLiteral("Motor"), motorNev(k.motor));
    // For SQLite the server keys already in the file are left alone, so they are there again when
    // the engine is switched back.
    if (!k.pg())
        return;
    ini.writeString(sz, QStringLiteral("Kiszolgalo"), k.kiszolgalo);
    ini.writeInteger(sz, QStringLiteral("Port"), k.port);
    ini.writeString(sz, QStringLiteral("Nev"), k.adatbazis);
    ini.writeString(sz, QStringLiteral("Felhasznalo"), k.felhasznalo);
    ini.writeString(sz, QStringLiteral("Szolgaltatas"), k.szolgaltatas);
}

bool iniBeolvas(IniErtekek& b, const QString& programMappa, const QDate& ma, const QString& iniMappa)
{
    const IniFajl ini(QDir(iniMappa.isEmpty() ? programMappa : iniMappa).filePath(kIniNev));
    const QString alap = QStringLiteral("Alapertek");
    b.TeljesKep = ini.readBool(alap, QStringLiteral("TeljesKep"), true);
    b.Bal = ini.readInteger(alap, QStringLiteral("Bal"), 5);
    b.Felul = ini.readInteger(alap, QStringLiteral("Felul"), 5);
    b.Magas = ini.readInteger(alap, QStringLiteral("Magas"), 400);
    b.Szeles = ini.readInteger(alap, QStringLiteral("Szeles"), 640);
    b.Betumeret = ini.readInteger(alap, QStringLiteral("Betumeret"), 8);
    b.Utvonal = ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"),
                               programMappa + QStringLiteral("/Data"));
    b.MentesUtvonal = ini.readString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal"),
                                     programMappa + QStringLiteral("/Archiv"));
    b.MentesDatum = ini.readDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), ma.addDays(-10));
    b.VK_Kazetor = ini.readBool(QStringLiteral("Vonalkod"), QStringLiteral("VK_Kazetor"), true);
    b.Szerver = kapcsolatBeolvas(ini);

    bool utvonalJo = true;
    // The fallback is not checked for existence. The result is false too when the INI names no
    // folder and the default one is missing.
    if (b.Utvonal.isEmpty() || !QFileInfo(b.Utvonal).isDir()) {
        utvonalJo = false;
        b.Utvonal = programMappa + QStringLiteral("/Data");
    }
    const QString alapArchiv = programMappa + QStringLiteral("/Archiv");
    b.MentesUtvonalIni.clear();
    if (b.MentesUtvonal.isEmpty() || !QFileInfo(b.MentesUtvonal).isDir()) {
        // Remembers a folder only when the INI chose one other than the default. A missing /mnt/a
        // thus stays in the file through iniIr() while this run uses the default archive.
        if (!b.MentesUtvonal.isEmpty() && b.MentesUtvonal != alapArchiv)
            b.MentesUtvonalIni = b.MentesUtvonal;
        b.MentesUtvonal = alapArchiv;
    }
    return utvonalJo;
}

namespace {
bool& iniCsakOlvasJelzo()
{
    static bool igen = false;
    return igen;
}
} // namespace

void iniCsakOlvashatonakTekint(bool igen) { iniCsakOlvasJelzo() = igen; }

bool iniCsakOlvashato(const QString& programMappa)
{
    const QFileInfo fi(QDir(programMappa).filePath(kIniNev));
    // A missing file does not count as read-only, since a first save may create it.
    return fi.exists() && (iniCsakOlvasJelzo() || !fi.isWritable());
}

bool iniIr(const IniErtekek& b, const QString& programMappa, const QRect& ablak, QString* hiba)
{
    IniFajl ini(QDir(programMappa).filePath(kIniNev));
    const QString alap = QStringLiteral("Alapertek");
    // The server's keys in [Adatbazis] are not written here; kapcsolatIr() does that.
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"), b.Utvonal);
    ini.writeBool(alap, QStringLiteral("TeljesKep"), b.TeljesKep);
    ini.writeString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal"),
                    b.MentesUtvonalIni.isEmpty() ? b.MentesUtvonal : b.MentesUtvonalIni);
    ini.writeDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), b.MentesDatum);
    ini.writeInteger(alap, QStringLiteral("Betumeret"), b.Betumeret);
    ini.writeBool(QStringLiteral("Vonalkod"), QStringLiteral("VK_Kazetor"), b.VK_Kazetor);
    ini.writeInteger(alap, QStringLiteral("Bal"), ablak.left());
    ini.writeInteger(alap, QStringLiteral("Felul"), ablak.top());
    ini.writeInteger(alap, QStringLiteral("Magas"), ablak.height());
    ini.writeInteger(alap, QStringLiteral("Szeles"), ablak.width());
    return ini.save(hiba);
}

bool beallitBeolvas(BoltBeallitas& b, const QSqlDatabase& db, QString* hiba)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT vanbelep, dijnegyed, dijfel, dijev, autonyom, elorefizet, ugyfeljelzes, "
                               "lejarttilt, kesdijjavasol, kesdijturelem, olvasovissza, foglalasnap "
                               "FROM beallit ORDER BY beallit LIMIT 1"))) {
        if (hiba) {
            *hiba = q.lastError().text();
            // A database of an earlier version lacks fields of the settings
            // row: the maintenance tool's upgrade adds them.
            const QStringList van = Engine::of(db).columnNames(db, QStringLiteral("beallit"));
            const Table* t = table(QStringLiteral("beallit"));
            // No column names means the table itself could not be read, and the database's own
            // message stands. Otherwise the first schema field the table lacks is named.
            if (t && !van.isEmpty())
                for (const Field& f : t->fields)
                    if (!van.contains(f.name, Qt::CaseInsensitive)) {
                        *hiba = QStringLiteral("Az adatbázis egy korábbi változat szerkezetét őrzi (a beallit "
                                               "táblából hiányzik a(z) %1 mező). Futtassa a Kazetor_Upd "
                                               "\"Verzióváltás\" parancsát.")
                                    .arg(f.name);
                        break;
                    }
        }
        return false;
    }
    // The values are taken by position, so they must follow the order of the SELECT list. A flag
    // is set only by exactly "I"; NULL or other text clears it.
    const bool van = q.next();
    b.vanbelep = van && q.value(0).toString() == QLatin1String("I");
    b.dijnegyed = van ? q.value(1).toDouble() : 0;
    b.dijfel = van ? q.value(2).toDouble() : 0;
    b.dijev = van ? q.value(3).toDouble() : 0;
    b.autonyom = van && q.value(4).toString() == QLatin1String("I");
    b.elorefizet = van && q.value(5).toString() == QLatin1String("I");
    b.ugyfeljelzes = van && q.value(6).toString() == QLatin1String("I");
    b.lejarttilt = van && q.value(7).toString() == QLatin1String("I");
    b.kesdijjavasol = van && q.value(8).toString() == QLatin1String("I");
    b.kesdijturelem = van ? qMax(0, q.value(9).toInt()) : 0;
    b.olvasovissza = van && q.value(10).toString() == QLatin1String("I");
    // Zero or less would expire a copy the moment it is set aside.
    b.foglalasnap = van && q.value(11).toInt() > 0 ? q.value(11).toInt() : 3;
    return true;
}

} // namespace kz::data
