/*
 * Turns the rows of a model into delimited Windows-1250 text, with or without a dialog.
 * HataroltIro pulls rows one at a time from SorOlvaso into a buffer, which the caller empties with
 * kivesz() and passes to exportFajlDarab(). The bytes collect in a QSaveFile, so the target
 * changes only when exportFajlLezar() commits. The dialog works in short timer-driven steps that
 * end in befejez(), and gives workbook names to XlsxIro instead; LekerdezesExport() does it all in
 * one loop. The model at the end supplies a statement that the export can run itself.
 */
#include "csv/Hatarolt.h"

#include "csv/ExportMezo.h"
#include "csv/XlsxIro.h"
#include "data/Engine.h"

#include "data/Adatbazis.h"
#include "data/Cp1250.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "data/Schema.h"
#include "data/TetelSor.h"
#include "seged/Haladas.h"
#include "seged/ModellMezo.h"
#include "seged/Fokusz.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlQueryModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace kz::csv {

using namespace kz::seged;

namespace {

QString hosszuIdo(const QTime& t)
{
    // The long time form without a time zone, as a desktop clock shows it.
    QString f = QLocale().timeFormat(QLocale::LongFormat);
    // A lone t in a Qt time format prints the zone; "H:mm:ss t" becomes "H:mm:ss " here, and
    // trimmed() drops the space left over.
    f.remove(QLatin1Char('t'));
    return t.toString(f.trimmed());
}

// The type of the value decides first; the field's kind counts only for what arrives as text or
// another type. A stored date or time that does not parse is passed on as it stands, so nothing is
// lost from the file.
QString ertekSzoveg(const QVariant& v, data::FieldType tipus)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // Digit grouping would put separators inside the number. Fifteen significant digits also
        // hide binary rounding: 0.1 + 0.2 comes out as 0.3, with the decimal sign of the locale.
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return rovidDatum(v);
    case QMetaType::QTime:
        return hosszuIdo(v.toTime());
    case QMetaType::QDateTime:
        return rovidDatum(v.toDateTime().date()) + QLatin1Char(' ') + hosszuIdo(v.toDateTime().time());
    default:
        break;
    }
    const QString s = v.toString();
    switch (tipus) {
    case data::FieldType::Date: {
        const QDate d = data::toDate(s);
        return d.isValid() ? rovidDatum(d) : s;
    }
    case data::FieldType::Time: {
        const QTime t = data::toTime(s);
        return t.isValid() ? hosszuIdo(t) : s;
    }
    default:
        return s;
    }
}

} // namespace

QString exportErtek(const QVariant& v, const QString& mezo) { return ertekSzoveg(v, mezoTipus(mezo)); }

namespace {

// Windows-1250 byte of every UTF-16 unit from 0x80 up; 0 where the code
// page has no such character.
const std::array<unsigned char, 0x10000>& kodTabla()
{
    // The table is the decoder turned round: each byte from 0x80 to 0xFF is decoded and its
    // character points back to it, so U+20AC (the euro sign) leads to 0x80. It is built once, on
    // first use. ASCII entries stay 0 as well, so callers must deal with units below 0x80 before
    // looking here.
    static const std::array<unsigned char, 0x10000> t = [] {
        std::array<unsigned char, 0x10000> a{};
        QByteArray b(128, '\0');
        for (int i = 0; i < 128; ++i)
            b[i] = char(0x80 + i);
        const QString u = data::cp1250::decode(b);
        for (int i = 0; i < 128; ++i)
            if (u[i] != QChar(0xFFFD))
                a[u[i].unicode()] = static_cast<unsigned char>(0x80 + i);
        return a;
    }();
    return t;
}

} // namespace

