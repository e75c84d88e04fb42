/*
 * Gives the windows their shared helpers: folder paths, message boxes, conversions between field
 * values, typed text and shown text, and a masked input dialog that also serves the database
 * password prompt. The two folders come from one cached record, filled at first use and replaced
 * or cleared by setProgramMappa(). The conversions differ in how they fail: those taking a stored
 * value throw KonverziosHiba on a non-number, while those taking typed text fall back to 0. Every
 * message box goes through uzenetkezelo(), so a handler installed there sees them all.
 */
#include "seged/Seged.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "seged/Fokusz.h"
#include "seged/Helyek.h"
#include "seged/RacsSeged.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace kz::seged {

namespace {

struct Hely {
    bool kesz = false;
    QString ini;
    QString adat;
};

// The cache is handed out by reference because setProgramMappa() assigns to it. While `kesz` is
// false, the next call works out both folders again.
Hely& hely()
{
    static Hely h;
    if (!h.kesz) {
        const Helyek e = helyekSzamit(helyBemenet());
        h = {true, e.iniMappa, e.adatGyoker};
    }
    return h;
}

} // namespace

QString ProgramMappa() { return hely().adat; }

QString IniMappa() { return hely().ini; }

void setProgramMappa(const QString& m)
{
    if (m.isEmpty()) { // computed again from the environment at the next use
        hely() = {};
        return;
    }
    QString s = m;
    // Callers append "/name" to the folder, so "/data//" becomes "/data"; the length test keeps
    // the root "/" from turning into an empty path.
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    hely() = {true, s, s};
}

bool Kerdez(const QString& uzenet, const QString& cim, QWidget* owner)
{
    return uzenetkezelo().mutat(UzenetTipus::Kerdes, uzenet, cim, owner);
}

void HibaUzenet(const QString& uzenet, QWidget* owner)
{
    uzenetkezelo().mutat(UzenetTipus::Hiba, uzenet, QStringLiteral("Hiba"), owner);
}

void FigyelmeztetUzenet(const QString& uzenet, QWidget* owner)
{
    uzenetkezelo().mutat(UzenetTipus::Figyelmeztetes, uzenet, QStringLiteral("Figyelmeztetés"), owner);
}

void InfoUzenet(const QString& uzenet, QWidget* owner)
{
    uzenetkezelo().mutat(UzenetTipus::Info, uzenet, QStringLiteral("Üzenet"), owner);
}

