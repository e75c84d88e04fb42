/*
 * Writes a document straight into PDF syntax, with its own text placement and font subsets, when
 * it holds nothing but simple text, solid lines and plain rectangles. The constructor examines the
 * whole document and picks a font for each text; ir relies on that list and may run only when
 * tudja() is true. Pages are written first, and laying out their texts marks the glyphs used. The
 * fonts follow, cut down to those glyphs, and the table of object offsets closes the file.
 */
#include "reports/PdfIro.h"

#include "seged/Haladas.h"

#include <QBitArray>
#include <QDateTime>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kz::reports {

namespace {

// The resolution the painter's PDF output uses: fonts are resolved for it,
// so glyph advances and line heights are the ones that path gives.
constexpr double kDpi = 600.0;
// A point is 1/72 inch and an inch 25.4 mm, so 10 mm is 28.346 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

const QPaintDevice* felbontas()
{
    // A tiny image stands in as the paint device, since QFont takes its resolution from one: 600 /
    // 0.0254 rounds to 23622 dots per metre. It is static because callers keep using the pointer.
    static QImage kep = [] {
        QImage k(4, 4, QImage::Format_ARGB32);
        const int dpm = int(std::lround(kDpi / 0.0254));
        k.setDotsPerMeterX(dpm);
        k.setDotsPerMeterY(dpm);
        return k;
    }();
    return &kep;
}

// ---------------------------------------------------------------- output helpers

// A number with at most three decimals, as PDF wants it (no exponent).
// The helpers write into a page's operators (std::string: cheap appends of
// a few bytes) or into an object's dictionary (QByteArray).
template <class B>
void szam(B& b, double v)
{
    // Works on whole thousandths, so -0.0004 rounds to 0 and is written without a sign.
    qint64 n = std::llround(v * 1000.0);
    if (n < 0) {
        b += '-';
        n = -n;
    }
    char buf[32];
    int i = 32;
    int tort = int(n % 1000);
    if (tort) {
        // Trailing zeros are dropped while hossz remembers how many digits stay, which keeps
        // leading zeros: 1.05 gives tort 50, then 5 with hossz 2, and is written as ".05" after
        // the 1.
        int hossz = 3;
        while (tort % 10 == 0) {
            tort /= 10;
            --hossz;
        }
        for (int k = 0; k < hossz; ++k) {
            buf[--i] = char('0' + tort % 10);
            tort /= 10;
        }
        buf[--i] = '.';
    }
    qint64 egesz = n / 1000;
    // A do loop, so that a value below one still gets its 0 before the point.
    do {
        buf[--i] = char('0' + egesz % 10);
        egesz /= 10;
    } while (egesz);
    b.append(buf + i, 32 - i);
}

template <class B>
void szamSp(B& b, double v)
{
    szam(b, v);
    b += ' ';
}

template <class B>
void hex4(B& b, quint16 v)
{
    static const char jegy[] = "0123456789ABCDEF";
    const char s[4] = {jegy[v >> 12], jegy[(v >> 8) & 15], jegy[(v >> 4) & 15], jegy[v & 15]};
    b.append(s, 4);
}

template <class B>
void szinSp(B& b, const QColor& c)
{
    szamSp(b, c.redF());
    szamSp(b, c.greenF());
    szamSp(b, c.blueF());
}

// A text string of the document information: UTF-16BE with its mark.
QByteArray pdfSzoveg(const QString& s)
{
    // "A" becomes <FEFF0041>. Characters outside the basic plane need no special case, as QString
    // already holds them as surrogate pairs.
    QByteArray b = "<FEFF";
    for (QChar c : s)
        hex4(b, c.unicode());
    b += '>';
    return b;
}

quint16 be16(const QByteArray& t, int i)
{
    // The bytes go through quint8 because char may be signed and would spread its sign bit. There
    // is no range check here: callers test the table size first.
    return quint16((quint8(t[i]) << 8) | quint8(t[i + 1]));
}
quint32 be32(const QByteArray& t, int i) { return (quint32(be16(t, i)) << 16) | be16(t, i + 2); }
void tesz16(QByteArray& t, int i, quint16 v)
{
    t[i] = char(v >> 8);
    t[i + 1] = char(v);
}
void tesz32(QByteArray& t, int i, quint32 v)
{
    tesz16(t, i, quint16(v >> 16));
    tesz16(t, i + 2, quint16(v));
}
void hozza16(QByteArray& t, quint16 v)
{
    t += char(v >> 8);
    t += char(v);
}
void hozza32(QByteArray& t, quint32 v)
{
    hozza16(t, quint16(v >> 16));
    hozza16(t, quint16(v));
}

quint32 ellenorzoOsszeg(const QByteArray& t)
{
    // Adds the table up as big-endian 32-bit words and lets the sum wrap. A short tail counts as
    // if filled with zeros, so padding a table to four bytes does not change its sum.
    quint32 s = 0;
    const int n = int(t.size());
    for (int i = 0; i < n; i += 4) {
        quint32 v = 0;
        for (int j = 0; j < 4; ++j)
            v = (v << 8) | (i + j < n ? quint8(t[i + j]) : 0);
        s += v;
    }
    return s;
}

QByteArray tomorit(const char* b, qsizetype n)
{
    // qCompress puts the length before the zlib stream FlateDecode reads.
    // The fastest level: a list's pages are many and alike.
    return qCompress(reinterpret_cast<const uchar*>(b), n, 1).mid(4);
}
QByteArray tomorit(const QByteArray& b) { return tomorit(b.constData(), b.size()); }

// Letters a plain left-to-right run draws exactly as shaping would: Latin
// with its accents, the usual punctuation. Anything else goes to Qt.
bool egyszeruBetu(char16_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    if (c >= 0xA0 && c <= 0x24F)
        return c != 0xAD;
    // The gap from 0x2028 to 0x202F holds line separators and direction marks, which would need
    // real layout. Combining accents from 0x300 up are refused for the same reason.
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x203A) || c == 0x20AC || c == 0x2122;
}