namespace {

// Appends UTF-8 text as HataroltIro::szoveg() writes the same text, straight
// from its bytes with no QString between; `csere` counts the question marks.
// False, with nothing appended, for bytes that are no UTF-8 (the long way
// has its own rules for them).
bool utf8Kodlapra(QByteArrayView s, QByteArray& cel, int& csere)
{
    const auto& tabla = kodTabla();
    const qsizetype kezdet = cel.size();
    int cserek = 0;
    cel.resize(kezdet + s.size()); // never more bytes than it reads
    char* ki = cel.data() + kezdet;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const vege = p + s.size();
    while (p < vege) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *ki++ = char(b);
            ++p;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the first bits. For E2 82 AC
        // that is 2 and 0x02; the loop then makes 0x82 and 0x20AC, so three bytes read become the
        // single byte 0x80. A stray continuation byte matches no branch, leaves 0 here and is
        // refused below.
        int folytatas = 0;
        char32_t c = 0;
        // The smallest code point that needs this length. It catches overlong forms: C0 80 decodes
        // to 0, which is below 0x80, and is refused.
        char32_t legkisebb = 0;
        if ((b & 0xE0) == 0xC0) {
            folytatas = 1;
            c = b & 0x1F;
            legkisebb = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            folytatas = 2;
            c = b & 0x0F;
            legkisebb = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            folytatas = 3;
            c = b & 0x07;
            legkisebb = 0x10000;
        }
        // The lead byte and all its continuation bytes must lie inside the view: with E2 82 as the
        // last two bytes, 2 > 2 fails and nothing past the end is read.
        bool jo = folytatas > 0 && vege - p > folytatas;
        for (int i = 1; jo && i <= folytatas; ++i) {
            jo = (p[i] & 0xC0) == 0x80;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!jo || c < legkisebb || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Cut back to the old length so that the caller can append the same text by the other
            // route. The question marks were counted in a local for the same reason: `csere` is
            // still untouched.
            cel.resize(kezdet);
            return false;
        }
        p += folytatas + 1;
        // The table covers 16-bit values only, so a code point above U+FFFF must not index it; it
        // counts as not representable.
        const unsigned char kod = c < 0x10000 ? tabla[c] : 0;
        if (kod) {
            *ki++ = char(kod);
        } else {
            *ki++ = '?'; // one character, one question mark
            ++cserek;
        }
    }
    cel.resize(ki - cel.constData());
    csere += cserek;
    return true;
}

} // namespace

// What the writer keeps for one exported column: its index in the model, its kind by the schema,
// and the last converted date or time.
struct HataroltIro::Oszlop {
    int oszlop = 0;
    data::FieldType tipus = data::FieldType::Alpha;
    // The last stored date or time text and its written form: such values
    // repeat from row to row.
    QString utolsoBe;
    // Null means nothing has been kept yet; an empty but non-null array is a real result.
    QByteArray utolsoKi;
    // The same for a date or time the engine typed: its day or millisecond.
    qint64 utolsoIdopont = 0;
    // Here too null marks the unused state. The key cannot do so, because its starting value 0 is
    // also midnight.
    QByteArray utolsoIdopontKi;
};

// The heading line goes into the buffer at once, so the first kivesz() returns it even when there
// are no rows. A separator follows every field, the last one included: headings a and b with ; and
// " give "a";"b"; and a line end.
HataroltIro::HataroltIro(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
                         const QString& elvalaszto, const QString& idezo, bool blobJeloles)
    : m_blob(blobJeloles), m_tizedes(QLocale().decimalPoint()), m_minusz(QLocale().negativeSign())
{
    int n = 0;
    m_elvalaszto = data::cp1250::encode(elvalaszto, &n);
    m_idezo = data::cp1250::encode(idezo, &n);
    for (int c : oszlopok) {
        Oszlop o;
        o.oszlop = c;
        o.tipus = mezoTipus(modellMezoNev(adat, c));
        m_oszlopok.push_back(std::move(o));
    }
    for (const QString& f : fejlec) {
        m_tartalom += m_idezo;
        szoveg(f);
        m_tartalom += m_idezo;
        m_tartalom += m_elvalaszto;
    }
    m_tartalom += "\r\n";
    m_olvaso = std::make_unique<SorOlvaso>(adat);
    // Only a known count of 0 ends the export here. A count of -1 means unknown, and then the
    // first folytat() finds out whether there are rows.
    m_vege = m_olvaso->sorok() == 0;
}

HataroltIro::~HataroltIro() = default;

int HataroltIro::sorok() const { return m_olvaso->sorok(); }

// Hands the buffer over and leaves an empty one, so a caller that takes each piece as it comes
// never holds the whole file in memory.
QByteArray HataroltIro::kivesz() { return std::exchange(m_tartalom, QByteArray()); }