QString VarSzoveg(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Fractions are rounded with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. NULL is 0,
// but a text that is no number throws.
int VarEgesz(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The range is checked before rounding, because converting a double outside int is undefined;
    // NaN passes both comparisons and needs isfinite().
    if (!ok || !std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
        throw KonverziosHiba("'" + v.toString().toStdString() + "' is not a valid integer value");
    return int(std::lround(d));
}

double VarValos(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw KonverziosHiba("'" + v.toString().toStdString() + "' is not a valid floating point value");
    return d;
}

// Counts separators from 1 and collects characters while the count equals `n`: for "a;b;c" and n =
// 2 the result is "b". A field past the end gives the same empty text as an empty field.
QString Mezo(QChar elvalaszto, const QString& sor, int n)
{
    QString out;
    int mezo = 1;
    for (QChar c : sor) {
        if (c == elvalaszto)
            ++mezo;
        else if (mezo == n)
            out.append(c);
        else if (mezo > n)
            break;
    }
    return out;
}

QString SzokozTorol(const QString& s)
{
    QString out = s;
    out.remove(QLatin1Char(' '));
    return out;
}

// The result is a view into the caller's characters, so the source string must outlive it. A
// no-break space (0xA0) lies above the limit and stays.
QStringView Vag(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Either a dot or a comma is taken as the decimal sign, whatever the locale: where it is a comma,
// "1 500.5" becomes "1500,5" and reads as 1500.5. Neither groups thousands, so "1.500" is 1.5.
double SzovegValos(const QString& s)
{
    QString t = SzokozTorol(Vag(s).toString());
    if (t.isEmpty())
        return 0;
    const QLocale loc;
    const QString dec = loc.decimalPoint();
    if (dec == QLatin1String("."))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        t.replace(QLatin1Char('.'), dec);
    bool ok = false;
    QLocale strict = loc;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    const double d = strict.toDouble(t, &ok);
    return ok && std::isfinite(d) ? d : 0; // "inf" and "nan" are no numbers here
}

// No decimal sign is accepted here: "1 500" gives 1500, but "12,5" gives 0, not 12.
int SzovegEgesz(const QString& s)
{
    const QString t = SzokozTorol(Vag(s).toString());
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    return ok ? n : 0;
}

QString SzamSzoveg(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'f', QLocale::FloatingPointShortest);
}

QString PenzSzoveg(double v)
{
    // Rounding comes first and the sign is put back last, so a minus is never counted as a digit,
    // and -0.4 shows as "0".
    const double r = std::round(v);
    QString digits = QString::number(std::fabs(r), 'f', 0);
    // Blanks go in from the right, so the positions still to come do not shift: "1234567" turns
    // into "1234 567" at 4, then "1 234 567" at 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return r < 0 ? QLatin1Char('-') + digits : digits;
}

QString kodSzoveg(int kod) { return QStringLiteral("%1").arg(kod, 5, 10, QLatin1Char('0')); }

QString datumSzoveg(const QVariant& datum)
{
    const QDate d = data::toDate(datum);
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

QString idoSzoveg(const QVariant& ido)
{
    const QTime t = data::toTime(ido);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QString rovidDatum(const QVariant& datum)
{
    const QDate d = data::toDate(datum);
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString rovidIdo(const QVariant& ido)
{
    const QTime t = data::toTime(ido);
    return t.isValid() ? QLocale().toString(t, QLocale::ShortFormat) : QString();
}

// `ertek` prefills the field and is overwritten only on OK, so a cancelled dialog leaves it as it
// was.
bool BeviteliAblak(const QString& cim, const QString& prompt, const QString& maszk, QString& ertek,
                   QWidget* owner)
{
    QDialog d(owner);
    d.setWindowTitle(cim);
    d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QFontMetrics fm(d.font());
    static const QString betuk = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Sizes below are in dialog units: a quarter of the average letter width across, an eighth of
    // the font height down. With cx = 7, a width of 164 units is mul(164, 7, 4) = 287 pixels.
    const int cx = fm.horizontalAdvance(betuk) / 52;
    const int cy = fm.height();
    auto mul = [](int a, int b, int c) { return int(std::lround(double(a) * b / c)); };

    auto* label = new QLabel(prompt, &d);
    label->setWordWrap(true);
    label->move(mul(8, cx, 4), mul(8, cy, 8));
    // A long prompt wraps at the edit's width, not at the narrow width a
    // wrapping label would choose for itself.
    const int szeles = mul(164, cx, 4);
    if (fm.horizontalAdvance(prompt) > szeles)
        label->resize(szeles, label->heightForWidth(szeles));
    else
        label->adjustSize();

    auto* edit = new QLineEdit(&d);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setMaxLength(255);
    // The mask is set before the text so that the initial value is fitted to it.
    if (!maszk.isEmpty())
        edit->setInputMask(maszk);
    edit->setEchoMode(QLineEdit::Password);
    edit->setText(ertek);
    edit->selectAll();
    edit->setGeometry(mul(8, cx, 4), label->y() + label->height() + 5, mul(164, cx, 4), edit->sizeHint().height());

    // Everything is stacked by hand without a layout, so each top depends on the final geometry of
    // the widget above: label, edit, then buttons.
    const int gombTop = edit->y() + edit->height() + 15;
    QPushButton* ok = nullptr;
    QPushButton* megsem = nullptr;
    OkMegsem m;
    m.okNev.clear();
    m.megsemNev.clear();
    // The buttons close the dialog themselves, which is what ends exec() below with Accepted or
    // Rejected.
    m.okAlapertelmezett = m.okElfogad = m.megsemElvet = true;
    okMegsemPar(&d, ok, megsem, m);
    // Placed where the system's input box puts them, in dialog units.
    ok->setGeometry(mul(38, cx, 4), gombTop, mul(50, cx, 4), mul(14, cy, 8));
    megsem->setGeometry(mul(92, cx, 4), gombTop, mul(50, cx, 4), mul(14, cy, 8));
    d.setFixedSize(mul(180, cx, 4), gombTop + megsem->height() + 13);
    fokuszSzin(edit);
    edit->setFocus();
    if (d.exec() != QDialog::Accepted)
        return false;
    ertek = edit->text();
    return true;
}

bool KiszolgaloJelszotKer(data::Kapcsolat& k, QWidget* owner)
{
    // Both values go into one arg() call, so a "%2" inside the user name is not replaced in turn.
    const QString kerdes = QStringLiteral("A(z) %1 jelszava (%2):").arg(k.felhasznalo, k.leiras());
    // Starts empty, so the rejected password is not offered again.
    QString jelszo;
    if (!BeviteliAblak(QStringLiteral("Adatbázis-kiszolgáló"),
                       k.jelszo.isEmpty() ? kerdes : QStringLiteral("Hibás jelszó. ") + kerdes, QString(), jelszo,
                       owner))
        return false;
    k.jelszo = jelszo;
    return true;
}

// Each round tests the password typed in the previous one, and a non-empty one that failed makes
// the next prompt start with "Hibás jelszó.". After giving up, `k` still holds the last password
// tried.
bool KiszolgaloJelszo(data::Kapcsolat& k, QWidget* owner)
{
    while (data::jelszoKell(k))
        if (!KiszolgaloJelszotKer(k, owner))
            return false;
    return true;
}

} // namespace kz::seged