// ---------------------------------------------------------------- fonts

// One glyph of a text run: its advance and the kerning before it, em.
struct Darab {
    quint16 g;
    double elore;
    double kern;
};

// Remembered for a letter even when g stays 0, so a missing letter is looked up once.
struct Jel {
    quint16 g = 0;
    double elore = 0; // advance, em
    bool hasznalt = false; // written at least once: goes into the subset
};

// One font at one size, with its metrics in em. Sizes of one face point to a common owner,
// m_gazda, which collects the used glyphs of them all and is the one written to the file. This
// works because the glyph numbers belong to the face, not to the size.
class PdfBetu {
public:
    PdfBetu(const Betu& b, int azon) : m_azon(azon)
    {
        // Each early return below leaves m_jo false. A text in such a font makes szovegJo refuse,
        // and with it the document is left to the other output path.
        const QFont f(b.font(), felbontas());
        m_raw = QRawFont::fromFont(f);
        if (!m_raw.isValid())
            return;
        m_head = m_raw.fontTable("head");
        m_glyf = m_raw.fontTable("glyf");
        m_loca = m_raw.fontTable("loca");
        m_maxp = m_raw.fontTable("maxp");
        // The sizes cover the fixed offsets read later, up to byte 51 of head and byte 5 of maxp.
        // Fonts without glyf and loca, such as those with PostScript outlines, cannot be cut down
        // by alhalmaz.
        if (m_head.size() < 54 || m_glyf.isEmpty() || m_loca.isEmpty() || m_maxp.size() < 6
            || m_raw.fontTable("hhea").isEmpty() || m_raw.fontTable("hmtx").isEmpty())
            return;
        // A bold or slanted face the painter would make up from a plain one.
        const quint16 macStyle = be16(m_head, 44);
        // Bit 0 means bold and bit 1 italic. The embedded file would carry the plain outlines
        // only, so the text would lose its weight or slant.
        if ((b.felkover && !(macStyle & 1)) || (b.dolt && !(macStyle & 2)))
            return;
        const double px = m_raw.pixelSize();
        if (px <= 0)
            return;
        // Sizes in em.
        m_egyseg = 1.0 / px;
        // With a pixel size of 67 this is 67 * 72 / 600 = 8.04 pt.
        m_meret = px * 72.0 / kDpi;
        // Both loaders need what was set above: the ligature advances use m_egyseg and the kerning
        // reads m_head.
        ligaturakBetolt(f);
        kernBetolt();
        m_ascent = m_raw.ascent() * m_egyseg;
        m_descent = m_raw.descent() * m_egyseg;
        m_jo = true;
    }