// Appends text in the code page. Each UTF-16 unit yields at most one byte, so the buffer is grown
// by s.size() first, filled through a raw pointer and cut to the length really used at the end.
void HataroltIro::szoveg(QStringView s)
{
    const auto& tabla = kodTabla();
    const qsizetype kezdet = m_tartalom.size();
    m_tartalom.resize(kezdet + s.size());
    char* ki = m_tartalom.data() + kezdet;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            *ki++ = char(c);
            continue;
        }
        if (const unsigned char b = tabla[c]) {
            *ki++ = char(b);
            continue;
        }
        // A character above U+FFFF takes two units. Skipping the second gives one question mark
        // and one count, which matches what utf8Kodlapra() does for the same character in UTF-8.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i; // one character, one question mark
        *ki++ = '?';
        ++m_csere;
    }
    m_tartalom.resize(ki - m_tartalom.constData());
}

// Appends one value without its quotes; a null adds nothing, so the field stays empty. The common
// types are written directly here, and whatever breaks out of the switch goes through
// ertekSzoveg() at the end.
void HataroltIro::ertek(const QVariant& v, Oszlop& o)
{
    if (v.isNull() || !v.isValid())
        return;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        m_tartalom += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Double: {
        // The locale's form, built quickly where it is known to be the same:
        // whole numbers, and plain decimals of modest size.
        const double d = v.toDouble();
        // Infinity and NaN have no plain digits and are left to the locale's own form.
        if (!std::isfinite(d))
            break;
        // The bound keeps the cast to qint64 in range and stays below the point where 15
        // significant digits would switch to an exponent: 1e15 itself takes the slow way.
        if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            m_tartalom += QByteArray::number(qint64(d));
            return;
        }
        if (std::fabs(d) < 1e9) {
            char b[40];
            const int n = std::snprintf(b, sizeof b, "%.15g", d);
            // A very small number still gets an exponent, as 0.00001 prints as 1e-05. The search
            // for 'e' sends it to the locale, while 12.5 stays here and becomes 12,5 where the
            // decimal sign is a comma.
            if (n > 0 && n < int(sizeof b) && !std::memchr(b, 'e', size_t(n))) {
                for (int i = 0; i < n; ++i) {
                    if (b[i] == '.')
                        szoveg(m_tizedes);
                    else if (b[i] == '-')
                        szoveg(m_minusz);
                    else
                        m_tartalom += b[i];
                }
                return;
            }
        }
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // A whole number identifies the value: the Julian day of a date, or the milliseconds since
        // midnight of a time. Comparing it is enough to reuse the bytes of the row before without
        // formatting again.
        const qint64 kulcs = v.typeId() == QMetaType::QDate ? v.toDate().toJulianDay()
                                                            : v.toTime().msecsSinceStartOfDay();
        if (kulcs != o.utolsoIdopont || o.utolsoIdopontKi.isNull()) {
            const qsizetype kezdet = m_tartalom.size();
            szoveg(ertekSzoveg(v, o.tipus));
            o.utolsoIdopont = kulcs;
            o.utolsoIdopontKi = m_tartalom.mid(kezdet);
            // An empty result must not be kept as null, or the next equal value would look like
            // the first one and be converted again.
            if (o.utolsoIdopontKi.isNull())
                o.utolsoIdopontKi = QByteArray("");
        } else {
            m_tartalom += o.utolsoIdopontKi;
        }
        return;
    }
    case QMetaType::QString:
        // Dates and times stored as text need parsing and the locale's format, so the last pair of
        // stored and written text is kept. Text of any other kind is copied as it is.
        if (o.tipus == data::FieldType::Date || o.tipus == data::FieldType::Time) {
            const QString s = v.toString();
            if (s != o.utolsoBe || o.utolsoKi.isNull()) {
                const qsizetype kezdet = m_tartalom.size();
                szoveg(ertekSzoveg(v, o.tipus));
                o.utolsoBe = s;
                o.utolsoKi = m_tartalom.mid(kezdet);
                if (o.utolsoKi.isNull())
                    o.utolsoKi = QByteArray("");
            } else {
                m_tartalom += o.utolsoKi;
            }
            return;
        }
        szoveg(v.toString());
        return;
    default:
        break;
    }
    szoveg(ertekSzoveg(v, o.tipus));
}