    bool jo() const { return m_jo; }
    // The size the font is drawn at, pt: the painter's PDF output uses the
    // whole pixels of its resolution nearest the size asked for.
    double meret() const { return m_meret; }
    // The pair's kerning, em (negative: closer).
    double kern(quint16 bal, quint16 jobb) const
    {
        if (m_kern.isEmpty())
            return 0;
        // The left glyph sits in the high 16 bits, the same layout as the four bytes kernBetolt
        // reads from the font as a key.
        return m_kern.value((quint32(bal) << 16) | jobb, 0.0);
    }
    // The PDF font this size is written with: sizes of one face share it.
    int azon() const { return m_gazda->m_azon; }
    PdfBetu* gazda() const { return m_gazda; }
    void setGazda(PdfBetu* g) { m_gazda = g; }
    QString arc() const { return m_raw.familyName() + QLatin1Char('/') + m_raw.styleName(); }
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }

    // The glyph of a letter; g == 0 when the font lacks it.
    Jel& jel(char16_t c)
    {
        // Near letters sit in a table indexed by code, which is faster than a hash for ordinary
        // text. The bit array tells a slot already looked up from an empty one, also when the font
        // lacks the letter.
        if (c < 0x250) {
            if (m_kozeli.empty())
                m_kozeli.resize(0x250);
            Jel& j = m_kozeli[c];
            if (!m_kozeliKesz.testBit(c)) {
                j = keres(c);
                m_kozeliKesz.setBit(c);
            }
            return j;
        }
        // A later insert may move the entries of the hash, so a returned reference must be used
        // before the next call.
        auto it = m_tobbi.find(c);
        if (it == m_tobbi.end())
            it = m_tobbi.insert(c, keres(c));
        return it.value();
    }

    // The glyphs of a text as shaping gives them for plain Latin: one per
    // letter, the font's f-ligatures, kerning pairs. Marks them used.
    void futas(const QString& s, std::vector<Darab>& ki)
    {
        ki.clear();
        // Zero means there is no glyph before, so the first one gets no kerning. Glyph 0 itself
        // does not come up, as szovegJo refuses texts with missing letters.
        quint16 elozo = 0;
        const int n = int(s.size());
        for (int i = 0; i < n;) {
            const char16_t c = s[i].unicode();
            if (c == u'f' && !m_ligaturak.empty()) {
                bool volt = false;
                for (Ligatura& l : m_ligaturak) {
                    // The first match wins, so the order of m_ligaturak matters: "office" becomes
                    // o, ffi, c, e because "ffi" is tried before "ff".
                    if (QStringView(s).mid(i).startsWith(l.minta)) {
                        if (!l.hasznalt) {
                            l.hasznalt = true;
                            // The first glyph carries the whole pattern and further ones an empty
                            // text, so that copying from the PDF gives the letters once. A glyph
                            // already registered keeps its text.
                            for (quint16 g : l.jelek)
                                if (!m_gazda->m_hasznalt.contains(g))
                                    m_gazda->m_hasznalt.insert(g, g == l.jelek.first() ? l.minta : QString());
                        }
                        for (int k = 0; k < l.jelek.size(); ++k) {
                            const quint16 g = l.jelek[k];
                            ki.push_back({g, l.elore[k], elozo ? kern(elozo, g) : 0});
                            elozo = g;
                        }
                        i += int(l.minta.size());
                        volt = true;
                        break;
                    }
                }
                if (volt)
                    continue;
            }
            Jel& j = jel(c);
            // The flag is kept per size and spares the map lookup for repeated letters. The map is
            // the owner's, where another size may have entered the glyph already.
            if (!j.hasznalt) {
                j.hasznalt = true;
                // Two letters may share a glyph; the first one written decides which letter the
                // PDF gives back on copying.
                if (!m_gazda->m_hasznalt.contains(j.g))
                    m_gazda->m_hasznalt.insert(j.g, QString(QChar(c)));
            }
            ki.push_back({j.g, j.elore, elozo ? kern(elozo, j.g) : 0});
            elozo = j.g;
            ++i;
        }
    }

    // Object numbers: the font itself, its descendant, descriptor, file, map.
    int obj = 0;

    QByteArray alapNev() const
    {
        QByteArray nev;
        // Other characters, spaces among them, would break a PDF name: "Courier New" with
        // "Regular" gives CourierNewRegular.
        for (QChar c : m_raw.familyName() + m_raw.styleName())
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                nev += char(c.unicode());
        // The six letters mark a subset; they differ per font of the file.
        QByteArray jel = "KZAAAA";
        // The number is written in base 26: 27 gives B and B, so KZAABB.
        jel[4] = char('A' + m_azon / 26 % 26);
        jel[5] = char('A' + m_azon % 26);
        return jel + '+' + (nev.isEmpty() ? QByteArray("Font") : nev);
    }

    // The font's five objects.
    void objektumok(const std::function<void(int, const QByteArray&)>& ir)
    {
        // Runs on the owner after the last page, when m_hasznalt is complete. The objects refer to
        // each other as obj + 1 to obj + 4, so the numbers have to be reserved together.
        const QByteArray nev = alapNev();
        const quint16 upem = be16(m_head, 18);
        // Font units are turned into thousandths of an em: with 2048 units per em an ascent of
        // 1854 becomes 905.273.
        const double k = upem ? 1000.0 / upem : 1;
        auto s16 = [&](const QByteArray& t, int i) { return double(qint16(be16(t, i))); };
        const QByteArray hhea = m_raw.fontTable("hhea");
        const QByteArray post = m_raw.fontTable("post");
        // The angle is a signed 16.16 fixed-point number, hence the division by 65536.
        const double dolesszog = post.size() >= 8 ? double(qint32(be32(post, 4))) / 65536.0 : 0;

        QByteArray b;
        // Identity-H makes the two-byte codes in the page texts the glyph numbers themselves. This
        // is why alhalmaz must not renumber glyphs.
        b = "<< /Type /Font /Subtype /Type0 /BaseFont /" + nev + " /Encoding /Identity-H /DescendantFonts ["
            + QByteArray::number(obj + 1) + " 0 R] /ToUnicode " + QByteArray::number(obj + 4) + " 0 R >>";
        ir(obj, b);

        b = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nev
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
            + QByteArray::number(obj + 2) + " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
        // The default width is 0, so a used glyph needs its own entry here or the next letter
        // would be drawn over it. An advance of 0.5 em for glyph 36 is written as "36 [500] ".
        for (auto it = m_hasznalt.cbegin(); it != m_hasznalt.cend(); ++it) {
            b += QByteArray::number(it.key()) + " [";
            szam(b, elore(it.key()) * 1000.0);
            b += "] ";
        }
        b += "] >>";
        ir(obj + 1, b);

        b = "<< /Type /FontDescriptor /FontName /" + nev + " /Flags 4 /FontBBox [";
        szamSp(b, s16(m_head, 36) * k);
        szamSp(b, s16(m_head, 38) * k);
        szamSp(b, s16(m_head, 40) * k);
        szam(b, s16(m_head, 42) * k);
        b += "] /ItalicAngle ";
        szam(b, dolesszog);
        b += " /Ascent ";
        szam(b, s16(hhea, 4) * k);
        b += " /Descent ";
        szam(b, s16(hhea, 6) * k);
        b += " /CapHeight ";
        szam(b, s16(hhea, 4) * k);
        b += " /StemV 80 /FontFile2 " + QByteArray::number(obj + 3) + " 0 R >>";
        ir(obj + 2, b);

        const QByteArray ttf = alhalmaz();
        const QByteArray z = tomorit(ttf);
        // Length1 is the size of the font before compression, Length the size of the stream as
        // stored.
        ir(obj + 3, "<< /Length " + QByteArray::number(z.size()) + " /Length1 " + QByteArray::number(ttf.size())
                        + " /Filter /FlateDecode >>\nstream\n" + z + "\nendstream");

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        const QList<quint16> g = m_hasznalt.keys();
        // A bfchar block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
        for (int i = 0; i < g.size(); i += 100) {
            const int n = std::min(100, int(g.size()) - i);
            cmap += QByteArray::number(n) + " beginbfchar\n";
            for (int j = i; j < i + n; ++j) {
                cmap += '<';
                hex4(cmap, g[j]);
                cmap += "> <";
                for (QChar ch : m_hasznalt.value(g[j]))
                    hex4(cmap, ch.unicode());
                // Glyphs registered with an empty text, the later parts of a ligature, still need
                // a target and get the replacement character.
                if (m_hasznalt.value(g[j]).isEmpty())
                    hex4(cmap, 0xFFFD);
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const QByteArray zc = tomorit(cmap);
        ir(obj + 4, "<< /Length " + QByteArray::number(zc.size()) + " /Filter /FlateDecode >>\nstream\n" + zc
                        + "\nendstream");
    }

private:
    // Pairs of the 'kern' table (its horizontal format 0 parts), the ones
    // shaping applies to plain Latin text.
    void kernBetolt()
    {
        const QByteArray t = m_raw.fontTable("kern");
        const quint16 upem = be16(m_head, 18);
        if (t.size() < 4 || be16(t, 0) != 0 || upem == 0)
            return;
        // After a four-byte header the parts follow, each with its own version, length and
        // coverage. The bounds are tested before reading, so a truncated table just yields fewer
        // pairs.
        const int tablak = be16(t, 2);
        int p = 4;
        for (int i = 0; i < tablak && p + 6 <= t.size(); ++i) {
            const int hossz = be16(t, p + 2);
            const quint16 fedes = be16(t, p + 4);
            // The mask asks for the horizontal bit and a format number of 0 in the high byte; bit
            // 2 marks shifts across the line, which are skipped.
            if ((fedes & 0xFF01) == 0x0001 && !(fedes & 0x0004) && p + 14 <= t.size()) {
                const int parok = be16(t, p + 6);
                // The pairs start 14 bytes into the part, after its 6-byte header and 8 bytes for
                // the pair count and search values. A pair takes 6 bytes: left glyph, right glyph
                // and value.
                for (int k = 0; k < parok && p + 14 + k * 6 + 6 <= t.size(); ++k) {
                    const int q = p + 14 + k * 6;
                    // The value is signed: -152 at 2048 units per em is about -0.074 em.
                    const double v = double(qint16(be16(t, q + 4))) / upem;
                    if (v != 0)
                        m_kern.insert(be32(t, q), v);
                }
            }
            // With a length of zero the next round would read the same part again.
            if (hossz <= 0)
                break;
            p += hossz;
        }
    }

    // The f-ligatures shaping puts in place of letter pairs in this font,
    // as Qt's own layout of each pattern shows them.
    void ligaturakBetolt(const QFont& f)
    {
        // The longer patterns must stand before the shorter ones they begin with, because futas
        // takes the first that fits.
        for (const QString& minta : {QStringLiteral("ffi"), QStringLiteral("ffl"), QStringLiteral("ff"),
                                     QStringLiteral("fi"), QStringLiteral("fl"), QStringLiteral("fj"),
                                     QStringLiteral("ft")}) {
            QTextLayout l(minta, f, const_cast<QPaintDevice*>(felbontas()));
            l.beginLayout();
            QTextLine sor = l.createLine();
            if (!sor.isValid()) {
                l.endLayout();
                continue;
            }
            sor.setLineWidth(1e6);
            l.endLayout();
            const QList<QGlyphRun> futasok = sor.glyphRuns();
            // Several runs would mean that the glyphs do not come from one font, so their numbers
            // could not be used here.
            if (futasok.size() != 1)
                continue;
            const QList<quint32> g = futasok[0].glyphIndexes();
            // Fewer glyphs than letters is the sign of a ligature. With equal counts the letters
            // are handled one by one.
            if (g.isEmpty() || g.size() >= minta.size())
                continue;
            Ligatura lig;
            lig.minta = minta;
            const QList<QPointF> hely = futasok[0].positions();
            for (int k = 0; k < g.size(); ++k) {
                lig.jelek << quint16(g[k]);
                // An advance is the distance to the next glyph; the last one runs to the end of
                // the line's natural width.
                const double kov = k + 1 < g.size() ? hely[k + 1].x() : sor.naturalTextWidth();
                lig.elore << (kov - hely[k].x()) * m_egyseg;
            }
            m_ligaturak.push_back(lig);
        }
    }

    Jel keres(char16_t c) const
    {
        Jel j;
        const QList<quint32> g = m_raw.glyphIndexesForString(QString(QChar(c)));
        // On failure g stays 0, which szovegJo reads as a letter the font lacks. Numbers above
        // 0xFFFF would not fit the two-byte codes.
        if (g.size() != 1 || g[0] == 0 || g[0] > 0xFFFF || !m_raw.supportsCharacter(QChar(c)))
            return j;
        j.g = quint16(g[0]);
        const QList<QPointF> a = m_raw.advancesForGlyphIndexes(g);
        j.elore = a.value(0).x() * m_egyseg;
        return j;
    }

    double elore(quint16 g) const
    {
        const QList<QPointF> a = m_raw.advancesForGlyphIndexes(QList<quint32>{g});
        return a.value(0).x() * m_egyseg;
    }

    // The font file with the outlines of the used glyphs only (the numbers
    // stay, the rest are left empty); the hinting tables go along.
    QByteArray alhalmaz() const
    {
        const int glyphek = be16(m_maxp, 4);
        // The short form of loca stores half offsets: an entry of 300 means byte 600. The table
        // has one entry more than there are glyphs, so the end of glyph g is the start of g + 1.
        const bool hosszu = be16(m_head, 50) != 0;
        auto hely = [&](int g) -> quint32 {
            if (g > glyphek)
                g = glyphek;
            return hosszu ? be32(m_loca, g * 4) : quint32(be16(m_loca, g * 2)) * 2;
        };
        // Glyph 0 is what a font shows for missing letters and is kept even when no text uses it.
        QSet<int> kell{0};
        QList<int> sor{0};
        for (auto it = m_hasznalt.cbegin(); it != m_hasznalt.cend(); ++it)
            if (!kell.contains(it.key())) {
                kell.insert(it.key());
                sor << it.key();
            }
        // Composite glyphs (accented letters) draw other glyphs.
        while (!sor.isEmpty()) {
            // A part may itself be composite, so parts go back on the list. The set keeps a glyph
            // from being queued twice, which also ends any circular reference.
            const int g = sor.takeLast();
            if (g >= glyphek)
                continue;
            const quint32 a = hely(g), f = hely(g + 1);
            // A glyph with no outline, such as a space, has equal offsets. A negative contour
            // count marks a composite one, whose parts follow the 10-byte header.
            if (f <= a || f > quint32(m_glyf.size()) || f - a < 10 || qint16(be16(m_glyf, int(a))) >= 0)
                continue;
            int p = int(a) + 10;
            while (p + 4 <= int(f)) {
                const quint16 jelzo = be16(m_glyf, p);
                const int resz = be16(m_glyf, p + 2);
                if (!kell.contains(resz)) {
                    kell.insert(resz);
                    sor << resz;
                }
                // Flags and glyph number take 4 bytes, then the offsets 4 or 2. Bits 8, 0x40 and
                // 0x80 add one, two or four scale values of 2 bytes: flags 0x21 advance by 8 bytes
                // and, as 0x20 is set, another part follows.
                p += 4 + ((jelzo & 1) ? 4 : 2);
                if (jelzo & 8)
                    p += 2;
                else if (jelzo & 0x40)
                    p += 4;
                else if (jelzo & 0x80)
                    p += 8;
                if (!(jelzo & 0x20))
                    break;
            }
        }
        QByteArray glyf, loca;
        for (int g = 0; g < glyphek; ++g) {
            // Written for a left-out glyph too. Its start then equals the next one's, which means
            // an empty outline and keeps the numbering intact.
            hozza32(loca, quint32(glyf.size()));
            if (!kell.contains(g))
                continue;
            const quint32 a = hely(g), f = hely(g + 1);
            if (f > a && f <= quint32(m_glyf.size())) {
                glyf += m_glyf.mid(int(a), int(f - a));
                while (glyf.size() % 4)
                    glyf += '\0';
            }
        }
        hozza32(loca, quint32(glyf.size()));
        QByteArray head = m_head;
        // The adjustment must be zero while the checksums are taken; the last step of this method
        // fills it in. The format field is set to 1 because the new loca holds full 32-bit
        // offsets.
        tesz32(head, 8, 0);
        tesz16(head, 50, 1);

        // The table directory must be sorted by tag, which the map's key order provides.
        QMap<QByteArray, QByteArray> tablak;
        tablak["glyf"] = glyf;
        tablak["loca"] = loca;
        tablak["head"] = head;
        // The file's metrics of glyphs left out are zeroed: readers take the
        // advances from the font's widths array, and the zeros pack well.
        QByteArray hmtx = m_raw.fontTable("hmtx");
        const QByteArray hhea = m_raw.fontTable("hhea");
        const int hosszuMetrika = hhea.size() >= 36 ? be16(hhea, 34) : 0;
        for (int g = 0; g < glyphek; ++g) {
            if (kell.contains(g))
                continue;
            // The first records hold advance and bearing in 4 bytes, the rest a bearing in 2. With
            // 100 long records glyph 120 starts at 400 + 20 * 2 = 440. The bytes are zeroed in
            // place, since removing them would shift the later glyphs.
            const int a = g < hosszuMetrika ? g * 4 : hosszuMetrika * 4 + (g - hosszuMetrika) * 2;
            const int n = g < hosszuMetrika ? 4 : 2;
            if (a + n <= hmtx.size())
                std::fill(hmtx.begin() + a, hmtx.begin() + a + n, '\0');
        }
        tablak["hmtx"] = hmtx;
        // Tags are four bytes long, so the space in "cvt " belongs to the name.
        for (const char* t : {"hhea", "maxp", "cvt ", "fpgm", "prep"}) {
            const QByteArray adat = m_raw.fontTable(t);
            if (!adat.isEmpty())
                tablak[t] = adat;
        }
        const int n = int(tablak.size());
        // These are the binary search values of the header: nine tables give hatvany 8 and log 3,
        // so 128, 3 and 144 - 128 = 16 are written.
        int hatvany = 1, log = 0;
        while (hatvany * 2 <= n) {
            hatvany *= 2;
            ++log;
        }
        QByteArray ki;
        hozza32(ki, 0x00010000);
        hozza16(ki, quint16(n));
        hozza16(ki, quint16(hatvany * 16));
        hozza16(ki, quint16(log));
        hozza16(ki, quint16(n * 16 - hatvany * 16));
        // Offsets count from the start of the file: 12 bytes of header and 16 per table, so 156
        // with nine tables.
        quint32 eltolas = quint32(12 + n * 16);
        int headHely = 0;
        QByteArray adatok;
        for (auto it = tablak.cbegin(); it != tablak.cend(); ++it) {
            ki += it.key();
            hozza32(ki, ellenorzoOsszeg(it.value()));
            hozza32(ki, eltolas + quint32(adatok.size()));
            // The true length goes into the directory, although the data are padded below so that
            // the next table starts on a multiple of four.
            hozza32(ki, quint32(it.value().size()));
            if (it.key() == "head")
                headHely = int(eltolas) + int(adatok.size());
            adatok += it.value();
            while (adatok.size() % 4)
                adatok += '\0';
        }
        ki += adatok;
        // Makes the checksum of the whole file come out as 0xB1B0AFBA. Nothing may be changed in
        // ki after this.
        tesz32(ki, headHely + 8, 0xB1B0AFBA - ellenorzoOsszeg(ki));
        return ki;
    }

    int m_azon = 0;
    // Points to the object itself until setGazda is called, so a PdfBetu must not be copied or
    // moved; Adat keeps them behind unique_ptr.
    PdfBetu* m_gazda = this;
    bool m_jo = false;
    QRawFont m_raw;
    QByteArray m_head, m_glyf, m_loca, m_maxp;
    double m_egyseg = 1;
    double m_meret = 0;
    double m_ascent = 0, m_descent = 0;
    std::vector<Jel> m_kozeli;
    QBitArray m_kozeliKesz{0x250};
    QHash<char16_t, Jel> m_tobbi;
    QMap<quint16, QString> m_hasznalt; // glyph → the letters it stands for
    struct Ligatura {
        QString minta;
        QList<quint16> jelek;
        QList<double> elore; // em
        bool hasznalt = false;
    };
    std::vector<Ligatura> m_ligaturak; // longest first
    QHash<quint32, double> m_kern;
};

} // namespace

// ---------------------------------------------------------------- the writer

struct PdfIro::Adat {
    // Held by reference: the document must outlive the writer and stay unchanged between the
    // examination and ir.
    const Dokumentum& dok;
    bool tudja = true;
    std::vector<std::unique_ptr<PdfBetu>> betuk;
    QHash<QString, PdfBetu*> betuIndex;
    QHash<QString, PdfBetu*> arcok; // the first size of each face
    // The font of each text item, in document order.
    std::vector<PdfBetu*> elemBetu;

    explicit Adat(const Dokumentum& d) : dok(d) {}

    static QString kulcs(const Betu& b)
    {
        // With 17 digits two different sizes cannot end up with the same key.
        return b.csalad + QLatin1Char('/') + QString::number(b.meret, 'g', 17) + QLatin1Char(b.felkover ? 'B' : '-')
               + QLatin1Char(b.dolt ? 'I' : '-');
    }

    PdfBetu* betu(const Betu& b)
    {
        const QString k = kulcs(b);
        auto it = betuIndex.constFind(k);
        if (it != betuIndex.cend())
            return it.value();
        // The number is the font's place in betuk, starting at 0; the pages name it one higher,
        // from /F1.
        betuk.push_back(std::make_unique<PdfBetu>(b, int(betuk.size())));
        PdfBetu* p = betuk.back().get();
        betuIndex.insert(k, p);
        // The first usable size of a face becomes the owner, and later ones point to it. With 7
        // and 8 point of one face a single font goes into the file.
        if (p->jo()) {
            const QString arc = p->arc();
            if (PdfBetu* g = arcok.value(arc))
                p->setGazda(g);
            else
                arcok.insert(arc, p);
        }
        return p;
    }