// Appends up to n rows and returns how many were added; fewer than n means that the end was
// reached. After the call vege() may be true because of a failed read, so hiba() has to be looked
// at before the file is put in place.
int HataroltIro::folytat(int n)
{
    int db = 0;
    for (; db < n && !m_vege; ++db) {
        if (!m_olvaso->kovetkezo()) {
            // A read that broke off is no end: the file would lack rows.
            m_hiba = m_olvaso->hiba();
            m_vege = true;
            break;
        }
        for (Oszlop& o : m_oszlopok) {
            m_tartalom += m_idezo;
            QByteArrayView nyers;
            // Raw bytes will do only for columns that are neither date nor time, since those must
            // be reformatted. Nulls, and values that do not come as UTF-8 text, take the QVariant
            // route.
            if (o.tipus == data::FieldType::Alpha && m_olvaso->utf8Szoveg(o.oszlop, &nyers)) {
                // On failure nothing has been appended, so the text can be added again through
                // QString without doubling any part of it.
                if (!utf8Kodlapra(nyers, m_tartalom, m_csere))
                    szoveg(QString::fromUtf8(nyers));
            } else {
                const QVariant v = m_olvaso->ertek(o.oszlop);
                // With this switch on, binary data is replaced by the word BLOB instead of being
                // written into a text field.
                if (m_blob && v.typeId() == QMetaType::QByteArray)
                    m_tartalom += "BLOB";
                else
                    ertek(v, o);
            }
            m_tartalom += m_idezo;
            m_tartalom += m_elvalaszto;
        }
        m_tartalom += "\r\n";
        ++m_kesz;
        // With a known count the end is seen right after the last row. An unknown count is -1,
        // which m_kesz never equals, so there kovetkezo() reports the end.
        if (m_kesz == m_olvaso->sorok())
            m_vege = true;
    }
    return db;
}

// Opens the target for an export, or returns null and puts the reason in `hiba` when that pointer
// is given. Until a commit the data sits in a temporary file, and an existing target keeps its old
// content.
std::unique_ptr<QSaveFile> exportFajlNyit(const QString& fajl, QString* hiba)
{
    const QString nev = QDir::toNativeSeparators(fajl);
    QFileInfo info(fajl);
    // This is also true for a file that does not exist yet, so the test below asks for exists()
    // first; otherwise no new file could be created.
    const bool vedett = !(info.permissions() & QFile::WriteOwner) || !info.isWritable();
    if (info.exists() && (!info.isFile() || vedett)) {
        // Replacing the file through a rename would get round its protection.
        if (hiba)
            *hiba = QStringLiteral("%1: a fájl nem írható.").arg(nev);
        return nullptr;
    }
    if (!info.absoluteDir().exists()) {
        if (hiba)
            *hiba = QStringLiteral("%1: a mappa nem létezik.").arg(nev);
        return nullptr;
    }
    auto f = std::make_unique<QSaveFile>(fajl);
    if (!f->open(QIODevice::WriteOnly)) {
        if (hiba)
            *hiba = QStringLiteral("%1: a fájl nem írható.\r\n%2").arg(nev, f->errorString());
        return nullptr;
    }
    return f;
}

// Writes one piece. A short write counts as failure and cancels the save for good: a later commit
// fails too, so an incomplete file cannot replace the old one.
bool exportFajlDarab(QSaveFile& f, const QByteArray& darab, QString* hiba)
{
    if (f.write(darab) == darab.size())
        return true;
    if (hiba)
        *hiba = QStringLiteral("%1: a fájl nem írható.\r\n%2")
                    .arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
    f.cancelWriting();
    return false;
}

// Moves the finished file into the place of the target. Until this returns true there is no
// export, however much was written.
bool exportFajlLezar(QSaveFile& f, QString* hiba)
{
    if (f.commit())
        return true;
    if (hiba)
        *hiba = QStringLiteral("%1: a fájl nem írható.\r\n%2")
                    .arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
    return false;
}

// For content already complete in memory. Each step runs only if the one before succeeded, and
// leaving without a commit discards the temporary file.
bool exportFajlIr(const QString& fajl, const QByteArray& tartalom, QString* hiba)
{
    const std::unique_ptr<QSaveFile> f = exportFajlNyit(fajl, hiba);
    return f && exportFajlDarab(*f, tartalom, hiba) && exportFajlLezar(*f, hiba);
}

// ---------------------------------------------------------------- dialog