    // The colour operators written here carry no transparency, so only fully opaque colours
    // qualify.
    static bool teli(const QColor& c) { return c.isValid() && c.alpha() == 255; }

    bool szovegJo(const Elem& e, PdfBetu* f)
    {
        // The writer sets a single line and does not stretch it, so wrapped and justified texts
        // are refused. The letter check also fills the glyph cache but marks nothing as used.
        if (e.tordel || !f->jo() || !teli(e.szin))
            return false;
        if (e.igazitas & (Qt::AlignJustify | Qt::AlignBaseline))
            return false;
        for (QChar c : e.szoveg)
            if (!egyszeruBetu(c.unicode()) || f->jel(c.unicode()).g == 0)
                return false;
        return true;
    }

    void vizsgal()
    {
        const Betu* elozo = nullptr;
        PdfBetu* f = nullptr;
        for (const Oldal& o : dok.oldalak)
            for (const Elem& e : o.elemek) {
                switch (e.tipus) {
                case ElemTipus::Szoveg:
                    // Neighbouring texts mostly share a font, and comparing with the last one
                    // saves building the key string.
                    if (!elozo || !(*elozo == e.betu)) {
                        f = betu(e.betu);
                        elozo = &e.betu;
                    }
                    if (!szovegJo(e, f)) {
                        tudja = false;
                        return;
                    }
                    // Empty texts get an entry as well. ir walks the items in the same order and
                    // takes one entry per text, so the two loops must agree.
                    elemBetu.push_back(f);
                    break;
                case ElemTipus::Vonal:
                    if (e.stilus != Qt::SolidLine || !teli(e.szin)) {
                        tudja = false;
                        return;
                    }
                    break;
                case ElemTipus::Teglalap:
                    // The pen's style and colour matter only when a border is drawn, the fill only
                    // when its colour is valid.
                    if ((e.vastagsag > 0 && (e.stilus != Qt::SolidLine || !teli(e.szin)))
                        || (e.kitoltes.isValid() && !teli(e.kitoltes))) {
                        tudja = false;
                        return;
                    }
                    break;
                case ElemTipus::Kep:
                    // An empty picture draws nothing and can be passed over; a real one needs the
                    // other path.
                    if (!e.kep.isNull()) {
                        tudja = false;
                        return;
                    }
                    break;
                }
            }
    }
};

PdfIro::PdfIro(const Dokumentum& dok) : d(std::make_unique<Adat>(dok)) { d->vizsgal(); }

PdfIro::~PdfIro() = default;

bool PdfIro::tudja() const { return d->tudja; }

namespace {

// The graphics state a page's operators last set, so each is written once.
struct Allapot {
    // The defaults match no real value, so the first use of a property writes it out.
    PdfBetu* betu = nullptr;
    double meret = -1;
    QColor kitoltes, vonal;
    double vastagsag = -1;
};

} // namespace

// False means that the operator stopped it, and the output is then incomplete. Write errors are
// not returned; the caller has to ask the device for them.
bool PdfIro::ir(QIODevice& ki, kz::seged::Haladas* haladas)
{
    const Dokumentum& dok = d->dok;
    // The paper in whole points, as the painter's PDF output has it.
    const QRect papir = dok.lapElrendezes().fullRectPoints();
    const double magas = papir.height();
    std::vector<qint64> helyek(5, 0); // object 0 unused; 1 catalog, 2 pages, 3 resources, 4 info
    // Counted here because the closing table needs the byte position of each object. Output must
    // therefore begin at the start of ki.
    qint64 poz = 0;
    auto irj = [&](const QByteArray& b) {
        ki.write(b);
        poz += b.size();
    };
    // Objects may be written in any order, as the position is stored under the number and not in
    // sequence.
    auto objektum = [&](int n, const QByteArray& test) {
        if (int(helyek.size()) <= n)
            helyek.resize(n + 1, 0);
        helyek[n] = poz;
        irj(QByteArray::number(n) + " 0 obj\n");
        irj(test);
        irj("\nendobj\n");
    };
    int kovetkezo = 5;
    // Each owner gets five numbers before the pages take theirs, though the fonts are written
    // later. Two faces take 5 to 9 and 10 to 14, and the first page uses 15 for its content and 16
    // for itself.
    for (auto& f : d->betuk)
        if (f->jo() && f->gazda() == f.get()) {
            f->obj = kovetkezo;
            kovetkezo += 5;
        }
    // The four bytes above 127 tell transfer programs that the file is binary.
    irj("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");

    const double mm = kPtPerMm;
    auto x = [&](double v) { return v * mm; };
    // PDF counts upwards from the bottom edge: on a page 842 pt high, 10 mm from the top is
    // 813.654.
    auto y = [&](double v) { return magas - v * mm; };
    // One dot at 600 dpi, 0.12 pt. Thinner lines, zero width included, are drawn at this width.
    const double minVastag = 72.0 / kDpi;

    QList<int> lapok;
    size_t szovegIndex = 0;
    if (haladas)
        haladas->setOsszes(dok.oldalak.size());
    std::string c;
    std::vector<Darab> darabok;
    for (int i = 0; i < dok.oldalak.size(); ++i) {
        // A page takes well under a millisecond here while each step of
        // the progress window handles its events: a step per eight pages.
        if (haladas && i % 8 == 0) {
            haladas->setSzoveg(QStringLiteral("%1. oldal / %2").arg(i + 1).arg(dok.oldalak.size()));
            if (!haladas->lep(i))
                return false;
        }
        c.clear();
        c += "0 J 2 j\n";
        Allapot a;
        // A PDF page starts with black for both colours, so black need not be written until
        // another colour has been used.
        a.kitoltes = Qt::black;
        a.vonal = Qt::black;
        auto kitolt = [&](const QColor& szin) {
            if (szin == a.kitoltes)
                return;
            szinSp(c, szin);
            c += "rg\n";
            a.kitoltes = szin;
        };
        auto toll = [&](const Elem& e) {
            const double w = std::max(minVastag, e.vastagsag);
            if (w != a.vastagsag) {
                szamSp(c, w);
                c += "w\n";
                a.vastagsag = w;
            }
            if (e.szin != a.vonal) {
                szinSp(c, e.szin);
                c += "RG\n";
                a.vonal = e.szin;
            }
        };
        for (const Elem& e : dok.oldalak[i].elemek) {
            switch (e.tipus) {
            case ElemTipus::Szoveg: {
                // Must advance before the test for an empty text, or the later texts would get the
                // wrong fonts.
                PdfBetu* f = d->elemBetu[szovegIndex++];
                if (e.szoveg.isEmpty())
                    break;
                const double pt = f->meret();
                f->futas(e.szoveg, darabok);
                double szeles = 0;
                // Advances and kerning are in em, so the sum is scaled by the font size
                // afterwards.
                for (const Darab& g : darabok)
                    szeles += g.elore + g.kern;
                szeles *= pt;
                const double magassag = (f->ascent() + f->descent()) * pt;
                // Converted to points, but y still runs downwards from the top; it is turned round
                // where the coordinates are written.
                const QRectF r(x(e.hely.x()), e.hely.y() * mm, e.hely.width() * mm, e.hely.height() * mm);
                // Placed as the painter places a single line: the box of the
                // line aligned in the item's rectangle, cut at its edges.
                double dx = 0, dy = 0;
                if (e.igazitas & Qt::AlignBottom)
                    dy = r.height() - magassag;
                else if (e.igazitas & Qt::AlignVCenter)
                    dy = (r.height() - magassag) / 2;
                // A text too wide gives a negative shift: 50 pt in a box of 40 starts 10 pt left
                // of it, and the clip cuts its beginning.
                if (e.igazitas & Qt::AlignRight)
                    dx = r.width() - szeles;
                else if (e.igazitas & Qt::AlignHCenter)
                    dx = (r.width() - szeles) / 2;
                // The small tolerance keeps rounding noise from clipping a text that fits exactly.
                const bool vag = szeles > r.width() + 1e-9 || magassag > r.height() + 1e-9;
                if (vag) {
                    c += "q ";
                    szamSp(c, r.x());
                    szamSp(c, magas - r.bottom());
                    szamSp(c, r.width());
                    szamSp(c, r.height());
                    c += "re W n\n";
                }
                kitolt(e.szin);
                c += "BT ";
                if (f != a.betu || pt != a.meret) {
                    c += "/F" + std::to_string(f->azon() + 1) + ' ';
                    szamSp(c, pt);
                    c += "Tf ";
                    a.betu = f;
                    a.meret = pt;
                }
                szamSp(c, r.x() + dx);
                // PDF places text by its baseline, which lies one ascent below the top of the
                // line.
                szamSp(c, magas - (r.y() + dy + f->ascent() * pt));
                c += "Td [<";
                for (const Darab& g : darabok) {
                    if (g.kern != 0) {
                        c += "> ";
                        // TJ numbers are thousandths of an em and are subtracted, hence the sign:
                        // a kerning of -0.074 em is written as 74 and draws the next glyph closer.
                        szamSp(c, -g.kern * 1000.0);
                        c += '<';
                    }
                    hex4(c, g.g);
                }
                c += ">] TJ ET\n";
                if (vag) {
                    // The clip goes with the state: what it restored is
                    // written again when next needed.
                    c += "Q\n";
                    a = Allapot();
                }
                break;
            }
            case ElemTipus::Teglalap: {
                const double rx = x(e.hely.x()), ry = y(e.hely.bottom());
                const double rw = e.hely.width() * mm, rh = e.hely.height() * mm;
                // Written separately for fill and border, because a painting operator uses up the
                // path and toll may not set colour or width between path and painting. The fill
                // comes first so that the border lies over it.
                auto negyszog = [&] {
                    szamSp(c, rx);
                    szamSp(c, ry);
                    szamSp(c, rw);
                    szamSp(c, rh);
                    c += "re ";
                };
                if (e.kitoltes.isValid()) {
                    kitolt(e.kitoltes);
                    negyszog();
                    c += "f\n";
                }
                if (e.vastagsag > 0) {
                    toll(e);
                    negyszog();
                    c += "S\n";
                }
                break;
            }
            case ElemTipus::Vonal:
                // The pen has to be set before the path begins, as PDF allows no state operators
                // inside one.
                toll(e);
                szamSp(c, x(e.hely.left()));
                szamSp(c, y(e.hely.top()));
                c += "m ";
                szamSp(c, x(e.hely.right()));
                szamSp(c, y(e.hely.bottom()));
                c += "l S\n";
                break;
            case ElemTipus::Kep:
                break;
            }
        }
        const QByteArray z = tomorit(c.data(), qsizetype(c.size()));
        const int tartalom = kovetkezo++;
        objektum(tartalom, "<< /Length " + QByteArray::number(z.size()) + " /Filter /FlateDecode >>\nstream\n" + z
                               + "\nendstream");
        const int lap = kovetkezo++;
        // Objects 2 and 3 are referred to before they exist in the file; the offset table makes
        // that possible.
        QByteArray l = "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
        szamSp(l, papir.width());
        szam(l, magas);
        l += "] /Contents " + QByteArray::number(tartalom) + " 0 R >>";
        objektum(lap, l);
        lapok << lap;
    }

    QByteArray gyerekek;
    for (int l : lapok)
        gyerekek += QByteArray::number(l) + " 0 R ";
    // The page tree can be written only now, when the numbers of the pages are known.
    objektum(2, "<< /Type /Pages /Kids [" + gyerekek + "] /Count " + QByteArray::number(lapok.size()) + " >>");
    QByteArray forras = "<< /ProcSet [/PDF /Text] /Font << ";
    for (auto& f : d->betuk) {
        if (!f->jo() || f->gazda() != f.get())
            continue;
        forras += "/F" + QByteArray::number(f->azon() + 1) + ' ' + QByteArray::number(f->obj) + " 0 R ";
        // futas has run for the texts of the pages by now, so the subset holds the glyphs they
        // use.
        f->objektumok(objektum);
    }
    forras += ">> >>";
    objektum(3, forras);
    objektum(4, "<< /Title " + pdfSzoveg(dok.cim) + " /Creator " + pdfSzoveg(QStringLiteral("Kazetor"))
                    + " /Producer " + pdfSzoveg(QStringLiteral("Kazetor"))
                    + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
                    + "Z) >>");
    objektum(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Fonts of no usable text keep their numbers: free entries fill them.
    if (int(helyek.size()) < kovetkezo)
        helyek.resize(kovetkezo, 0);
    const qint64 xref = poz;
    // An entry must be exactly 20 bytes long, which is why a space stands before the line end.
    QByteArray t = "xref\n0 " + QByteArray::number(qint64(helyek.size())) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < helyek.size(); ++n) {
        // No object can start at 0, as the header is there, so zero marks a number that was not
        // written.
        if (helyek[n] == 0) {
            t += "0000000000 65535 f \n";
            continue;
        }
        t += QByteArray::number(helyek[n]).rightJustified(10, '0') + " 00000 n \n";
    }
    t += "trailer\n<< /Size " + QByteArray::number(qint64(helyek.size())) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    irj(t);
    return true;
}

} // namespace kz::reports