namespace {

// The id of each button is its position in `elemek`, which Button1Click() uses as an array index,
// so the order of the labels must match the arrays there. The list must not be empty, because
// button 0 is checked at the end.
QGroupBox* radioCsoport(QWidget* szulo, const QString& cim, const QStringList& elemek, QButtonGroup*& csoport)
{
    auto* box = new QGroupBox(cim, szulo);
    auto* l = new QVBoxLayout(box);
    csoport = new QButtonGroup(box);
    for (int i = 0; i < elemek.size(); ++i) {
        auto* rb = new QRadioButton(elemek[i], box);
        csoport->addButton(rb, i);
        l->addWidget(rb);
    }
    csoport->button(0)->setChecked(true);
    return box;
}

} // namespace

Tfrm_Hatarolt::Tfrm_Hatarolt(QAbstractItemModel* adat, QWidget* parent) : QDialog(parent), m_adat(adat)
{
    setObjectName(QStringLiteral("frm_Hatarolt"));
    setWindowTitle(QStringLiteral("Határolt szöveg export"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    RadioGroup2 = radioCsoport(this, QStringLiteral("Határoló karakter"),
                               {QStringLiteral("Pontosvessző (;)"), QStringLiteral("Tabulátor"),
                                QStringLiteral("Vessző (,)")},
                               Hatarolo);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup1 = radioCsoport(this, QStringLiteral("Szövegjelölő"),
                               {QStringLiteral("Idézőjel (\")"), QStringLiteral("Aposztróf (')"),
                                QStringLiteral("Semmi")},
                               Idezo);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Button1 = new QPushButton(QStringLiteral("Export indítás"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Megállít"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setEnabled(false);
    Button3->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Bezár"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    m_idozito = new QTimer(this);
    // Single shot with no delay: darab() starts it again for the next piece, and waiting events
    // get their turn in between.
    m_idozito->setSingleShot(true);
    m_idozito->setInterval(0);

    // The list shows field names, not headings, and Button1Click() finds the items again by the
    // same names. Every column starts out checked.
    for (int c = 0; c < adat->columnCount(); ++c) {
        auto* e = new QListWidgetItem(modellMezoNev(adat, c), CheckListBox1);
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        e->setCheckState(Qt::Checked);
    }

    auto* fajlSor = new QHBoxLayout;
    fajlSor->addWidget(new QLabel(QStringLiteral("Filenév"), this));
    fajlSor->addWidget(Edit1, 1);
    fajlSor->addWidget(SpeedButton1);
    auto* csoportok = new QHBoxLayout;
    csoportok->addWidget(RadioGroup2);
    csoportok->addWidget(RadioGroup1);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(Button1);
    gombok->addWidget(Button3);
    gombok->addWidget(Button2);
    auto* jobb = new QVBoxLayout;
    jobb->addLayout(fajlSor);
    jobb->addLayout(csoportok);
    jobb->addStretch();
    jobb->addLayout(gombok);
    auto* felso = new QHBoxLayout;
    felso->addWidget(CheckListBox1);
    felso->addLayout(jobb, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(felso, 1);
    l->addWidget(ProgressBar1);
    resize(560, 320);
    setFixedSize(sizeHint().expandedTo(QSize(560, 320)));

    connect(Button1, &QPushButton::clicked, this, &Tfrm_Hatarolt::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tfrm_Hatarolt::Button3Click);
    // Goes to the overriding reject(), so closing by the button also abandons a running export.
    connect(Button2, &QPushButton::clicked, this, &Tfrm_Hatarolt::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrm_Hatarolt::SpeedButton1Click);
    // A workbook has its own columns: separator and quote do not apply.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        RadioGroup1->setEnabled(!xlsxFajl(t));
        RadioGroup2->setEnabled(!xlsxFajl(t));
    });
    connect(m_idozito, &QTimer::timeout, this, &Tfrm_Hatarolt::darab);
    dialogusKonvencio(this);
}

Tfrm_Hatarolt::~Tfrm_Hatarolt() = default;

// The name already typed is offered as the suggestion. An empty answer leaves the field alone; any
// other is stored as an absolute path.
void Tfrm_Hatarolt::SpeedButton1Click()
{
    FajlKerdes k;
    k.cim = QStringLiteral("Mentés");
    k.javaslat = Edit1->text();
    k.szuro = QStringLiteral("CSV állományok (*.csv);;Text állományok (*.txt);;Excel munkafüzet (*.xlsx);;"
                             "Minden állomány (*.*)");
    // The type chosen in the dialog decides the suffix of a bare name.
    k.kiterjesztes = xlsxFajl(Edit1->text()) ? QStringLiteral("xlsx") : QStringLiteral("csv");
    const QString fajl = fajlparbeszed().mentes(this, k);
    if (!fajl.isEmpty())
        Edit1->setText(QDir::toNativeSeparators(QFileInfo(fajl).absoluteFilePath()));
}

void Tfrm_Hatarolt::Button1Click()
{
    // One export at a time: a second start while one runs does nothing.
    if (m_folyamatban)
        return;
    if (Edit1->text().isEmpty()) {
        HibaUzenet(QStringLiteral("Nincs filenév megadva."), this);
        Edit1->setFocus();
        return;
    }
    static const QString hatarolok[3] = {QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(",")};
    static const QString idezok[3] = {QStringLiteral("\""), QStringLiteral("'"), QString()};
    // checkedId() is -1 when no button is checked; the bounds turn that into the first choice
    // instead of an index outside the array.
    const QString elv = hatarolok[qBound(0, Hatarolo->checkedId(), 2)];
    const QString idezo = idezok[qBound(0, Idezo->checkedId(), 2)];
    QList<int> oszlopok;
    QStringList fejlec;
    for (int c = 0; c < m_adat->columnCount(); ++c) {
        const QString nev = modellMezoNev(m_adat, c);
        const auto talalat = CheckListBox1->findItems(nev, Qt::MatchExactly);
        if (talalat.isEmpty() || talalat.first()->checkState() != Qt::Checked)
            continue;
        oszlopok << c;
        // The file gets the heading that the model displays, which can differ from the field name
        // used for the lookup above.
        fejlec << m_adat->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    Button3->setEnabled(true);
    // Two flags with different lives: m_folyamatban stays set until befejez() is through and
    // blocks a second start, while m_fut only tells darab() to go on and is what Button3Click()
    // clears.
    m_folyamatban = true;
    m_fut = true;
    if (xlsxFajl(Edit1->text())) {
        QStringList mezok;
        for (int c : std::as_const(oszlopok))
            mezok << modellMezoNev(m_adat, c);
        m_xlsx = std::make_unique<XlsxIro>(m_adat, oszlopok, fejlec, mezok, Edit1->text());
        QString hiba;
        if (!m_xlsx->ok(&hiba)) {
            m_xlsx.reset();
            Button3->setEnabled(false);
            m_folyamatban = false;
            m_fut = false;
            HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
            return;
        }
        haladasKezdet(m_xlsx->sorok());
        m_idozito->start();
        return;
    }
    QString hiba;
    // The file is opened before the writer is made, so a wrong path is reported without running
    // the statement.
    m_fajl = exportFajlNyit(Edit1->text(), &hiba);
    if (!m_fajl) {
        Button3->setEnabled(false);
        m_folyamatban = false;
        m_fut = false;
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
        return;
    }
    // Clears the write error of an earlier attempt; befejez() would otherwise report it for this
    // export.
    m_irasHiba.clear();
    m_iro = std::make_unique<HataroltIro>(m_adat, oszlopok, fejlec, elv, idezo, true);
    haladasKezdet(m_iro->sorok());
    m_idozito->start();
}

// Qt shows a range of 0 to 0 as a busy bar. That is wanted for an unknown count, so a known 0 is
// raised to 1: -1 gives 0 to 0, 0 gives 0 to 1, and 250 gives 0 to 250.
void Tfrm_Hatarolt::haladasKezdet(int sorok)
{
    // Rows read straight from the engine come without a count: the bar
    // then only shows that the export runs.
    ProgressBar1->setRange(0, sorok < 0 ? 0 : std::max(1, sorok));
    ProgressBar1->setValue(0);
}

// Only lowers the flag. The next darab() sees it and calls befejez(true), so the rows written so
// far are kept as a file, unlike when the dialog is closed.
void Tfrm_Hatarolt::Button3Click() { m_fut = false; }

void Tfrm_Hatarolt::darab()
{
    if (m_xlsx) {
        QElapsedTimer ido;
        ido.start();
        while (m_fut && !m_xlsx->vege() && ido.elapsed() < 30)
            m_xlsx->folytat(64);
        ProgressBar1->setValue(m_xlsx->kesz());
        emit haladas(m_xlsx->kesz());
        if (m_fut && !m_xlsx->vege())
            m_idozito->start();
        else
            befejez(true);
        return;
    }
    if (!m_iro)
        return;
    // Rows for a short while, then back to the event loop so "Megállít",
    // the progress bar and the window stay responsive.
    QElapsedTimer ido;
    // The clock is read between blocks of 64 rows, so a step can last longer than 30 ms by one
    // block.
    ido.start();
    while (m_fut && !m_iro->vege() && ido.elapsed() < 30)
        m_iro->folytat(64);
    // The piece goes to the file at once; a write that fails ends the export.
    if (!exportFajlDarab(*m_fajl, m_iro->kivesz(), &m_irasHiba))
        m_fut = false;
    ProgressBar1->setValue(m_iro->kesz());
    emit haladas(m_iro->kesz());
    if (m_fut && !m_iro->vege())
        m_idozito->start();
    else
        befejez(true);
}

// The single end of every started export. With `ir` true the file is completed and the outcome
// reported; with false everything is dropped without a message.
void Tfrm_Hatarolt::befejez(bool ir)
{
    m_idozito->stop();
    // The members are emptied before any message appears: should events run meanwhile, darab()
    // finds nothing to work on, and m_folyamatban, still set, holds back a new start.
    std::unique_ptr<HataroltIro> iro = std::move(m_iro);
    std::unique_ptr<XlsxIro> xlsx = std::move(m_xlsx);
    std::unique_ptr<QSaveFile> fajl = std::move(m_fajl);
    m_fut = false;
    if (ir && xlsx) {
        QString hiba;
        if (xlsx->lezar(&hiba)) {
            InfoUzenet(Edit1->text() + QStringLiteral(" file export kész."), this);
        } else {
            HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
        }
    }
    // A failed read comes first, then a failed write; only when neither happened is the file
    // committed. The question marks are mentioned only after that succeeded.
    if (ir && iro && !iro->hiba().isEmpty()) {
        HibaUzenet(QStringLiteral("Hiba: ") + iro->hiba(), this);
    } else if (ir && iro && !m_irasHiba.isEmpty()) {
        HibaUzenet(QStringLiteral("Hiba: ") + m_irasHiba, this);
    } else if (ir && iro && fajl) {
        QString hiba;
        if (exportFajlDarab(*fajl, iro->kivesz(), &hiba) && exportFajlLezar(*fajl, &hiba)) {
            QString uzenet = Edit1->text() + QStringLiteral(" file export kész.");
            if (iro->csere() > 0)
                uzenet += QStringLiteral("\n%1 karaktert a Windows-1250 kódlap nem tud tárolni, helyettük \"?\" "
                                         "került a fájlba.")
                              .arg(iro->csere());
            InfoUzenet(uzenet, this);
        } else {
            HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
        }
    }
    // The statement and its connection go before the dialog waits again;
    // a file not put in place leaves nothing behind.
    iro.reset();
    fajl.reset();
    // Back at the start whatever the outcome: a full bar would tell of a
    // file that was not written.
    haladasKezdet(1);
    Button3->setEnabled(false);
    m_folyamatban = false;
    emit exportVege();
}

void Tfrm_Hatarolt::reject()
{
    // Closing during an export abandons it: nothing is written.
    if (m_folyamatban)
        befejez(false);
    QDialog::reject();
}

void ShowHatarolt(QAbstractItemModel* adat, const QString& fajlNev, QWidget* owner)
{
    Tfrm_Hatarolt f(adat, owner);
    // Set after construction, when textChanged is already connected, so the name of a workbook
    // disables the separator and quote groups from the start.
    f.Edit1->setText(fajlNev);
    if (const QScreen* kepernyo = QGuiApplication::primaryScreen()) // centred on the desktop
        f.move(kepernyo->availableGeometry().center() - f.rect().center());
    f.exec();
}

// Export without the dialog: all columns, field names as headings, no quote character and no BLOB
// marking. It returns true only once the file is in place.
bool LekerdezesExport(QAbstractItemModel* Qry, const QString& fajlNev, const QString& elvalaszto, QWidget* owner)
{
    QList<int> oszlopok;
    QStringList nevek;
    for (int c = 0; c < Qry->columnCount(); ++c) {
        oszlopok << c;
        nevek << modellMezoNev(Qry, c);
    }
    QString hiba;
    const std::unique_ptr<QSaveFile> fajl = exportFajlNyit(fajlNev, &hiba);
    if (!fajl) {
        HibaUzenet(QStringLiteral("File megnyitási hiba\r\n") + hiba, owner);
        return false;
    }
    HataroltIro iro(Qry, oszlopok, nevek, elvalaszto, QString(), false);
    {
        // "Mégsem" writes nothing: the file is put in place only whole.
        Haladas h(QStringLiteral("Export: ") + QFileInfo(fajlNev).fileName(), 0, owner);
        // An unknown count of -1 is passed as 0.
        h.setOsszes(std::max(0, iro.sorok()));
        while (!iro.vege()) {
            iro.folytat(512);
            if (!exportFajlDarab(*fajl, iro.kivesz(), &hiba))
                break;
            // Leaving here destroys `fajl` uncommitted, so the target stays as it was. No message
            // is shown, since the user asked for it.
            if (!h.lep(iro.kesz()))
                return false;
        }
    }
    // A write error that ended the loop is already in `hiba` and is kept; only otherwise is the
    // reader asked.
    if (hiba.isEmpty())
        hiba = iro.hiba();
    // The last piece matters for a table known to be empty: the loop never ran, and the heading
    // line is still in the buffer.
    if (!hiba.isEmpty() || !exportFajlDarab(*fajl, iro.kivesz(), &hiba) || !exportFajlLezar(*fajl, &hiba)) {
        HibaUzenet(QStringLiteral("File megnyitási hiba\r\n") + hiba, owner);
        return false;
    }
    return true;
}

namespace {

// The register's export rows: the columns from a run that returns no row,
// the rows only once something asks for them. The export itself runs the
// statement (LekerdezesForras), so nothing is fetched twice.
class VideoExportModell final : public QSqlQueryModel, public LekerdezesForras {
public:
    // LIMIT 0 gives the column names and count without fetching a row. The flag is raised around
    // setQuery() because the model calls back into fetchMore(), which would otherwise load the
    // whole statement at once.
    VideoExportModell(const QString& sql, const QStringList& mezok) : m_sql(sql), m_mezok(mezok)
    {
        // The model asks for its first rows itself as a query is set.
        m_betoltve = true;
        setQuery(sql + QStringLiteral(" LIMIT 0"), data::db());
        m_betoltve = false;
        cimkez();
    }

    // Asking for the count is what loads the rows; the column count does not, so an export can
    // compare columns without running the statement here.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        betolt();
        return QSqlQueryModel::rowCount(parent);
    }
    bool canFetchMore(const QModelIndex& parent = {}) const override
    {
        // Until the rows are loaded there is always more to fetch, which lets a view start the
        // loading by itself.
        return !m_betoltve || QSqlQueryModel::canFetchMore(parent);
    }
    void fetchMore(const QModelIndex& parent = {}) override
    {
        if (m_betoltve)
            QSqlQueryModel::fetchMore(parent);
        else
            betolt();
    }

    // The full statement, without the LIMIT 0 used for the columns; SorOlvaso runs this one.
    QString forrasSql() const override { return m_sql; }
    QSqlDatabase forrasKapcsolat() const override { return data::db(); }

private:
    // Must follow setQuery(), as a heading can be set only for a column that exists. A field
    // without a label keeps its default heading.
    void cimkez()
    {
        for (int c = 0; c < m_mezok.size(); ++c) {
            const QString felirat = data::tetelsor::felirat(m_mezok.at(c));
            if (!felirat.isEmpty())
                setHeaderData(c, Qt::Horizontal, felirat);
        }
    }
    void betolt() const
    {
        if (m_betoltve)
            return;
        auto* m = const_cast<VideoExportModell*>(this);
        // Set before setQuery(), which calls back into the model; with the flag still down those
        // calls would enter betolt() again without end.
        m->m_betoltve = true;
        m->setQuery(m_sql, data::db());
        m->cimkez();
    }

    QString m_sql;
    QStringList m_mezok;
    bool m_betoltve = false;
};

} // namespace

// The same field list builds the SELECT and labels the columns, so position c means the same field
// in both. Rows with equal sort values are ordered by video.video. The model has no parent, so the
// caller must delete it or give it one.
QSqlQueryModel* videoExportModell(bool csakKint, bool cimSzerint)
{
    namespace ts = data::tetelsor;
    const QStringList mezok = ts::mezoNevek();
    const QString sql = ts::lekerdezes(mezok, csakKint ? ts::kintFeltetel() : QString(),
                                       ts::rendezoMezo(cimSzerint) + QStringLiteral(" NULLS FIRST, video.video"));
    return new VideoExportModell(sql, mezok);
}

} // namespace kz::csv
